// A window whose fields are stored when left: closing it in any way leaves
// the field being typed in first, as a click on "Salir" does, and a field
// that refuses its entry keeps the window open with the focus on it. Enter
// in a line field leaves it too; a multi-line field takes Enter as a line
// break; the click that left a refused field does nothing, and leaving for
// "Cancelar" judges nothing. What was typed into a stored field that could
// not be stored is not lost without asking when the window closes.
#include "CuadroDeCierre.h"
#include "Respondedor.h"
#include "store/Error.h"
#include "ui/SalidaDeCampos.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

const QString kOcupada = QStringLiteral("La base de datos está ocupada.");

// Four fields judged when left: the number refuses "no" (it tells nothing
// here and takes the focus back), the note, the lines and the cost take
// everything; the lines and the cost are named as stored, and like the note
// fail to store while fallar is set. "&Salir" closes, "Otro" (the default
// button) counts its clicks, "Cancelar" closes without judging the field it
// is reached from.
class Ventana : public QDialog {
public:
    Ventana()
    {
        numero = new QLineEdit(this);
        nota = new QLineEdit(this);
        lineas = new QPlainTextEdit(this);
        costo = new QLineEdit(this);
        otro = new QPushButton(QStringLiteral("Otro"), this);
        otro->setDefault(true);
        salir = new QPushButton(QStringLiteral("&Salir"), this);
        cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
        for (QPushButton *b : { otro, salir, cancelar })
            b->setAutoDefault(false);
        auto *columna = new QVBoxLayout(this);
        columna->addWidget(numero);
        columna->addWidget(nota);
        columna->addWidget(lineas);
        columna->addWidget(costo);
        columna->addWidget(otro);
        columna->addWidget(salir);
        columna->addWidget(cancelar);
        campos.vigilar(numero, this, &Ventana::NumeroExit);
        campos.vigilar(nota, [this] {
            ++salidas;
            if (fallar)
                throw store::ErrorBD(QStringLiteral("No se pudo guardar la nota."));
            notaGuardada = nota->text();
        });
        campos.vigilar(lineas, [this] {
            ++salidas;
            if (fallar)
                throw store::ErrorBD(kOcupada);
            lineasGuardadas = lineas->toPlainText();
        });
        campos.vigilar(costo, [this] {
            ++salidas;
            if (fallar)
                throw store::ErrorBD(kOcupada);
            costoGuardado = costo->text();
        });
        campos.guarda(lineas, { .texto = QStringLiteral("las líneas"), .femenino = true, .plural = true });
        campos.guarda(costo, { .texto = QStringLiteral("el costo") });
        campos.sinJuzgarHacia(cancelar);
        connect(otro, &QPushButton::clicked, this, [this] { ++clics; });
        connect(salir, &QPushButton::clicked, this, &QDialog::reject);
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    }

    bool NumeroExit()
    {
        ++salidas;
        if (numero->text() == QStringLiteral("no")) {
            numero->setFocus();
            numero->selectAll();
            return false;
        }
        numeroGuardado = numero->text();
        return true;
    }

    void done(int resultado) override
    {
        if (!campos.dejarAlCerrar())
            return;
        QDialog::done(resultado);
    }

    ui::SalidaDeCampos campos { this };
    QLineEdit *numero = nullptr;
    QLineEdit *nota = nullptr;
    QPlainTextEdit *lineas = nullptr;
    QLineEdit *costo = nullptr;
    QPushButton *otro = nullptr;
    QPushButton *salir = nullptr;
    QPushButton *cancelar = nullptr;
    QString numeroGuardado;
    QString notaGuardada;
    QString lineasGuardadas;
    QString costoGuardado;
    int salidas = 0;
    int clics = 0; // of "Otro"
    bool fallar = false;
};

// A click as the window system delivers it, through the window.
void Pulsar(Ventana &w, QWidget *widget)
{
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, widget->mapTo(&w, widget->rect().center()));
}

enum Cierre { Esc, Caja, Atajo, Clic, Programa };

// Closes the window the way the user (or the program quitting) does.
void Cerrar(Ventana &w, QWidget *campo, Cierre cierre)
{
    switch (cierre) {
    case Esc:
        QTest::keyClick(campo, Qt::Key_Escape);
        break;
    case Caja:
        CuadroDeCierre(&w);
        break;
    case Atajo: // Alt+S presses "Salir" and leaves the focus where it is
        QTest::keyClick(campo, Qt::Key_S, Qt::AltModifier);
        QTest::qWait(250);
        break;
    case Clic:
        Pulsar(w, w.salir);
        break;
    case Programa: // what quitting does first
        QApplication::closeAllWindows();
        break;
    }
}

