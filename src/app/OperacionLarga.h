#pragma once

#include <QString>
#include <functional>

// What the maintenance commands that take a while (backup, restores, the
// nuclei import) share: the hourglass while they work, and their failure as a
// text to tell the user.

// The hourglass from construction until terminar() or the end of the scope,
// whichever comes first: a message told before the scope ends shows the
// ordinary cursor.
class CursorEspera {
public:
    CursorEspera();
    ~CursorEspera();
    void terminar();
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;

private:
    bool m_activo = true;
};

// Runs accion and returns the text of the store error it ended in, or of the
// lack of memory a large archive can run into; empty when it went through.
// Other exceptions pass on.
QString TextoDeFallo(const std::function<void()> &accion);
