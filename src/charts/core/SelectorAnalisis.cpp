/*
 * Keeps the selector's analysis list and rereads it only on the first call or when the generation
 * the database reports for the Analisis table's ID and name columns has changed.
 */
#include "SelectorAnalisis.h"

#include "store/Database.h"

#include <QSqlQuery>

namespace charts {

bool SelectorAnalisis::actualizar(store::Database &db)
{
    const quint64 generacion
        = db.generacion(QStringLiteral("Analisis"), { QStringLiteral("AnalisisID"), QStringLiteral("AnalisisNombre") });
    if (m_leida && generacion == m_generacion)
        return false;
    // Marked unread before querying, so if the query throws, the next call reads again instead of
    // trusting a half-filled list.
    m_leida = false;
    m_entradas.clear();
    QSqlQuery q = db.ejecutar(QStringLiteral("SELECT AnalisisID, AnalisisNombre FROM Analisis ORDER BY rowid"));
    while (q.next())
        m_entradas.append({ q.value(0).toLongLong(), q.value(1).toString() });
    m_generacion = generacion;
    m_leida = true;
    return true;
}

} // namespace charts