void Mostrar(Ventana &w)
{
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

const char *const kCierres[] = { "Esc", "cuadro de cierre", "atajo de Salir", "clic en Salir", "el programa termina" };

} // namespace

class TstSalidaDeCampos : public QObject {
    Q_OBJECT

private slots:
    void cerrar_data()
    {
        QTest::addColumn<int>("cierre");
        for (const Cierre cierre : { Esc, Caja, Atajo, Clic, Programa })
            QTest::newRow(kCierres[cierre]) << int(cierre);
    }

    // The entry typed is taken once, whichever way the window goes.
    void cerrar()
    {
        QFETCH(int, cierre);
        for (const bool enNota : { false, true }) {
            Ventana w;
            Mostrar(w);
            QLineEdit *campo = enNota ? w.nota : w.numero;
            campo->setFocus();
            w.salidas = 0; // the number, focused first, was left for the note
            QTest::keyClicks(campo, QStringLiteral("12"));
            Cerrar(w, campo, Cierre(cierre));
            QTRY_VERIFY(!w.isVisible());
            QCOMPARE(w.salidas, 1);
            QCOMPARE(enNota ? w.notaGuardada : w.numeroGuardado, QStringLiteral("12"));
        }
    }

    void rechazadoNoCierra_data() { cerrar_data(); }

    // A refused entry keeps the window open with the focus in the field; the
    // entry mended, the same way out closes it.
    void rechazadoNoCierra()
    {
        QFETCH(int, cierre);
        Ventana w;
        Mostrar(w);
        w.numero->setFocus();
        QTest::keyClicks(w.numero, QStringLiteral("no"));
        Cerrar(w, w.numero, Cierre(cierre));
        QTest::qWait(50);
        QVERIFY(w.isVisible());
        QVERIFY(w.numero->hasFocus());
        QCOMPARE(w.numeroGuardado, QString());
        QCOMPARE(w.result(), int(QDialog::Rejected)); // nothing ended it

        QTest::keyClick(w.numero, Qt::Key_Backspace);
        QTest::keyClick(w.numero, Qt::Key_Backspace);
        QTest::keyClicks(w.numero, QStringLiteral("7"));
        Cerrar(w, w.numero, Cierre(cierre));
        QTRY_VERIFY(!w.isVisible());
        QCOMPARE(w.numeroGuardado, QStringLiteral("7"));
    }

