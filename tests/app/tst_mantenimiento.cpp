/*
 * Exercises the maintenance commands (saving a backup archive, and restoring one by adding to or
 * replacing the stored analyses) against temporary stores built from a small SQL fixture. Before
 * each command a test sets up a Respondedor: it records every dialog and message the command asks
 * for, and answers them from the file names and buttons queued on it. The test then checks that
 * list of requests, the rows left in the store and the files on disk. The restore tests get their
 * archive from RespaldoDeLaFixture, so they read exactly what the save command writes. The full
 * and read-only disk cases mount a small DiscoDePrueba and skip when the machine refuses.
 */
#include "DiscoDePrueba.h"
#include "Fixture.h"
#include "RespaldoDePrueba.h"
#include "Respondedor.h"
#include "SinEscritura.h"
#include "app/Mantenimiento.h"
#include "app/MantenimientoNucleos.h"
#include "store/ArchivoZip.h"
#include "store/Consulta.h"
#include "store/Respaldo.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <unistd.h>

namespace {

// One analysis (id 4) with one scenario, and Estado pointing at it with price 190 and region 2. A
// backup of it writes estado.txt as "4";"190";"2", and restoring it shows up as "4 Trigo norte"
// when replacing, or under a new id when adding.
const char *kFixture = R"(
INSERT INTO Analisis (AnalisisID, AnalisisNombre, AnalisisNDispRef) VALUES (4, 'Trigo norte', 62.5);
INSERT INTO Escenarios (EscenarioID, EscenarioAnalisisID, EscenarioNombre, EscenarioP80)
  VALUES (9, 4, 'Escenario 1', 1);
UPDATE Estado SET AnalisisId = 4, PrecioTrigo = 190, RegionId = 2;
)";

// Each analysis becomes "id name", ordered by id. One list comparison therefore checks both the
// identifier a restore assigned and the name it kept. An empty table gives an empty list.
QStringList Nombres(store::Database &db)
{
    store::Consulta q(db);
    store::AbrirConsulta(q, QStringLiteral("SELECT AnalisisID, AnalisisNombre FROM Analisis ORDER BY AnalisisID"));
    QStringList nombres;
    for (; !q.eof(); q.next())
        nombres.append(
            q.asString(QStringLiteral("AnalisisID")) + QLatin1Char(' ') + q.asString(QStringLiteral("AnalisisNombre")));
    return nombres;
}

// The names are appended straight to carpeta(), so this relies on that folder path ending in a
// separator. It answers true only when no file of the backup's working set is left beside the
// store.
bool SinTemporales(const BaseDePrueba &base)
{
    for (const QString &nombre : store::ArchivosRespaldo())
        if (QFile::exists(base.carpeta() + nombre))
            return false;
    return true;
}

// A backup of the fixture, made through the menu command, at dir/respaldo.zip.
QString RespaldoDeLaFixture(const QTemporaryDir &dir)
{
    // The source store and its Respondedor live only inside this helper; only the archive outlives
    // it. The name is given without extension, so the command adds ".zip", which is the path
    // returned.
    BaseDePrueba origen(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    Respondedor respondedor;
    respondedor.responderArchivo(dir.filePath(QStringLiteral("respaldo")));
    Guardardatos1Click(nullptr, origen.db, origen.estado);
    return dir.filePath(QStringLiteral("respaldo.zip"));
}

} // namespace

