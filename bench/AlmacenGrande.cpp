/*
 * Builds benchmark stores by copying the installed sample database and growing it to a requested
 * size. Curves are grown first by adding nuclei that copy the curves of the first-listed nucleus;
 * then analyses are added, each with scenarios drawn from the soil choices the maps list. Both
 * steps run inside a single transaction on the copy. AlmacenParaMedir caches each generated store
 * in one temporary folder per process, so repeated requests for the same size reuse the same file.
 */
#include "AlmacenGrande.h"

#include "analysis/core/Analisis.h"
#include "analysis/core/Escenarios.h"
#include "store/Consulta.h"
#include "store/Database.h"
#include "store/Error.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace bench {

namespace {

// One row of the maps: the nucleus, soil series, toposequence and position that a scenario may
// take together.
struct Eleccion {
    int nucleo, serie, toposecuencia, posicion;
};

// Nucleus, landscape unit, position and soil series as the maps offer them.
QList<Eleccion> EleccionesDeLosMapas(store::Database &db)
{
    store::Consulta q(db);
    store::AbrirConsulta(q,
        QStringLiteral("SELECT T.ToposecuenciaNucleoID, X.SerieCodigo, T.ToposecuenciaID, X.OrdenEnToposec "
                       "FROM Toposecuencias T JOIN SeriesXToposecuencia X ON X.ToposecuenciaID = T.ToposecuenciaID "
                       "ORDER BY 1, 3, 4, 2"));
    QList<Eleccion> lista;
    // The ORDER BY keeps the list in a fixed order, so the modulo picks in AgregarAnalisis choose
    // the same rows on every run.
    for (q.first(); !q.eof(); q.next())
        lista.append({ q.asInt(QStringLiteral("ToposecuenciaNucleoID")), q.asInt(QStringLiteral("SerieCodigo")),
            q.asInt(QStringLiteral("ToposecuenciaID")), q.asInt(QStringLiteral("OrdenEnToposec")) });
    return lista;
}

void AgregarCurvas(store::Database &db, int total)
{
    // Recounted after each nucleus, so the loop stops as soon as the table holds `total` curves;
    // when it already holds that many, nothing is added.
    int actuales = db.escalar(QStringLiteral("SELECT count(*) FROM Curvas")).toInt();
    const QString modelo
        = db.escalar(QStringLiteral("SELECT CurvaNucleo FROM Curvas ORDER BY CurvaID LIMIT 1")).toString();
    // New nuclei take ids above the highest existing one, so they never collide with the sample's.
    int siguienteNucleo = db.escalar(QStringLiteral("SELECT max(NucleoID) FROM Nucleos")).toInt() + 1;
    for (int n = 1; actuales < total; ++n, ++siguienteNucleo) {
        const QString nombre = QStringLiteral("Núcleo agregado %1").arg(n);
        db.EjecutarConsulta(
            QStringLiteral("INSERT INTO Nucleos (NucleoID, NucleoNombre, NucleoImg350) VALUES (?, ?, '')"),
            { siguienteNucleo, nombre });
        // The coefficients move a little from nucleus to nucleus.
        db.EjecutarConsulta(
            QStringLiteral("INSERT INTO Curvas (CurvaNucleo, CurvaCultivar, CurvaCondicionHidrica, CurvaSerie, "
                           "CurvaCurva, CurvaValorA, CurvaValorB, CurvaValorC, curvafechasiembra) "
                           "SELECT ?, CurvaCultivar, CurvaCondicionHidrica, CurvaSerie, CurvaCurva, CurvaValorA + ?, "
                           "CurvaValorB, CurvaValorC, curvafechasiembra FROM Curvas WHERE CurvaNucleo = ? "
                           "ORDER BY CurvaID LIMIT ?"),
            { nombre, n % 50, modelo, total - actuales });
        actuales = db.escalar(QStringLiteral("SELECT count(*) FROM Curvas")).toInt();
    }
}

void AgregarAnalisis(store::Database &db, const TamanoAlmacen &tamano)
{
    const QList<Eleccion> elecciones = EleccionesDeLosMapas(db);
    if (elecciones.isEmpty())
        throw store::ErrorBD(QStringLiteral("La base de muestra no tiene elecciones en sus mapas."));
    const QVariant fertilizante = db.escalar(QStringLiteral("SELECT min(ID) FROM Fertilizantes"));
    const QList<QVariant> cultivares = [&] {
        QList<QVariant> l;
        store::Consulta q(db);
        store::AbrirConsulta(q, QStringLiteral("SELECT CultivarID FROM Cultivares ORDER BY CultivarID"));
        for (q.first(); !q.eof(); q.next())
            l.append(q.value(QStringLiteral("CultivarID")));
        return l;
    }();
    int cuenta = db.escalar(QStringLiteral("SELECT count(*) FROM Analisis")).toInt();
    // Numbering starts after the analyses already present: with 3 in the sample and
    // tamano.analisis 10, i runs from 4 to 10 and adds seven "Análisis N".
    for (int i = cuenta + 1; cuenta < tamano.analisis; ++i, ++cuenta) {
        const int id = analisis::InsertarAnalisis(db, analisis::NombreAnalisisNumero(i),
            analisis::TextoConLineas(QStringLiteral("Lote %1 de la chacra\nSiembra directa sobre soja\nMuestreo de "
                                                    "nitratos en macollaje")
                                         .arg(i)));
        // What the chart window stores once the user has chosen them.
        db.EjecutarConsulta(QStringLiteral("UPDATE Analisis SET AnalisisFertilizanteID = ?, AnalisisCostoFertTn = ?, "
                                           "AnalisisNDispRef = ?, AnalisisMinimoGrano = 10, AnalisisMaximoGrano = 20, "
                                           "AnalisisMinimoFert = 10, AnalisisMaximoFert = 20 WHERE AnalisisID = ?"),
            { fertilizante, 560, 60, id });
        for (int e = 0; e < tamano.escenariosPorAnalisis; ++e) {
            // Spreads scenarios over the map choices: for i = 4 and 5 choices, e = 0..4 picks
            // indices 3, 4, 0, 1, 2.
            const Eleccion &el = elecciones[(i * 7 + e) % elecciones.size()];
            analisis::Escenario escenario;
            escenario.analisisId = id;
            escenario.nombre = analisis::NombreEscenarioNumero(e + 1);
            escenario.nucleoId = el.nucleo;
            escenario.serieCodigo = el.serie;
            escenario.toposecuenciaId = el.toposecuencia;
            escenario.posicionEnTopo = el.posicion;
            // qMax(1, ...) avoids a modulo by zero; with no cultivars, value() yields an empty
            // QVariant, which gives id 0.
            escenario.cultivarId = cultivares.value((i + e) % qMax(1, int(cultivares.size()))).toInt();
            // Cycles the water condition through 1, 2, 3 across the scenarios.
            escenario.condicionHidrica = 1 + e % 3;
            analisis::InsertarEscenario(db, escenario);
        }
        // Every curve shown, as the user ticks them in the chart window's grid.
        db.EjecutarConsulta(QStringLiteral("UPDATE Escenarios SET EscenarioP80 = 1, EscenarioProm = 1, "
                                           "EscenarioP20 = 1, EscenarioIncremento = 1, EscenarioMargen = 1 "
                                           "WHERE EscenarioAnalisisID = ?"),
            { id });
    }
}

} // namespace

