#include "Aplicacion.h"

#include "store/Error.h"
#include "ui/Dialogos.h"

#include <QLibraryInfo>
#include <QTranslator>
#include <new>
#include <stdexcept>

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
    ui::Dialogos::fallo(activeWindow(), texto);
}

bool Aplicacion::notify(QObject *receptor, QEvent *evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const store::ErrorBD &e) {
        MostrarError(e.texto());
    } catch (const std::runtime_error &e) {
        // The program's own failures, already told in Spanish.
        MostrarError(QString::fromLocal8Bit(e.what()));
    } catch (const std::bad_alloc &) {
        MostrarError(QStringLiteral("No hay memoria suficiente para terminar la operación"));
    } catch (const std::exception &e) {
        // A library's text is not the user's language: say what happened and
        // give theirs as the detail.
        MostrarError(QStringLiteral("Error interno del programa (%1)").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        MostrarError(QStringLiteral("Error inesperado"));
    }
    return false;
}
