#pragma once

// The painting limit of the chart window: the curves the window draws, the
// same polylines in the same colours and pen widths inside the same plot
// areas, painted straight with QPainter, antialiased, into an image the size
// of the window. The curves are taken from the window's charts as shown (the
// store's coefficients, the window's axes), so the limit measures exactly the
// lines the window paints and nothing else: no axes, texts or legend. No chart
// layer can show the same picture faster; the chart benchmark states its
// times against it.

#include "charts/core/EscalaEje.h"
#include "charts/ui/Chart.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace limite {

struct Trazo {
    QPolygonF pixeles; // in the window's pixels
    QColor color;
    int ancho = 1;
    int area = 0; // the plot area it is drawn inside
};

struct Escena {
    QSize ventana;
    std::vector<QRectF> areas; // the plot areas, in the window's pixels
    std::vector<Trazo> trazos;
};

// The drawn series of the charts of a window, mapped as each chart maps them.
inline Escena EscenaDe(QWidget *ventana, std::initializer_list<charts::Chart *> graficos)
{
    Escena escena;
    escena.ventana = ventana->size();
    for (charts::Chart *chart : graficos) {
        const QRectF area = chart->plotArea();
        const QPointF origen = chart->mapTo(ventana, QPoint(0, 0));
        escena.areas.push_back(area.translated(origen));
        const auto [x0, x1] = chart->bottomAxis().rangoDibujado();
        // Each axis's range once: an automatic axis goes over every series
        // to find it.
        const QPair<double, double> verticales[2]
            = { chart->leftAxis().rangoDibujado(), chart->rightAxis().rangoDibujado() };
        for (const charts::LineSeries *serie : chart->seriesList()) {
            if (!serie->active() || serie->points().isEmpty())
                continue;
            const auto [y0, y1] = verticales[serie->verticalAxis() == charts::LineSeries::Eje::Derecho ? 1 : 0];
            Trazo trazo;
            trazo.color = serie->color();
            trazo.ancho = serie->penWidth();
            trazo.area = int(escena.areas.size()) - 1;
            // The polyline as the chart hands it over: the same line drawn
            // from the fewest points.
            const QRectF limites = charts::LimitesDeRecorte({ x0, x1 }, { y0, y1 });
            for (const QPointF &p : charts::PuntosADibujar(serie->points(), limites))
                trazo.pixeles << QPointF(area.left() + (p.x() - x0) / (x1 - x0) * area.width(),
                                     area.bottom() - (p.y() - y0) / (y1 - y0) * area.height())
                        + origen;
            escena.trazos.push_back(trazo);
        }
    }
    return escena;
}

// The median time, in ms, of painting the scene's curves into a fresh white
// image of the window's size, each chart's curves clipped to its plot area.
inline double PintarMs(const Escena &escena, int repeticiones = 15)
{
    QImage imagen(escena.ventana, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> tiempos;
    for (int r = 0; r < repeticiones; ++r) {
        QElapsedTimer reloj;
        reloj.start();
        imagen.fill(Qt::white);
        QPainter painter(&imagen);
        painter.setRenderHint(QPainter::Antialiasing);
        int area = -1;
        for (const Trazo &trazo : escena.trazos) {
            if (trazo.area != area) {
                area = trazo.area;
                painter.setClipRect(escena.areas[size_t(area)]);
            }
            painter.setPen(QPen(trazo.color, trazo.ancho));
            painter.drawPolyline(trazo.pixeles);
        }
        painter.end();
        tiempos.push_back(double(reloj.nsecsElapsed()) / 1e6);
    }
    std::sort(tiempos.begin(), tiempos.end());
    return tiempos[tiempos.size() / 2];
}

} // namespace limite
