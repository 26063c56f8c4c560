#include "Aplicacion.h"

#include "store/Error.h"
#include "ui/Dialogos.h"

Aplicacion::Aplicacion(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Surcador"));
}

QString Aplicacion::TextoDeError(const QString &texto)
{
    if (!texto.isEmpty() && texto.back() > QLatin1Char('.'))
        return texto + QLatin1Char('.');
    return texto;
}

void Aplicacion::MostrarError(const QString &texto)
{
    ui::Dialogos::mensaje(activeWindow(), QMessageBox::Critical, applicationName(), TextoDeError(texto));
}

bool Aplicacion::notify(QObject *receptor, QEvent *evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const store::ErrorBD &e) {
        MostrarError(e.texto());
    } catch (const std::exception &e) {
        MostrarError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        MostrarError(QStringLiteral("Error inesperado"));
    }
    return false;
}
