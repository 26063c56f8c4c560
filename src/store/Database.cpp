#include "Database.h"

#include "Error.h"
#include "ErrorMotor.h"
#include "Plegado.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <sqlite3.h>
#include <vector>

namespace store {

namespace {

// What the engine reported of a statement that failed through Qt's driver.
FallaMotor FallaDe(const QSqlError &error, const QString &sql = {}, const QVariantList &valores = {})
{
    QString mensaje = error.databaseText().trimmed();
    if (mensaje.isEmpty())
        mensaje = error.text().trimmed();
    return { error.nativeErrorCode().toInt(), mensaje, sql, valores };
}

// The same, read from the connection itself.
FallaMotor FallaDe(sqlite3 *handle, const QString &sql = {})
{
    return { sqlite3_extended_errcode(handle), QString::fromUtf8(sqlite3_errmsg(handle)), sql, {} };
}

Operacion OperacionDe(const QString &sql)
{
    const QString inicio = sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    return inicio != QStringLiteral("SELECT") && inicio != QStringLiteral("WITH") && inicio != QStringLiteral("PRAGMA")
        ? Operacion::Guardar
        : Operacion::Leer;
}

// What one action of the user waits, in all, for another program's lock: the
// window the user clicked stays as it was meanwhile, and they hear soon that
// the store is in use.
constexpr int kEsperaMs = 1000;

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

// The wait for another program's lock, one per store. The first statement
// that finds the store held starts the action's second; the statements after
// it wait only for what is left of it, so a handler that reads and writes
// several times still answers within about a second. The action is over when
// the event loop runs again: the next click has its own second.
struct Database::Espera : std::enable_shared_from_this<Database::Espera> {
    QElapsedTimer desde; // invalid while the action has not waited
};

namespace {

int AlEncontrarEnUso(void *datos, int veces)
{
    auto &espera = *static_cast<Database::Espera *>(datos);
    QCoreApplication *aplicacion = QCoreApplication::instance();
    if (!aplicacion && veces == 0)
        espera.desde.invalidate(); // with no event loop, each statement is an action
    if (!espera.desde.isValid()) {
        espera.desde.start();
        if (aplicacion)
            QMetaObject::invokeMethod(
                aplicacion,
                [yo = espera.weak_from_this()] {
                    if (const auto e = yo.lock())
                        e->desde.invalidate();
                },
                Qt::QueuedConnection);
    }
    const qint64 resta = kEsperaMs - espera.desde.elapsed();
    if (resta <= 0)
        return 0;
    // Short naps first: most locks are let go within milliseconds.
    static constexpr int kSiestas[] = { 1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100 };
    const int siesta = kSiestas[std::min<size_t>(size_t(veces), std::size(kSiestas) - 1)];
    sqlite3_sleep(int(std::min<qint64>(siesta, resta)));
    return 1;
}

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
    : m_nombreConexion(QStringLiteral("surcador-") + QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_espera(std::make_shared<Espera>())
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
    if (!m_db.open()) {
        const FallaMotor falla = FallaDe(m_db.lastError());
        const QString causa = CausaDeFalla(falla, m_archivo, Operacion::Abrir);
        throw ErrorBD(QStringLiteral("No se pudo abrir la base de datos \"%1\": %2")
                          .arg(m_archivo, causa.isEmpty() ? falla.mensaje : causa));
    }
    sqlite3 *handle = Manejador(m_db);
    if (!handle) {
        m_db.close();
        throw ErrorBD(QStringLiteral("No se pudo preparar la base de datos \"%1\".").arg(m_archivo));
    }
    // The engine's detailed codes tell a folder that refuses the journal from
    // a file that refuses the change.
    sqlite3_extended_result_codes(handle, 1);
    // Another program holding the store is told soon, here as later on.
    sqlite3_busy_handler(handle, AlEncontrarEnUso, m_espera.get());

    const auto fallar = [this](const QSqlError &error, bool leyendo) {
        m_db.close();
        const FallaMotor falla = FallaDe(error);
        if (EnUso(falla.codigo))
            FallarEnLaBase(falla, m_archivo, Operacion::Abrir);
        if (leyendo && (falla.codigo & 0xff) != SQLITE_NOTADB)
            FallarEnLaBase(falla, m_archivo, Operacion::Leer);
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
        if (EnUso(escritura.nativeErrorCode().toInt()))
            fallar(escritura, true);
        m_motivoSinEscritura = TextoDeFalla(FallaDe(escritura), m_archivo, Operacion::Guardar);
    }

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
        const FallaMotor falla = rc == SQLITE_ROW ? FallaMotor() : FallaDe(handle);
        sqlite3_reset(c.estado);
        if (rc != SQLITE_ROW)
            FallarEnLaBase(falla, m_archivo, Operacion::Leer);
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
            if (sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                FallarEnLaBase(FallaDe(handle), m_archivo, Operacion::Leer);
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
        FallarEnLaBase(FallaDe(q.lastError(), sql, valores), m_archivo, OperacionDe(sql));
    for (const QVariant &v : valores)
        q.addBindValue(v);
    if (!q.exec())
        FallarEnLaBase(FallaDe(q.lastError(), sql, valores), m_archivo, OperacionDe(sql));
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
        FallarEnLaBase(FallaDe(handle, sql), m_archivo, Operacion::Leer);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> final(sentencia, sqlite3_finalize);
    FilaCruda cruda;
    cruda.m_sentencia = sentencia;
    int rc;
    while ((rc = sqlite3_step(sentencia)) == SQLITE_ROW)
        fila(cruda);
    if (rc != SQLITE_DONE)
        FallarEnLaBase(FallaDe(handle, sql), m_archivo, Operacion::Leer);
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

void Database::esperarLectura()
{
    escalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

void Database::esperarEscritura()
{
    // The lock every change takes, let go at once: nothing is written.
    EjecutarConsulta(QStringLiteral("BEGIN IMMEDIATE"));
    EjecutarConsulta(QStringLiteral("ROLLBACK"));
}

void Database::compartirEspera(sqlite3 *otra)
{
    sqlite3_busy_handler(otra, AlEncontrarEnUso, m_espera.get());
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
    if (EnUso(error.nativeErrorCode().toInt()))
        FallarEnLaBase(FallaDe(error), m_archivo, Operacion::Guardar); // held for now, not unwritable
    m_motivoSinEscritura
        = error.type() == QSqlError::NoError ? QString() : TextoDeFalla(FallaDe(error), m_archivo, Operacion::Guardar);
    return motivoSinEscritura();
}

void Database::comenzar()
{
    if (!conexion().transaction())
        FallarEnLaBase(FallaDe(m_db.lastError()), m_archivo, Operacion::Guardar);
}

void Database::confirmar()
{
    if (!conexion().commit())
        FallarEnLaBase(FallaDe(m_db.lastError()), m_archivo, Operacion::Guardar);
}

void Database::deshacer()
{
    if (conectado())
        m_db.rollback();
}

} // namespace store
