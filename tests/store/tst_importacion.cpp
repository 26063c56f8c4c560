/*
 * Runs the nuclei import end to end: ImportarNucleos extracts the nucleos.mdb member of a zipped
 * .dat archive beside the store, reads six tables through a reader and replaces those tables in
 * the store. It reports steps and rows through AvanceImportacion. Instantanea snapshots taken
 * before are compared after, so any rejected, cancelled or stalled import must leave the whole
 * store unchanged, and Sobrantes shows no extracted copy is left behind. initTestCase first puts a
 * decimal-comma locale in force for the whole run.
 */
#include "ArchivoNucleosPrueba.h"
#include "Fixture.h"
#include "store/Consulta.h"
#include "store/Error.h"
#include "store/ImportacionNucleos.h"
#include "store/LectorMdb.h"
#include "store/LectorNucleos.h"

#include <QtTest>
#include <sys/file.h>

using Instantanea_t = QList<QPair<QString, QList<QVariantList>>>;

namespace {

// User data that the import must leave alone.
const QString kDatosDelUsuario = QStringLiteral(R"sql(
INSERT INTO Analisis (AnalisisID, AnalisisNombre, AnalisisObservaciones) VALUES (4, 'Lote 1', 'obs');
INSERT INTO Escenarios (EscenarioID, EscenarioAnalisisID, EscenarioNombre, EscenarioNucleoID, EscenarioFechaSiembra)
  VALUES (9, 4, 'Escenario 1', 7, '15/06');
UPDATE Estado SET AnalisisId = 4, PrecioTrigo = 180.5, RegionId = 2;
INSERT INTO Fertilizantes (Nombre, PorcentajeNitrogeno, Costo) VALUES ('Urea prueba', 46, 650);
)sql");

// Joins the table's imported column names in their declared order, so FilasDe selects exactly
// those columns and its rows line up with FilasEsperadas.
QString Columnas(const store::TablaImportada &tabla)
{
    QStringList nombres;
    for (const store::ColumnaImportada &c : tabla.columnas)
        nombres.append(c.nombre);
    return nombres.join(QStringLiteral(", "));
}

// Counts how many times the import called back per step and per row.
struct Resultado {
    int pasos = 0;
    int filas = 0;
};

// The whole import as the window runs it: extract, open, copy.
Resultado Importar(BaseDePrueba &base, const QString &dat)
{
    Resultado r;
    store::AvanceImportacion avance;
    // Each callback only counts; base.carpeta() is where the import extracts its copy, beside the
    // store.
    avance.paso = [&r] { ++r.pasos; };
    avance.fila = [&r] { ++r.filas; };
    store::ImportarNucleos(base.db, dat, base.carpeta(), avance);
    return r;
}

// What an import left beside the store under a nuclei name.
QStringList Sobrantes(const BaseDePrueba &base)
{
    // Matches every file whose name starts with nucleos, hidden ones included, so an extracted
    // copy and any -journal, -wal or -shm file beside it are counted.
    return QDir(base.carpeta()).entryList({ QStringLiteral("nucleos*") }, QDir::Files | QDir::Hidden);
}

// A nuclei archive holding an Access file (the real Northwind one, which has
// none of the six tables but is read by the reader program all the same).
QString DatAccess(const QTemporaryDir &dir)
{
    // The bytes of nwind.mdb are zipped under the member name nucleos.mdb; access.dat is the
    // archive name the error messages must quote.
    QFile mdb(DatoReal(QStringLiteral("nwind.mdb")));
    mdb.open(QIODevice::ReadOnly);
    const QString dat = dir.filePath(QStringLiteral("access.dat"));
    ZipDePrueba(dat, { { QStringLiteral("nucleos.mdb"), mdb.readAll() } });
    return dat;
}

} // namespace

