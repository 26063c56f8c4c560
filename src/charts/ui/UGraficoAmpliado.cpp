/*
 * Builds the enlarged yield chart on VentanaAmpliada and sends hover on its series to the shared
 * hint helpers, using this window's own flag, text and hint label.
 */
#include "UGraficoAmpliado.h"

#include "Chart.h"
#include "UGraficoHints.h"
#include "ui/Protegido.h"

#include <QPlainTextEdit>

TfrmGraficoAmpliado *frmGraficoAmpliado = nullptr;

TfrmGraficoAmpliado::TfrmGraficoAmpliado(QWidget *parent)
    : VentanaAmpliada(QStringLiteral("frmGraficoAmpliado"), QStringLiteral("Gráfico Rendimiento"),
        QStringLiteral("graficoRendimiento"), Qt::AlignRight, 83, parent)
{
    graficoRendimiento = grafico();
    connect(graficoRendimiento, &charts::Chart::seriesMouseEnter, this,
        ui::Protegido(this, &TfrmGraficoAmpliado::ManejadorEntraSerie));
    connect(graficoRendimiento, &charts::Chart::seriesMouseLeave, this,
        ui::Protegido(this, &TfrmGraficoAmpliado::ManejadorSaleSerie));
}

TfrmGraficoAmpliado::~TfrmGraficoAmpliado()
{
    // Clears the global only when it still names this window, so a pointer to any other instance
    // is left alone.
    if (frmGraficoAmpliado == this)
        frmGraficoAmpliado = nullptr;
}

void TfrmGraficoAmpliado::ManejadorEntraSerie(charts::LineSeries *serie)
{
    EntrarSerieHint(serie, SobreSerieAmpliado, TextoSerieAmpliado, labhint);
}

// The series is not needed here: leaving only resets the flag and the label.
void TfrmGraficoAmpliado::ManejadorSaleSerie(charts::LineSeries *)
{
    SalirSerieHint(SobreSerieAmpliado, labhint);
}
