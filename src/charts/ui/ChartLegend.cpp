// The chart's legend: one entry per series drawn and marked for it, drawn by
// the layer in the chart's picture (LeyendaGrafico), in as many rows as the
// names need. Qt Charts' own legend lays its entries in one row and cuts
// their names; it stays hidden.
#include "ChartLegend.h"

#include "Chart.h"

#include <QFontMetricsF>
#include <QGraphicsProxyWidget>
#include <QGraphicsSceneWheelEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace charts {

// --- one entry: the series' colour and its name --------------------------------

class LeyendaGrafico::Entrada : public QGraphicsItem {
public:
    explicit Entrada(QGraphicsItem *padre) : QGraphicsItem(padre) { }

    // Stores what one entry shows and places it at its box's corner; the tooltip stays empty
    // unless the drawn text differs from the whole name.
    void poner(const EntradaLeyenda &entrada, const QString &mostrado, const QRectF &caja, const MedidasLeyenda &m,
        const QFont &fuente)
    {
        // boundingRect comes from m_tamanio, so the scene must be told before the size changes, or
        // it keeps stale areas.
        prepareGeometryChange();
        m_entrada = entrada;
        m_mostrado = mostrado;
        m_tamanio = caja.size();
        m_medidas = m;
        m_fuente = fuente;
        setPos(caja.topLeft());
        // The whole name on hover, where the entry shows it shortened.
        setToolTip(mostrado == entrada.texto ? QString() : entrada.texto);
        update();
    }
    const QString &mostrado() const { return m_mostrado; }

    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), m_tamanio); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        // The colour square is marca on each side, centred in the box's height: for a box 20 high
        // and marca 10, it spans y 5 to 15.
        const QRectF marca(0, (m_tamanio.height() - m_medidas.marca) / 2, m_medidas.marca, m_medidas.marca);
        painter->setPen(QPen(m_entrada.color, 1));
        painter->setBrush(m_entrada.color);
        painter->drawRect(marca);
        painter->setPen(Qt::black);
        painter->setFont(m_fuente);
        // The name starts after the square and its gap and takes the rest of the width, on one
        // line.
        const double x = m_medidas.marca + m_medidas.separacionMarca;
        painter->drawText(QRectF(x, 0, m_tamanio.width() - x, m_tamanio.height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_mostrado);
    }

private:
    EntradaLeyenda m_entrada;
    QString m_mostrado;
    QSizeF m_tamanio;
    MedidasLeyenda m_medidas;
    QFont m_fuente;
};

// --- the legend ----------------------------------------------------------------------

LeyendaGrafico::LeyendaGrafico(QGraphicsItem *padre) : QGraphicsObject(padre)
{
    // Rows scrolled out of the band are not drawn.
    setFlag(ItemClipsChildrenToShape);
    // The legend paints nothing itself; its children draw. m_contenido is only a parent that
    // desplazar moves to scroll every entry at once.
    setFlag(ItemHasNoContents);
    m_contenido = new QGraphicsRectItem(this);
    m_contenido->setPen(Qt::NoPen);
    m_contenido->setFlag(ItemHasNoContents);
}

LeyendaGrafico::~LeyendaGrafico() = default;

void LeyendaGrafico::setFuente(const QFont &fuente)
{
    m_fuente = fuente;
    // A new font also resets the drawn font; disponer then picks a smaller one again if a picture
    // needs it.
    m_fuenteDibujada = fuente;
    disponer();
}

void LeyendaGrafico::setEntradas(const QList<EntradaLeyenda> &entradas)
{
    // Equal entries skip the relayout, so repeated syncs with unchanged series cost nothing.
    if (entradas == m_entradas)
        return;
    m_entradas = entradas;
    disponer();
}

MedidasLeyenda LeyendaGrafico::medidas() const
{
    return MedidasDeFuente(m_fuente);
}

QList<double> LeyendaGrafico::anchosNombres() const
{
    const QFontMetricsF medida(m_fuente);
    QList<double> anchos;
    anchos.reserve(m_entradas.size());
    for (const EntradaLeyenda &e : m_entradas)
        anchos.append(std::ceil(medida.horizontalAdvance(e.texto)) + 1);
    return anchos;
}

