#pragma once

#include <QDialog>

class QPushButton;
class QWidget;

namespace charts {
class Chart;
}

// The enlarged yield chart: a copy of the chart window's yield chart, with
// series of its own that the chart window builds, switches and clears with
// its own. Made once at start-up and only shown and hidden afterwards.
class TfrmGraficoAmpliado : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGraficoAmpliado(QWidget *parent = nullptr);
    ~TfrmGraficoAmpliado() override;

    charts::Chart *graficoRendimiento = nullptr;
    QWidget *panel1 = nullptr;
    QPushButton *btnSalir = nullptr;

    void FormActivate();
    void btnSalirClick();

protected:
    void showEvent(QShowEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
};

extern TfrmGraficoAmpliado *frmGraficoAmpliado;
