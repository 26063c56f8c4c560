// What the user reads when the engine fails: the cause in Spanish for the
// failures a user meets (the store in use, read-only, a full or failing
// disk, a damaged file, a repeated identifier named with its table and
// value), whichever way the statement reached the engine.
#include "DiscoDePrueba.h"
#include "Fixture.h"
#include "OtroPrograma.h"
#include "store/Error.h"
#include "store/ErrorMotor.h"
#include "store/Guion.h"
#include "store/ImportacionNucleos.h"
#include "store/LectorNucleos.h"
#include "store/Sentencia.h"
#include "store/Tabla.h"

#include <QtTest>
#include <sqlite3.h>

namespace {

// The engine's own English, which must not reach the user where Spanish says it.
const QStringList kPalabrasDelMotor
    = { "database", "locked", "readonly", "constraint", "disk", "malformed", "memory", "failed" };

// Returns the first of kPalabrasDelMotor found in texto, ignoring case, or an empty string when
// none occurs. Callers hand the whole text to QVERIFY2, so a failure shows the sentence that
// carried the engine's wording.
QString PalabraDelMotor(const QString &texto)
{
    for (const QString &palabra : kPalabrasDelMotor)
        if (texto.contains(palabra, Qt::CaseInsensitive))
            return palabra;
    return {};
}

// A nuclei file whose Nucleos table gives the same NucleoID to two rows.
class LectorRepetido : public store::LectorNucleos {
public:
    // Ignores the columns asked for and every table but Nucleos, so the copy sees only three rows
    // there. The third row repeats NucleoID 12 from the second, which is why the import's message
    // names row 3.
    void recorrerTabla(const QString &tabla, const QStringList &, const store::CadaFila &cadaFila) override
    {
        if (tabla != QStringLiteral("Nucleos"))
            return;
        cadaFila({ 11, QStringLiteral("Pergamino"), QStringLiteral("per.png") });
        cadaFila({ 12, QStringLiteral("Junín"), QStringLiteral("jun.png") });
        cadaFila({ 12, QStringLiteral("Rojas"), QStringLiteral("roj.png") });
    }
    // The import quotes this name as the source in its message, after "de la tabla Nucleos de".
    QString nombre() const override { return QStringLiteral("nucleos.mdb del archivo nucleos.dat"); }
};

} // namespace

// QTest runs these slots in order; each *_data slot fills the rows that the slot of the same name
// without the suffix then runs once per row.
class TstErrorMotor : public QObject {
    Q_OBJECT

private slots:
    void causa_data();
    void causa();
    void repetido_data();
    void repetido();
    void enUso_data();
    void enUso();
    void importacionConIdentificadorRepetido();
    void discoLleno();
};

// Each row pairs an SQLite result code and the engine's English message with the operation under
// way and the Spanish sentence expected. Extended codes (SQLITE_BUSY_SNAPSHOT, SQLITE_IOERR_WRITE,
// SQLITE_CONSTRAINT_TRIGGER) must be recognised as well as primary ones.
void TstErrorMotor::causa_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<int>("operacion");
    QTest::addColumn<QString>("esperado"); // %1: the store's file

    // Operacion goes into the int column and is cast back in causa(). The verb in the sentence
    // follows it: leer gives "leer sus datos", guardar gives "guardar los cambios".
    const int leer = int(store::Operacion::Leer), guardar = int(store::Operacion::Guardar);
    QTest::newRow("en uso, al leer")
        << SQLITE_BUSY << "database is locked" << leer
        << "Otro programa está usando la base de datos \"%1\" y Surcador no puede leer sus datos ahora. Cierre ese "
           "programa, o espere a que termine lo que está haciendo, y vuelva a intentarlo.";
    QTest::newRow("en uso, al guardar")
        << SQLITE_BUSY_SNAPSHOT << "database is locked" << guardar
        << "Otro programa está usando la base de datos \"%1\" y Surcador no puede guardar los cambios ahora. Cierre "
           "ese programa, o espere a que termine lo que está haciendo, y vuelva a intentarlo.";
    // A locked store met while opening gets a shorter sentence, without the advice to close the
    // other program and try again.
    QTest::newRow("en uso, al abrir")
        << SQLITE_LOCKED << "database table is locked" << int(store::Operacion::Abrir)
        << "Otro programa está usando la base de datos \"%1\" y Surcador no puede abrirla ahora.";
    QTest::newRow("sólo lectura")
        << SQLITE_READONLY << "attempt to write a readonly database" << guardar
        << "No se pudieron guardar los cambios en la base de datos \"%1\": el archivo es de sólo lectura o no tiene "
           "permiso para modificarlo";
    QTest::newRow("disco lleno")
        << SQLITE_FULL << "database or disk is full" << guardar
        << "No se pudieron guardar los cambios en la base de datos \"%1\": el disco está lleno";
    QTest::newRow("error de disco")
        << SQLITE_IOERR_WRITE << "disk I/O error" << guardar
        << "No se pudieron guardar los cambios en la base de datos \"%1\": falló la lectura o la escritura en el disco";
    QTest::newRow("dañada") << SQLITE_CORRUPT << "database disk image is malformed" << leer
                            << "No se pudieron leer los datos de la base de datos \"%1\": el archivo está dañado";
    QTest::newRow("sin memoria")
        << SQLITE_NOMEM << "out of memory" << leer
        << "No se pudieron leer los datos de la base de datos \"%1\": no hay memoria suficiente";
    // The schema's triggers speak Spanish already.
    QTest::newRow("disparador")
        << SQLITE_CONSTRAINT_TRIGGER << "el análisis recibiría un identificador fuera del intervalo" << guardar
        << "No se pudieron guardar los cambios en la base de datos \"%1\": el análisis recibiría un identificador "
           "fuera del intervalo";
    // Where no Spanish fits, the engine's words are all there is to say.
    QTest::newRow("otro") << SQLITE_ERROR << "no such function: foo" << leer
                          << "No se pudieron leer los datos de la base de datos \"%1\" (no such function: foo)";
}

