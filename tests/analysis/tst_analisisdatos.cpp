// The widget-free side of analyses and scenarios: name proposals, the
// uniqueness of scenario names, the sowing-date rule, deletion of analyses.

#include "Fixture.h"
#include "analysis/core/Analisis.h"
#include "analysis/core/Escenarios.h"
#include "analysis/core/ReferenciasEscenario.h"
#include "store/Consulta.h"
#include "store/Error.h"

#include <QtTest>

// The slots run in the order declared here, and each test builds its own local BaseDePrueba, so no
// test sees rows left by another; a slot whose name ends in _data fills the table of rows that
// QFETCH reads in the slot of the same name without the suffix.
class TestAnalisisDatos : public QObject {
    Q_OBJECT

private slots:
    void nombrePropuestoAnalisis();
    void nombreEscenarioRepetido_data();
    void nombreEscenarioRepetido();
    void propuestaDeEscenario();
    void secuenciaFechas_data();
    void secuenciaFechas();
    void fechasDeSiembraPorNombreLiteral();
    void borrarAnalisisConSusEscenarios();
    void borrarAnalisisEsTodoONada();
    void escenarioDeUnAnalisisBorradoFuera_data();
    void escenarioDeUnAnalisisBorradoFuera();
    void textosDeCodigos();
    void textoHorizonte_data();
    void textoHorizonte();
    void listaPorNombre();
    void cultivaresPorNombre();
    void observacionesConLineas();
};

void TestAnalisisDatos::nombrePropuestoAnalisis()
{
    // The first proposal can only be "Análisis 1" if the default content of BaseDePrueba holds no
    // analyses.
    BaseDePrueba base;
    QCOMPARE(analisis::NombrePropuestoAnalisis(base.db), QStringLiteral("Análisis 1"));
    // The four inserts all reuse one name, so InsertarAnalisis must accept duplicate names without
    // throwing; with 4 rows the proposal is 4 + 1, "Análisis 5", even though that name is already
    // taken.
    for (int i = 0; i < 4; ++i)
        analisis::InsertarAnalisis(base.db, QStringLiteral("Análisis 5"), {});
    // The count decides, not the names already in use.
    QCOMPARE(analisis::NombrePropuestoAnalisis(base.db), QStringLiteral("Análisis 5"));
}

// Each row pairs a stored scenario name with a proposed one and says whether the proposal counts
// as a repeat. Together the rows require a comparison that ignores case, accented capitals
// included, but keeps accents, and that reads quotes, semicolons, backslashes, "_" and "%" as
// plain characters.
void TestAnalisisDatos::nombreEscenarioRepetido_data()
{
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<QString>("propuesto");
    QTest::addColumn<bool>("repetido");

    QTest::newRow("igual") << "Escenario 1"
                           << "Escenario 1" << true;
    QTest::newRow("otra caja") << "Escenario 1"
                               << "ESCENARIO 1" << true;
    // "Ú" and "ú" must compare equal, so a case fold limited to ASCII letters would fail this row.
    QTest::newRow("mayúsculas acentuadas") << "Siembra temprana húmeda"
                                           << "SIEMBRA TEMPRANA HÚMEDA" << true;
    QTest::newRow("el acento distingue") << "Siembra temprana húmeda"
                                         << "Siembra temprana humeda" << false;
    QTest::newRow("distinto") << "Escenario 1"
                              << "Escenario 10" << false;
    // Under SQL LIKE an "_" matches any one character, so "Lote_A" would match "Lote-A"; false
    // here means no such pattern matching takes place.
    QTest::newRow("guion bajo no es comodin") << "Lote-A"
                                              << "Lote_A" << false;
    // A lone "%" would match every name under LIKE, which would make this row true.
    QTest::newRow("porcentaje no es comodin") << "Escenario 1"
                                              << "%" << false;
    QTest::newRow("comillas y punto y coma") << "O'Brien; \"100%\""
                                             << "O'Brien; \"100%\"" << true;
    QTest::newRow("barra invertida") << "A\\B"
                                     << "A\\B" << true;
    // If the backslash escaped the underscore, "A\_B" would mean the literal "A_B" and match;
    // false means the backslash is an ordinary character.
    QTest::newRow("barra invertida no escapa") << "A_B"
                                               << "A\\_B" << false;
}

