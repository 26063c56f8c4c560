#include "Ayuda.h"

#include "UManual.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

struct Contexto {
    const char *clase;
    int contexto;
};

constexpr Contexto kContextos[] = {
    { "TFMain", 30 },
    { "TFNuevoAnalisis", 40 },
    { "TFABMAnalisis", 50 },
    { "TFEscenario", 180 },
    { "TFGrafico", 190 },
};

} // namespace

int Ayuda::ContextoDe(const QWidget *ventana)
{
    for (const QWidget *w = ventana; w; w = w->parentWidget()) {
        const QWidget *v = w->window();
        for (const Contexto &c : kContextos)
            if (v->inherits(c.clase))
                return c.contexto;
        w = v;
    }
    return 0;
}

bool Ayuda::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(evento)->key() != Qt::Key_F1 || !FManual
        || !objeto->isWidgetType())
        return false;
    const auto *origen = static_cast<QWidget *>(objeto);
    if (origen->window() == FManual)
        return false;
    FManual->MostrarCapitulo(ContextoDe(origen));
    return true;
}
