// Times the hit test of the image maps on the maps that the build draws into
// data/: one pass of getmap over every 4th pixel of the picture, as a pointer
// sweeping the map would ask, and the reading of the map file into shapes.
//
//   bench_mapimage [data folder]   (default: data/ beside the program)

#include "analysis/core/MapaFormas.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <algorithm>
#include <clocale>
#include <cstdio>

namespace {

constexpr int kRepeticiones = 15;

template <typename F> double MedianaMs(F &&trabajo)
{
    QList<double> tiempos;
    for (int i = 0; i < kRepeticiones; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        trabajo();
        tiempos.append(reloj.nsecsElapsed() / 1e6);
    }
    std::sort(tiempos.begin(), tiempos.end());
    return tiempos[tiempos.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The figures printed here keep the C form ("12.5") whatever the desktop.
    std::setlocale(LC_NUMERIC, "C");
    const QString carpeta = app.arguments().size() > 1
        ? app.arguments()[1]
        : QCoreApplication::applicationDirPath() + QStringLiteral("/data");
    const QDir dir(carpeta);
    for (const QString &archivo : dir.entryList({ QStringLiteral("*.map") }, QDir::Files, QDir::Name)) {
        const QString base = dir.filePath(QFileInfo(archivo).completeBaseName());
        QSize tamanio = QImageReader(base + QStringLiteral(".png")).size();
        if (!tamanio.isValid())
            tamanio = QImageReader(base + QStringLiteral(".bmp")).size();
        if (!tamanio.isValid())
            continue;
        QStringList lineas;
        const double leerMs = MedianaMs([&] { lineas = mapimg::LeerArchivoMapa(dir.filePath(archivo)); });
        mapimg::MapaFormas mapa;
        const double formasMs = MedianaMs([&] { mapa.setLineas(lineas); });
        int puntos = 0;
        volatile int suma = 0;
        const double hitMs = MedianaMs([&] {
            puntos = 0;
            for (int y = 0; y < tamanio.height(); y += 4)
                for (int x = 0; x < tamanio.width(); x += 4, ++puntos)
                    suma = suma + mapa.getmap(x, y);
        });
        std::printf("map=%s shapes=%d read_median_ms=%.3f parse_median_ms=%.3f hits=%d hit_median_ms=%.3f "
                    "per_hit_us=%.3f\n",
            qPrintable(archivo), mapa.count(), leerMs, formasMs, puntos, hitMs, 1000.0 * hitMs / puntos);
    }
    return 0;
}
