// Handing the layer's series, axes, titles and legend over to Qt Charts: in
// one pass, only what differs, the points last into a chart already laid out.
#include "Chart.h"

#include "ChartView.h"
#include "charts/core/ColorDeTexto.h"
#include "charts/core/EscalaEje.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QValueAxis>
#include <cmath>

namespace charts {

void Chart::marcar()
{
    m_sucio = true;
    if (isVisible() && !m_pendiente) {
        m_pendiente = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Before the first paint everything waits for it (see showEvent).
                if (m_pintado)
                    sincronizar(true);
                else
                    m_pendiente = false;
            },
            Qt::QueuedConnection);
    }
}

void Chart::sincronizar()
{
    sincronizar(true);
}

void Chart::sincronizar(bool puntos)
{
    m_pendiente = false;
    if (!m_sucio && !(puntos && m_puntosPendientes))
        return;
    m_sucio = false;

    while (m_espejos.size() < m_series.size()) {
        auto *qserie = new QLineSeries;
        const int indice = int(m_espejos.size());
        // Both axes while it is empty: attaching an axis lays the series out.
        const LineSeries::Eje eje = m_series.at(indice)->verticalAxis();
        m_qchart->addSeries(qserie);
        qserie->attachAxis(m_qinferior);
        qserie->attachAxis(eje == LineSeries::Eje::Derecho ? m_qderecho : m_qizquierdo);
        connect(qserie, &QLineSeries::hovered, this, [this, indice](const QPointF &, bool entra) {
            if (LineSeries *serie = series(indice)) {
                if (entra) {
                    emit serie->mouseEnter(serie);
                    emit seriesMouseEnter(serie);
                } else {
                    emit serie->mouseLeave(serie);
                    emit seriesMouseLeave(serie);
                }
            }
        });
        Espejo espejo;
        espejo.serie = qserie;
        espejo.eje = eje;
        m_espejos.append(espejo);
    }

    // The labels in the program's language, whatever the desktop's.
    const QLocale locale = LocaleDeEtiquetas();
    if (m_qchart->locale() != locale)
        m_qchart->setLocale(locale);
    // The axes before the points: a new range lays every series out again,
    // new points only their own series. Labels and titles go by the plot of
    // the last layout, and are checked against the new one (disponer).
    ajustar(m_qchart->plotArea());
    m_ajustado = false;

    for (qsizetype i = 0; i < m_espejos.size(); ++i) {
        Espejo &espejo = m_espejos[i];
        QLineSeries *qserie = espejo.serie;
        const LineSeries *serie = i < m_series.size() ? m_series.at(i) : nullptr;
        if (!serie) {
            // Kept for reuse, not drawn.
            if (qserie->isVisible())
                qserie->setVisible(false);
            continue;
        }
        if (espejo.eje != serie->verticalAxis()) {
            const bool derecho = serie->verticalAxis() == LineSeries::Eje::Derecho;
            qserie->detachAxis(derecho ? m_qizquierdo : m_qderecho);
            qserie->attachAxis(derecho ? m_qderecho : m_qizquierdo);
            espejo.eje = serie->verticalAxis();
        }
        QPen pluma(serie->color(), serie->penWidth());
        if (qserie->pen() != pluma)
            qserie->setPen(pluma);
        if (qserie->name() != serie->title())
            qserie->setName(serie->title());
        if (qserie->isVisible() != serie->active())
            qserie->setVisible(serie->active());
    }

    if (m_qchart->backgroundBrush().color() != m_fondo)
        m_qchart->setBackgroundBrush(m_fondo);
    // The labels read on whatever background the user picked.
    const QColor etiquetas = ColorDeTexto(m_fondo, m_colorEtiquetas);
    for (QValueAxis *qeje : { m_qinferior, m_qizquierdo, m_qderecho })
        if (qeje->labelsBrush().color() != etiquetas)
            qeje->setLabelsBrush(etiquetas);

    // The points last, into a chart already laid out: Qt Charts computes a
    // series' geometry (and strokes its hover shape) whenever its points, its
    // axes or the plot area change, so each series is computed once here
    // rather than again when the axes and titles settle.
    // At the first paint the points wait until the rest is laid out at the
    // settled size (primeraSincronizacion).
    m_puntosPendientes = !puntos;
    if (puntos)
        disponer();
    const QRectF recortes[2] = { limitesDeRecorte(m_izquierdo), limitesDeRecorte(m_derecho) };
    for (qsizetype i = 0; i < m_series.size() && puntos; ++i) {
        Espejo &espejo = m_espejos[i];
        const LineSeries *serie = m_series.at(i);
        const QRectF &recorte = recortes[serie->verticalAxis() == LineSeries::Eje::Derecho ? 1 : 0];
        if (espejo.version == serie->m_version && espejo.recorte == recorte)
            continue;
        const QList<QPointF> aEntregar = PuntosADibujar(serie->points(), recorte);
        espejo.recorte = recorte;
        if (espejo.serie->points() != aEntregar) {
            espejo.serie->replace(aEntregar);
            ++m_entregas;
        }
        espejo.version = serie->m_version;
    }
    m_vista->viewport()->update();
}

