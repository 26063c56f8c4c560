// What the connection finds of the store when it opens it: a store that can
// be read but not written, whatever the cause; one that another program
// holds; a file that is not a Surcador database. And what the Estado row keeps
// of where the user is when the store cannot take it.
#include "Fixture.h"
#include "OtroPrograma.h"
#include "SinEscritura.h"
#include "store/Error.h"
#include "store/Guion.h"

#include <QtTest>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

QByteArray Contenido(const QString &archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Carpeta(const QString &archivo)
{
    return QDir::toNativeSeparators(QFileInfo(archivo).absolutePath());
}

} // namespace

class TstConexion : public QObject {
    Q_OBJECT

private slots:
    void escribible();
    void sinEscritura_data();
    void sinEscritura();
    void enUso_data();
    void enUso();
    void esperaUnSegundo();
    void unaAccionEsperaUnaVez();
    void noEsDeSurcador_data();
    void noEsDeSurcador();
    void estadoRecuerdaSinEscribir();
};

// The try that tells whether changes can be stored leaves nothing behind.
void TstConexion::escribible()
{
    BaseDePrueba base;
    QVERIFY(!base.db.soloLectura());
    QCOMPARE(base.db.motivoSinEscritura(), QString());
    QCOMPARE(base.db.escalar(QStringLiteral("PRAGMA user_version")).toInt(), 0);
    QVERIFY(!QFile::exists(base.archivo() + QStringLiteral("-journal")));
    base.db.EjecutarConsulta(QStringLiteral("UPDATE Estado SET RegionId = 5"));
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT RegionId FROM Estado")).toInt(), 5);
}

void TstConexion::sinEscritura_data()
{
    QTest::addColumn<int>("modo"); // -1: the header; else CarpetaSinEscritura::Modo
    QTest::newRow("cabecera") << -1;
    QTest::newRow("archivo") << int(CarpetaSinEscritura::Modo::Archivo);
    QTest::newRow("carpeta") << int(CarpetaSinEscritura::Modo::Carpeta);
}

// However the store is kept from being written, the connection knows it and
// says why, naming what is at fault; reading goes on, and nothing is written.
void TstConexion::sinEscritura()
{
    QFETCH(int, modo);
    if (modo < 0) {
        BaseDePrueba base(BaseDePrueba::Contenido::Muestra);
        SoloLecturaEnLaCabecera(base);
        QVERIFY(base.db.soloLectura());
        QVERIFY2(base.db.motivoSinEscritura().contains(QStringLiteral("\"%1\"").arg(base.archivo())),
            qPrintable(base.db.motivoSinEscritura()));
        QVERIFY2(base.db.motivoSinEscritura().contains(QStringLiteral("el archivo es de sólo lectura")),
            qPrintable(base.db.motivoSinEscritura()));
        return;
    }
    CarpetaSinEscritura carpeta(BaseInstalada(), CarpetaSinEscritura::Modo(modo));
    if (carpeta.comoOtroUsuario())
        return;
    const QByteArray antes = Contenido(carpeta.archivo());
    QVERIFY(!antes.isEmpty());

    store::Database db;
    db.setArchivo(carpeta.archivo());
    db.conectar();
    const QString motivo = db.motivoSinEscritura();
    QVERIFY2(db.soloLectura(), "the store was taken for writable");
    QVERIFY2(
        motivo.startsWith(
            QStringLiteral("No se pudieron guardar los cambios en la base de datos \"%1\": ").arg(carpeta.archivo())),
        qPrintable(motivo));
    if (CarpetaSinEscritura::Modo(modo) == CarpetaSinEscritura::Modo::Carpeta) {
        QVERIFY2(motivo.contains(QStringLiteral("no tiene permiso para crear archivos en la carpeta \"%1\"")
                                     .arg(Carpeta(carpeta.archivo()))),
            qPrintable(motivo));
        // What fooled a check by an update that changes nothing: with no
        // change there is no journal, so it passes while a real change fails.
        db.EjecutarConsulta(QStringLiteral("UPDATE Estado SET RegionId = RegionId"));
    } else {
        QVERIFY2(motivo.contains(QStringLiteral("el archivo es de sólo lectura")), qPrintable(motivo));
    }
    QVERIFY_THROWS_EXCEPTION(
        store::ErrorBD, db.EjecutarConsulta(QStringLiteral("UPDATE Estado SET RegionId = RegionId + 1")));
    QVERIFY(db.escalar(QStringLiteral("SELECT count(*) FROM Nucleos")).toInt() > 0);
    db.desconectar();
    QVERIFY(Contenido(carpeta.archivo()) == antes);
    QVERIFY(!QFile::exists(carpeta.archivo() + QStringLiteral("-journal")));
}

void TstConexion::enUso_data()
{
    QTest::addColumn<QByteArray>("comienzo");
    // Not even reading is let through.
    QTest::newRow("exclusiva") << QByteArray("BEGIN EXCLUSIVE");
    // Reading is, but no change can be stored until it ends.
    QTest::newRow("inmediata") << QByteArray("BEGIN IMMEDIATE");
}

