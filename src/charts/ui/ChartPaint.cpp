// Pictures of the chart (printers, PDFs, images), with what is drawn after
// the curves. A picture cannot scroll: its legend names every entry.
#include "Chart.h"

#include <QChart>
#include <QGraphicsScene>
#include <QPainter>
#include <QScopeGuard>

#include <cmath>

namespace charts {

void Chart::ponerEnImagen(bool enImagen)
{
    m_leyenda->setEnImagen(enImagen);
    m_leyendaCompleta = enImagen;
    m_ajustado = false;
    disponer();
}

void Chart::render(QPainter &painter, const QRectF &destino)
{
    preparar();
    // The legend laid out for the picture, then as on screen again (unless
    // whoever asked for the picture keeps it so).
    const bool yaEnImagen = m_leyendaCompleta;
    if (!yaEnImagen)
        ponerEnImagen(true);
    const auto volver = qScopeGuard([this, yaEnImagen] {
        if (!yaEnImagen)
            ponerEnImagen(false);
    });
    const QRectF origen(QPointF(0, 0), m_qchart->size());
    m_qchart->scene()->render(&painter, destino, origen, Qt::IgnoreAspectRatio);
    // What is drawn after the curves, in the chart's pixels scaled to the
    // target, inside the plot as on screen.
    painter.save();
    painter.translate(destino.topLeft());
    painter.scale(destino.width() / origen.width(), destino.height() / origen.height());
    painter.setClipRect(m_qchart->plotArea().intersected(origen));
    emit afterDraw(painter);
    painter.restore();
}

QImage Chart::pintar(const QSize &tamanio)
{
    QImage imagen(tamanio, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::white);
    QPainter painter(&imagen);
    painter.setRenderHint(QPainter::Antialiasing);
    render(painter, QRectF(QPointF(0, 0), tamanio));
    return imagen;
}

QImage Chart::toImage(const QSize &tamanio, const QList<int> &numeros)
{
    m_leyenda->setNumeros(numeros);
    const auto sinNumeros = qScopeGuard([this] { m_leyenda->setNumeros({}); });
    if (!tamanio.isEmpty())
        return pintar(tamanio);

    // At the chart's size, made taller, for the time of the picture, where
    // the legend needs it: its band grows and the plot keeps its room.
    preparar();
    const double bandaEnPantalla = m_altoLeyenda;
    ponerEnImagen(true);
    const auto volver = qScopeGuard([this] { ponerEnImagen(false); });
    const int crecimiento = int(std::ceil(crecimientoDeImagen(bandaEnPantalla)));
    if (crecimiento <= 0)
        return pintar(size());
    const QSize propio = size();
    m_altoLeyendaImagen = m_altoLeyenda;
    resize(propio.width(), propio.height() + crecimiento);
    const auto tamanioPropio = qScopeGuard([this, propio] {
        m_altoLeyendaImagen = 0;
        resize(propio);
    });
    preparar();
    return pintar(size());
}

} // namespace charts
