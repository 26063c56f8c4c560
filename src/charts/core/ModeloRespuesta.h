#pragma once

#include "store/NumerosEnPantalla.h"

#include <QList>
#include <QLocale>
#include <QPointF>
#include <QString>
#include <optional>

namespace store {
class Consulta;
class Database;
} // namespace store

// The yield response of wheat to the nitrogen available in the soil and the
// economics of fertilising. Yields are in kg/ha, prices and costs in u$s per
// tonne; wherever a price meets kilograms it is divided by 1000.
namespace charts {

// The charts draw the curves from 40 to 190 kg/ha of available nitrogen, step 1.
inline constexpr int kNMinimoKgHa = 40;
inline constexpr int kNMaximoKgHa = 190;

// --- Unit conversions ---------------------------------------------------------

// u$s per tonne to u$s per kilogram.
double PorTnAPorKg(double usdTn);
// A percentage (46) to a fraction (0.46).
double PorcentajeAFraccion(double porcentaje);

// --- The curves of a scenario ------------------------------------------------

// The labels of a response curve (TTipoCurva).
inline const QString kCurvaP80 = QStringLiteral("P80");
inline const QString kCurvaProm = QStringLiteral("Prom.");
inline const QString kCurvaP20 = QStringLiteral("P20");

// One row of the curve lookup: label and coefficients.
struct FilaCurva {
    QString curva; // CURVACURVA: "P80", "Prom." or "P20"
    double valorA = 0; // CURVAVALORA, kg/ha
    double valorB = 0; // CURVAVALORB, kg of grain per kg of N
    double valorC = 0; // CURVAVALORC, kg/ha per (kg N/ha)²
};

// What identifies the curves of a scenario (columns of its Escenarios row).
struct ClaveCurvas {
    int condicionHidrica = 0; // ESCENARIOCONDICIONHIDRICA, TCondicionHidrica 1..3
    QString fechaSiembra; // ESCENARIOFECHASIEMBRA; empty: any sowing date
    qint64 nucleoId = 0; // ESCENARIONUCLEOID
    qint64 cultivarId = 0; // ESCENARIOCULTIVARID
    qint64 serieCodigo = 0; // ESCENARIOSERIECODIGO
};

// The text that Curvas holds for a water condition: 1 "Húm.", 2 "Mod.Húm.",
// 3 "Seco", anything else the empty text (which matches no curve).
QString TextoCondicionHidrica(int condicionHidrica);

// The distinct curves of the scenario: curve nucleus, cultivar and series names
// equal, as whole texts without regard to case (accents count), to those of
// the scenario; water condition matching the same way; sowing date equal when
// the scenario has one. Delivered in ascending order of label and then of
// A, B, C, so a complete set reads P20, P80, Prom. Empty when none matches.
// The curves are kept in memory by their names, read on the first lookup and
// again whenever the store's Curvas, Nucleos, Cultivares or Series change.
// Throws store::ErrorBD.
QList<FilaCurva> ObtenerCurvas(store::Database &db, const ClaveCurvas &clave);
// The same for the scenario on the current row of a query holding the
// ESCENARIO... columns above (the chart window's qryGrilla).
QList<FilaCurva> ObtenerCurvas(store::Database &db, const store::Consulta &grilla);

// The three yield modifiers of a scenario. A code without its row in FOSFORO,
// AZUFRE or ENFERMEDAD leaves every factor at 0, so M is 0.
struct Modificadores {
    double fosforo = 0; // MFOSFORO
    double azufre = 0; // MAZUFRE
    double enfermedad = 0; // MENFERMEDAD
    // M: the product, multiplied in the order phosphorus, sulphur, disease.
    double modificador() const;
};

// Throws store::ErrorBD.
Modificadores ObtenerModificadores(store::Database &db, qint64 escenarioId);
// For the scenario on the current row of a query with the column ESCENARIOID.
Modificadores ObtenerModificadores(store::Database &db, const store::Consulta &grilla);

// --- The model ----------------------------------------------------------------

// Y(X) = M · (A + B·X + C·X²), kg/ha.
double ValorRendimiento(double modificador, double valorA, double valorB, double valorC, double valorX);
// Y'(X) = M · (B + 2·C·X), kg of grain per kg of N.
double ValorFuncionDerivada(double modificador, double valorB, double valorC, double valorX);
// ΔY(X) = Y(X + 1) − Y(X): kg of grain per kg of N added.
double Incremento(double modificador, double valorA, double valorB, double valorC, double valorX);
// IM(X) = Y'(X) · P / 1000: u$s per kg of N.
double IngresoMarginal(double modificador, double valorB, double valorC, double valorX, double precioUsdTn);

// --- Cost of nitrogen ---------------------------------------------------------

// CNt: u$s per tonne of N = CF / (%N / 100). While CF is 0 it is 0 whatever the
// fertiliser (porcentajeN may be empty: no fertiliser chosen). With a cost but
// no fertiliser, or a fertiliser without nitrogen (%N <= 0), the cost of N is
// unknown: the result is empty and nothing that needs it is drawn.
std::optional<double> CostoNTn(double costoFertUsdTn, std::optional<double> porcentajeN);
// CNkg: u$s per kg of N = CF / (%N · 10); the level of the cost line. Empty as CostoNTn.
std::optional<double> CostoNKg(double costoFertUsdTn, std::optional<double> porcentajeN);

// --- Margins ------------------------------------------------------------------

// MG(X) = Y(X) · P / 1000 − X · CNt / 1000, u$s/ha.
double ValorMargen(double modificador, double valorA, double valorB, double valorC, double valorX, double precioUsdTn,
    double costoNUsdTn);
// MR(X) = MG(X) − MG(Nref), u$s/ha; defined only for X >= Nref (empty below,
// and for an Nref that is no finite number).
std::optional<double> MargenReferencia(double modificador, double valorA, double valorB, double valorC, double valorX,
    double precioUsdTn, double costoNUsdTn, double nRefKgHa);

// --- The points of the charts ---------------------------------------------------
// Each list runs over X = 40, 41, …, 190 (151 points), ready for a series' replace().

QList<QPointF> PuntosRendimiento(double modificador, const FilaCurva &curva); // Y(X)
QList<QPointF> PuntosIncremento(double modificador, const FilaCurva &curva); // ΔY(X)
QList<QPointF> PuntosIngresoMarginal(double modificador, const FilaCurva &curva,
    double precioUsdTn); // IM(X)
// MR(X) from the first whole X >= Nref on (none when Nref > 190). Empty when the
// cost of N or Nref is unknown: MG(Nref) is taken once for the curve.
QList<QPointF> PuntosMargenReferencia(double modificador, const FilaCurva &curva, double precioUsdTn,
    std::optional<double> costoNUsdTn, std::optional<double> nRefKgHa);

// --- Texts ---------------------------------------------------------------------
// The default locale is the system's unless the program sets another.

// A number in the general format: at most 15 significant digits, no thousands
// separator, no trailing zeros, the locale's decimal separator, an exponent
// only for very large or very small magnitudes.
QString NumeroGeneral(double valor, const QLocale &locale = QLocale());

// The function text of a curve: "Y = M * (A + B * X + C * X²)", each number in
// the general format of the locale, e.g. "Y = 0,9 * (1000 + 50 * X + -0,2 * X²)".
QString TextoFuncion(
    double modificador, double valorA, double valorB, double valorC, const QLocale &locale = QLocale());

// A number in the locale's format, as the user reads and types them; what a
// field makes of a typed text is store::LeerNumeroTecleado's.
using store::LeerNumero;

} // namespace charts
