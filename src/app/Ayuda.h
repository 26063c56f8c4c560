#pragma once

#include <QObject>

class QWidget;

// The help topics of the maintenance commands (ui::TemaDeAyuda): their boxes
// and dialogs open the manual at the command's section.
namespace temas {
constexpr const char *kRespaldo = "Respaldo";
constexpr const char *kRestauracion = "Restauracion";
constexpr const char *kCompactacion = "Compactacion";
constexpr const char *kImportacion = "ImportacionNucleos";
} // namespace temas

// F1 anywhere opens the manual at the chapter of the window in front: each
// window that has a chapter or a section of its own is known here by its
// class, with its help context; a message box has its owner's, unless it
// carries a topic of its own.
class Ayuda : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The help context of a window, or of the nearest window that holds it:
    // that of its topic, or else of its class; 0 when none has one.
    static int ContextoDe(const QWidget *ventana);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};
