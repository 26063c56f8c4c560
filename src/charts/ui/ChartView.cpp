#include "ChartView.h"

#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>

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
    emit m_chart->afterDraw(*painter);
    painter->restore();
}

void Chart::Vista::mousePressEvent(QMouseEvent *evento)
{
    QChartView::mousePressEvent(evento);
    m_presionado = evento->button() == Qt::LeftButton;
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

void Chart::Vista::mouseMoveEvent(QMouseEvent *evento)
{
    QChartView::mouseMoveEvent(evento);
    emit m_chart->mouseMoved(evento->position().toPoint());
}

} // namespace charts
