#include "UGraficoAmpliadoAnalisis.h"

TfrmGraficoAnalisis *frmGraficoAnalisis = nullptr;

TfrmGraficoAnalisis::TfrmGraficoAnalisis(QWidget *parent)
    : VentanaAmpliada(QStringLiteral("frmGraficoAnalisis"), QStringLiteral("Gráfico Análisis Económico"),
        QStringLiteral("graficoAnalisis"), Qt::AlignBottom, parent)
{
    graficoAnalisis = grafico();
}

TfrmGraficoAnalisis::~TfrmGraficoAnalisis()
{
    if (frmGraficoAnalisis == this)
        frmGraficoAnalisis = nullptr;
}
