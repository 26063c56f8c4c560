#pragma once

#include "charts/core/EscalaEje.h"

#include <QPair>
#include <QString>
#include <QStringList>

namespace charts {

class Chart;

// One value axis of a chart. It keeps the values it is given; what is drawn
// is derived from them (rangoDibujado, pasoEtiquetas). While automatic, its
// range follows the drawn series that use it.
class Axis {
public:
    double minimum() const;
    double maximum() const;
    double increment() const { return m_increment; }
    bool automatic() const { return m_automatic; }

    void setMinimum(double valor);
    void setMaximum(double valor);
    void setMinMax(double minimo, double maximo); // both at once: never refused half-way
    void setIncrement(double valor);
    void setAutomatic(bool automatico);

    QString title() const { return m_title; }
    void setTitle(const QString &titulo);
    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    bool gridVisible() const { return m_grid; }
    void setGridVisible(bool visible);
    bool lineVisible() const { return m_linea; }
    void setLineVisible(bool visible);

    // A value of the axis to a pixel of the chart (x for the bottom axis, y for
    // the vertical ones) and back; the chart is laid out first when needed.
    double calcPosValue(double valor) const;
    double calcPosPoint(double pixel) const;

    // The range as drawn: minimum() to maximum(), equal ends widened to a span
    // the chart can show. Positions and values of pixels are measured on it.
    QPair<double, double> rangoDibujado() const;
    // The most labels the increment may give: the increment, or a round
    // multiple of it when the increment would crowd the axis; 0 when the axis
    // chooses.
    double pasoEtiquetas() const;
    // The labels as last handed to the chart: their spacing (a multiple of
    // pasoEtiquetas when their texts need more room; 0 for evenly spread
    // labels) and their texts.
    double pasoDibujado() const { return m_pasoDibujado; }
    QStringList etiquetas() const;

private:
    friend class Chart;
    enum class Tipo { Inferior, Izquierdo, Derecho };
    Axis(Chart *chart, Tipo tipo) : m_chart(chart), m_tipo(tipo) { }
    void cambiado();

    Chart *m_chart;
    Tipo m_tipo;
    double m_min = 0;
    double m_max = 0;
    double m_increment = 0; // 0: the axis chooses its ticks
    bool m_automatic = false;
    QString m_title;
    bool m_visible = true;
    bool m_grid = true;
    bool m_linea = true;
    // As handed to Qt Charts.
    double m_pasoDibujado = 0;
    int m_marcasDibujadas = 5;
    FormatoEtiquetas m_formato;
};

} // namespace charts
