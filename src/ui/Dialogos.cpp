#include "Dialogos.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

namespace ui {

namespace {

QString ConExtension(const QString &archivo, const QString &extension)
{
    if (archivo.isEmpty() || extension.isEmpty() || !QFileInfo(archivo).suffix().isEmpty())
        return archivo;
    return archivo + QLatin1Char('.') + extension;
}

} // namespace

Dialogos::Respondedor &Dialogos::respondedor()
{
    static Respondedor r;
    return r;
}

void Dialogos::setRespondedor(Respondedor r)
{
    respondedor() = std::move(r);
}

QMessageBox::StandardButton Dialogos::mensaje(QWidget *padre, QMessageBox::Icon icono, const QString &titulo,
    const QString &texto, QMessageBox::StandardButtons botones)
{
    if (respondedor()) {
        Pedido p;
        p.tipo = Pedido::Tipo::Mensaje;
        p.icono = icono;
        p.titulo = titulo;
        p.texto = texto;
        p.botones = botones;
        return respondedor()(p).boton;
    }
    QMessageBox caja(icono, titulo, texto, botones, padre);
    if (botones.testFlag(QMessageBox::Yes))
        caja.setDefaultButton(QMessageBox::Yes);
    return QMessageBox::StandardButton(caja.exec());
}

void Dialogos::fallo(QWidget *padre, const QString &texto)
{
    mensaje(padre, QMessageBox::Critical, QApplication::applicationName(), textoDeError(texto));
}

namespace {

void FalloCuandoSuelte(const QString &texto, int esperaMs)
{
    QTimer::singleShot(esperaMs, qApp, [texto] {
        if (QGuiApplication::mouseButtons() != Qt::NoButton) {
            FalloCuandoSuelte(texto, 20); // a modal box now would swallow the release
            return;
        }
        Dialogos::fallo(QApplication::activeWindow(), texto);
    });
}

} // namespace

void Dialogos::falloAlSoltar(const QString &texto)
{
    FalloCuandoSuelte(texto, 0);
}

QString Dialogos::textoDeError(const QString &texto)
{
    if (!texto.isEmpty() && texto.back() > QLatin1Char('.'))
        return texto + QLatin1Char('.');
    return texto;
}

void Dialogos::informacion(QWidget *padre, const QString &texto)
{
    mensaje(padre, QMessageBox::Information, QStringLiteral("Información"), texto);
}

void Dialogos::atencion(QWidget *padre, const QString &texto)
{
    mensaje(padre, QMessageBox::Warning, QStringLiteral("Atención"), texto);
}

void Dialogos::error(QWidget *padre, const QString &texto)
{
    mensaje(padre, QMessageBox::Critical, QStringLiteral("Error"), texto);
}

bool Dialogos::preguntar(QWidget *padre, const QString &titulo, const QString &texto)
{
    return mensaje(padre, QMessageBox::Question, titulo, texto, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

QString Dialogos::abrirArchivo(QWidget *padre, const QString &titulo, const QString &filtro, const QString &extension)
{
    if (respondedor()) {
        Pedido p;
        p.tipo = Pedido::Tipo::AbrirArchivo;
        p.titulo = titulo;
        p.filtro = filtro;
        p.extension = extension;
        return respondedor()(p).archivo;
    }
    // A name typed without an extension is completed with the caller's
    // before the dialog looks for the file, so "copia" finds "copia.dat".
    QFileDialog dialogo(padre, titulo, QString(), filtro);
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setDefaultSuffix(extension);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return QString();
    return dialogo.selectedFiles().constFirst();
}

QString Dialogos::guardarArchivo(QWidget *padre, const QString &titulo, const QString &filtro, const QString &extension,
    const QString &propuesto, bool confirmarReemplazo)
{
    if (respondedor()) {
        Pedido p;
        p.tipo = Pedido::Tipo::GuardarArchivo;
        p.titulo = titulo;
        p.filtro = filtro;
        p.extension = extension;
        p.archivo = propuesto;
        return ConExtension(respondedor()(p).archivo, extension);
    }
    // Qt's own dialog, not the desktop's: its texts follow the program's
    // language, not the desktop's.
    QFileDialog::Options opciones = QFileDialog::DontUseNativeDialog;
    if (!confirmarReemplazo)
        opciones |= QFileDialog::DontConfirmOverwrite;
    return ConExtension(QFileDialog::getSaveFileName(padre, titulo, propuesto, filtro, nullptr, opciones), extension);
}

std::optional<QColor> Dialogos::elegirColor(QWidget *padre, const QColor &inicial)
{
    if (respondedor()) {
        Pedido p;
        p.tipo = Pedido::Tipo::Color;
        p.color = inicial;
        return respondedor()(p).color;
    }
    const QColor c = QColorDialog::getColor(inicial, padre, QString(), QColorDialog::DontUseNativeDialog);
    return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
}

} // namespace ui
