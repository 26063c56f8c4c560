/*
 * Reads and writes the rows of Escenarios for one analysis and gives the texts of the scenario
 * codes. Every read of whole rows selects the columns in kCampos and turns the current row into an
 * Escenario through EscenarioDeFila. Each write puts its check that the analysis is still stored
 * inside the same SQL statement. When no row was touched, it throws BorradoFuera and then looks at
 * the store again to tell the window whether the analysis or only the scenario was lost. Inserts
 * and updates turn an empty cultivarId into an SQL NULL.
 */
#include "Escenarios.h"

#include "Analisis.h"
#include "store/Consulta.h"
#include "store/Database.h"
#include "store/Identificadores.h"
#include "store/Plegado.h"

#include <QSqlQuery>

namespace analisis {

namespace {

// The column list shared by UltimoEscenario and LeerEscenario, so that EscenarioDeFila finds every
// column it reads in either query.
const QString kCampos = QStringLiteral(
    "EscenarioID, EscenarioAnalisisID, EscenarioNombre, EscenarioNucleoID, EscenarioSerieCodigo, "
    "EscenarioToposecuenciaID, EscenarioPosicionEnTopo, EscenarioCultivarID, EscenarioCondicionHidrica, "
    "EscenarioModEnfermedad, EscenarioModFosforo, EscenarioModAzufre, EscenarioFechaSiembra");

// Only the first row of the result is turned into a scenario; a result with no rows gives an empty
// optional.
std::optional<Escenario> Primero(store::Database &db, const QString &sql, const QVariantList &valores)
{
    store::Consulta q(db);
    store::AbrirConsulta(q, sql, valores);
    if (q.isEmpty())
        return std::nullopt;
    return EscenarioDeFila(q);
}

// Bounds-checked lookup: any index below 0 or past the end gives an empty text instead of failing.
QString Texto(const QStringList &textos, int indice)
{
    return indice >= 0 && indice < textos.size() ? textos.at(indice) : QString();
}

} // namespace

QString NombreEscenarioNumero(int numero)
{
    return QStringLiteral("Escenario %1").arg(numero);
}

// Counts the analysis's rows and adds one: with two scenarios stored the proposal is "Escenario
// 3". The "> 0" condition makes an analysis not yet stored (0) count none, so it gets "Escenario
// 1".
QString NombrePropuestoEscenario(store::Database &db, int analisisId)
{
    const int cantidad = db.escalar(QStringLiteral("SELECT count(EscenarioID) FROM Escenarios "
                                                   "WHERE EscenarioAnalisisID = ? AND EscenarioAnalisisID > 0"),
                               { analisisId })
                             .toInt();
    return NombreEscenarioNumero(cantidad + 1);
}

// The highest EscenarioID is taken as the latest stored, since rows come back in descending key
// order and only the first is kept.
std::optional<Escenario> UltimoEscenario(store::Database &db, int analisisId)
{
    return Primero(db,
        QStringLiteral("SELECT %1 FROM Escenarios WHERE EscenarioAnalisisID = ? AND EscenarioAnalisisID > 0 "
                       "ORDER BY EscenarioID DESC LIMIT 1")
            .arg(kCampos),
        { analisisId });
}

std::optional<Escenario> LeerEscenario(store::Database &db, int escenarioId)
{
    return Primero(db, QStringLiteral("SELECT %1 FROM Escenarios WHERE EscenarioID = ?").arg(kCampos), { escenarioId });
}

// An analysis not yet stored has no rows to clash with, so no query is run.
bool NombreEscenarioRepetido(store::Database &db, int analisisId, const QString &nombre, int excluirId)
{
    if (analisisId == 0)
        return false;
    // LIKE with an escaped pattern compares the whole name with no wildcards. excluirId leaves out
    // the row being renamed, so it does not clash with its own stored name. Any returned key makes
    // the QVariant valid and means a clash.
    return db
        .escalar(QStringLiteral("SELECT EscenarioID FROM Escenarios WHERE EscenarioNombre LIKE ? ESCAPE '\\' "
                                "AND EscenarioAnalisisID = ? AND EscenarioID <> ? LIMIT 1"),
            { store::PatronLiteral(nombre), analisisId, excluirId })
        .isValid();
}

// Only the user's choices are compared: id and analisisId are copied from the stored row. An empty
// cultivar takes the stored one, because ModificarEscenario would keep it. For example, choices
// equal to the stored ones except for an empty cultivar still compare equal.
bool MismasElecciones(const Escenario &elegido, const Escenario &guardado)
{
    Escenario comparado = elegido;
    comparado.id = guardado.id;
    comparado.analisisId = guardado.analisisId;
    if (!comparado.cultivarId)
        comparado.cultivarId = guardado.cultivarId;
    return comparado == guardado;
}

// analisisId is bound twice: once as the value of the new column and once for the EXISTS test. An
// empty cultivarId is bound as a null Int, which stores NULL.
int InsertarEscenario(store::Database &db, const Escenario &e)
{
    store::ComprobarIdentificadorLibre(
        db, QStringLiteral("Escenarios"), QStringLiteral("EscenarioID"), QStringLiteral("escenarios"));
    // The analysis is looked for by the statement that stores the row, so
    // that no other copy or program can delete it in between.
    const QSqlQuery insercion = db.ejecutar(
        QStringLiteral("INSERT INTO Escenarios (EscenarioNucleoID, EscenarioSerieCodigo, EscenarioToposecuenciaID, "
                       "EscenarioPosicionEnTopo, EscenarioNombre, EscenarioCultivarID, EscenarioCondicionHidrica, "
                       "EscenarioModEnfermedad, EscenarioModFosforo, EscenarioModAzufre, EscenarioFechaSiembra, "
                       "EscenarioAnalisisID) SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? "
                       "WHERE EXISTS (SELECT 1 FROM Analisis WHERE AnalisisID = ?)"),
        { e.nucleoId, e.serieCodigo, e.toposecuenciaId, e.posicionEnTopo, e.nombre,
            e.cultivarId ? QVariant(*e.cultivarId) : QVariant(QMetaType(QMetaType::Int)), e.condicionHidrica,
            e.modEnfermedad, e.modFosforo, e.modAzufre, e.fechaSiembra, e.analisisId, e.analisisId });
    // INSERT ... SELECT ... WHERE EXISTS inserts no row when the analysis is gone, so zero
    // affected rows means the analysis was deleted.
    if (insercion.numRowsAffected() < 1)
        throw BorradoFuera(BorradoFuera::Fila::Analisis, QString());
    // The key of the row just inserted, read from the same connection right after the insert.
    return store::IdentificadorInsertado(db);
}

void ModificarEscenario(store::Database &db, const Escenario &e)
{
    // COALESCE keeps the stored cultivar when none was matched. The row is
    // changed only while its analysis is stored: a scenario left without one
    // could be shown by no window.
    const QSqlQuery cambio = db.ejecutar(
        QStringLiteral("UPDATE Escenarios SET EscenarioNucleoID = ?, EscenarioSerieCodigo = ?, "
                       "EscenarioToposecuenciaID = ?, EscenarioPosicionEnTopo = ?, EscenarioNombre = ?, "
                       "EscenarioCultivarID = COALESCE(?, EscenarioCultivarID), EscenarioCondicionHidrica = ?, "
                       "EscenarioModEnfermedad = ?, EscenarioModFosforo = ?, EscenarioModAzufre = ?, "
                       "EscenarioFechaSiembra = ? WHERE EscenarioID = ? "
                       "AND EXISTS (SELECT 1 FROM Analisis WHERE AnalisisID = Escenarios.EscenarioAnalisisID)"),
        { e.nucleoId, e.serieCodigo, e.toposecuenciaId, e.posicionEnTopo, e.nombre,
            e.cultivarId ? QVariant(*e.cultivarId) : QVariant(QMetaType(QMetaType::Int)), e.condicionHidrica,
            e.modEnfermedad, e.modFosforo, e.modAzufre, e.fechaSiembra, e.id });
    // Gone with its analysis, or left behind by it: the analysis is what the window lost.
    if (cambio.numRowsAffected() < 1)
        throw BorradoFuera(LeerEscenario(db, e.id) || !ExisteAnalisis(db, e.analisisId) ? BorradoFuera::Fila::Analisis
                                                                                        : BorradoFuera::Fila::Escenario,
            QString());
}

// Both the scenario key and its analysis must match, so a key that belongs to another analysis
// removes nothing. analisisId is bound twice, once for each test.
void BorrarEscenario(store::Database &db, int analisisId, int escenarioId)
{
    // A window deleting a row deleted elsewhere, or one its analysis left
    // behind, acts on what it no longer shows: the user is told instead.
    const QSqlQuery borrado
        = db.ejecutar(QStringLiteral("DELETE FROM Escenarios WHERE EscenarioID = ? AND EscenarioAnalisisID = ? "
                                     "AND EXISTS (SELECT 1 FROM Analisis WHERE AnalisisID = ?)"),
            { escenarioId, analisisId, analisisId });
    // When the analysis still exists, only the scenario was lost. Otherwise the window is told
    // about the analysis, since that is the larger loss.
    if (borrado.numRowsAffected() < 1)
        throw BorradoFuera(
            ExisteAnalisis(db, analisisId) ? BorradoFuera::Fila::Escenario : BorradoFuera::Fila::Analisis, QString());
}

// Correlated subqueries rather than joins keep every scenario row even when a lookup finds
// nothing; the named column is then NULL. LIMIT 1 makes each subquery give at most one value.
// Among series that share a code, the first by SerieOrden, then SerieID, names it. NULL modifier
// codes are compared as 0.
void AbrirEscenariosDeAnalisis(store::Consulta &consulta, int analisisId)
{
    store::AbrirConsulta(consulta,
        QStringLiteral(
            "SELECT E.*, "
            "(SELECT NucleoNombre FROM Nucleos WHERE NucleoID = E.EscenarioNucleoID LIMIT 1) AS NombreNucleo, "
            "(SELECT ToposecuenciaNombre FROM Toposecuencias WHERE ToposecuenciaID = E.EscenarioToposecuenciaID "
            "LIMIT 1) AS NombreUnidadPaisaje, "
            "(SELECT SerieNombre FROM Series WHERE SerieCodigo = E.EscenarioSerieCodigo "
            "ORDER BY SerieOrden, SerieID LIMIT 1) AS NombreSerie, "
            "(SELECT CultivarDescripcion FROM Cultivares WHERE CultivarID = E.EscenarioCultivarID LIMIT 1) "
            "AS NombreCultivar, "
            "(SELECT Descripcion FROM DetalleModificadores "
            "WHERE CodigoEnfermedad = COALESCE(E.EscenarioModEnfermedad, 0) "
            "AND CodigoFosforo = COALESCE(E.EscenarioModFosforo, 0) "
            "AND CodigoAzufre = COALESCE(E.EscenarioModAzufre, 0) LIMIT 1) AS DetalleModificadores "
            "FROM Escenarios E WHERE E.EscenarioAnalisisID = ? AND E.EscenarioAnalisisID > 0 "
            "ORDER BY E.EscenarioID"),
        { analisisId });
}

// Field names must match kCampos or the columns of E.* in AbrirEscenariosDeAnalisis. A NULL
// cultivar leaves cultivarId empty rather than reading it as a number.
Escenario EscenarioDeFila(const store::Consulta &q)
{
    Escenario e;
    e.id = q.asInt(QStringLiteral("EscenarioID"));
    e.analisisId = q.asInt(QStringLiteral("EscenarioAnalisisID"));
    e.nombre = q.asString(QStringLiteral("EscenarioNombre"));
    e.nucleoId = q.asInt(QStringLiteral("EscenarioNucleoID"));
    e.serieCodigo = q.asInt(QStringLiteral("EscenarioSerieCodigo"));
    e.toposecuenciaId = q.asInt(QStringLiteral("EscenarioToposecuenciaID"));
    e.posicionEnTopo = q.asInt(QStringLiteral("EscenarioPosicionEnTopo"));
    if (!q.isNull(QStringLiteral("EscenarioCultivarID")))
        e.cultivarId = q.asInt(QStringLiteral("EscenarioCultivarID"));
    e.condicionHidrica = q.asInt(QStringLiteral("EscenarioCondicionHidrica"));
    e.modEnfermedad = q.asInt(QStringLiteral("EscenarioModEnfermedad"));
    e.modFosforo = q.asInt(QStringLiteral("EscenarioModFosforo"));
    e.modAzufre = q.asInt(QStringLiteral("EscenarioModAzufre"));
    e.fechaSiembra = q.asString(QStringLiteral("EscenarioFechaSiembra"));
    return e;
}

// Each list is built once on its first call and shared by every later call; index order is code
// order.
const QStringList &TextosCondicionHidrica()
{
    static const QStringList textos { QStringLiteral("Húmedo"), QStringLiteral("Moderadamente húmedo"),
        QStringLiteral("Seco") };
    return textos;
}

const QStringList &TextosModEnfermedad()
{
    static const QStringList textos { QStringLiteral("Sin enfermedades"), QStringLiteral("Ataques leves"),
        QStringLiteral("Ataques medios"), QStringLiteral("Ataques severos") };
    return textos;
}

const QStringList &TextosModFosforo()
{
    static const QStringList textos { QStringLiteral("mayor a 15 ppm"), QStringLiteral("entre 10 y 15 ppm"),
        QStringLiteral("menor a 10 ppm") };
    return textos;
}

const QStringList &TextosModAzufre()
{
    static const QStringList textos { QStringLiteral("Sin deterioro"), QStringLiteral("Con deterioro") };
    return textos;
}

// Water condition codes start at 1, so the index is one less: code 1 gives "Húmedo", and code 0
// gives index -1 and an empty text.
QString TextoCondicionHidrica(int codigo)
{
    return Texto(TextosCondicionHidrica(), codigo - 1);
}

QString TextoModEnfermedad(int codigo)
{
    // Modifier codes start at 0 and index the list directly: TextoModAzufre(2) falls past the two
    // entries and gives an empty text.
    return Texto(TextosModEnfermedad(), codigo);
}

QString TextoModFosforo(int codigo)
{
    return Texto(TextosModFosforo(), codigo);
}

QString TextoModAzufre(int codigo)
{
    return Texto(TextosModAzufre(), codigo);
}

} // namespace analisis
