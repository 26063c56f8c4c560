#include "Tabla.h"

#include "Database.h"
#include "Error.h"

namespace store {

namespace {
const QString kRowId = QStringLiteral("rowid__");

// Doubles every double quote and wraps the result in quotes: a"b becomes "a""b".
QString Identificador(const QString &nombre)
{
    QString n = nombre;
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}
} // namespace

Tabla::Tabla(Database &db, const QString &nombre) : Consulta(db), m_nombre(nombre) { }

QString Tabla::nombreReal() const
{
    // A table name cannot be bound; it is checked against the schema instead.
    const QVariant real = database().escalar(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"), { m_nombre });
    if (!real.isValid())
        throw ErrorBD(QStringLiteral("No existe la tabla \"%1\".").arg(m_nombre));
    return real.toString();
}

void Tabla::open()
{
    setSql(QStringLiteral("SELECT *, rowid AS %1 FROM %2 ORDER BY rowid").arg(kRowId, Identificador(nombreReal())));
    Consulta::open();
}

void Tabla::open(const QString &columna, const QVariant &valor)
{
    const QString tabla = nombreReal();
    // The column, like the table, is checked against the schema.
    const QVariant real = database().escalar(
        QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE lower(name) = lower(?)"), { tabla, columna });
    if (!real.isValid())
        throw ErrorBD(QStringLiteral("No se encuentra el campo \"%1\".").arg(columna));
    // Only the value is bound. The table and column names go in as the schema's own spellings,
    // quoted.
    setSql(QStringLiteral("SELECT *, rowid AS %1 FROM %2 WHERE %3 = ? ORDER BY rowid")
               .arg(kRowId, Identificador(tabla), Identificador(real.toString())),
        { valor });
    Consulta::open();
}

QString Tabla::columnaReal(const QString &columna) const
{
    const int i = fieldIndex(columna);
    // The rowid__ alias is refused, so it can never be written to as if it were a column of the
    // table.
    if (i < 0 || columna.compare(kRowId, Qt::CaseInsensitive) == 0)
        throw ErrorBD(QStringLiteral("No se encuentra el campo \"%1\".").arg(columna));
    return fieldNames().at(i);
}

void Tabla::setValue(const QString &columna, const QVariant &valor)
{
    setValues({ { columna, valor } });
}

void Tabla::setValues(const QVariantMap &valores)
{
    if (valores.isEmpty())
        return;
    // A reference, so the cached values can be updated after the UPDATE succeeds.
    QVariantList &fila = filaActual();
    QStringList asignaciones;
    QVariantList parametros;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        asignaciones.append(Identificador(columnaReal(it.key())) + QStringLiteral(" = ?"));
        parametros.append(it.value());
    }
    // The rowid is appended last, to match the placeholder in the WHERE that follows the SET list.
    parametros.append(fila[fieldIndex(kRowId)]);
    database().EjecutarConsulta(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                    .arg(Identificador(m_nombre), asignaciones.join(QStringLiteral(", "))),
        parametros);
    // The cache is changed only after EjecutarConsulta returns. If that call throws, the row keeps
    // its old values.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        fila[fieldIndex(it.key())] = it.value();
}

qint64 Tabla::append(const QVariantMap &valores)
{
    QStringList columnas, marcas;
    QVariantList parametros;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        columnas.append(Identificador(columnaReal(it.key())));
        marcas.append(QStringLiteral("?"));
        parametros.append(it.value());
    }
    // With no values, DEFAULT VALUES inserts a row holding only the table's defaults.
    const QString sql = columnas.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Identificador(m_nombre))
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(Identificador(m_nombre), columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    database().EjecutarConsulta(sql, parametros);
    const qint64 id = database().ultimoId();
    // The query is run again so the new row is among the rows, and locate makes it current by the
    // rowid that ultimoId returned.
    Consulta::open();
    locate(kRowId, id);
    return id;
}

void Tabla::deleteCurrent()
{
    const QVariant rowid = filaActual()[fieldIndex(kRowId)];
    database().EjecutarConsulta(
        QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(Identificador(m_nombre)), { rowid });
    // The record number is kept across the reopen and clamped to the new recordCount, so deleting
    // the last row moves to the row that is now last.
    const int actual = recNo();
    Consulta::open();
    setRecNo(qMin(actual, recordCount()));
}

} // namespace store
