#include "Aplicacion.h"

#include "ui/Protegido.h"

Aplicacion::Aplicacion(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Surcador"));
}

QString Aplicacion::TextoDeError(const QString &texto)
{
    return ui::TextoDeError(texto);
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
