#include "Estado.h"

#include "Error.h"

namespace store {

Estado::Estado(Database &db, QObject *parent) : QObject(parent), m_tabla(db, QStringLiteral("Estado")) { }

void Estado::open()
{
    m_tabla.open();
    if (m_tabla.isEmpty())
        throw ErrorBD(QStringLiteral("La tabla Estado no tiene su fila."));
    emit cambiado(QString());
}

void Estado::close()
{
    m_tabla.close();
}

QVariant Estado::leer(const QString &columna) const
{
    if (!m_tabla.isOpen())
        throw ErrorBD(QStringLiteral("No hay conexión con la base de datos: la tabla Estado está cerrada."));
    const QVariant v = m_tabla.value(columna);
    return v.isNull() ? QVariant(0) : v;
}

bool Estado::esNulo(const QString &columna) const
{
    if (!m_tabla.isOpen())
        throw ErrorBD(QStringLiteral("No hay conexión con la base de datos: la tabla Estado está cerrada."));
    return m_tabla.value(columna).isNull();
}

void Estado::escribir(const QString &columna, const QVariant &valor)
{
    if (!m_tabla.isOpen())
        throw ErrorBD(QStringLiteral("No hay conexión con la base de datos: la tabla Estado está cerrada."));
    m_tabla.setValue(columna, valor);
    emit cambiado(columna);
}

} // namespace store