class TstImportacion : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void accessSinLasTablasDeNucleosSeRechaza();
    void reemplazaLasSeisTablasYNadaMas();
    void tablaVaciaEnElArchivo();
    void miembroEnUnaCarpetaDelArchivo();
    void soloSeExtraeNucleosMdb();
    void archivoQueNoSirveNoTocaNada_data();
    void archivoQueNoSirveNoTocaNada();
    void numeroQueNoEsNumeroSeRechaza_data();
    void numeroQueNoEsNumeroSeRechaza();
    void lectorQueNoAvanzaSeDetiene();
    void cancelarNoCambiaNada_data();
    void cancelarNoCambiaNada();
    void sobrantesDeImportacionesInterrumpidas();

private:
    // Folder handed to PonerLocaleDeComa. As a member it lives for the whole run, as long as the
    // locale set in initTestCase is in force.
    QTemporaryDir m_locales;
};

void TstImportacion::initTestCase()
{
    QVERIFY2(PonerLocaleDeComa(m_locales.path()), "no se pudo poner en vigor es_AR.UTF-8");
    // The test means something only if printf itself writes a decimal comma.
    char texto[16];
    // Under the comma locale, "%.2f" of 0.5 is "0,50"; "0.50" would mean the locale did not reach
    // the C library's formatting.
    std::snprintf(texto, sizeof texto, "%.2f", 0.5);
    QCOMPARE(QByteArray(texto), QByteArray("0,50"));
}

void TstImportacion::accessSinLasTablasDeNucleosSeRechaza()
{
    // User data is loaded on top of the sample, so any wrongful change to it shows in the
    // snapshot.
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra, kDatosDelUsuario);
    const Instantanea_t antes = Instantanea(base.db);
    QTemporaryDir origen;
    QFile mdb(DatoReal(QStringLiteral("nwind.mdb")));
    QVERIFY(mdb.open(QIODevice::ReadOnly));
    const QString dat = origen.filePath(QStringLiteral("nwind.dat"));
    QVERIFY(ZipDePrueba(dat, { { QStringLiteral("nucleos.mdb"), mdb.readAll() } }));
    try {
        Importar(base, dat);
        QFAIL("the import should have failed");
    } catch (const store::ErrorBD &e) {
        // The user's archive, never the copy that the import extracted.
        QCOMPARE(e.texto(), QStringLiteral("La tabla Nucleos no está en nucleos.mdb del archivo nwind.dat."));
    }
    // The rejected archive leaves every table as the snapshot recorded it.
    QVERIFY(Instantanea(base.db) == antes);
}

void TstImportacion::reemplazaLasSeisTablasYNadaMas()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra, kDatosDelUsuario);
    // The sample's Curvas rows carry sowing dates; without them, the later check that none remain
    // would prove nothing.
    QVERIFY(base.db.escalar(QStringLiteral("SELECT count(*) FROM Curvas WHERE curvafechasiembra <> ''")).toInt() > 0);
    const Instantanea_t antes = Instantanea(base.db);
    QTemporaryDir origen;
    const QString dat = DatDePrueba(origen.path());

    const Resultado r = Importar(base, dat);

    // Twelve progress steps for the six tables, and 2 + 3 + 3 + 3 + 2 + 2 = 15 row callbacks, one
    // per row this archive supplies.
    QCOMPARE(r.pasos, 12);
    QCOMPARE(r.filas, 2 + 3 + 3 + 3 + 2 + 2);
    const auto esperadas = FilasEsperadas();
    // TablasNucleos and FilasEsperadas list the six tables in the same order, and each table's
    // rows are compared over its imported columns.
    QCOMPARE(store::TablasNucleos().size(), esperadas.size());
    for (int i = 0; i < esperadas.size(); ++i) {
        const store::TablaImportada &tabla = store::TablasNucleos()[i];
        QCOMPARE(tabla.nombre, esperadas[i].first);
        QCOMPARE(FilasDe(base.db, tabla.nombre, Columnas(tabla)), esperadas[i].second);
    }
    // NULLs arrive as 0 and as the empty text, not as NULL.
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT count(*) FROM Nucleos WHERE NucleoImg350 IS NULL")).toInt(), 0);
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT count(*) FROM Series WHERE SerieArena IS NULL OR SerieMO IS NULL"))
                 .toInt(),
        0);
    // The archive's sowing dates are not taken.
    QCOMPARE(
        base.db.escalar(QStringLiteral("SELECT count(*) FROM Curvas WHERE curvafechasiembra IS NOT NULL")).toInt(), 0);

    // Every other table holds what it held.
    QStringList seis;
    for (const store::TablaImportada &t : store::TablasNucleos())
        seis.append(t.nombre);
    const Instantanea_t despues = Instantanea(base.db);
    QCOMPARE(despues.size(), antes.size());
    for (int i = 0; i < antes.size(); ++i) {
        // Both snapshots list the same tables in the same order. The six replaced tables and
        // SQLite's own sqlite_ tables are skipped.
        if (seis.contains(antes[i].first) || antes[i].first.startsWith(QLatin1String("sqlite_")))
            continue;
        QVERIFY2(despues[i].second == antes[i].second, qPrintable(antes[i].first));
    }
    // 180.5 is the price kDatosDelUsuario set in Estado.
    QCOMPARE(base.estado.precioTrigo(), 180.5);
    // The extracted database is gone; the archive is where it was.
    QCOMPARE(Sobrantes(base), QStringList());
    QVERIFY(QFile::exists(dat));
}

