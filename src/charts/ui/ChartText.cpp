// The texts around the plot that the layer draws itself: the chart's title
// and the axes' titles, broken into lines so that each reads whole, and the
// bands around the plot that hold them and the legend. Qt Charts cuts a
// title longer than its room (a vertical one already when its axis has
// narrow labels), so it is given none to draw.
#include "Chart.h"

#include "ChartLegend.h"
#include "ChartText.h"
#include "ChartView.h"
#include "charts/core/ColorDeTexto.h"
#include "charts/core/TextoEnLineas.h"

#include <QChart>
#include <QFontMetricsF>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace charts {

namespace {
constexpr double kBorde = 8; // from the chart's edge to what it holds
constexpr double kSeparacion = 6; // between a title or the legend and the axes
// Below this the legend scrolls: the plot keeps the rest of the chart.
constexpr double kFraccionLeyenda = 0.3;
// In a picture, where nothing scrolls, the legend may take this much; more
// only where even its smallest type needs it.
constexpr double kFraccionLeyendaImagen = 0.6;
// A legend at the side is no wider than this part of the chart.
constexpr double kFraccionLeyendaLateral = 0.3;
} // namespace

// --- a title -------------------------------------------------------------------------

Rotulo::Rotulo(QGraphicsItem *padre) : QGraphicsItem(padre) { }

void Rotulo::setTexto(const QStringList &lineas, const QFont &fuente, const QBrush &pincel)
{
    if (lineas == m_lineas && fuente == m_fuente && pincel == m_pincel)
        return;
    prepareGeometryChange();
    m_lineas = lineas;
    m_fuente = fuente;
    m_pincel = pincel;
    const QFontMetricsF medida(fuente);
    double ancho = 0;
    for (const QString &linea : lineas)
        ancho = std::max(ancho, medida.horizontalAdvance(linea));
    m_bloque = lineas.isEmpty() ? QSizeF() : QSizeF(std::ceil(ancho) + 2, std::ceil(medida.height()) * lineas.size());
    update();
}

QRectF Rotulo::boundingRect() const
{
    return QRectF(QPointF(-m_bloque.width() / 2, -m_bloque.height() / 2), m_bloque);
}

void Rotulo::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setFont(m_fuente);
    painter->setPen(QPen(m_pincel, 1));
    const double alto = m_bloque.height() / std::max<qsizetype>(1, m_lineas.size());
    double y = -m_bloque.height() / 2;
    for (const QString &linea : m_lineas) {
        painter->drawText(QRectF(-m_bloque.width() / 2, y, m_bloque.width(), alto),
            Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, linea);
        y += alto;
    }
}

// --- the bands around the plot ------------------------------------------------------------

Chart::TituloDibujado Chart::tituloDibujado()
{
    preparar();
    return { m_rotuloTitulo->lineas(), m_rotuloTitulo->fuente(), m_rotuloTitulo->sceneBoundingRect(),
        m_rotuloTitulo->color() };
}

Chart::TituloDibujado Chart::tituloDibujado(const Axis &eje)
{
    preparar();
    const Rotulo *rotulo = m_rotulos[int(eje.m_tipo)];
    return { rotulo->lineas(), rotulo->fuente(), rotulo->sceneBoundingRect(), rotulo->color() };
}

bool Chart::leyendaAbajo() const
{
    return !(m_leyendaAlineacion & (Qt::AlignLeft | Qt::AlignRight));
}

double Chart::crecimientoDeImagen(double bandaEnPantalla) const
{
    if (!leyendaAbajo())
        return m_leyenda->exceso();
    if (m_altoLeyendaNecesario <= m_altoLeyenda)
        return 0;
    return std::max(0.0, m_altoLeyendaNecesario - bandaEnPantalla);
}