void TestAnalisisDatos::nombreEscenarioRepetido()
{
    QFETCH(QString, guardado);
    QFETCH(QString, propuesto);
    QFETCH(bool, repetido);

    BaseDePrueba base;
    // The second analysis stays without scenarios; it shows that a repeat is only looked for
    // within the analysis passed in.
    const int id = analisis::InsertarAnalisis(base.db, QStringLiteral("A"), {});
    const int otro = analisis::InsertarAnalisis(base.db, QStringLiteral("B"), {});
    analisis::Escenario e;
    e.analisisId = id;
    e.nombre = guardado;
    const int escenario = analisis::InsertarEscenario(base.db, e);
    // The name read back must equal the stored one, so a false result below cannot come from the
    // name being altered when stored.
    QCOMPARE(analisis::LeerEscenario(base.db, escenario)->nombre, guardado);

    QCOMPARE(analisis::NombreEscenarioRepetido(base.db, id, propuesto), repetido);
    // The scenario itself does not count, nor does another analysis, nor one not stored.
    QVERIFY(!analisis::NombreEscenarioRepetido(base.db, id, propuesto, escenario));
    QVERIFY(!analisis::NombreEscenarioRepetido(base.db, otro, propuesto));
    QVERIFY(!analisis::NombreEscenarioRepetido(base.db, 0, propuesto));
}

// NombrePropuestoEscenario counts the analysis's scenarios and adds one; UltimoEscenario returns
// an empty result when there is nothing to return.
void TestAnalisisDatos::propuestaDeEscenario()
{
    BaseDePrueba base;
    const int id = analisis::InsertarAnalisis(base.db, QStringLiteral("A"), {});
    QCOMPARE(analisis::NombrePropuestoEscenario(base.db, id), QStringLiteral("Escenario 1"));
    QVERIFY(!analisis::UltimoEscenario(base.db, id));

    analisis::Escenario primero;
    primero.analisisId = id;
    primero.nombre = QStringLiteral("Escenario 1");
    primero.nucleoId = 1;
    primero.cultivarId = 2;
    analisis::InsertarEscenario(base.db, primero);
    // The copy keeps primero's analisisId and cultivarId; the fields changed after it are the ones
    // UltimoEscenario must hand back.
    analisis::Escenario segundo = primero;
    segundo.nombre = QStringLiteral("Escenario 2");
    segundo.nucleoId = 2;
    segundo.serieCodigo = 100;
    segundo.toposecuenciaId = 20;
    segundo.posicionEnTopo = 3;
    // Reset so that the second scenario is stored with no cultivar, which the read-back must
    // report as empty.
    segundo.cultivarId.reset();
    segundo.condicionHidrica = 3;
    segundo.modEnfermedad = 1;
    segundo.modFosforo = 2;
    segundo.modAzufre = 1;
    segundo.fechaSiembra = QStringLiteral("15/06");
    const int idSegundo = analisis::InsertarEscenario(base.db, segundo);
    // A scenario with no analysis (a store edited by hand) is nobody's.
    base.db.EjecutarConsulta(
        QStringLiteral("INSERT INTO Escenarios (EscenarioAnalisisID, EscenarioNombre) VALUES (0, 'Huérfano')"));

    // Two scenarios in the analysis give 2 + 1, "Escenario 3"; the orphan row under analysis 0
    // does not add to that count.
    QCOMPARE(analisis::NombrePropuestoEscenario(base.db, id), QStringLiteral("Escenario 3"));
    // One row is stored with analysis 0, yet the proposal is "Escenario 1" and not "Escenario 2",
    // so analysis 0 does not gather the orphan rows.
    QCOMPARE(analisis::NombrePropuestoEscenario(base.db, 0), QStringLiteral("Escenario 1"));
    QVERIFY(!analisis::UltimoEscenario(base.db, 0));
    // The later of the two inserted scenarios is returned, with every field that was set on it.
    const auto ultimo = analisis::UltimoEscenario(base.db, id);
    QVERIFY(ultimo);
    QCOMPARE(ultimo->id, idSegundo);
    QCOMPARE(ultimo->nucleoId, 2);
    QCOMPARE(ultimo->serieCodigo, 100);
    QCOMPARE(ultimo->toposecuenciaId, 20);
    QCOMPARE(ultimo->posicionEnTopo, 3);
    QVERIFY(!ultimo->cultivarId); // stored without one
    QCOMPARE(ultimo->condicionHidrica, 3);
    QCOMPARE(ultimo->modEnfermedad, 1);
    QCOMPARE(ultimo->modFosforo, 2);
    QCOMPARE(ultimo->modAzufre, 1);
    QCOMPARE(ultimo->fechaSiembra, QStringLiteral("15/06"));

    // A modification without a cultivar keeps the stored one.
    analisis::Escenario cambio = *analisis::LeerEscenario(base.db, 1);
    // Id 1 is taken to be primero, the first scenario stored, whose cultivar 2 is the value
    // expected below.
    cambio.cultivarId.reset();
    cambio.nombre = QStringLiteral("Otro");
    analisis::ModificarEscenario(base.db, cambio);
    QCOMPARE(analisis::LeerEscenario(base.db, 1)->cultivarId, std::optional<int>(2));
    QCOMPARE(analisis::LeerEscenario(base.db, 1)->nombre, QStringLiteral("Otro"));
    // The change must not move the scenario to another analysis.
    QCOMPARE(analisis::LeerEscenario(base.db, 1)->analisisId, id);
}

