#pragma once

// The painting limit of the chart window: what it draws for its scenarios,
// painted straight with QPainter, antialiased, into an image the size of the
// window. Per scenario 12 polylines of 151 points (X 40 to 190): in each of
// the two charts the three curves (pen widths 1, 2, 3) and their secondary
// measures, each chart's lines inside its plot area. No chart layer can show
// the same picture faster; the chart benchmark states its times against it.

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <algorithm>
#include <vector>

namespace limite {

struct Areas {
    QSize ventana { 1045, 684 };
    QRectF rendimiento { 60, 90, 300, 280 }; // plot area of the yield chart, in the window's pixels
    QRectF economico { 510, 90, 290, 280 }; // plot area of the economic chart
};

// The polylines of one chart, in pixels: per scenario the main and secondary
// line of each curve, shaped as the chart window's (a rising yield and a
// falling increment; a falling marginal income and a margin over a hump).
inline std::vector<QPolygonF> Polilineas(int escenarios, const QRectF &area, bool economico)
{
    std::vector<QPolygonF> lineas;
    for (int e = 0; e < escenarios; ++e) {
        for (int curva = 0; curva < 3; ++curva) {
            const double desplazamiento = 0.05 * (e % 10) + 0.1 * curva;
            QPolygonF principal, secundaria;
            for (int x = 40; x <= 190; ++x) {
                const double t = (x - 40) / 150.0;
                const double px = area.left() + (x / 200.0) * area.width();
                const double yp = economico ? 0.9 - 0.8 * t - desplazamiento * 0.3
                                            : 0.3 + 0.6 * (2 * t - t * t) - desplazamiento * 0.3;
                const double ys = economico ? 0.2 + 2.4 * t * (1 - t) - desplazamiento * 0.2
                                            : 0.95 - 0.9 * t - desplazamiento * 0.2;
                principal << QPointF(px, area.bottom() - std::clamp(yp, 0.0, 1.0) * area.height());
                secundaria << QPointF(px, area.bottom() - std::clamp(ys, 0.0, 1.0) * area.height());
            }
            lineas.push_back(principal);
            lineas.push_back(secundaria);
        }
    }
    return lineas;
}

// The median time, in ms, of painting the scenarios' polylines into a fresh
// white image of the window's size.
inline double PintarMs(int escenarios, const Areas &areas = {}, int repeticiones = 15)
{
    const std::vector<QPolygonF> rendimiento = Polilineas(escenarios, areas.rendimiento, false);
    const std::vector<QPolygonF> economico = Polilineas(escenarios, areas.economico, true);
    QImage imagen(areas.ventana, QImage::Format_ARGB32_Premultiplied);
    const QColor colores[] = { QColor(0, 0, 0x80), Qt::red, QColor(0, 0x80, 0), Qt::cyan, QColor(0x80, 0, 0) };
    std::vector<double> tiempos;
    for (int r = 0; r < repeticiones; ++r) {
        QElapsedTimer reloj;
        reloj.start();
        imagen.fill(Qt::white);
        QPainter painter(&imagen);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const auto *lineas : { &rendimiento, &economico }) {
            const QRectF area = lineas == &rendimiento ? areas.rendimiento : areas.economico;
            painter.setClipRect(area);
            for (size_t i = 0; i < lineas->size(); ++i) {
                const int curva = int(i / 2) % 3;
                painter.setPen(QPen(colores[(i / 6) % 5], curva + 1));
                painter.drawPolyline((*lineas)[i]);
            }
        }
        painter.end();
        tiempos.push_back(reloj.nsecsElapsed() / 1e6);
    }
    std::sort(tiempos.begin(), tiempos.end());
    return tiempos[tiempos.size() / 2];
}

} // namespace limite