// A store that another program holds is not "not ours": it is said to be in
// use, and once that program lets it go the store connects as usual.
void TstConexion::enUso()
{
    QFETCH(QByteArray, comienzo);
    BaseDePrueba base;
    base.estado.close();
    base.db.desconectar();
    OtroPrograma otro(base.archivo(), comienzo.constData());
    try {
        base.db.conectar();
        QFAIL("a store held by another program must not connect");
    } catch (const store::BaseEnUso &e) {
        QVERIFY2(e.texto().startsWith(
                     QStringLiteral("Otro programa está usando la base de datos \"%1\"").arg(base.archivo())),
            qPrintable(e.texto()));
    }
    QVERIFY(!base.db.conectado());
    otro.soltar();
    base.db.conectar();
    QVERIFY(!base.db.soloLectura());
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT RegionId FROM Estado")).toInt(), 1);
}

// A statement waits for another program about a second, no more: the user
// hears soon that the store is in use.
void TstConexion::esperaUnSegundo()
{
    BaseDePrueba base;
    OtroPrograma otro(base.archivo());
    // Let go long after a second: a statement still waiting would get through.
    const std::jthread soltar([&otro] {
        std::this_thread::sleep_for(2500ms);
        otro.soltar();
    });
    QVERIFY_THROWS_EXCEPTION(store::BaseEnUso, base.db.escalar(QStringLiteral("SELECT count(*) FROM Nucleos")));
}

// The second is the whole action's: once a statement gave up, the next ones
// of the same action fail at once; when the event loop has run, the next
// action waits its own second again.
void TstConexion::unaAccionEsperaUnaVez()
{
    BaseDePrueba base;
    const QString sql = QStringLiteral("SELECT count(*) FROM Nucleos");
    {
        OtroPrograma otro(base.archivo());
        QVERIFY_THROWS_EXCEPTION(store::BaseEnUso, base.db.escalar(sql));
        const std::jthread soltar([&otro] {
            std::this_thread::sleep_for(300ms);
            otro.soltar();
        });
        QVERIFY_THROWS_EXCEPTION(store::BaseEnUso, base.db.escalar(sql));
    }
    OtroPrograma otro(base.archivo());
    QCoreApplication::processEvents(); // the action is over
    const std::jthread soltar([&otro] {
        std::this_thread::sleep_for(300ms);
        otro.soltar();
    });
    QCOMPARE(base.db.escalar(sql).toInt(), 0);
}

void TstConexion::noEsDeSurcador_data()
{
    QTest::addColumn<QByteArray>("contenido"); // empty: an SQLite file of other tables
    QTest::newRow("texto") << QByteArray("Esto no es una base de datos.\n");
    QTest::newRow("otra base") << QByteArray();
}

// Only a file that really is not ours is called so.
void TstConexion::noEsDeSurcador()
{
    QFETCH(QByteArray, contenido);
    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath(QStringLiteral("surcador2.db"));
    if (contenido.isEmpty()) {
        store::EjecutarGuion(archivo, QStringLiteral("CREATE TABLE Clientes (Id INTEGER, Nombre TEXT);"));
    } else {
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenido.repeated(200));
    }
    store::Database db;
    db.setArchivo(archivo);
    try {
        db.conectar();
        QFAIL("a foreign file must not connect");
    } catch (const store::BaseEnUso &e) {
        QFAIL(qPrintable(e.texto()));
    } catch (const store::ErrorBD &e) {
        QCOMPARE(e.texto(), QStringLiteral("El archivo \"%1\" no es una base de datos de Surcador.").arg(archivo));
    }
}

// Where the user is (the analysis opened, the region shown) is kept for the
// session when the store cannot take it, and said nowhere; the grain price,
// the user's own input, is refused. Opening the row again reads the file.
void TstConexion::estadoRecuerdaSinEscribir()
{
    BaseDePrueba base;
    base.estado.setRegionId(1); // unchanged: nothing is written, not even tried
    SoloLecturaEnLaCabecera(base);
    QStringList cambios;
    connect(&base.estado, &store::Estado::cambiado, this, [&](const QString &c) { cambios.append(c); });
    base.estado.setRegionId(1);
    base.estado.setAnalisisId(4);
    base.estado.setRegionId(3);
    QCOMPARE(cambios, (QStringList { QStringLiteral("AnalisisId"), QStringLiteral("RegionId") }));
    QCOMPARE(base.estado.analisisId(), 4);
    QCOMPARE(base.estado.regionId(), 3);
    QVERIFY_THROWS_EXCEPTION(store::ErrorBD, base.estado.setPrecioTrigo(250));
    QCOMPARE(base.estado.precioTrigo(), 0.0);
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT RegionId FROM Estado")).toInt(), 1);
    base.estado.open();
    QCOMPARE(base.estado.regionId(), 1);
    QCOMPARE(base.estado.analisisId(), 0);
}

QTEST_GUILESS_MAIN(TstConexion)
#include "tst_conexion.moc"