class TstMantenimiento : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void guardarPideArchivoYCalla_data();
    void guardarPideArchivoYCalla();
    // Checks which name each new save dialog opens on: the last one chosen, even after a cancel.
    void guardarRecuerdaElNombreElegido();
    void guardarCanceladoNoEscribe();
    void guardarFallidoSeInforma();
    void guardarSobreUnArchivoExistentePregunta_data();
    void guardarSobreUnArchivoExistentePregunta();
    void guardarSinPoderEscribir_data();
    void guardarSinPoderEscribir();
    void guardarAtravesDeUnEnlace();
    void restaurar_data();
    void restaurar();
    void restaurarRespondiendoNo_data();
    void restaurarRespondiendoNo();
    void archivoInexistenteNoPregunta();
    void nombreSinExtensionBuscaDat();
    void nombreSinExtensionEnElDialogoReal();
    void zipDanadoComoErrorDelPrograma();
    void zipAjenoSeInformaYNoCambiaNada();
    void sinEscrituraSoloElRespaldo();
    void identificadorRepetidoSeInforma_data();
    void identificadorRepetidoSeInforma();
};

void TstMantenimiento::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Surcador"));
}

// A name typed without extension gains ".zip"; one that already has it is kept as is, not doubled.
void TstMantenimiento::guardarPideArchivoYCalla_data()
{
    QTest::addColumn<QString>("elegido");
    QTest::addColumn<QString>("archivo");
    QTest::newRow("sin extension") << "copia"
                                   << "copia.zip";
    QTest::newRow("con .zip") << "copia.zip"
                              << "copia.zip";
}

void TstMantenimiento::guardarPideArchivoYCalla()
{
    QFETCH(QString, elegido);
    QFETCH(QString, archivo);
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    QTemporaryDir dir;
    Respondedor respondedor;
    respondedor.responderArchivo(dir.filePath(elegido));
    Guardardatos1Click(nullptr, base.db, base.estado);

    // One request means the save dialog was the only interaction: success is silent.
    QCOMPARE(respondedor.pedidos().size(), 1); // no message when it ends
    const ui::Pedido &dialogo = respondedor.pedidos().first();
    QCOMPARE(dialogo.tipo, ui::Pedido::Tipo::GuardarArchivo);
    QCOMPARE(dialogo.filtro, QStringLiteral("backups datos (*.zip)"));
    // The save dialog carries no title and no default extension; the filter alone names the zip
    // type.
    QCOMPARE(dialogo.titulo, QString());
    QCOMPARE(dialogo.extension, QString());
    // The archive and nothing else beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({ archivo }));
    QVERIFY(SinTemporales(base));
}

void TstMantenimiento::guardarRecuerdaElNombreElegido()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    QTemporaryDir dir;
    const QString primera = dir.filePath(QStringLiteral("primera"));
    const QString segunda = dir.filePath(QStringLiteral("segunda"));
    Respondedor respondedor;
    respondedor.responderArchivo(primera);
    Guardardatos1Click(nullptr, base.db, base.estado);
    Guardardatos1Click(nullptr, base.db, base.estado); // cancelled: the name stays
    respondedor.responderArchivo(segunda);
    Guardardatos1Click(nullptr, base.db, base.estado);
    Guardardatos1Click(nullptr, base.db, base.estado);

    // Request 0 opens with no name yet. Request 1 shows "primera", the name just saved. Request 2
    // still shows it, because the cancel in between kept the name. Request 3 shows "segunda".
    const QList<ui::Pedido> &pedidos = respondedor.pedidos();
    QCOMPARE(pedidos.size(), 4);
    QCOMPARE(pedidos[1].archivo, primera);
    QCOMPARE(pedidos[2].archivo, primera);
    QCOMPARE(pedidos[3].archivo, segunda);
    QVERIFY(QFile::exists(primera + QStringLiteral(".zip")));
    QVERIFY(QFile::exists(segunda + QStringLiteral(".zip")));
}

void TstMantenimiento::guardarCanceladoNoEscribe()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    Respondedor respondedor; // no answer: the dialog is cancelled
    Guardardatos1Click(nullptr, base.db, base.estado);
    QCOMPARE(respondedor.pedidos().size(), 1);
    QVERIFY(SinTemporales(base));
    // The store's folder holds only the database file: no archive and no working file were
    // created.
    QCOMPARE(QDir(base.carpeta()).entryList(QDir::Files), QStringList({ "surcador2.db" }));
}

