#include "Chart.h"

#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QGraphicsItemGroup>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace charts {

namespace {
// Every change of points gets a number no other series ever had, so that a
// series made afresh is never taken for the one that stood at its place.
quint64 NuevaVersion()
{
    static quint64 contador = 0;
    return ++contador;
}
// Beyond this many labels an axis of a window's chart gets crowded.
constexpr double kMaximoMarcas = 12;

// The title as it fits an axis of the given length: as it stands when it
// fits, else broken into lines at its blanks (rich text, so escaped).
QString TituloEnLineas(const QString &titulo, const QFont &fuente, double largo)
{
    const QFontMetricsF medida(fuente);
    if (largo <= 0 || medida.horizontalAdvance(titulo) <= largo)
        return titulo;
    QStringList lineas;
    QString linea;
    for (const QString &palabra : titulo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString mas = linea.isEmpty() ? palabra : linea + QLatin1Char(' ') + palabra;
        if (!linea.isEmpty() && medida.horizontalAdvance(mas) > largo) {
            lineas.append(linea.toHtmlEscaped());
            linea = palabra;
        } else {
            linea = mas;
        }
    }
    if (!linea.isEmpty())
        lineas.append(linea.toHtmlEscaped());
    return lineas.join(QStringLiteral("<br>"));
}

// Points beyond the bounds taken to them, each coordinate on its own; the list
// is copied only when a point moves.
void Recortar(QList<QPointF> &puntos, const QRectF &limites)
{
    if (!limites.isValid() || !std::isfinite(limites.width()) || !std::isfinite(limites.height()))
        return;
    for (qsizetype i = 0; i < puntos.size(); ++i) {
        const QPointF &p = std::as_const(puntos)[i];
        const double x = std::clamp(p.x(), limites.left(), limites.right());
        const double y = std::clamp(p.y(), limites.top(), limites.bottom());
        if (x != p.x() || y != p.y() || std::isnan(p.y()) || std::isnan(p.x()))
            puntos[i] = QPointF(std::isnan(x) ? limites.left() : x, std::isnan(y) ? limites.top() : y);
    }
}
} // namespace

// --- LineSeries -------------------------------------------------------------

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

// --- Axis -------------------------------------------------------------------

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
    double minimo = minimum();
    double maximo = maximum();
    if (!std::isfinite(minimo) || !std::isfinite(maximo)) {
        minimo = std::isfinite(minimo) ? minimo : 0;
        maximo = std::isfinite(maximo) ? maximo : minimo;
    }
    if (minimo < maximo)
        return { minimo, maximo };
    // Equal ends are widened to a span that shows the value in the middle: one
    // label step to each side, or one unit when the axis chooses its labels.
    // Beyond the precision of the value one unit would vanish, so the span then
    // grows with it.
    double medio = m_increment > 0 ? m_increment : 1;
    medio = std::max(medio, std::abs(minimo) * 1e-9);
    return { minimo - medio, maximo + medio };
}

