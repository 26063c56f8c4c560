#include "store/ReemplazarArchivo.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

bool Escribir(const QString &archivo, const QByteArray &datos)
{
    QFile f(archivo);
    return f.open(QIODevice::WriteOnly) && f.write(datos) == datos.size();
}

QByteArray Leer(const QString &archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstReemplazarArchivo : public QObject {
    Q_OBJECT

private slots:
    void reemplazaConLosPermisosDelAnterior_data();
    void reemplazaConLosPermisosDelAnterior();
    void falloDejaElDestinoYBorraElTemporal();
};

void TstReemplazarArchivo::reemplazaConLosPermisosDelAnterior_data()
{
    QTest::addColumn<bool>("habia");
    QTest::newRow("reemplaza uno que estaba") << true;
    QTest::newRow("crea uno que no estaba") << false;
}

void TstReemplazarArchivo::reemplazaConLosPermisosDelAnterior()
{
    QFETCH(bool, habia);
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    const QString destino = carpeta.filePath(QStringLiteral("libro.xlsx"));
    const QString temporal = carpeta.filePath(QStringLiteral(".libro.xlsx.tmp"));
    const QFile::Permissions delTemporal = QFile::ReadOwner | QFile::WriteOwner;
    const QFile::Permissions delAnterior
        = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther;
    if (habia) {
        QVERIFY(Escribir(destino, "anterior"));
        QVERIFY(QFile::setPermissions(destino, delAnterior));
    }
    QVERIFY(Escribir(temporal, "nuevo"));
    QVERIFY(QFile::setPermissions(temporal, delTemporal));
    const QFile::Permissions esperados = QFile::permissions(habia ? destino : temporal);

    QString motivo;
    QVERIFY(store::ReemplazarArchivo(temporal, destino, &motivo));

    QVERIFY(motivo.isEmpty());
    QVERIFY(!QFile::exists(temporal));
    QCOMPARE(Leer(destino), QByteArray("nuevo"));
    QCOMPARE(QFile::permissions(destino), esperados);
}

void TstReemplazarArchivo::falloDejaElDestinoYBorraElTemporal()
{
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    // A folder that is not empty cannot be renamed over, even as root.
    const QString destino = carpeta.filePath(QStringLiteral("respaldo.zip"));
    QVERIFY(QDir().mkpath(destino));
    QVERIFY(Escribir(destino + QStringLiteral("/dentro"), "queda"));
    const QString temporal = carpeta.filePath(QStringLiteral(".respaldo.zip.tmp"));
    QVERIFY(Escribir(temporal, "nuevo"));

    QString motivo;
    QVERIFY(!store::ReemplazarArchivo(temporal, destino, &motivo));

    QVERIFY(!motivo.isEmpty());
    QVERIFY(!QFile::exists(temporal));
    QVERIFY(QFileInfo(destino).isDir());
    QCOMPARE(Leer(destino + QStringLiteral("/dentro")), QByteArray("queda"));
}

QTEST_MAIN(TstReemplazarArchivo)
#include "tst_reemplazararchivo.moc"
