// Pictures of the chart (printers, PDFs, images), with what is drawn after
// the curves.
#include "Chart.h"

#include <QChart>
#include <QGraphicsScene>
#include <QPainter>

namespace charts {

void Chart::render(QPainter &painter, const QRectF &destino)
{
    preparar();
    const QRectF origen(QPointF(0, 0), m_qchart->size());
    m_qchart->scene()->render(&painter, destino, origen, Qt::IgnoreAspectRatio);
    // What is drawn after the curves, in the chart's pixels scaled to the target.
    painter.save();
    painter.translate(destino.topLeft());
    painter.scale(destino.width() / origen.width(), destino.height() / origen.height());
    painter.setClipRect(origen);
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
