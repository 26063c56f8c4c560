#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace ui {

// Every message box, file dialog and colour dialog of the program goes through
// here. A test installs a Respondedor that answers in place of the person and
// keeps what was asked; the program shows the real dialogs. A message box or a
// file dialog carries the help topic in force (TemaDeAyuda).
struct Pedido {
    enum class Tipo { Mensaje, AbrirArchivo, GuardarArchivo, Color };
    Tipo tipo = Tipo::Mensaje;
    QMessageBox::Icon icono = QMessageBox::NoIcon;
    QString titulo;
    QString texto;
    QMessageBox::StandardButtons botones = QMessageBox::Ok;
    QString filtro; // file dialogs: "description (*.ext)" entries joined by ";;"
    QString extension; // file dialogs: added when the chosen name has none
    QString archivo; // save dialog: the file name proposed
    QColor color; // colour dialog: the initial colour
};

struct Respuesta {
    QMessageBox::StandardButton boton = QMessageBox::Ok;
    QString archivo; // empty: cancelled
    std::optional<QColor> color; // empty: cancelled
};

class Dialogos {
public:
    using Respondedor = std::function<Respuesta(const Pedido &)>;

    static QMessageBox::StandardButton mensaje(QWidget *padre, QMessageBox::Icon icono, const QString &titulo,
        const QString &texto, QMessageBox::StandardButtons botones = QMessageBox::Ok);
    // The captions the users know: "Información", "Atención", "Error".
    static void informacion(QWidget *padre, const QString &texto);
    static void atencion(QWidget *padre, const QString &texto);
    static void error(QWidget *padre, const QString &texto);
    // A failure the program reports and goes on from: the error icon, the
    // application's title as caption, the text as textoDeError gives it.
    static void fallo(QWidget *padre, const QString &texto);
    // The same, for a failure met while the focus left a field: told once the
    // mouse button is up, so that the click which moved the focus still lands
    // where it was aimed ("Salir" closes its window, then the failure is told).
    // mientrasAbierta: told only if that window is still open by then.
    static void falloAlSoltar(const QString &texto, QWidget *mientrasAbierta = nullptr);
    // A message met while the user's click or key is still being handled (the
    // focus left a field, a slider was pressed): shown after that event, once
    // the mouse button is up, over the window active then. While one waits or
    // is shown, another is dropped: one action, one box. mientrasAbierta:
    // dropped if that window has closed by then.
    static void mensajeAlSoltar(
        QMessageBox::Icon icono, const QString &titulo, const QString &texto, QWidget *mientrasAbierta = nullptr);
    // Whether such a message waits or is shown.
    static bool hayMensajeAlSoltar();
    // Shows now the message that waits for the mouse button, if the button is
    // up: a box the same action asks next comes after it.
    static void adelantarMensajeAlSoltar();
    // The text shown for an error: a full stop is added unless the text already
    // ends in one or in a character that sorts before it.
    static QString textoDeError(const QString &texto);
    // A yes/no question; true for yes.
    static bool preguntar(QWidget *padre, const QString &titulo, const QString &texto);
    // A question with the buttons "Reintentar" (QMessageBox::Retry) and "Salir"
    // (QMessageBox::Close); true for "Reintentar".
    static bool reintentar(QWidget *padre, const QString &titulo, const QString &texto);

    // The folder a file dialog opens in when its caller names none: that of
    // the last file chosen in one, at first the user's documents.
    static QString carpetaInicial();

    // The chosen file, or the empty text when cancelled.
    static QString abrirArchivo(
        QWidget *padre, const QString &titulo, const QString &filtro, const QString &extension = {});
    // propuesto: the name the dialog starts with. confirmarReemplazo false
    // when the caller asks itself before replacing an existing file.
    static QString guardarArchivo(QWidget *padre, const QString &titulo, const QString &filtro,
        const QString &extension = {}, const QString &propuesto = {}, bool confirmarReemplazo = true);
    static std::optional<QColor> elegirColor(QWidget *padre, const QColor &inicial);

    // Tests only: answers every dialog while set; pass {} to go back to real dialogs.
    static void setRespondedor(Respondedor respondedor);

private:
    static Respondedor &respondedor();
};

} // namespace ui
