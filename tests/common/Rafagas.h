#pragma once

// Clicks as the window system delivers them, at a point of the screen and at
// a time of the test's own clock: two presses close in time make a double
// click whatever window each one reaches. For bursts of clicks during which a
// window opens or closes.

#include <QPoint>
#include <QWidget>
#include <QWindow>
#include <QtTest>

// A press or a release, delivered to the window under the pointer.
inline void Raton(QWidget *ventana, QPoint global, QEvent::Type tipo, int tiempo)
{
    const QPoint local = ventana->window()->mapFromGlobal(global);
    const bool presion = tipo == QEvent::MouseButtonPress;
    qt_handleMouseEvent(ventana->window()->windowHandle(), local, global,
        presion ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(Qt::NoButton), Qt::LeftButton, tipo, {}, tiempo);
}

// Presses desde to hasta - 1 of a burst that began at the time t, 100 ms
// apart, each released 20 ms after it.
inline void Rafaga(QWidget *ventana, QPoint global, int t, int desde, int hasta)
{
    for (int i = desde; i < hasta; ++i) {
        Raton(ventana, global, QEvent::MouseButtonPress, t + 100 * i);
        Raton(ventana, global, QEvent::MouseButtonRelease, t + 100 * i + 20);
    }
}

// The time of a fresh click, after every click the test library made; the
// test library's next clicks come after it.
inline int RelojNuevo()
{
    const int t = QTest::lastMouseTimestamp + 10000;
    QTest::lastMouseTimestamp += 20000;
    return t;
}

// Moves a window so that a point of one of its widgets lies at a point of the screen.
inline void PonerBajo(QWidget *widget, QPoint punto, QPoint global)
{
    QWidget *ventana = widget->window();
    ventana->move(ventana->pos() + global - widget->mapToGlobal(punto));
    QTRY_COMPARE(widget->mapToGlobal(punto), global);
}
