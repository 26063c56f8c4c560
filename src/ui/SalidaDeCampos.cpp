#include "SalidaDeCampos.h"

#include "Dialogos.h"
#include "Protegido.h"
#include "RestoDelClic.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

namespace ui {

SalidaDeCampos::SalidaDeCampos(QWidget *ventana) : m_ventana(ventana) { }

void SalidaDeCampos::agregar(QWidget *campo, Manejador alSalir, Manejador alEnter)
{
    m_campos.append({ campo, std::move(alSalir), std::move(alEnter) });
    campo->installEventFilter(this);
    // A field destroyed before its window: its address may come back as another's.
    connect(campo, &QObject::destroyed, this,
        [this, campo] { m_campos.removeIf([campo](const Campo &c) { return c.campo == campo; }); });
}

void SalidaDeCampos::sinJuzgarHacia(QWidget *destino)
{
    m_sinJuicio.append(destino);
}

const SalidaDeCampos::Campo *SalidaDeCampos::buscar(const QObject *objeto) const
{
    for (const Campo &c : m_campos)
        if (objeto && c.campo == objeto)
            return &c;
    return nullptr;
}

bool SalidaDeCampos::dejar(const Manejador &manejador)
{
    const QScopedValueRollback dejando(m_dejando, true);
    try {
        return manejador();
    } catch (...) {
        // Told like any handler's error; the user is not held in the window.
        InformarError(std::current_exception());
        return true;
    }
}

bool SalidaDeCampos::dejarAlCerrar()
{
    // A close asked while a field's handler runs (a box it shows, the program
    // quitting meanwhile) waits for it.
    if (m_dejando)
        return false;
    const QPointer<QWidget> campo = m_ventana->focusWidget();
    const Campo *c = buscar(campo);
    if (!c || dejar(c->alSalir))
        return true;
    // A field the handler removed is not focused again.
    if (campo)
        DevolverFoco(campo);
    return false;
}

bool SalidaDeCampos::eventFilter(QObject *objeto, QEvent *evento)
{
    const Campo *c = buscar(objeto);
    if (!c)
        return false;
    switch (evento->type()) {
    case QEvent::FocusOut:
        return alPerderFoco(*c, static_cast<QFocusEvent *>(evento)->reason());
    case QEvent::KeyPress: {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        // A line break is part of what a multi-line field holds.
        if ((tecla != Qt::Key_Return && tecla != Qt::Key_Enter) || !qobject_cast<QLineEdit *>(c->campo))
            return false;
        return alPulsarEnter(*c);
    }
    default:
        return false;
    }
}

bool SalidaDeCampos::alPerderFoco(const Campo &c, Qt::FocusReason razon)
{
    // While a handler runs, the focus it moves (back into its field, on past
    // another one) leaves nothing the user typed in; a hidden window's fields
    // are left by nobody.
    if (m_dejando || !m_ventana->isVisible())
        return false;
    // Only the focus going to another widget of the window leaves the field: a
    // menu popping up, another window coming up, the window going away, or
    // the field being destroyed (the focus going nowhere) do not.
    QWidget *destino = QApplication::focusWidget();
    if (razon == Qt::PopupFocusReason || razon == Qt::ActiveWindowFocusReason || !destino
        || !m_ventana->isAncestorOf(destino))
        return false;
    for (const QPointer<QWidget> &sinJuicio : std::as_const(m_sinJuicio))
        if (sinJuicio == destino)
            return false;
    const QPointer<QWidget> campo = c.campo;
    if (dejar(c.alSalir) || !campo)
        return false;
    if (razon == Qt::MouseFocusReason)
        DescartarClicEnCurso();
    // Back in the field: the rest of leaving it (its selection cleared, its
    // cursor hidden) must not happen.
    return QApplication::focusWidget() == campo;
}

bool SalidaDeCampos::alPulsarEnter(const Campo &c)
{
    if (c.alEnter) {
        dejar(c.alEnter);
        return true;
    }
    return !dejar(c.alSalir);
}

void DevolverFoco(QWidget *campo)
{
    campo->setFocus(Qt::OtherFocusReason);
    if (auto *linea = qobject_cast<QLineEdit *>(campo))
        linea->selectAll();
    else if (auto *texto = qobject_cast<QPlainTextEdit *>(campo))
        texto->selectAll();
}

void RechazarEntrada(QWidget *campo, const QString &mensaje)
{
    Dialogos::mensajeAlSoltar(QMessageBox::Critical, QStringLiteral("Error"), mensaje);
    DevolverFoco(campo);
}

store::NumeroTecleado LeerCampo(const QLineEdit *campo, store::Admitido admitido)
{
    return store::LeerNumeroTecleado(campo->text(), campo->isModified() ? admitido : store::Admitido::Real);
}

} // namespace ui
