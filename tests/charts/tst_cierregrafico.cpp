// The chart window closed while an economic input is being typed: Esc and
// the close box leave the field as a click on "Salir" does, so the cost, the
// grain price and the reference nitrogen typed are stored.
#include "CuadroDeCierre.h"
#include "Respondedor.h"
#include "VentanaGrafico.h"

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

    // A reference below the floor is told once, as when the field is left,
    // and never stored.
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
        QCOMPARE(respondedor.textos(),
            QStringList { QStringLiteral("El N disponible de referencia debe tener un valor mínimo de 40 kg/ha.") });
        QCOMPARE(
            v.base.db.escalar(QStringLiteral("SELECT AnalisisNDispRef FROM Analisis WHERE AnalisisID = 1")).toDouble(),
            40.0);
    }
};

QTEST_MAIN(TstCierreGrafico)
#include "tst_cierregrafico.moc"
