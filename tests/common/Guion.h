#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

// Acts on the modal windows that the code under test shows, one step per
// showing, in order: each step names the window type it expects. A showing
// that no step expects is recorded and closed, and so is the window on top
// when the steps wait too long, so a test never hangs on a modal loop.
// One script at a time: a second one alive would close the first one's windows.
class Guion : public QObject {
public:
    Guion()
    {
        qApp->installEventFilter(this);
        m_reloj.setInterval(5);
        QObject::connect(&m_reloj, &QTimer::timeout, this, [this] { vuelta(); });
        m_reloj.start();
    }
    ~Guion() override { qApp->removeEventFilter(this); }

    template <class T> Guion &luego(std::function<void(T *)> accion)
    {
        m_pasos.append({ [](QWidget *w) { return qobject_cast<T *>(w) != nullptr; },
            [accion](QWidget *w) { accion(qobject_cast<T *>(w)); } });
        return *this;
    }

    bool completo() const { return m_pasos.isEmpty(); }
    const QStringList &inesperadas() const { return m_inesperadas; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Show && objeto->isWidgetType()) {
            auto *w = static_cast<QWidget *>(objeto);
            if (w->isWindow() && w->isModal())
                m_mostradas.append(w);
        }
        return false;
    }

private:
    struct Paso {
        std::function<bool(QWidget *)> es;
        std::function<void(QWidget *)> accion;
    };

    void vuelta()
    {
        while (!m_mostradas.isEmpty()) {
            QPointer<QWidget> w = m_mostradas.first();
            if (!w || !w->isVisible()) {
                m_mostradas.removeFirst();
                continue;
            }
            if (w != QApplication::activeModalWidget())
                break; // one on top of it is served first
            m_mostradas.removeFirst();
            m_espera = 0;
            if (!m_pasos.isEmpty() && m_pasos.first().es(w)) {
                const Paso paso = m_pasos.takeFirst();
                // From a fresh timer: the step may open a modal loop of its own,
                // and this timer must keep running inside it.
                QTimer::singleShot(0, w, [paso, w] { paso.accion(w); });
            } else {
                m_inesperadas.append(QString::fromLatin1(w->metaObject()->className()));
                QTimer::singleShot(0, w, [w] { w->close(); });
            }
            return;
        }
        if (QApplication::activeModalWidget() && ++m_espera > 1000) {
            m_espera = 0;
            m_inesperadas.append(QStringLiteral("(tiempo agotado) ")
                + QString::fromLatin1(QApplication::activeModalWidget()->metaObject()->className()));
            QApplication::activeModalWidget()->close();
        }
    }

    QTimer m_reloj;
    QList<Paso> m_pasos;
    QList<QPointer<QWidget>> m_mostradas;
    QStringList m_inesperadas;
    int m_espera = 0;
};
