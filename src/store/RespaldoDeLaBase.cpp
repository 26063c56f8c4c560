// What the backup takes from the store: the rows of each member, and the
// rows it leaves out so that any store, also one holding rows no window can
// show, gives an archive that both restores take back whole.
#include "ArchivoZip.h"
#include "Consulta.h"
#include "Database.h"
#include "Error.h"
#include "Identificadores.h"
#include "NumerosEnArchivos.h"
#include "Respaldo.h"

#include <functional>

namespace store {

namespace {

// The rows a restore takes: numbered within what the windows hold, and each
// scenario of an analysis that goes into the archive.
const QString kAnalisisEnIntervalo = QStringLiteral("AnalisisID BETWEEN 1 AND %1").arg(kMaximoIdentificador);
const QString kEscenarioEnIntervalo = QStringLiteral("EscenarioID BETWEEN 1 AND %1").arg(kMaximoIdentificador);
const QString kEscenarioEscrito = QStringLiteral("%1 AND EscenarioAnalisisID IN (SELECT AnalisisID FROM Analisis "
                                                 "WHERE %2)")
                                      .arg(kEscenarioEnIntervalo, kAnalisisEnIntervalo);

QStringList LineasDe(Database &db, const QString &sql, const QList<CampoRespaldo> &campos,
    const std::function<void(QStringList &)> &ajustar = {})
{
    Consulta consulta(db);
    AbrirConsulta(consulta, sql);
    QStringList lineas;
    lineas.reserve(consulta.recordCount());
    if (consulta.eof())
        return lineas;
    // Each column found once by its name, not once per row.
    QList<int> indices;
    for (const CampoRespaldo &campo : campos) {
        const int indice = consulta.fieldIndex(campo.columna);
        if (indice < 0)
            throw ErrorBD(QStringLiteral("La tabla no tiene la columna %1.").arg(campo.columna));
        indices.append(indice);
    }
    QStringList textos;
    for (; !consulta.eof(); consulta.next()) {
        textos.clear();
        for (qsizetype i = 0; i < campos.size(); ++i)
            textos.append(TextoCampo(consulta.value(indices[i]), campos[i].clase));
        if (ajustar)
            ajustar(textos);
        lineas.append(LineaRespaldo(textos));
    }
    return lineas;
}

// One line per row of the query, made by `linea` from the row.
QStringList Nombrar(Database &db, const QString &sql, const std::function<QString(const Consulta &)> &linea)
{
    Consulta consulta(db);
    AbrirConsulta(consulta, sql);
    QStringList lineas;
    for (; !consulta.eof(); consulta.next())
        lineas.append(linea(consulta));
    return lineas;
}

QString Comillas(const QString &texto)
{
    return QLatin1Char('"') + texto + QLatin1Char('"');
}

struct Miembros {
    QStringList analisis, escenarios, estado, fechas;
};

Miembros LeerMiembros(Database &db, ResultadoRespaldo &resultado)
{
    Miembros m;
    m.analisis
        = LineasDe(db, QStringLiteral("SELECT * FROM Analisis WHERE %1 ORDER BY AnalisisID").arg(kAnalisisEnIntervalo),
            CamposAnalisis());
    m.escenarios
        = LineasDe(db, QStringLiteral("SELECT * FROM Escenarios WHERE %1 ORDER BY EscenarioID").arg(kEscenarioEscrito),
            CamposEscenarios());
    // A selection that no restore takes is written as none, which both keep
    // as they keep an empty one.
    m.estado = LineasDe(db, QStringLiteral("SELECT * FROM Estado ORDER BY rowid"), CamposEstado(), [](QStringList &t) {
        const std::optional<qint64> id = EnteroDeArchivo(t[0]);
        if (id && (*id < 0 || *id > kMaximoIdentificador))
            t[0].clear();
    });

    // A scenario without a date is left out of fechas.txt, so that it comes
    // back without one (NULL), not with the empty text.
    const QSet<QString> conocidas = FechasDeSiembraDeCurvas(db);
    Consulta fechas(db);
    AbrirConsulta(fechas,
        QStringLiteral("SELECT E.EscenarioID, E.EscenarioNombre, E.EscenarioFechaSiembra, A.AnalisisNombre "
                       "FROM Escenarios E JOIN Analisis A ON A.AnalisisID = E.EscenarioAnalisisID "
                       "WHERE %1 AND E.EscenarioFechaSiembra IS NOT NULL ORDER BY E.EscenarioID")
            .arg(kEscenarioEscrito));
    for (; !fechas.eof(); fechas.next()) {
        const QString id = fechas.asString(QStringLiteral("EscenarioID"));
        const QString fecha = fechas.asString(QStringLiteral("EscenarioFechaSiembra"));
        if (FechaDeSiembraAdmitida(fecha, conocidas))
            m.fechas.append(LineaRespaldo({ id, fecha }));
        else
            resultado.sinFecha.append(
                QStringLiteral("%1 (escenario %2, del análisis %3), con la fecha %4")
                    .arg(Comillas(fechas.asString(QStringLiteral("EscenarioNombre"))), id,
                        Comillas(fechas.asString(QStringLiteral("AnalisisNombre"))), Comillas(fecha)));
    }

    resultado.sinAnalisis = Nombrar(db,
        QStringLiteral("SELECT EscenarioID, EscenarioNombre, EscenarioAnalisisID FROM Escenarios "
                       "WHERE %1 AND (EscenarioAnalisisID IS NULL "
                       "OR EscenarioAnalisisID NOT IN (SELECT AnalisisID FROM Analisis)) ORDER BY EscenarioID")
            .arg(kEscenarioEnIntervalo),
        [](const Consulta &e) {
            return QStringLiteral("%1 (escenario %2, %3)")
                .arg(Comillas(e.asString(QStringLiteral("EscenarioNombre"))), e.asString(QStringLiteral("EscenarioID")),
                    e.isNull(QStringLiteral("EscenarioAnalisisID"))
                        ? QStringLiteral("sin análisis")
                        : QStringLiteral("del análisis %1").arg(e.asString(QStringLiteral("EscenarioAnalisisID"))));
        });
    resultado.fueraDeIntervalo = Nombrar(db,
        QStringLiteral("SELECT AnalisisID, AnalisisNombre FROM Analisis WHERE NOT (%1) ORDER BY AnalisisID")
            .arg(kAnalisisEnIntervalo),
        [](const Consulta &a) {
            return QStringLiteral("el análisis %1 (número %2)")
                .arg(Comillas(a.asString(QStringLiteral("AnalisisNombre"))), a.asString(QStringLiteral("AnalisisID")));
        });
    resultado.fueraDeIntervalo += Nombrar(db,
        QStringLiteral("SELECT EscenarioID, EscenarioNombre, EscenarioAnalisisID FROM Escenarios "
                       "WHERE NOT (%1) OR EscenarioAnalisisID IN (SELECT AnalisisID FROM Analisis WHERE NOT (%2)) "
                       "ORDER BY EscenarioID")
            .arg(kEscenarioEnIntervalo, kAnalisisEnIntervalo),
        [](const Consulta &e) {
            return QStringLiteral("el escenario %1 (número %2, del análisis %3)")
                .arg(Comillas(e.asString(QStringLiteral("EscenarioNombre"))), e.asString(QStringLiteral("EscenarioID")),
                    e.asString(QStringLiteral("EscenarioAnalisisID")));
        });
    return m;
}

} // namespace

bool ResultadoRespaldo::completo() const
{
    return sinAnalisis.isEmpty() && fueraDeIntervalo.isEmpty() && sinFecha.isEmpty();
}

QSet<QString> FechasDeSiembraDeCurvas(Database &db)
{
    QSet<QString> fechas;
    db.recorrer(QStringLiteral("SELECT DISTINCT curvafechasiembra FROM Curvas WHERE curvafechasiembra IS NOT NULL"),
        [&](const Database::FilaCruda &fila) { fechas.insert(fila.texto(0)); });
    return fechas;
}

bool FechaDeSiembraAdmitida(const QString &fecha, const QSet<QString> &conocidas)
{
    return fecha.isEmpty() || conocidas.contains(fecha);
}

QString NombreArchivoRespaldo(const QString &elegido)
{
    // The archive is always a .zip; a name that already says so is kept,
    // rather than written as "copia.zip.zip".
    if (elegido.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
        return elegido;
    return elegido + QStringLiteral(".zip");
}

ResultadoRespaldo GuardarRespaldo(Database &db, const QString &archivoZip)
{
    // Everything is read before the archive is written, so a failing query
    // leaves nothing behind; read in one transaction, so that no other
    // program's change falls between the members.
    ResultadoRespaldo resultado;
    Miembros m;
    {
        Transaccion lectura(db);
        m = LeerMiembros(db, resultado);
        lectura.confirmar(); // nothing was changed: ended without a rollback, which forgets what was derived
    }
    CrearZip(archivoZip,
        { { kArchivoAnalisis, CodificarRespaldo(m.analisis) }, { kArchivoEscenarios, CodificarRespaldo(m.escenarios) },
            { kArchivoEstado, CodificarRespaldo(m.estado) }, { kArchivoFechas, CodificarRespaldo(m.fechas) } });
    return resultado;
}

} // namespace store
