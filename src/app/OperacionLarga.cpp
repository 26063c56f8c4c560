/*
 * Puts up the wait cursor for one scope and turns a store error, or exhausted memory, into a
 * message for the user.
 */
#include "OperacionLarga.h"

#include "store/Error.h"

#include <QApplication>
#include <new>

CursorEspera::CursorEspera()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

CursorEspera::~CursorEspera()
{
    terminar();
}

void CursorEspera::terminar()
{
    // The flag makes this run once: the destructor after an explicit terminar() must not restore
    // another override.
    if (m_activo)
        QApplication::restoreOverrideCursor();
    m_activo = false;
}

QString TextoDeFallo(const std::function<void()> &accion)
{
    try {
        accion();
    } catch (const store::ErrorBD &e) {
        return e.texto();
    } catch (const std::bad_alloc &) {
        return QStringLiteral("No hay memoria suficiente.");
    }
    return {};
}
