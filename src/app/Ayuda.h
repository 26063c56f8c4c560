#pragma once

#include <QObject>

class QWidget;

// F1 anywhere opens the manual at the chapter of the window in front: each
// window that has a chapter or a section of its own is known here by its
// class, with its help context; a message box has its owner's.
class Ayuda : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The help context of a window, or of the nearest window that holds it;
    // 0 when none has one.
    static int ContextoDe(const QWidget *ventana);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};
