// The chart window's printed outputs ("Imprimir gráficos", "Informe") and its
// Excel export ("Exportar Excel").
#include "UGrafico.h"

#include "Chart.h"
#include "SalidasGrafico.h"
#include "charts/core/ExportacionExcel.h"
#include "charts/core/Informe.h"
#include "charts/core/ModeloRespuesta.h"
#include "ui/Dialogos.h"
#include "ui/Protegido.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// Pictures are made at three times their size in the report, so that the
// printer and the PDF get sharp lines and letters.
constexpr qreal kDensidadImagen = 3;

QImage ImagenDe(charts::Chart *chart, const QSize &tamanio)
{
    QImage imagen(tamanio * kDensidadImagen, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::white);
    {
        QPainter painter(&imagen);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        chart->render(painter, QRectF(QPointF(0, 0), QSizeF(imagen.size())));
    }
    imagen.setDevicePixelRatio(kDensidadImagen);
    return imagen;
}

// The chart laid out anew at the given size, not its screen picture scaled:
// titles, legend and axis labels keep their size and the curves take the
// room. The chart is back at its own size afterwards.
QImage ImagenDispuestaEn(charts::Chart *chart, const QSize &tamanio)
{
    const QSize propio = chart->size();
    chart->resize(tamanio);
    const auto volver = qScopeGuard([chart, propio] {
        chart->resize(propio);
        chart->plotArea(); // lays the chart out at its own size again
    });
    return ImagenDe(chart, tamanio);
}

} // namespace

void TFGrafico::construirSalidas()
{
    QWidget *barra = btnCopiarGrafico->parentWidget();
    auto *fila = qobject_cast<QBoxLayout *>(barra->layout());
    btnImprimirGrafico = new QPushButton(QStringLiteral("Imprimir gráficos"), barra);
    btnImprimirGrafico->setObjectName(QStringLiteral("btnImprimirGrafico"));
    btnInforme = new QPushButton(QStringLiteral("Informe"), barra);
    btnInforme->setObjectName(QStringLiteral("btnInforme"));
    Button7 = new QPushButton(QStringLiteral("Exportar Excel"), barra);
    Button7->setObjectName(QStringLiteral("Button7"));
    int posicion = fila ? fila->indexOf(btnCopiarGrafico) + 1 : 0;
    for (QPushButton *boton : { btnImprimirGrafico, btnInforme, Button7 }) {
        boton->setAutoDefault(false);
        if (fila)
            fila->insertWidget(posicion++, boton);
    }
    connect(btnImprimirGrafico, &QPushButton::clicked, this, ui::Protegido(this, &TFGrafico::btnImprimirGraficoClick));
    connect(btnInforme, &QPushButton::clicked, this, ui::Protegido(this, &TFGrafico::btnInformeClick));
    connect(Button7, &QPushButton::clicked, this, ui::Protegido(this, &TFGrafico::Button7Click));
}

// --- reports ----------------------------------------------------------------------

void TFGrafico::btnImprimirGraficoClick()
{
    charts::DatosImpresionGraficos datos;
    datos.fecha = QDate::currentDate();
    datos.grafico = ImagenDispuestaEn(Grafico, charts::TamanioImagenImpresion());
    datos.grafico2 = ImagenDispuestaEn(Grafico2, charts::TamanioImagenImpresion());
    charts::MostrarVistaPrevia(this, charts::DocumentoImpresionGraficos(datos));
}

void TFGrafico::btnInformeClick()
{
    // The cost of N is printed from what the cost edit and the fertiliser list
    // show; a report cannot be made without it.
    const std::optional<double> costo = charts::LeerNumero(ECostoFert->text());
    if (!costo) {
        ui::Dialogos::atencion(
            this, QStringLiteral("Ingrese el costo del fertilizante: el informe muestra el costo del nitrógeno."));
        return;
    }
    const auto fertilizante = fertilizanteElegido();
    const std::optional<double> costoN
        = charts::CostoNTn(*costo, fertilizante ? fertilizante->porcentajeNitrogeno : std::nullopt);
    if (!costoN) {
        ui::Dialogos::atencion(this,
            QStringLiteral("No se puede calcular el costo del nitrógeno: elija un fertilizante con su porcentaje "
                           "de nitrógeno."));
        return;
    }

    charts::DatosInforme datos;
    datos.analisis = dbComboAnalisis->currentText();
    datos.precioGranoUsdTn = m_estado.precioTrigo();
    datos.costoNitrogenoUsdTn = *costoN;
    datos.referencia = ENDispRef->text();
    datos.fecha = QDate::currentDate();
    const QVariant analisis = dbComboAnalisis->keyValue();
    datos.escenarios = charts::EscenariosDelInforme(m_db, analisis.isValid() ? analisis.toLongLong() : qint64(-1));
    datos.grafico = ImagenDispuestaEn(Grafico, charts::TamanioImagenInforme(Grafico->size()));
    datos.grafico2 = ImagenDispuestaEn(Grafico2, charts::TamanioImagenInforme(Grafico2->size()));
    charts::MostrarVistaPrevia(this, charts::DocumentoInforme(datos));
}

// --- Excel ---------------------------------------------------------------------------

void TFGrafico::Button7Click()
{
    ExportarXL();
}

void TFGrafico::ExportarXL()
{
    if (!analisisPosicionado())
        return;
    const qint64 analisisId = tabAnalisis.asInt64(QStringLiteral("ANALISISID"));
    // The window asks itself before replacing a file, naming it without its folder.
    const QString archivo = ui::Dialogos::guardarArchivo(this, QStringLiteral("Exportar Excel"),
        QStringLiteral("Archivo de Excel (*.xlsx)"), QStringLiteral("xlsx"),
        tabAnalisis.asString(QStringLiteral("AnalisisNombre")), false);
    if (archivo.isEmpty())
        return;
    if (QFileInfo::exists(archivo)
        && !ui::Dialogos::preguntar(this, QStringLiteral("Confirmación"),
            QStringLiteral("El archivo %1 ya existe, desea reemplazarlo?").arg(QFileInfo(archivo).fileName())))
        return;

    QString problema;
    std::optional<charts::DatosExcel> datos;
    bool escrito = false;
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto cursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        datos = charts::LeerDatosExcel(m_db, analisisId, m_estado.precioTrigo(), &problema);
        if (datos)
            escrito = charts::EscribirLibroExcel(*datos, archivo, &problema);
    }
    // Nothing was written in either case.
    if (!datos) {
        ui::Dialogos::atencion(this, problema);
        return;
    }
    if (!escrito) {
        ui::Dialogos::error(this, problema);
        return;
    }
    if (ui::Dialogos::preguntar(this, QStringLiteral("Confirmación"),
            QStringLiteral("Exportación finalizada, desea abrir el archivo ahora?"))
        && !charts::AbrirConProgramaDelSistema(archivo))
        ui::Dialogos::error(this,
            QStringLiteral("No se pudo abrir el archivo %1: no hay un programa para abrirlo.")
                .arg(QFileInfo(archivo).fileName()));
}