// SecuenciaFechas merges each run of equal consecutive dates into one item. For example, {A, A, B,
// A} has the runs A, B, A. Empty dates before the first date are dropped, but an empty date
// between two dates stays as its own item.
void TestAnalisisDatos::secuenciaFechas_data()
{
    QTest::addColumn<QStringList>("porCurva");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("vacia") << QStringList {} << QStringList {};
    QTest::newRow("una corrida") << QStringList { "A", "A", "A" } << QStringList { "A" };
    QTest::newRow("fecha que vuelve") << QStringList { "A", "A", "B", "A" } << QStringList { "A", "B", "A" };
    QTest::newRow("vacia al principio") << QStringList { "", "A" } << QStringList { "A" };
    QTest::newRow("solo vacias") << QStringList { "", "" } << QStringList {};
    QTest::newRow("vacia en el medio") << QStringList { "A", "", "B" } << QStringList { "A", "", "B" };
}

void TestAnalisisDatos::secuenciaFechas()
{
    QFETCH(QStringList, porCurva);
    QFETCH(QStringList, items);
    QCOMPARE(analisis::SecuenciaFechas(porCurva), items);
}

void TestAnalisisDatos::fechasDeSiembraPorNombreLiteral()
{
    // The seed rows are inserted out of id order, mix upper and lower case, and include a NULL
    // date, a double quote and an underscore in names.
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QStringLiteral(R"sql(
INSERT INTO Curvas (CurvaID, CurvaNucleo, CurvaSerie, curvafechasiembra) VALUES
  (7, 'Norte', 'Pergamino', 'B'),
  (3, 'Norte', 'Pergamino', 'A'),
  (5, 'NORTE', 'pergamino', 'A'),
  (9, 'Norte', 'Pergamino', NULL),
  (12, 'Norte', 'Pergamino', 'A'),
  (4, 'Sur', 'Pergamino', 'Z'),
  (20, 'Norte', 'Per"gamino', 'Q'),
  (21, 'Nor_te', 'Pergamino', 'W');
)sql"));
    // Curve order, whatever the insertion order; names match without regard to case.
    QCOMPARE(analisis::FechasDeSiembra(base.db, QStringLiteral("Pergamino"), QStringLiteral("Norte")),
        (QStringList { "A", "B", "", "A" }));
    // A double quote in a name is part of the name, not the end of a text.
    QCOMPARE(analisis::FechasDeSiembra(base.db, QStringLiteral("Per\"gamino"), QStringLiteral("Norte")),
        QStringList { "Q" });
    // Wildcards in a name are plain characters.
    QCOMPARE(analisis::FechasDeSiembra(base.db, QStringLiteral("Per%"), QStringLiteral("Norte")), QStringList {});
    // Only row 21 holds "Nor_te", so only its date W is returned.
    QCOMPARE(
        analisis::FechasDeSiembra(base.db, QStringLiteral("Pergamino"), QStringLiteral("Nor_te")), QStringList { "W" });
}