// Each failure a user meets is said in Spanish, in one sentence that names
// the store; the store in use is not the store's fault, and the user hears
// that trying again will do.
void TstErrorMotor::causa()
{
    QFETCH(int, codigo);
    QFETCH(QString, mensaje);
    QFETCH(int, operacion);
    QFETCH(QString, esperado);
    // The %1 in esperado is filled with this path, and the store is created on disk before its
    // text is built.
    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath(QStringLiteral("surcador2.db"));
    store::EjecutarGuion(archivo, QStringLiteral("CREATE TABLE Estado (RegionId INTEGER);"));
    // Only the code and the engine's message are set; the other two fields stay empty.
    const store::FallaMotor falla { codigo, mensaje, {}, {} };
    const QString texto = store::TextoDeFalla(falla, archivo, store::Operacion(operacion));
    QCOMPARE(texto, esperado.arg(archivo));
    // The "otro" row embeds the engine's own message by design, so it is the only row exempt from
    // the English-word check.
    if (!QByteArray(QTest::currentDataTag()).startsWith("otro"))
        QVERIFY2(PalabraDelMotor(texto).isEmpty(), qPrintable(texto));
    // FallarEnLaBase is expected to throw BaseEnUso exactly when EnUso(codigo) holds and ErrorBD
    // otherwise. Either way it must carry the very text TextoDeFalla built.
    try {
        store::FallarEnLaBase(falla, archivo, store::Operacion(operacion));
    } catch (const store::BaseEnUso &e) {
        QVERIFY(store::EnUso(codigo));
        QCOMPARE(e.texto(), texto);
    } catch (const store::ErrorBD &e) {
        QVERIFY(!store::EnUso(codigo));
        QCOMPARE(e.texto(), texto);
    }
}

