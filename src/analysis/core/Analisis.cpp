/*
 * Reads, creates, renames, annotates and deletes rows of the Analisis table, and rewrites the line
 * breaks of their texts. The list is sorted in Spanish dictionary order, ignoring case, rather
 * than in SQLite's code-point order. A rename or a change of observations that touches no row
 * throws BorradoFuera, whose text tells the user that nothing was saved. Deleting an analysis
 * removes its scenarios, the analysis and the state row's reference to it in one transaction, then
 * brings the in-memory Estado in line. The line helpers split on CRLF, CR or LF and join again
 * with CRLF.
 */
#include "Analisis.h"

#include "store/Consulta.h"
#include "store/Database.h"
#include "store/Estado.h"
#include "store/Identificadores.h"

#include <QCollator>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>
#include <vector>

namespace analisis {

QString NombreAnalisisNumero(int numero)
{
    return QStringLiteral("Análisis %1").arg(numero);
}

// The number is the row count plus one, not the highest ID plus one: with three analyses stored
// the proposal is "Análisis 4", whatever their names or IDs.
QString NombrePropuestoAnalisis(store::Database &db)
{
    const int cantidad = db.escalar(QStringLiteral("SELECT count(AnalisisID) FROM Analisis")).toInt();
    return NombreAnalisisNumero(cantidad + 1);
}

QList<DatosAnalisis> ListaAnalisis(store::Database &db)
{
    // SQLite orders texts by code point; a reader expects the dictionary order.
    // Each name's collation key is made once, so that sorting thousands of
    // analyses compares bytes; equal keys keep the order of code point and key.
    QCollator orden { QLocale(QLocale::Spanish) };
    orden.setCaseSensitivity(Qt::CaseInsensitive);
    struct Fila {
        QCollatorSortKey clave;
        DatosAnalisis datos;
    };
    std::vector<Fila> filas;
    QSqlQuery q = db.ejecutar(QStringLiteral(
        "SELECT AnalisisID, AnalisisNombre, AnalisisObservaciones FROM Analisis ORDER BY AnalisisNombre, AnalisisID"));
    while (q.next()) {
        // A null ID becomes 0; any other is read as a double and rounded, so a stored 7.0 still
        // gives 7.
        DatosAnalisis d { q.value(0).isNull() ? 0 : int(qRound64(q.value(0).toDouble())), q.value(1).toString(),
            q.value(2).toString() };
        QCollatorSortKey clave = orden.sortKey(d.nombre);
        filas.push_back({ std::move(clave), std::move(d) });
    }
    // The SQL order (name by code point, then ID) survives among equal keys because the sort is
    // stable, so "lote 2" and "Lote 2", equal when case is ignored, keep their code-point order.
    std::stable_sort(
        filas.begin(), filas.end(), [](const Fila &a, const Fila &b) { return a.clave.compare(b.clave) < 0; });
    QList<DatosAnalisis> lista;
    lista.reserve(qsizetype(filas.size()));
    for (Fila &f : filas)
        lista.append(std::move(f.datos));
    return lista;
}

// When no row has this ID the query is empty and the fields keep DatosAnalisis's own defaults.
DatosAnalisis LeerAnalisis(store::Database &db, int analisisId)
{
    store::Consulta q(db);
    store::AbrirConsulta(q,
        QStringLiteral("SELECT AnalisisID, AnalisisNombre, AnalisisObservaciones FROM Analisis "
                       "WHERE AnalisisID = ?"),
        { analisisId });
    DatosAnalisis datos;
    if (!q.isEmpty()) {
        datos.id = q.asInt(QStringLiteral("AnalisisID"));
        datos.nombre = q.asString(QStringLiteral("AnalisisNombre"));
        datos.observaciones = q.asString(QStringLiteral("AnalisisObservaciones"));
    }
    return datos;
}

int InsertarAnalisis(store::Database &db, const QString &nombre, const QString &observaciones)
{
    // Runs before the insert, so the row is added only once that check has returned; the new ID is
    // then read from the connection.
    store::ComprobarIdentificadorLibre(
        db, QStringLiteral("Analisis"), QStringLiteral("AnalisisID"), QStringLiteral("análisis"));
    db.EjecutarConsulta(QStringLiteral("INSERT INTO Analisis (AnalisisNombre, AnalisisObservaciones) VALUES (?, ?)"),
        { nombre, observaciones });
    return store::IdentificadorInsertado(db);
}

namespace {

// What the user typed for an analysis deleted elsewhere is stored nowhere:
// they are told so rather than left to believe it kept.
void ComprobarAnalisisCambiado(const QSqlQuery &cambio)
{
    // An UPDATE whose WHERE finds no row affects 0 rows; that is taken to mean the analysis was
    // deleted from outside this window.
    if (cambio.numRowsAffected() < 1)
        throw BorradoFuera(BorradoFuera::Fila::Analisis, QString());
}

} // namespace

void CambiarNombreAnalisis(store::Database &db, int analisisId, const QString &nombre)
{
    ComprobarAnalisisCambiado(db.ejecutar(
        QStringLiteral("UPDATE Analisis SET AnalisisNombre = ? WHERE AnalisisID = ?"), { nombre, analisisId }));
}

void CambiarObservacionesAnalisis(store::Database &db, int analisisId, const QString &observaciones)
{
    ComprobarAnalisisCambiado(
        db.ejecutar(QStringLiteral("UPDATE Analisis SET AnalisisObservaciones = ? WHERE AnalisisID = ?"),
            { observaciones, analisisId }));
}

void BorrarAnalisis(store::Database &db, store::Estado &estado, int analisisId)
{
    {
        // The scenarios go first, then the analysis, then the state row's reference; the three are
        // confirmed together only when all have run.
        store::Transaccion transaccion(db);
        db.EjecutarConsulta(QStringLiteral("DELETE FROM Escenarios WHERE EscenarioAnalisisID = ?"), { analisisId });
        db.EjecutarConsulta(QStringLiteral("DELETE FROM Analisis WHERE AnalisisID = ?"), { analisisId });
        db.EjecutarConsulta(QStringLiteral("UPDATE Estado SET AnalisisId = 0 WHERE AnalisisId = ?"), { analisisId });
        transaccion.confirmar();
    }
    // The state row keeps a copy of its values; bring it in line with the file.
    if (estado.isOpen() && estado.analisisId() == analisisId)
        estado.setAnalisisId(0);
}

bool TieneEscenarios(store::Database &db, int analisisId)
{
    // A row found gives a valid value and no row an invalid one, so the scenario's ID itself is
    // never looked at.
    return db
        .escalar(
            QStringLiteral("SELECT EscenarioID FROM Escenarios WHERE EscenarioAnalisisID = ? LIMIT 1"), { analisisId })
        .isValid();
}

bool ExisteAnalisis(store::Database &db, int analisisId)
{
    return db.escalar(QStringLiteral("SELECT 1 FROM Analisis WHERE AnalisisID = ?"), { analisisId }).isValid();
}

QString TextoBorradoFuera(BorradoFuera::Fila fila, const QString &nombre)
{
    const bool esAnalisis = fila == BorradoFuera::Fila::Analisis;
    const QString cual = (esAnalisis ? QStringLiteral("El análisis") : QStringLiteral("El escenario"))
        + (nombre.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(nombre));
    return QStringLiteral("%1 ya no está en la base de datos: se borró fuera de esta ventana, desde otra copia de "
                          "Surcador u otro programa.")
        .arg(cual);
}

// The message adds " No se guardó nada." to the shared text; m_fila keeps whether an analysis or a
// scenario was lost.
BorradoFuera::BorradoFuera(Fila fila, const QString &nombre)
    : store::ErrorBD(TextoBorradoFuera(fila, nombre) + QStringLiteral(" No se guardó nada.")), m_fila(fila)
{
}

namespace {
QStringList Lineas(const QString &texto)
{
    // An empty text has no lines at all, rather than one empty line.
    if (texto.isEmpty())
        return {};
    static const QRegularExpression fin(QStringLiteral("\r\n|\r|\n"));
    QStringList lineas = texto.split(fin);
    // One trailing line break does not make a last empty line: "a\r\nb\n" gives ["a", "b"], and
    // "\n" gives [""].
    if (lineas.size() > 1 && lineas.last().isEmpty())
        lineas.removeLast();
    return lineas;
}
} // namespace

// Every line, the last included, ends in CRLF: "a\nb" gives "a\r\nb\r\n", and an empty text stays
// empty.
QString TextoConLineas(const QString &texto)
{
    QString resultado;
    for (const QString &linea : Lineas(texto))
        resultado += linea + QStringLiteral("\r\n");
    return resultado;
}

QString TextoUnido(const QString &texto)
{
    static const QRegularExpression fin(QStringLiteral("\r\n|\r|\n"));
    // Unlike TextoConLineas, this adds no final break and drops none: "a\nb" gives "a\r\nb", and
    // "a\nb\n" gives "a\r\nb\r\n".
    return texto.isEmpty() ? QString() : texto.split(fin).join(QStringLiteral("\r\n"));
}

} // namespace analisis
