/*
 * Shows the program's message boxes and its file and colour dialogs. When a Respondedor is set,
 * each instead hands a Pedido to it and returns its answer, showing nothing. The file dialogs
 * share one remembered folder, updated by each file chosen. A second path defers one message until
 * every mouse button is up: mensajeAlSoltar stores it, a timer checks the buttons every 20 ms, and
 * the box opens under the help topic of the command that raised it. hayMensajeAlSoltar stays true
 * until that box has closed.
 */
#include "Dialogos.h"

#include "TemaDeAyuda.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTimer>
#include <optional>
#include <utility>

namespace ui {

namespace {

// The extension is added only when the name has none: "copia" with "dat" gives "copia.dat", while
// "copia.txt" and an empty name come back unchanged.
QString ConExtension(const QString &archivo, const QString &extension)
{
    if (archivo.isEmpty() || extension.isEmpty() || !QFileInfo(archivo).suffix().isEmpty())
        return archivo;
    return archivo + QLatin1Char('.') + extension;
}

// Where a file dialog opens when its caller names no folder: the folder of
// the last file chosen in one, at first the user's documents. Never the
// program's working folder, which may be the one it is installed in.
QString &UltimaCarpeta()
{
    static QString carpeta;
    // The folder is recomputed when it is empty or no longer exists: the documents folder first,
    // the home folder when that is missing.
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir()) {
        const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        carpeta = !documentos.isEmpty() && QFileInfo(documentos).isDir() ? documentos : QDir::homePath();
    }
    return carpeta;
}

QString Recordar(const QString &elegido)
{
    // A cancelled dialog gives an empty name, which leaves the remembered folder as it was.
    if (!elegido.isEmpty())
        UltimaCarpeta() = QFileInfo(elegido).absolutePath();
    return elegido;
}

} // namespace

QString Dialogos::carpetaInicial()
{
    return UltimaCarpeta();
}

Dialogos::Respondedor &Dialogos::respondedor()
{
    // Empty at first. While it is empty, every dialog is shown to the user.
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
        // On this path the respondent's button is the answer; padre and the default button play no
        // part.
        return respondedor()(p).boton;
    }
    QMessageBox caja(icono, titulo, texto, botones, padre);
    TemaDeAyuda::marcar(&caja);
    // Yes is made the default whenever it is offered, so Enter answers yes.
    if (botones.testFlag(QMessageBox::Yes))
        caja.setDefaultButton(QMessageBox::Yes);
    return QMessageBox::StandardButton(caja.exec());
}

void Dialogos::fallo(QWidget *padre, const QString &texto)
{
    mensaje(padre, QMessageBox::Critical, QApplication::applicationName(), textoDeError(texto));
}

namespace {

struct MensajeDiferido {
    QMessageBox::Icon icono;
    QString titulo;
    QString texto;
    const char *tema; // of the command that met it, which has ended when it is shown
    bool soloSiAbierta; // ventana: shown only while it is open
    QPointer<QWidget> ventana;
};

// The message waiting for the mouse button; at most one.
std::optional<MensajeDiferido> &MensajeEnEspera()
{
    static std::optional<MensajeDiferido> mensaje;
    return mensaje;
}

// Whether the message is being shown.
bool &MostrandoMensaje()
{
    static bool mostrando = false;
    return mostrando;
}

void MostrarMensajeEnEspera()
{
    // The message is taken out before it is shown, so a timer that fires meanwhile finds none and
    // returns. MostrandoMensaje then covers the time the box is open.
    const MensajeDiferido m = *std::exchange(MensajeEnEspera(), std::nullopt);
    // A message bound to a window is dropped when that window has been destroyed (the QPointer is
    // null) or is hidden.
    if (m.soloSiAbierta && (!m.ventana || !m.ventana->isVisible()))
        return;
    MostrandoMensaje() = true;
    const auto fin = qScopeGuard([] { MostrandoMensaje() = false; });
    // Brings back the help topic of the command that met the message, which has ended by now.
    const TemaDeAyuda enTema(m.tema);
    Dialogos::mensaje(QApplication::activeWindow(), m.icono, m.titulo, m.texto);
}

void MostrarCuandoSuelte(int esperaMs)
{
    QTimer::singleShot(esperaMs, qApp, [] {
        if (!MensajeEnEspera())
            return; // shown already, ahead of its time
        // The timer re-arms itself every 20 ms for as long as any button is held.
        if (QGuiApplication::mouseButtons() != Qt::NoButton) {
            MostrarCuandoSuelte(20); // a modal box now would swallow the release
            return;
        }
        MostrarMensajeEnEspera();
    });
}

} // namespace

