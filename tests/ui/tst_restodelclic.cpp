// Bursts of clicks during which a window opens or closes, with plain widgets
// and the presses and releases a window system sends, at its own times.

#include "ui/RestoDelClic.h"

#include <QStyleHints>
#include <QToolTip>
#include <QtTest>

namespace {

// Counts what reaches it, and can act on a click.
class Blanco : public QWidget {
public:
    int presiones = 0; // presses and double clicks: each is one press of the user
    int dobles = 0;
    int sueltas = 0;
    std::function<void()> alSoltar;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presiones; }
    void mouseDoubleClickEvent(QMouseEvent *) override
    {
        ++presiones;
        ++dobles;
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        ++sueltas;
        if (alSoltar)
            alSoltar();
    }
};

// A window of its own at a place of the screen, filled by one target.
struct Ventana {
    explicit Ventana(QRect lugar)
    {
        ventana.setGeometry(lugar);
        blanco = new Blanco;
        blanco->setParent(&ventana);
        blanco->setGeometry(QRect(QPoint(), lugar.size()));
    }
    QWidget ventana;
    Blanco *blanco;
};

const QPoint kPuntero(150, 150);

// A press or a release as the window system delivers it to the window under
// the pointer, at a time of the test's clock.
void Raton(QWidget *ventana, QEvent::Type tipo, int tiempo)
{
    const QPoint local = ventana->mapFromGlobal(kPuntero);
    const bool presion = tipo == QEvent::MouseButtonPress;
    qt_handleMouseEvent(ventana->windowHandle(), local, kPuntero,
        presion ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(Qt::NoButton), Qt::LeftButton, tipo, {}, tiempo);
}

// Press i of a burst that began at t: 100 ms after the one before, released 20 ms after it.
void Presion(QWidget *ventana, int t, int i)
{
    Raton(ventana, QEvent::MouseButtonPress, t + 100 * i);
    Raton(ventana, QEvent::MouseButtonRelease, t + 100 * i + 20);
}

int RelojNuevo()
{
    QTest::lastMouseTimestamp += 10000;
    return QTest::lastMouseTimestamp;
}

bool Mostrar(QWidget &w)
{
    w.show();
    return QTest::qWaitForWindowExposed(&w);
}

} // namespace

class TstRestoDelClic : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void rafagaQueAbreUnaVentana_data();
    void rafagaQueAbreUnaVentana();
    void rafagaQueCierraUnaVentana_data();
    void rafagaQueCierraUnaVentana();
    void sinVentanasNuevasLaRafagaLlegaEntera();
    void unaNotaEmergenteNoEsUnaVentana();
};

void TstRestoDelClic::initTestCase()
{
    ui::VigilarRestoDelClic();
    ui::VigilarRestoDelClic(); // once is enough: a second filter would change nothing
    QCOMPARE(QGuiApplication::styleHints()->mouseDoubleClickInterval(), 400);
}

void TstRestoDelClic::rafagaQueAbreUnaVentana_data()
{
    QTest::addColumn<int>("presiones");
    QTest::newRow("doble clic") << 2;
    QTest::newRow("triple clic") << 3;
    QTest::newRow("cinco presiones") << 5;
}

// The first click opens a window under the pointer: the rest of the burst
// neither acts on it nor on the window below.
void TstRestoDelClic::rafagaQueAbreUnaVentana()
{
    QFETCH(int, presiones);
    Ventana abajo({ 100, 100, 200, 200 });
    Ventana nueva({ 120, 120, 100, 100 });
    abajo.blanco->alSoltar = [&] { nueva.ventana.show(); };
    QVERIFY(Mostrar(abajo.ventana));
    const int t = RelojNuevo();
    Presion(&abajo.ventana, t, 0);
    QVERIFY(QTest::qWaitForWindowExposed(&nueva.ventana));
    for (int i = 1; i < presiones; ++i)
        Presion(&nueva.ventana, t, i);
    QCOMPARE(abajo.blanco->presiones, 1);
    QCOMPARE(nueva.blanco->presiones, 0);
    QCOMPARE(nueva.blanco->sueltas, 0);
    // After a pause, a click is the user's own.
    Presion(&nueva.ventana, RelojNuevo(), 0);
    QCOMPARE(nueva.blanco->presiones, 1);
    QCOMPARE(nueva.blanco->sueltas, 1);
}

void TstRestoDelClic::rafagaQueCierraUnaVentana_data()
{
    rafagaQueAbreUnaVentana_data();
}

// The first click closes the window it was made on: the rest of the burst
// does not reach the window that was below.
void TstRestoDelClic::rafagaQueCierraUnaVentana()
{
    QFETCH(int, presiones);
    Ventana abajo({ 100, 100, 200, 200 });
    Ventana arriba({ 120, 120, 100, 100 });
    arriba.blanco->alSoltar = [&] { arriba.ventana.hide(); };
    QVERIFY(Mostrar(abajo.ventana));
    QVERIFY(Mostrar(arriba.ventana));
    const int t = RelojNuevo();
    Presion(&arriba.ventana, t, 0);
    QVERIFY(!arriba.ventana.isVisible());
    for (int i = 1; i < presiones; ++i)
        Presion(&abajo.ventana, t, i);
    QCOMPARE(arriba.blanco->presiones, 1);
    QCOMPARE(abajo.blanco->presiones, 0);
    QCOMPARE(abajo.blanco->sueltas, 0);
    // A burst whose presses are each within the interval of the one before
    // goes on however long it lasts; the first press after a pause does not.
    const int despues = t + 100 * (presiones - 1) + 401;
    Raton(&abajo.ventana, QEvent::MouseButtonPress, despues);
    Raton(&abajo.ventana, QEvent::MouseButtonRelease, despues + 20);
    QCOMPARE(abajo.blanco->presiones, 1);
    QCOMPARE(abajo.blanco->sueltas, 1);
}

// Where no window opens or closes, a burst is the user's: every press
// arrives, the second as a double click.
void TstRestoDelClic::sinVentanasNuevasLaRafagaLlegaEntera()
{
    Ventana ventana({ 100, 100, 200, 200 });
    QVERIFY(Mostrar(ventana.ventana));
    const int t = RelojNuevo();
    for (int i = 0; i < 5; ++i)
        Presion(&ventana.ventana, t, i);
    QCOMPARE(ventana.blanco->presiones, 5);
    QCOMPARE(ventana.blanco->dobles, 2);
    QCOMPARE(ventana.blanco->sueltas, 5);
}

// A tool tip that a click shows beside the pointer is no window under it.
void TstRestoDelClic::unaNotaEmergenteNoEsUnaVentana()
{
    Ventana ventana({ 100, 100, 200, 200 });
    ventana.blanco->alSoltar
        = [&] { QToolTip::showText(kPuntero + QPoint(20, 20), QStringLiteral("Nota"), &ventana.ventana); };
    QVERIFY(Mostrar(ventana.ventana));
    const int t = RelojNuevo();
    Presion(&ventana.ventana, t, 0);
    QTRY_VERIFY(QToolTip::isVisible());
    Presion(&ventana.ventana, t, 1);
    QCOMPARE(ventana.blanco->presiones, 2);
    QCOMPARE(ventana.blanco->dobles, 1);
    QToolTip::hideText();
}

QTEST_MAIN(TstRestoDelClic)
#include "tst_restodelclic.moc"
