#pragma once

#include <QString>

namespace store {
class Consulta;
class Tabla;
} // namespace store

// The titles an analysis gives its two charts and their axes, kept in the
// analysis row; an empty title means the built-in one.
namespace charts {

// Widths of the title columns, in characters.
inline constexpr int kLargoTitulo = 100;
inline constexpr int kLargoTituloSecundario = 50;

// The built-in titles of an analysis without its own.
inline const QString kTituloGraficoPorDefecto = QStringLiteral("Rendimiento de trigo en función del N disponible");
inline const QString kTituloEjeXPorDefecto = QStringLiteral("Nitrógeno Disponible (Kg/ha)");
inline const QString kTituloEjeYPorDefecto = QStringLiteral("Rendimiento (Kg/ha) 14 % HR");
inline const QString kTituloGrafico2PorDefecto = QStringLiteral("Óptimo económico para la fertilización");
inline const QString kTituloEjeX2PorDefecto = QStringLiteral("Nitrógeno Disponible (Kg/ha)");
inline const QString kTituloEjeY2PorDefecto = QStringLiteral("Ingreso costo marginal (U$$/ha)");

struct TitulosAnalisis {
    QString grafico; // AnalisisTituloGrafico: the yield chart
    QString ejeX; // AnalisisTituloEjeX
    QString ejeY; // AnalisisTituloEjeY
    QString ejeYSecundario; // AnalisisTituloEjeYSecundario: kept, shown on no axis
    QString grafico2; // AnalisisTituloGrafico2: the economic chart
    QString ejeX2; // AnalisisTituloEjeX2
    QString ejeY2; // AnalisisTituloEjeY2
    QString ejeY2Secundario; // AnalisisTituloEjeY2Secundario: kept, shown on no axis
    bool operator==(const TitulosAnalisis &) const = default;
};

// The titles of the analysis on the current row, as stored (empty when empty).
TitulosAnalisis LeerTitulos(const store::Consulta &analisis);
// Each title cut to its column's width.
TitulosAnalisis RecortarTitulos(const TitulosAnalisis &titulos);
// Stores the eight titles of the current row, cut to their widths, in one
// statement, so a failure leaves the row as it was. Throws store::ErrorBD.
void GuardarTitulos(store::Tabla &analisis, const TitulosAnalisis &titulos);
// What the charts show: each stored title, or its built-in one when empty (a
// title of blanks is a title). The secondary titles are left as they are.
TitulosAnalisis TitulosAMostrar(const TitulosAnalisis &guardados);

} // namespace charts
