// Identifiers near the top of what the windows hold (2147483647): no row is
// ever numbered beyond it, whichever way it is stored, and none below 1.

#include "Fixture.h"
#include "RespaldoDePrueba.h"
#include "analysis/core/Analisis.h"
#include "analysis/core/Escenarios.h"
#include "store/ArchivoZip.h"
#include "store/Error.h"
#include "store/Identificadores.h"
#include "store/Respaldo.h"
#include "store/Restauracion.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// A store that has given out every identifier: AUTOINCREMENT would number
// the next analysis, scenario and fertiliser 2147483648. The analysis 5 is
// there to take scenarios.
const QString kLleno = QStringLiteral(
    "INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES (5, 'Lote 5');"
    "INSERT INTO Escenarios (EscenarioID, EscenarioAnalisisID, EscenarioNombre) VALUES (3, 5, 'Escenario 1');"
    "DELETE FROM sqlite_sequence;"
    "INSERT INTO sqlite_sequence (name, seq) VALUES ('Analisis', 2147483647), ('Escenarios', 2147483647), "
    "('Fertilizantes', 2147483647);");

// Runs accion and returns the text of the ErrorBD it throws, or "(sin error)" when it throws none.
// The QVERIFY2 calls below then show either the wrong message or that nothing failed.
QString Texto(const std::function<void()> &accion)
{
    try {
        accion();
    } catch (const store::ErrorBD &e) {
        return e.texto();
    }
    return QStringLiteral("(sin error)");
}

// Writes arriba.zip into dir holding one analysis numbered analisis, one empty scenario numbered
// escenario that belongs to it, and an empty state file. The restore tests use it as their
// archive.
QString Archivo(const QTemporaryDir &dir, qint64 analisis, qint64 escenario)
{
    const QString zip = dir.filePath(QStringLiteral("arriba.zip"));
    store::CrearZip(zip,
        { { store::kArchivoAnalisis, LineaAnalisis(analisis, "arriba") },
            { store::kArchivoEscenarios, LineaEscenarioVacia(escenario, analisis, "e") },
            { store::kArchivoEstado, QByteArray() } });
    return zip;
}

} // namespace

class TstIdentificadores : public QObject {
    Q_OBJECT

private slots:
    void siguienteIdentificador();
    void elEditorNoPasaDelMaximo();
    void laBaseRechazaLoQueNoCabe_data();
    void laBaseRechazaLoQueNoCabe();
    void restauracionesConElEspacioLleno();
    void reemplazarConElMayorDejaLaBaseSinLugar();
};

void TstIdentificadores::siguienteIdentificador()
{
    // The table's sequence remembers what it gave, also after a deletion;
    // a row stored with its number given may lie above the sequence.
    BaseDePrueba base;
    const auto siguiente = [&] {
        return store::SiguienteIdentificador(base.db, QStringLiteral("Analisis"), QStringLiteral("AnalisisID"));
    };
    // An empty store with no sequence yet gives 1.
    QCOMPARE(siguiente(), 1);
    base.db.EjecutarConsulta(QStringLiteral("INSERT INTO Analisis (AnalisisNombre) VALUES ('a'), ('b')"));
    base.db.EjecutarConsulta(QStringLiteral("DELETE FROM Analisis"));
    // The two rows took 1 and 2; deleting them leaves the sequence at 2, so 3 comes next and not
    // 1.
    QCOMPARE(siguiente(), 3);
    base.db.EjecutarConsulta(QStringLiteral("INSERT INTO Analisis (AnalisisID) VALUES (40)"));
    // An explicit 40 lies above the sequence's 2, so 41 comes next.
    QCOMPARE(siguiente(), 41);
}

void TstIdentificadores::elEditorNoPasaDelMaximo()
{
    // Every sequence stands at 2147483647, so both editors' next number would be 2147483648.
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, kLleno);
    const QString analisis = Texto([&] { analisis::InsertarAnalisis(base.db, QStringLiteral("Nuevo"), QString()); });
    // The message must name the kind of row that no longer fits, the number it would have had, and
    // the store's file.
    QVERIFY2(analisis.contains(QStringLiteral("no admite más análisis"))
            && analisis.contains(QStringLiteral("2147483648")) && analisis.contains(base.archivo()),
        qPrintable(analisis));
    analisis::Escenario escenario;
    escenario.analisisId = 5;
    escenario.nombre = QStringLiteral("Escenario 2");
    const QString escenarios = Texto([&] { analisis::InsertarEscenario(base.db, escenario); });
    QVERIFY2(escenarios.contains(QStringLiteral("no admite más escenarios")), qPrintable(escenarios));
    // The refused insertions leave the one analysis and one scenario kLleno stored.
    QCOMPARE(Cantidad(base.db, QStringLiteral("Analisis")), 1);
    QCOMPARE(Cantidad(base.db, QStringLiteral("Escenarios")), 1);

    // One below the top is the last one given.
    base.db.EjecutarConsulta(QStringLiteral("UPDATE sqlite_sequence SET seq = 2147483646"));
    // With the sequences at 2147483646, each editor gets 2147483647 and both insertions succeed.
    QCOMPARE(analisis::InsertarAnalisis(base.db, QStringLiteral("Último"), QString()), 2147483647);
    QCOMPARE(analisis::InsertarEscenario(base.db, escenario), 2147483647);
}

