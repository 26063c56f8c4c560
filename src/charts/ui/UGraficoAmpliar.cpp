// A click on a chart of the chart window shows its enlarged copy: the series
// are already there (built, switched and cleared with the main charts); the
// click copies the axes, the titles and the legend placement, names the
// analysis in the caption and shows the window modally.
#include "UGrafico.h"

#include "Chart.h"
#include "UGraficoAmpliado.h"
#include "UGraficoAmpliadoAnalisis.h"
#include "ui/Protegido.h"

#include <QDialog>
#include <QScopeGuard>

namespace {

void CopiarEje(charts::Axis &destino, const charts::Axis &origen, std::optional<double> minimo = std::nullopt)
{
    // Both limits at once: copying a range that lies wholly above or below the
    // previous one is never refused half-way.
    destino.setAutomatic(false);
    destino.setMinMax(minimo.value_or(origen.minimum()), origen.maximum());
    destino.setIncrement(origen.increment());
}

} // namespace

void TFGrafico::conectarAmpliados()
{
    connect(Grafico, &charts::Chart::clicked, this, ui::Protegido([this] { GraficoClick(); }));
    connect(Grafico2, &charts::Chart::clicked, this, ui::Protegido([this] { Grafico2Click(); }));
}

void TFGrafico::GraficoClick()
{
    frmGraficoAmpliado->setWindowTitle(QStringLiteral("Gráfico Rendimiento - ") + dbComboAnalisis->currentText());
    MostrarAmpliado(frmGraficoAmpliado, frmGraficoAmpliado->graficoRendimiento, Grafico);
}

void TFGrafico::Grafico2Click()
{
    frmGraficoAnalisis->setWindowTitle(
        QStringLiteral("Gráfico Análisis Económico - ") + dbComboAnalisis->currentText());
    MostrarAmpliado(frmGraficoAnalisis, frmGraficoAnalisis->graficoAnalisis, Grafico2);
}

void TFGrafico::MostrarAmpliado(QDialog *formuDestino, charts::Chart *graficoDestino, charts::Chart *graficoOrigen)
{
    graficoDestino->setLegendAlignment(Qt::AlignBottom);
    graficoDestino->setLegendVisible(true);

    // The enlarged chart always starts at no nitrogen.
    CopiarEje(graficoDestino->bottomAxis(), graficoOrigen->bottomAxis(), 0.0);
    CopiarEje(graficoDestino->leftAxis(), graficoOrigen->leftAxis());
    CopiarEje(graficoDestino->rightAxis(), graficoOrigen->rightAxis());

    graficoDestino->setTitle(graficoOrigen->title());
    graficoDestino->leftAxis().setTitle(graficoOrigen->leftAxis().title());
    graficoDestino->bottomAxis().setTitle(graficoOrigen->bottomAxis().title());
    graficoDestino->rightAxis().setTitle(QString());

    // The enlarged economic chart draws the sensitivity areas of this window,
    // with its current inputs, while it is up.
    QMetaObject::Connection areas;
    if (frmGraficoAnalisis && graficoDestino == frmGraficoAnalisis->graficoAnalisis)
        areas = connect(graficoDestino, &charts::Chart::afterDraw, this,
            ui::Protegido(
                [this, graficoDestino](QPainter &painter) { GraficarSensibilidad(graficoDestino, painter); }));
    const auto fin = qScopeGuard([&areas] { QObject::disconnect(areas); });
    formuDestino->exec();
}
