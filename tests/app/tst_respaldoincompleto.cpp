// What the backup and restore commands tell the user of rows that no window
// shows: the backup names what it leaves out, the day it is made; a restore
// names the scenarios it sets aside, and says "Se han recuperado los datos"
// alone only when everything came back; a sowing date that no curve holds
// is refused.
#include "Fixture.h"
#include "RespaldoDePrueba.h"
#include "Respondedor.h"
#include "app/Mantenimiento.h"
#include "store/ArchivoZip.h"
#include "store/Respaldo.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Only two sowing dates exist in these stores, 'Temprana' and 'Tardía', so a scenario dated
// '15/05' holds a date that no curve has, and the refusal text below lists exactly these two, in
// alphabetical order, then "o ninguna".
const char *kCurvas = "INSERT INTO Curvas (CurvaID, curvafechasiembra) VALUES (1, 'Temprana'), (2, 'Tardía');";

// The store of the user who ran two copies of the program: the second
// deleted "Análisis 1" while the first, still in its editor, added
// "Escenario 4" to it.
const char *kDosCopias = R"(
INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES (2, 'Lote norte');
INSERT INTO Escenarios (EscenarioID, EscenarioAnalisisID, EscenarioNombre, EscenarioFechaSiembra)
  VALUES (3, 2, 'Escenario 1', 'Temprana'), (4, 1, 'Escenario 4', 'Tardía');
UPDATE Estado SET AnalisisId = 2, PrecioTrigo = 190, RegionId = 2;
)";

} // namespace

// Each test builds its own store from SQL through BaseDePrueba, answers the file dialog with
// Respondedor, runs a menu command and then checks the last message box word for word and the row
// counts left in the store.
class TstRespaldoIncompleto : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void guardarNombraLoQueDejaFuera();
    void guardarNombraPocosDeMuchos();
    void recuperarApartaYLoDice_data();
    void recuperarApartaYLoDice();
    void fechaConBasuraSeRechaza_data();
    void fechaConBasuraSeRechaza();
};

// Runs once before every slot, so each command sees the same application name.
void TstRespaldoIncompleto::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Surcador"));
}

// The store holds scenario 4, whose analysis 1 no longer exists, and scenario 5 in "Lote norte"
// with the date '15/05' that no curve has. The backup must leave out the first and keep the second
// without its date.
void TstRespaldoIncompleto::guardarNombraLoQueDejaFuera()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia,
        QString::fromUtf8(kCurvas) + QString::fromUtf8(kDosCopias)
            + QStringLiteral("INSERT INTO Escenarios (EscenarioID, EscenarioAnalisisID, EscenarioNombre, "
                             "EscenarioFechaSiembra) VALUES (5, 2, 'Escenario 2', '15/05');"));
    QTemporaryDir dir;
    Respondedor respondedor;
    // The answer has no extension, and the zip is then expected at "copia.zip", so the save
    // command must add ".zip" itself.
    respondedor.responderArchivo(dir.filePath(QStringLiteral("copia")));
    Guardardatos1Click(nullptr, base.db, base.estado);
    const QString zip = dir.filePath(QStringLiteral("copia.zip"));
    // Two requests reach the responder: the file chooser, then the warning.
    QCOMPARE(respondedor.pedidos().size(), 2);
    const ui::Pedido &aviso = respondedor.pedidos().last();
    QCOMPARE(aviso.titulo, QStringLiteral("Atención"));
    QCOMPARE(aviso.icono, QMessageBox::Warning);
    QCOMPARE(aviso.texto,
        QStringLiteral("El respaldo se guardó en el archivo \"%1\", pero no con todo lo que tiene la base de datos.\n\n"
                       "Se dejaron fuera estos escenarios, cuyo análisis ya no está en la base de datos (se borró "
                       "desde otra copia de Surcador u otro programa) y que ninguna ventana muestra:\n"
                       "\"Escenario 4\" (escenario 4, del análisis 1)\n\n"
                       "Estos escenarios se guardaron sin su fecha de siembra, que ninguna curva tiene; elija una "
                       "de la lista con \"Modificar Escenario\":\n"
                       "\"Escenario 2\" (escenario 5, del análisis \"Lote norte\"), con la fecha \"15/05\"")
            .arg(zip));

    // The archive comes back whole: every analysis, and nothing set aside.
    respondedor.limpiar();
    respondedor.responderArchivo(zip);
    // Restoring the archive over the same store replaces everything: analysis 2 and scenarios 3
    // and 5 come back, and scenario 4 was never written, so nothing is set aside and the plain
    // success text is shown.
    Reemplazartodoslosexistentes1Click(nullptr, base.db, base.estado);
    QCOMPARE(respondedor.textos().last(), QStringLiteral("Se han recuperado los datos"));
    QCOMPARE(Cantidad(base.db, QStringLiteral("Analisis")), 1);
    QCOMPARE(Cantidad(base.db, QStringLiteral("Escenarios")), 2);
}

