// Makes a large store for the benchmarks, from the sample store the build
// installs:
//
//   generar_almacen <destino> [analyses=10000] [curves=50000] [scenarios per analysis=5] [origin]
//
// The benchmarks make the stores they need themselves when none is given.
#include "AlmacenGrande.h"
#include "store/Error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <clocale>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The figures printed here keep the C form ("12.5") whatever the desktop.
    std::setlocale(LC_NUMERIC, "C");
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr,
            "Uso: generar_almacen <destino> [análisis=10000] [curvas=50000] [escenarios por análisis=5] [origen]\n");
        return 2;
    }
    bench::TamanoAlmacen tamano;
    tamano.analisis = args.value(2, QStringLiteral("10000")).toInt();
    tamano.curvas = args.value(3, QStringLiteral("50000")).toInt();
    tamano.escenariosPorAnalisis = args.value(4, QStringLiteral("5")).toInt();
    const QString origen = args.value(5, bench::AlmacenDeMuestra());
    QElapsedTimer reloj;
    reloj.start();
    try {
        bench::GenerarAlmacen(origen, args[1], tamano);
    } catch (const store::ErrorBD &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.texto()));
        return 1;
    }
    std::printf("%s: %d analyses, %d curves, %d scenarios per analysis (%.1f s)\n", qPrintable(args[1]),
        tamano.analisis, tamano.curvas, tamano.escenariosPorAnalisis, reloj.elapsed() / 1000.0);
    return 0;
}
