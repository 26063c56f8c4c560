#include "SalidasGrafico.h"

#include "charts/core/Informe.h"
#include "ui/Dialogos.h"
#include "ui/Protegido.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QUrl>

namespace charts {

namespace {

Abridor &abridor()
{
    static Abridor a;
    return a;
}

Previsualizador &previsualizador()
{
    static Previsualizador p;
    return p;
}

} // namespace

bool AbrirConProgramaDelSistema(const QString &archivo)
{
    if (abridor())
        return abridor()(archivo);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(archivo));
}

void setAbridor(Abridor a)
{
    abridor() = std::move(a);
}

void setPrevisualizador(Previsualizador p)
{
    previsualizador() = std::move(p);
}

bool GuardarPdf(QWidget *padre, const Documento &documento)
{
    const QString archivo = ui::Dialogos::guardarArchivo(
        padre, QStringLiteral("Exportar a PDF"), QStringLiteral("Archivo PDF (*.pdf)"), QStringLiteral("pdf"));
    if (archivo.isEmpty())
        return false;
    QString error;
    if (!ExportarPdf(documento, archivo, &error)) {
        ui::Dialogos::error(padre, error);
        return false;
    }
    return true;
}

void MostrarVistaPrevia(QWidget *padre, const Documento &documento)
{
    if (previsualizador()) {
        previsualizador()(padre, documento);
        return;
    }
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setPageLayout(documento.disposicion);
    impresora.setDocName(documento.titulo);
    QPrintPreviewDialog vista(&impresora, padre);
    vista.setWindowTitle(documento.titulo);
    QObject::connect(
        &vista, &QPrintPreviewDialog::paintRequested, &vista, ui::Protegido([&documento](QPrinter *printer) {
            QPainter painter(printer);
            DibujarDocumento(documento, *printer, painter);
        }));
    if (auto *barra = vista.findChild<QToolBar *>()) {
        barra->addSeparator();
        QAction *pdf = barra->addAction(QStringLiteral("Exportar a PDF"));
        QObject::connect(
            pdf, &QAction::triggered, &vista, ui::Protegido([&vista, &documento] { GuardarPdf(&vista, documento); }));
    }
    if (auto *hoja = vista.findChild<QPrintPreviewWidget *>()) {
        // The charts' landscape pages are seen whole across; the report at its size.
        if (documento.disposicion.orientation() == QPageLayout::Landscape)
            hoja->fitToWidth();
        else
            hoja->setZoomFactor(1.0);
    }
    vista.exec();
}

} // namespace charts