void TestAnalisisDatos::borrarAnalisisConSusEscenarios()
{
    // Analyses 1 and 2 own two scenarios each, analysis 3 owns none, and the state names analysis
    // 1.
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QStringLiteral(R"sql(
INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES (1, 'Uno'), (2, 'Dos'), (3, 'Tres');
INSERT INTO Escenarios (EscenarioAnalisisID, EscenarioNombre) VALUES (1, 'E1'), (2, 'E2'), (1, 'E3'), (2, 'E4');
UPDATE Estado SET AnalisisId = 1;
)sql"));
    // The state has to name analysis 1 before the deletion, so that the reset to 0 below can only
    // come from BorrarAnalisis.
    QCOMPARE(base.estado.analisisId(), 1);
    analisis::BorrarAnalisis(base.db, base.estado, 1);
    store::Consulta q(base.db);
    // Reading in EscenarioID order, E1 and E3 of analysis 1 must be gone, leaving E2 and E4 in the
    // order they were inserted.
    store::AbrirConsulta(q, QStringLiteral("SELECT EscenarioNombre FROM Escenarios ORDER BY EscenarioID"));
    QStringList quedan;
    for (q.first(); !q.eof(); q.next())
        quedan.append(q.asString(QStringLiteral("EscenarioNombre")));
    QCOMPARE(quedan, (QStringList { "E2", "E4" }));
    QVERIFY(!analisis::TieneEscenarios(base.db, 1));
    QVERIFY(analisis::TieneEscenarios(base.db, 2));
    // Reading an analysis that no longer exists gives a value with id 0 rather than an error.
    QCOMPARE(analisis::LeerAnalisis(base.db, 1).id, 0);
    QCOMPARE(analisis::LeerAnalisis(base.db, 2).nombre, QStringLiteral("Dos"));
    // The chart window must not open on the deleted analysis.
    QCOMPARE(base.estado.analisisId(), 0);
    // The reset must also be written to the Estado table, not only held in the object.
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT AnalisisId FROM Estado")).toInt(), 0);

    // Deleting an analysis that the state does not name leaves the state alone.
    base.estado.setAnalisisId(2);
    // Analysis 3 has no scenarios and is not the one the state names.
    analisis::BorrarAnalisis(base.db, base.estado, 3);
    QCOMPARE(base.estado.analisisId(), 2);
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT AnalisisId FROM Estado")).toInt(), 2);
}

void TestAnalisisDatos::escenarioDeUnAnalisisBorradoFuera_data()
{
    // What another program runs after the window read the scenario, before it stores it.
    QTest::addColumn<QString>("borrado");
    // What the window then stores: "alta" (a scenario added), "cambio" or
    // "baja" (scenario 3 changed or deleted), "nombre" or "observaciones" (of
    // the analysis 1).
    QTest::addColumn<QString>("operacion");
    QTest::addColumn<int>("fila"); // int(analisis::BorradoFuera::Fila)
    // Converted to int because the table column holds the enum as int.
    const int analisis = int(analisis::BorradoFuera::Fila::Analisis);
    const int escenario = int(analisis::BorradoFuera::Fila::Escenario);
    // What "Borrar Análisis" does in another copy of the program.
    const QString conEscenarios = QStringLiteral(
        "DELETE FROM Escenarios WHERE EscenarioAnalisisID = 1; DELETE FROM Analisis WHERE AnalisisID = 1");
    // What the sqlite3 tool may do, leaving the scenarios behind.
    const QString soloAnalisis = QStringLiteral("DELETE FROM Analisis WHERE AnalisisID = 1");
    // Deletes exactly the scenario the test read before the outside change.
    const QString soloEscenario = QStringLiteral("DELETE FROM Escenarios WHERE EscenarioID = 3");
    // Each row deletes the analysis row, or only scenario 3, and the expected Fila points at
    // whichever of the two is gone.
    QTest::newRow("alta tras borrar el analisis") << conEscenarios << "alta" << analisis;
    QTest::newRow("alta tras borrar solo la fila del analisis") << soloAnalisis << "alta" << analisis;
    QTest::newRow("cambio tras borrar el analisis") << conEscenarios << "cambio" << analisis;
    QTest::newRow("cambio de un escenario que quedo sin analisis") << soloAnalisis << "cambio" << analisis;
    QTest::newRow("cambio de un escenario borrado") << soloEscenario << "cambio" << escenario;
    QTest::newRow("baja tras borrar el analisis") << conEscenarios << "baja" << analisis;
    QTest::newRow("baja de un escenario que quedo sin analisis") << soloAnalisis << "baja" << analisis;
    QTest::newRow("baja de un escenario borrado") << soloEscenario << "baja" << escenario;
    QTest::newRow("nombre tras borrar el analisis") << conEscenarios << "nombre" << analisis;
    QTest::newRow("observaciones tras borrar solo la fila del analisis") << soloAnalisis << "observaciones" << analisis;
}