// Each row gives an optional preparatory statement and the path the failing statement takes:
// "ejecutar" through the connection, "sentencia" through a prepared Sentencia, or "tabla" through
// a Tabla append. It also gives the statement, its bound values and the cause the message must end
// with.
void TstErrorMotor::repetido_data()
{
    QTest::addColumn<QString>("preparacion"); // run first
    QTest::addColumn<QString>("via"); // how the statement reaches the engine
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("valores");
    QTest::addColumn<QString>("causa");

    const QString insercion = QStringLiteral("INSERT INTO Nucleos (NucleoNombre, NucleoID) VALUES (?, ?)");
    // Junín and 12 match the second row repetido() seeds Nucleos with, so NucleoID 12 is refused.
    const QVariantList repetido { QStringLiteral("Junín"), 12 };
    const QString nucleo12 = QStringLiteral("el identificador 12 está repetido en la tabla Nucleos (NucleoID)");
    QTest::newRow("por la conexión") << ""
                                     << "ejecutar" << insercion << repetido << nucleo12;
    QTest::newRow("por una sentencia preparada") << ""
                                                 << "sentencia" << insercion << repetido << nucleo12;
    // The tabla path takes no SQL: it appends valores[0] as NucleoNombre and valores[1] as
    // NucleoID.
    QTest::newRow("por una tabla") << ""
                                   << "tabla"
                                   << "" << repetido << nucleo12;
    // Quoted and bracketed column names and numbered parameters must still let the message find
    // NucleoID and its bound value, 12.
    QTest::newRow("nombres entre comillas y parámetros numerados")
        << ""
        << "ejecutar"
        << "INSERT INTO \"Nucleos\" (\"NucleoImg350\", [NucleoID]) VALUES (lower(?1), ?2)"
        << QVariantList { QStringLiteral("x.png"), 12 } << nucleo12;
    // Moving row 11 onto 12 repeats the key through an UPDATE; the third value only picks the row.
    QTest::newRow("al cambiar") << ""
                                << "ejecutar"
                                << "UPDATE Nucleos SET NucleoNombre = ?, NucleoID = ? WHERE NucleoID = ?"
                                << QVariantList { QStringLiteral("Rojas"), 12, 11 } << nucleo12;
    // Claves exists for this row only. Its text key is quoted in the message, unlike the integer
    // ones.
    QTest::newRow("un texto") << "CREATE TABLE Claves (Codigo TEXT PRIMARY KEY)"
                              << "sentencia"
                              << "INSERT INTO Claves (Codigo) VALUES (?)" << QVariantList { QStringLiteral("A1") }
                              << "el identificador \"A1\" está repetido en la tabla Claves (Codigo)";
    // Repeats the seeded DetalleModificadores row (1, 2, 0) on its three key columns, which the
    // message lists with their values. Descripcion differs from the seeded row and is not named.
    QTest::newRow("varias columnas")
        << ""
        << "ejecutar"
        << "INSERT INTO DetalleModificadores (CodigoEnfermedad, CodigoFosforo, CodigoAzufre, Descripcion) "
           "VALUES (?, ?, ?, ?)"
        << QVariantList { 1, 2, 0, QStringLiteral("otra") }
        << "la combinación CodigoEnfermedad 1, CodigoFosforo 2, CodigoAzufre 0 está repetida en la tabla "
           "DetalleModificadores";
    // Copying the table onto itself binds no value, so the message cannot say which identifier
    // repeats and says "un identificador" instead.
    QTest::newRow("sin el valor en la sentencia") << ""
                                                  << "ejecutar"
                                                  << "INSERT INTO Nucleos SELECT * FROM Nucleos" << QVariantList {}
                                                  << "un identificador está repetido en la tabla Nucleos (NucleoID)";
}

// A row refused for an identifier the table already holds names the table,
// the column and the value, by whatever way the statement went.
void TstErrorMotor::repetido()
{
    QFETCH(QString, preparacion);
    QFETCH(QString, via);
    QFETCH(QString, sql);
    QFETCH(QVariantList, valores);
    QFETCH(QString, causa);
    // Seeds Nucleos with 11 and 12 and DetalleModificadores with (1, 2, 0), the rows every data
    // row collides with.
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia,
        QStringLiteral("INSERT INTO Nucleos (NucleoID, NucleoNombre) VALUES (11, 'Pergamino'), (12, 'Junín');"
                       "INSERT INTO DetalleModificadores (CodigoEnfermedad, CodigoFosforo, CodigoAzufre, "
                       "Descripcion) VALUES (1, 2, 0, 'una');"));
    // With a preparation, the statement first runs here so its value exists, and the run inside
    // the try repeats it. For "un texto" this stores A1 in the new Claves table before the failing
    // insert.
    if (!preparacion.isEmpty()) {
        base.db.EjecutarConsulta(preparacion);
        base.db.EjecutarConsulta(sql, valores);
    }
    const QString frase
        = QStringLiteral("No se pudieron guardar los cambios en la base de datos \"%1\": ").arg(base.archivo());
    try {
        if (via == QLatin1String("sentencia")) {
            store::Sentencia sentencia(base.db, sql);
            sentencia.ejecutar(valores);
        } else if (via == QLatin1String("tabla")) {
            store::Tabla nucleos(base.db, QStringLiteral("Nucleos"));
            nucleos.open();
            nucleos.append(
                { { QStringLiteral("NucleoNombre"), valores[0] }, { QStringLiteral("NucleoID"), valores[1] } });
        } else {
            base.db.EjecutarConsulta(sql, valores);
        }
        // Reached only if the statement threw nothing.
        QFAIL("the repeated identifier was taken");
    } catch (const store::BaseEnUso &e) {
        // A store in use is a different failure; its text becomes the failure reason.
        QFAIL(qPrintable(e.texto()));
    } catch (const store::ErrorBD &e) {
        // A prepared statement's callers say themselves what failed.
        QCOMPARE(e.texto(), via == QLatin1String("sentencia") ? causa : frase + causa);
    }
}

