#pragma once

#include <QHash>
#include <QLineF>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <array>
#include <optional>

namespace store {
class Database;
}

// The sensitivity view of the economic chart: the strip of the cost of N
// between the lowest and the highest fertiliser cost, and per scenario curve
// the region between its marginal-income lines at the lowest and the highest
// grain price. Prices and costs are in u$s per tonne.
namespace charts {

// A value moved a percentage below and a percentage above itself.
struct RangoSensibilidad {
    double minimo = 0;
    double maximo = 0;
};

// valor × (1 − bajo/100) to valor × (1 + alto/100).
RangoSensibilidad RangoPorcentual(double valor, double porcentajeBajo, double porcentajeAlto);
// The same from the texts of the edits (the locale's numbers). Empty when the
// value is empty or no number: nothing is drawn for it. A percentage that is
// no number counts as 0.
std::optional<RangoSensibilidad> RangoPorcentual(
    const QString &valor, const QString &porcentajeBajo, const QString &porcentajeAlto);

// The band spans this abscissa whatever the axis shows.
inline constexpr double kBandaCostoXDesde = 0;
inline constexpr double kBandaCostoXHasta = 200;

// The corners of the cost band: (0, y1), (200, y1), (200, y2), (0, y2) with
// y = the cost of a kilogram of N at each fertiliser cost. Empty when the cost
// of N is unknown (no fertiliser, or one without nitrogen).
std::optional<std::array<QPointF, 4>> EsquinasBandaCosto(
    double costo1UsdTn, double costo2UsdTn, std::optional<double> porcentajeN);

// The corners of a curve's area: (40, IM1(40)), (190, IM1(190)),
// (190, IM2(190)), (40, IM2(40)), IM at price 1 and price 2. The marginal
// income is linear in X, so they enclose the region between both lines.
std::array<QPointF, 4> EsquinasAreaEscenario(
    double modificador, double valorB, double valorC, double precio1UsdTn, double precio2UsdTn);

// The hatch of a band or an area: vertical lines, or lines at 45° falling
// from left to right ("\\"), one every paso pixels on a grid fixed to the
// surface so that neighbouring hatches line up.
enum class Trama { Vertical, DiagonalDescendente };
// The segments of the hatch lines inside the polygon (even-odd rule, so a
// polygon whose sides cross is hatched as its two triangles). Drawn as lines
// they cost a fraction of a pattern fill, which the chart pays at every paint.
// Only lines that cross limite are made (a polygon far off the chart costs
// nothing); an empty limite does not limit.
// The part of a convex or concave polygon inside a rectangle (Sutherland and
// Hodgman), in doubles: corners far beyond any pixel are brought to its edges
// before anything is drawn. A corner that is not a finite number is dropped.
QPolygonF RecortarPoligono(const QPolygonF &poligono, const QRectF &marco);

QList<QLineF> LineasDeTrama(const QPolygonF &poligono, Trama trama, const QRectF &limite = {}, double paso = 8);

// The curve codes of the areas.
inline constexpr int kCodigoP80 = 80;
inline constexpr int kCodigoProm = 50;
inline constexpr int kCodigoP20 = 20;
// "P80", "Prom." or "P20" for a code; empty for any other.
QString CurvaDeCodigo(int codigo);

// What an area needs of a scenario: its stored slope coefficients of one
// curve and its modifier product.
struct CoeficientesArea {
    double modificador = 0;
    double valorB = 0;
    double valorC = 0;
};
// Reads the scenario's row with its three modifiers. A scenario or modifier
// code without its row gives zeros, so the area collapses onto the zero line;
// an unknown curve code too. Throws store::ErrorBD.
CoeficientesArea LeerCoeficientesArea(store::Database &db, qint64 escenarioId, int codigo);
// The same for every curve code of every scenario of an analysis, in one
// statement, keyed by scenario and code; a scenario whose modifier codes have
// no row is left out (its areas read zeros). Throws store::ErrorBD.
QHash<QPair<qint64, int>, CoeficientesArea> LeerCoeficientesAreas(store::Database &db, qint64 analisisId);

// --- the sliders ---------------------------------------------------------------
// Both sliders run 0 to 100 with their maximum at the top; the thumb nearest
// the current value means 0 %.
inline constexpr int kSliderMaximo = 100;

// The percentage a minimum slider shows at a position: 100 − position.
int PorcentajeDeMinimo(int posicion);
// Where a minimum slider goes for the text of its edit: 100 for "0", else
// 100 − the number (a text that is no number counts as 0). Taken to 0..100.
int PosicionDeMinimo(const QString &texto);
// Where a maximum slider goes for the text of its edit, taken to 0..100.
int PosicionDeMaximo(const QString &texto);

// The text of a stored percentage for its edit; a percentage never stored
// shows the edit's initial value.
inline const QString kMinimoInicial = QStringLiteral("0");
inline const QString kMaximoInicial = QStringLiteral("100");

} // namespace charts