void TstMantenimiento::guardarFallidoSeInforma()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    QTemporaryDir dir;
    Respondedor respondedor;
    // The subfolders do not exist, so writing carpeta.zip fails. The requests are the dialog and
    // the error, and the error names the file with its added extension.
    respondedor.responderArchivo(dir.filePath(QStringLiteral("no/hay/carpeta")));
    Guardardatos1Click(nullptr, base.db, base.estado);
    QCOMPARE(respondedor.pedidos().size(), 2);
    const ui::Pedido &error = respondedor.pedidos().last();
    QCOMPARE(error.icono, QMessageBox::Critical);
    QCOMPARE(error.titulo, QStringLiteral("Surcador"));
    QVERIFY2(error.texto.contains(QStringLiteral("carpeta.zip")), qPrintable(error.texto));
    QVERIFY(SinTemporales(base));
}

void TstMantenimiento::guardarSobreUnArchivoExistentePregunta_data()
{
    QTest::addColumn<QString>("elegido");
    QTest::addColumn<bool>("reemplazar");
    QTest::newRow("fotos.zip, No") << "fotos.zip" << false;
    QTest::newRow("fotos.zip, Sí") << "fotos.zip" << true;
    // The name without extension resolves to the same fotos.zip, so the overwrite question must be
    // asked for it too.
    QTest::newRow("fotos (es fotos.zip), No") << "fotos" << false;
}

void TstMantenimiento::guardarSobreUnArchivoExistentePregunta()
{
    QFETCH(QString, elegido);
    QFETCH(bool, reemplazar);
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    QTemporaryDir dir;
    const QString fotos = dir.filePath(QStringLiteral("fotos.zip"));
    QFile f(fotos);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("las fotos del viaje");
    f.close();
    // An unusual mode on the old file, so that replacing it can be checked to keep these
    // permissions instead of a new file's defaults.
    const QFile::Permissions permisos
        = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(fotos, permisos));

    Respondedor respondedor;
    respondedor.responderArchivo(dir.filePath(elegido));
    respondedor.responder(reemplazar ? QMessageBox::Yes : QMessageBox::No);
    Guardardatos1Click(nullptr, base.db, base.estado);

    // The dialog and then the overwrite question; neither answer adds a closing message.
    QCOMPARE(respondedor.pedidos().size(), 2);
    const ui::Pedido &pregunta = respondedor.pedidos().last();
    QCOMPARE(pregunta.titulo, QStringLiteral("Atención"));
    QVERIFY2(pregunta.texto.contains(QDir::toNativeSeparators(fotos))
            && pregunta.texto.contains(QStringLiteral("ya existe")),
        qPrintable(pregunta.texto));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray ahora = f.readAll();
    f.close();
    if (reemplazar) {
        // A zip file begins with the bytes "PK", so the old photos were replaced by a real
        // archive.
        QVERIFY(ahora.startsWith("PK"));
        QCOMPARE(QFile::permissions(fotos), permisos);
    } else {
        QCOMPARE(ahora, QByteArray("las fotos del viaje"));
    }
    // Nothing but the archive beside it: no temporary file left over.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({ "fotos.zip" }));
}

void TstMantenimiento::guardarSinPoderEscribir_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("carpeta de sólo lectura")
        << "solo lectura"
        << "No se puede crear el archivo \"%1\": la carpeta está en un disco de sólo lectura.";
    QTest::newRow("disco lleno") << "lleno"
                                 << "No se puede escribir el archivo \"%1\": el disco está lleno.";
    QTest::newRow("carpeta sin permiso")
        << "sin permiso"
        << "No se puede crear el archivo \"%1\": no tiene permiso para escribir en esa carpeta.";
}

