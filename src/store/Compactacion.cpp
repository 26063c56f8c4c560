#include "Compactacion.h"

#include "Database.h"
#include "Error.h"
#include "ErrorMotor.h"
#include "Estado.h"
#include "ReemplazarArchivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace store {

namespace {

// A connection of its own to one file, closed when it goes out of scope.
class Archivo {
public:
    // It waits for other programs as the store's own connection does.
    Archivo(Database &db, const QString &ruta, int modo) : m_ruta(ruta)
    {
        const QByteArray r = QFile::encodeName(ruta);
        if (sqlite3_open_v2(r.constData(), &m_db, modo, nullptr) != SQLITE_OK) {
            const ErrorBD error = errorDe(QStringLiteral("no se pudo abrir"));
            sqlite3_close(m_db);
            throw error;
        }
        db.compartirEspera(m_db);
    }
    ~Archivo() { sqlite3_close(m_db); }
    Archivo(const Archivo &) = delete;
    Archivo &operator=(const Archivo &) = delete;

    ErrorBD errorDe(const QString &que) const
    {
        return ErrorBD(QStringLiteral("%1 %2: %3").arg(que, QFileInfo(m_ruta).fileName(), causa()));
    }
    [[noreturn]] void fallar(const QString &que) const { throw errorDe(que); }

    // What SQLite says, in the user's words where there are some.
    QString causa() const
    {
        if (!m_db)
            return QStringLiteral("no hay memoria suficiente");
        const FallaMotor falla { sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)), {}, {} };
        const QString texto = CausaDeFalla(falla, m_ruta, Operacion::Leer);
        return texto.isEmpty() ? falla.mensaje : texto;
    }

    // Runs one statement with its text values bound in order and returns the
    // first column of every row. que names the step in a failure's text.
    QStringList columna(
        const char *sql, const QStringList &valores = {}, const QString &que = QStringLiteral("error al leer"))
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK)
            fallar(que);
        QList<QByteArray> textos;
        for (int i = 0; i < valores.size(); ++i) {
            textos.append(valores[i].toUtf8());
            sqlite3_bind_text(st, i + 1, textos.last().constData(), int(textos.last().size()), SQLITE_TRANSIENT);
        }
        QStringList resultado;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            resultado.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
        if (rc != SQLITE_DONE) {
            const ErrorBD error = errorDe(que);
            sqlite3_finalize(st);
            throw error;
        }
        sqlite3_finalize(st);
        return resultado;
    }

    // Rows per table, to tell that the copy lost nothing.
    QMap<QString, QString> filasPorTabla()
    {
        QMap<QString, QString> filas;
        const QStringList tablas = columna("SELECT name FROM sqlite_master WHERE type = 'table' "
                                           "AND substr(name, 1, 7) <> 'sqlite_' ORDER BY name");
        for (const QString &t : tablas) {
            QString nombre = t;
            nombre.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            const QByteArray sql = QStringLiteral("SELECT count(*) FROM \"%1\"").arg(nombre).toUtf8();
            filas.insert(t, columna(sql.constData()).value(0));
        }
        return filas;
    }

private:
    QString m_ruta;
    sqlite3 *m_db = nullptr;
};

// Puts a file's (or a folder's) contents on the disk before it is relied
// on: a power cut after the rename must not find a copy still in cache.
bool Sincronizar(const QString &ruta)
{
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

void Reabrir(Database &db, Estado &estado)
{
    db.conectar();
    estado.open();
}

} // namespace

void CompactarBaseDeDatos(Database &db, Estado &estado)
{
    const QString archivo = db.archivo();
    if (archivo.isEmpty() || !QFileInfo(archivo).isFile())
        throw ErrorBD(
            QStringLiteral("No se encuentra la base de datos \"%1\".").arg(QDir::toNativeSeparators(archivo)));
    const QString temporal = QFileInfo(archivo).absoluteDir().filePath(QLatin1String(kArchivoTemporalCompactacion));

    // Nothing may hold the file while its copy takes its place. Another
    // program that holds it now is told before the store is let go, which
    // leaves the user where they were.
    db.esperarEscritura();
    estado.close();
    db.desconectar();

    try {
        // A copy left by an interrupted compaction is no use to anyone.
        const QFileInfo previo(temporal);
        if ((previo.exists() || previo.isSymLink()) && !QFile::remove(temporal))
            throw ErrorBD(QStringLiteral("no se pudo borrar el archivo %1 que dejó una compactación anterior")
                              .arg(previo.fileName()));

        QMap<QString, QString> filasOriginal;
        {
            Archivo original(db, archivo, SQLITE_OPEN_READWRITE);
            filasOriginal = original.filasPorTabla();
            // The original is only read here; what fails is the writing of the copy.
            original.columna("VACUUM INTO ?", { temporal },
                QStringLiteral("no se pudo escribir la copia compactada %1 de").arg(QFileInfo(temporal).fileName()));
        }
        {
            Archivo copia(db, temporal, SQLITE_OPEN_READONLY);
            const QStringList integridad = copia.columna("PRAGMA integrity_check");
            if (integridad != QStringList { QStringLiteral("ok") })
                throw ErrorBD(QStringLiteral("la copia compactada no pasó la verificación de integridad (%1)")
                                  .arg(integridad.join(QStringLiteral("; "))));
            if (copia.filasPorTabla() != filasOriginal)
                throw ErrorBD(QStringLiteral("la copia compactada no tiene las mismas filas que la base de datos"));
        }
        if (!Sincronizar(temporal))
            throw ErrorBD(QStringLiteral("no se pudo escribir en el disco la copia compactada: %1")
                              .arg(QString::fromLocal8Bit(std::strerror(errno))));

        // At every moment the store is either the old file or the checked
        // copy, never a part of one.
        QString motivo;
        if (!ReemplazarArchivo(temporal, archivo, &motivo))
            throw ErrorBD(QStringLiteral("no se pudo reemplazar %1 por la copia compactada: %2")
                              .arg(QFileInfo(archivo).fileName(), motivo));
        Sincronizar(QFileInfo(archivo).absolutePath()); // the rename itself; the file is in place either way
    } catch (const ErrorBD &e) {
        QFile::remove(temporal);
        QString texto = QStringLiteral("No se pudo compactar la base de datos: %1. El archivo %2 quedó como estaba.")
                            .arg(e.texto(), QFileInfo(archivo).fileName());
        try {
            Reabrir(db, estado);
        } catch (const ErrorBD &otro) {
            texto += QLatin1Char(' ') + otro.texto();
        }
        throw ErrorBD(texto);
    }

    Reabrir(db, estado);
}

} // namespace store
