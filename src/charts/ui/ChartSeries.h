#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>

namespace charts {

class Chart;

// One line series of a chart, as the windows speak of it: drawn or not
// (Active), listed in the legend or not (ShowInLegend), its colour, pen
// width, vertical axis, title, tag and points.
class LineSeries : public QObject {
    Q_OBJECT
public:
    enum class Eje { Izquierdo, Derecho };

    Chart *chart() const { return m_chart; }

    bool active() const { return m_active; }
    void setActive(bool active);
    bool showInLegend() const { return m_showInLegend; }
    void setShowInLegend(bool mostrar);
    // Listed in the legend: drawn and marked for it.
    bool enLeyenda() const { return m_active && m_showInLegend; }

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    int penWidth() const { return m_penWidth; }
    void setPenWidth(int ancho);
    Eje verticalAxis() const { return m_eje; }
    void setVerticalAxis(Eje eje);

    QString title() const { return m_title; }
    void setTitle(const QString &titulo);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    const QList<QPointF> &points() const { return m_points; }
    int count() const { return int(m_points.size()); }
    void replace(const QList<QPointF> &puntos); // all points in one call
    void clear() { replace({}); }

signals:
    // The mouse pointer came onto the drawn line, or left it.
    void mouseEnter(charts::LineSeries *serie);
    void mouseLeave(charts::LineSeries *serie);

private:
    friend class Chart;
    explicit LineSeries(Chart *chart);
    void cambiado(bool puntos = false);

    Chart *m_chart;
    bool m_active = true;
    bool m_showInLegend = true;
    QColor m_color = Qt::black;
    int m_penWidth = 1;
    Eje m_eje = Eje::Izquierdo;
    QString m_title;
    int m_tag = 0;
    QList<QPointF> m_points;
    quint64 m_version = 1; // of the points, so unchanged points are not handed over again
};

} // namespace charts
