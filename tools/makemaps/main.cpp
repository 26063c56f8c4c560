// makemaps DATABASE OUTPUT_DIR
// Draws the map pictures and their shape files from the reference data: one
// region map per region, one 350 x 350 map per nucleus and one profile per
// landscape unit. Names and base names come from the database; the drawing
// depends on nothing else, so every build writes the same files.
#include "Mapas.h"
#include "store/Consulta.h"
#include "store/Database.h"
#include "store/Error.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <stdexcept>

using namespace makemaps;

namespace {

QStringList Posiciones(store::Database &db, int toposecuenciaId)
{
    store::Consulta orden(db);
    store::AbrirConsulta(orden,
        QStringLiteral("SELECT MAX(OrdenEnToposec) AS ultima, COUNT(*) AS filas FROM SeriesXToposecuencia "
                       "WHERE ToposecuenciaID = ?"),
        { toposecuenciaId });
    store::Consulta uc(db);
    store::AbrirConsulta(uc,
        QStringLiteral("SELECT Posicion FROM UnidadesCartograficas WHERE ToposecuenciaID = ? ORDER BY ID"),
        { toposecuenciaId });
    // The positions are those at which series are found; without any, the
    // cartographic units stand for them.
    int n = orden.asInt(QStringLiteral("filas")) > 0 ? orden.asInt(QStringLiteral("ultima")) + 1 : uc.recordCount();
    n = std::max(n, 1);
    const QStringList porDefecto = PosicionesPorDefecto(n);
    if (uc.recordCount() != n)
        return porDefecto;
    QStringList textos;
    for (uc.first(); !uc.eof(); uc.next()) {
        const QString texto = uc.asString(QStringLiteral("Posicion")).trimmed();
        textos.append(texto.isEmpty() ? porDefecto[textos.size()] : texto);
    }
    return textos;
}

QList<Region> LeerRegiones(store::Database &db)
{
    QList<Region> regiones;
    store::Consulta q(db);
    store::AbrirConsulta(
        q, QStringLiteral("SELECT REGIONID, REGIONNOMBRE, REGIONIMAGEN FROM Regiones ORDER BY REGIONID"));
    for (; !q.eof(); q.next())
        regiones.append({ q.asInt(QStringLiteral("REGIONID")), q.asString(QStringLiteral("REGIONNOMBRE")),
            q.asString(QStringLiteral("REGIONIMAGEN")), {} });

    QList<Nucleo> nucleos;
    store::AbrirConsulta(
        q, QStringLiteral("SELECT NucleoID, NucleoNombre, NucleoImg350 FROM Nucleos ORDER BY NucleoID"));
    for (; !q.eof(); q.next())
        nucleos.append({ q.asInt(QStringLiteral("NucleoID")), q.asString(QStringLiteral("NucleoNombre")),
            q.asString(QStringLiteral("NucleoImg350")), {} });
    for (Nucleo &nucleo : nucleos) {
        store::Consulta t(db);
        store::AbrirConsulta(t,
            QStringLiteral("SELECT ToposecuenciaID, ToposecuenciaNombre, ToposecuenciaImg FROM Toposecuencias "
                           "WHERE ToposecuenciaNucleoID = ? ORDER BY ToposecuenciaID"),
            { nucleo.id });
        for (; !t.eof(); t.next()) {
            Unidad u { t.asInt(QStringLiteral("ToposecuenciaID")), t.asString(QStringLiteral("ToposecuenciaNombre")),
                t.asString(QStringLiteral("ToposecuenciaImg")), {} };
            u.posiciones = Posiciones(db, u.id);
            nucleo.unidades.append(u);
        }
    }

    // Region k (in REGIONID order) shows the k-th run of nuclei in NucleoID order.
    const qsizetype r = regiones.size();
    for (qsizetype k = 0; k < r; ++k)
        regiones[k].nucleos
            = nucleos.mid(k * nucleos.size() / r, (k + 1) * nucleos.size() / r - k * nucleos.size() / r);
    return regiones;
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawing text needs a platform, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The same pictures on every build machine: the text shaper takes its
    // default language from the locale, and under es_AR it joins letters
    // ("fi") that it leaves apart under C.
    qputenv("LC_ALL", "C.UTF-8");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: makemaps DATABASE OUTPUT_DIR\n");
        return 2;
    }
    const QString carpeta = args[2];
    try {
        if (!QDir().mkpath(carpeta))
            throw std::runtime_error("no se puede crear la carpeta de salida");
        store::Database db;
        db.setArchivo(args[1]);
        db.conectar();
        const QList<Region> regiones = LeerRegiones(db);
        int archivos = 0;
        for (const Region &region : regiones) {
            DibujarRegion(region, carpeta);
            ++archivos;
            for (const Nucleo &nucleo : region.nucleos) {
                DibujarNucleo(nucleo, carpeta);
                ++archivos;
                for (const Unidad &unidad : nucleo.unidades) {
                    DibujarPerfil(unidad, carpeta);
                    ++archivos;
                }
            }
        }
        std::printf("makemaps: %d maps in %s\n", archivos, qPrintable(QDir::toNativeSeparators(carpeta)));
    } catch (const store::ErrorBD &e) {
        std::fprintf(stderr, "makemaps: %s\n", qPrintable(e.texto()));
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "makemaps: %s\n", e.what());
        return 1;
    }
    return 0;
}
