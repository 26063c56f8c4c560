#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace charts {
class Chart;
}

// What the two enlarged chart windows share: one chart filling the window, the
// hover note on it (altoHint pixels high) and a bottom bar with "Salir" at its
// right end. Each window names its chart.
class VentanaAmpliada : public QDialog {
    Q_OBJECT
public:
    VentanaAmpliada(const QString &nombre, const QString &titulo, const QString &nombreGrafico, Qt::Alignment leyenda,
        int altoHint, QWidget *parent);

    QWidget *panel1 = nullptr;
    QPushButton *btnSalir = nullptr;
    QPlainTextEdit *labhint = nullptr; // the hover note, on the chart

    void FormActivate();

protected:
    charts::Chart *grafico() const { return m_grafico; }
    void showEvent(QShowEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    charts::Chart *m_grafico = nullptr;
};
