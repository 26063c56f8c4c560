// The chart's axes: the values they keep, what Qt Charts is asked to draw for
// them (range, labels, title), and positions of values in the chart's pixels.
#include "Chart.h"

#include "charts/core/EscalaEje.h"
#include "charts/core/TextoEnLineas.h"

#include <QChart>
#include <QValueAxis>
#include <algorithm>

namespace charts {

double Axis::minimum() const
{
    return m_automatic ? m_chart->rangoAutomatico(*this).first : m_min;
}

double Axis::maximum() const
{
    return m_automatic ? m_chart->rangoAutomatico(*this).second : m_max;
}

void Axis::cambiado()
{
    m_chart->marcar();
}

void Axis::setMinimum(double valor)
{
    m_min = valor;
    if (m_max < m_min)
        m_max = m_min;
    cambiado();
}

void Axis::setMaximum(double valor)
{
    m_max = valor;
    if (m_min > m_max)
        m_min = m_max;
    cambiado();
}

void Axis::setMinMax(double minimo, double maximo)
{
    m_min = std::min(minimo, maximo);
    m_max = std::max(minimo, maximo);
    cambiado();
}

void Axis::setIncrement(double valor)
{
    m_increment = valor > 0 ? valor : 0;
    cambiado();
}

void Axis::setAutomatic(bool automatico)
{
    m_automatic = automatico;
    cambiado();
}

void Axis::setTitle(const QString &titulo)
{
    m_title = titulo;
    cambiado();
}

void Axis::setVisible(bool visible)
{
    m_visible = visible;
    cambiado();
}

void Axis::setGridVisible(bool visible)
{
    m_grid = visible;
    cambiado();
}

void Axis::setLineVisible(bool visible)
{
    m_linea = visible;
    cambiado();
}

QPair<double, double> Axis::rangoDibujado() const
{
    const auto [minimo, maximo] = RangoDibujado(minimum(), maximum(), m_increment);
    return { minimo, maximo };
}

double Axis::pasoEtiquetas() const
{
    const auto [minimo, maximo] = rangoDibujado();
    return PasoEtiquetas(minimo, maximo, m_increment);
}

double Axis::calcPosValue(double valor) const
{
    const QRectF area = m_chart->plotArea();
    const auto [minimo, maximo] = rangoDibujado();
    const double rango = maximo - minimo;
    if (rango == 0)
        return m_tipo == Tipo::Inferior ? area.left() : area.bottom();
    const double fraccion = (valor - minimo) / rango;
    if (m_tipo == Tipo::Inferior)
        return area.left() + fraccion * area.width();
    return area.bottom() - fraccion * area.height();
}

double Axis::calcPosPoint(double pixel) const
{
    const QRectF area = m_chart->plotArea();
    const auto [minimo, maximo] = rangoDibujado();
    if (m_tipo == Tipo::Inferior)
        return area.width() == 0 ? minimo : minimo + (pixel - area.left()) / area.width() * (maximo - minimo);
    return area.height() == 0 ? minimo : minimo + (area.bottom() - pixel) / area.height() * (maximo - minimo);
}

QPair<double, double> Chart::rangoAutomatico(const Axis &eje) const
{
    Extremos extremos;
    for (const LineSeries *serie : m_series) {
        if (!serie->active() || serie->points().isEmpty())
            continue;
        if (eje.m_tipo == Axis::Tipo::Izquierdo && serie->verticalAxis() != LineSeries::Eje::Izquierdo)
            continue;
        if (eje.m_tipo == Axis::Tipo::Derecho && serie->verticalAxis() != LineSeries::Eje::Derecho)
            continue;
        if (eje.m_tipo == Axis::Tipo::Inferior)
            extremos.incluirX(serie->points());
        else
            extremos.incluirY(serie->points());
    }
    const auto [minimo, maximo] = extremos.rango();
    return { minimo, maximo };
}

void Chart::sincronizarEje(const Axis &eje, QValueAxis *qeje)
{
    // Every property set on a Qt Charts axis lays its series out again, so
    // only what differs is set. Qt lays the axis out with whatever interval
    // is in force when the range changes, so the interval goes first, and
    // never below the old one while the old range stands: at no step is Qt
    // asked for more ticks than the layer allows.
    const auto [minimo, maximo] = eje.rangoDibujado();
    const double paso = eje.pasoEtiquetas();
    if (paso > 0) {
        // Labels fall on multiples of the step, as on the axis's enlarged copy.
        const double ancla = AnclaEtiquetas(minimo, paso);
        const bool dinamico = qeje->tickType() == QValueAxis::TicksDynamic;
        // While fixed ticks are in force the interval is not used yet; while
        // dynamic ones are, the larger of the two intervals keeps both the old
        // and the new range within the allowed labels.
        const double transicion = dinamico ? std::max(paso, qeje->tickInterval()) : paso;
        if (qeje->tickInterval() != transicion)
            qeje->setTickInterval(transicion);
        if (qeje->tickAnchor() != ancla)
            qeje->setTickAnchor(ancla);
        if (qeje->min() != minimo || qeje->max() != maximo)
            qeje->setRange(minimo, maximo);
        if (qeje->tickInterval() != paso)
            qeje->setTickInterval(paso);
        if (!dinamico)
            qeje->setTickType(QValueAxis::TicksDynamic);
    } else {
        if (qeje->tickType() != QValueAxis::TicksFixed)
            qeje->setTickType(QValueAxis::TicksFixed);
        if (qeje->tickCount() != 5)
            qeje->setTickCount(5);
        if (qeje->min() != minimo || qeje->max() != maximo)
            qeje->setRange(minimo, maximo);
    }
    // Qt Charts cuts a title longer than its axis; it is broken into lines
    // at the blanks instead, so that the whole title reads.
    double largo = eje.m_tipo == Axis::Tipo::Inferior ? m_qchart->plotArea().width() : m_qchart->plotArea().height();
    if (largo <= 0)
        largo = eje.m_tipo == Axis::Tipo::Inferior ? width() * 0.75 : height() * 0.65;
    // Qt keeps a margin at both ends of the title.
    QStringList lineas = PartirEnLineas(eje.m_title, QFontMetricsF(qeje->titleFont()), largo * 0.9);
    if (lineas.size() > 1)
        for (QString &linea : lineas)
            linea = linea.toHtmlEscaped();
    const QString titulo = lineas.join(QStringLiteral("<br>"));
    if (qeje->titleText() != titulo)
        qeje->setTitleText(titulo);
    if (qeje->isVisible() != eje.m_visible)
        qeje->setVisible(eje.m_visible);
    if (qeje->isGridLineVisible() != eje.m_grid)
        qeje->setGridLineVisible(eje.m_grid);
    if (qeje->isLineVisible() != eje.m_linea)
        qeje->setLineVisible(eje.m_linea);
}

} // namespace charts
