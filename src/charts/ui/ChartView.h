#pragma once

// Inside the chart layer only: the Qt Charts view of a Chart.

#include "Chart.h"

#include <QChartView>

namespace charts {

// The Qt Charts view: hands the chart's painter to whoever draws over the
// curves, and reports clicks and pointer moves in the chart's pixels.
class Chart::Vista : public QChartView {
public:
    Vista(QChart *qchart, Chart *chart);

protected:
    void drawForeground(QPainter *painter, const QRectF &rect) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseReleaseEvent(QMouseEvent *evento) override;
    void paintEvent(QPaintEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void mouseMoveEvent(QMouseEvent *evento) override;

private:
    Chart *m_chart;
    bool m_presionado = false;
};

} // namespace charts
