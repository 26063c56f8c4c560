// The chart's legend: one entry per series drawn and marked for it.
#include "Chart.h"

#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>

namespace charts {

QStringList Chart::legendEntries() const
{
    QStringList titulos;
    if (!m_leyendaVisible)
        return titulos;
    for (const LineSeries *serie : m_series)
        if (serie->enLeyenda())
            titulos.append(serie->title());
    return titulos;
}

void Chart::setLegendVisible(bool visible)
{
    m_leyendaVisible = visible;
    marcar();
}

void Chart::setLegendAlignment(Qt::Alignment alineacion)
{
    m_leyendaAlineacion = alineacion;
    marcar();
}

void Chart::sincronizarLeyenda()
{
    QLegend *leyenda = m_qchart->legend();
    if (leyenda->isVisible() != m_leyendaVisible)
        leyenda->setVisible(m_leyendaVisible);
    if (leyenda->alignment() != m_leyendaAlineacion)
        leyenda->setAlignment(m_leyendaAlineacion);
}

void Chart::marcarLeyenda(Espejo &espejo, bool visible)
{
    if (!espejo.marcador) {
        const QList<QLegendMarker *> marcas = m_qchart->legend()->markers(espejo.serie);
        espejo.marcador = marcas.isEmpty() ? nullptr : marcas.first();
    }
    if (espejo.marcador)
        espejo.marcador->setVisible(visible);
}

} // namespace charts
