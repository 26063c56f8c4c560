#include "SalidaDeCampos.h"

#include "Dialogos.h"
#include "Protegido.h"
#include "RestoDelClic.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTextDocument>

namespace ui {

namespace {

// Whether the user changed what the field holds since the program last put
// a text there: a line or a multi-line text knows it; another widget is
// taken as changed.
bool Tecleado(const QWidget *campo)
{
    if (const auto *linea = qobject_cast<const QLineEdit *>(campo))
        return linea->isModified();
    if (const auto *texto = qobject_cast<const QPlainTextEdit *>(campo))
        return texto->document()->isModified();
    return true;
}

// "No se pudo guardar el precio del grano. ¿Cerrar de todos modos y perderlo?"
QString PreguntaPorLoPerdido(const QList<SalidaDeCampos::LoGuardado> &perdido)
{
    QStringList nombres;
    bool femenino = true;
    for (const SalidaDeCampos::LoGuardado &que : perdido) {
        nombres.append(que.texto);
        femenino = femenino && que.femenino;
    }
    const bool plural = perdido.size() > 1 || perdido.constFirst().plural;
    const QString ultimo = nombres.takeLast();
    const QString lista
        = nombres.isEmpty() ? ultimo : nombres.join(QStringLiteral(", ")) + QStringLiteral(" y ") + ultimo;
    return QStringLiteral("No se %1 guardar %2. ¿Cerrar de todos modos y perder%3%4?")
        .arg(plural ? QStringLiteral("pudieron") : QStringLiteral("pudo"), lista,
            femenino ? QStringLiteral("la") : QStringLiteral("lo"), plural ? QStringLiteral("s") : QString());
}

} // namespace

SalidaDeCampos::SalidaDeCampos(QWidget *ventana) : m_ventana(ventana) { }

void SalidaDeCampos::agregar(QWidget *campo, Manejador alSalir, Manejador alEnter)
{
    m_campos.append({ campo, std::move(alSalir), std::move(alEnter), {} });
    campo->installEventFilter(this);
    // A field destroyed before its window: its address may come back as another's.
    connect(campo, &QObject::destroyed, this,
        [this, campo] { m_campos.removeIf([campo](const Campo &c) { return c.campo == campo; }); });
}

void SalidaDeCampos::guarda(QWidget *campo, LoGuardado que)
{
    for (Campo &c : m_campos)
        if (c.campo == campo)
            c.guardado = std::move(que);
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

bool SalidaDeCampos::dejar(const Campo &c, const Manejador &manejador)
{
    const QScopedValueRollback dejando(m_dejando, true);
    const QPointer<QWidget> campo = c.campo;
    const bool guarda = !c.guardado.texto.isEmpty();
    // Looked at before the handler, which may show the stored value again.
    const bool tecleado = Tecleado(c.campo);
    try {
        const bool tomada = manejador();
        if (tomada)
            m_sinGuardar.removeAll(campo);
        return tomada;
    } catch (...) {
        if (!guarda || tecleado) {
            if (guarda && campo && !m_sinGuardar.contains(campo))
                m_sinGuardar.append(campo);
            // Told like any handler's error, once for a close that meets
            // several; the user is not held in the window.
            if (!m_cerrando || !std::exchange(m_falloDicho, true))
                InformarError(std::current_exception());
            // Told when the button comes up: the click that moved the focus
            // is still being delivered, and may be the one that closes.
            if (!m_cerrando && Dialogos::hayMensajeAlSoltar())
                m_falloEnElClic = campo;
        } else if (!m_cerrando) {
            // Nothing the user typed is lost: the error matters only to a
            // window that stays open.
            InformarError(std::current_exception(), m_ventana);
        }
        return true;
    }
}

bool SalidaDeCampos::dejarAlCerrar()
{
    // A close asked while a field's handler runs (a box it shows, the program
    // quitting meanwhile) waits for it.
    if (m_dejando)
        return false;
    const QScopedValueRollback cerrando(m_cerrando, true);
    m_falloDicho = false;
    // The field being typed in, then those whose typed entry could not be
    // stored when they were left, tried again: the store may be free by now.
    // Not the one the store refused on the press of the click closing the
    // window (its message still waits for the release): one action waits
    // for another program's lock once.
    const QPointer<QWidget> enfocado = m_ventana->focusWidget();
    const QWidget *recienFallido = Dialogos::hayMensajeAlSoltar() ? m_falloEnElClic.data() : nullptr;
    QList<QPointer<QWidget>> campos;
    if (buscar(enfocado))
        campos.append(enfocado);
    for (const Campo &c : std::as_const(m_campos))
        if (c.campo != enfocado && c.campo != recienFallido && m_sinGuardar.contains(c.campo) && Tecleado(c.campo))
            campos.append(c.campo);
    for (const QPointer<QWidget> &campo : std::as_const(campos)) {
        // A field an earlier handler removed is left by nobody.
        const Campo *c = buscar(campo);
        if (c && !dejar(*c, c->alSalir)) {
            if (campo)
                DevolverFoco(campo);
            return false;
        }
    }
    return perderSinGuardar(enfocado);
}

bool SalidaDeCampos::perderSinGuardar(QWidget *enfocado)
{
    QList<LoGuardado> perdido;
    QWidget *volver = nullptr;
    for (const Campo &c : std::as_const(m_campos)) {
        // A field the program has shown the stored value in again holds
        // nothing typed to lose.
        if (!m_sinGuardar.contains(c.campo) || !Tecleado(c.campo))
            continue;
        perdido.append(c.guardado);
        if (!volver || c.campo == enfocado)
            volver = c.campo;
    }
    if (perdido.isEmpty())
        return true;
    const QScopedValueRollback dejando(m_dejando, true);
    // The failure first (told after the click on "Salir", say), then what it
    // means for the close.
    Dialogos::adelantarMensajeAlSoltar();
    if (Dialogos::preguntar(m_ventana, QStringLiteral("Atención"), PreguntaPorLoPerdido(perdido))) {
        m_sinGuardar.clear();
        return true;
    }
    DevolverFoco(volver);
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
    if (dejar(c, c.alSalir) || !campo)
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
        dejar(c, c.alEnter);
        return true;
    }
    return !dejar(c, c.alSalir);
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
