#include "ArchivoNucleosPrueba.h"
#include "Fixture.h"
#include "store/Compactacion.h"
#include "store/Error.h"

#include <QCryptographicHash>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray Huella(const QString &archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Many analyses with long observations, most of them deleted again: the
// file keeps their pages until it is compacted.
void LlenarYBorrar(store::Database &db, bool borrar = true)
{
    store::Transaccion t(db);
    const QString relleno(2000, QLatin1Char('x'));
    for (int i = 0; i < 600; ++i)
        db.EjecutarConsulta(
            QStringLiteral("INSERT INTO Analisis (AnalisisNombre, AnalisisObservaciones) VALUES (?, ?)"),
            { QStringLiteral("Análisis %1").arg(i), relleno });
    if (borrar)
        db.EjecutarConsulta(QStringLiteral("DELETE FROM Analisis WHERE AnalisisID % 50 <> 0"));
    t.confirmar();
}

} // namespace

class TstCompactacion : public QObject {
    Q_OBJECT

private slots:
    void achicaYConservaTodo();
    void dosVecesSeguidasYCopiaVieja();
    void falloDejaLaBaseComoEstaba_data();
    void falloDejaLaBaseComoEstaba();
};

void TstCompactacion::achicaYConservaTodo()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra,
        QStringLiteral("UPDATE Estado SET AnalisisId = 12, PrecioTrigo = 199.75, RegionId = 3;"));
    LlenarYBorrar(base.db);
    const auto antes = Instantanea(base.db);
    const qint64 tamanioAntes = QFileInfo(base.archivo()).size();
    // The compacted file is a new one: it must still be closed to others.
    const QFile::Permissions permisos = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(base.archivo(), permisos));
    const QFile::Permissions permisosAntes = QFile::permissions(base.archivo());

    store::CompactarBaseDeDatos(base.db, base.estado);

    QVERIFY2(QFileInfo(base.archivo()).size() < tamanioAntes / 2,
        qPrintable(QStringLiteral("%1 -> %2").arg(tamanioAntes).arg(QFileInfo(base.archivo()).size())));
    QVERIFY(!QFile::exists(base.carpeta() + QStringLiteral("surcador2temp.db")));
    QCOMPARE(QFile::permissions(base.archivo()), permisosAntes);
    QVERIFY(base.db.conectado());
    QVERIFY(base.estado.isOpen());
    QCOMPARE(base.estado.analisisId(), 12);
    QCOMPARE(base.estado.precioTrigo(), 199.75);
    QCOMPARE(base.estado.regionId(), 3);
    QVERIFY(Instantanea(base.db) == antes);
    // Estado is the reopened row of the new file: a change reaches it.
    base.estado.setPrecioTrigo(210);
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT PrecioTrigo FROM Estado")).toDouble(), 210.0);
    // The Unicode LIKE is there again on the new connection.
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT 'HÚMEDO' LIKE 'Húmedo'")).toInt(), 1);
}

void TstCompactacion::dosVecesSeguidasYCopiaVieja()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra);
    LlenarYBorrar(base.db);
    const auto antes = Instantanea(base.db);
    // A copy left by an interrupted compaction.
    QFile vieja(base.carpeta() + QStringLiteral("surcador2temp.db"));
    QVERIFY(vieja.open(QIODevice::WriteOnly));
    vieja.write("restos de una compactación interrumpida");
    vieja.close();

    store::CompactarBaseDeDatos(base.db, base.estado);
    store::CompactarBaseDeDatos(base.db, base.estado);

    QVERIFY(!vieja.exists());
    QVERIFY(base.estado.isOpen());
    QVERIFY(Instantanea(base.db) == antes);
}

void TstCompactacion::falloDejaLaBaseComoEstaba_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("fragmento");
    // As root nothing is unwritable; a folder under the copy's name is.
    QTest::newRow("no se puede escribir la copia") << "carpeta"
                                                   << "surcador2temp.db";
    QTest::newRow("base dañada") << "dañada"
                                 << "el archivo está dañado";
    // The copy is what is written: the text says so, not "error al leer".
    QTest::newRow("disco lleno") << "lleno"
                                 << "no se pudo escribir la copia compactada surcador2temp.db de surcador2.db: falló "
                                    "la lectura o la escritura en el disco";
}

void TstCompactacion::falloDejaLaBaseComoEstaba()
{
    QFETCH(QString, caso);
    QFETCH(QString, fragmento);
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia);
    LlenarYBorrar(base.db, caso == QLatin1String("carpeta"));
    base.db.EjecutarConsulta(QStringLiteral("UPDATE Estado SET PrecioTrigo = 150"));
    const QString temporal = base.carpeta() + QStringLiteral("surcador2temp.db");
    if (caso == QLatin1String("carpeta")) {
        QVERIFY(QDir().mkpath(temporal + QStringLiteral("/dentro")));
    } else if (caso == QLatin1String("lleno")) {
        // Set below, around the compaction alone.
    } else {
        // Spoil pages of the last analyses stored, at the end of the file;
        // the schema and Estado, on the first pages, still read.
        base.estado.close();
        base.db.desconectar();
        QFile f(base.archivo());
        QVERIFY(f.open(QIODevice::ReadWrite));
        const qint64 pagina = 4096;
        const qint64 paginas = f.size() / pagina;
        for (qint64 p = paginas - 40; p < paginas; p += 3) {
            f.seek(p * pagina);
            f.write(QByteArray(64, '\xff'));
        }
        f.close();
        base.db.conectar();
        base.estado.open();
    }
    base.db.desconectar();
    const QByteArray huella = Huella(base.archivo());
    base.db.conectar();

    // A disk that fills up half way through the copy: a file of this
    // process may not grow past half the store's size (the write then fails
    // with EFBIG, which SQLite reports as an I/O error; a disk really full
    // reads "el disco está lleno").
    struct rlimit limiteAntes { };
    getrlimit(RLIMIT_FSIZE, &limiteAntes);
    const auto senalAntes = std::signal(SIGXFSZ, SIG_IGN);
    if (caso == QLatin1String("lleno")) {
        struct rlimit limite = limiteAntes;
        limite.rlim_cur = rlim_t(QFileInfo(base.archivo()).size() / 2);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limite), 0);
    }
    auto devolverLimite = qScopeGuard([&] {
        setrlimit(RLIMIT_FSIZE, &limiteAntes);
        std::signal(SIGXFSZ, senalAntes);
    });
    try {
        store::CompactarBaseDeDatos(base.db, base.estado);
        QFAIL("the compaction should have failed");
    } catch (const store::ErrorBD &e) {
        devolverLimite.dismiss();
        setrlimit(RLIMIT_FSIZE, &limiteAntes);
        std::signal(SIGXFSZ, senalAntes);
        QVERIFY2(e.texto().contains(fragmento), qPrintable(e.texto()));
        QVERIFY2(e.texto().contains(QStringLiteral("quedó como estaba")), qPrintable(e.texto()));
        QVERIFY2(!e.texto().contains(QStringLiteral("error al leer")) || caso != QLatin1String("lleno"),
            qPrintable(e.texto()));
    }

    QVERIFY(base.db.conectado());
    QVERIFY(base.estado.isOpen());
    QCOMPARE(base.estado.precioTrigo(), 150.0);
    base.db.desconectar();
    QCOMPARE(Huella(base.archivo()), huella);
    QVERIFY(caso == QLatin1String("carpeta") || !QFile::exists(temporal));
}

QTEST_MAIN(TstCompactacion)
#include "tst_compactacion.moc"
