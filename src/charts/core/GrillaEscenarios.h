#pragma once

#include "ModeloRespuesta.h"

#include <QColor>
#include <QVariantMap>
#include <optional>

namespace store {
class Consulta;
class Database;
} // namespace store

// What the chart window reads and writes of the scenarios of an analysis,
// and how it lays their curves out in the charts.
namespace charts {

// --- Colour values as the data stores them ------------------------------------
// A colour value is $00BBGGRR: 255 is pure red, $800000 navy.
QColor ColorDesdeValor(qint64 valor);
qint64 ValorDesdeColor(const QColor &color);

// The default colour of a scenario by its colour index, 1 to 10 (navy, red,
// green, aqua, maroon, purple, lime, silver, blue, black).
QColor ColorEscenarioPorDefecto(int indice);
// The colour index of the n-th grid row (0-based): 1, 2, …, 10, 1, 2, …
int IndiceColorDeFila(int fila);

// --- The scenarios of an analysis ----------------------------------------------

// Opens the grid query of the chart window on the scenarios of the analysis,
// in the order they were made. A scenario whose nucleus, cultivar or
// combination of modifiers has no row in Nucleos, Cultivares or
// DetalleModificadores is not listed. Throws store::ErrorBD.
void AbrirGrillaEscenarios(store::Consulta &grilla, qint64 analisisId);

// Writes columns of one scenario row in one statement. The column names are
// the program's own (ESCENARIOP80, ESCENARIOP80VALORA, ESCENARIOINDICE, …);
// any other name is refused with store::ErrorBD.
void GuardarEscenario(store::Database &db, qint64 escenarioId, const QVariantMap &valores);

// EscenarioColor: 0 (also when empty) means the default colour of its row.
qint64 LeerColorEscenario(store::Database &db, qint64 escenarioId);

// --- The curves of a scenario by label ----------------------------------------

// The positions of a label in a scenario's block of six series: the main
// series at 2·slot, its secondary series right after it.
enum class Etiqueta { P20 = 0, P80 = 1, Prom = 2 };
inline constexpr int kEtiquetas = 3;
std::optional<Etiqueta> EtiquetaDeCurva(const QString &curva); // "P20", "P80", "Prom."
QString TextoEtiqueta(Etiqueta etiqueta);

// One curve per label. When the lookup gives a label more than once (a scenario
// without sowing date whose curves exist for several dates, or two coefficient
// sets under one label), the last row of that label is the one kept, which is
// the row whose coefficients the scenario stores. Rows of any other label are
// left out.
struct CurvasEscenario {
    std::optional<FilaCurva> curvas[kEtiquetas];
    const std::optional<FilaCurva> &operator[](Etiqueta e) const { return curvas[int(e)]; }
    bool vacio() const { return !curvas[0] && !curvas[1] && !curvas[2]; }
};
CurvasEscenario CurvasPorEtiqueta(const QList<FilaCurva> &filas);

} // namespace charts
