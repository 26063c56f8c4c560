#include "Protegido.h"

#include "Dialogos.h"
#include "store/Error.h"

#include <QApplication>

namespace ui {

QString TextoDeError(const QString &texto)
{
    if (!texto.isEmpty() && texto.back() > QLatin1Char('.'))
        return texto + QLatin1Char('.');
    return texto;
}

void MostrarError(const QString &texto)
{
    try {
        Dialogos::mensaje(QApplication::activeWindow(), QMessageBox::Critical, QCoreApplication::applicationName(),
            TextoDeError(texto));
    } catch (...) {
        // Nothing is left to tell the user with; the program goes on.
    }
}

void InformarError(std::exception_ptr error)
{
    QString texto;
    try {
        std::rethrow_exception(error);
    } catch (const store::ErrorBD &e) {
        texto = e.texto();
    } catch (const std::exception &e) {
        texto = QString::fromLocal8Bit(e.what());
    } catch (...) {
        texto = QStringLiteral("Error inesperado");
    }
    MostrarError(texto);
}

} // namespace ui
