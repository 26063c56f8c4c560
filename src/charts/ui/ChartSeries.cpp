#include "Chart.h"

namespace charts {

namespace {
// Every change of points gets a number no other series ever had, so that a
// series made afresh is never taken for the one that stood at its place.
quint64 NuevaVersion()
{
    static quint64 contador = 0;
    return ++contador;
}
} // namespace

LineSeries::LineSeries(Chart *chart) : QObject(chart), m_chart(chart), m_version(NuevaVersion()) { }

void LineSeries::cambiado(bool puntos)
{
    if (puntos)
        m_version = NuevaVersion();
    m_chart->marcar();
}

void LineSeries::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    cambiado();
}

void LineSeries::setShowInLegend(bool mostrar)
{
    if (m_showInLegend == mostrar)
        return;
    m_showInLegend = mostrar;
    cambiado();
}

void LineSeries::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    cambiado();
}

void LineSeries::setPenWidth(int ancho)
{
    if (m_penWidth == ancho)
        return;
    m_penWidth = ancho;
    cambiado();
}

void LineSeries::setVerticalAxis(Eje eje)
{
    if (m_eje == eje)
        return;
    m_eje = eje;
    cambiado();
}

void LineSeries::setTitle(const QString &titulo)
{
    if (m_title == titulo)
        return;
    m_title = titulo;
    cambiado();
}

void LineSeries::replace(const QList<QPointF> &puntos)
{
    m_points = puntos;
    cambiado(true);
}

} // namespace charts
