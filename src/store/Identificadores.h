#pragma once

#include <QString>
#include <QtGlobal>

namespace store {

class Database;

// The largest identifier that the store and its windows hold: they keep
// identifiers as 32-bit integers, so a larger one would be taken for another
// row's (2147483648 reads as -2147483648). The schema refuses any row of
// Analisis, Escenarios or Fertilizantes numbered outside 1..this; the checks
// below say so in advance, in words, also in a store made before it did.
inline constexpr qint64 kMaximoIdentificador = 2147483647;

// The identifier that the table's AUTOINCREMENT gives its next row: one more
// than the largest it ever gave or the table holds. tabla and columna are the
// program's own names, never the user's text.
qint64 SiguienteIdentificador(Database &db, const QString &tabla, const QString &columna);

// Throws ErrorBD, before anything is stored, when a new row of the table
// would be numbered beyond kMaximoIdentificador. filas names the rows for
// the user ("análisis", "escenarios").
void ComprobarIdentificadorLibre(Database &db, const QString &tabla, const QString &columna, const QString &filas);

// The identifier of the row just inserted on this connection, as the windows
// keep it. Throws ErrorBD when it lies outside 1..kMaximoIdentificador: it is
// never cut down to another number.
int IdentificadorInsertado(Database &db);

} // namespace store
