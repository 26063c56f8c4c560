#pragma once

#include "VentanaAmpliada.h"

namespace charts {
class LineSeries;
}

// The enlarged yield chart: a copy of the chart window's yield chart, with
// series of its own that the chart window builds, switches and clears with
// its own. Made once at start-up and only shown and hidden afterwards.
class TfrmGraficoAmpliado : public VentanaAmpliada {
    Q_OBJECT
public:
    explicit TfrmGraficoAmpliado(QWidget *parent = nullptr);
    ~TfrmGraficoAmpliado() override;

    charts::Chart *graficoRendimiento = nullptr;

    // The pointer on a series of graficoRendimiento, or off it: this chart's
    // own hover flag and text (SobreSerieAmpliado, TextoSerieAmpliado).
    void ManejadorEntraSerie(charts::LineSeries *serie);
    void ManejadorSaleSerie(charts::LineSeries *serie);
};

extern TfrmGraficoAmpliado *frmGraficoAmpliado;
