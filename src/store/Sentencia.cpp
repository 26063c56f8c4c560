/*
 * Runs SQL straight on the SQLite handle behind the store's QtSql connection. The constructor
 * finds that handle and prepares the statement once; ejecutar then resets, rebinds and steps it on
 * each call. Every failure is gathered by fallaDe into a FallaMotor (extended code, message,
 * statement text and bound values) and passed to FallarConCausa with the store's file name. The
 * object holds the raw handle, not the Database, and finalizes its statement in the destructor.
 */
#include "Sentencia.h"

#include "Database.h"
#include "Error.h"
#include "ErrorMotor.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace store {

namespace {

sqlite3 *Manija(Database &db)
{
    // The driver exposes its handle as a QVariant, so its type name is checked before the cast.
    // Any other driver, or an invalid variant, yields null and the error below instead of a bad
    // pointer.
    const QVariant manija = db.conexion().driver()->handle();
    sqlite3 *h = manija.isValid() && qstrcmp(manija.typeName(), "sqlite3*") == 0
        ? *static_cast<sqlite3 *const *>(manija.constData())
        : nullptr;
    if (!h)
        throw ErrorBD(QStringLiteral("La base de datos no está abierta."));
    return h;
}

} // namespace

Sentencia::Sentencia(Database &db, const QString &sql) : m_db(Manija(db)), m_archivo(db.archivo())
{
    const QByteArray texto = sql.toUtf8();
    // The byte length is passed, so SQLite needs no terminating nul. SQLITE_PREPARE_PERSISTENT
    // tells SQLite the statement will be kept and reused many times.
    if (sqlite3_prepare_v3(m_db, texto.constData(), int(texto.size()), SQLITE_PREPARE_PERSISTENT, &m_st, nullptr)
        != SQLITE_OK) {
        // The failure is read before sqlite3_finalize. Finalize is needed here because a
        // constructor that throws never reaches the destructor.
        const FallaMotor falla = fallaDe({});
        sqlite3_finalize(m_st);
        FallarConCausa(falla, m_archivo, Operacion::Guardar);
    }
}

FallaMotor Sentencia::fallaDe(const QVariantList &valores) const
{
    return { sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)),
        m_st ? QString::fromUtf8(sqlite3_sql(m_st)) : QString(), valores };
}

Sentencia::~Sentencia()
{
    sqlite3_finalize(m_st);
}

QVariant Sentencia::ejecutar(const QVariantList &valores)
{
    // The reset lets a run that stopped midway, by an exception while binding, start clean.
    // clear_bindings makes any parameter beyond valores.size() NULL instead of keeping the
    // previous call's value.
    sqlite3_reset(m_st);
    sqlite3_clear_bindings(m_st);
    for (int i = 0; i < valores.size(); ++i) {
        const QVariant &v = valores[i];
        int rc;
        if (v.isNull()) {
            // SQLite numbers parameters from 1, so values[i] binds to i + 1.
            rc = sqlite3_bind_null(m_st, i + 1);
        } else {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(m_st, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(m_st, i + 1, v.toDouble());
                break;
            default: {
                const QString texto = v.toString();
                // The length is in bytes, two per UTF-16 unit. SQLITE_TRANSIENT makes SQLite copy
                // the text, because texto dies at the end of this block.
                rc = sqlite3_bind_text16(
                    m_st, i + 1, texto.utf16(), int(texto.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            FallarConCausa(fallaDe(valores), m_archivo, Operacion::Guardar);
    }
    const int rc = sqlite3_step(m_st);
    if (rc == SQLITE_ROW) {
        QVariant valor;
        // Only the first column of the first row is read; any further columns or rows are ignored.
        switch (sqlite3_column_type(m_st, 0)) {
        case SQLITE_INTEGER:
            valor = qlonglong(sqlite3_column_int64(m_st, 0));
            break;
        case SQLITE_FLOAT:
            valor = sqlite3_column_double(m_st, 0);
            break;
        case SQLITE_NULL:
            // A NULL column gives a null but valid QVariant, so callers can tell a row holding
            // NULL from no row at all, which returns an invalid QVariant.
            valor = QVariant(QMetaType(QMetaType::LongLong));
            break;
        default:
            valor = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_st, 0)));
            break;
        }
        // The reset ends the statement at once instead of leaving it open on its row until the
        // next call.
        sqlite3_reset(m_st);
        return valor;
    }
    if (rc != SQLITE_DONE) {
        const FallaMotor falla = fallaDe(valores);
        sqlite3_reset(m_st);
        FallarConCausa(falla, m_archivo, Operacion::Guardar);
    }
    return QVariant();
}

} // namespace store
