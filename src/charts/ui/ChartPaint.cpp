// Pictures of the chart (printers, PDFs, images), with what is drawn after
// the curves. A picture cannot scroll: its legend shows every row.
#include "Chart.h"

#include <QChart>
#include <QGraphicsScene>
#include <QPainter>
#include <QScopeGuard>

namespace charts {

void Chart::render(QPainter &painter, const QRectF &destino)
{
    preparar();
    // The legend's rows beyond its band on screen get the room they need, up
    // to a picture's share; no scroll bar is drawn.
    const bool desplazada = m_leyenda->desplazable();
    m_leyenda->setEnImagen(true);
    if (desplazada) {
        m_leyendaCompleta = true;
        m_ajustado = false;
        disponer();
    }
    const auto volver = qScopeGuard([this, desplazada] {
        m_leyenda->setEnImagen(false);
        if (desplazada) {
            m_leyendaCompleta = false;
            m_ajustado = false;
            disponer();
        }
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

QImage Chart::toImage(const QSize &tamanio)
{
    const QSize medida = tamanio.isEmpty() ? size() : tamanio;
    QImage imagen(medida, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::white);
    QPainter painter(&imagen);
    painter.setRenderHint(QPainter::Antialiasing);
    render(painter, QRectF(QPointF(0, 0), medida));
    return imagen;
}

} // namespace charts