bool Chart::sincronizarMarco(const QRectF &area)
{
    const QSizeF tamanio = m_qchart->size();
    const double ancho = tamanio.width();
    const double alto = tamanio.height();

    QStringList titulo;
    if (!m_title.isEmpty())
        titulo = PartirEnLineas(m_title, QFontMetricsF(m_qchart->titleFont()), ancho - 2 * kBorde);
    // Each text in its own colour where that reads on the background.
    const auto legible = [this](const QBrush &propio) { return QBrush(ColorDeTexto(m_fondo, propio.color())); };
    m_rotuloTitulo->setTexto(titulo, m_qchart->titleFont(), legible(m_qchart->titleBrush()));

    // Each axis title as long as its axis: the plot's side.
    const QValueAxis *qejes[3] = { m_qinferior, m_qizquierdo, m_qderecho };
    const Axis *ejes[3] = { &m_inferior, &m_izquierdo, &m_derecho };
    for (int i = 0; i < 3; ++i) {
        const double largo = i == 0 ? area.width() : area.height();
        QStringList lineas;
        if (ejes[i]->m_visible && !ejes[i]->m_title.isEmpty())
            lineas = PartirEnLineas(ejes[i]->m_title, QFontMetricsF(qejes[i]->titleFont()), largo);
        m_rotulos[i]->setTexto(lineas, qejes[i]->titleFont(), legible(qejes[i]->titleBrush()));
    }

    m_leyenda->setEntradas(entradasLeyenda());
    m_leyenda->setColorTexto(ColorDeTexto(m_fondo, Qt::black));
    double altoLeyenda = 0;
    double anchoLeyenda = 0;
    double altoNecesario = 0;
    if (!m_leyenda->entradas().isEmpty()) {
        if (leyendaAbajo() && m_leyendaCompleta && m_altoLeyendaImagen > 0) {
            // A picture made taller for its legend keeps the band it was made for.
            altoLeyenda = altoNecesario = m_altoLeyendaImagen;
        } else if (leyendaAbajo() && m_leyendaCompleta) {
            // A picture names every entry: they take what they need, up to
            // the picture's share where smaller type or columns let them fit.
            // The band is never more than that share: what the entries need
            // beyond it makes the picture taller (crecimientoDeImagen), not
            // the plot lower. A band beyond the chart would leave the plot a
            // few pixels high, the axes' titles broken against that into a
            // line for every letter or two, and their bands, wider than the
            // chart, would make Qt Charts' chart wider than the widget.
            const double tope = std::floor(kFraccionLeyendaImagen * alto);
            altoNecesario = std::ceil(m_leyenda->altoNecesario(ancho - 2 * kBorde, tope));
            altoLeyenda = std::min(altoNecesario, tope);
        } else if (leyendaAbajo()) {
            altoLeyenda = std::min(m_leyenda->altoNecesario(ancho - 2 * kBorde), std::floor(kFraccionLeyenda * alto));
        } else {
            double necesario = 0;
            const QFontMetricsF medida(m_leyenda->fuente());
            for (const EntradaLeyenda &e : m_leyenda->entradas())
                necesario = std::max(necesario, medida.horizontalAdvance(e.texto));
            anchoLeyenda = std::min(std::ceil(necesario) + 2 * medida.height(), kFraccionLeyendaLateral * ancho);
        }
    }
    m_altoLeyenda = altoLeyenda;
    m_altoLeyendaNecesario = altoNecesario;
    m_anchoLeyenda = anchoLeyenda;

    const auto banda = [](const Rotulo *r, double separacion) {
        return r->lineas().isEmpty() ? 0.0 : r->bloque().height() + separacion;
    };
    // Qt Charts already leaves room under the bottom axis's labels.
    const QMarginsF margenes(kBorde + banda(m_rotulos[1], kSeparacion), kBorde + banda(m_rotuloTitulo, kSeparacion),
        kBorde + banda(m_rotulos[2], kSeparacion) + (anchoLeyenda > 0 ? anchoLeyenda + kSeparacion : 0),
        kBorde + banda(m_rotulos[0], 0) + (altoLeyenda > 0 ? altoLeyenda + kSeparacion : 0));
    const QMargins enteros(int(std::ceil(margenes.left())), int(std::ceil(margenes.top())),
        int(std::ceil(margenes.right())), int(std::ceil(margenes.bottom())));
    if (m_qchart->margins() == enteros)
        return false;
    m_qchart->setMargins(enteros);
    return true;
}

void Chart::soltarBandas(const QSizeF &tamanio)
{
    if (tamanio == m_tamanioDeBandas)
        return;
    // Bands laid out for another size would leave Qt Charts a plot of any
    // size at this one (a few pixels high, where the legend took its share of
    // a taller chart), and a minimum size, which it derives from them, that
    // refuses the size the view gives it.
    const int borde = int(kBorde);
    m_qchart->setMargins(QMargins(borde, borde, borde, borde));
    m_tamanioDeBandas = QSizeF();
    m_ajustado = false;
}

void Chart::colocarMarco()
{
    const QRectF area = m_qchart->plotArea();
    const double ancho = m_qchart->size().width();
    const double alto = m_qchart->size().height();
    const QMargins margenes = m_qchart->margins();

    m_rotuloTitulo->setPos(ancho / 2, kBorde + m_rotuloTitulo->bloque().height() / 2);

    // The axis titles centred on the plot's side, inside the band kept for them.
    const double bajo = alto - kBorde - (m_altoLeyenda > 0 ? m_altoLeyenda + kSeparacion : 0);
    const double centroY = std::clamp(area.center().y(), double(margenes.top()), bajo);
    Rotulo *inferior = m_rotulos[0];
    inferior->setPos(area.center().x(), bajo - inferior->bloque().height() / 2);
    Rotulo *izquierdo = m_rotulos[1];
    izquierdo->setPos(kBorde + izquierdo->bloque().height() / 2, centroY);
    Rotulo *derecho = m_rotulos[2];
    const double derecha = ancho - kBorde - (m_anchoLeyenda > 0 ? m_anchoLeyenda + kSeparacion : 0);
    derecho->setPos(derecha - derecho->bloque().height() / 2, centroY);

    if (m_anchoLeyenda > 0)
        m_leyenda->setRect(QRectF(ancho - kBorde - m_anchoLeyenda, margenes.top(), m_anchoLeyenda,
            std::max(0.0, alto - margenes.top() - kBorde)));
    else
        m_leyenda->setRect(QRectF(kBorde, alto - kBorde - m_altoLeyenda, ancho - 2 * kBorde, m_altoLeyenda));
}

} // namespace charts