    // Leaving a field for another one of the window runs its handling; a
    // field left by a menu or another window is not left.
    void salirDelCampo()
    {
        Ventana w;
        Mostrar(w);
        w.numero->setFocus();
        QTest::keyClicks(w.numero, QStringLiteral("3"));
        QTest::keyClick(w.numero, Qt::Key_Tab);
        QCOMPARE(w.numeroGuardado, QStringLiteral("3"));
        QCOMPARE(w.salidas, 1);

        QTest::keyClicks(w.nota, QStringLiteral("a"));
        QWidget otra;
        otra.show();
        otra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&otra));
        QCOMPARE(w.salidas, 1);
        otra.close();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(w.nota->hasFocus());
        QTest::keyClick(w.nota, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.notaGuardada, QStringLiteral("a"));
        QCOMPARE(w.salidas, 2);
    }

    // Enter in a line field leaves it: a taken entry goes on to the default
    // button, a refused one goes no further.
    void enterSaleDelCampo()
    {
        Ventana w;
        Mostrar(w);
        w.numero->setFocus();
        QTest::keyClicks(w.numero, QStringLiteral("5"));
        QTest::keyClick(w.numero, Qt::Key_Return);
        QCOMPARE(w.numeroGuardado, QStringLiteral("5"));
        QCOMPARE(w.salidas, 1);
        QCOMPARE(w.clics, 1);
        QVERIFY(w.numero->hasFocus());

        QTest::keyClick(w.numero, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.numero, QStringLiteral("no"));
        QTest::keyClick(w.numero, Qt::Key_Enter);
        QCOMPARE(w.numeroGuardado, QStringLiteral("5"));
        QCOMPARE(w.salidas, 2);
        QCOMPARE(w.clics, 1);
        QVERIFY(w.numero->hasFocus());
        QCOMPARE(w.numero->selectedText(), QStringLiteral("no"));
    }

    // In a multi-line field Enter is a line break, judged with the rest of
    // the text when the field is left, here by closing the window.
    void variasLineas()
    {
        Ventana w;
        Mostrar(w);
        w.lineas->setFocus();
        w.salidas = 0;
        QTest::keyClicks(w.lineas, QStringLiteral("uno"));
        QTest::keyClick(w.lineas, Qt::Key_Return);
        QTest::keyClicks(w.lineas, QStringLiteral("dos"));
        QCOMPARE(w.salidas, 0);
        QCOMPARE(w.clics, 0);
        QTest::keyClick(w.lineas, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.salidas, 1);
        QCOMPARE(w.lineasGuardadas, QStringLiteral("uno\ndos"));
    }

    // The click that left a refused field reaches no widget: "Otro" does not
    // act while the number holds what it refused; once mended, it does.
    void clicQueDejaUnRechazoNoActua()
    {
        Ventana w;
        Mostrar(w);
        w.numero->setFocus();
        QTest::keyClicks(w.numero, QStringLiteral("no"));
        Pulsar(w, w.otro);
        QTest::qWait(50);
        QCOMPARE(w.clics, 0);
        QVERIFY(w.numero->hasFocus());
        QCOMPARE(w.numero->selectedText(), QStringLiteral("no"));

        QTest::keyClicks(w.numero, QStringLiteral("8"));
        Pulsar(w, w.otro);
        QTRY_COMPARE(w.clics, 1);
        QCOMPARE(w.numeroGuardado, QStringLiteral("8"));
    }

    // Leaving a field for "Cancelar" judges nothing: the window closes with
    // what was typed thrown away.
    void cancelarNoJuzga()
    {
        Ventana w;
        Mostrar(w);
        w.numero->setFocus();
        w.salidas = 0;
        QTest::keyClicks(w.numero, QStringLiteral("no"));
        Pulsar(w, w.cancelar);
        QTRY_VERIFY(!w.isVisible());
        QCOMPARE(w.salidas, 0);
        QCOMPARE(w.numeroGuardado, QString());
    }

    // A field destroyed while the focus is in it is left by nobody: its
    // handler does not run on what is no longer a field.
    void campoDestruidoNoSeJuzga()
    {
        Ventana w;
        Mostrar(w);
        w.nota->setFocus();
        w.salidas = 0;
        QTest::keyClicks(w.nota, QStringLiteral("x"));
        delete w.nota;
        w.nota = nullptr;
        QCOMPARE(w.salidas, 0);
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.salidas, 0);
    }

    void sinGuardarPregunta_data()
    {
        QTest::addColumn<int>("cierre");
        QTest::addColumn<bool>("cerrar"); // the answer to the question
        for (const Cierre cierre : { Esc, Caja, Atajo, Clic, Programa })
            for (const bool cerrar : { false, true })
                QTest::addRow("%s, %s", kCierres[cierre], cerrar ? "Sí" : "No") << int(cierre) << cerrar;
    }

    // A typed cost that cannot be stored as the window closes: the failure is
    // told, then the user is asked once. "No" keeps the window open with the
    // cost in its field, stored when the window closes once it can be; "Sí"
    // closes the window without it.
    void sinGuardarPregunta()
    {
        QFETCH(int, cierre);
        QFETCH(bool, cerrar);
        QCoreApplication::setApplicationName(QStringLiteral("Surcador"));
        Respondedor respondedor;
        respondedor.responder(QMessageBox::Ok);
        respondedor.responder(cerrar ? QMessageBox::Yes : QMessageBox::No);
        Ventana w;
        Mostrar(w);
        w.costo->setFocus();
        QTest::keyClicks(w.costo, QStringLiteral("12"));
        w.fallar = true;
        w.salidas = 0;
        Cerrar(w, w.costo, Cierre(cierre));

        QTRY_COMPARE(respondedor.textos(),
            (QStringList {
                kOcupada, QStringLiteral("No se pudo guardar el costo. ¿Cerrar de todos modos y perderlo?") }));
        QCOMPARE(respondedor.pedidos().first().icono, QMessageBox::Critical);
        QCOMPARE(respondedor.pedidos().last().botones, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(respondedor.botonesDelRaton(), QList<Qt::MouseButtons>(2, Qt::NoButton));
        QTest::qWait(50);
        QCOMPARE(respondedor.pedidos().size(), 2);
        // Stored once for the close: a click on "Salir" does not try again
        // what its press could not store, and wait a second time.
        QCOMPARE(w.salidas, 1);
        QCOMPARE(w.costoGuardado, QString());
        if (cerrar) {
            QVERIFY(!w.isVisible());
            return;
        }
        QVERIFY(w.isVisible());
        QCOMPARE(QApplication::focusWidget(), w.costo);
        QCOMPARE(w.costo->text(), QStringLiteral("12"));

        w.fallar = false;
        Cerrar(w, w.costo, Cierre(cierre));
        QTRY_VERIFY(!w.isVisible());
        QCOMPARE(w.costoGuardado, QStringLiteral("12"));
        QCOMPARE(respondedor.pedidos().size(), 2);
    }

    // The lines could not be stored when left, the cost when the window
    // closes: both are tried again and named in one question. Once the store
    // takes them, the next close stores both.
    void variosCamposUnaPregunta()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Surcador"));
        Respondedor respondedor;
        respondedor.responder(QMessageBox::Ok);
        respondedor.responder(QMessageBox::Ok);
        respondedor.responder(QMessageBox::No);
        Ventana w;
        Mostrar(w);
        w.lineas->setFocus();
        w.fallar = true;
        QTest::keyClicks(w.lineas, QStringLiteral("uno"));
        w.costo->setFocus();
        QCOMPARE(respondedor.textos(), QStringList { kOcupada });
        QTest::keyClicks(w.costo, QStringLiteral("7"));
        w.salidas = 0;
        QTest::keyClick(w.costo, Qt::Key_Escape);

        QCOMPARE(respondedor.textos(),
            (QStringList { kOcupada, kOcupada,
                QStringLiteral("No se pudieron guardar las líneas y el costo. ¿Cerrar de todos modos y perderlos?") }));
        QCOMPARE(w.salidas, 2);
        QVERIFY(w.isVisible());
        QCOMPARE(QApplication::focusWidget(), w.costo);
        QCOMPARE(w.lineas->toPlainText(), QStringLiteral("uno"));
        QCOMPARE(w.costo->text(), QStringLiteral("7"));

        w.fallar = false;
        QTest::keyClick(w.costo, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.lineasGuardadas, QStringLiteral("uno"));
        QCOMPARE(w.costoGuardado, QStringLiteral("7"));
        QCOMPARE(respondedor.pedidos().size(), 3);
    }

    void sinTeclearNoAvisa_data() { cerrar_data(); }

    // A stored field the user did not type in loses nothing: the failure to
    // store what it shows, met as the window closes, is not told and the
    // window closes.
    void sinTeclearNoAvisa()
    {
        QFETCH(int, cierre);
        Respondedor respondedor;
        for (const bool enLineas : { false, true }) {
            Ventana w;
            w.costo->setText(QStringLiteral("5"));
            w.lineas->setPlainText(QStringLiteral("dos"));
            Mostrar(w);
            QWidget *campo = enLineas ? static_cast<QWidget *>(w.lineas) : w.costo;
            campo->setFocus();
            w.fallar = true;
            w.salidas = 0;
            Cerrar(w, campo, Cierre(cierre));
            QTRY_VERIFY(!w.isVisible());
            QCOMPARE(w.salidas, 1);
            QTest::qWait(50);
            QVERIFY(respondedor.pedidos().isEmpty());
        }
    }

    // Left for another widget of a window that stays open, the same failure
    // is told: the window shows what the store could not give.
    void sinTeclearAvisaSiLaVentanaSigue()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Surcador"));
        Respondedor respondedor;
        Ventana w;
        w.costo->setText(QStringLiteral("5"));
        Mostrar(w);
        w.costo->setFocus();
        w.fallar = true;
        Pulsar(w, w.otro);
        QTRY_COMPARE(respondedor.textos(), QStringList { kOcupada });
        QCOMPARE(respondedor.botonesDelRaton(), QList<Qt::MouseButtons> { Qt::NoButton });
        QVERIFY(w.isVisible());
        QCOMPARE(w.clics, 1);
    }

    // An error while the field is stored is told; the user is not held in
    // the window.
    void errorSeInformaYCierra()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Surcador"));
        Respondedor respondedor;
        Ventana w;
        Mostrar(w);
        w.fallar = true;
        w.nota->setFocus();
        QTest::keyClicks(w.nota, QStringLiteral("x"));
        QTest::keyClick(w.nota, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QCOMPARE(respondedor.textos(), QStringList { QStringLiteral("No se pudo guardar la nota.") });
    }
};

QTEST_MAIN(TstSalidaDeCampos)
#include "tst_salidadecampos.moc"
