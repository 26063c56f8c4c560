// The painting limit of the chart window (LimitePintura.h) alone: the time
// QPainter takes to draw the curves the window draws, antialiased, into an
// image the size of the window, for 5, 20, 50 and 150 scenarios of the
// installed database's curves, at the window's design size; and the same
// after a price of a million and after a fertiliser cost of ten million.
//
//   bench_limite [database]

#include "AnalisisDeBanco.h"
#include "LimitePintura.h"
#include "charts/ui/UGrafico.h"
#include "store/Database.h"
#include "store/Estado.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString origen
        = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QCoreApplication::applicationDirPath() + "/surcador2.db";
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
    for (int escenarios : { 5, 20, 50, 150 }) {
        const qint64 analisis = bench::CrearAnalisis(db, escenarios, combinaciones);
        estado.setAnalisisId(int(analisis));
        TFGrafico ventana(db, estado);
        bench::MostrarVentana(ventana, analisis);
        const limite::Escena escena = limite::EscenaDe(&ventana, { ventana.Grafico, ventana.Grafico2 });
        salida << "limit scenarios=" << escenarios << " curves=" << escena.trazos.size()
               << " median_ms=" << QString::number(limite::PintarMs(escena), 'f', 1) << Qt::endl;
        // The same curves at a price or a cost far beyond any real one: the
        // polylines handed over reach no farther than those at 180.
        for (const bench::CasoExtremo &caso : bench::kCasosExtremos) {
            QLineEdit *edit = caso.precio ? ventana.EPrecio : ventana.ECostoFert;
            bench::Escribir(ventana, edit, QString::fromLatin1(caso.valores[0]));
            QCoreApplication::processEvents();
            const limite::Escena extrema = limite::EscenaDe(&ventana, { ventana.Grafico, ventana.Grafico2 });
            salida << "limit " << caso.nombre << " scenarios=" << escenarios << " curves=" << extrema.trazos.size()
                   << " median_ms=" << QString::number(limite::PintarMs(extrema), 'f', 1) << Qt::endl;
            bench::Escribir(ventana, edit, QString::fromLatin1(caso.normal));
        }
        ventana.close();
    }
    return 0;
}