void TstMantenimiento::guardarSinPoderEscribir()
{
    // The user hears why, in Spanish, and the backup made before stays whole.
    QFETCH(QString, caso);
    QFETCH(QString, motivo);
    // A small disk is mounted only for the read-only and full cases; the permission case uses the
    // plain temporary folder.
    std::unique_ptr<DiscoDePrueba> disco;
    QTemporaryDir comun;
    QString carpeta = comun.path() + QLatin1Char('/');
    if (caso == QStringLiteral("sin permiso")) {
        if (::geteuid() == 0)
            QSKIP("Root ignores a folder's permissions; the read-only disk stands for them.");
    } else {
        // 256 << 10 is 262144 bytes, a 256 KiB disk that is quick to fill.
        disco = std::make_unique<DiscoDePrueba>(256 << 10);
        if (!disco->valido())
            QSKIP("This machine does not let the test mount a small disk of its own (tmpfs).");
        carpeta = disco->carpeta();
    }
    // Yesterday's archive is written while the folder still accepts writes. That way the replace
    // question is asked, and the failure that follows must leave this file untouched.
    const QString zip = carpeta + QStringLiteral("copia.zip");
    QFile anterior(zip);
    QVERIFY(anterior.open(QIODevice::WriteOnly));
    anterior.write("el respaldo de ayer");
    anterior.close();
    // The owner keeps read and search on the folder but loses write, so creating any file in it is
    // refused.
    if (caso == QStringLiteral("lleno"))
        QVERIFY(disco->llenar());
    else if (caso == QStringLiteral("solo lectura"))
        QVERIFY(disco->soloLectura());
    else
        QVERIFY(QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::ExeOwner));

    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    Respondedor respondedor;
    respondedor.responderArchivo(zip);
    respondedor.responder(QMessageBox::Yes); // replace yesterday's
    Guardardatos1Click(nullptr, base.db, base.estado);
    // Write access is given back so the temporary folder can be removed at the end. It only
    // changed for the permission case, which has no disk.
    if (!disco)
        QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Three requests: the file dialog, the replace question, and the error.
    QCOMPARE(respondedor.pedidos().size(), 3);
    const ui::Pedido &error = respondedor.pedidos().last();
    QCOMPARE(error.icono, QMessageBox::Critical);
    // The text is one fixed sentence naming the archive, followed by the case's reason, which
    // names the same path.
    QCOMPARE(error.texto,
        QStringLiteral("No se pudo guardar el respaldo en el archivo \"%1\". ").arg(zip) + motivo.arg(zip));
    QVERIFY(anterior.open(QIODevice::ReadOnly));
    QCOMPARE(anterior.readAll(), QByteArray("el respaldo de ayer"));
    QStringList quedan = QDir(carpeta).entryList(QDir::Files | QDir::Hidden);
    // A file named "relleno" is dropped from the listing. What remains must be the old archive
    // alone, with no working file left behind.
    quedan.removeOne(QStringLiteral("relleno"));
    QCOMPARE(quedan, QStringList { "copia.zip" });
}

void TstMantenimiento::guardarAtravesDeUnEnlace()
{
    // The archive chosen through a link: the file it points to is replaced,
    // the link stays a link.
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sincronizada")));
    const QString real = dir.filePath(QStringLiteral("sincronizada/trigo.zip"));
    QFile anterior(real);
    QVERIFY(anterior.open(QIODevice::WriteOnly));
    anterior.write("el respaldo de ayer");
    anterior.close();
    const QString enlace = dir.filePath(QStringLiteral("trigo.zip"));
    // A symbolic link beside the real file, which sits in a subfolder; the command is given the
    // link's path.
    QVERIFY(QFile::link(real, enlace));

    Respondedor respondedor;
    respondedor.responderArchivo(enlace);
    respondedor.responder(QMessageBox::Yes);
    Guardardatos1Click(nullptr, base.db, base.estado);
    QCOMPARE(respondedor.pedidos().size(), 2);
    QVERIFY(QFileInfo(enlace).isSymLink());
    QCOMPARE(QFileInfo(enlace).symLinkTarget(), real);
    // The archive now at the target holds the fixture's Estado: analysis 4, price 190, region 2,
    // quoted, separated by semicolons and ending in CRLF.
    QCOMPARE(store::LeerDeZip(real, { QStringLiteral("estado.txt") }, store::kLimitesRespaldo).value("estado.txt"),
        QByteArray("\"4\";\"190\";\"2\"\r\n"));
    // The replacement happened in place: nothing else appears in the target's folder.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("sincronizada"))).entryList(QDir::Files | QDir::Hidden),
        QStringList { "trigo.zip" });
}

