#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace store {
class Consulta;
class Database;
} // namespace store

// The Excel workbook of an analysis: one worksheet per scenario with its
// coefficients, the economic inputs and, for every curve, the yield and the
// economics from 40 to 190 kg/ha of available nitrogen as live formulas, so
// that the adviser can change a price or a coefficient in the sheet and see
// the table follow.
namespace charts {

// The curves of a sheet, in the order of its rows 3 to 5 and of its blocks.
enum class CurvaExcel { P80 = 0, Promedio = 1, P20 = 2 };
inline constexpr int kCurvasExcel = 3;

// The N values of the table: 40, 50, …, 190 in rows 9 to 24.
inline constexpr int kPrimeraFilaTabla = 9;
inline constexpr int kUltimaFilaTabla = 24;

struct EscenarioExcel {
    QString nombre; // ESCENARIONOMBRE
    double modificador = 0; // M, the product of the three modifiers
    // The coefficients A, B, C stored with the scenario, by CurvaExcel. Empty
    // when the scenario has no such curve: its cells and block stay empty.
    std::array<std::optional<std::array<double, 3>>, kCurvasExcel> coeficientes;
};

struct DatosExcel {
    double precioUsdTn = 0; // grain price, u$s per tonne of grain
    double costoNUsdTn = 0; // cost of N, u$s per tonne of N
    double nRefKgHa = 0; // reference available N
    QList<EscenarioExcel> escenarios; // one sheet each, in this order
};

// Gathers what the workbook shows for the analysis: every scenario of the
// chart window's grid (in its order) with the coefficients it stores and its
// modifiers, the stored cost of the fertiliser over the analysis's fertiliser
// nitrogen fraction and the stored reference N. The price is the caller's
// (Estado.PrecioTrigo). When a value the sheets cannot do without is missing,
// gives nothing and puts the reason for the user into *falta.
// Throws store::ErrorBD.
std::optional<DatosExcel> LeerDatosExcel(store::Database &db, qint64 analisisId, double precioUsdTn, QString *falta);
// The same with the scenarios and coefficients of a grid opened by
// AbrirGrillaEscenarios on the analysis: the chart window's own, which it
// keeps in memory where the store can only be read.
std::optional<DatosExcel> LeerDatosExcel(
    store::Database &db, qint64 analisisId, double precioUsdTn, const store::Consulta &grilla, QString *falta);

// The name of a worksheet for a scenario: Excel refuses names longer than 31
// characters, with any of [ ] : * ? / \, beginning or ending with an
// apostrophe, the name "History", which it keeps for itself, and names
// already used in the workbook (without regard to case).
// `usados` holds the names given so far.
QString NombreHoja(const QString &nombre, const QStringList &usados);

// The formula of a table cell of a curve's block (column 0 to 5: yield,
// physical response, marginal income, marginal cost, margin against the
// reference, marginal income from the derivative) in row 9 to 24, in Excel's
// own syntax with "," between arguments.
QString FormulaTabla(CurvaExcel curva, int columna, int fila);

// Writes the workbook to `archivo` (replacing it when it exists). The file is
// written beside its final name and renamed over it only when complete, so a
// failure leaves any earlier file as it was and no half-written one; the new
// file keeps the permissions of the one it replaces, and a read-only one is
// not replaced. False, with the reason in *error, when it could not be written.
bool EscribirLibroExcel(const DatosExcel &datos, const QString &archivo, QString *error);

} // namespace charts
