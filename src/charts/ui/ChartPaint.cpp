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

Chart::EnPantalla Chart::disponerImagen()
{
    preparar();
    const EnPantalla pantalla { size() };
    const double bandaEnPantalla = m_altoLeyenda;
    ponerEnImagen(true);
    const int crecimiento = int(std::ceil(crecimientoDeImagen(bandaEnPantalla)));
    if (crecimiento > 0) {
        // Made taller, for the time of the picture: the legend's band grows
        // and the plot keeps its room.
        m_altoLeyendaImagen = m_altoLeyendaNecesario;
        resize(pantalla.tamanio.width(), pantalla.tamanio.height() + crecimiento);
        preparar();
    }
    return pantalla;
}

void Chart::disponerPantalla(const EnPantalla &pantalla)
{
    if (size() != pantalla.tamanio) {
        // Back at its own size, laid out for it afresh (soltarBandas).
        m_altoLeyendaImagen = 0;
        resize(pantalla.tamanio);
    }
    ponerEnImagen(false);
}

void Chart::render(QPainter &painter, const QRectF &destino)
{
    // The chart laid out for the picture, then as on screen again (unless
    // whoever asked for the picture keeps it so).
    const bool yaEnImagen = m_leyendaCompleta;
    EnPantalla pantalla;
    if (yaEnImagen)
        preparar();
    else
        pantalla = disponerImagen();
    const auto volver = qScopeGuard([this, yaEnImagen, &pantalla] {
        if (!yaEnImagen)
            disponerPantalla(pantalla);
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
    // At the size of the chart laid out for the picture.
    const EnPantalla pantalla = disponerImagen();
    const auto volver = qScopeGuard([this, &pantalla] { disponerPantalla(pantalla); });
    return pintar(size());
}

} // namespace charts