double Axis::pasoEtiquetas() const
{
    if (m_increment <= 0)
        return 0;
    const auto [minimo, maximo] = rangoDibujado();
    const double rango = maximo - minimo;
    if (!std::isfinite(rango) || rango <= 0)
        return 0;
    // Labels closer than the axis can show them are thinned to a round
    // multiple of the increment (1, 2 or 5 times a power of ten), so that a
    // tiny interval over a huge range never asks for millions of ticks.
    const double marcas = rango / m_increment;
    if (marcas <= kMaximoMarcas)
        return m_increment;
    const double factor = marcas / kMaximoMarcas;
    const double potencia = std::pow(10.0, std::floor(std::log10(factor)));
    double redondo = 10 * potencia;
    for (double m : { 1.0, 2.0, 5.0 })
        if (m * potencia >= factor) {
            redondo = m * potencia;
            break;
        }
    const double paso = m_increment * redondo;
    return std::isfinite(paso) && rango / paso <= kMaximoMarcas * 1.0001 ? paso : 0;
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

// --- Chart ------------------------------------------------------------------

// The Qt Charts view: hands the chart's painter to whoever draws over the
// curves, and reports clicks and pointer moves in the chart's pixels.
class Chart::Vista : public QChartView {
public:
    Vista(QChart *qchart, Chart *chart) : QChartView(qchart, chart), m_chart(chart)
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setRenderHint(QPainter::Antialiasing);
        setMouseTracking(true);
        // The whole chart is painted at each change anyway: no region per
        // changed item, and no spatial index of hundreds of curves kept up
        // to date as their geometry changes.
        setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
        if (scene())
            scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
    }

protected:
    void drawForeground(QPainter *painter, const QRectF &rect) override
    {
        QChartView::drawForeground(painter, rect);
        painter->save();
        emit m_chart->afterDraw(*painter);
        painter->restore();
    }
    void mousePressEvent(QMouseEvent *evento) override
    {
        QChartView::mousePressEvent(evento);
        m_presionado = evento->button() == Qt::LeftButton;
    }
    void mouseReleaseEvent(QMouseEvent *evento) override
    {
        QChartView::mouseReleaseEvent(evento);
        if (m_presionado && evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
            emit m_chart->clicked(evento->position().toPoint());
        m_presionado = false;
    }
    void paintEvent(QPaintEvent *evento) override
    {
        if (!m_chart->m_pintado) {
            m_chart->m_pintado = true;
            m_chart->primeraSincronizacion();
        }
        if (m_chart->m_sucio || m_chart->m_puntosPendientes)
            m_chart->sincronizar(true);
        QChartView::paintEvent(evento);
    }
    void mouseMoveEvent(QMouseEvent *evento) override
    {
        QChartView::mouseMoveEvent(evento);
        emit m_chart->mouseMoved(evento->position().toPoint());
    }

private:
    Chart *m_chart;
    bool m_presionado = false;
};

Chart::Chart(QWidget *padre) : QWidget(padre)
{
    m_qchart = new QChart;
    m_qchart->setLocalizeNumbers(true);
    m_qchart->legend()->setAlignment(m_leyendaAlineacion);
    QFont fuente = m_qchart->titleFont();
    fuente.setBold(true);
    m_qchart->setTitleFont(fuente);
    m_qchart->setBackgroundRoundness(0);
    QFont leyenda = m_qchart->legend()->font();
    leyenda.setPointSizeF(leyenda.pointSizeF() * 0.85);
    m_qchart->legend()->setFont(leyenda);

    m_qinferior = new QValueAxis;
    m_qizquierdo = new QValueAxis;
    m_qderecho = new QValueAxis;
    for (QValueAxis *eje : { m_qinferior, m_qizquierdo, m_qderecho }) {
        // Qt Charts writes localised labels only from a format with a precision.
        eje->setLabelFormat(QStringLiteral("%.6g"));
        QFont titulo = eje->titleFont();
        titulo.setBold(true);
        titulo.setPointSizeF(titulo.pointSizeF() * 0.85);
        eje->setTitleFont(titulo);
    }
    m_qchart->addAxis(m_qinferior, Qt::AlignBottom);
    m_qchart->addAxis(m_qizquierdo, Qt::AlignLeft);
    m_qchart->addAxis(m_qderecho, Qt::AlignRight);

    m_vista = new Vista(m_qchart, this);
    auto *disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->addWidget(m_vista);
}

Chart::~Chart()
{
    // The series go first, so that nothing reaches them while the view dies.
    qDeleteAll(m_series);
    m_series.clear();
    // Qt Charts takes each legend marker out of the legend's group one at a
    // time as its series is removed, and after each one measures again every
    // marker left in the group: with hundreds of series that is most of the
    // time a window takes to close. The markers are taken out of the group
    // first, each without any measuring, so that every removal finds it empty.
    QLegend *leyenda = m_qchart->legend();
    for (QGraphicsItem *hijo : leyenda->childItems())
        if (auto *grupo = qgraphicsitem_cast<QGraphicsItemGroup *>(hijo))
            for (QGraphicsItem *marca : grupo->childItems())
                marca->setParentItem(leyenda);
}

QChart *Chart::qchart() const
{
    return m_qchart;
}

LineSeries *Chart::series(int indice) const
{
    return indice >= 0 && indice < m_series.size() ? m_series.at(indice) : nullptr;
}

LineSeries *Chart::addSeries()
{
    auto *serie = new LineSeries(this);
    m_series.append(serie);
    marcar();
    return serie;
}

void Chart::removeSeries(int indice)
{
    if (indice < 0 || indice >= m_series.size())
        return;
    delete m_series.takeAt(indice);
    marcar();
}

void Chart::removeLast()
{
    removeSeries(seriesCount() - 1);
}

void Chart::clearSeries()
{
    if (m_series.isEmpty())
        return;
    qDeleteAll(m_series);
    m_series.clear();
    marcar();
}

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

void Chart::setTitle(const QString &titulo)
{
    m_title = titulo;
    marcar();
}

void Chart::setBackgroundColor(const QColor &color)
{
    m_fondo = color;
    marcar();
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

void Chart::marcar(bool)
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

QPair<double, double> Chart::rangoAutomatico(const Axis &eje) const
{
    double minimo = 0;
    double maximo = 0;
    bool hay = false;
    for (const LineSeries *serie : m_series) {
        if (!serie->active() || serie->points().isEmpty())
            continue;
        if (eje.m_tipo == Axis::Tipo::Izquierdo && serie->verticalAxis() != LineSeries::Eje::Izquierdo)
            continue;
        if (eje.m_tipo == Axis::Tipo::Derecho && serie->verticalAxis() != LineSeries::Eje::Derecho)
            continue;
        for (const QPointF &p : serie->points()) {
            const double v = eje.m_tipo == Axis::Tipo::Inferior ? p.x() : p.y();
            if (!std::isfinite(v))
                continue;
            if (!hay) {
                minimo = maximo = v;
                hay = true;
            } else {
                minimo = std::min(minimo, v);
                maximo = std::max(maximo, v);
            }
        }
    }
    if (!hay)
        return { 0, 1 };
    if (minimo == maximo)
        return { minimo - 1, maximo + 1 };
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
        const double ancla = std::ceil(minimo / paso) * paso;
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
    const QString titulo = TituloEnLineas(eje.m_title, qeje->titleFont(), largo * 0.9);
    if (qeje->titleText() != titulo)
        qeje->setTitleText(titulo);
    if (qeje->isVisible() != eje.m_visible)
        qeje->setVisible(eje.m_visible);
    if (qeje->isGridLineVisible() != eje.m_grid)
        qeje->setGridLineVisible(eje.m_grid);
    if (qeje->isLineVisible() != eje.m_linea)
        qeje->setLineVisible(eje.m_linea);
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
        espejo.conEje = true;
        // Its one marker, kept: the legend has just appended it, and looking
        // it up by series would go through every marker of the chart.
        const QList<QLegendMarker *> marcas = m_qchart->legend()->markers();
        if (!marcas.isEmpty() && marcas.last()->series() == qserie)
            espejo.marcador = marcas.last();
        m_espejos.append(espejo);
    }

    // The axes before the points: a new range lays every series out again,
    // new points only their own series.
    sincronizarEje(m_inferior, m_qinferior);
    sincronizarEje(m_izquierdo, m_qizquierdo);
    sincronizarEje(m_derecho, m_qderecho);

    // The legend first: showing it shows every marker of a drawn series again.
    QLegend *leyenda = m_qchart->legend();
    if (leyenda->isVisible() != m_leyendaVisible)
        leyenda->setVisible(m_leyendaVisible);
    if (leyenda->alignment() != m_leyendaAlineacion)
        leyenda->setAlignment(m_leyendaAlineacion);
    for (qsizetype i = 0; i < m_espejos.size(); ++i) {
        Espejo &espejo = m_espejos[i];
        QLineSeries *qserie = espejo.serie;
        const LineSeries *serie = i < m_series.size() ? m_series.at(i) : nullptr;
        if (!serie) {
            // Kept for reuse, neither drawn nor listed.
            if (qserie->isVisible())
                qserie->setVisible(false);
            if (espejo.marca != 0) {
                marcarLeyenda(espejo, false);
                espejo.marca = 0;
            }
            continue;
        }
        if (!espejo.conEje || espejo.eje != serie->verticalAxis()) {
            const bool derecho = serie->verticalAxis() == LineSeries::Eje::Derecho;
            if (espejo.conEje)
                qserie->detachAxis(derecho ? m_qizquierdo : m_qderecho);
            qserie->attachAxis(derecho ? m_qderecho : m_qizquierdo);
            espejo.eje = serie->verticalAxis();
            espejo.conEje = true;
        }
        QPen pluma(serie->color(), serie->penWidth());
        if (qserie->pen() != pluma)
            qserie->setPen(pluma);
        if (qserie->name() != serie->title())
            qserie->setName(serie->title());
        if (qserie->isVisible() != serie->active()) {
            qserie->setVisible(serie->active());
            espejo.marca = -1; // Qt Charts shows or hides the marker with its series
        }
        // A marker reads as hidden while the legend is not laid out yet, so its
        // state is kept here rather than asked of it.
        const int marca = serie->enLeyenda() ? 1 : 0;
        if (espejo.marca != marca) {
            marcarLeyenda(espejo, marca == 1);
            espejo.marca = marca;
        }
    }

    if (m_qchart->title() != m_title)
        m_qchart->setTitle(m_title);
    if (m_qchart->backgroundBrush().color() != m_fondo)
        m_qchart->setBackgroundBrush(m_fondo);

    // The points last, into a chart already laid out: Qt Charts computes a
    // series' geometry (and strokes its hover shape) whenever its points, its
    // axes or the plot area change, so each series is computed once here
    // rather than again when the legend and the axes settle.
    // At the first paint the points wait until the rest is laid out at the
    // settled size (primeraSincronizacion).
    m_puntosPendientes = !puntos;
    bool disponer = true;
    const QRectF recortes[2] = { limitesDeRecorte(m_izquierdo), limitesDeRecorte(m_derecho) };
    for (qsizetype i = 0; i < m_series.size() && puntos; ++i) {
        Espejo &espejo = m_espejos[i];
        const LineSeries *serie = m_series.at(i);
        const QRectF &recorte = recortes[serie->verticalAxis() == LineSeries::Eje::Derecho ? 1 : 0];
        if (espejo.version == serie->m_version && espejo.recorte == recorte)
            continue;
        QList<QPointF> aEntregar = serie->points();
        Recortar(aEntregar, recorte);
        espejo.recorte = recorte;
        if (espejo.serie->points() != aEntregar) {
            if (disponer) {
                disponer = false;
                if (m_qchart->size() != QSizeF(size()) && !size().isEmpty())
                    m_qchart->resize(size());
                if (QGraphicsLayout *disposicion = m_qchart->layout())
                    disposicion->activate();
            }
            espejo.serie->replace(aEntregar);
            ++m_entregas;
        }
        espejo.version = serie->m_version;
    }
    m_vista->viewport()->update();
}

QRectF Chart::limitesDeRecorte(const Axis &vertical) const
{
    // A thousand spans beyond each end of the drawn ranges: nothing past that
    // can be seen, and Qt Charts draws a point beyond an integer pixel wrongly
    // (its line escapes the chart). The visible part of a line to such a point
    // stays as steep as drawn.
    const auto [x0, x1] = m_inferior.rangoDibujado();
    const auto [y0, y1] = vertical.rangoDibujado();
    const double mx = 1000 * (x1 - x0);
    const double my = 1000 * (y1 - y0);
    return QRectF(QPointF(x0 - mx, y0 - my), QPointF(x1 + mx, y1 + my));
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

void Chart::primeraSincronizacion()
{
    // Everything waited for the first paint, when the size is settled: the
    // series, axes and legend are handed over and laid out once, the legend
    // included, and then the axis titles (broken by the length of their
    // axes) and the points follow into the laid-out chart.
    sincronizar(false);
    if (m_qchart->size() != QSizeF(size()) && !size().isEmpty())
        m_qchart->resize(size());
    if (QGraphicsLayout *disposicion = m_qchart->legend()->layout())
        disposicion->activate();
    if (QGraphicsLayout *disposicion = m_qchart->layout())
        disposicion->activate();
    m_sucio = true;
}

void Chart::redibujar()
{
    m_vista->viewport()->update();
}

void Chart::preparar()
{
    sincronizar();
    if (m_qchart->size() != QSizeF(size()))
        m_qchart->resize(size());
    // The legend lays its markers out on its own turn, unless asked now.
    if (QGraphicsLayout *disposicion = m_qchart->legend()->layout())
        disposicion->activate();
    if (QGraphicsLayout *disposicion = m_qchart->layout())
        disposicion->activate();
}

QRectF Chart::plotArea()
{
    preparar();
    return m_qchart->plotArea();
}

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

void Chart::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    // Until the chart is first painted its size is not settled (a window shown
    // maximised is resized after it is shown), so nothing is handed to Qt
    // Charts before then: laid out at a size never drawn, every axis, the
    // legend and its markers would be laid out twice.
    if (m_pintado)
        sincronizar(true);
    else
        m_vista->viewport()->update();
}

void Chart::resizeEvent(QResizeEvent *evento)
{
    QWidget::resizeEvent(evento);
    // The axis titles are broken into lines by the length of their axes.
    marcar();
}

} // namespace charts