void TstMantenimiento::restaurar_data()
{
    QTest::addColumn<bool>("agregando");
    QTest::addColumn<QString>("pregunta");
    QTest::addColumn<QStringList>("analisis");
    // Adding keeps the stored "1 guardado", and the archive's analysis takes the next id, 2.
    // Replacing leaves only the archive's analysis with its own id, 4.
    QTest::newRow("agregar a existentes")
        << true << QStringLiteral("Esta operación agregara nuevos datos a los existentes. ¿Está seguro?")
        << QStringList({ "1 guardado", "2 Trigo norte" });
    QTest::newRow("reemplazar todos los existentes")
        << false << QStringLiteral("Esta operación borrará los datos antiguos. ¿Está seguro?")
        << QStringList({ "4 Trigo norte" });
}

void TstMantenimiento::restaurar()
{
    QFETCH(bool, agregando);
    QFETCH(QString, pregunta);
    QFETCH(QStringList, analisis);
    QTemporaryDir dir;
    // The archive is made before the target store exists, through the save command itself.
    const QString zip = RespaldoDeLaFixture(dir);

    BaseDePrueba base(BaseDePrueba::Contenido::Vacia,
        QStringLiteral("INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES (1, 'guardado');"));
    Respondedor respondedor;
    respondedor.responderArchivo(zip);
    respondedor.responder(QMessageBox::Yes);
    RestaurarDesdeElMenu(agregando, base);

    QCOMPARE(respondedor.pedidos().size(), 3);
    const ui::Pedido &dialogo = respondedor.pedidos()[0];
    QCOMPARE(dialogo.tipo, ui::Pedido::Tipo::AbrirArchivo);
    QCOMPARE(dialogo.titulo, QStringLiteral("Reemplazando datos"));
    QCOMPARE(dialogo.filtro, QStringLiteral("Archivos backups (*.zip)"));
    // The open dialog defaults to "dat" while its filter names zip files.
    // nombreSinExtensionBuscaDat shows what that default does.
    QCOMPARE(dialogo.extension, QStringLiteral("dat"));
    const ui::Pedido &consulta = respondedor.pedidos()[1];
    QCOMPARE(consulta.titulo, QStringLiteral("Atención"));
    QCOMPARE(consulta.texto, pregunta);
    QCOMPARE(consulta.icono, QMessageBox::Question);
    QCOMPARE(consulta.botones, QMessageBox::Yes | QMessageBox::No);
    const ui::Pedido &fin = respondedor.pedidos()[2];
    QCOMPARE(fin.titulo, QStringLiteral("Información"));
    QCOMPARE(fin.texto, QStringLiteral("Se han recuperado los datos"));
    QCOMPARE(fin.icono, QMessageBox::Information);

    QCOMPARE(Nombres(base.db), analisis);
    // The target had no scenarios, so the single row in both cases is the archive's scenario.
    QCOMPARE(Cantidad(base.db, QStringLiteral("Escenarios")), 1);
    // The price comes from the archive's Estado (190), whether adding or replacing.
    QCOMPARE(base.estado.precioTrigo(), 190.0);
    QVERIFY(SinTemporales(base));
    // No cursor override is left active once the command returns.
    QVERIFY(!QApplication::overrideCursor());
}

void TstMantenimiento::restaurarRespondiendoNo_data()
{
    AgregandoYReemplazando();
}