void TstImportacion::tablaVaciaEnElArchivo()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra);
    // The sample holds UnidadesCartograficas rows, while the archive's copy of that table is
    // emptied by the extra DELETE.
    QVERIFY(base.db.escalar(QStringLiteral("SELECT count(*) FROM UnidadesCartograficas")).toInt() > 0);
    QTemporaryDir origen;
    const Resultado r = Importar(
        base, DatDePrueba(origen.path(), DatosNucleos() + QStringLiteral("DELETE FROM UnidadesCartograficas;")));

    // An empty source table still takes its steps and empties the store's table rather than being
    // skipped; Nucleos still gets its 2 rows.
    QCOMPARE(r.pasos, 12);
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT count(*) FROM UnidadesCartograficas")).toInt(), 0);
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT count(*) FROM Nucleos")).toInt(), 2);
}

void TstImportacion::miembroEnUnaCarpetaDelArchivo()
{
    BaseDePrueba base;
    QTemporaryDir origen;
    // An archive name with a space and ñ, a member under the folder Datos with an upper-case name,
    // and an unrelated LEAME.txt. The member is still found, and its Nucleos rows 3 and 7 arrive.
    const QString dat = origen.filePath(QStringLiteral("otro nombre ñ.dat"));
    QVERIFY(ZipDePrueba(dat,
        { { QStringLiteral("LEAME.txt"), "hola" },
            { QStringLiteral("Datos\\NUCLEOS.MDB"), MdbDePrueba(origen.path(), EsquemaNucleos() + DatosNucleos()) } }));

    Importar(base, dat);

    QCOMPARE(FilasDe(base.db, QStringLiteral("Nucleos"), QStringLiteral("NucleoID")),
        (QList<QVariantList> { { 3 }, { 7 } }));
}

void TstImportacion::soloSeExtraeNucleosMdb()
{
    // A member that bears the store's own name must not replace it.
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra);
    QTemporaryDir origen;
    const QString dat = origen.filePath(QStringLiteral("nucleos.dat"));
    // surcador2.db is the store's own file name and holds text that is no database; otro.txt
    // stands for any other member.
    QVERIFY(ZipDePrueba(dat,
        { { QStringLiteral("surcador2.db"), "no es una base" },
            { QStringLiteral("nucleos.mdb"), MdbDePrueba(origen.path(), EsquemaNucleos() + DatosNucleos()) },
            { QStringLiteral("otro.txt"), "x" } }));

    Importar(base, dat);

    // Nothing but nucleos.mdb is extracted into the store's folder.
    QVERIFY(!QFile::exists(base.carpeta() + QStringLiteral("otro.txt")));
    // Read the file as it lies now.
    base.db.desconectar();
    base.db.conectar();
    QVERIFY(base.db.escalar(QStringLiteral("SELECT count(*) FROM Regiones")).toInt() > 0);
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT count(*) FROM Nucleos")).toInt(), 2);
}

