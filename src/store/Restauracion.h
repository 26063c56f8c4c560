#pragma once

#include <QString>
#include <QStringList>

namespace store {

class Database;
class Estado;

// How a restore ended, once its archive could be read.
struct ResultadoRestauracion {
    bool completa = false;
    QString error; // why it failed; the database is then as it was before
    // The archive's scenarios of no analysis of the archive, which a
    // completed restore set aside (did not store), each named for the user.
    QStringList apartados;
};

// Both restores read the member files of a backup archive into memory
// (nothing is written beside the program, and no file there is read), each
// member within kLimitesRespaldo, and check the archive whole before they
// store anything, so that both take and refuse the same archives. Every line
// must hold exactly its file's number of fields, with its quotes closed, and
// each field a value of its kind (numbers as files write them: no "nan",
// "inf", "12,5" or 104.6 in a whole-number field); every identifier must lie
// between 1 and kMaximoIdentificador, none may repeat within its file, and
// every sowing date must be empty or one the store's curves hold; anything
// else is refused with the file's name, the line and the field. A scenario
// whose analysis is not in the archive (backups of earlier versions hold
// such rows) is set aside with its date, and named in the result. The
// scenarios take their sowing dates from fechas.txt, when the archive has
// it; a scenario without a line there comes back without one (NULL). Each restore works
// in one transaction: it completes or leaves Analisis, Escenarios, Estado
// and analisistemporal as they were. The open Estado row is read again
// after a completed restore.
//
// Both throw ErrorBD, before the database is touched, when the file is no
// zip archive or is damaged; an error in reading the files or in storing
// their rows is caught and returned.

// Adds the archive's analyses beside the stored ones under new identifiers,
// from the highest stored one + 1 up in the order of the file, and their
// scenarios under new identifiers, each given to its analysis's new
// identifier through analisistemporal (refused when the new identifiers
// would pass kMaximoIdentificador); Estado takes the archive's values,
// its selected analysis under the new identifier (a selection that the
// archive's analyses do not hold leaves the stored one).
ResultadoRestauracion RestaurarAgregando(Database &db, Estado &estado, const QString &archivoZip);

// Replaces every analysis and scenario by the archive's, which keep their
// identifiers, and the Estado row by the archive's. An archive without an
// Estado line leaves the stored row, so that Estado never loses its row.
ResultadoRestauracion RestaurarReemplazando(Database &db, Estado &estado, const QString &archivoZip);

} // namespace store
