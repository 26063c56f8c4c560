#pragma once

#include <QValueAxis>
#include <cmath>

// How many labels a Qt axis lays out for its range: what it would draw, not
// what the chart layer meant it to draw.
inline double MarcasQt(const QValueAxis *eje)
{
    if (eje->tickType() != QValueAxis::TicksDynamic)
        return eje->tickCount();
    if (eje->tickInterval() <= 0)
        return 1e300;
    const double primera
        = eje->tickAnchor() - std::floor((eje->tickAnchor() - eje->min()) / eje->tickInterval()) * eje->tickInterval();
    return std::floor((eje->max() - primera) / eje->tickInterval()) + 1;
}
