// What the chart window hands out: a chart copied as a picture ("Copiar
// gráfico"), the printed outputs ("Imprimir gráficos", "Informe") and the
// Excel export ("Exportar Excel").
#include "UGrafico.h"

#include "Chart.h"
#include "SalidasGrafico.h"
#include "charts/core/ArchivosDeSalida.h"
#include "charts/core/ExportacionExcel.h"
#include "charts/core/Informe.h"
#include "charts/core/ModeloRespuesta.h"
#include "ui/Dialogos.h"
#include "ui/Protegido.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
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
// titles and axis labels keep their size and the curves take the room. The
// page names the legend's entries itself, under the picture, so the picture
// has none. The chart is back at its own size and legend afterwards.
QImage ImagenDispuestaEn(charts::Chart *chart, const QSize &tamanio)
{
    const QSize propio = chart->size();
    const bool leyenda = chart->legendVisible();
    chart->setLegendVisible(false);
    chart->resize(tamanio);
    const auto volver = qScopeGuard([chart, propio, leyenda] {
        chart->resize(propio);
        chart->setLegendVisible(leyenda);
        chart->plotArea(); // lays the chart out at its own size again
    });
    return ImagenDe(chart, tamanio);
}

// The folder the last workbook was saved in, proposed for the next one; the
// user's documents at first and when that folder is gone.
QString &CarpetaDeLibros()
{
    static QString carpeta;
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir())
        carpeta = ui::Dialogos::carpetaInicial();
    return carpeta;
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

// --- pictures and reports -----------------------------------------------------------

QList<charts::EntradaLeyenda> TFGrafico::leyendaNumerada(charts::Chart *chart) const
{
    QStringList lista;
    if (qryGrilla.isOpen())
        for (const charts::EscenarioInforme &e : charts::EscenariosDelInforme(qryGrilla))
            lista.append(e.nombre);
    QList<charts::EntradaLeyenda> entradas = chart->entradasLeyenda();
    QStringList titulos;
    for (const charts::EntradaLeyenda &e : entradas)
        titulos.append(e.texto);
    const QList<int> numeros = charts::NumerosDeEntradas(titulos, lista);
    for (qsizetype i = 0; i < entradas.size(); ++i)
        entradas[i].numero = numeros[i];
    return entradas;
}

void TFGrafico::copiarAlPortapapeles(charts::Chart *chart)
{
    // A picture has no hover: a name it must cut shows its scenario's number.
    QList<int> numeros;
    for (const charts::EntradaLeyenda &e : leyendaNumerada(chart))
        numeros.append(e.numero);
    QApplication::clipboard()->setImage(chart->toImage({}, numeros));
}

void TFGrafico::btnImprimirGraficoClick()
{
    charts::DatosImpresionGraficos datos;
    datos.fecha = QDate::currentDate();
    datos.leyenda = leyendaNumerada(Grafico);
    datos.leyenda2 = leyendaNumerada(Grafico2);
    // Each chart at the shape its box takes on the page over its legend.
    datos.grafico = ImagenDispuestaEn(Grafico, charts::TamanioImagenImpresion(datos.leyenda, 0));
    datos.grafico2 = ImagenDispuestaEn(Grafico2, charts::TamanioImagenImpresion(datos.leyenda2, 1));
    charts::MostrarVistaPrevia(this, charts::ReporteImpresionGraficos(datos));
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
    // The grid as the window holds it: on a store that can only be read, the
    // function texts live there alone.
    datos.escenarios = qryGrilla.isOpen() ? charts::EscenariosDelInforme(qryGrilla) : QList<charts::EscenarioInforme>();
    datos.leyenda = leyendaNumerada(Grafico);
    datos.leyenda2 = leyendaNumerada(Grafico2);
    datos.grafico = ImagenDispuestaEn(Grafico, charts::TamanioImagenInforme(Grafico->size()));
    datos.grafico2 = ImagenDispuestaEn(Grafico2, charts::TamanioImagenInforme(Grafico2->size()));
    charts::MostrarVistaPrevia(this, charts::ReporteInforme(datos));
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
    // The analysis's name may hold what a file name cannot ("Lote 4/5: …"),
    // which would otherwise be read as folders; it is proposed in the folder
    // the last workbook went to.
    const QString propuesto
        = QDir(CarpetaDeLibros())
              .filePath(charts::NombreDeArchivo(
                  tabAnalisis.asString(QStringLiteral("AnalisisNombre")), QStringLiteral("Análisis")))
        + QStringLiteral(".xlsx");
    // The window asks itself before replacing a file, naming it without its folder.
    const QString archivo = charts::ConExtension(
        ui::Dialogos::guardarArchivo(this, QStringLiteral("Exportar Excel"),
            QStringLiteral("Archivo de Excel (*.xlsx)"), QStringLiteral("xlsx"), propuesto, false),
        QStringLiteral("xlsx"));
    if (archivo.isEmpty())
        return;
    CarpetaDeLibros() = QFileInfo(archivo).absolutePath();
    if (!charts::PuedeReemplazarse(this, archivo))
        return;

    QString problema;
    std::optional<charts::DatosExcel> datos;
    bool escrito = false;
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto cursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        // The coefficients as the window holds them (see btnInformeClick).
        datos = charts::LeerDatosExcel(m_db, analisisId, m_estado.precioTrigo(), qryGrilla, &problema);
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
            QStringLiteral("Exportación finalizada, desea abrir el archivo ahora?")))
        charts::AbrirConProgramaDelSistema(this, archivo);
}
