#include "SalidaDeCampos.h"

#include "Dialogos.h"
#include "Protegido.h"
#include "RestoDelClic.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

SalidaDeCampos::SalidaDeCampos(QWidget *ventana) : QObject(ventana), m_ventana(ventana) { }

void SalidaDeCampos::vigilar(QLineEdit *campo, Manejador alSalir, Manejador alEnter)
{
    m_campos.append({ campo, std::move(alSalir), std::move(alEnter) });
    campo->installEventFilter(this);
    // A field destroyed before its window: its address may come back as another's.
    connect(campo, &QObject::destroyed, this, [this, campo] {
        m_campos.removeIf([campo](const Campo &c) { return c.edit == campo; });
        if (m_conFoco == campo)
            m_conFoco = nullptr;
    });
    if (campo->hasFocus())
        m_conFoco = campo;
}

void SalidaDeCampos::sinJuzgarHacia(QWidget *destino)
{
    m_sinJuicio.append(destino);
}

const SalidaDeCampos::Campo *SalidaDeCampos::campo(const QLineEdit *edit) const
{
    for (const Campo &c : m_campos)
        if (edit && c.edit == edit)
            return &c;
    return nullptr;
}

bool SalidaDeCampos::Ejecutar(const Manejador &manejador)
{
    try {
        return manejador();
    } catch (...) {
        InformarError(std::current_exception());
        return true;
    }
}

bool SalidaDeCampos::salirDelCampoConFoco()
{
    const Campo *c = campo(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    return !c || Ejecutar(c->alSalir);
}

bool SalidaDeCampos::eventFilter(QObject *objeto, QEvent *evento)
{
    // A field being destroyed (its focus taken away on the way) is a field no
    // longer: nothing is judged.
    const Campo *c = campo(qobject_cast<QLineEdit *>(objeto));
    if (!c)
        return false;
    switch (evento->type()) {
    case QEvent::FocusIn:
        m_conFoco = c->edit;
        return false;
    case QEvent::FocusOut: {
        const Qt::FocusReason razon = static_cast<QFocusEvent *>(evento)->reason();
        // A menu popping up or another window coming up does not leave the field.
        if (razon == Qt::PopupFocusReason || razon == Qt::ActiveWindowFocusReason || m_conFoco != c->edit)
            return false;
        m_conFoco = nullptr;
        if (!m_activa || !m_ventana->isVisible())
            return false;
        for (const QPointer<QWidget> &destino : std::as_const(m_sinJuicio))
            if (destino && destino == QApplication::focusWidget())
                return false;
        QPointer<QLineEdit> edit = c->edit;
        if (Ejecutar(c->alSalir) || !edit)
            return false;
        if (razon == Qt::MouseFocusReason)
            DescartarClicEnCurso();
        // Back in the field: the rest of leaving it (its selection cleared,
        // its cursor hidden) must not happen.
        return QApplication::focusWidget() == edit;
    }
    case QEvent::KeyPress: {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
            return false;
        if (c->alEnter) {
            Ejecutar(c->alEnter);
            return true;
        }
        return !Ejecutar(c->alSalir);
    }
    default:
        return false;
    }
}

void DevolverFoco(QLineEdit *campo)
{
    campo->setFocus(Qt::OtherFocusReason);
    campo->selectAll();
}

void RechazarEntrada(QLineEdit *campo, const QString &mensaje)
{
    Dialogos::mensajeAlSoltar(QMessageBox::Critical, QStringLiteral("Error"), mensaje);
    DevolverFoco(campo);
}

store::NumeroTecleado LeerCampo(const QLineEdit *campo, store::Admitido admitido)
{
    return store::LeerNumeroTecleado(campo->text(), campo->isModified() ? admitido : store::Admitido::Real);
}

} // namespace ui
