#include "app/Aplicacion.h"
#include "app/Ayuda.h"
#include "app/UAcercaDe.h"
#include "app/UMain.h"
#include "app/UManual.h"
#include "charts/ui/UCalculadora.h"
#include "charts/ui/UGraficoAmpliado.h"
#include "charts/ui/UGraficoAmpliadoAnalisis.h"

int main(int argc, char *argv[])
{
    Aplicacion app(argc, argv);

    // Windows that live for the whole run, in this order; the first is the main window.
    FMain = new TFMain;
    FMain->setAttribute(Qt::WA_DeleteOnClose);
    frmGraficoAmpliado = new TfrmGraficoAmpliado;
    frmGraficoAnalisis = new TfrmGraficoAnalisis;
    frmAcercaDe = new TfrmAcercaDe;
    FrmCalculadora = new TFrmCalculadora;
    FManual = new TFManual;

    Ayuda ayuda;
    app.installEventFilter(&ayuda);

    // Closing the main window ends the program, whatever else is open.
    QObject::connect(FMain, &QObject::destroyed, &app, &QCoreApplication::quit);

    FMain->showMaximized();
    const int resultado = app.exec();
    delete FManual;
    delete FrmCalculadora;
    delete frmAcercaDe;
    delete frmGraficoAnalisis;
    delete frmGraficoAmpliado;
    return resultado;
}