void TstMantenimiento::restaurarRespondiendoNo()
{
    QFETCH(bool, agregando);
    QTemporaryDir dir;
    const QString zip = RespaldoDeLaFixture(dir);
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia,
        QStringLiteral("INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES (1, 'guardado');"));
    Respondedor respondedor;
    respondedor.responderArchivo(zip);
    respondedor.responder(QMessageBox::No);
    RestaurarDesdeElMenu(agregando, base);
    // Only the question was shown as a message: no closing message after No.
    QCOMPARE(respondedor.textos().size(), 1);
    QCOMPARE(Nombres(base.db), QStringList({ "1 guardado" }));
    // Estado keeps its starting price of 0, so nothing of the archive was applied.
    QCOMPARE(base.estado.precioTrigo(), 0.0);
}

void TstMantenimiento::archivoInexistenteNoPregunta()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    QTemporaryDir dir;
    Respondedor respondedor;
    respondedor.responderArchivo(dir.filePath(QStringLiteral("no-existe.zip")));
    // A chosen file that does not exist ends the command after the dialog: no question, and the
    // store is unchanged.
    Reemplazartodoslosexistentes1Click(nullptr, base.db, base.estado);
    QCOMPARE(respondedor.pedidos().size(), 1);
    QCOMPARE(Nombres(base.db), QStringList({ "4 Trigo norte" }));
}

void TstMantenimiento::nombreSinExtensionBuscaDat()
{
    QTemporaryDir dir;
    const QString zip = RespaldoDeLaFixture(dir);
    // The archive now exists only as "copia.dat"; the name given below is "copia", with no
    // extension.
    QVERIFY(QFile::rename(zip, dir.filePath(QStringLiteral("copia.dat"))));
    BaseDePrueba base;
    Respondedor respondedor;
    respondedor.responderArchivo(dir.filePath(QStringLiteral("copia")));
    Agregaraexistentes1Click(nullptr, base.db, base.estado);
    QCOMPARE(respondedor.ultimoTexto(), QStringLiteral("Se han recuperado los datos"));
    // The store starts empty, so the added analysis takes id 1.
    QCOMPARE(Nombres(base.db), QStringList({ "1 Trigo norte" }));

    // With no such ".dat" nothing happens.
    respondedor.limpiar();
    // Neither "otra" nor "otra.dat" exists, so only the dialog is asked for.
    respondedor.responderArchivo(dir.filePath(QStringLiteral("otra")));
    Agregaraexistentes1Click(nullptr, base.db, base.estado);
    QCOMPARE(respondedor.pedidos().size(), 1);
}

