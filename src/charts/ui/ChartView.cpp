#include "ChartView.h"

#include <QChart>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

namespace charts {

Chart::Vista::Vista(QChart *qchart, Chart *chart) : QChartView(qchart, chart), m_chart(chart)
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

void Chart::Vista::drawForeground(QPainter *painter, const QRectF &rect)
{
    QChartView::drawForeground(painter, rect);
    painter->save();
    // What is drawn over the curves stays inside the plot, as the curves do:
    // never over the titles, the labels or the legend.
    painter->setClipRect(m_chart->m_qchart->plotArea(), Qt::IntersectClip);
    emit m_chart->afterDraw(*painter);
    painter->restore();
}

void Chart::Vista::mousePressEvent(QMouseEvent *evento)
{
    QChartView::mousePressEvent(evento);
    // A press on the legend's scroll bar scrolls the legend; it is no click
    // on the chart.
    m_presionado = evento->button() == Qt::LeftButton
        && !qgraphicsitem_cast<QGraphicsProxyWidget *>(itemAt(evento->position().toPoint()));
}

void Chart::Vista::mouseReleaseEvent(QMouseEvent *evento)
{
    QChartView::mouseReleaseEvent(evento);
    if (m_presionado && evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        emit m_chart->clicked(evento->position().toPoint());
    m_presionado = false;
}

void Chart::Vista::paintEvent(QPaintEvent *evento)
{
    if (!m_chart->m_pintado) {
        m_chart->m_pintado = true;
        m_chart->primeraSincronizacion();
    }
    if (m_chart->m_sucio || m_chart->m_puntosPendientes)
        m_chart->sincronizar(true);
    QChartView::paintEvent(evento);
}

void Chart::Vista::resizeEvent(QResizeEvent *evento)
{
    // Qt Charts gives its chart the view's size, bounded by the minimum it
    // derives from the chart's margins, and raises the view's minimum to that
    // one for good: the bands laid out for the size before go first (the
    // layer lays them out again for this one).
    m_chart->soltarBandas(evento->size());
    QChartView::resizeEvent(evento);
}

void Chart::Vista::mouseMoveEvent(QMouseEvent *evento)
{
    QChartView::mouseMoveEvent(evento);
    emit m_chart->mouseMoved(evento->position().toPoint());
}

} // namespace charts