LeyendaAjustada LeyendaGrafico::enImagen(double ancho, double altoMaximo) const
{
    // Down to 6 points, the smallest type a picture is read in.
    const QList<QFont> fuentes
        = m_fuente.pointSizeF() > 0 ? FuentesDeLeyenda(m_fuente, 6, 0.5) : FuentesDeLeyenda(m_fuente, 8, 1);
    // Numbers are paired with entries by index, only as far as both lists reach; later entries
    // keep the number they came with.
    QList<EntradaLeyenda> entradas = m_entradas;
    for (qsizetype i = 0; i < entradas.size() && i < m_numeros.size(); ++i)
        entradas[i].numero = m_numeros[i];
    return AjustarLeyenda(entradas, fuentes, ancho, altoMaximo);
}

double LeyendaGrafico::altoNecesario(double ancho, double altoMaximo) const
{
    // No entries: the legend needs no band at all.
    if (m_entradas.isEmpty())
        return 0;
    if (m_enImagen)
        return enImagen(ancho, altoMaximo).disposicion.alto;
    return DisponerLeyenda(anchosNombres(), ancho, medidas()).alto;
}

void LeyendaGrafico::setRect(const QRectF &rect)
{
    if (rect == m_rect)
        return;
    prepareGeometryChange();
    m_rect = rect;
    disponer();
}

QRectF LeyendaGrafico::boundingRect() const
{
    return m_rect;
}

void LeyendaGrafico::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) { }

double LeyendaGrafico::anchoEntradas() const
{
    // The scroll bar's width is taken off only while the bar is shown.
    return m_barra && m_proxy && m_proxy->isVisible() ? m_rect.width() - m_proxy->size().width() : m_rect.width();
}

void LeyendaGrafico::disponer()
{
    // In a picture these measures are replaced by those of the type the fitted layout chose.
    MedidasLeyenda m = medidas();
    const QList<double> anchos = anchosNombres();
    QStringList mostrados;
    m_fuenteDibujada = m_fuente;
    if (m_enImagen) {
        // Every entry in the band, in the type and columns that fit it.
        const LeyendaAjustada ajustada = enImagen(m_rect.width(), m_rect.height());
        m_disposicion = ajustada.disposicion;
        m_fuenteDibujada = ajustada.fuente;
        m = ajustada.medidas;
        mostrados = ajustada.textos;
    } else {
        m_disposicion = DisponerLeyenda(anchos, m_rect.width(), m);
    }
    // Scrolling applies only on screen, when the rows exceed the band by more than half a pixel,
    // and never for a band of zero height: rows 100.3 high in a band of 100 do not scroll.
    const bool desborda = !m_enImagen && m_disposicion.alto > m_rect.height() + 0.5 && m_rect.height() > 0;
    if (desborda) {
        // The bar and its proxy are made on the first overflow only and then just shown or hidden.
        // The proxy is a child of the legend and owns the bar.
        if (!m_barra) {
            m_barra = new QScrollBar(Qt::Vertical);
            m_barra->setObjectName(QStringLiteral("barraLeyenda"));
            m_proxy = new QGraphicsProxyWidget(this);
            m_proxy->setWidget(m_barra);
            QObject::connect(m_barra, &QScrollBar::valueChanged, this, [this](int valor) { desplazar(valor); });
        }
        const double ancho = m_barra->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // Laid out again in the width left beside the bar; narrower columns can add rows, so the
        // range below uses this new height.
        m_disposicion = DisponerLeyenda(anchos, m_rect.width() - ancho, m);
        m_proxy->setGeometry(QRectF(m_rect.right() - ancho, m_rect.top(), ancho, m_rect.height()));
        m_proxy->show();
        m_barra->setPageStep(int(m_rect.height()));
        m_barra->setSingleStep(int(m.altoFila));
        // For rows 130 high in a band of 100, the bar runs from 0 to 30, a page being the band and
        // a step one row.
        m_barra->setRange(0, int(std::ceil(m_disposicion.alto - m_rect.height())));
    } else if (m_proxy) {
        m_proxy->hide();
        // An empty range puts the value back to 0, so a bar shown again starts at the top.
        m_barra->setRange(0, 0);
    }
    if (!m_enImagen) {
        const QFontMetricsF medida(m_fuente);
        for (qsizetype i = 0; i < m_entradas.size(); ++i) {
            const double ancho = m_disposicion.anchosNombre[i];
            // A name is shortened only when its column is more than half a pixel short of its
            // measured width. It is cut to one pixel less than the column, the pixel anchosNombres
            // added.
            mostrados.append(ancho + 0.5 >= anchos[i]
                    ? m_entradas[i].texto
                    : medida.elidedText(m_entradas[i].texto, Qt::ElideRight, ancho - 1));
        }
    }

    // The pool of items follows the number of entries; deleting an item also removes it from the
    // scene.
    while (m_items.size() < m_entradas.size())
        m_items.append(new Entrada(m_contenido));
    while (m_items.size() > m_entradas.size())
        delete m_items.takeLast();
    for (qsizetype i = 0; i < m_entradas.size(); ++i)
        m_items[i]->poner(m_entradas[i], mostrados[i], m_disposicion.entradas[i], m, m_fuenteDibujada);
    // Keeps the scroll position through a relayout; the bar has already clamped it to the new
    // range.
    desplazar(m_barra && m_proxy->isVisible() ? m_barra->value() : 0);
}

