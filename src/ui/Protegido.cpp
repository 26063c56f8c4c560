#include "Protegido.h"

#include "Dialogos.h"
#include "store/Error.h"

#include <QApplication>
#include <QWidget>
#include <new>
#include <stdexcept>

namespace ui {

void MostrarError(const QString &texto, QWidget *mientrasAbierta)
{
    try {
        // An error met while a mouse button is down (a field left for a click
        // elsewhere) is told once it is up: a box now would swallow the
        // release, and the click would be lost. One told that way for this
        // action already (the field could not be stored, then the click's
        // handler failed on the same store) stands for both: one action, one box.
        if (QGuiApplication::mouseButtons() != Qt::NoButton || Dialogos::hayMensajeAlSoltar())
            Dialogos::falloAlSoltar(texto, mientrasAbierta);
        else if (!mientrasAbierta || mientrasAbierta->isVisible())
            Dialogos::fallo(QApplication::activeWindow(), texto);
    } catch (...) {
        // Nothing is left to tell the user with; the program goes on.
    }
}

void InformarError(std::exception_ptr error, QWidget *mientrasAbierta)
{
    QString texto;
    try {
        std::rethrow_exception(error);
    } catch (const store::ErrorBD &e) {
        texto = e.texto();
    } catch (const std::runtime_error &e) {
        // The program's own failures, already told in Spanish.
        texto = QString::fromLocal8Bit(e.what());
    } catch (const std::bad_alloc &) {
        texto = QStringLiteral("No hay memoria suficiente para terminar la operación");
    } catch (const std::exception &e) {
        // A library's text is not the user's language: say what happened and
        // give theirs as the detail.
        texto = QStringLiteral("Error interno del programa (%1)").arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        texto = QStringLiteral("Error inesperado");
    }
    MostrarError(texto, mientrasAbierta);
}

} // namespace ui
