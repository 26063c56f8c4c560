#include "Ayuda.h"

#include "UManual.h"
#include "ui/TemaDeAyuda.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

struct Contexto {
    const char *nombre; // a window class, or a topic
    int contexto;
};

// The nearest window that is listed gives the chapter or section: a message
// box, a file dialog or a dialog opened from a window takes its owner's,
// unless the command that shows it names a topic of its own.
constexpr Contexto kContextos[] = {
    { "TFMain", 30 },
    { "TfrmAcercaDe", 31 },
    { temas::kRespaldo, 221 },
    { temas::kRestauracion, 222 },
    { temas::kCompactacion, 223 },
    { temas::kImportacion, 220 },
    { "TFNuevoAnalisis", 40 },
    { "TFABMAnalisis", 50 },
    { "TFEscenario", 180 },
    { "TFEscenarioNucleo", 181 },
    { "TFEscenarioPaisaje", 182 },
    { "TFGrafico", 190 },
    { "TfrmGraficoAmpliado", 191 },
    { "TfrmGraficoAnalisis", 191 },
    { "TfrmEjes", 192 },
    { "TfrmCambioTitulo", 193 },
    { "TFNDispReferencia", 194 },
    { "TFrmCalculadora", 195 },
    { "TfrmFertilizante", 200 },
    // The reports' preview, and the print and save dialogs it opens.
    { "QPrintPreviewDialog", 210 },
    { "TFProgreso", 220 },
};

} // namespace

int Ayuda::ContextoDe(const QWidget *ventana)
{
    for (const QWidget *w = ventana; w; w = w->parentWidget()) {
        const QWidget *v = w->window();
        const QByteArray tema = ui::TemaDeAyuda::de(v);
        for (const Contexto &c : kContextos)
            if (tema == c.nombre || v->inherits(c.nombre))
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
