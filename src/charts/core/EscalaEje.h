#pragma once

#include <QList>
#include <QLocale>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <utility>

// The arithmetic of a chart's value axes, without a widget: the range an axis
// draws for the values it keeps, the spacing and anchor of its labels, the
// range of an automatic axis, and the polylines cut to the drawn ranges
// before they are handed to the drawing library.
namespace charts {

// Beyond this many labels an axis of a window's chart gets crowded.
inline constexpr double kMaximoMarcas = 12;

// The range as drawn for an axis kept from minimo to maximo with labels every
// incremento (0: the axis chooses): equal ends widened to a span that shows
// the value in the middle; ends that are no finite number taken to the other
// end or to 0.
std::pair<double, double> RangoDibujado(double minimo, double maximo, double incremento);

// The spacing of the labels drawn on a drawn range: the increment, or a round
// multiple of it (1, 2 or 5 times a power of ten) when the increment would put
// more than maximoMarcas labels on the axis; 0 when the axis chooses (no
// increment) or when no such multiple is a finite number.
double PasoEtiquetas(double minimo, double maximo, double incremento, double maximoMarcas = kMaximoMarcas);

// The first label of a range: the first multiple of the step at or above its
// minimum, so that an axis and its enlarged copy label the same values.
double AnclaEtiquetas(double minimo, double paso);

// The step of the labels drawn on a drawn range when each label must also
// have room: the step of PasoEtiquetas, or the next round multiple of the
// increment (1, 2 or 5 times a power of ten) for which cabe(paso) holds,
// tried up to a step that leaves a single label. 0 when the increment is 0 or
// no finite step exists.
double PasoQueCabe(double minimo, double maximo, double incremento, const std::function<bool(double paso)> &cabe);

// The values labelled on a drawn range: every multiple of the step from its
// anchor to the maximum; with no step, marcas labels evenly spread from the
// minimum to the maximum, as the drawing library spreads fixed ticks.
QList<double> ValoresDeEtiquetas(double minimo, double maximo, double paso, int marcas = 5);

// How the labels of an axis are written, as the locale writes numbers: 'f'
// with the decimals of the step while the numbers are short, 'E' with as many
// decimals as tell neighbouring labels apart once they are long (ten million
// and beyond) or tiny. The text stays short enough for an axis whatever
// number the user typed.
struct FormatoEtiquetas {
    char formato = 'f';
    int decimales = 0;
    bool operator==(const FormatoEtiquetas &otro) const = default;
};
// For labels every paso (0: evenly spread marcas labels) over the range.
FormatoEtiquetas FormatoDeEtiquetas(double minimo, double maximo, double paso, int marcas = 5);
// The same range and step always written with an exponent ('E').
FormatoEtiquetas FormatoExponencial(double minimo, double maximo, double paso, int marcas = 5);
// The locale the labels are written in: the program's (QLocale()), without
// group separators ("9000", never "9.000" or "9,000") and without a leading
// zero in the exponent.
QLocale LocaleDeEtiquetas();
QString TextoEtiqueta(double valor, const FormatoEtiquetas &formato, const QLocale &locale = LocaleDeEtiquetas());

// The range that an automatic axis takes from the values of its curves: their
// smallest and largest finite value, widened by 1 on each side when they are
// equal, 0 to 1 when there is none.
class Extremos {
public:
    void incluir(double valor);
    void incluirX(const QList<QPointF> &puntos);
    void incluirY(const QList<QPointF> &puntos);
    bool vacio() const { return !m_hay; }
    std::pair<double, double> rango() const;

private:
    double m_minimo = 0;
    double m_maximo = 0;
    bool m_hay = false;
};

// The rectangle a polyline is cut to before it is handed to the drawing
// library: spans times the drawn span beyond each end of both ranges. Whatever
// of the polyline lies outside it is far from the plot, and the library's
// work on a line grows with its length.
QRectF LimitesDeRecorte(std::pair<double, double> rangoX, std::pair<double, double> rangoY, double spans = 1);

// The polyline cut to the rectangle: the points inside it kept, and where a
// segment crosses its border the crossing point, on the segment's own line;
// a stretch outside goes along the border, round its corners, to where the
// line comes back in, so that it stays one line and nothing of it inside the
// rectangle changes. What lies outside before the first crossing and after the
// last is left out. A coordinate that is no number is taken to the
// rectangle's side (NaN to its left or top). An invalid or infinite rectangle
// leaves the polyline as it is.
QList<QPointF> RecortarPolilinea(const QList<QPointF> &puntos, const QRectF &limites);

// The polyline as handed to the drawing library: the points inside the
// bounds that lie on the straight line between their neighbours left out
// (a straight run drawn from its two ends is the same line, and the library's
// work grows with every point: a marginal-income line of 151 points is two),
// then cut to the bounds (RecortarPolilinea).
QList<QPointF> PuntosADibujar(const QList<QPointF> &puntos, const QRectF &limites);

} // namespace charts
