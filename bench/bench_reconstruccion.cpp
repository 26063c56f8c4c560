// The chart window's rebuild after a change of the grain price, on a store of
// 10 analyses and 2,025 curves and on one of 10,000 analyses and 50,000 curves,
// for the same analysis of 5 scenarios. The larger store must not make the
// rebuild slower by more than half. Run by hand, never by ctest:
//
//   bench_reconstruccion [small store] [large store]   (default: made by generar_almacen's code)
#include "AlmacenGrande.h"
#include "AnalisisDeBanco.h"
#include "Medir.h"
#include "charts/ui/UGrafico.h"
#include "store/Database.h"
#include "store/Estado.h"
#include "store/NumerosEnPantalla.h"

#include <QApplication>
#include <QLineEdit>
#include <clocale>

namespace {

// Median milliseconds of a price change, the turn of the event loop that
// paints the charts included.
double Reconstruccion(const QString &archivo)
{
    store::Database db;
    store::Estado estado(db);
    bench::AbrirParaMedir(db, estado, archivo);
    const int analisis = db.escalar(QStringLiteral("SELECT min(AnalisisID) FROM Analisis WHERE AnalisisNombre = ?"),
                               { QStringLiteral("Análisis 1") })
                             .toInt();
    estado.setAnalisisId(analisis);

    TFGrafico ventana(db, estado);
    FGrafico = &ventana;
    ventana.dbComboAnalisis->setKeyValue(analisis);
    ventana.show(); // the first show also reads the curves
    QCoreApplication::processEvents();
    const double ms = bench::MedianaMs(21, [&](int i) {
        ventana.EPrecio->setText(QString::number(i % 2 ? 180 : 200));
        ventana.EPrecio->setModified(true);
        ventana.EPrecioExit();
        QCoreApplication::processEvents();
    });
    ventana.close();
    FGrafico = nullptr;
    return ms;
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
    const QString pequeno = bench::AlmacenParaMedir(app.arguments().value(1), { 10, 2025, 5 });
    const QString grande = bench::AlmacenParaMedir(app.arguments().value(2), { 10000, 50000, 5 });

    const double msPequeno = Reconstruccion(pequeno);
    std::printf("rebuild after a price change, 10 analyses, 2,025 curves: %.2f ms\n", msPequeno);
    const double msGrande = Reconstruccion(grande);
    std::printf("rebuild after a price change, 10,000 analyses, 50,000 curves: %.2f ms\n", msGrande);
    return bench::Informar("large against small", msGrande / msPequeno, "times", "<=", 1.5) ? 0 : 1;
}