void TstImportacion::archivoQueNoSirveNoTocaNada_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("fragmento"); // of the error's text

    // Each row names a way to spoil the archive, built in archivoQueNoSirveNoTocaNada, and a piece
    // of the error text it must produce.
    QTest::newRow("no es zip") << "nozip"
                               << "No se puede abrir el archivo";
    QTest::newRow("zip cortado") << "cortado"
                                 << "No se puede abrir el archivo";
    QTest::newRow("miembro dañado") << "crc"
                                    << "dañado";
    QTest::newRow("miembro que se expande mil veces") << "expande"
                                                      << "se expande más de 250 veces";
    QTest::newRow("Curvas es una vista recursiva") << "vista"
                                                   << "Curvas de nucleos.mdb del archivo nucleos.dat no es una tabla";
    QTest::newRow("sin nucleos.mdb") << "sinmiembro"
                                     << "no contiene la base de datos de núcleos nucleos.mdb";
    QTest::newRow("nucleos.mdb no es base") << "nobase"
                                            << "no es una base de datos de núcleos";
    QTest::newRow("falta una tabla") << "sintabla"
                                     << "La tabla Toposecuencias no está en nucleos.mdb";
    QTest::newRow("falta una columna") << "sincolumna"
                                       << "le falta la columna Limitantes";
    QTest::newRow("clave repetida en la última tabla") << "clave"
                                                       << "UnidadesCartograficas";
    QTest::newRow("texto en una columna de número") << "numero"
                                                    << "\"mucho\"";
    QTest::newRow("nombre de núcleo de 1 MB") << "largo"
                                              << "ocupa más de 16384 bytes";
    // A "," is no group separator: "1,125" is not 1125, and "12,5" no number either.
    QTest::newRow("coma en un número real") << "coma"
                                            << "\"1,125\"";
    QTest::newRow("coma decimal en un número real") << "comadecimal"
                                                    << "\"12,5\"";
}

