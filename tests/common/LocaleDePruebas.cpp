// Every test program shows numbers as the program does, whatever the locale
// of the machine that runs it: set as the application object is made, as the
// program's own start-up does, so that a test may still fake a desktop's
// locale in its main before that.
#include "store/NumerosEnPantalla.h"

#include <QCoreApplication>

namespace {

void LocaleDePruebas()
{
    store::UsarLocaleDelPrograma();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(LocaleDePruebas)
