#pragma once

#include "store/NumerosEnPantalla.h"

#include <QLocale>
#include <QString>
#include <array>

namespace store {
class Consulta;
class Tabla;
} // namespace store

// The scales of the two charts of an analysis: minimum, maximum and label
// interval of the bottom, left and right axes of the yield chart and of the
// economic chart, kept as whole numbers in the analysis row.
namespace charts {

struct RangoEje {
    double minimo = 0;
    double maximo = 0;
    double intervalo = 0; // spacing of the labels; 0 lets the chart choose

    // Three zeros: the axis has never been set. A right axis then scales
    // itself; a main axis keeps the chart's own scale.
    bool sinFijar() const { return minimo == 0 && maximo == 0 && intervalo == 0; }
    bool operator==(const RangoEje &) const = default;
};

// The six axes in the order in which the dialog checks and stores them.
enum IndiceEje { EjeX = 0, EjeY, EjeX2, EjeY2, EjeY3, EjeY4 };
inline constexpr int kCantidadEjes = 6;

struct EjesAnalisis {
    std::array<RangoEje, kCantidadEjes> ejes; // by IndiceEje

    RangoEje &operator[](IndiceEje i) { return ejes[i]; }
    const RangoEje &operator[](IndiceEje i) const { return ejes[i]; }
    bool operator==(const EjesAnalisis &) const = default;
};

// The three columns of an axis (minimum, maximum, interval), e.g.
// AnalisisGraficoMinimoEjeY3, AnalisisGraficoMaximoEjeY3, AnalisisGraficoLimiteEjeY3.
std::array<QString, 3> ColumnasEje(IndiceEje eje);

// The axes of the analysis on the current row (an empty column reads as 0).
EjesAnalisis LeerEjes(const store::Consulta &analisis);
// Stores the eighteen columns of the current row in one statement, so a
// failure leaves the row as it was. Throws store::ErrorBD.
void GuardarEjes(store::Tabla &analisis, const EjesAnalisis &ejes);

// What the dialog's edit of an axis's minimum (0), maximum (1) or interval
// (2) takes as it is typed: the X ranges and every interval are whole numbers
// without sign; the Y ranges, any real number (one with decimals is refused on
// "Aceptar": the columns keep whole numbers).
store::Admitido AdmitidoEnEje(IndiceEje eje, int valor);

// What the user typed into the axis dialog, per axis: minimum, maximum, interval.
using TextosEjes = std::array<std::array<QString, 3>, kCantidadEjes>;

// The check of the dialog's "Aceptar".
struct RevisionEjes {
    enum class Resultado {
        SinCambios, // the twelve main values read "0": nothing to do
        NoEntero, // a value is empty, no number or not whole (the columns hold whole numbers)
        Grande, // a whole number beyond what the columns hold
        MinimoMayor, // a minimum above its maximum
        Valido,
    };
    Resultado resultado = Resultado::SinCambios;
    int eje = -1; // where the fault lies (IndiceEje) ...
    int valor = -1; // ... and which of its three values (0 min, 1 max, 2 interval)
    EjesAnalisis ejes; // when Valido
};

RevisionEjes RevisarEjes(const TextosEjes &textos, const QLocale &locale = QLocale());

} // namespace charts
