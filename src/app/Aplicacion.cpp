#include "Aplicacion.h"

#include "store/NumerosEnPantalla.h"
#include "ui/Dialogos.h"
#include "ui/Protegido.h"
#include "ui/RestoDelClic.h"

#include <QLibraryInfo>
#include <QTranslator>
#include <clocale>

namespace {

QTranslator *&TraduccionQt()
{
    static QTranslator *traduccion = nullptr;
    return traduccion;
}

} // namespace

Aplicacion::Aplicacion(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Surcador"));
    // Numbers read the same on every desktop: "0,5" and "9000", never an
    // English "9,000" on one machine and a Spanish "9.000" on another.
    store::UsarLocaleDelPrograma();
    // Qt has set the C library's locale from the desktop; C libraries that
    // print numbers into files (libxlsxwriter) must write them in the C form.
    std::setlocale(LC_NUMERIC, "C");
    ui::VigilarRestoDelClic();
    // The interface is Spanish whatever the desktop's language, so Qt's own
    // texts are too: the buttons of message boxes, the file dialogs, the edit
    // fields' menu.
    auto *traduccion = new QTranslator(this);
    if (traduccion->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installTranslator(traduccion);
        TraduccionQt() = traduccion;
    } else {
        delete traduccion;
    }
    // What that catalogue lacks (the print dialog's options and printer
    // properties, the file dialogs' folder type) the program's own
    // translation gives; installed last, it is asked first.
    auto *propia = new QTranslator(this);
    if (propia->load(QStringLiteral(":/traducciones/surcador_es.qm")))
        installTranslator(propia);
    else
        delete propia;
}

bool Aplicacion::TextosDeQtEnEspaniol()
{
    return TraduccionQt() != nullptr;
}

QString Aplicacion::TextoDeError(const QString &texto)
{
    return ui::Dialogos::textoDeError(texto);
}

void Aplicacion::MostrarError(const QString &texto)
{
    ui::MostrarError(texto);
}

bool Aplicacion::notify(QObject *receptor, QEvent *evento)
{
    // The last resort: handlers connected through ui::Protegido report their
    // own errors before they reach Qt's frames.
    try {
        return QApplication::notify(receptor, evento);
    } catch (...) {
        ui::InformarError(std::current_exception());
    }
    return false;
}
