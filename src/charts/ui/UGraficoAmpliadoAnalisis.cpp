/*
 * Builds the enlarged economic chart on VentanaAmpliada and sends hover on its series to the
 * shared hint helpers, with the hover flag and text it shares with the chart window's charts.
 */
#include "UGraficoAmpliadoAnalisis.h"

#include "Chart.h"
#include "UGraficoHints.h"
#include "ui/Protegido.h"

#include <QPlainTextEdit>

TfrmGraficoAnalisis *frmGraficoAnalisis = nullptr;

TfrmGraficoAnalisis::TfrmGraficoAnalisis(QWidget *parent)
    : VentanaAmpliada(QStringLiteral("frmGraficoAnalisis"), QStringLiteral("Gráfico Análisis Económico"),
        QStringLiteral("graficoAnalisis"), Qt::AlignBottom, 91, parent)
{
    graficoAnalisis = grafico();
    connect(graficoAnalisis, &charts::Chart::seriesMouseEnter, this,
        ui::Protegido(this, &TfrmGraficoAnalisis::ManejadorEntraSerie2));
    connect(graficoAnalisis, &charts::Chart::seriesMouseLeave, this,
        ui::Protegido(this, &TfrmGraficoAnalisis::ManejadorSaleSerie2));
}

TfrmGraficoAnalisis::~TfrmGraficoAnalisis()
{
    // Clears the global only when it still names this window, so a pointer to any other instance
    // is left alone.
    if (frmGraficoAnalisis == this)
        frmGraficoAnalisis = nullptr;
}

void TfrmGraficoAnalisis::ManejadorEntraSerie2(charts::LineSeries *serie)
{
    EntrarSerieHint(serie, SobreSerie, TextoSerie, labhint);
}

// The series is not needed here: leaving only resets the shared flag and the label.
void TfrmGraficoAnalisis::ManejadorSaleSerie2(charts::LineSeries *)
{
    SalirSerieHint(SobreSerie, labhint);
}