void Dialogos::mensajeAlSoltar(
    QMessageBox::Icon icono, const QString &titulo, const QString &texto, QWidget *mientrasAbierta)
{
    // Only one deferred message is kept. A new one is dropped while another waits or is on screen.
    if (hayMensajeAlSoltar())
        return;
    MensajeEnEspera()
        = MensajeDiferido { icono, titulo, texto, TemaDeAyuda::actual(), mientrasAbierta != nullptr, mientrasAbierta };
    MostrarCuandoSuelte(0);
}

bool Dialogos::hayMensajeAlSoltar()
{
    return MensajeEnEspera() || MostrandoMensaje();
}

void Dialogos::adelantarMensajeAlSoltar()
{
    // Shows the waiting message at once if no button is held, ahead of its timer, which then finds
    // nothing.
    if (MensajeEnEspera() && QGuiApplication::mouseButtons() == Qt::NoButton)
        MostrarMensajeEnEspera();
}

void Dialogos::falloAlSoltar(const QString &texto, QWidget *mientrasAbierta)
{
    mensajeAlSoltar(QMessageBox::Critical, QApplication::applicationName(), textoDeError(texto), mientrasAbierta);
}

QString Dialogos::textoDeError(const QString &texto)
{
    // Adds a period when the last character sorts after '.': "No existe" becomes "No existe.". A
    // text ending in '.', ')' or '!' is left as it is.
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

bool Dialogos::reintentar(QWidget *padre, const QString &titulo, const QString &texto)
{
    const QMessageBox::StandardButtons botones = QMessageBox::Retry | QMessageBox::Close;
    if (respondedor())
        return mensaje(padre, QMessageBox::Warning, titulo, texto, botones) == QMessageBox::Retry;
    QMessageBox caja(QMessageBox::Warning, titulo, texto, botones, padre);
    TemaDeAyuda::marcar(&caja);
    // The buttons get Spanish labels. Escape acts as Close ("Salir"), so dismissing the box counts
    // as not retrying.
    caja.button(QMessageBox::Retry)->setText(QStringLiteral("Reintentar"));
    caja.button(QMessageBox::Close)->setText(QStringLiteral("Salir"));
    caja.setDefaultButton(QMessageBox::Retry);
    caja.setEscapeButton(QMessageBox::Close);
    return caja.exec() == QMessageBox::Retry;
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
    QFileDialog dialogo(padre, titulo, UltimaCarpeta(), filtro);
    TemaDeAyuda::marcar(&dialogo);
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setDefaultSuffix(extension);
    // A cancel, or an empty selection, returns an empty string and leaves the remembered folder
    // unchanged.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return QString();
    return Recordar(dialogo.selectedFiles().constFirst());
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
        // The respondent's name gets the extension just as a name from the dialog does.
        return ConExtension(respondedor()(p).archivo, extension);
    }
    // A name without a folder is proposed in the last one used.
    const QString inicial = propuesto.isEmpty() || QFileInfo(propuesto).isRelative()
        ? QDir(UltimaCarpeta()).filePath(propuesto)
        : propuesto;
    // Qt's own dialog, not the desktop's: its texts follow the program's
    // language, not the desktop's.
    QFileDialog dialogo(padre, titulo, inicial, filtro);
    TemaDeAyuda::marcar(&dialogo);
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    // The overwrite question is asked only when confirmarReemplazo is true.
    dialogo.setOption(QFileDialog::DontConfirmOverwrite, !confirmarReemplazo);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return QString();
    // The extension is added after the dialog closes, and the folder remembered is that of the
    // completed name.
    return Recordar(ConExtension(dialogo.selectedFiles().constFirst(), extension));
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
    // getColor returns an invalid colour when cancelled, which becomes nullopt.
    return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
}

} // namespace ui
