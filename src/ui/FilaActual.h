#pragma once

#include <QColor>

class QTableWidget;

namespace ui {

// The grids that mark their current row all tint it the same sky blue
// ($F0CAA6 as the stored colours write it), the focused cell keeping the
// grid's own highlight.
inline const QColor kColorFilaActual(0xA6, 0xCA, 0xF0);

// Takes the tint off the row marked before and puts it on the new one
// (-1: none); returns the row now marked.
int MarcarFilaActual(QTableWidget *grilla, int fila, int marcada);

} // namespace ui
