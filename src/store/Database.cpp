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
        throw ErrorBD(TextoError(q.lastError()));
    for (const QVariant &v : valores)
        q.addBindValue(v);
    if (!q.exec())
        throw ErrorBD(TextoError(q.lastError()));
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

void Database::comenzar()
{
    if (!conexion().transaction())
        throw ErrorBD(TextoError(m_db.lastError()));
}

void Database::confirmar()
{
    if (!conexion().commit())
        throw ErrorBD(TextoError(m_db.lastError()));
}

void Database::deshacer()
{
    if (conectado())
        m_db.rollback();
}

} // namespace store
