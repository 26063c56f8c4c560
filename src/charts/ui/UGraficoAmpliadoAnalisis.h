#pragma once

#include "VentanaAmpliada.h"

namespace charts {
class LineSeries;
}

// The enlarged economic chart: a copy of the chart window's economic chart,
// with series of its own (the scenarios' curves and the "Costo del N" line)
// that the chart window builds, switches and clears with its own. Made once
// at start-up and only shown and hidden afterwards.
class TfrmGraficoAnalisis : public VentanaAmpliada {
    Q_OBJECT
public:
    explicit TfrmGraficoAnalisis(QWidget *parent = nullptr);
    ~TfrmGraficoAnalisis() override;

    charts::Chart *graficoAnalisis = nullptr;

    // The pointer on a series of graficoAnalisis, or off it: the hover flag
    // and text shared with the chart window's charts (SobreSerie, TextoSerie).
    void ManejadorEntraSerie2(charts::LineSeries *serie);
    void ManejadorSaleSerie2(charts::LineSeries *serie);
};

extern TfrmGraficoAnalisis *frmGraficoAnalisis;
