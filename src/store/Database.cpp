#include "Database.h"

#include "Error.h"
#include "Plegado.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

namespace store {

namespace {

QString TextoError(const QSqlError &error)
{
    QString texto = error.databaseText().trimmed();
    if (texto.isEmpty())
        texto = error.text().trimmed();
    return texto;
}

// Why a change cannot be stored, naming what is at fault. SQLite writes a
// journal beside the file before every change, so a folder the user cannot
// write keeps every change out although the file itself may be writable.
QString CausaSinEscritura(const QString &archivo, int codigo)
{
    const QFileInfo info(archivo);
    const QByteArray ruta = QFile::encodeName(info.absoluteFilePath());
    const QByteArray carpeta = QFile::encodeName(info.absolutePath());
    const QString nombreCarpeta = QDir::toNativeSeparators(info.absolutePath());
    const bool archivoEscribible = access(ruta.constData(), W_OK) == 0;
    const int errorArchivo = errno;
    const bool carpetaEscribible = access(carpeta.constData(), W_OK | X_OK) == 0;
    const int errorCarpeta = errno;
    if ((!archivoEscribible && errorArchivo == EROFS) || (!carpetaEscribible && errorCarpeta == EROFS))
        return QStringLiteral("la carpeta \"%1\" está en un disco o una unidad de sólo lectura").arg(nombreCarpeta);
    if (!archivoEscribible)
        return QStringLiteral("el archivo es de sólo lectura o no tiene permiso para modificarlo");
    if (!carpetaEscribible || codigo == SQLITE_READONLY_DIRECTORY)
        return QStringLiteral("no tiene permiso para crear archivos en la carpeta \"%1\", donde Surcador anota "
                              "cada cambio antes de guardarlo")
            .arg(nombreCarpeta);
    if ((codigo & 0xff) == SQLITE_CANTOPEN)
        return QStringLiteral("no se pudo abrir el archivo o crear su diario en la carpeta");
    return QStringLiteral("el archivo es de sólo lectura o no tiene permiso para modificarlo");
}

// What the engine says of a failed statement, inside a sentence in the user's
// language that names the store and what could not be done. The engine's own
// words stay at the end, for whoever must look into it.
QString TextoFalla(const QSqlError &error, const QString &archivo, bool escritura)
{
    const QString motor = TextoError(error);
    const int codigo = error.nativeErrorCode().toInt();
    QString causa;
    switch (codigo & 0xff) {
    case SQLITE_READONLY:
        causa = CausaSinEscritura(archivo, codigo);
        break;
    case SQLITE_CANTOPEN:
        causa = escritura ? CausaSinEscritura(archivo, codigo)
                          : QStringLiteral("no se pudo abrir el archivo o crear su diario en la carpeta");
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

// A statement waits this long for another program's lock before it fails; the
// opening of the store waits less, so that the user hears of that program soon.
constexpr int kEsperaMs = 5000;
constexpr int kEsperaAlConectarMs = 1000;

sqlite3 *Manejador(const QSqlDatabase &db)
{
    return *static_cast<sqlite3 *const *>(db.driver()->handle().constData());
}

} // namespace

// Each watched table gets three temporary triggers that call surcador_cambio
// with the table's number; the function stamps the table with the next number
// of the store's clock. A temporary trigger lives in the connection, never in
// the file, so the file stays as any SQLite tool expects it. What the triggers
// cannot see (another connection's commit, a rollback, whole or to a
// savepoint, triggers lost with it or with a dropped table) stamps every
// table at once.
struct Database::Cambios {
    explicit Cambios(quint64 &reloj) : reloj(reloj) { }
    ~Cambios() { sqlite3_finalize(estado); }

    void marcarTodas() { todas = ++reloj; }
    void marcar(int tabla)
    {
        if (tabla >= 0 && size_t(tabla) < sellos.size())
            sellos[size_t(tabla)] = ++reloj;
    }

    quint64 &reloj;
    quint64 todas = 0;
    QHash<QString, int> numeros; // folded table name -> its number, for the tables watched
    std::vector<quint64> sellos; // by number: the last change seen
    sqlite3_stmt *estado = nullptr; // data_version and the count of temporary triggers
    sqlite3_int64 version = -1;
    sqlite3_int64 disparadores = 0;
};

namespace {

void FuncionCambio(sqlite3_context *contexto, int, sqlite3_value **argv)
{
    static_cast<Database::Cambios *>(sqlite3_user_data(contexto))->marcar(sqlite3_value_int(argv[0]));
}

void AlDeshacer(void *cambios)
{
    // What was derived inside the transaction may be gone with it; so may the
    // triggers made inside it.
    auto *c = static_cast<Database::Cambios *>(cambios);
    c->numeros.clear();
    c->marcarTodas();
}

// SQLite calls no rollback hook for ROLLBACK TO a savepoint, which undoes
// changes all the same: every statement is looked at as it starts, and one
// that goes back is taken as a rollback. A look at its first letters costs
// nothing beside running it.
int AlEmpezarSentencia(unsigned, void *cambios, void *, void *texto)
{
    const char *sql = static_cast<const char *>(texto);
    if (!sql)
        return 0;
    for (;;) {
        while (*sql == ' ' || *sql == '\t' || *sql == '\r' || *sql == '\n')
            ++sql;
        if (sql[0] == '-' && sql[1] == '-') { // also the note of a trigger starting
            const char *fin = std::strchr(sql, '\n');
            if (!fin)
                return 0;
            sql = fin + 1;
        } else if (sql[0] == '/' && sql[1] == '*') {
            const char *fin = std::strstr(sql + 2, "*/");
            if (!fin)
                return 0;
            sql = fin + 2;
        } else {
            break;
        }
    }
    if ((*sql == 'R' || *sql == 'r') && sqlite3_strnicmp(sql, "ROLLBACK", 8) == 0)
        AlDeshacer(cambios);
    return 0;
}

QString Literal(QString texto, QChar comilla)
{
    return comilla + texto.replace(comilla, QString(2, comilla)) + comilla;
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

    m_motivoSinEscritura.clear();
    if (!m_db.isValid())
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nombreConexion);
    m_db.setDatabaseName(m_archivo);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kEsperaMs));
    if (!m_db.open())
        throw ErrorBD(QStringLiteral("No se pudo abrir la base de datos \"%1\": %2")
                          .arg(m_archivo, TextoError(m_db.lastError())));
    sqlite3 *handle = Manejador(m_db);
    if (!handle) {
        m_db.close();
        throw ErrorBD(QStringLiteral("No se pudo preparar la base de datos \"%1\".").arg(m_archivo));
    }
    // The engine's detailed codes tell a folder that refuses the journal from
    // a file that refuses the change.
    sqlite3_extended_result_codes(handle, 1);
    // Another program holding the store is told soon, not after the wait that
    // a statement allows later on.
    sqlite3_busy_timeout(handle, kEsperaAlConectarMs);

