// The chart window closed while an economic input is being typed: Esc and
// the close box leave the field as a click on "Salir" does, so the cost, the
// grain price and the reference nitrogen typed are stored, and one refused
// keeps the window open.
#include "CuadroDeCierre.h"
#include "Respondedor.h"
#include "VentanaGrafico.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

namespace {

enum Cierre { Esc, Caja };

void Cerrar(TFGrafico *w, QWidget *campo, int cierre)
{
    if (cierre == Esc)
        QTest::keyClick(campo, Qt::Key_Escape);
    else
        CuadroDeCierre(w);
}

} // namespace

class TstCierreGrafico : public QObject {
    Q_OBJECT

private slots:
    void cerrarGuardaLoTecleado_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("consulta"); // where the value is stored
        QTest::addColumn<double>("guardado");
        QTest::addColumn<int>("cierre");
        const struct {
            const char *campo;
            const char *tecleado;
            const char *consulta;
            double guardado;
        } campos[] = {
            { "ECostoFert", "450", "SELECT AnalisisCostoFertTn FROM Analisis WHERE AnalisisID = 1", 450 },
            { "EPrecio", "212,5", "SELECT PrecioTrigo FROM Estado", 212.5 },
            { "ENDispRef", "85", "SELECT AnalisisNDispRef FROM Analisis WHERE AnalisisID = 1", 85 },
        };
        for (const auto &c : campos)
            for (const Cierre cierre : { Esc, Caja })
                QTest::addRow("%s, %s", c.campo, cierre == Esc ? "Esc" : "cuadro de cierre")
                    << QString::fromLatin1(c.campo) << QString::fromLatin1(c.tecleado)
                    << QString::fromLatin1(c.consulta) << c.guardado << int(cierre);
    }

    void cerrarGuardaLoTecleado()
    {
        QFETCH(QString, campo);
        QFETCH(QString, tecleado);
        QFETCH(QString, consulta);
        QFETCH(double, guardado);
        QFETCH(int, cierre);
        Respondedor respondedor;
        VentanaGrafico v(AnalisisConUnEscenario());
        v.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(v.w.get()));
        auto *edit = v.w->findChild<QLineEdit *>(campo);
        QVERIFY(edit);
        const QVariant antes = v.base.db.escalar(consulta);

        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, tecleado);
        QCOMPARE(v.base.db.escalar(consulta), antes); // not while it is typed
        Cerrar(v.w.get(), edit, cierre);

        QVERIFY(!v.w->isVisible());
        QVERIFY(respondedor.pedidos().isEmpty());
        QCOMPARE(v.base.db.escalar(consulta).toDouble(), guardado);
    }

    void nDispBajoSeRechazaUnaVez_data()
    {
        QTest::addColumn<int>("cierre");
        QTest::newRow("Esc") << int(Esc);
        QTest::newRow("cuadro de cierre") << int(Caja);
    }

    // A reference below the floor is told once, as when the field is left
    // (after the key or the close event), and never stored; the window stays
    // open with the focus in the field, which shows the stored level again.
    void nDispBajoSeRechazaUnaVez()
    {
        QFETCH(int, cierre);
        Respondedor respondedor;
        VentanaGrafico v(AnalisisConUnEscenario());
        v.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(v.w.get()));
        v.w->ENDispRef->setFocus();
        QTest::keyClick(v.w->ENDispRef, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(v.w->ENDispRef, QStringLiteral("39"));
        Cerrar(v.w.get(), v.w->ENDispRef, cierre);
        const QStringList aviso { QStringLiteral(
            "El N disponible de referencia debe tener un valor mínimo de 40 kg/ha.") };
        QTRY_COMPARE(respondedor.textos(), aviso);
        QTest::qWait(20);
        QCOMPARE(respondedor.textos(), aviso);
        QVERIFY(v.w->isVisible());
        QCOMPARE(QApplication::focusWidget(), v.w->ENDispRef);
        QCOMPARE(v.w->ENDispRef->selectedText(), QStringLiteral("40"));
        QCOMPARE(
            v.base.db.escalar(QStringLiteral("SELECT AnalisisNDispRef FROM Analisis WHERE AnalisisID = 1")).toDouble(),
            40.0);
    }

    void noEsNumeroNoCierra_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<int>("cierre");
        const struct {
            const char *campo;
            const char *tecleado;
            const char *consulta;
        } campos[] = {
            { "ECostoFert", "560.5", "SELECT AnalisisCostoFertTn FROM Analisis WHERE AnalisisID = 1" },
            { "EPrecio", "1.500", "SELECT PrecioTrigo FROM Estado" },
        };
        for (const auto &c : campos)
            for (const Cierre cierre : { Esc, Caja })
                QTest::addRow("%s, %s", c.campo, cierre == Esc ? "Esc" : "cuadro de cierre")
                    << QString::fromLatin1(c.campo) << QString::fromLatin1(c.tecleado)
                    << QString::fromLatin1(c.consulta) << int(cierre);
    }

    // A cost or a price that is no number, typed when the window is closed,
    // is refused as when the field is left: told once, never stored, the
    // stored value shown again and selected, the window left open.
    void noEsNumeroNoCierra()
    {
        QFETCH(QString, campo);
        QFETCH(QString, tecleado);
        QFETCH(QString, consulta);
        QFETCH(int, cierre);
        Respondedor respondedor;
        VentanaGrafico v(AnalisisConUnEscenario());
        v.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(v.w.get()));
        auto *edit = v.w->findChild<QLineEdit *>(campo);
        QVERIFY(edit);
        const QVariant antes = v.base.db.escalar(consulta);
        const QString mostrado = edit->text();

        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, tecleado);
        Cerrar(v.w.get(), edit, cierre);

        const QStringList aviso {
            QStringLiteral("\"%1\" no es un número válido. El separador decimal es \",\".").arg(tecleado)
        };
        QTRY_COMPARE(respondedor.textos(), aviso);
        QTest::qWait(20);
        QCOMPARE(respondedor.textos(), aviso);
        QVERIFY(v.w->isVisible());
        QCOMPARE(v.base.db.escalar(consulta), antes);
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(edit->text(), mostrado);
        QCOMPARE(edit->selectedText(), mostrado);
    }
};

QTEST_MAIN(TstCierreGrafico)
#include "tst_cierregrafico.moc"
