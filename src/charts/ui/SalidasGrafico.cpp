/*
 * Hands chart output to the desktop: an exported file goes to an outside program, a report to a
 * modal print preview, and a laid-out document to a PDF file. The opener's command and the preview
 * are kept in function-local statics, which setComandoAbridor and setPrevisualizador replace, so
 * each later call uses what was set last. The opener runs without being waited for, and its
 * outcome is reported from the process's signals. The preview's PDF action and GuardarPdf share
 * PuedeReemplazarse, and that action lays the report out again for the printer's current page
 * before saving.
 */
#include "SalidasGrafico.h"

#include "charts/core/ArchivosDeSalida.h"
#include "charts/core/Informe.h"
#include "ui/Dialogos.h"
#include "ui/Protegido.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QToolBar>
#include <QUrl>

namespace charts {

namespace {

// Empty by default: on Windows and macOS that means QDesktopServices, elsewhere xdg-open.
QStringList &comandoAbridor()
{
    static QStringList c;
    return c;
}

Previsualizador &previsualizador()
{
    // An empty std::function by default, which MostrarVistaPrevia takes as the real preview
    // dialog.
    static Previsualizador p;
    return p;
}

QString NoSePudoAbrir(const QString &archivo, const QString &motivo)
{
    return QStringLiteral("No se pudo abrir el archivo %1: %2").arg(QFileInfo(archivo).fileName(), motivo);
}

} // namespace

void AbrirConProgramaDelSistema(QWidget *padre, const QString &archivo)
{
    // Taken as a copy, so the xdg-open default filled in below never changes the stored command.
    QStringList comando = comandoAbridor();
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    if (comando.isEmpty()) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(archivo)))
            ui::Dialogos::error(padre, NoSePudoAbrir(archivo, QStringLiteral("no hay un programa para abrirlo.")));
        return;
    }
#else
    // QDesktopServices reports success as soon as xdg-open starts, even when
    // it then finds no program for the file; its exit status is what tells.
    if (comando.isEmpty())
        comando = { QStringLiteral("xdg-open") };
#endif
    // The opener may stay until the program it started ends, so it is not
    // waited for: its failure is told when it comes.
    auto *proceso = new QProcess(qApp);
    // The QPointer becomes null if the window is destroyed before the process reports, instead of
    // pointing at a deleted widget.
    const QPointer<QWidget> ventana(padre);
    QObject::connect(proceso, &QProcess::errorOccurred, proceso, [proceso, ventana, archivo](QProcess::ProcessError e) {
        // Only a failed start is handled here, because then finished never comes and the process
        // must be deleted in this branch. A crash is reported through finished with CrashExit.
        if (e != QProcess::FailedToStart)
            return;
        proceso->deleteLater();
        ui::Dialogos::error(ventana, NoSePudoAbrir(archivo, QStringLiteral("no hay un programa para abrirlo.")));
    });
    QObject::connect(
        proceso, &QProcess::finished, proceso, [proceso, ventana, archivo](int codigo, QProcess::ExitStatus estado) {
            // deleteLater, not delete: the process is still emitting this signal.
            proceso->deleteLater();
            if (estado == QProcess::NormalExit && codigo == 0)
                return;
            // xdg-open says 3 when no program for the file could be found.
            ui::Dialogos::error(ventana,
                NoSePudoAbrir(archivo,
                    codigo == 3 && estado == QProcess::NormalExit
                        ? QStringLiteral("no hay un programa para abrirlo.")
                        : QStringLiteral("el programa que debía abrirlo falló (código %1).").arg(codigo)));
        });
    // The opener's output goes to this program's own stdout and stderr instead of to pipes.
    proceso->setProcessChannelMode(QProcess::ForwardedChannels);
    // The file's path goes last, after the command's own arguments. Example: command {"prog",
    // "--x"} and file "a/b.pdf" start prog with "--x" and the path in native separators (a\b.pdf
    // on Windows).
    proceso->start(comando.first(), comando.mid(1) << QDir::toNativeSeparators(archivo));
}

