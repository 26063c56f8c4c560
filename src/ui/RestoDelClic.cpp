#include "RestoDelClic.h"

#include <QApplication>
#include <QEvent>
#include <QStyleHints>
#include <QTimer>

namespace ui {

namespace {

class FiltroRestoDelClic : public QObject {
public:
    // Owned by the application too, so that one still waiting when the
    // program ends goes with it.
    FiltroRestoDelClic() : QObject(qApp)
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (!objeto->isWidgetType())
            return false; // the platform's windows route the events; the widgets act on them
        switch (evento->type()) {
        case QEvent::MouseButtonDblClick:
            m_dobleVisto = true;
            return true;
        case QEvent::MouseButtonRelease:
            if (!m_dobleVisto)
                return false;
            terminar();
            return true;
        case QEvent::MouseButtonPress:
            terminar(); // a new click of its own
            return false;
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

    bool m_dobleVisto = false;
};

} // namespace

void DescartarRestoDelClic()
{
    new FiltroRestoDelClic;
}

} // namespace ui
