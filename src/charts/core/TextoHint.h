#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The note that follows the mouse over a curve of a chart: which scenario and
// curve it is and what the chart reads at the cursor.
namespace charts {

// The note's first text for a series: its title followed by its curve's
// suffix (tag 1 " - P80", 2 " - Prom.", 3 " - P20"; 11, 22, 33 the same
// followed by "X", which marks a secondary series; any other tag nothing).
QString TextoSerieHint(const QString &titulo, int tag);

// What the note is for.
enum class GraficoHint { Rendimiento = 1, Economico = 2 };

// The chart's readings at the cursor.
struct LecturaHint {
    double x = 0; // bottom axis: available N, kg/ha
    double y = 0; // left axis: yield or marginal income
    double yDerecho = 0; // right axis: increment or margin
};

// The note's lines for the text of the entered series (a trailing "X", in any
// case, marks a secondary series and is dropped).
QStringList LineasHint(
    const QString &cadena, GraficoHint grafico, const LecturaHint &lectura, const QLocale &locale = QLocale());

// A number as the masks of the note write it: rounded half away from zero to
// the given decimals (0 or 1), without thousands separator and without the
// zero before the decimal separator (0.5 with one decimal is ".5"); a value
// that rounds to zero has no sign and, without decimals, is "0".
QString NumeroMascara(double valor, int decimales, const QLocale &locale = QLocale());

// The index of the line with the most characters; of equally long lines the
// last one. 0 for no lines.
int LineaMasLarga(const QStringList &lineas);

} // namespace charts