void TstMantenimiento::nombreSinExtensionEnElDialogoReal()
{
    // The real open dialog, not the test's answers: a name typed without
    // its extension must reach the restore as the ".dat" file.
    QTemporaryDir dir;
    const QString zip = RespaldoDeLaFixture(dir);
    QVERIFY(QFile::rename(zip, dir.filePath(QStringLiteral("copia.dat"))));
    BaseDePrueba base;

    QStringList vistos;
    QTimer guion;
    // Every 20 ms the script looks at the active modal widget and acts on it. This lets it answer
    // the dialogs the command opens while the command is blocked inside them.
    guion.setInterval(20);
    QObject::connect(&guion, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialogo = qobject_cast<QFileDialog *>(modal)) {
            // A second file dialog means the typed name was refused. Rejecting it ends the
            // command, and the final comparison then fails.
            if (vistos.contains(QStringLiteral("dialogo")))
                return dialogo->reject(); // asked twice: the typed name was refused
            vistos.append(QStringLiteral("dialogo"));
            // The typed name is resolved against the temporary folder that holds copia.dat.
            dialogo->setDirectory(dir.path());
            // The line edit is looked up by its object name in the widget-based dialog. If it is
            // not found, the dialog is rejected and the expected sequence will not match.
            auto *nombre = dialogo->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!nombre)
                return dialogo->reject();
            nombre->setText(QStringLiteral("copia"));
            // Queued: a refusal opens a message box, which this script must
            // be free to answer.
            QMetaObject::invokeMethod(dialogo, "accept", Qt::QueuedConnection);
        } else if (auto *caja = qobject_cast<QMessageBox *>(modal)) {
            vistos.append(caja->text());
            QAbstractButton *boton = caja->button(QMessageBox::Yes);
            // Yes when the box has it (the question), otherwise its first button (the closing
            // notice). Clicking is queued so the box runs its own loop first.
            QMetaObject::invokeMethod(boton ? boton : caja->buttons().constFirst(), "click", Qt::QueuedConnection);
        } else if (auto *otro = qobject_cast<QDialog *>(modal)) {
            // Any other modal dialog is rejected, so an unexpected window cannot block the test.
            QMetaObject::invokeMethod(otro, "reject", Qt::QueuedConnection);
        }
    });
    guion.start();
    Agregaraexistentes1Click(nullptr, base.db, base.estado);
    guion.stop();

    // The exact sequence: one dialog accepted with "copia", the add question, then the success
    // notice.
    QCOMPARE(vistos,
        QStringList({ "dialogo", "Esta operación agregara nuevos datos a los existentes. ¿Está seguro?",
            "Se han recuperado los datos" }));
    QCOMPARE(Nombres(base.db), QStringList({ "1 Trigo norte" }));
}

void TstMantenimiento::zipDanadoComoErrorDelPrograma()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("danado.zip"));
    QFile f(zip);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The zip local-header signature followed by text: the file starts like an archive but cannot
    // be read as one.
    f.write("PK\x03\x04 esto no sigue siendo un zip");
    f.close();

    Respondedor respondedor;
    respondedor.responderArchivo(zip);
    respondedor.responder(QMessageBox::Yes);
    Reemplazartodoslosexistentes1Click(nullptr, base.db, base.estado);
    // The dialog, the question, and the error. No closing notice follows, and the store keeps its
    // analysis.
    QCOMPARE(respondedor.pedidos().size(), 3);
    const ui::Pedido &error = respondedor.pedidos().last();
    QCOMPARE(error.icono, QMessageBox::Critical);
    QCOMPARE(error.titulo, QStringLiteral("Surcador"));
    QVERIFY2(error.texto.contains(QStringLiteral("danado.zip")), qPrintable(error.texto));
    QVERIFY(!respondedor.textos().contains(QStringLiteral("Se han recuperado los datos")));
    QCOMPARE(Nombres(base.db), QStringList({ "4 Trigo norte" }));
    QVERIFY(SinTemporales(base));
    QVERIFY(!QApplication::overrideCursor());
}

void TstMantenimiento::zipAjenoSeInformaYNoCambiaNada()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    QTemporaryDir dir;
    // A zip of some other program: a zip of the database file itself.
    const QString zip = dir.filePath(QStringLiteral("otro.zip"));
    // A valid archive whose only member is the database file itself; it lacks the backup's text
    // files.
    store::CrearZip(zip, { base.archivo() });

    Respondedor respondedor;
    respondedor.responderArchivo(zip);
    respondedor.responder(QMessageBox::Yes);
    Reemplazartodoslosexistentes1Click(nullptr, base.db, base.estado);
    const ui::Pedido &error = respondedor.pedidos().last();
    // This refusal is titled "Error", while the unreadable archive above reports under the
    // program's name.
    QCOMPARE(error.titulo, QStringLiteral("Error"));
    QCOMPARE(error.icono, QMessageBox::Critical);
    QVERIFY2(error.texto.startsWith(QStringLiteral("No se han recuperado los datos")), qPrintable(error.texto));
    // The message names analisis.txt, the member the archive lacks.
    QVERIFY2(error.texto.contains(QStringLiteral("analisis.txt")), qPrintable(error.texto));
    QCOMPARE(Nombres(base.db), QStringList({ "4 Trigo norte" }));
    QCOMPARE(Cantidad(base.db, QStringLiteral("Escenarios")), 1);
    QCOMPARE(base.estado.precioTrigo(), 190.0);
    QVERIFY(SinTemporales(base));
    QVERIFY(!QApplication::overrideCursor());
}

