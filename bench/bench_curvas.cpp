// The curve lookup of a scenario (ObtenerCurvas) on a store whose nuclei
// import brought 100,000 curves, for every choice the maps allow under each
// water condition, with and without a sowing date; and the points of one curve
// for the four charts. Run by hand, never by ctest:
//
//   bench_curvas [store]   (default: one made by generar_almacen's code, 100,000 curves)
#include "AlmacenGrande.h"
#include "Medir.h"
#include "charts/core/ModeloRespuesta.h"
#include "store/Consulta.h"
#include "store/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <clocale>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The figures printed here keep the C form ("12.5") whatever the desktop.
    std::setlocale(LC_NUMERIC, "C");
    bench::TamanoAlmacen tamano;
    tamano.curvas = 100000;
    const QString archivo = bench::AlmacenParaMedir(app.arguments().value(1), tamano);

    store::Database db;
    db.setArchivo(archivo);
    db.conectar();
    const int curvas = db.escalar(QStringLiteral("SELECT count(*) FROM Curvas")).toInt();

    QList<charts::ClaveCurvas> claves;
    store::Consulta q(db);
    store::AbrirConsulta(q,
        QStringLiteral("SELECT DISTINCT T.ToposecuenciaNucleoID, X.SerieCodigo, CUL.CultivarID "
                       "FROM Toposecuencias T JOIN SeriesXToposecuencia X ON X.ToposecuenciaID = T.ToposecuenciaID, "
                       "Cultivares CUL ORDER BY 1, 2, 3"));
    for (q.first(); !q.eof(); q.next())
        for (int condicion = 1; condicion <= 3; ++condicion)
            for (const QString &fecha : { QString(), QStringLiteral("15/06") }) {
                charts::ClaveCurvas c;
                c.nucleoId = q.asInt64(QStringLiteral("ToposecuenciaNucleoID"));
                c.serieCodigo = q.asInt64(QStringLiteral("SerieCodigo"));
                c.cultivarId = q.asInt64(QStringLiteral("CultivarID"));
                c.condicionHidrica = condicion;
                c.fechaSiembra = fecha;
                claves.append(c);
            }

    // The first lookup after opening (or after an import) reads the curves.
    QElapsedTimer reloj;
    reloj.start();
    qsizetype filas = charts::ObtenerCurvas(db, claves.value(0)).size();
    const double primera = double(reloj.nsecsElapsed()) / 1e6;

    const int vueltas = 5;
    QList<double> porBusqueda;
    for (int v = 0; v < vueltas; ++v) {
        reloj.restart();
        for (const charts::ClaveCurvas &c : claves)
            filas += charts::ObtenerCurvas(db, c).size();
        porBusqueda.append(double(reloj.nsecsElapsed()) / 1e6 / double(claves.size()));
    }
    std::printf("ObtenerCurvas on %d curves, %lld lookups (every map choice, condition and date), %lld rows\n", curvas,
        static_cast<long long>(claves.size()) * vueltas, static_cast<long long>(filas));
    std::printf("first lookup, reading the curves: %.1f ms\n", primera);
    const bool cumplido = bench::Informar("one curve lookup, median", bench::Mediana(porBusqueda), "ms", "<", 0.1);

    const charts::FilaCurva curva { charts::kCurvaProm, 1000, 50, -0.2 };
    const int repeticiones = 10000;
    reloj.restart();
    qsizetype puntos = 0;
    for (int v = 0; v < repeticiones; ++v)
        puntos += charts::PuntosRendimiento(0.9, curva).size() + charts::PuntosIncremento(0.9, curva).size()
            + charts::PuntosIngresoMarginal(0.9, curva, 200).size()
            + charts::PuntosMargenReferencia(0.9, curva, 200, 1086.96, 40.0).size();
    std::printf("points of one curve for the four measures: %.2f us (%lld points)\n",
        double(reloj.nsecsElapsed()) / 1e3 / repeticiones, static_cast<long long>(puntos / repeticiones));
    return cumplido ? 0 : 1;
}