void TestAnalisisDatos::escenarioDeUnAnalisisBorradoFuera()
{
    // No scenario is ever stored without its analysis: no window could show
    // it, and every backup would carry it.
    QFETCH(QString, borrado);
    QFETCH(QString, operacion);
    QFETCH(int, fila);
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia,
        QStringLiteral("INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES (1, 'Lote'), (2, 'Otro');"
                       "INSERT INTO Escenarios (EscenarioID, EscenarioAnalisisID, EscenarioNombre) "
                       "VALUES (3, 1, 'Escenario 1'), (4, 2, 'Escenario 1');"));
    // Read before the outside deletion, this copy plays the role of the window's stale scenario:
    // id 3 in analysis 1.
    analisis::Escenario escenario = *analisis::LeerEscenario(base.db, 3);
    {
        // A second Database object on the same file acts as the other program. Each statement
        // split off at ';' is run by its own call, and the object's lifetime ends with the block.
        store::Database otro;
        otro.setArchivo(base.archivo());
        for (const QString &sql : borrado.split(QLatin1Char(';')))
            otro.EjecutarConsulta(sql);
    }
    const QString sql = QStringLiteral("SELECT * FROM Escenarios ORDER BY EscenarioID");
    const QString sqlAnalisis = QStringLiteral("SELECT * FROM Analisis ORDER BY AnalisisID");
    // Both tables are read after the outside deletion and before the operation, so the later
    // comparison shows that the operation wrote nothing.
    store::Consulta antes(base.db);
    store::AbrirConsulta(antes, sql);
    const QList<QVariantList> filas = antes.rows();
    store::AbrirConsulta(antes, sqlAnalisis);
    const QList<QVariantList> analisisAntes = antes.rows();

    // The name and the date are changed so that any write would differ from the snapshot.
    escenario.nombre = QStringLiteral("Escenario 2");
    escenario.fechaSiembra = QStringLiteral("Temprana");
    // Each branch must throw BorradoFuera; if a call returns normally, the change counts as stored
    // and the test fails.
    try {
        if (operacion == QStringLiteral("alta"))
            analisis::InsertarEscenario(base.db, escenario);
        else if (operacion == QStringLiteral("cambio"))
            analisis::ModificarEscenario(base.db, escenario);
        else if (operacion == QStringLiteral("baja"))
            analisis::BorrarEscenario(base.db, 1, escenario.id);
        else if (operacion == QStringLiteral("nombre"))
            analisis::CambiarNombreAnalisis(base.db, 1, QStringLiteral("Lote nuevo"));
        else
            analisis::CambiarObservacionesAnalisis(base.db, 1, QStringLiteral("nota\r\n"));
        QFAIL("the change was stored");
    } catch (const analisis::BorradoFuera &e) {
        // The row reported must be the one that was deleted: the analysis when its row is gone,
        // even if the scenario is still present; otherwise the scenario.
        QCOMPARE(int(e.fila()), fila);
        // Only the ending of the message is fixed here; if it does not match, QVERIFY2 prints the
        // whole text.
        QVERIFY2(e.texto().endsWith(QStringLiteral(
                     "ya no está en la base de datos: se borró fuera de esta ventana, desde otra copia de Surcador "
                     "u otro programa. No se guardó nada.")),
            qPrintable(e.texto()));
    }
    store::Consulta despues(base.db);
    store::AbrirConsulta(despues, sql);
    QCOMPARE(despues.rows(), filas);
    store::AbrirConsulta(despues, sqlAnalisis);
    QCOMPARE(despues.rows(), analisisAntes);
    // The analysis still there takes both as before.
    escenario.analisisId = 2;
    escenario.id = analisis::InsertarEscenario(base.db, escenario);
    escenario.nombre = QStringLiteral("Escenario 3");
    analisis::ModificarEscenario(base.db, escenario);
    QCOMPARE(analisis::LeerEscenario(base.db, escenario.id)->nombre, QStringLiteral("Escenario 3"));
}

