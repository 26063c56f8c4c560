// The chart window reads the one analysis it shows, and its analysis selector
// is filled again only when the list of analyses has changed.
#include "VentanaGrafico.h"
#include "charts/core/SelectorAnalisis.h"
#include "store/Guion.h"

#include <QLineEdit>
#include <QtTest>

class TestSelectorAnalisis : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a change with whether actualizar must then report a new read. An empty change
    // does nothing, and a change starting with "otra:" is run through a second connection to the
    // same file.
    void seLeeDeNuevoSoloSiCambiaLaLista_data()
    {
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<bool>("releida");
        QTest::newRow("nada") << QString() << false;
        // Cost and colour are columns the selector does not list, so changing them must not count
        // as a change of the list.
        QTest::newRow("una columna que la lista no muestra")
            << "UPDATE Analisis SET AnalisisCostoFertTn = 600, AnalisisColor = 255 WHERE AnalisisID = 1" << false;
        // Changes to other tables (prices, scenarios) leave the list as it was.
        QTest::newRow("el precio") << "UPDATE Estado SET PrecioTrigo = 210" << false;
        QTest::newRow("un escenario") << "DELETE FROM Escenarios" << false;
        QTest::newRow("análisis agregado") << "INSERT INTO Analisis (AnalisisNombre) VALUES ('Maíz')" << true;
        QTest::newRow("análisis renombrado")
            << "UPDATE Analisis SET AnalisisNombre = 'Avena' WHERE AnalisisID = 2" << true;
        QTest::newRow("análisis borrado") << "DELETE FROM Analisis WHERE AnalisisID = 2" << true;
        // The selector must also notice an insert written by another connection, not only writes
        // made through base.db.
        QTest::newRow("otra conexión") << "otra:INSERT INTO Analisis (AnalisisNombre) VALUES ('Maíz')" << true;
    }
    // Every row starts from the same two analyses. After each row's change, the entries must still
    // match the table, whether or not actualizar read it again.
    void seLeeDeNuevoSoloSiCambiaLaLista()
    {
        QFETCH(QString, cambio);
        QFETCH(bool, releida);
        BaseDePrueba base(BaseDePrueba::Contenido::Vacia,
            datos::Analisis(1, QStringLiteral("Trigo")) + datos::Analisis(2, QStringLiteral("Cebada")));
        charts::SelectorAnalisis selector;
        // The first call has nothing to compare with, so it reads and returns true. An immediate
        // second call with no change in between must return false.
        QVERIFY(selector.actualizar(base.db));
        QCOMPARE(selector.entradas().size(), 2);
        QVERIFY(!selector.actualizar(base.db));

        // mid(5) drops the five characters of the "otra:" prefix, leaving only the SQL statement.
        if (cambio.startsWith(QStringLiteral("otra:")))
            store::EjecutarGuion(base.archivo(), cambio.mid(5));
        else if (!cambio.isEmpty())
            base.db.EjecutarConsulta(cambio);
        QCOMPARE(selector.actualizar(base.db), releida);

        // Whatever happened, the entries are the table's, in its order.
        QStringList esperadas, leidas;
        store::Consulta q(base.db);
        // Ordering by rowid makes the expected list follow insertion order, not name order. For
        // example, an added 'Maíz' must come third, after 'Cebada'.
        store::AbrirConsulta(q, QStringLiteral("SELECT AnalisisID, AnalisisNombre FROM Analisis ORDER BY rowid"));
        for (q.first(); !q.eof(); q.next())
            esperadas.append(q.asString(QStringLiteral("AnalisisID")) + QLatin1Char(' ')
                + q.asString(QStringLiteral("AnalisisNombre")));
        // Each entry is a key and a name, joined into the same "id name" text as the expected list
        // so the two can be compared directly.
        for (const auto &[clave, nombre] : selector.entradas())
            leidas.append(clave.toString() + QLatin1Char(' ') + nombre);
        QCOMPARE(leidas, esperadas);
    }

    // The window holds the row of the analysis it shows and no other; the
    // selector lists them all, and follows what was added or renamed.
    void laVentanaLeeSoloSuAnalisis()
    {
        // Three analyses are given, but only the first two get a fertiliser cost (500 and 650), so
        // the cost field shows which row is loaded.
        VentanaGrafico v(datos::Analisis(1, QStringLiteral("Trigo"), QStringLiteral("1"), QStringLiteral("500"))
            + datos::Analisis(2, QStringLiteral("Cebada"), QStringLiteral("1"), QStringLiteral("650"))
            + datos::Analisis(3, QStringLiteral("Maíz")) + datos::Sql(datos::Escenario {}));
        // Only the shown analysis is in tabAnalisis, while the combo still lists all three.
        QCOMPARE(v.w->tabAnalisis.recordCount(), 1);
        QCOMPARE(v.w->tabAnalisis.asInt(QStringLiteral("AnalisisID")), 1);
        QCOMPARE(v.w->dbComboAnalisis->count(), 3);
        QCOMPARE(v.w->dbComboAnalisis->currentText(), QStringLiteral("Trigo"));
        QCOMPARE(v.w->ECostoFert->text(), QStringLiteral("500"));

        // These writes go straight to the database, so the combo keeps its old list until FormShow
        // reads it again.
        v.base.db.EjecutarConsulta(QStringLiteral("INSERT INTO Analisis (AnalisisNombre) VALUES ('Avena')"));
        v.base.db.EjecutarConsulta(QStringLiteral("UPDATE Analisis SET AnalisisNombre = 'Trigo candeal' WHERE "
                                                  "AnalisisID = 1"));
        // The re-read must append 'Avena' at index 3 and keep the current item on analysis 1, now
        // under its new name.
        v.w->FormShow();
        QCOMPARE(v.w->dbComboAnalisis->count(), 4);
        QCOMPARE(v.w->dbComboAnalisis->itemText(3), QStringLiteral("Avena"));
        QCOMPARE(v.w->dbComboAnalisis->currentText(), QStringLiteral("Trigo candeal"));

        const int indice = v.w->dbComboAnalisis->findText(QStringLiteral("Cebada"));
        // setCurrentIndex does not emit activated, so the test emits it itself to stand in for the
        // user picking 'Cebada'.
        v.w->dbComboAnalisis->setCurrentIndex(indice);
        emit v.w->dbComboAnalisis->activated(indice);
        // The switch replaces the single loaded row instead of adding one: still one record, now
        // ID 2 with cost 650. The list itself is unchanged, so the count stays 4.
        QCOMPARE(v.w->tabAnalisis.recordCount(), 1);
        QCOMPARE(v.w->tabAnalisis.asInt(QStringLiteral("AnalisisID")), 2);
        QCOMPARE(v.w->ECostoFert->text(), QStringLiteral("650"));
        QCOMPARE(v.w->dbComboAnalisis->currentText(), QStringLiteral("Cebada"));
        QCOMPARE(v.w->dbComboAnalisis->count(), 4);
    }
};

QTEST_MAIN(TestSelectorAnalisis)
#include "tst_selectoranalisis.moc"
