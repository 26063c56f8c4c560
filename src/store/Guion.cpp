/*
 * Opens or creates an SQLite file and runs a whole SQL script on it with sqlite3_exec, or reads a
 * UTF-8 file whole. Either failure becomes an ErrorBD that names the file and carries SQLite's
 * text.
 */
#include "Guion.h"

#include "Error.h"

#include <QFile>
#include <sqlite3.h>

namespace store {

void EjecutarGuion(const QString &archivo, const QString &guion)
{
    sqlite3 *db = nullptr;
    const QByteArray ruta = archivo.toUtf8();
    if (sqlite3_open_v2(ruta.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // The message is read before sqlite3_close, because it lives in the connection that
        // closing frees.
        const QString texto = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        throw ErrorBD(QStringLiteral("No se pudo abrir \"%1\": %2").arg(archivo, texto));
    }
    char *error = nullptr;
    const QByteArray sql = guion.toUtf8();
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error);
    // The error text is copied before sqlite3_free releases it and the connection closes, so the
    // throw below leaks neither.
    const QString texto = error ? QString::fromUtf8(error) : QString();
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw ErrorBD(QStringLiteral("Error en el guion SQL para \"%1\": %2").arg(archivo, texto));
}

QString LeerTexto(const QString &archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorBD(QStringLiteral("No se pudo leer \"%1\".").arg(archivo));
    return QString::fromUtf8(f.readAll());
}

} // namespace store