void TestAnalisisDatos::borrarAnalisisEsTodoONada()
{
    // The analysis row refuses to go: its scenarios must stay with it.
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QStringLiteral(R"sql(
INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES (1, 'Protegido');
INSERT INTO Escenarios (EscenarioAnalisisID, EscenarioNombre) VALUES (1, 'E1'), (1, 'E2');
UPDATE Estado SET AnalisisId = 1;
CREATE TRIGGER NoBorrar BEFORE DELETE ON Analisis WHEN old.AnalisisNombre = 'Protegido'
BEGIN SELECT RAISE(ABORT, 'protegido'); END;
)sql"));
    base.estado.open();
    // The failure reaches the caller as store::ErrorBD.
    QVERIFY_THROWS_EXCEPTION(store::ErrorBD, analisis::BorrarAnalisis(base.db, base.estado, 1));
    // A count of 2 means no deletion of scenarios survives the failed deletion of the analysis,
    // whatever order BorrarAnalisis runs them in.
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT count(*) FROM Escenarios")).toInt(), 2);
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT count(*) FROM Analisis")).toInt(), 1);
    // A failed deletion must leave the state naming analysis 1, both in memory and in the Estado
    // table.
    QCOMPARE(base.estado.analisisId(), 1);
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT AnalisisId FROM Estado")).toInt(), 1);
}

// Codes outside each table map to an empty string. For example, hydric conditions 1 to 3 have
// texts but 0 has none, and disease code 4, phosphorus code -1 and sulphur code 2 have none
// either.
void TestAnalisisDatos::textosDeCodigos()
{
    QCOMPARE(analisis::TextoCondicionHidrica(1), QStringLiteral("Húmedo"));
    QCOMPARE(analisis::TextoCondicionHidrica(2), QStringLiteral("Moderadamente húmedo"));
    QCOMPARE(analisis::TextoCondicionHidrica(3), QStringLiteral("Seco"));
    QCOMPARE(analisis::TextoCondicionHidrica(0), QString());
    QCOMPARE(analisis::TextoModEnfermedad(3), QStringLiteral("Ataques severos"));
    QCOMPARE(analisis::TextoModEnfermedad(4), QString());
    QCOMPARE(analisis::TextoModFosforo(1), QStringLiteral("entre 10 y 15 ppm"));
    QCOMPARE(analisis::TextoModFosforo(-1), QString());
    QCOMPARE(analisis::TextoModAzufre(1), QStringLiteral("Con deterioro"));
    QCOMPARE(analisis::TextoModAzufre(2), QString());
}

// Values are shown with a decimal comma and at most one decimal. Without decimalFijo a whole
// result drops its decimal, so 35.04 becomes 35.0 and is shown as "35". With decimalFijo the
// decimal stays, so 6 is shown as "6,0". Anything whose absolute value is below 0.05 is shown as
// an empty cell, so 0.04 and -0.04 both give "" and never "-0,0", while 0.05 gives "0,1".
void TestAnalisisDatos::textoHorizonte_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<bool>("decimalFijo");
    QTest::addColumn<QString>("texto");

    QTest::newRow("cero vacio") << 0.0 << false << "";
    QTest::newRow("cero vacio fijo") << 0.0 << true << "";
    QTest::newRow("entero") << 20.0 << false << "20";
    QTest::newRow("un decimal") << 10.25 << false << "10,3";
    QTest::newRow("decimal que redondea a entero") << 35.04 << false << "35";
    QTest::newRow("negativo") << -2.5 << false << "-2,5";
    QTest::newRow("fijo entero") << 6.0 << true << "6,0";
    QTest::newRow("fijo redondeo") << 3.27 << true << "3,3";
    // What rounds to zero is shown as zero is: an empty cell, with no sign.
    QTest::newRow("redondea a cero") << 0.04 << false << "";
    QTest::newRow("negativo que redondea a cero") << -0.04 << false << "";
    QTest::newRow("fijo redondea a cero") << 0.04 << true << "";
    QTest::newRow("fijo negativo que redondea a cero") << -0.04 << true << "";
    QTest::newRow("apenas visible") << 0.05 << false << "0,1";
}