void TstImportacion::archivoQueNoSirveNoTocaNada()
{
    QFETCH(QString, caso);
    QFETCH(QString, fragmento);
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra, kDatosDelUsuario);
    QTemporaryDir origen;
    // A nucleos.mdb left by an earlier version of the program must neither be
    // taken for the archive's nor be replaced or removed.
    const QByteArray viejo = MdbDePrueba(origen.path(), EsquemaNucleos() + DatosNucleos());
    {
        QFile f(base.carpeta() + QStringLiteral("nucleos.mdb"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(viejo);
    }
    const Instantanea_t antes = Instantanea(base.db);

    const QString dat = origen.filePath(QStringLiteral("nucleos.dat"));
    const QByteArray bueno = MdbDePrueba(origen.path(), EsquemaNucleos() + DatosNucleos());
    if (caso == QLatin1String("nozip")) {
        QFile f(dat);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("esto no es un archivo zip, aunque se llame .dat");
    } else if (caso == QLatin1String("cortado") || caso == QLatin1String("crc")) {
        QVERIFY(ZipDePrueba(dat, { { QStringLiteral("nucleos.mdb"), bueno } }));
        QFile f(dat);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        if (caso == QLatin1String("cortado")) {
            // Half of the zip's bytes leave the archive unreadable as a whole.
            bytes.truncate(bytes.size() / 2);
        } else {
            // 11 is the length of "nucleos.mdb". The 64 bytes starting 200 past the first place
            // that name occurs are flipped with 0x5a, so the member's bytes no longer match its
            // checksum.
            const qsizetype medio = bytes.indexOf("nucleos.mdb") + 11 + 200;
            for (int i = 0; i < 64; ++i)
                bytes[medio + i] = char(bytes[medio + i] ^ 0x5a);
        }
        // Truncating to zero before writing replaces the file's contents with the altered bytes,
        // which are fewer in the cut case.
        f.resize(0);
        f.write(bytes);
    } else if (caso == QLatin1String("expande")) {
        // 16 << 20 is 16 MiB of zero bytes behind a 16-byte SQLite header. The expected message
        // shows the import refuses to expand a member that grows more than 250 times.
        QByteArray bomba(16 << 20, '\0');
        bomba.replace(0, 16, QByteArray("SQLite format 3\0", 16));
        QVERIFY(ZipDePrueba(dat, { { QStringLiteral("nucleos.mdb"), bomba } }));
    } else if (caso == QLatin1String("sinmiembro")) {
        QVERIFY(ZipDePrueba(dat, { { QStringLiteral("nucleos.txt"), bueno } }));
    } else if (caso == QLatin1String("nobase")) {
        // 4096 bytes of 'z' make a member with the right name that is no database.
        QVERIFY(ZipDePrueba(dat, { { QStringLiteral("nucleos.mdb"), QByteArray(4096, 'z') } }));
    } else {
        QString esquema = EsquemaNucleos();
        QString datos = DatosNucleos();
        if (caso == QLatin1String("sintabla")) {
            // Renaming the table in both the schema and the data keeps the script valid while the
            // archive lacks Toposecuencias.
            esquema.replace(QStringLiteral("TABLE Toposecuencias"), QStringLiteral("TABLE Toposec"));
            datos.replace(QStringLiteral("INTO Toposecuencias"), QStringLiteral("INTO Toposec"));
        } else if (caso == QLatin1String("sincolumna")) {
            esquema.replace(
                QStringLiteral("Posicion TEXT, Limitantes TEXT"), QStringLiteral("Posicion TEXT, Limites TEXT"));
        } else if (caso == QLatin1String("clave")) {
            // The archive's table has no key of its own: the store's refuses the repeated one,
            // after five tables have already been replaced.
            esquema.replace(QStringLiteral("UnidadesCartograficas (ID INTEGER PRIMARY KEY"),
                QStringLiteral("UnidadesCartograficas (ID INTEGER"));
            // The row that had key 6 takes key 5, which another row already holds, so the store's
            // key refuses it in the sixth table.
            datos.replace(QStringLiteral("(6, 40, 'Pe2'"), QStringLiteral("(5, 40, 'Pe2'"));
        } else if (caso == QLatin1String("numero")) {
            // A text where the Porcentaje column expects a number; the message must quote it.
            datos.replace(QStringLiteral("'Peyrano', 12.5"), QStringLiteral("'Peyrano', 'mucho'"));
        } else if (caso == QLatin1String("vista")) {
            // A view that never ends: without a limit it fills the disk with temporary rows.
            esquema.replace(QStringLiteral("CREATE TABLE Curvas ("), QStringLiteral("CREATE TABLE CurvasReales ("));
            esquema += QStringLiteral(
                "CREATE VIEW Curvas AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                "SELECT i AS CurvaID, 'x' AS CurvaNucleo, 'x' AS CurvaCultivar, 'x' AS CurvaCondicionHidrica, "
                "'x' AS CurvaSerie, 'P80' AS CurvaCurva, 1.0 AS CurvaValorA, 2.0 AS CurvaValorB, 3.0 AS CurvaValorC "
                "FROM n ORDER BY i DESC;");
            // The real rows go to CurvasReales, so the archive's Curvas is only the endless view.
            datos.replace(QStringLiteral("INTO Curvas "), QStringLiteral("INTO CurvasReales "));
        } else if (caso == QLatin1String("largo")) {
            // 500000 random bytes in hex are 1000000 characters, far over the 16384-byte limit the
            // message states.
            datos.replace(QStringLiteral("'Oeste', NULL"), QStringLiteral("hex(randomblob(500000)), NULL"));
        } else if (caso == QLatin1String("coma")) {
            datos.replace(QStringLiteral("1500.5, 30.25"), QStringLiteral("1500.5, '1,125'"));
        } else if (caso == QLatin1String("comadecimal")) {
            datos.replace(QStringLiteral("'Peyrano', 12.5"), QStringLiteral("'Peyrano', '12,5'"));
        }
        QVERIFY(ZipDePrueba(dat, { { QStringLiteral("nucleos.mdb"), MdbDePrueba(origen.path(), esquema + datos) } }));
    }

    try {
        Importar(base, dat);
        QFAIL("the import should have failed");
    } catch (const store::ErrorBD &e) {
        QVERIFY2(e.texto().contains(fragmento), qPrintable(e.texto()));
    }
    // The store matches the snapshot, and the nucleos.mdb that was already there is the only
    // nuclei file left, byte for byte unchanged.
    QVERIFY(Instantanea(base.db) == antes);
    QCOMPARE(Sobrantes(base), QStringList { QStringLiteral("nucleos.mdb") });
    QFile dejado(base.carpeta() + QStringLiteral("nucleos.mdb"));
    QVERIFY(dejado.open(QIODevice::ReadOnly));
    QVERIFY(dejado.readAll() == viejo);
    // The state object is still open after the failure and accepts a new price.
    QVERIFY(base.estado.isOpen());
    // The store takes changes again: no transaction was left open.
    base.estado.setPrecioTrigo(200);
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT PrecioTrigo FROM Estado")).toDouble(), 200.0);
}

void TstImportacion::numeroQueNoEsNumeroSeRechaza_data()
{
    // Each row replaces the text antes in DatosNucleos with despues and gives the exact message
    // expected.
    QTest::addColumn<QString>("antes"); // in DatosNucleos()
    QTest::addColumn<QString>("despues");
    QTest::addColumn<QString>("mensaje");
    const QString porcentaje = QStringLiteral(
        "El valor \"%1\" de la columna Porcentaje en la fila 2 de la tabla UnidadesCartograficas de nucleos.mdb "
        "del archivo nucleos.dat no es un número.");
    // Texts that the column's affinity leaves as they are.
    QTest::newRow("nan") << "'Peyrano', 12.5"
                         << "'Peyrano', 'nan'" << porcentaje.arg(QStringLiteral("nan"));
    QTest::newRow("inf") << "'Peyrano', 12.5"
                         << "'Peyrano', '-inf'" << porcentaje.arg(QStringLiteral("-inf"));
    QTest::newRow("signo menos de Unicode") << "'Peyrano', 12.5"
                                            << "'Peyrano', '−12.5'" << porcentaje.arg(QStringLiteral("−12.5"));
    // Values stored as SQLite's own numbers.
    QTest::newRow("real infinito") << "1500.5, 30.25"
                                   << "1500.5, 9e999"
                                   << "El valor \"inf\" de la columna CurvaValorB en la fila 1 de la tabla Curvas de "
                                      "nucleos.mdb del archivo nucleos.dat no es un número.";
    // A real in the integer SerieOrden column is refused: 104.6 must not be truncated to 104.
    QTest::newRow("real en un número entero")
        << "'2', 'Bt'"
        << "104.6, 'Bt'"
        << "El valor \"104.6\" de la columna SerieOrden en la fila 3 de la tabla "
           "Series de nucleos.mdb del archivo nucleos.dat no es un número entero.";
    // 5000000000 lies above 2147483647, the top of a 32-bit integer.
    QTest::newRow("entero de más de 32 bits")
        << "(7, 'Núcleo Sur'"
        << "(5000000000, 'Núcleo Sur'"
        << "El valor \"5000000000\" de la columna NucleoID en la fila 2 de la tabla Nucleos de nucleos.mdb del "
           "archivo nucleos.dat no cabe en un número entero (de -2147483648 a 2147483647).";
}

void TstImportacion::numeroQueNoEsNumeroSeRechaza()
{
    QFETCH(QString, antes);
    QFETCH(QString, despues);
    QFETCH(QString, mensaje);
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra, kDatosDelUsuario);
    const Instantanea_t instantanea = Instantanea(base.db);
    QTemporaryDir origen;
    QString datos = DatosNucleos();
    // The replacement must change the data, or the row would import an unchanged archive.
    QVERIFY(datos.contains(antes));
    datos.replace(antes, despues);
    try {
        Importar(base, DatDePrueba(origen.path(), datos));
        QFAIL("the import should have failed");
    } catch (const store::ErrorBD &e) {
        QCOMPARE(e.texto(), mensaje);
    }
    QVERIFY(Instantanea(base.db) == instantanea);
}

