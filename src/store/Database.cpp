#include "Database.h"

#include "Error.h"
#include "Plegado.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>
#include <sqlite3.h>

namespace store {

namespace {

QString TextoError(const QSqlError &error)
{
    QString texto = error.databaseText().trimmed();
    if (texto.isEmpty())
        texto = error.text().trimmed();
    return texto;
}

// What the engine says of a failed statement, inside a sentence in the user's
// language that names the store and what could not be done. The engine's own
// words stay at the end, for whoever must look into it.
QString TextoFalla(const QSqlError &error, const QString &archivo, bool escritura)
{
    const QString motor = TextoError(error);
    QString causa;
    switch (error.nativeErrorCode().toInt() & 0xff) {
    case SQLITE_READONLY:
        causa = QStringLiteral("el archivo es de sólo lectura o no tiene permiso para modificarlo");
        break;
    case SQLITE_CANTOPEN:
        causa = QStringLiteral("no se pudo abrir el archivo o crear su diario en la carpeta");
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        causa = QStringLiteral("otro programa la está usando");
        break;
    case SQLITE_FULL:
        causa = QStringLiteral("el disco está lleno");
        break;
    case SQLITE_IOERR:
        causa = QStringLiteral("falló la lectura o la escritura en el disco");
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        causa = QStringLiteral("el archivo está dañado");
        break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        causa = QStringLiteral("no tiene permiso para esta operación");
        break;
    default:
        break;
    }
    const QString accion = escritura ? QStringLiteral("No se pudieron guardar los cambios en la base de datos")
                                     : QStringLiteral("No se pudieron leer los datos de la base de datos");
    if (causa.isEmpty())
        return QStringLiteral("%1 \"%2\" (%3)").arg(accion, archivo, motor);
    return QStringLiteral("%1 \"%2\": %3 (%4)").arg(accion, archivo, causa, motor);
}

bool EsEscritura(const QString &sql)
{
    const QString inicio = sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    return inicio != QStringLiteral("SELECT") && inicio != QStringLiteral("WITH") && inicio != QStringLiteral("PRAGMA");
}

} // namespace

Database::Database()
    : m_nombreConexion(QStringLiteral("surcador-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

Database::~Database()
{
    desconectar();
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_nombreConexion))
        QSqlDatabase::removeDatabase(m_nombreConexion);
}

void Database::setArchivo(const QString &archivo)
{
    m_archivo = archivo;
}

bool Database::conectado() const
{
    return m_db.isValid() && m_db.isOpen();
}

void Database::conectar()
{
    if (conectado())
        return;
    // The SQLite driver would quietly make an empty file; a missing store is
    // an error the user must hear about.
    const QFileInfo info(m_archivo);
    if (m_archivo.isEmpty() || !info.isFile())
        throw ErrorBD(QStringLiteral("No se encuentra la base de datos \"%1\".").arg(m_archivo));
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw ErrorBD(QStringLiteral("No está instalado el controlador de SQLite (QSQLITE) de Qt."));

    if (!m_db.isValid())
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nombreConexion);
    m_db.setDatabaseName(m_archivo);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!m_db.open())
        throw ErrorBD(QStringLiteral("No se pudo abrir la base de datos \"%1\": %2")
                          .arg(m_archivo, TextoError(m_db.lastError())));

    QSqlQuery prueba(m_db);
    if (!prueba.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'Estado'"))
        || !prueba.next() || prueba.value(0).toInt() != 1) {
        m_db.close();
        throw ErrorBD(QStringLiteral("El archivo \"%1\" no es una base de datos de Surcador.").arg(m_archivo));
    }
    prueba.finish();

    auto *handle = *static_cast<sqlite3 *const *>(m_db.driver()->handle().constData());
    if (!handle || !RegistrarLikeUnicode(handle)) {
        m_db.close();
        throw ErrorBD(QStringLiteral("No se pudo preparar la base de datos \"%1\".").arg(m_archivo));
    }
}

void Database::desconectar()
{
    if (m_db.isValid() && m_db.isOpen())
        m_db.close();
}

QSqlDatabase &Database::conexion()
{
    conectar();
    return m_db;
}

QSqlQuery Database::ejecutar(const QString &sql, const QVariantList &valores)
{
    QSqlQuery q(conexion());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw ErrorBD(TextoFalla(q.lastError(), m_archivo, EsEscritura(sql)));
    for (const QVariant &v : valores)
        q.addBindValue(v);
    if (!q.exec())
        throw ErrorBD(TextoFalla(q.lastError(), m_archivo, EsEscritura(sql)));
    return q;
}

void Database::EjecutarConsulta(const QString &sql, const QVariantList &valores)
{
    ejecutar(sql, valores).finish();
}

QVariant Database::escalar(const QString &sql, const QVariantList &valores)
{
    QSqlQuery q = ejecutar(sql, valores);
    return q.next() ? q.value(0) : QVariant();
}

qint64 Database::ultimoId()
{
    return escalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

QString Database::motivoSinEscritura()
{
    // A file the user may only read opens all the same, and so does one in a
    // folder where the journal cannot be made; only a write tells.
    try {
        Transaccion prueba(*this);
        EjecutarConsulta(QStringLiteral("UPDATE Estado SET RegionId = RegionId"));
    } catch (const ErrorBD &e) {
        return e.texto();
    }
    return QString();
}

void Database::comenzar()
{
    if (!conexion().transaction())
        throw ErrorBD(TextoFalla(m_db.lastError(), m_archivo, true));
}

void Database::confirmar()
{
    if (!conexion().commit())
        throw ErrorBD(TextoFalla(m_db.lastError(), m_archivo, true));
}

void Database::deshacer()
{
    if (conectado())
        m_db.rollback();
}

} // namespace store
