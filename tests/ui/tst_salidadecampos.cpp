// A window whose fields are stored when left: closing it in any way leaves
// the field being typed in first, as a click on "Salir" does, and a field
// that refuses its entry keeps the window open with the focus on it.
#include "CuadroDeCierre.h"
#include "Respondedor.h"
#include "store/Error.h"
#include "ui/SalidaDeCampos.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Two fields stored when left: the number refuses "no" (it tells nothing here
// and takes the focus back), the note takes everything; "&Salir" closes.
class Ventana : public QDialog {
public:
    Ventana()
    {
        numero = new QLineEdit(this);
        nota = new QLineEdit(this);
        salir = new QPushButton(QStringLiteral("&Salir"), this);
        salir->setAutoDefault(false);
        auto *columna = new QVBoxLayout(this);
        columna->addWidget(numero);
        columna->addWidget(nota);
        columna->addWidget(salir);
        campos.vigilar(numero, this, &Ventana::NumeroExit);
        campos.vigilar(nota, [this] {
            ++salidas;
            if (fallar)
                throw store::ErrorBD(QStringLiteral("No se pudo guardar la nota."));
            notaGuardada = nota->text();
        });
        connect(salir, &QPushButton::clicked, this, &QDialog::reject);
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
    QPushButton *salir = nullptr;
    QString numeroGuardado;
    QString notaGuardada;
    int salidas = 0;
    bool fallar = false;
};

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
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, w.salir->mapTo(&w, w.salir->rect().center()));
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

} // namespace

class TstSalidaDeCampos : public QObject {
    Q_OBJECT

private slots:
    void cerrar_data()
    {
        QTest::addColumn<int>("cierre");
        QTest::newRow("Esc") << int(Esc);
        QTest::newRow("cuadro de cierre") << int(Caja);
        QTest::newRow("atajo de Salir") << int(Atajo);
        QTest::newRow("clic en Salir") << int(Clic);
        QTest::newRow("el programa termina") << int(Programa);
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
