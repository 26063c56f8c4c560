#pragma once

#include "store/NumerosEnPantalla.h"

#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPointer>
#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

class QWidget;

namespace ui {

// The fields of a window whose entry is judged when they are left: stored (an
// analysis's name and observations, the chart window's cost, price and
// reference nitrogen) or checked (a number typed into a dialog). One leave
// handling for every way of leaving a field, so that what the user typed is
// never used, nor lost, unjudged.
//
// A field's handler runs
// - when the focus leaves the field for another widget of its window (Tab, a
//   click); a menu popping up, another window coming up or the window going
//   away does not leave it;
// - when Enter is pressed in a line field: leaving it, unless the field gives
//   Enter a handler of its own; a taken entry then goes on to the window (a
//   dialog's default button);
// - for the field that has the focus, whenever the window closes (Esc, the
//   close box, "Salir" clicked or pressed from the keyboard, the program
//   quitting): the window asks dejarAlCerrar() first thing in done(), the one
//   way out of a dialog. A click on "Salir" moves the focus out of the field
//   first, Esc and the close box do not; what was typed counts all the same.
//
// A handler returns whether the entry was taken (stored, checked, or nothing
// to store); one that returns nothing takes every entry. A refusing handler
// has said why (RechazarEntrada) and put the focus back into the field with
// its text selected. The window then stays open with the focus there, and a
// click that left the field reaches no widget: what was clicked ("Exportar
// Excel", "Aceptar", "Salir") never acts while the field holds what it
// refused. An error thrown by a handler is told as the default handler tells
// it and the entry is taken: the user is not held in the window.
//
// A field that stores what it holds is named (guarda). What the user typed
// into one that could not be stored (another program holds the store) is
// still in it when the window closes: storing it is tried again, and if it
// fails, after the failure the user is asked, once for the whole close,
// whether to close and lose it; "No" keeps the window open with the focus in
// that field, to try again. A stored field the user did not type in loses
// nothing: an error met leaving it as the window closes is not told.
//
// The window holds one as a member and names its fields:
//     ui::SalidaDeCampos m_campos { this };
//     m_campos.vigilar(ECosto, this, &TFVentana::ECostoExit);
//     m_campos.guarda(ECosto, { .texto = QStringLiteral("el costo") });
//     void TFVentana::done(int resultado)
//     {
//         if (!m_campos.dejarAlCerrar())
//             return;
//         QDialog::done(resultado);
//     }
// A dialog whose Esc means "Cancelar" throws away what was typed: its done()
// does not ask, and leaving a field for its "Cancelar" judges nothing
// (sinJuzgarHacia).
class SalidaDeCampos : public QObject {
public:
    explicit SalidaDeCampos(QWidget *ventana);

    template <std::invocable F> void vigilar(QWidget *campo, F alSalir)
    {
        agregar(campo, Juicio(std::move(alSalir)), {});
    }
    // alEnter: what Enter does in the line field, which then goes no further.
    template <std::invocable F, std::invocable G> void vigilar(QLineEdit *campo, F alSalir, G alEnter)
    {
        agregar(campo, Juicio(std::move(alSalir)), Juicio(std::move(alEnter)));
    }
    // Member functions of the window as the handlers.
    template <typename C, typename M> void vigilar(QWidget *campo, C *ventana, M alSalir)
    {
        vigilar(campo, [ventana, alSalir] { return std::invoke(alSalir, ventana); });
    }
    template <typename C, typename M, typename E> void vigilar(QLineEdit *campo, C *ventana, M alSalir, E alEnter)
    {
        vigilar(
            campo, [ventana, alSalir] { return std::invoke(alSalir, ventana); },
            [ventana, alEnter] { return std::invoke(alEnter, ventana); });
    }

    // What a field stores, in the user's words, for the question asked when
    // closing cannot store it: "el nombre del análisis", "las observaciones"
    // (femenino, plural: "No se pudieron guardar las observaciones. ¿Cerrar
    // de todos modos y perderlas?").
    struct LoGuardado {
        QString texto;
        bool femenino = false;
        bool plural = false;
    };
    // The watched field stores what it holds when it is left.
    void guarda(QWidget *campo, LoGuardado que);

    // Leaving a field for this widget judges nothing: a dialog's "Cancelar"
    // throws away what was typed.
    void sinJuzgarHacia(QWidget *destino);

    // Leaves the field that has the focus, if it is one of these: true when
    // the window may close, false when the field refused its entry or the
    // user chose not to lose what could not be stored (the focus is then back
    // in the field, its text selected).
    bool dejarAlCerrar();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    using Manejador = std::function<bool()>;
    struct Campo {
        QWidget *campo; // watched while it lives: its events come through here
        Manejador alSalir;
        Manejador alEnter; // empty: Enter leaves a line field
        LoGuardado guardado; // empty texto: the field stores nothing, it is checked
    };

    template <typename F> static Manejador Juicio(F manejador)
    {
        return [manejador = std::move(manejador)]() mutable -> bool {
            if constexpr (std::is_void_v<std::invoke_result_t<F &>>) {
                std::invoke(manejador);
                return true;
            } else {
                return std::invoke(manejador);
            }
        };
    }

    void agregar(QWidget *campo, Manejador alSalir, Manejador alEnter);
    const Campo *buscar(const QObject *objeto) const;
    // Runs a handler of the field: whether the entry was taken.
    bool dejar(const Campo &c, const Manejador &manejador);
    // What the user typed that could not be stored: whether the window may
    // close and lose it, as the user answers. enfocado: the field that had
    // the focus, where it goes back first.
    bool perderSinGuardar(QWidget *enfocado);
    // The focus leaving a field: whether the rest of leaving it must not happen.
    bool alPerderFoco(const Campo &c, Qt::FocusReason razon);
    // Enter in a line field: whether it goes no further.
    bool alPulsarEnter(const Campo &c);

    QWidget *m_ventana;
    QList<Campo> m_campos;
    QList<QPointer<QWidget>> m_sinJuicio;
    // Stored fields whose typed entry could not be stored when last left.
    QList<QPointer<QWidget>> m_sinGuardar;
    // The last of them refused while a click was moving the focus.
    QPointer<QWidget> m_falloEnElClic;
    bool m_dejando = false; // a handler is running
    bool m_cerrando = false; // the window asked to leave its fields
    bool m_falloDicho = false; // a failure was told while closing: one box for the close
};

// Puts the focus back into a field whose entry was refused, its whole text
// selected, ready to be typed over.
void DevolverFoco(QWidget *campo);

// Refuses a field's entry: the message (caption "Error") is shown once the
// event that left the field is over and the mouse button up; the focus goes
// back into the field with its text selected.
void RechazarEntrada(QWidget *campo, const QString &mensaje);

// What a field holds, judged as it admits when the user typed it. A text the
// program put there (a stored value, never typed over) is taken as it reads:
// a value kept in the store is not refused for being there.
store::NumeroTecleado LeerCampo(const QLineEdit *campo, store::Admitido admitido);

} // namespace ui