void TstImportacion::lectorQueNoAvanzaSeDetiene()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra, kDatosDelUsuario);
    const Instantanea_t antes = Instantanea(base.db);
    QTemporaryDir dir;
    store::ControlLectura control;
    // The reader program sends no row and then sleeps for a minute. sinAvanceMs of 300 makes the
    // import give up after 300 ms without progress.
    control.programa = LectorDePrueba(dir, {}, QStringLiteral("exec sleep 60"));
    control.sinAvanceMs = 300;
    QElapsedTimer reloj;
    reloj.start();
    try {
        store::ImportarNucleos(base.db, DatAccess(dir), base.carpeta(), {}, control);
        QFAIL("the import should have failed");
    } catch (const store::ErrorBD &e) {
        QVERIFY2(e.texto().contains(QStringLiteral("no avanzó")), qPrintable(e.texto()));
        QVERIFY2(e.texto().contains(QStringLiteral("de nucleos.mdb del archivo access.dat")), qPrintable(e.texto()));
    }
    // Finishing well under 20 seconds shows the import did not wait out the reader's 60-second
    // sleep.
    QVERIFY(reloj.elapsed() < 20000);
    QVERIFY(Instantanea(base.db) == antes);
    // The stalled import leaves the store unchanged and removes its extracted copy.
    QCOMPARE(Sobrantes(base), QStringList());
}

