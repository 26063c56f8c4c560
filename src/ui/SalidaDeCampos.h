#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <type_traits>
#include <utility>

class QWidget;

namespace ui {

// The fields of a window whose entry is stored when they are left (an
// analysis's name, a fertiliser's cost), with one leave handling for every way
// of leaving them.
//
// The focus moving to another widget of the window runs the field's handler; a
// menu popping up or the window losing activation (to a message box, to
// another program) does not leave the field. Closing the window in any way
// (Esc, the close box, "Salir" clicked or pressed from the keyboard, the
// program quitting) runs the handler of the field that has the focus before
// the window goes: a click on "Salir" moves the focus out of the field first,
// Esc and the close box do not, and what the user typed counts all the same.
//
// A handler returns whether the field's entry was taken (stored, or nothing to
// store) or refused: a refusing handler has told the user and given the focus
// back to the field, and the window stays open with the focus there. A handler
// that returns nothing takes every entry. An error thrown by a handler is
// reported as the default handler reports it; the window then closes.
//
// The window makes one, names its fields and asks it first thing in done(),
// the one way out of a dialog:
//     m_campos.vigilar(ECosto, this, &TFVentana::ECostoExit);
//     void TFVentana::done(int resultado)
//     {
//         if (!m_campos.dejarAlCerrar())
//             return;
//         QDialog::done(resultado);
//     }
// A dialog whose Esc means "Cancelar" does not use it: closing discards there.
class SalidaDeCampos : public QObject {
public:
    explicit SalidaDeCampos(QWidget *ventana);

    template <typename F> void vigilar(QWidget *campo, F salir)
    {
        agregar(campo, [salir = std::move(salir)]() -> bool {
            if constexpr (std::is_void_v<std::invoke_result_t<F &>>) {
                std::invoke(salir);
                return true;
            } else {
                return std::invoke(salir);
            }
        });
    }

    // A member function of the window as the handler.
    template <typename C, typename M> void vigilar(QWidget *campo, C *objeto, M metodo)
    {
        vigilar(campo, [objeto, metodo] { return std::invoke(metodo, objeto); });
    }

    // Leaves the field that has the focus, if it is one of these: true when
    // the window may close, false when the field refused its entry.
    bool dejarAlCerrar();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    struct Campo {
        QPointer<QWidget> campo;
        std::function<bool()> salir;
    };

    void agregar(QWidget *campo, std::function<bool()> salir);
    std::function<bool()> handlerDe(const QObject *campo) const;
    bool dejar(const std::function<bool()> &salir);

    QWidget *m_ventana;
    QList<Campo> m_campos;
    bool m_dejando = false; // a handler is running
};

} // namespace ui
