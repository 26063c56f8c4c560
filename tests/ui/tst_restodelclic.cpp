// Bursts of clicks during which a window opens or closes, with plain widgets
// and with the program's windows, through the presses and releases a window
// system sends, at its own times.

#include "Fixture.h"
#include "Guion.h"
#include "Rafagas.h"
#include "Respondedor.h"
#include "analysis/ui/UEscenario.h"
#include "analysis/ui/UNuevoAnalisis.h"
#include "app/Aplicacion.h"
#include "app/UMain.h"
#include "app/ZonaClic.h"

#include <QPushButton>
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

// Press i of a burst that began at t.
void Presion(QWidget *ventana, int t, int i, QPoint global = kPuntero)
{
    Rafaga(ventana, global, t, i, i + 1);
}

// Moves a window so that the centre of one of its widgets lies at a point of the screen.
void PonerBajo(QWidget *widget, QPoint global)
{
    ::PonerBajo(widget, widget->rect().center(), global);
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
    void botonesQueAbrenVentanasDelPrograma_data();
    void botonesQueAbrenVentanasDelPrograma();
};

void TstRestoDelClic::initTestCase()
{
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
    Raton(&abajo.ventana, kPuntero, QEvent::MouseButtonPress, despues);
    Raton(&abajo.ventana, kPuntero, QEvent::MouseButtonRelease, despues + 20);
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

void TstRestoDelClic::botonesQueAbrenVentanasDelPrograma_data()
{
    QTest::addColumn<bool>("principal"); // the main window's picture, else the editor's button
    QTest::addColumn<int>("presiones");
    for (int presiones : { 2, 3, 5 }) {
        QTest::addRow("Nuevo análisis, %d presiones", presiones) << true << presiones;
        QTest::addRow("Agregar Escenario, %d presiones", presiones) << false << presiones;
    }
}

// The main window's picture "Nuevo análisis" opens the analysis editor, whose
// "Salir" comes under the pointer; the editor's "Agregar Escenario" opens the
// scenario dialog, whose "Cancelar" comes under it. The rest of the burst
// must not close the window the user has not seen yet.
void TstRestoDelClic::botonesQueAbrenVentanasDelPrograma()
{
    QFETCH(bool, principal);
    QFETCH(int, presiones);
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra);
    Respondedor respondedor;
    std::unique_ptr<TFMain> programa;
    std::unique_ptr<TFNuevoAnalisis> editor;
    QWidget *boton = nullptr;
    if (principal) {
        programa = std::make_unique<TFMain>(base.carpeta());
        boton = programa->imgNuevo;
    } else {
        editor = std::make_unique<TFNuevoAnalisis>(base.db, base.estado);
        boton = editor->BAgregar;
    }
    boton->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(boton->window()));
    // Near the screen's bottom right: the window that opens has its button
    // at its own bottom right, and a window never goes above the screen.
    PonerBajo(boton, { 760, 560 });
    const QPoint puntero = boton->mapToGlobal(boton->rect().center());
    const int t = RelojNuevo();
    bool sigueAbierta = false;
    auto resto = [&](QWidget *nueva, QPushButton *debajo) {
        PonerBajo(debajo, puntero);
        for (int i = 1; i < presiones; ++i)
            Presion(nueva, t, i, puntero);
        sigueAbierta = nueva->isVisible();
        RelojNuevo();
        QTest::mouseClick(debajo, Qt::LeftButton);
    };
    Guion guion;
    if (principal)
        guion.luego<TFNuevoAnalisis>([&](TFNuevoAnalisis *w) { resto(w, w->BCancelar); });
    else
        guion.luego<TFEscenario>([&](TFEscenario *w) { resto(w, w->Button1); });
    Presion(boton, t, 0, puntero);
    QVERIFY2(guion.completo() && guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));
    QVERIFY(sigueAbierta);
}

// The program's own application: its watch over bursts of clicks is in place.
int main(int argc, char *argv[])
{
    Aplicacion app(argc, argv);
    TstRestoDelClic prueba;
    return QTest::qExec(&prueba, argc, argv);
}
#include "tst_restodelclic.moc"
