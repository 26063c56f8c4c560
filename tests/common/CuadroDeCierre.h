#pragma once

// The window's close box, as the window manager asks: a close event from the
// platform to the window system's window, which asks the widget in turn.

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

inline void CuadroDeCierre(QWidget *ventana)
{
    QCloseEvent cierre;
    QSpontaneKeyEvent::setSpontaneous(&cierre);
    QCoreApplication::sendEvent(ventana->windowHandle(), &cierre);
}