void LeyendaGrafico::desplazar(int desplazamiento)
{
    m_desplazamiento = desplazamiento;
    // The content moves up by the offset; rows leaving the band are clipped by the legend's shape,
    // which is m_rect.
    m_contenido->setPos(m_rect.left(), m_rect.top() - desplazamiento);
}

void LeyendaGrafico::setEnImagen(bool enImagen)
{
    if (enImagen == m_enImagen)
        return;
    m_enImagen = enImagen;
    disponer();
}

void LeyendaGrafico::setNumeros(const QList<int> &numeros)
{
    if (numeros == m_numeros)
        return;
    m_numeros = numeros;
    // Numbers show only in a picture, so on screen they are just stored.
    if (m_enImagen)
        disponer();
}

double LeyendaGrafico::exceso() const
{
    // Positive only when even the fitted layout is taller than the band.
    return std::max(0.0, m_disposicion.alto - m_rect.height());
}

bool LeyendaGrafico::desplazable() const
{
    return m_proxy && m_proxy->isVisible();
}

void LeyendaGrafico::mostrarEntrada(int indice)
{
    if (!desplazable() || indice < 0 || indice >= m_disposicion.entradas.size())
        return;
    const QRectF caja = m_disposicion.entradas[indice];
    // Scrolls as little as possible. At offset 40 in a band of 100, a box from 150 to 170 gives
    // the value ceil(170 − 100) = 70, its bottom at the band's bottom.
    if (caja.top() < m_desplazamiento)
        m_barra->setValue(int(std::floor(caja.top())));
    else if (caja.bottom() > m_desplazamiento + m_rect.height())
        m_barra->setValue(int(std::ceil(caja.bottom() - m_rect.height())));
}

QRectF LeyendaGrafico::vista() const
{
    // In the content's coordinates, like rectanguloEntrada, so a box lies in view when it lies
    // inside this rectangle.
    return QRectF(0, m_desplazamiento, anchoEntradas(), m_rect.height());
}

QString LeyendaGrafico::textoMostrado(int indice) const
{
    return indice >= 0 && indice < m_items.size() ? m_items[indice]->mostrado() : QString();
}

QString LeyendaGrafico::ayuda(int indice) const
{
    return indice >= 0 && indice < m_items.size() ? m_items[indice]->toolTip() : QString();
}

QRectF LeyendaGrafico::rectanguloEntrada(int indice) const
{
    return indice >= 0 && indice < m_disposicion.entradas.size() ? m_disposicion.entradas[indice] : QRectF();
}

void LeyendaGrafico::wheelEvent(QGraphicsSceneWheelEvent *evento)
{
    if (!desplazable()) {
        // Ignored, so the scene can give the wheel to something else.
        evento->ignore();
        return;
    }
    // Two rows per notch of the wheel, and as much for a touchpad's small steps.
    m_barra->setValue(m_barra->value() - int(std::lround(evento->delta() / 120.0 * m_barra->singleStep() * 2)));
    evento->accept();
}

// --- the chart's side ---------------------------------------------------------------

QStringList Chart::legendEntries() const
{
    QStringList titulos;
    // A hidden legend lists nothing, like entradasLeyenda below.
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
    // Only marks the chart: the change reaches Qt Charts in the next queued sync.
    marcar();
}

void Chart::setLegendAlignment(Qt::Alignment alineacion)
{
    m_leyendaAlineacion = alineacion;
    marcar();
}

QList<EntradaLeyenda> Chart::entradasLeyenda() const
{
    // Entries follow m_series in order, keeping only those enLeyenda accepts. The legend pairs
    // numbers with entries in this same order.
    QList<EntradaLeyenda> entradas;
    if (!m_leyendaVisible)
        return entradas;
    for (const LineSeries *serie : m_series)
        if (serie->enLeyenda())
            entradas.append({ serie->title(), serie->color() });
    return entradas;
}

} // namespace charts
