#pragma once

#include <QLineF>
#include <QList>
#include <QPointF>
#include <algorithm>
#include <cmath>

// Whether Qt draws the layer's polyline: the same ends, and every point of
// the layer on it, a point Qt was not given lying on the segment that joins
// its neighbours Qt was given.
inline bool MismaLinea(const QList<QPointF> &qt, const QList<QPointF> &capa)
{
    if (qt.isEmpty() || capa.isEmpty())
        return qt.isEmpty() && capa.isEmpty();
    if (qt.first() != capa.first() || qt.last() != capa.last())
        return false;
    qsizetype j = 0;
    for (const QPointF &p : capa) {
        if (j < qt.size() && p == qt[j]) {
            ++j;
            continue;
        }
        if (j == 0 || j >= qt.size())
            return false;
        const QPointF a = qt[j - 1];
        const QPointF b = qt[j];
        const double cruz = (p.x() - a.x()) * (b.y() - a.y()) - (p.y() - a.y()) * (b.x() - a.x());
        if (std::abs(cruz) > 1e-9 * std::max(1.0, QLineF(a, b).length() * QLineF(a, p).length()))
            return false;
    }
    return j == qt.size();
}