void TstIdentificadores::laBaseRechazaLoQueNoCabe_data()
{
    // Whatever stores a row (the fertiliser catalogue, a table of the
    // windows, another program), the store itself refuses the number.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("tabla");
    // In the first three rows AUTOINCREMENT numbers the row past the top. The rest give
    // 2147483648, a negative or zero number, or renumber an existing row to one.
    QTest::newRow("análisis numerado por la base") << "INSERT INTO Analisis (AnalisisNombre) VALUES ('x')"
                                                   << "Analisis";
    QTest::newRow("escenario numerado por la base") << "INSERT INTO Escenarios (EscenarioNombre) VALUES ('x')"
                                                    << "Escenarios";
    QTest::newRow("fertilizante numerado por la base") << "INSERT INTO Fertilizantes (Nombre) VALUES ('x')"
                                                       << "Fertilizantes";
    QTest::newRow("análisis de número dado") << "INSERT INTO Analisis (AnalisisID) VALUES (2147483648)"
                                             << "Analisis";
    QTest::newRow("análisis negativo") << "INSERT INTO Analisis (AnalisisID) VALUES (-1)"
                                       << "Analisis";
    QTest::newRow("escenario cero") << "INSERT INTO Escenarios (EscenarioID) VALUES (0)"
                                    << "Escenarios";
    QTest::newRow("análisis renumerado") << "UPDATE Analisis SET AnalisisID = 2147483648"
                                         << "Analisis";
    QTest::newRow("escenario renumerado") << "UPDATE Escenarios SET EscenarioID = -3"
                                          << "Escenarios";
}

void TstIdentificadores::laBaseRechazaLoQueNoCabe()
{
    QFETCH(QString, sql);
    QFETCH(QString, tabla);
    // Each row starts from the full store, where Analisis holds 5 and Escenarios holds 3.
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, kLleno);
    const int antes = Cantidad(base.db, tabla);
    const QString error = Texto([&] { base.db.EjecutarConsulta(sql); });
    // The store's own check must refuse the statement, naming the range 1 to 2147483647.
    QVERIFY2(error.contains(QStringLiteral("fuera del intervalo de 1 a 2147483647 que el programa admite")),
        qPrintable(error));
    // The refused statement leaves the row count, the highest AnalisisID (5) and the highest
    // sequence value (2147483647) where they were.
    QCOMPARE(Cantidad(base.db, tabla), antes);
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT max(AnalisisID) FROM Analisis")).toLongLong(), 5);
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT max(seq) FROM sqlite_sequence")).toLongLong(), 2147483647);
}

void TstIdentificadores::restauracionesConElEspacioLleno()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, kLleno);
    QTemporaryDir dir;
    // The archive holds analysis 8 with its scenario 9.
    const QString zip = Archivo(dir, 8, 9);

    // Adding: the analysis 6 still fits below the top; its scenario would be
    // numbered 2147483648.
    const store::ResultadoRestauracion agregado = store::RestaurarAgregando(base.db, base.estado, zip);
    // The add is incomplete and its message gives the limit. The store still has one analysis and
    // one scenario, so no part of the archive was kept.
    QVERIFY(!agregado.completa);
    QVERIFY2(agregado.error.contains(QStringLiteral("Los escenarios del respaldo no caben"))
            && agregado.error.contains(QStringLiteral("2147483647")),
        qPrintable(agregado.error));
    QCOMPARE(Cantidad(base.db, QStringLiteral("Analisis")), 1);
    QCOMPARE(Cantidad(base.db, QStringLiteral("Escenarios")), 1);

    // Replacing keeps the archive's numbers, which fit.
    const store::ResultadoRestauracion reemplazo = store::RestaurarReemplazando(base.db, base.estado, zip);
    // Replacing takes the archive's numbers 8 and 9 as they are, so the sequence numbers nothing
    // and the restore completes.
    QVERIFY2(reemplazo.completa, qPrintable(reemplazo.error));
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT EscenarioID FROM Escenarios")).toInt(), 9);
}

void TstIdentificadores::reemplazarConElMayorDejaLaBaseSinLugar()
{
    // An archive may hold the very last number: it is restored as it is, and
    // from then on no new analysis or scenario gets a number beyond it.
    BaseDePrueba base;
    QTemporaryDir dir;
    // Both numbers in the archive are the top, 2147483647.
    const QString zip = Archivo(dir, 2147483647, 2147483647);
    const store::ResultadoRestauracion r = store::RestaurarReemplazando(base.db, base.estado, zip);
    QVERIFY2(r.completa, qPrintable(r.error));
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT AnalisisID FROM Analisis")).toLongLong(), 2147483647);

    // With 2147483647 taken, no number is left for a new analysis or scenario, and each insertion
    // throws ErrorBD.
    QVERIFY_THROWS_EXCEPTION(store::ErrorBD, analisis::InsertarAnalisis(base.db, QStringLiteral("Nuevo"), QString()));
    analisis::Escenario escenario;
    escenario.analisisId = 2147483647;
    escenario.nombre = QStringLiteral("otro");
    QVERIFY_THROWS_EXCEPTION(store::ErrorBD, analisis::InsertarEscenario(base.db, escenario));
    // Adding the same archive again would need numbers above the top, and it is refused as not
    // fitting.
    const store::ResultadoRestauracion agregado = store::RestaurarAgregando(base.db, base.estado, zip);
    QVERIFY(!agregado.completa);
    QVERIFY2(agregado.error.contains(QStringLiteral("no caben")), qPrintable(agregado.error));
    // The highest and lowest AnalisisID are both 2147483647, so the restored analysis is still the
    // only one.
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT max(AnalisisID) FROM Analisis")).toLongLong(), 2147483647);
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT max(EscenarioID) FROM Escenarios")).toLongLong(), 2147483647);
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT min(AnalisisID) FROM Analisis")).toLongLong(), 2147483647);
}

QTEST_GUILESS_MAIN(TstIdentificadores)
#include "tst_identificadores.moc"
