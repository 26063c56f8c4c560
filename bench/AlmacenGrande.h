#pragma once

#include <QString>

// Stores of the size a long-time user reaches, for the benchmarks: the
// installed sample database with more analyses and more curves, written with
// the statements the program itself writes.
namespace bench {

struct TamanoAlmacen {
    int analisis = 10; // analyses in all
    int curvas = 2025; // curves in all; never fewer than the sample holds
    int escenariosPorAnalisis = 5;
};

// Copies the sample store `origen` to `destino` and grows it: further nuclei,
// each with the curve sets of a sample nucleus under its own name (as a nuclei
// import brings them), and analyses named "Análisis N" with observations of
// several lines, a fertiliser, a cost and scenarios chosen among those the
// maps allow. Throws store::ErrorBD.
void GenerarAlmacen(const QString &origen, const QString &destino, const TamanoAlmacen &tamano);

// The sample store that the build installs beside the programs.
QString AlmacenDeMuestra();

// Makes the store in a temporary folder that lives until the program ends,
// unless `dado` names one already made (by generar_almacen); returns its path.
QString AlmacenParaMedir(const QString &dado, const TamanoAlmacen &tamano);

} // namespace bench
