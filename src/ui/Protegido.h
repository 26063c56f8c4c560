#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

class QWidget;

namespace ui {

// The default report of an error that nothing caught: the error's text (a full
// stop added, see Dialogos::textoDeError) in an error box captioned with the
// application's name; the program then goes on. The program's own errors are
// already told in Spanish; a library's text is put inside a Spanish sentence.
// mientrasAbierta: an error that concerns only that window, not told if it
// has closed before the error can be told (after a click). Never throws.
void InformarError(std::exception_ptr error, QWidget *mientrasAbierta = nullptr);
void MostrarError(const QString &texto, QWidget *mientrasAbierta = nullptr);

// A handler that nothing escapes: an exception thrown in it ends at its edge
// and is reported by InformarError, so it never travels through Qt's signal
// and slot frames (which do not support it). Used where a handler is
// connected:
//     connect(boton, &QPushButton::clicked, this, ui::Protegido(this, &TFVentana::BotonClick));
//     connect(edit, &QLineEdit::textChanged, this, ui::Protegido([this] { Recalcular(); }));
// Like the handler itself, it takes the first arguments of the signal that the
// handler takes and drops the rest.
template <typename F> class Protegida {
public:
    explicit Protegida(F f) : m_f(std::move(f)) { }

    template <typename... A>
    auto operator()(A &&...argumentos) const
        -> decltype(std::invoke(std::declval<const F &>(), std::forward<A>(argumentos)...), void())
    {
        try {
            std::invoke(m_f, std::forward<A>(argumentos)...);
        } catch (...) {
            InformarError(std::current_exception());
        }
    }

private:
    F m_f;
};

template <typename F> Protegida<std::decay_t<F>> Protegido(F &&manejador)
{
    return Protegida<std::decay_t<F>>(std::forward<F>(manejador));
}

// A member function of the receiver as the handler.
template <typename C, typename M> auto Protegido(C *objeto, M metodo)
{
    return Protegido([objeto, metodo](auto &&...argumentos) -> decltype(std::invoke(metodo, objeto,
                                                                std::forward<decltype(argumentos)>(argumentos)...)) {
        return std::invoke(metodo, objeto, std::forward<decltype(argumentos)>(argumentos)...);
    });
}

} // namespace ui
