#pragma once

#include <QDialog>

class QPushButton;
class QWidget;

namespace charts {
class Chart;
}

// The enlarged economic chart: a copy of the chart window's economic chart,
// with series of its own (the scenarios' curves and the "Costo del N" line)
// that the chart window builds, switches and clears with its own. Made once
// at start-up and only shown and hidden afterwards.
class TfrmGraficoAnalisis : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGraficoAnalisis(QWidget *parent = nullptr);
    ~TfrmGraficoAnalisis() override;

    charts::Chart *graficoAnalisis = nullptr;
    QWidget *panel1 = nullptr;
    QPushButton *btnSalir = nullptr;

    void FormActivate();

protected:
    void showEvent(QShowEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
};

extern TfrmGraficoAnalisis *frmGraficoAnalisis;
