#pragma once

#include <QFontMetricsF>
#include <QString>
#include <QStringList>

namespace charts {

// A text broken into lines at its blanks so that each line is at most largo
// wide as measured: the text whole when it fits or when largo is not
// positive. A single word wider than largo stays whole on its own line.
QStringList PartirEnLineas(const QString &texto, const QFontMetricsF &medida, double largo);

} // namespace charts