    const auto fallar = [this](const QSqlError &error, bool leyendo) {
        m_db.close();
        const int codigo = error.nativeErrorCode().toInt() & 0xff;
        if (codigo == SQLITE_BUSY || codigo == SQLITE_LOCKED)
            throw BaseEnUso(QStringLiteral("Otro programa está usando la base de datos \"%1\" y Surcador no puede "
                                           "abrirla ahora (%2).")
                                .arg(m_archivo, TextoError(error)));
        if (leyendo && codigo != SQLITE_NOTADB)
            throw ErrorBD(TextoFalla(error, m_archivo, false));
        throw ErrorBD(QStringLiteral("El archivo \"%1\" no es una base de datos de Surcador.").arg(m_archivo));
    };
    {
        QSqlQuery prueba(m_db);
        if (!prueba.exec(
                QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'Estado'"))) {
            const QSqlError error = prueba.lastError();
            prueba = QSqlQuery();
            fallar(error, true);
        }
        if (!prueba.next() || prueba.value(0).toInt() != 1) {
            prueba = QSqlQuery();
            fallar(QSqlError(), false);
        }
    }
    const QSqlError escritura = probarEscritura();
    if (escritura.type() != QSqlError::NoError) {
        const int codigo = escritura.nativeErrorCode().toInt() & 0xff;
        if (codigo == SQLITE_BUSY || codigo == SQLITE_LOCKED)
            fallar(escritura, true);
        m_motivoSinEscritura = TextoFalla(escritura, m_archivo, true);
    }
    sqlite3_busy_timeout(handle, kEsperaMs);

    auto cambios = std::make_shared<Cambios>(m_reloj);
    // A new connection may see another file: nothing derived before holds.
    cambios->marcarTodas();
    if (!RegistrarLikeUnicode(handle)
        || sqlite3_create_function_v2(
               handle, "surcador_cambio", 1, SQLITE_UTF8, cambios.get(), FuncionCambio, nullptr, nullptr, nullptr)
            != SQLITE_OK
        || sqlite3_prepare_v3(handle,
               "SELECT (SELECT data_version FROM pragma_data_version), "
               "(SELECT count(*) FROM temp.sqlite_master WHERE type = 'trigger')",
               -1, SQLITE_PREPARE_PERSISTENT, &cambios->estado, nullptr)
            != SQLITE_OK) {
        cambios.reset();
        m_db.close();
        throw ErrorBD(QStringLiteral("No se pudo preparar la base de datos \"%1\".").arg(m_archivo));
    }
    sqlite3_rollback_hook(handle, AlDeshacer, cambios.get());
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, AlEmpezarSentencia, cambios.get());
    m_cambios = std::move(cambios);
}

void Database::olvidarCambios()
{
    if (!m_cambios)
        return;
    // The kept statement must be gone before the connection can close.
    sqlite3_finalize(m_cambios->estado);
    m_cambios->estado = nullptr;
}

void Database::desconectar()
{
    if (m_db.isValid() && m_db.isOpen()) {
        olvidarCambios();
        sqlite3_rollback_hook(Manejador(m_db), nullptr, nullptr);
        sqlite3_trace_v2(Manejador(m_db), 0, nullptr, nullptr);
        m_db.close();
    }
    m_cambios.reset();
    ++m_reloj;
}

quint64 Database::generacion(const QStringList &tablas)
{
    QList<QPair<QString, QStringList>> vigiladas;
    for (const QString &tabla : tablas)
        vigiladas.append({ tabla, {} });
    return vigilar(vigiladas);
}

quint64 Database::generacion(const QString &tabla, const QStringList &columnas)
{
    return vigilar({ { tabla, columnas } });
}

quint64 Database::vigilar(const QList<QPair<QString, QStringList>> &vigiladas)
{
    conectar();
    Cambios &c = *m_cambios;
    sqlite3 *handle = Manejador(m_db);
    const auto leer = [&](sqlite3_int64 &version, sqlite3_int64 &disparadores) {
        const int rc = sqlite3_step(c.estado);
        version = sqlite3_column_int64(c.estado, 0);
        disparadores = sqlite3_column_int64(c.estado, 1);
        sqlite3_reset(c.estado);
        if (rc != SQLITE_ROW)
            throw ErrorBD(QString::fromUtf8(sqlite3_errmsg(handle)));
    };
    sqlite3_int64 version = 0, disparadores = 0;
    leer(version, disparadores);
    if (version != c.version || disparadores != c.disparadores) {
        c.version = version;
        c.disparadores = disparadores;
        c.numeros.clear(); // the triggers are made again below
        c.marcarTodas();
    }

    bool hechos = false;
    quint64 mayor = c.todas;
    for (const auto &[tabla, columnas] : vigiladas) {
        const QString clave
            = (columnas.isEmpty() ? tabla
                                  : tabla + QLatin1Char('(') + columnas.join(QLatin1Char(',')) + QLatin1Char(')'))
                  .toCaseFolded();
        auto it = c.numeros.constFind(clave);
        if (it == c.numeros.cend()) {
            // A trigger left from before would stamp a number no longer read.
            const int numero = int(c.sellos.size());
            QStringList listaColumnas;
            for (const QString &columna : columnas)
                listaColumnas.append(Literal(columna, QLatin1Char('"')));
            QString sql;
            for (const QString &operacion : { QStringLiteral("INSERT"),
                     columnas.isEmpty() ? QStringLiteral("UPDATE")
                                        : QStringLiteral("UPDATE OF ") + listaColumnas.join(QStringLiteral(", ")),
                     QStringLiteral("DELETE") }) {
                const QString nombre
                    = Literal(QStringLiteral("surcador_cambio_%1_%2").arg(clave, operacion.left(6)), QLatin1Char('"'));
                sql += QStringLiteral("DROP TRIGGER IF EXISTS temp.%1; CREATE TEMP TRIGGER %1 AFTER %2 ON %3 "
                                      "BEGIN SELECT surcador_cambio(%4); END;")
                           .arg(nombre, operacion, Literal(tabla, QLatin1Char('"')))
                           .arg(numero);
            }
            char *error = nullptr;
            if (sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
                const QString texto = QString::fromUtf8(error ? error : sqlite3_errmsg(handle));
                sqlite3_free(error);
                throw ErrorBD(texto);
            }
            // Nothing older is known of a table watched from now on.
            c.sellos.push_back(++m_reloj);
            it = c.numeros.insert(clave, numero);
            hechos = true;
        }
        mayor = std::max(mayor, c.sellos[size_t(*it)]);
    }
    if (hechos)
        // The new triggers are counted, so that losing them is noticed.
        leer(c.version, c.disparadores);
    return mayor;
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

bool Database::FilaCruda::nulo(int columna) const
{
    return sqlite3_column_type(static_cast<sqlite3_stmt *>(m_sentencia), columna) == SQLITE_NULL;
}

QByteArrayView Database::FilaCruda::bytes(int columna) const
{
    auto *sentencia = static_cast<sqlite3_stmt *>(m_sentencia);
    const auto *datos = reinterpret_cast<const char *>(sqlite3_column_text(sentencia, columna));
    return datos ? QByteArrayView(datos, sqlite3_column_bytes(sentencia, columna)) : QByteArrayView();
}

QString Database::FilaCruda::texto(int columna) const
{
    const QByteArrayView b = bytes(columna);
    return QString::fromUtf8(b.data(), b.size());
}

double Database::FilaCruda::numero(int columna) const
{
    return sqlite3_column_double(static_cast<sqlite3_stmt *>(m_sentencia), columna);
}

void Database::recorrer(const QString &sql, const std::function<void(const FilaCruda &)> &fila)
{
    conectar();
    sqlite3 *handle = Manejador(m_db);
    sqlite3_stmt *sentencia = nullptr;
    const QByteArray texto = sql.toUtf8();
    if (sqlite3_prepare_v2(handle, texto.constData(), int(texto.size()), &sentencia, nullptr) != SQLITE_OK)
        throw ErrorBD(QString::fromUtf8(sqlite3_errmsg(handle)));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> final(sentencia, sqlite3_finalize);
    FilaCruda cruda;
    cruda.m_sentencia = sentencia;
    int rc;
    while ((rc = sqlite3_step(sentencia)) == SQLITE_ROW)
        fila(cruda);
    if (rc != SQLITE_DONE)
        throw ErrorBD(QString::fromUtf8(sqlite3_errmsg(handle)));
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

QSqlError Database::probarEscritura()
{
    // A file the user may only read opens all the same, and so does one in a
    // folder where SQLite cannot make its journal; only a change tells. The
    // header's user version is changed and the transaction rolled back: SQLite
    // takes the lock and writes the journal as for any change, and nothing
    // reaches the file.
    if (!m_db.transaction())
        return m_db.lastError();
    QSqlError error;
    {
        QSqlQuery consulta(m_db);
        if (!consulta.exec(QStringLiteral("PRAGMA user_version"))) {
            error = consulta.lastError();
        } else {
            const int version = consulta.next() ? consulta.value(0).toInt() : 0;
            consulta.finish();
            if (!consulta.exec(QStringLiteral("PRAGMA user_version = %1").arg(version == 0 ? 1 : 0)))
                error = consulta.lastError();
        }
    }
    m_db.rollback();
    return error;
}

QString Database::revisarEscritura()
{
    conectar();
    const QSqlError error = probarEscritura();
    m_motivoSinEscritura = error.type() == QSqlError::NoError ? QString() : TextoFalla(error, m_archivo, true);
    return motivoSinEscritura();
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