void setComandoAbridor(QStringList comando)
{
    // The list is moved into the static.
    comandoAbridor() = std::move(comando);
}

void setPrevisualizador(Previsualizador p)
{
    previsualizador() = std::move(p);
}

bool PuedeReemplazarse(QWidget *padre, const QString &archivo)
{
    // A missing file needs no question.
    if (!QFileInfo::exists(archivo))
        return true;
    if (!ui::Dialogos::preguntar(padre, QStringLiteral("Confirmación"),
            QStringLiteral("El archivo %1 ya existe, desea reemplazarlo?").arg(QFileInfo(archivo).fileName())))
        return false;
    // Checked only after the user said yes, so the read-only notice answers that yes.
    if (EsSoloLectura(archivo)) {
        ui::Dialogos::atencion(padre, TextoSoloLectura(archivo));
        return false;
    }
    return true;
}

bool GuardarPdf(QWidget *padre, const Documento &documento)
{
    const QString archivo = ConExtension(ui::Dialogos::guardarArchivo(padre, QStringLiteral("Exportar a PDF"),
                                             QStringLiteral("Archivo PDF (*.pdf)"), QStringLiteral("pdf"), {}, false),
        QStringLiteral("pdf"));
    // An empty name, or a replacement that is refused, ends here without writing anything.
    if (archivo.isEmpty() || !PuedeReemplazarse(padre, archivo))
        return false;
    QString error;
    // On failure ExportarPdf fills error, which is shown as it is.
    if (!ExportarPdf(documento, archivo, &error)) {
        ui::Dialogos::error(padre, error);
        return false;
    }
    return true;
}

void MostrarVistaPrevia(QWidget *padre, const Reporte &reporte)
{
    // A set previsualizador takes over wholly: no printer or dialog is made.
    if (previsualizador()) {
        previsualizador()(padre, reporte);
        return;
    }
    // The report is laid out afresh for this printer's layout each time a page is drawn.
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setPageLayout(reporte.disposicion);
    impresora.setDocName(reporte.titulo);
    QPrintPreviewDialog vista(&impresora, padre);
    vista.setWindowTitle(reporte.titulo);
    // Drawn afresh for the printer's page whenever the preview is drawn or
    // printed, the page set up in the preview included.
    QObject::connect(&vista, &QPrintPreviewDialog::paintRequested, &vista, ui::Protegido([&reporte](QPrinter *printer) {
        const Documento documento = reporte.maquetar(printer->pageLayout());
        // The painter ends with the lambda, which ends the drawing for this request.
        QPainter painter(printer);
        DibujarDocumento(documento, *printer, painter);
    }));
    // The toolbar is found by type among the dialog's children. If none is found, the PDF action
    // is not added.
    if (auto *barra = vista.findChild<QToolBar *>()) {
        barra->addSeparator();
        QAction *pdf = barra->addAction(QStringLiteral("Exportar a PDF"));
        pdf->setObjectName(QStringLiteral("exportarPdf"));
        // The references hold because exec below blocks until the dialog closes, so vista, reporte
        // and impresora outlive every click. The PDF uses the printer's layout at the moment of
        // the click.
        QObject::connect(pdf, &QAction::triggered, &vista, ui::Protegido([&vista, &reporte, &impresora] {
            GuardarPdf(&vista, reporte.maquetar(impresora.pageLayout()));
        }));
    }
    if (auto *hoja = vista.findChild<QPrintPreviewWidget *>()) {
        // The charts' landscape pages are seen whole across; the report at its size.
        if (reporte.disposicion.orientation() == QPageLayout::Landscape)
            hoja->fitToWidth();
        else
            hoja->setZoomFactor(1.0);
    }
    // Blocks until the user closes the preview.
    vista.exec();
}

} // namespace charts
