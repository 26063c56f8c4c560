#pragma once

#include <QByteArray>

class QWidget;

namespace ui {

// The manual's section of what a command shows. F1 over a message box or a
// file dialog opens the section of the window it belongs to; a command whose
// boxes have a section of their own (a backup, the refused result of a
// calculation) names it for as long as it runs, and every box and dialog
// shown through Dialogos meanwhile carries that name, those told once the
// mouse button is up included. The names are those the help lists: a window
// class, or a command's own.
class TemaDeAyuda {
public:
    explicit TemaDeAyuda(const char *tema);
    ~TemaDeAyuda();
    TemaDeAyuda(const TemaDeAyuda &) = delete;
    TemaDeAyuda &operator=(const TemaDeAyuda &) = delete;

    // The name in force; nullptr when none.
    static const char *actual();
    // Gives a window the name in force, if any.
    static void marcar(QWidget *ventana);
    // The name a window carries; empty when none.
    static QByteArray de(const QWidget *ventana);

private:
    const char *m_anterior;
};

} // namespace ui
