#pragma once

#include <QFontMetricsF>
#include <QString>
#include <QStringList>

namespace charts {

// A text broken into lines at its blanks so that each line is at most largo
// wide as measured: the text whole when it fits or when largo is not
// positive. A word wider than largo is broken between its letters where it
// reaches the end of the room (a line holds one letter at least).
QStringList PartirEnLineas(const QString &texto, const QFontMetricsF &medida, double largo);

} // namespace charts
