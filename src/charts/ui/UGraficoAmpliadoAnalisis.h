#pragma once

#include "VentanaAmpliada.h"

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
};

extern TfrmGraficoAnalisis *frmGraficoAnalisis;
