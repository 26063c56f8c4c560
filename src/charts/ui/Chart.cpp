#include "Chart.h"

#include "ChartText.h"
#include "ChartView.h"

#include "charts/core/EscalaEje.h"

#include <QChart>
#include <QGraphicsItemGroup>
#include <QLegend>
#include <QVBoxLayout>
#include <QValueAxis>

namespace charts {

Chart::Chart(QWidget *padre) : QWidget(padre)
{
    m_qchart = new QChart;
    m_qchart->setLocalizeNumbers(true);
    m_qchart->setLocale(LocaleDeEtiquetas());
    // Qt Charts' own legend would list the entries in one row and cut their
    // names; the layer draws its own (LeyendaGrafico).
    m_qchart->legend()->hide();
    QFont fuente = m_qchart->titleFont();
    fuente.setBold(true);
    m_qchart->setTitleFont(fuente);
    m_qchart->setBackgroundRoundness(0);

    m_qinferior = new QValueAxis;
    m_qizquierdo = new QValueAxis;
    m_qderecho = new QValueAxis;
    for (QValueAxis *eje : { m_qinferior, m_qizquierdo, m_qderecho }) {
        // Qt Charts writes localised labels only from a format with a precision
        // (sincronizarEje chooses it by the labels' range and step).
        eje->setLabelFormat(QStringLiteral("%.0f"));
        QFont titulo = eje->titleFont();
        titulo.setBold(true);
        titulo.setPointSizeF(titulo.pointSizeF() * 0.85);
        eje->setTitleFont(titulo);
    }
    m_colorEtiquetas = m_qinferior->labelsBrush().color();
    m_qchart->addAxis(m_qinferior, Qt::AlignBottom);
    m_qchart->addAxis(m_qizquierdo, Qt::AlignLeft);
    m_qchart->addAxis(m_qderecho, Qt::AlignRight);

    // The titles and the legend, drawn by the layer in the chart's picture.
    m_rotuloTitulo = new Rotulo(m_qchart);
    for (Rotulo *&rotulo : m_rotulos)
        rotulo = new Rotulo(m_qchart);
    // The vertical axes' titles read upwards. Set once: Qt marks the scene for
    // a new paint at every rotation set, even the same one.
    m_rotulos[1]->setRotation(270);
    m_rotulos[2]->setRotation(270);
    m_leyenda = new LeyendaGrafico(m_qchart);
    m_leyenda->setObjectName(QStringLiteral("leyenda"));
    QFont leyenda = m_qchart->legend()->font();
    leyenda.setPointSizeF(leyenda.pointSizeF() * 0.85);
    m_leyenda->setFuente(leyenda);
    // Wherever Qt Charts lays the plot out, the titles and the legend follow.
    connect(m_qchart, &QChart::plotAreaChanged, this, [this] { colocarMarco(); });

    m_vista = new Vista(m_qchart, this);
    auto *disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->addWidget(m_vista);
}

Chart::~Chart()
{
    // The chart's Qt Charts picture dies with the view, after this object:
    // nothing it signals may reach the layer any more.
    QObject::disconnect(m_qchart, nullptr, this, nullptr);
    // The series go first, so that nothing reaches them while the view dies.
    qDeleteAll(m_series);
    m_series.clear();
    // Qt Charts takes each marker of its (hidden) legend out of the legend's
    // group one at a time as its series is removed, and after each one measures again every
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

void Chart::redibujar()
{
    m_vista->viewport()->update();
}

QRectF Chart::plotArea()
{
    preparar();
    return m_qchart->plotArea();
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
    // The titles are broken into lines by the room they have, the labels
    // spread by theirs.
    marcar();
}

} // namespace charts
