#include "SalidaDeCampos.h"

#include "Protegido.h"

#include <QFocusEvent>
#include <QScopeGuard>
#include <QWidget>

namespace ui {

SalidaDeCampos::SalidaDeCampos(QWidget *ventana) : m_ventana(ventana) { }

void SalidaDeCampos::agregar(QWidget *campo, std::function<bool()> salir)
{
    campo->installEventFilter(this);
    m_campos.append({ campo, std::move(salir) });
}

std::function<bool()> SalidaDeCampos::handlerDe(const QObject *campo) const
{
    for (const Campo &c : m_campos)
        if (campo && c.campo == campo)
            return c.salir;
    return {};
}

bool SalidaDeCampos::dejar(const std::function<bool()> &salir)
{
    m_dejando = true;
    const auto fin = qScopeGuard([this] { m_dejando = false; });
    try {
        return salir();
    } catch (...) {
        // Told like any handler's error; the user is not held in the window.
        InformarError(std::current_exception());
        return true;
    }
}

bool SalidaDeCampos::eventFilter(QObject *objeto, QEvent *evento)
{
    // While a handler runs, the focus it moves (back to its field, past
    // another one) leaves nothing the user typed in.
    if (evento->type() != QEvent::FocusOut || m_dejando || !m_ventana->isVisible())
        return false;
    // A menu popping up or the window losing activation does not leave the
    // field; a closing window loses it too, after dejarAlCerrar.
    const Qt::FocusReason razon = static_cast<QFocusEvent *>(evento)->reason();
    if (razon == Qt::PopupFocusReason || razon == Qt::ActiveWindowFocusReason)
        return false;
    if (const std::function<bool()> salir = handlerDe(objeto))
        dejar(salir);
    return false;
}

bool SalidaDeCampos::dejarAlCerrar()
{
    // A close asked while a field's handler runs (a box it shows, the program
    // quitting meanwhile) waits for it.
    if (m_dejando)
        return false;
    const QPointer<QWidget> campo = m_ventana->focusWidget();
    const std::function<bool()> salir = handlerDe(campo);
    if (!salir || dejar(salir))
        return true;
    if (campo)
        campo->setFocus(Qt::OtherFocusReason);
    return false;
}

} // namespace ui
