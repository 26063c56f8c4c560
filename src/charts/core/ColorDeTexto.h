#pragma once

#include <QColor>

// The colour of the texts a chart draws over its background (titles, axis
// labels, the legend's names), whatever background the user picks.
namespace charts {

// How much two colours stand apart to the eye: the ratio of their relative
// luminances, each plus 0,05, from 1 (alike) to 21 (black on white).
double Contraste(const QColor &a, const QColor &b);

// The colour a text is drawn in over the background: its own colour while it
// reads there (a contrast of 4,5 to 1 at least, what small text needs), else
// black or white, whichever stands apart more.
QColor ColorDeTexto(const QColor &fondo, const QColor &propio = Qt::black);

} // namespace charts