// Each row gives how the other program begins its transaction, a statement that lock must stop,
// and the words the message must put after "no puede".
void TstErrorMotor::enUso_data()
{
    QTest::addColumn<QByteArray>("comienzo");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("que");
    QTest::newRow("leer") << QByteArray("BEGIN EXCLUSIVE") << "SELECT count(*) FROM Nucleos"
                          << "leer sus datos";
    QTest::newRow("guardar") << QByteArray("BEGIN IMMEDIATE") << "UPDATE Estado SET PrecioTrigo = 250"
                             << "guardar los cambios";
}

// A statement that finds the store held by another program says so in
// Spanish, as the store in use, and what could not be done.
void TstErrorMotor::enUso()
{
    QFETCH(QByteArray, comienzo);
    QFETCH(QString, sql);
    QFETCH(QString, que);
    BaseDePrueba base;
    // OtroPrograma keeps the store's file open with the given transaction begun while base tries
    // its statement.
    OtroPrograma otro(base.archivo(), comienzo.constData());
    try {
        base.db.EjecutarConsulta(sql);
        QFAIL("a store held by another program was used");
    } catch (const store::BaseEnUso &e) {
        // Reading and saving both get the full sentence with the advice to try again, unlike
        // opening in causa_data.
        QCOMPARE(e.texto(),
            QStringLiteral("Otro programa está usando la base de datos \"%1\" y Surcador no puede %2 ahora. Cierre ese "
                           "programa, o espere a que termine lo que está haciendo, y vuelva a intentarlo.")
                .arg(base.archivo(), que));
    }
}

// The nuclei import names the row of the file and the identifier it repeats.
void TstErrorMotor::importacionConIdentificadorRepetido()
{
    BaseDePrueba base;
    LectorRepetido lector;
    try {
        // The copy fails at the third row. The message names that row's number, the table and the
        // source as LectorRepetido::nombre() gives it.
        store::CopiarTablasNucleos(base.db, lector);
        QFAIL("a repeated NucleoID was imported");
    } catch (const store::ErrorBD &e) {
        QCOMPARE(e.texto(),
            QStringLiteral("No se pudo copiar la fila 3 de la tabla Nucleos de nucleos.mdb del archivo nucleos.dat: el "
                           "identificador 12 está repetido en la tabla Nucleos (NucleoID)"));
    }
    // Nucleos ends with no rows, so rows 11 and 12, copied before the refusal, are not kept.
    QCOMPARE(Cantidad(base.db, QStringLiteral("Nucleos")), 0);
}

// A disk with no room left is called full.
void TstErrorMotor::discoLleno()
{
    // 512 << 10 is 524288 bytes, a 512 KiB tmpfs; valido() is false where the machine cannot mount
    // it.
    DiscoDePrueba disco(512 << 10);
    if (!disco.valido())
        QSKIP("This machine does not let the test mount a small disk of its own (tmpfs).");
    const QString archivo = disco.carpeta() + QStringLiteral("surcador2.db");
    // The tables are created before the disk is filled, so only the later insert runs out of room.
    store::EjecutarGuion(archivo,
        QStringLiteral("CREATE TABLE Estado (AnalisisId INTEGER, PrecioTrigo REAL, RegionId INTEGER);"
                       "INSERT INTO Estado VALUES (0, 0, 1); CREATE TABLE Relleno (Datos BLOB);"));
    // The connection is opened while there is still space on the disk.
    store::Database db;
    db.setArchivo(archivo);
    db.conectar();
    QVERIFY(disco.llenar());
    try {
        // zeroblob(262144) asks for 256 KiB, more than the filled disk can take.
        db.EjecutarConsulta(QStringLiteral("INSERT INTO Relleno VALUES (zeroblob(262144))"));
        QFAIL("a full disk took the row");
    } catch (const store::ErrorBD &e) {
        QCOMPARE(e.texto(),
            QStringLiteral("No se pudieron guardar los cambios en la base de datos \"%1\": el disco está lleno")
                .arg(archivo));
    }
}

QTEST_GUILESS_MAIN(TstErrorMotor)
#include "tst_errormotor.moc"
