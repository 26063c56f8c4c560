#include "app/Aplicacion.h"
#include "app/UMain.h"

int main(int argc, char *argv[])
{
    Aplicacion app(argc, argv);

    // Windows that live for the whole run, in this order; the first is the main window.
    FMain = new TFMain;
    FMain->setAttribute(Qt::WA_DeleteOnClose);

    FMain->showMaximized();
    return app.exec();
}
