/*
 * Checks ReemplazarArchivo, which puts an already written temporary file in place of a
 * destination. On success the temporary is gone and the destination holds the new bytes, with the
 * permissions of the file it replaced, or the temporary's own when there was none. On failure the
 * destination is left as it was, the temporary is removed, and the reason comes back through the
 * pointer. When the destination is a symbolic link, even a chained or relative one, DestinoReal
 * finds the file it leads to, and that file takes the content while the link stays. This holds
 * even when that file is on another disk. Escribir and Leer are the only file helpers the tests
 * use.
 */
#include "DiscoDePrueba.h"
#include "store/ReemplazarArchivo.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// True only if the file opened and every byte was written; a short write counts as failure.
bool Escribir(const QString &archivo, const QByteArray &datos)
{
    QFile f(archivo);
    return f.open(QIODevice::WriteOnly) && f.write(datos) == datos.size();
}

// An unreadable or missing file gives an empty array, which never matches the non-empty contents
// the tests expect.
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
    void atravesDeUnEnlace_data();
    void atravesDeUnEnlace();
    void enlaceAOtroDisco();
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
    // The two sets differ, so the final comparison shows which one the destination kept.
    const QFile::Permissions delTemporal = QFile::ReadOwner | QFile::WriteOwner;
    const QFile::Permissions delAnterior
        = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther;
    if (habia) {
        QVERIFY(Escribir(destino, "anterior"));
        QVERIFY(QFile::setPermissions(destino, delAnterior));
    }
    QVERIFY(Escribir(temporal, "nuevo"));
    QVERIFY(QFile::setPermissions(temporal, delTemporal));
    // The permissions are read back instead of taken from the constants, because
    // QFile::permissions also reports the per-user flags, which the constants lack.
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
    // The destination is a folder with a file inside it, so the rename must fail.
    QVERIFY(QDir().mkpath(destino));
    QVERIFY(Escribir(destino + QStringLiteral("/dentro"), "queda"));
    const QString temporal = carpeta.filePath(QStringLiteral(".respaldo.zip.tmp"));
    QVERIFY(Escribir(temporal, "nuevo"));

    QString motivo;
    // The false return must come with a reason written into motivo.
    QVERIFY(!store::ReemplazarArchivo(temporal, destino, &motivo));

    QCOMPARE(motivo, QStringLiteral("hay una carpeta de ese nombre"));
    QVERIFY(!QFile::exists(temporal));
    // After the failure, the folder and its contents are untouched.
    QVERIFY(QFileInfo(destino).isDir());
    QCOMPARE(Leer(destino + QStringLiteral("/dentro")), QByteArray("queda"));
}

void TstReemplazarArchivo::atravesDeUnEnlace_data()
{
    QTest::addColumn<bool>("habia");
    // With cadena, the link points to a second link, which points to the real file.
    QTest::addColumn<bool>("cadena");
    QTest::newRow("a un archivo") << true << false;
    QTest::newRow("a un enlace a un archivo") << true << true;
    QTest::newRow("a un archivo que no existe") << false << false;
}

void TstReemplazarArchivo::atravesDeUnEnlace()
{
    // The user chose the file through a link (a backup kept in a synced
    // folder, say): the file it points to takes the new content, whole, and
    // the link stays a link.
    QFETCH(bool, habia);
    QFETCH(bool, cadena);
    QTemporaryDir carpeta;
    QVERIFY(QDir(carpeta.path()).mkpath(QStringLiteral("nube")));
    const QString real = carpeta.filePath(QStringLiteral("nube/respaldo.zip"));
    const QString enlace = carpeta.filePath(QStringLiteral("respaldo.zip"));
    QFile::Permissions permisos;
    if (habia) {
        QVERIFY(Escribir(real, "anterior"));
        // These permissions are read back and must survive the replacement.
        QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        permisos = QFile::permissions(real);
    }
    if (cadena) {
        QVERIFY(QFile::link(real, carpeta.filePath(QStringLiteral("nube/actual.zip"))));
        QVERIFY(QFile::link(carpeta.filePath(QStringLiteral("nube/actual.zip")), enlace));
    } else {
        // The relative target is resolved against the link's own folder, not the process's working
        // directory.
        QVERIFY(QFile::link(QStringLiteral("nube/respaldo.zip"), enlace)); // relative, as ln -s makes it
    }
    // DestinoReal follows every link to the final path, even when no file is there yet, as in the
    // row where habia is false.
    QCOMPARE(store::DestinoReal(enlace), real);

    const QString temporal = carpeta.filePath(QStringLiteral("nube/.respaldo.zip.tmp"));
    QVERIFY(Escribir(temporal, "nuevo"));
    QString motivo;
    // The reason is printed if the replacement fails.
    QVERIFY2(store::ReemplazarArchivo(temporal, enlace, &motivo), qPrintable(motivo));

    // The link must still be a link, and reading through it gives the new content.
    QVERIFY(QFileInfo(enlace).isSymLink());
    QCOMPARE(Leer(enlace), QByteArray("nuevo"));
    QCOMPARE(Leer(real), QByteArray("nuevo"));
    // Permissions are compared only when a file existed before.
    if (habia)
        QCOMPARE(QFile::permissions(real), permisos);
    QVERIFY(!QFile::exists(temporal));
}

void TstReemplazarArchivo::enlaceAOtroDisco()
{
    // The copy was made beside the link, on another disk than the file the
    // link points to: a rename cannot cross disks, so the copy goes there
    // first, and is still put in place in one step.
    DiscoDePrueba disco(1 << 20);
    // The test is skipped when no separate disk can be set up, since otherwise the rename would
    // never cross disks.
    if (!disco.valido())
        QSKIP("This machine does not let the test mount a small disk of its own (tmpfs).");
    QTemporaryDir otro;
    const QString real = otro.filePath(QStringLiteral("libro.xlsx"));
    QVERIFY(Escribir(real, "anterior"));
    const QString enlace = disco.carpeta() + QStringLiteral("libro.xlsx");
    QVERIFY(QFile::link(real, enlace));
    const QString temporal = disco.carpeta() + QStringLiteral(".libro.xlsx.tmp");
    QVERIFY(Escribir(temporal, "nuevo"));

    QString motivo;
    QVERIFY2(store::ReemplazarArchivo(temporal, enlace, &motivo), qPrintable(motivo));
    QVERIFY(QFileInfo(enlace).isSymLink());
    QCOMPARE(Leer(real), QByteArray("nuevo"));
    QVERIFY(!QFile::exists(temporal));
    // Counting hidden files, only libro.xlsx is left beside the real file, so the copy made there
    // on the way has been renamed into place and nothing stray remains.
    QCOMPARE(QDir(otro.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "libro.xlsx" });
}

QTEST_MAIN(TstReemplazarArchivo)
#include "tst_reemplazararchivo.moc"
