#include "RestoDelClic.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>

namespace ui {

namespace {

// A window whose opening or closing changes what lies under the pointer. A
// popup (menu, drop-down list) and a tool tip come and go with the click that
// opened them and take the next press themselves.
bool CambiaLoQueHayBajoElPuntero(const QWidget *w)
{
    if (!w->isWindow())
        return false;
    const Qt::WindowType tipo = w->windowType();
    return tipo != Qt::Popup && tipo != Qt::ToolTip;
}

class VigiaRestoDelClic : public QObject {
public:
    VigiaRestoDelClic() : QObject(qApp) { qApp->installEventFilter(this); }

protected:
    // The widgets, not the platform's windows, act on the mouse: the events
    // are judged where they reach a widget, which is also where a test's
    // clicks on a widget arrive. The second press of a double click reaches
    // a widget only as the double click.
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (!objeto->isWidgetType())
            return false;
        switch (evento->type()) {
        case QEvent::Show:
        case QEvent::Hide:
            if (CambiaLoQueHayBajoElPuntero(static_cast<QWidget *>(objeto)))
                m_ventanasCambiaron = true;
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return presion(*static_cast<QMouseEvent *>(evento));
        case QEvent::MouseButtonRelease:
            return m_descartando;
        default:
            return false;
        }
    }

private:
    // Whether the press is dropped.
    bool presion(const QMouseEvent &evento)
    {
        const quint64 tiempo = evento.timestamp();
        // An event a widget leaves unhandled goes on to its parent: the same
        // press again.
        if (m_hayPresion && tiempo == m_tiempo && evento.type() == m_tipo)
            return m_descartando;
        const quint64 intervalo = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        // The platform's clock: a press older than the last one starts afresh.
        const bool sigueLaRafaga = m_hayPresion && tiempo >= m_tiempo && tiempo - m_tiempo <= intervalo;
        m_descartando = sigueLaRafaga && (m_descartando || m_ventanasCambiaron);
        m_ventanasCambiaron = false;
        m_hayPresion = true;
        m_tiempo = tiempo;
        m_tipo = evento.type();
        return m_descartando;
    }

    bool m_hayPresion = false;
    quint64 m_tiempo = 0; // of the last press
    QEvent::Type m_tipo = QEvent::None; // of the last press
    bool m_descartando = false; // the last press was dropped, and so is the rest of its burst
    bool m_ventanasCambiaron = false; // since the last press
};

// Drops one click: the first press it sees (the one whose delivery moved the
// focus), then every event of that press until its button is up.
class DescarteDelClic : public QObject {
public:
    DescarteDelClic() : QObject(qApp)
    {
        qApp->installEventFilter(this);
        // The press is delivered right after the focus change that asked for
        // this; by the next turn of the event loop it has come or never will.
        QTimer::singleShot(0, this, [this] {
            if (!m_hayPresion)
                deleteLater();
        });
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (!objeto->isWidgetType())
            return false;
        switch (evento->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const quint64 tiempo = static_cast<QMouseEvent *>(evento)->timestamp();
            if (!m_hayPresion) {
                m_hayPresion = true;
                m_tiempo = tiempo;
                return true;
            }
            // The same press handed on to a parent is dropped too; a new one
            // is the user's own again.
            if (tiempo == m_tiempo)
                return true;
            terminar();
            return false;
        }
        case QEvent::MouseMove:
            if (!m_hayPresion)
                return false;
            // The release went elsewhere (a window that came up took it).
            if (static_cast<QMouseEvent *>(evento)->buttons() == Qt::NoButton) {
                terminar();
                return false;
            }
            return true;
        case QEvent::MouseButtonRelease:
            if (!m_hayPresion)
                return false;
            if (static_cast<QMouseEvent *>(evento)->buttons() == Qt::NoButton)
                terminar();
            return true;
        default:
            return false;
        }
    }

private:
    void terminar()
    {
        qApp->removeEventFilter(this);
        deleteLater();
    }

    bool m_hayPresion = false;
    quint64 m_tiempo = 0;
};

} // namespace

void DescartarClicEnCurso()
{
    if (qApp)
        new DescarteDelClic;
}

void VigilarRestoDelClic()
{
    // Owned by the application: a test's next application gets its own.
    static QPointer<VigiaRestoDelClic> vigia;
    if (qApp && !vigia)
        vigia = new VigiaRestoDelClic;
}

} // namespace ui
