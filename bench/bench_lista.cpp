// The reload of the list of analyses on a store of 10,000 analyses, as after
// adding or deleting one: the rows read, the first line of each observation
// taken and the grid filled. Run by hand, never by ctest:
//
//   bench_lista [store]   (default: made by generar_almacen's code, 10,000 analyses)
#include "AlmacenGrande.h"
#include "Medir.h"
#include "analysis/ui/UABMAnalisis.h"
#include "store/Consulta.h"
#include "store/Database.h"
#include "store/Estado.h"
#include "store/NumerosEnPantalla.h"

#include <QApplication>
#include <QTableWidget>
#include <clocale>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The windows show numbers as the program's start-up makes them; the
    // figures printed here keep the C form ("12.5") whatever the desktop.
    store::UsarLocaleDelPrograma();
    std::setlocale(LC_NUMERIC, "C");
    const QString archivo = bench::AlmacenParaMedir(app.arguments().value(1), { 10000, 50000, 5 });

    store::Database db;
    db.setArchivo(archivo);
    db.conectar();
    store::Estado estado(db);
    estado.open();

    TFABMAnalisis lista(db, estado);
    lista.show(); // the first load
    QCoreApplication::processEvents();
    const double ms = bench::MedianaMs(15, [&](int) {
        lista.FormShow();
        QCoreApplication::processEvents();
    });
    std::printf("list of %d analyses\n", lista.dbgAnalisis->rowCount());

    QList<QString> observaciones;
    {
        store::Consulta q(db);
        store::AbrirConsulta(q, QStringLiteral("SELECT AnalisisObservaciones FROM Analisis"));
        for (q.first(); !q.eof(); q.next())
            observaciones.append(q.asString(QStringLiteral("AnalisisObservaciones")));
    }
    qsizetype largo = 0;
    const double primeras = bench::MedianaMs(15, [&](int) {
        for (const QString &o : observaciones)
            largo += store::PrimeraLinea(o).size();
    });
    std::printf("first line of %lld observations: %.2f ms\n", static_cast<long long>(observaciones.size()), primeras);
    return bench::Informar("reload of the list of analyses, median", ms, "ms", "<", 60) ? 0 : 1;
}
