#pragma once

#include <QString>

namespace store {

class Database;
class Estado;

// How a restore ended, once its archive could be read.
struct ResultadoRestauracion {
    bool completa = false;
    QString error; // why it failed; the database is then as it was before
};

// Both restores take the three member files of a backup archive out into
// RutaAplicacion() (only those three: nothing else of a foreign archive is
// written there), read them and delete them afterwards, whatever happened.
// Each works in one transaction: it completes or leaves Analisis, Escenarios,
// Estado and analisistemporal as they were. The open Estado row is read
// again after a completed restore.
//
// Both throw ErrorBD, before the database is touched, when the file is no
// zip archive or is damaged; an error in reading the files or in storing
// their rows is caught and returned.

// Adds the archive's analyses beside the stored ones under new identifiers,
// from the highest stored one + 1 up in the order of the file, and their
// scenarios under new identifiers, each given to its analysis's new
// identifier through analisistemporal; Estado takes the archive's values.
ResultadoRestauracion RestaurarAgregando(Database &db, Estado &estado, const QString &archivoZip);

// Replaces every analysis and scenario by the archive's, which keep their
// identifiers, and the Estado row by the archive's. An archive without an
// Estado line leaves the stored row, so that Estado never loses its row.
ResultadoRestauracion RestaurarReemplazando(Database &db, Estado &estado, const QString &archivoZip);

} // namespace store
