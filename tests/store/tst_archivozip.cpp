// Zip archives from elsewhere: members read within their limits whatever the
// headers declare, one member per wanted name, and disks that fill up.

#include "ArchivoNucleosPrueba.h"
#include "DiscoDePrueba.h"
#include "store/ArchivoZip.h"
#include "store/Error.h"

#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// The archive's bytes with the sizes of every member declared otherwise, in
// its local header and in the central directory alike (zeros where not
// given): a forged archive.
QByteArray ConTamanosDeclarados(QByteArray zip, quint32 comprimido, quint32 descomprimido)
{
    const auto poner = [&zip](qsizetype donde, quint32 valor) { qToLittleEndian(valor, zip.data() + donde); };
    for (qsizetype i = zip.indexOf("PK\x03\x04"); i >= 0; i = zip.indexOf("PK\x03\x04", i + 4)) {
        poner(i + 18, comprimido);
        poner(i + 22, descomprimido);
    }
    for (qsizetype i = zip.indexOf("PK\x01\x02"); i >= 0; i = zip.indexOf("PK\x01\x02", i + 4)) {
        poner(i + 20, comprimido);
        poner(i + 24, descomprimido);
    }
    return zip;
}

QByteArray Leer(const QString &archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Escribir(const QString &archivo, const QByteArray &bytes)
{
    QFile f(archivo);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QString Texto(const std::function<void()> &accion)
{
    try {
        accion();
    } catch (const store::ErrorBD &e) {
        return e.texto();
    }
    return QStringLiteral("(sin error)");
}

} // namespace

class TstArchivoZip : public QObject {
    Q_OBJECT

private slots:
    void expansionMedidaEnLoLeido_data();
    void expansionMedidaEnLoLeido();
    void dosMiembrosDelMismoNombre_data();
    void dosMiembrosDelMismoNombre();
    void espacioLibreMedidoEnLoEscrito();
};

void TstArchivoZip::expansionMedidaEnLoLeido_data()
{
    QTest::addColumn<quint32>("comprimido");
    QTest::addColumn<quint32>("descomprimido");
    QTest::newRow("tamaños verdaderos") << 0u << 0u;
    // Headers that declare 4 GB compressed would let the member expand 250
    // times that, if they were believed.
    QTest::newRow("comprimido declarado enorme") << 0xFFFFFFF0u << 0u;
    QTest::newRow("ambos declarados enormes") << 0xFFFFFFF0u << 0xFFFFFFF0u;
}

void TstArchivoZip::expansionMedidaEnLoLeido()
{
    QFETCH(quint32, comprimido);
    QFETCH(quint32, descomprimido);
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("bomba.dat"));
    // 48 MB of zeros deflate to some 48 KB: a thousandfold.
    QVERIFY(ZipDePrueba(zip, { { QStringLiteral("nucleos.mdb"), QByteArray(48 << 20, '\0') } }));
    if (comprimido != 0) {
        const QByteArray bytes = Leer(zip);
        QVERIFY(Escribir(zip, ConTamanosDeclarados(bytes, comprimido, descomprimido ? descomprimido : 48u << 20)));
    }
    const store::LimitesMiembro limites { 1LL << 30, 8LL << 20, 250 };

    const QString leido = Texto([&] { store::LeerDeZip(zip, { QStringLiteral("nucleos.mdb") }, limites); });
    QVERIFY2(leido.contains(QStringLiteral("se expande más de 250 veces")), qPrintable(leido));
    const QString destino = dir.filePath(QStringLiteral("extraido.mdb"));
    const QString extraido
        = Texto([&] { store::ExtraerMiembro(zip, QStringLiteral("nucleos.mdb"), destino, limites); });
    QVERIFY2(extraido.contains(QStringLiteral("se expande más de 250 veces")), qPrintable(extraido));
    QVERIFY(!QFile::exists(destino));
}

void TstArchivoZip::dosMiembrosDelMismoNombre_data()
{
    QTest::addColumn<QString>("otro");
    QTest::newRow("en una carpeta") << "viejo/analisis.txt";
    QTest::newRow("en mayúsculas") << "ANALISIS.TXT";
}

void TstArchivoZip::dosMiembrosDelMismoNombre()
{
    // Which of the two was meant cannot be told: the archive is refused, not
    // read from the last one.
    QFETCH(QString, otro);
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("doble.zip"));
    QVERIFY(ZipDePrueba(zip,
        { { QStringLiteral("analisis.txt"), QByteArray("\"1\"\r\n") }, { otro, QByteArray("\"2\"\r\n") },
            { QStringLiteral("estado.txt"), QByteArray() } }));
    const QString texto
        = QString::fromUtf8("El archivo \"%1\" contiene dos veces \"analisis.txt\"").arg(QDir::toNativeSeparators(zip));
    const QString leido = Texto([&] {
        store::LeerDeZip(
            zip, { QStringLiteral("analisis.txt"), QStringLiteral("estado.txt") }, store::kLimitesRespaldo);
    });
    QVERIFY2(leido.startsWith(texto), qPrintable(leido));
    const QString destino = dir.filePath(QStringLiteral("extraido.txt"));
    const QString extraido
        = Texto([&] { store::ExtraerMiembro(zip, QStringLiteral("analisis.txt"), destino, store::kLimitesRespaldo); });
    QVERIFY2(extraido.startsWith(texto), qPrintable(extraido));
    QVERIFY(!QFile::exists(destino));
    // A name wanted once is read.
    QCOMPARE(store::LeerDeZip(zip, { QStringLiteral("estado.txt") }, store::kLimitesRespaldo).size(), 1);
}

void TstArchivoZip::espacioLibreMedidoEnLoEscrito()
{
    // The header says the member takes a kilobyte; it takes 40 MB, on a disk
    // of 48 MB. The extraction stops while the disk still has room for the
    // store to grow, not when it is full.
    DiscoDePrueba disco(48LL << 20);
    if (!disco.valido())
        QSKIP("This machine does not let the test mount a small disk of its own (tmpfs).");
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("nucleos.dat"));
    QVERIFY(ZipDePrueba(zip, { { QStringLiteral("nucleos.mdb"), QByteArray(40 << 20, '\0') } }));
    const QByteArray bytes = Leer(zip);
    const quint32 comprimido = qFromLittleEndian<quint32>(bytes.constData() + 18);
    QVERIFY(Escribir(zip, ConTamanosDeclarados(bytes, comprimido, 1024)));

    const QString destino = disco.carpeta() + QStringLiteral("nucleos.mdb");
    const store::LimitesMiembro sinRelacion { 1LL << 30, 1LL << 30, 1 };
    const QString texto
        = Texto([&] { store::ExtraerMiembro(zip, QStringLiteral("nucleos.mdb"), destino, sinRelacion); });
    QVERIFY2(texto.startsWith(QStringLiteral("No hay espacio suficiente en el disco para descomprimir "
                                             "\"nucleos.mdb\" del archivo \""))
            && texto.contains(QStringLiteral("MB libres.")),
        qPrintable(texto));
    QVERIFY(!QFile::exists(destino));
    QVERIFY(QStorageInfo(disco.carpeta()).bytesAvailable() >= (47LL << 20));
}

QTEST_GUILESS_MAIN(TstArchivoZip)
#include "tst_archivozip.moc"