void TestAnalisisDatos::textoHorizonte()
{
    QFETCH(double, valor);
    QFETCH(bool, decimalFijo);
    QFETCH(QString, texto);
    QCOMPARE(analisis::TextoHorizonte(valor, decimalFijo), texto);
}

void TestAnalisisDatos::listaPorNombre()
{
    // The two rows named "Campaña 2024", ids 3 and 5, test the order among equal names.
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QStringLiteral(R"sql(
INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES
  (1, 'zona oeste'), (2, 'Álamos'), (3, 'Campaña 2024'), (4, 'alfalfa previa'), (5, 'Campaña 2024');
)sql"));
    QStringList nombres;
    QList<int> ids;
    for (const auto &a : analisis::ListaAnalisis(base.db)) {
        nombres.append(a.nombre);
        ids.append(a.id);
    }
    // The order ignores case and accents, so "Álamos" sorts as "alamos" and comes before
    // "alfalfa", since a precedes f. A plain code-point order would put "Campaña" before "alfalfa"
    // and "Álamos" after "zona oeste". Equal names keep id order, 3 before 5.
    QCOMPARE(nombres, (QStringList { "Álamos", "alfalfa previa", "Campaña 2024", "Campaña 2024", "zona oeste" }));
    QCOMPARE(ids, (QList<int> { 2, 4, 3, 5, 1 }));
}

void TestAnalisisDatos::cultivaresPorNombre()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QStringLiteral(R"sql(
INSERT INTO Cultivares VALUES (1, 'Tero 17', 'Tero 17 - ciclo corto'), (2, 'Ñandú 44', 'Ñandú 44 - ciclo largo'),
  (3, 'Nutria', 'Nutria'), (4, 'árbol 2', 'Árbol 2'), (5, 'Zorzal', 'Zorzal'), (6, 'Baguette', 'Baguette 11');
)sql"));
    QStringList nombres;
    for (const analisis::Cultivar &c : analisis::LeerCultivares(base.db))
        nombres.append(c.nombre);
    // "árbol 2" sorts with the a's, ahead of "Baguette", while "Ñandú 44" comes after "Nutria". If
    // Ñ were folded to N, "nandu" would sort before "nutria", so Ñ is ordered as a letter of its
    // own after N.
    QCOMPARE(nombres, (QStringList { "árbol 2", "Baguette", "Nutria", "Ñandú 44", "Tero 17", "Zorzal" }));
}

void TestAnalisisDatos::observacionesConLineas()
{
    // Every line, the last one included, must end in CRLF. Text that already uses CRLF is returned
    // unchanged rather than doubled, an empty text stays empty, and "uno\n\n" gives exactly two
    // CRLFs.
    QCOMPARE(analisis::TextoConLineas(QString()), QString());
    QCOMPARE(analisis::TextoConLineas(QStringLiteral("uno")), QStringLiteral("uno\r\n"));
    QCOMPARE(analisis::TextoConLineas(QStringLiteral("uno\ndos")), QStringLiteral("uno\r\ndos\r\n"));
    QCOMPARE(analisis::TextoConLineas(QStringLiteral("uno\r\ndos\r\n")), QStringLiteral("uno\r\ndos\r\n"));
    QCOMPARE(analisis::TextoConLineas(QStringLiteral("uno\n\n")), QStringLiteral("uno\r\n\r\n"));
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, which is enough here because none of these tests
// opens a window.
QTEST_GUILESS_MAIN(TestAnalisisDatos)
#include "tst_analisisdatos.moc"
