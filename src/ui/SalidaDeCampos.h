#pragma once

#include "store/NumerosEnPantalla.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QLineEdit;
class QWidget;

namespace ui {

// What the user typed into a window's fields, judged when each field is left.
//
// A field's handler runs when the focus leaves the field for another widget
// of its window (not when a menu opens or another window comes up) and when
// Enter is pressed in it; it returns whether the entry was taken. A handler
// that refuses the entry says why and puts the focus back into the field with
// its text selected (RechazarEntrada). When the focus had left for a click,
// that click then reaches no widget (DescartarClicEnCurso): what was clicked
// ("Exportar Excel", "Aceptar") never acts while the field holds what it
// refused. Nothing is dropped as it is typed: a key the field cannot take
// would vanish without a word.
//
// One per window, a child of it: a window's closing can find it
// (findChild<ui::SalidaDeCampos *>()) to judge the field the focus is in.
class SalidaDeCampos : public QObject {
    Q_OBJECT
public:
    using Manejador = std::function<bool()>;

    explicit SalidaDeCampos(QWidget *ventana);

    // alEnter: what Enter does in the field, which then goes no further. By
    // default Enter judges the field as leaving it does and, when the entry
    // is taken, goes on to the window (a dialog's default button).
    void vigilar(QLineEdit *campo, Manejador alSalir, Manejador alEnter = {});
    // Leaving a field for this widget judges nothing: a dialog's "Cancelar"
    // throws away what was typed.
    void sinJuzgarHacia(QWidget *destino);
    // While off (the window is closing), leaving a field runs nothing.
    void setActiva(bool activa) { m_activa = activa; }
    // Runs the leave handler of the field that has the focus, if it is one of
    // these: whether its entry was taken (true when none of them has it).
    bool salirDelCampoConFoco();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    struct Campo {
        QLineEdit *edit; // watched while it lives: its events come through here
        Manejador alSalir;
        Manejador alEnter;
    };
    const Campo *campo(const QLineEdit *edit) const;
    // The handler's answer; one that failed has told its error and takes the entry.
    static bool Ejecutar(const Manejador &manejador);

    QWidget *m_ventana;
    QList<Campo> m_campos;
    QList<QPointer<QWidget>> m_sinJuicio;
    // The field the focus really entered: leaving one it never reached (the
    // focus taken back into a refused field on its way there) is no leaving.
    const QObject *m_conFoco = nullptr;
    bool m_activa = true;
};

// Puts the focus back into a field whose entry was refused, its whole text
// selected, ready to be typed over.
void DevolverFoco(QLineEdit *campo);

// Refuses a field's entry: the message (caption "Error") is shown once the
// event that left the field is over and the mouse button up; the focus goes
// back into the field with its text selected.
void RechazarEntrada(QLineEdit *campo, const QString &mensaje);

// What a field holds, judged as it admits when the user typed it. A text the
// program put there (a stored value, never typed over) is taken as it reads:
// a value kept in the store is not refused for being there.
store::NumeroTecleado LeerCampo(const QLineEdit *campo, store::Admitido admitido);

} // namespace ui
