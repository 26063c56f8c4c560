/*
 * Keeps the one row of the Estado table open through a Tabla and serves reads and writes of its
 * columns. Values the store did not take are kept in m_recordados by case-folded name. They shadow
 * the row on every read until escribir stores that column or open() reads the row again. escribir
 * lets a refused write reach its caller, while recordar swallows it. Both emit cambiado with the
 * column; open emits it with an empty name after rereading the whole row.
 */
#include "Estado.h"

#include "Database.h"
#include "Error.h"

namespace store {

namespace {

const QString kCerrada = QStringLiteral("No hay conexión con la base de datos: la tabla Estado está cerrada.");

bool Iguales(const QVariant &a, const QVariant &b)
{
    // A NULL and a non-NULL value never count as equal, so recording 0 over a NULL column still
    // writes it.
    return a.isNull() == b.isNull() && a == b;
}

} // namespace

Estado::Estado(Database &db, QObject *parent) : QObject(parent), m_db(db), m_tabla(db, QStringLiteral("Estado")) { }

void Estado::open()
{
    // The row as the file holds it now (after a restore, say): what was kept
    // here of the rows before goes.
    m_recordados.clear();
    m_tabla.open();
    if (m_tabla.isEmpty())
        throw ErrorBD(QStringLiteral("La tabla Estado no tiene su fila."));
    emit cambiado(QString());
}

void Estado::close()
{
    m_tabla.close();
}

QVariant Estado::valorActual(const QString &columna) const
{
    if (!m_tabla.isOpen())
        throw ErrorBD(kCerrada);
    const auto recordado = m_recordados.constFind(columna.toCaseFolded());
    return recordado != m_recordados.cend() ? *recordado : m_tabla.value(columna);
}

QVariant Estado::leer(const QString &columna) const
{
    const QVariant v = valorActual(columna);
    return v.isNull() ? QVariant(0) : v;
}

bool Estado::esNulo(const QString &columna) const
{
    return valorActual(columna).isNull();
}

void Estado::escribir(const QString &columna, const QVariant &valor)
{
    if (!m_tabla.isOpen())
        throw ErrorBD(kCerrada);
    m_tabla.setValue(columna, valor);
    m_recordados.remove(columna.toCaseFolded());
    emit cambiado(columna);
}

void Estado::recordar(const QString &columna, const QVariant &valor)
{
    if (Iguales(valorActual(columna), valor))
        return;
    bool guardado = false;
    // On a read-only store no write is tried at all.
    if (!m_db.soloLectura()) {
        try {
            m_tabla.setValue(columna, valor);
            guardado = true;
        } catch (const ErrorBD &) {
            // Kept below: the next change the store takes is stored as usual.
        }
    }
    if (guardado)
        m_recordados.remove(columna.toCaseFolded());
    else
        m_recordados.insert(columna.toCaseFolded(), valor);
    emit cambiado(columna);
}

} // namespace store
