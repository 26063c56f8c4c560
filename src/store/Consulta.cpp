/*
 * Runs a statement through Database::ejecutar and copies every row into memory, so the cursor can
 * move both ways, jump to a row number and search without going back to the store. open builds a
 * case-folded name-to-column index alongside the rows, close empties both, and refresh runs the
 * statement again while keeping the position when it can. Every typed reader goes through value,
 * which throws on a closed query or an unknown column and gives null past the last row. The file
 * also holds two small helpers: the first line of a text, and the application's folder kept in one
 * variable.
 */
#include "Consulta.h"

#include "Database.h"
#include "Error.h"
#include "Plegado.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace store {

Consulta::Consulta(Database &db) : m_db(db) { }

void Consulta::setSql(const QString &sql, const QVariantList &valores)
{
    // Closing first means rows from the previous statement are never read under the new one.
    close();
    m_sql = sql;
    m_valores = valores;
}

void Consulta::open()
{
    close();
    // ejecutar throws when preparing or running fails, so a statement that is not a SELECT has
    // already run when it is refused below.
    QSqlQuery q = m_db.ejecutar(m_sql, m_valores);
    if (!q.isSelect())
        throw ErrorBD(QStringLiteral("La instrucción no devuelve filas."));
    const QSqlRecord registro = q.record();
    for (int i = 0; i < registro.count(); ++i) {
        m_campos.append(registro.fieldName(i));
        const QString clave = registro.fieldName(i).toCaseFolded();
        if (!m_indice.contains(clave)) // the first of equal names wins, as in a join
            m_indice.insert(clave, i);
    }
    while (q.next()) {
        QVariantList fila;
        fila.reserve(registro.count());
        for (int i = 0; i < registro.count(); ++i)
            fila.append(q.value(i));
        m_filas.append(std::move(fila));
    }
    m_actual = 0;
    m_abierta = true;
}

void Consulta::close()
{
    m_abierta = false;
    m_campos.clear();
    m_indice.clear();
    m_filas.clear();
    m_actual = 0;
}

void Consulta::refresh()
{
    const qsizetype actual = m_actual;
    open();
    // If the cursor was at index 7 and the new run returns 5 rows, qBound(0, 7, 4) leaves it on
    // the last row; with no rows the bound is 0 and eof is true.
    m_actual = qBound<qsizetype>(0, actual, qMax<qsizetype>(0, m_filas.size() - 1));
}

void Consulta::next()
{
    // next may step one past the last row, which is how eof becomes true; prior stops at the first
    // row.
    if (m_actual < m_filas.size())
        ++m_actual;
}

void Consulta::prior()
{
    if (m_actual > 0)
        --m_actual;
}

void Consulta::setRecNo(int recNo)
{
    // A number outside 1..recordCount is ignored and leaves the cursor where it was.
    if (recNo >= 1 && recNo <= m_filas.size())
        m_actual = recNo - 1;
}

bool Consulta::locate(const QString &columna, const QVariant &valor, bool sinMayusculas)
{
    const int i = indiceOError(columna);
    for (qsizetype f = 0; f < m_filas.size(); ++f) {
        const QVariant &v = m_filas[f][i];
        bool igual;
        // Null matches only null. If either side is text, both are compared as text, folded when
        // sinMayusculas is set. Otherwise both are compared as doubles, so 3 and 3.0 match.
        if (v.isNull() || valor.isNull())
            igual = v.isNull() && valor.isNull();
        else if (sinMayusculas && (v.typeId() == QMetaType::QString || valor.typeId() == QMetaType::QString))
            igual = PlegarMayusculas(v.toString()) == PlegarMayusculas(valor.toString());
        else if (v.typeId() == QMetaType::QString || valor.typeId() == QMetaType::QString)
            igual = v.toString() == valor.toString();
        else
            igual = v.toDouble() == valor.toDouble();
        if (igual) {
            m_actual = f;
            return true;
        }
    }
    return false;
}

bool Consulta::hasField(const QString &columna) const
{
    return m_indice.contains(columna.toCaseFolded());
}

int Consulta::fieldIndex(const QString &columna) const
{
    return m_indice.value(columna.toCaseFolded(), -1);
}

int Consulta::indiceOError(const QString &columna) const
{
    const int i = fieldIndex(columna);
    if (i < 0)
        throw ErrorBD(QStringLiteral("No se encuentra el campo \"%1\".").arg(columna));
    return i;
}

QVariant Consulta::value(int indice) const
{
    if (!m_abierta)
        throw ErrorBD(QStringLiteral("La consulta está cerrada."));
    // Past the last row the result is null before the index is checked, so a bad index there
    // raises no error.
    if (eof())
        return QVariant();
    if (indice < 0 || indice >= m_campos.size())
        throw ErrorBD(QStringLiteral("No existe la columna %1.").arg(indice));
    return m_filas[m_actual][indice];
}

QVariant Consulta::value(const QString &columna) const
{
    return value(indiceOError(columna));
}

QVariantList &Consulta::filaActual()
{
    if (eof())
        throw ErrorBD(QStringLiteral("No hay una fila actual."));
    return m_filas[m_actual];
}

bool Consulta::isNull(const QString &columna) const
{
    return value(columna).isNull();
}

int Consulta::asInt(const QString &columna) const
{
    const QVariant v = value(columna);
    // Values are rounded, not truncated: 2.5 gives 3, and the text "7" gives 7.
    return v.isNull() ? 0 : int(qRound64(v.toDouble()));
}

qint64 Consulta::asInt64(const QString &columna) const
{
    const QVariant v = value(columna);
    return v.isNull() ? 0 : v.toLongLong();
}

double Consulta::asDouble(const QString &columna) const
{
    const QVariant v = value(columna);
    return v.isNull() ? 0.0 : v.toDouble();
}

QString Consulta::asString(const QString &columna) const
{
    const QVariant v = value(columna);
    return v.isNull() ? QString() : v.toString();
}

bool Consulta::asBool(const QString &columna) const
{
    const QVariant v = value(columna);
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        bool numero = false;
        const double d = t.toDouble(&numero);
        // For text: "0" is false, " 2 " is true, "TRUE" is true, and "yes" is false.
        return numero ? d != 0 : t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    }
    return v.toDouble() != 0;
}

void AbrirConsulta(Consulta &consulta, const QString &sql, const QVariantList &valores)
{
    consulta.close();
    consulta.setSql(sql, valores);
    consulta.open();
}

QString PrimeraLinea(const QString &texto)
{
    // For "ab\r\ncd" the loop stops at the CR at index 2 and returns "ab"; a text with no break
    // comes back whole.
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (texto[i] == u'\r' || texto[i] == u'\n')
            return texto.left(i);
    return texto;
}

namespace {
QString g_rutaAplicacion;
}

QString RutaAplicacion()
{
    return g_rutaAplicacion;
}

void setRutaAplicacion(const QString &ruta)
{
    g_rutaAplicacion = ruta;
}

} // namespace store
