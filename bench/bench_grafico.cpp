// Times the chart window offscreen, at its design size 1045 x 684, on a copy
// of the installed database: the first show of a new window, the full show
// handler run again, and a change of the grain price, for analyses of 5, 20,
// 50 and 150 scenarios, and the same change to a price of a million and to a
// fertiliser cost of ten million, whose curves run far outside the economic
// chart's plot. Each measurement includes the turn of the event loop
// in which the charts hand their changes to Qt Charts and are painted. Each is
// also stated as a ratio to the painting limit (LimitePintura.h): the curves
// this very window draws, painted straight into its plot areas, measured in
// the same run: "ratio <what> scenarios=<n> value=<r>".
//
//   [SURCADOR_BANCO_VENTANA=<width>x<height>] bench_grafico [database [scenarios ...]]
//   (default: surcador2.db beside the program; 5, 20, 50 and 150 scenarios)

#include "AnalisisDeBanco.h"
#include "LimitePintura.h"
#include "charts/ui/Chart.h"
#include "charts/ui/UGrafico.h"
#include "store/Database.h"
#include "store/Estado.h"
#include "store/NumerosEnPantalla.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <clocale>
#include <cstdio>

namespace {

int kRepeticiones = 15;
// The window at its design size unless SURCADOR_BANCO_VENTANA=<width>x<height>
// asks for another.
QSize kTamanio = bench::kVentanaDeDiseno;

double Mediana(QList<double> tiempos)
{
    std::sort(tiempos.begin(), tiempos.end());
    const qsizetype n = tiempos.size();
    return n % 2 ? tiempos[n / 2] : (tiempos[n / 2 - 1] + tiempos[n / 2]) / 2;
}

template <typename F> double MedirMs(F &&accion)
{
    QList<double> tiempos;
    for (int i = 0; i < kRepeticiones; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        accion(i);
        QCoreApplication::processEvents(); // the hand-over to Qt Charts and the painting
        tiempos.append(reloj.nsecsElapsed() / 1e6);
    }
    return Mediana(tiempos);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The windows show numbers as the program's start-up makes them; the
    // figures printed here keep the C form ("12.5") whatever the desktop.
    store::UsarLocaleDelPrograma();
    std::setlocale(LC_NUMERIC, "C");

    const QString origen = argc > 1 && argv[1][0] != '\0' ? QString::fromLocal8Bit(argv[1])
                                                          : QCoreApplication::applicationDirPath() + "/surcador2.db";
    const QStringList ventana = qEnvironmentVariable("SURCADOR_BANCO_VENTANA").split(QLatin1Char('x'));
    if (ventana.size() == 2 && ventana[0].toInt() > 0 && ventana[1].toInt() > 0)
        kTamanio = QSize(ventana[0].toInt(), ventana[1].toInt());
    QList<int> cantidades;
    for (int i = 2; i < argc; ++i)
        cantidades.append(QString::fromLocal8Bit(argv[i]).toInt());
    if (cantidades.isEmpty())
        cantidades = { 5, 20, 50, 150 };
    QTemporaryDir carpeta;
    const QString archivo = bench::CopiaParaMedir(origen, carpeta);
    if (archivo.isEmpty())
        return 1;

    store::Database db;
    store::Estado estado(db);
    bench::AbrirParaMedir(db, estado, archivo);

    const QList<bench::Combinacion> combinaciones = bench::CombinacionesConCurvas(db);
    if (combinaciones.isEmpty())
        return 1;

    QTextStream salida(stdout);
    salida << "window " << kTamanio.width() << "x" << kTamanio.height() << Qt::endl;
    const auto razon = [&salida](const char *que, int escenarios, double ms, double limiteMs) {
        salida << "ratio " << que << " scenarios=" << escenarios << " value=" << QString::number(ms / limiteMs, 'f', 2)
               << Qt::endl;
    };
    for (int escenarios : cantidades) {
        kRepeticiones = escenarios > 50 ? 5 : 15;
        const qint64 analisis = bench::CrearAnalisis(db, escenarios, combinaciones);
        estado.setAnalisisId(int(analisis));
        // A window opened afresh: its first show handler also looks every
        // scenario's curves up in the store.
        const double primera = MedirMs([&](int) {
            TFGrafico nueva(db, estado);
            bench::MostrarVentana(nueva, analisis, kTamanio);
            // Measured only when the curves were handed to Qt Charts and drawn.
            if (nueva.Grafico->puntosEntregados() == 0 || nueva.Grafico2->puntosEntregados() == 0)
                std::fprintf(stderr, "El primer mostrar no entregó las curvas\n");
            nueva.close();
        });
        salida << "show-first scenarios=" << escenarios << " median_ms=" << QString::number(primera, 'f', 1)
               << Qt::endl;

        TFGrafico ventana(db, estado);
        FGrafico = &ventana;
        bench::MostrarVentana(ventana, analisis, kTamanio); // runs the show handler once

        // The limit: the curves this window draws, at its size and in its plot areas.
        const double limiteMs = limite::PintarMs(limite::EscenaDe(&ventana, { ventana.Grafico, ventana.Grafico2 }));
        salida << "limit scenarios=" << escenarios << " median_ms=" << QString::number(limiteMs, 'f', 1) << Qt::endl;
        razon("show-first", escenarios, primera, limiteMs);

        const double mostrar = MedirMs([&](int) { ventana.FormShow(); });
        salida << "show-handler scenarios=" << escenarios << " median_ms=" << QString::number(mostrar, 'f', 1)
               << Qt::endl;
        razon("show-handler", escenarios, mostrar, limiteMs);

        // The price typed into its edit and the edit left: the Estado row is
        // written and the window rebuilds with the new price.
        const double precio = MedirMs([&](int i) {
            ventana.EPrecio->setText(QString::number(i % 2 ? 180 : 200));
            ventana.EPrecio->setModified(true);
            ventana.EPrecioExit();
        });
        salida << "price-change scenarios=" << escenarios << " median_ms=" << QString::number(precio, 'f', 1)
               << Qt::endl;
        razon("price-change", escenarios, precio, limiteMs);

        for (const bench::CasoExtremo &caso : bench::kCasosExtremos) {
            QLineEdit *edit = caso.precio ? ventana.EPrecio : ventana.ECostoFert;
            const double ms
                = MedirMs([&](int i) { bench::Escribir(ventana, edit, QString::fromLatin1(caso.valores[i % 2])); });
            salida << caso.nombre << " scenarios=" << escenarios << " median_ms=" << QString::number(ms, 'f', 1)
                   << Qt::endl;
            razon(caso.nombre, escenarios, ms, limiteMs);
            bench::Escribir(ventana, edit, QString::fromLatin1(caso.normal));
        }
        ventana.close();
        FGrafico = nullptr;
    }
    return 0;
}