void GenerarAlmacen(const QString &origen, const QString &destino, const TamanoAlmacen &tamano)
{
    // QFile::copy does not overwrite, so any earlier file at destino is removed first.
    QFile::remove(destino);
    if (!QFile::copy(origen, destino))
        throw store::ErrorBD(QStringLiteral("No se puede copiar \"%1\" en \"%2\".").arg(origen, destino));
    // The copy keeps the source's permissions; this makes it writable even when the installed
    // sample is read-only.
    QFile(destino).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    store::Database db;
    db.setArchivo(destino);
    db.conectar();
    // Both growth steps share this transaction, which is confirmed only after both return.
    store::Transaccion transaccion(db);
    AgregarCurvas(db, tamano.curvas);
    AgregarAnalisis(db, tamano);
    transaccion.confirmar();
}

QString AlmacenDeMuestra()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/surcador2.db");
}

QString AlmacenParaMedir(const QString &dado, const TamanoAlmacen &tamano)
{
    if (!dado.isEmpty())
        return dado;
    // Static, so the folder is made on the first call and removed only when the program exits.
    static std::unique_ptr<QTemporaryDir> carpeta;
    if (!carpeta)
        carpeta = std::make_unique<QTemporaryDir>();
    // The name carries all three sizes, for example almacen-10-2025-5.db for the defaults, so
    // different sizes never share a file.
    const QString archivo = carpeta->filePath(QStringLiteral("almacen-%1-%2-%3.db")
                                                  .arg(tamano.analisis)
                                                  .arg(tamano.curvas)
                                                  .arg(tamano.escenariosPorAnalisis));
    // An existing file means this size was already generated in this run and is reused.
    if (!QFile::exists(archivo))
        GenerarAlmacen(AlmacenDeMuestra(), archivo, tamano);
    return archivo;
}

} // namespace bench
