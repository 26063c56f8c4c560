/*
 * Works out and checks the 32-bit identifiers that AUTOINCREMENT tables give new rows.
 * SiguienteIdentificador asks SQLite for the next one. ComprobarIdentificadorLibre refuses an
 * insert before it happens when that number would pass kMaximoIdentificador.
 * IdentificadorInsertado checks the number the insert actually gave.
 */
#include "Identificadores.h"

#include "Database.h"
#include "Error.h"

namespace store {

qint64 SiguienteIdentificador(Database &db, const QString &tabla, const QString &columna)
{
    // sqlite_sequence remembers the largest number given, also when its row
    // is gone; a row stored with its number given may lie above it.
    const QVariant mayor
        = db.escalar(QStringLiteral("SELECT max(ifnull((SELECT seq FROM sqlite_sequence WHERE name = ?), 0), "
                                    "ifnull((SELECT max(%1) FROM %2), 0))")
                         .arg(columna, tabla),
            { tabla });
    // An empty table with no sequence row reads as 0 through both ifnull, so its first identifier
    // is 1. With seq 7 and a column maximum of 12, the next is 13.
    return mayor.toLongLong() + 1;
}

void ComprobarIdentificadorLibre(Database &db, const QString &tabla, const QString &columna, const QString &filas)
{
    const qint64 siguiente = SiguienteIdentificador(db, tabla, columna);
    if (siguiente > kMaximoIdentificador)
        throw ErrorBD(QStringLiteral("La base de datos \"%1\" no admite más %2: el siguiente recibiría el "
                                     "identificador %3, y el programa admite hasta el %4.")
                          .arg(db.archivo(), filas)
                          .arg(siguiente)
                          .arg(kMaximoIdentificador));
}

int IdentificadorInsertado(Database &db)
{
    const qint64 id = db.ultimoId();
    if (id < 1 || id > kMaximoIdentificador)
        throw ErrorBD(QStringLiteral("La base de datos \"%1\" dio a la fila nueva el identificador %2, fuera del "
                                     "intervalo de 1 a %3 que el programa admite.")
                          .arg(db.archivo())
                          .arg(id)
                          .arg(kMaximoIdentificador));
    // The range check above makes this narrowing exact.
    return int(id);
}

} // namespace store