void Chart::disponer()
{
    if (m_qchart->size() != QSizeF(size()) && !size().isEmpty()) {
        soltarBandas(size());
        m_qchart->resize(size());
    }
    QGraphicsLayout *disposicion = m_qchart->layout();
    if (disposicion)
        disposicion->activate();
    // Asked for at every use of the chart's pixels (the sensitivity view asks
    // once per area it draws): nothing to do while nothing changed.
    if (m_ajustado && m_qchart->plotArea() == m_areaAjustada && m_qchart->size() == m_tamanioAjustado)
        return;
    // The labels' spacing and the titles' lines depend on the plot, which
    // depends on them: laid out again until they agree (at once, mostly).
    for (int vuelta = 0; vuelta < 3 && ajustar(m_qchart->plotArea()); ++vuelta)
        if (disposicion)
            disposicion->activate();
    colocarMarco();
    m_ajustado = true;
    m_areaAjustada = m_qchart->plotArea();
    m_tamanioAjustado = m_qchart->size();
    m_tamanioDeBandas = m_tamanioAjustado;
}

bool Chart::ajustar(const QRectF &area)
{
    bool cambio = sincronizarMarco(area);
    const QMargins margenes = m_qchart->margins();
    Espacio espacio;
    espacio.area = area;
    espacio.anchoContenido = m_qchart->size().width() - margenes.left() - margenes.right();
    espacio.altoContenido = m_qchart->size().height() - margenes.top() - margenes.bottom();
    // Qt Charts gives the vertical axes together two fifths of the chart's
    // width inside its margins; each label leaves its padding and the line.
    const int verticales = int(m_izquierdo.m_visible) + int(m_derecho.m_visible);
    espacio.anchoVertical = verticales > 0 ? std::floor(0.4 * espacio.anchoContenido / verticales) - 6 : 0;
    cambio |= sincronizarEje(m_inferior, m_qinferior, espacio);
    cambio |= sincronizarEje(m_izquierdo, m_qizquierdo, espacio);
    cambio |= sincronizarEje(m_derecho, m_qderecho, espacio);
    return cambio;
}

QRectF Chart::limitesDeRecorte(const Axis &vertical) const
{
    // A span beyond each end of the drawn ranges, well outside the plot that
    // Qt Charts clips the curves to: each polyline is cut there, its crossing
    // points on the lines as drawn, so that what shows is the same while Qt
    // never strokes a segment that runs far off (its time grows with a
    // line's length: a price of a million would draw lines thousands of plots
    // long), nor a point beyond an integer pixel, which it draws escaping
    // the chart.
    const auto [x0, x1] = m_inferior.rangoDibujado();
    const auto [y0, y1] = vertical.rangoDibujado();
    return LimitesDeRecorte({ x0, x1 }, { y0, y1 });
}

void Chart::primeraSincronizacion()
{
    // Everything waited for the first paint, when the size is settled: the
    // series, axes, titles and legend are handed over and laid out once, and
    // then the points follow into the laid-out chart.
    sincronizar(false);
    disponer();
    m_sucio = true;
}

void Chart::preparar()
{
    sincronizar();
    disponer();
}

} // namespace charts