// With an empty store, all 25 scenarios point at analysis 7, which does not exist. The text has 3
// lines before the list (intro, blank, heading), 20 names, then one line counting 25 − 20 = 5
// more, so 24 lines. Index 3 is the first name and index 22 is the twentieth.
void TstRespaldoIncompleto::guardarNombraPocosDeMuchos()
{
    // A store with many rows no window shows names the first twenty and counts the rest.
    QString sql;
    for (int i = 1; i <= 25; ++i)
        sql += QStringLiteral("INSERT INTO Escenarios (EscenarioID, EscenarioAnalisisID, EscenarioNombre) "
                              "VALUES (%1, 7, 'Huérfano %1');")
                   .arg(i);
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, sql);
    QTemporaryDir dir;
    Respondedor respondedor;
    respondedor.responderArchivo(dir.filePath(QStringLiteral("copia.zip")));
    Guardardatos1Click(nullptr, base.db, base.estado);
    const QStringList lineas = respondedor.ultimoTexto().split(QLatin1Char('\n'));
    QCOMPARE(lineas.size(), 3 + 20 + 1);
    QCOMPARE(lineas[3], QStringLiteral("\"Huérfano 1\" (escenario 1, del análisis 7)"));
    QCOMPARE(lineas[22], QStringLiteral("\"Huérfano 20\" (escenario 20, del análisis 7)"));
    QCOMPARE(lineas.last(), QStringLiteral("… y 5 más."));
}

// The rows come from AgregandoYReemplazando, which supplies the bool column "agregando" read by
// the test.
void TstRespaldoIncompleto::recuperarApartaYLoDice_data()
{
    AgregandoYReemplazando();
}

void TstRespaldoIncompleto::recuperarApartaYLoDice()
{
    // The archive that an earlier version wrote from the store of the two copies.
    QFETCH(bool, agregando);
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kCurvas));
    QTemporaryDir dir;
    const QString zip = ArchivoConMiembros(dir,
        { { QStringLiteral("analisis.txt"), LineaAnalisis(2, "Lote norte") },
            { QStringLiteral("escenario.txt"),
                LineaEscenarioVacia(4, 1, "Escenario 1") + LineaEscenarioVacia(3, 2, "Escenario 1") },
            { QStringLiteral("estado.txt"), QByteArray("\"2\";\"190\";\"2\"\r\n") } });
    Respondedor respondedor;
    respondedor.responderArchivo(zip);
    RestaurarDesdeElMenu(agregando, base);
    const ui::Pedido &aviso = respondedor.pedidos().last();
    QCOMPARE(aviso.titulo, QStringLiteral("Atención"));
    QCOMPARE(aviso.texto,
        QStringLiteral("Se han recuperado los datos, salvo estos escenarios del respaldo, que pertenecen a un "
                       "análisis que el respaldo no tiene; se dejaron aparte, sin guardarlos:\n"
                       "\"Escenario 1\" (línea 1 de \"escenario.txt\", del análisis 1)"));
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT AnalisisNombre FROM Analisis")).toString(),
        QStringLiteral("Lote norte"));
    QCOMPARE(Cantidad(base.db, QStringLiteral("Escenarios")), 1);
}

void TstRespaldoIncompleto::fechaConBasuraSeRechaza_data()
{
    AgregandoYReemplazando();
}

// Deleting scenario 4 first leaves a store with no orphans, so GuardarRespaldo reports a complete
// backup. Only fechas.txt is then altered, and the other three members are copied unchanged into a
// new archive.
void TstRespaldoIncompleto::fechaConBasuraSeRechaza()
{
    // A good backup whose fechas.txt was changed by hand.
    QFETCH(bool, agregando);
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kCurvas) + QString::fromUtf8(kDosCopias));
    base.db.EjecutarConsulta(QStringLiteral("DELETE FROM Escenarios WHERE EscenarioID = 4"));
    QTemporaryDir dir;
    const QString bueno = dir.filePath(QStringLiteral("bueno.zip"));
    QVERIFY(store::GuardarRespaldo(base.db, bueno).completo());
    auto miembros = store::LeerDeZip(bueno, store::ArchivosRespaldo(), store::kLimitesRespaldo);
    // Scenario 3 is the only scenario left, so fechas.txt holds one line with its date.
    QCOMPARE(miembros.value(QStringLiteral("fechas.txt")), QByteArray("\"3\";\"Temprana\"\r\n"));
    miembros[QStringLiteral("fechas.txt")] = "\"3\";\"31/02/2020 basura muy larga\"\r\n";
    const QString zip = ArchivoConMiembros(dir,
        { { QStringLiteral("analisis.txt"), miembros.value(QStringLiteral("analisis.txt")) },
            { QStringLiteral("escenario.txt"), miembros.value(QStringLiteral("escenario.txt")) },
            { QStringLiteral("estado.txt"), miembros.value(QStringLiteral("estado.txt")) },
            { QStringLiteral("fechas.txt"), miembros.value(QStringLiteral("fechas.txt")) } });

    Respondedor respondedor;
    respondedor.responderArchivo(zip);
    RestaurarDesdeElMenu(agregando, base);
    const ui::Pedido &aviso = respondedor.pedidos().last();
    // The restore is refused as a whole, with either choice of "agregando".
    QCOMPARE(aviso.icono, QMessageBox::Critical);
    QCOMPARE(aviso.texto,
        QStringLiteral("No se han recuperado los datos del archivo \"%1\"; los datos guardados quedan como "
                       "estaban.\n\nEn la línea 1 de \"fechas.txt\", el campo 2 (EscenarioFechaSiembra) tiene "
                       "\"31/02/2020 basura muy larga\", que no es una fecha de siembra de las curvas: "
                       "\"Tardía\", \"Temprana\", o ninguna.")
            .arg(zip));
    // The counts and the longest stored date, 8, the length of "Temprana", show that the store was
    // left as it was and the altered text was not written.
    QCOMPARE(Cantidad(base.db, QStringLiteral("Analisis")), 1);
    QCOMPARE(Cantidad(base.db, QStringLiteral("Escenarios")), 1);
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT max(length(EscenarioFechaSiembra)) FROM Escenarios")).toInt(), 8);
}

QTEST_MAIN(TstRespaldoIncompleto)
#include "tst_respaldoincompleto.moc"
