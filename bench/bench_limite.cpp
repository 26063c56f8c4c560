// The painting limit of the chart window (LimitePintura.h): the time QPainter
// takes to draw the scenarios' polylines, antialiased, into an image the size
// of the window, for 5, 20, 50 and 150 scenarios.
//
//   bench_limite

#include "LimitePintura.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream salida(stdout);
    for (int escenarios : { 5, 20, 50, 150 })
        salida << "limit scenarios=" << escenarios
               << " median_ms=" << QString::number(limite::PintarMs(escenarios), 'f', 1) << Qt::endl;
    return 0;
}