void TstImportacion::cancelarNoCambiaNada_data()
{
    // true cancels while the reader program is still running; false cancels once the SQLite
    // archive has been copied in full.
    QTest::addColumn<bool>("access");
    QTest::newRow("mientras el lector de Access lee") << true;
    QTest::newRow("copiadas ya las seis tablas") << false;
}

void TstImportacion::cancelarNoCambiaNada()
{
    QFETCH(bool, access);
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra, kDatosDelUsuario);
    const Instantanea_t antes = Instantanea(base.db);
    QTemporaryDir dir;
    // Access: a reader that sends three rows of Nucleos and then hangs.
    QByteArray tresFilas;
    // Three Nucleos rows, NucleoID 3, 7 and 9, each encoded in the reader's format as an integer
    // and two texts.
    for (const QByteArray id : { "3", "7", "9" })
        store::lector::AgregarFila(tresFilas,
            { { store::lector::ClaseValor::Entero, id }, { store::lector::ClaseValor::Texto, "Sur" },
                { store::lector::ClaseValor::Texto, "sur350" } });
    store::ControlLectura control;
    control.programa = LectorDePrueba(dir, tresFilas, QStringLiteral("exec sleep 60"));
    // 60000 ms keeps the stall limit out of play, so only seguir stops the import.
    control.sinAvanceMs = 60000;
    int pasos = 0;
    int filas = 0;
    store::AvanceImportacion avance;
    avance.paso = [&] { ++pasos; };
    avance.fila = [&] { ++filas; };
    // Access: the user cancels once the rows sent are stored, the reader
    // still at work; SQLite: at the very last moment.
    avance.seguir = [&] { return access ? filas < 3 : pasos < 12; };
    QElapsedTimer reloj;
    reloj.start();
    const QString dat = access ? DatAccess(dir) : DatDePrueba(dir.path());
    QVERIFY_THROWS_EXCEPTION(
        store::ImportacionCancelada, store::ImportarNucleos(base.db, dat, base.carpeta(), avance, control));
    QVERIFY(reloj.elapsed() < 20000);
    // Access: the first table emptied and its rows stored as they came, in the transaction.
    QCOMPARE(pasos, access ? 1 : 12);
    QCOMPARE(filas, access ? 3 : 15);
    // Whether cancelled early or after all 15 rows, the store matches its snapshot and no copy
    // stays beside it.
    QVERIFY(Instantanea(base.db) == antes);
    QCOMPARE(Sobrantes(base), QStringList());
    // The store takes changes again: no transaction was left open.
    base.estado.setPrecioTrigo(200);
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT PrecioTrigo FROM Estado")).toDouble(), 200.0);
}

