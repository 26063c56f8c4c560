#include "UGraficoAmpliado.h"

TfrmGraficoAmpliado *frmGraficoAmpliado = nullptr;

TfrmGraficoAmpliado::TfrmGraficoAmpliado(QWidget *parent)
    : VentanaAmpliada(QStringLiteral("frmGraficoAmpliado"), QStringLiteral("Gráfico Rendimiento"),
        QStringLiteral("graficoRendimiento"), Qt::AlignRight, parent)
{
    graficoRendimiento = grafico();
}

TfrmGraficoAmpliado::~TfrmGraficoAmpliado()
{
    if (frmGraficoAmpliado == this)
        frmGraficoAmpliado = nullptr;
}