// On a store that can only be read the backup, which only reads it, is made;
// the commands that would change it are refused before a file is asked for.
void TstMantenimiento::sinEscrituraSoloElRespaldo()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    // The store's header now allows reading only, as in the main window's tests.
    SoloLecturaEnLaCabecera(base);
    QTemporaryDir dir;
    Respondedor respondedor;
    respondedor.responderArchivo(dir.filePath(QStringLiteral("copia")));
    Guardardatos1Click(nullptr, base.db, base.estado);
    // Only the dialog was asked for: the backup reads the store and is made as usual.
    QCOMPARE(respondedor.pedidos().size(), 1);
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("copia.zip"))));

    using Comando = void (*)(QWidget *, store::Database &, store::Estado &);
    for (Comando comando : { Comando(Agregaraexistentes1Click), Comando(Reemplazartodoslosexistentes1Click),
             Comando(Button3Click), Comando(Compactardatos1Click) }) {
        respondedor.limpiar();
        comando(nullptr, base.db, base.estado);
        // Each command ends with a single message, before any file dialog opens.
        QTRY_COMPARE(respondedor.pedidos().size(), 1);
        const ui::Pedido &aviso = respondedor.pedidos().first();
        QCOMPARE(aviso.tipo, ui::Pedido::Tipo::Mensaje);
        QVERIFY2(
            aviso.texto.startsWith(QStringLiteral("Este cambio no se puede guardar.\n\n")), qPrintable(aviso.texto));
        QVERIFY2(aviso.texto.contains(base.archivo()), qPrintable(aviso.texto));
    }
    // The fixture's analysis is still the only one: no refused command changed anything.
    QCOMPARE(Nombres(base.db), QStringList { QStringLiteral("4 Trigo norte") });
}

void TstMantenimiento::identificadorRepetidoSeInforma_data()
{
    AgregandoYReemplazando();
}

void TstMantenimiento::identificadorRepetidoSeInforma()
{
    // "Análisis 6" carries the identifier of "Análisis 5": both restores
    // refuse the archive, in the same words, naming the line.
    QFETCH(bool, agregando);
    // Each line gets 45 empty quoted fields after its id and name, 47 fields in all.
    QByteArray vacios;
    for (int i = 0; i < 45; ++i)
        vacios += ";\"\"";
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("repetido.zip"));
    store::CrearZip(zip,
        { { store::kArchivoAnalisis,
              "\"5\";\"An\xE1lisis 5\"" + vacios + "\r\n\"5\";\"An\xE1lisis 6\"" + vacios + "\r\n" },
            { store::kArchivoEscenarios, QByteArray() }, { store::kArchivoEstado, QByteArray() } });
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    Respondedor respondedor;
    respondedor.responderArchivo(zip);
    respondedor.responder(QMessageBox::Yes);
    RestaurarDesdeElMenu(agregando, base);
    QCOMPARE(respondedor.ultimoTexto(),
        QStringLiteral("No se han recuperado los datos del archivo \"%1\"; los datos guardados quedan como estaban."
                       "\n\nLa línea 2 de \"analisis.txt\" repite el identificador 5, que la línea 1 ya da a otro "
                       "análisis; cada análisis del respaldo debe tener el suyo.")
            .arg(zip));
    QCOMPARE(Nombres(base.db), QStringList({ "4 Trigo norte" }));
}

// QTEST_MAIN builds the application object and runs every slot. With the widgets module linked it
// is a QApplication, which the dialogs and cursor checks here need.
QTEST_MAIN(TstMantenimiento)
#include "tst_mantenimiento.moc"