void TstImportacion::sobrantesDeImportacionesInterrumpidas()
{
    QTemporaryDir dir;
    // Leftovers the cleanup must remove: nucleos- followed by twelve lower-case hex digits, ending
    // in .mdb or in its -journal, -wal or -shm file.
    const QStringList nuestros
        = { QStringLiteral("nucleos-0123456789ab.mdb"), QStringLiteral("nucleos-0123456789ab.mdb-journal"),
              QStringLiteral("nucleos-fedcba987654.mdb-wal"), QStringLiteral("nucleos-fedcba987654.mdb-shm") };
    // Each of these differs from that pattern in one way: no suffix, a shorter or upper-case
    // suffix, text after .mdb, a prefix before nucleos, or the store itself. All must stay.
    const QStringList ajenos = { QStringLiteral("nucleos.mdb"), QStringLiteral("nucleos-0123.mdb"),
        QStringLiteral("nucleos-0123456789AB.mdb"), QStringLiteral("nucleos-0123456789ab.mdb.txt"),
        QStringLiteral("mis nucleos-0123456789ab.mdb"), QStringLiteral("surcador2.db") };
    // A copy that an import of another instance of the program is reading.
    const QStringList enUso
        = { QStringLiteral("nucleos-aaaaaaaaaaaa.mdb"), QStringLiteral("nucleos-aaaaaaaaaaaa.mdb-journal") };
    for (const QString &nombre : nuestros + ajenos + enUso) {
        QFile f(dir.filePath(nombre));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // A shared flock on the copy stands for another instance reading it, and both the copy and its
    // journal must survive the cleanup.
    QFile leida(dir.filePath(enUso.first()));
    QVERIFY(leida.open(QIODevice::ReadOnly));
    QCOMPARE(::flock(leida.handle(), LOCK_SH), 0);

    store::BorrarSobrantesDeImportacion(dir.path());

    // Both lists are sorted so the comparison does not depend on directory order.
    QStringList quedan = QDir(dir.path()).entryList(QDir::Files);
    QStringList esperados = ajenos + enUso;
    quedan.sort();
    esperados.sort();
    QCOMPARE(quedan, esperados);

    // The copy of an import at work is not taken for a leftover.
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra);
    store::AvanceImportacion avance;
    // Runs during the import. Cleaning the folder at that point must leave exactly one nuclei
    // file, the import's own copy.
    avance.abierto = [&] {
        store::BorrarSobrantesDeImportacion(base.carpeta());
        QCOMPARE(Sobrantes(base).size(), 1);
    };
    // The archive is written into the already cleaned folder. The import still completes with
    // NucleoIDs 3 and 7 and removes its copy afterwards.
    store::ImportarNucleos(base.db, DatDePrueba(dir.path()), base.carpeta(), avance);
    QCOMPARE(FilasDe(base.db, QStringLiteral("Nucleos"), QStringLiteral("NucleoID")),
        (QList<QVariantList> { { 3 }, { 7 } }));
    QCOMPARE(Sobrantes(base), QStringList());
}

QTEST_MAIN(TstImportacion)
#include "tst_importacion.moc"
