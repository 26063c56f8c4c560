/*
 * Tests the nuclei import and compaction commands against a sample database, calling their
 * handlers directly. Each test builds a BaseDePrueba and a Respondedor, which answers the file
 * dialog and records every dialog or message the command asks for. After the call, the test checks
 * those records, what EspiaProgreso saw of the progress window, the override cursor and a
 * before/after Instantanea of the database. Failures are expected to reach the caller as
 * store::ErrorBD. Timers armed before a call fire only while the command turns the event loop, so
 * tests can observe or click mid-import.
 */
#include "../store/ArchivoNucleosPrueba.h"
#include "Fixture.h"
#include "Respondedor.h"
#include "app/MantenimientoNucleos.h"
#include "app/UMain.h"
#include "app/UManual.h"
#include "app/UProgreso.h"
#include "store/Error.h"
#include "store/LectorNucleos.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

namespace {

// Watches the progress windows that come and go while a command runs.
class EspiaProgreso : public QObject {
public:
    // The filter is installed on the application, so it sees events of every object, including
    // progress windows created after the spy. The destructor removes it so that later tests'
    // windows are not counted.
    EspiaProgreso() { qApp->installEventFilter(this); }
    ~EspiaProgreso() override { qApp->removeEventFilter(this); }

    int mostradas = 0;
    bool modal = false;
    bool sinBorde = false;
    QSize tamanio;
    QString rotulo;
    QRect barra;
    // The values -1 mean that no Show (or, for valorAlCerrar, no Hide) of a progress window has
    // been seen.
    int maximo = -1;
    int valorAlMostrar = -1;
    int valorAlCerrar = -1;

protected:
    // On Show it captures the window's look and the bar value at that moment; on Hide it captures
    // only the final bar value. Returning false lets the event reach the window unchanged.
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        auto *p = qobject_cast<TFProgreso *>(objeto);
        if (!p)
            return false;
        if (evento->type() == QEvent::Show) {
            ++mostradas;
            modal = p->isModal();
            sinBorde = p->windowFlags().testFlag(Qt::FramelessWindowHint);
            tamanio = p->size();
            rotulo = p->Label1->text();
            barra = p->barra->geometry();
            maximo = p->barra->maximum();
            valorAlMostrar = p->barra->value();
        } else if (evento->type() == QEvent::Hide) {
            valorAlCerrar = p->barra->value();
        }
        return false;
    }
};

// Counts top-level progress windows that still exist, visible or hidden; a failed qobject_cast
// gives nullptr, which adds 0.
int ProgresosVivos()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += qobject_cast<TFProgreso *>(w) != nullptr;
    return n;
}

} // namespace

class TstMantenimientoNucleos : public QObject {
    Q_OBJECT

private slots:
    void importaConProgresoYAviso_data();
    void importaConProgresoYAviso();
    void cancelarOArchivoInexistenteNoHaceNada_data();
    void cancelarOArchivoInexistenteNoHaceNada();
    void errorLlegaAlInformeSinCambiarNada_data();
    void errorLlegaAlInformeSinCambiarNada();
    void cancelarLaImportacion();
    void arranqueBorraLasCopiasQueQuedaron();
    void compactarAvisa();
    void compactacionFallidaNoAvisaExito();
};

void TstMantenimientoNucleos::importaConProgresoYAviso_data()
{
    QTest::addColumn<bool>("sinExtension");
    QTest::newRow("nombre con .dat") << false;
    QTest::newRow("nombre escrito sin .dat") << true;
}

void TstMantenimientoNucleos::importaConProgresoYAviso()
{
    QFETCH(bool, sinExtension);
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra);
    QTemporaryDir origen;
    const QString dat = DatDePrueba(origen.path(), DatosNucleos(), QStringLiteral("núcleos 2024.dat"));
    Respondedor respondedor;
    // Without the extension, the last four characters ".dat" are dropped from the answer. The
    // expected message still names the full path, so the command has to complete the name itself.
    respondedor.responderArchivo(sinExtension ? dat.chopped(4) : dat);
    EspiaProgreso espia;
    QWidget ventana;

    // Runs inside the import, which lets the event loop turn.
    bool visibleDurante = false;
    bool esperaDurante = false;
    // A zero-delay shot fires only once the event loop turns, which happens inside Button3Click.
    // It therefore samples the moment during the import: one progress window alive and the wait
    // cursor set.
    QTimer::singleShot(0, &ventana, [&] {
        visibleDurante = ProgresosVivos() == 1;
        esperaDurante = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    });

    Button3Click(&ventana, base.db, base.estado);

    // Exactly two requests, in order: the open-file dialog, then the closing information message.
    QCOMPARE(respondedor.pedidos().size(), 2);
    const ui::Pedido &dialogo = respondedor.pedidos().at(0);
    QCOMPARE(dialogo.tipo, ui::Pedido::Tipo::AbrirArchivo);
    QCOMPARE(dialogo.titulo, QStringLiteral("Importar Núcleos"));
    QCOMPARE(dialogo.filtro, QStringLiteral("Base de datos de Núcleos (*.dat)"));
    QCOMPARE(dialogo.extension, QStringLiteral("dat"));
    const ui::Pedido &aviso = respondedor.pedidos().at(1);
    QCOMPARE(aviso.tipo, ui::Pedido::Tipo::Mensaje);
    QCOMPARE(aviso.titulo, QStringLiteral("Información"));
    QCOMPARE(aviso.icono, QMessageBox::Information);
    QCOMPARE(aviso.botones, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(aviso.texto, QStringLiteral("Se han recuperado los datos de núcleos del archivo ") + dat);

    QCOMPARE(espia.mostradas, 1);
    QVERIFY(visibleDurante);
    QVERIFY(esperaDurante);
    QVERIFY(!espia.modal);
    QVERIFY(espia.sinBorde);
    QCOMPARE(espia.tamanio, QSize(425, 76));
    QCOMPARE(espia.rotulo, QStringLiteral("Importando Núcleos ..."));
    QCOMPARE(espia.barra, QRect(24, 40, 369, 16));
    // The bar starts at 0 and has reached its maximum by the time the window hides.
    QCOMPARE(espia.maximo, 12);
    QCOMPARE(espia.valorAlMostrar, 0);
    QCOMPARE(espia.valorAlCerrar, 12);
    QCOMPARE(ProgresosVivos(), 0);
    QVERIFY(!QApplication::overrideCursor());

    // After the import the Nucleos table holds exactly the rows with NucleoID 3 and 7, and the
    // source .dat is left in place.
    QCOMPARE(FilasDe(base.db, QStringLiteral("Nucleos"), QStringLiteral("NucleoID")),
        (QList<QVariantList> { { 3 }, { 7 } }));
    QVERIFY(QFile::exists(dat));
    // The extracted database is removed once it has been read.
    QCOMPARE(QDir(base.carpeta()).entryList({ QStringLiteral("nucleos*") }, QDir::Files), QStringList());
}

void TstMantenimientoNucleos::cancelarOArchivoInexistenteNoHaceNada_data()
{
    QTest::addColumn<QString>("respuesta");
    // An empty row gives the Respondedor no answer, so the dialog behaves as cancelled.
    QTest::newRow("cancelado") << QString();
    QTest::newRow("no existe") << QStringLiteral("/no/existe/nucleos.dat");
}

void TstMantenimientoNucleos::cancelarOArchivoInexistenteNoHaceNada()
{
    QFETCH(QString, respuesta);
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra);
    const auto antes = Instantanea(base.db);
    Respondedor respondedor;
    if (!respuesta.isEmpty())
        respondedor.responderArchivo(respuesta);
    EspiaProgreso espia;

    Button3Click(nullptr, base.db, base.estado);

    // Only the file dialog was asked for: no progress window, no cursor left set, and the database
    // unchanged.
    QCOMPARE(respondedor.pedidos().size(), 1);
    QCOMPARE(respondedor.pedidos().first().tipo, ui::Pedido::Tipo::AbrirArchivo);
    QCOMPARE(espia.mostradas, 0);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(Instantanea(base.db) == antes);
}

void TstMantenimientoNucleos::errorLlegaAlInformeSinCambiarNada_data()
{
    QTest::addColumn<bool>("zipDanado");
    QTest::addColumn<int>("progresosMostrados");
    // A file that starts with "PK" but is not a valid zip fails before any progress window
    // appears. A valid zip whose table lacks SerieMO fails after the window has been shown once.
    QTest::newRow("no es un zip") << true << 0;
    QTest::newRow("falta una columna") << false << 1;
}

void TstMantenimientoNucleos::errorLlegaAlInformeSinCambiarNada()
{
    QFETCH(bool, zipDanado);
    QFETCH(int, progresosMostrados);
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra);
    const auto antes = Instantanea(base.db);
    QTemporaryDir origen;
    const QString dat = origen.filePath(QStringLiteral("nucleos.dat"));
    if (zipDanado) {
        QFile f(dat);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("PK no tanto");
    } else {
        QString esquema = EsquemaNucleos();
        // Renaming the column keeps the archive readable but makes its table unfit for the import.
        esquema.replace(QStringLiteral("SerieMO REAL"), QStringLiteral("SerieMateria REAL"));
        QString datos = DatosNucleos();
        QVERIFY(ZipDePrueba(dat, { { QStringLiteral("nucleos.mdb"), MdbDePrueba(origen.path(), esquema + datos) } }));
    }
    Respondedor respondedor;
    respondedor.responderArchivo(dat);
    EspiaProgreso espia;

    // The error is left to the application's error report, like every
    // other error of an event handler.
    // Its text names the operation and the file, then says what failed.
    try {
        // QFAIL runs only if no exception escapes. The catch checks the message prefix, with the
        // path in native separators.
        Button3Click(nullptr, base.db, base.estado);
        QFAIL("the import should have failed");
    } catch (const store::ErrorBD &e) {
        QVERIFY2(e.texto().startsWith(QStringLiteral("No se pudieron importar los núcleos del archivo \"%1\". ")
                                          .arg(QDir::toNativeSeparators(dat))),
            qPrintable(e.texto()));
    }

    QCOMPARE(respondedor.pedidos().size(), 1); // the file dialog; no closing message
    QCOMPARE(espia.mostradas, progresosMostrados);
    QCOMPARE(ProgresosVivos(), 0);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(Instantanea(base.db) == antes);
    // The failed import leaves the connection open and the source file in place.
    QVERIFY(base.estado.isOpen());
    QVERIFY(QFile::exists(dat));
}

void TstMantenimientoNucleos::cancelarLaImportacion()
{
    // An Access file whose reader never answers: the user presses "Cancelar".
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra);
    const auto antes = Instantanea(base.db);
    QTemporaryDir origen;
    // A shell script that sleeps 60 seconds is installed as the mdb reader program, so the import
    // waits until it is cancelled.
    const QString colgado = origen.filePath(QStringLiteral("lector-colgado"));
    {
        QFile f(colgado);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexec sleep 60\n");
        f.close();
        QVERIFY(f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser));
    }
    store::setProgramaLectorMdb(colgado);
    // The guard restores the default reader program even if a QVERIFY returns early.
    auto restablecer = qScopeGuard([] { store::setProgramaLectorMdb(QString()); });
    const QString dat = origen.filePath(QStringLiteral("nucleos.dat"));
    // The archive holds a 19-byte nucleos.mdb, enough for the command to extract it and start the
    // reader.
    QVERIFY(ZipDePrueba(dat, { { QStringLiteral("nucleos.mdb"), QByteArray("\0\x01\0\0Standard Jet DB", 19) } }));
    Respondedor respondedor;
    respondedor.responderArchivo(dat);
    QWidget ventana;
    // The manual, open at its first page: it starts no command, and is read
    // while the import waits.
    TFManual manual;
    FManual = &manual;
    // The application path points at the build directory only while the manual opens, then back at
    // the base folder used by the import.
    store::setRutaAplicacion(QStringLiteral(SURCADOR_BUILD_DIR "/"));
    manual.Mostrar();
    QVERIFY(QTest::qWaitForWindowExposed(&manual));
    store::setRutaAplicacion(base.carpeta());
    QCOMPARE(manual.paginaActual(), 1);

    // While the import waits: a click on the main window is not taken, one on
    // the manual and one on "Cancelar" are.
    bool boton = false;
    int paginaDelManual = 0;
    QTimer pulsar;
    // Polls every 50 ms. Once a visible progress window exists, it clicks the manual's Button3,
    // records the page, checks the Cancelar button, clicks it and stops the timer, so all of this
    // happens once.
    QObject::connect(&pulsar, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<TFProgreso *>(w); p && p->isVisible()) {
                QTest::mouseClick(manual.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    manual.Button3->mapTo(&manual, manual.Button3->rect().center()));
                paginaDelManual = manual.paginaActual();
                boton = p->btnCancelar->text() == QStringLiteral("Cancelar") && p->btnCancelar->isVisible()
                    && p->rect().contains(p->btnCancelar->geometry());
                // As the window system delivers it: to the window first, then to the button.
                QTest::mouseClick(
                    p->windowHandle(), Qt::LeftButton, Qt::NoModifier, p->btnCancelar->geometry().center());
                pulsar.stop();
            }
    });
    pulsar.start(50);
    QElapsedTimer reloj;
    reloj.start();

    Button3Click(&ventana, base.db, base.estado);

    // Under 15 seconds shows that the cancel ended the wait well before the 60-second sleep.
    QVERIFY(reloj.elapsed() < 15000);
    QVERIFY(boton);
    // Page 2 means the manual took its click while the import was waiting.
    QCOMPARE(paginaDelManual, 2);
    QCOMPARE(respondedor.pedidos().size(), 2);
    QCOMPARE(respondedor.pedidos().last().titulo, QStringLiteral("Información"));
    QCOMPARE(respondedor.ultimoTexto(),
        QStringLiteral("Se canceló la importación de núcleos; los datos quedan como estaban."));
    QCOMPARE(ProgresosVivos(), 0);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(Instantanea(base.db) == antes);
    // Cancelling leaves no extracted nucleos file in the base folder.
    QCOMPARE(QDir(base.carpeta()).entryList({ QStringLiteral("nucleos*") }, QDir::Files), QStringList());
}

void TstMantenimientoNucleos::arranqueBorraLasCopiasQueQuedaron()
{
    // An import ended with the program leaves its copy of nucleos.mdb; the
    // next start removes it, and nothing that is not such a copy.
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra);
    // The copy's name has the nucleos-<twelve characters>.mdb form. A plain nucleos.mdb does not
    // match, so it must survive.
    const QString copia = base.carpeta() + QStringLiteral("nucleos-0123456789ab.mdb");
    const QString antigua = base.carpeta() + QStringLiteral("nucleos.mdb");
    for (const QString &ruta : { copia, antigua }) {
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    Respondedor respondedor;
    // Building and showing the main window on the base folder is what must clean up. The files are
    // checked after the window is exposed.
    TFMain ventana(base.carpeta());
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));

    QVERIFY(!QFile::exists(copia));
    QVERIFY(QFile::exists(antigua));
}

void TstMantenimientoNucleos::compactarAvisa()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra);
    Respondedor respondedor;

    // A successful compaction produces a single information message, and the connection is open
    // again afterwards.
    Compactardatos1Click(nullptr, base.db, base.estado);

    QCOMPARE(respondedor.pedidos().size(), 1);
    const ui::Pedido &aviso = respondedor.pedidos().first();
    QCOMPARE(aviso.titulo, QStringLiteral("Atención"));
    QCOMPARE(aviso.icono, QMessageBox::Information);
    QCOMPARE(aviso.botones, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(aviso.texto, QStringLiteral("La base de datos ha sido exitosamente reparada y compactada."));
    QVERIFY(base.estado.isOpen());
}

void TstMantenimientoNucleos::compactacionFallidaNoAvisaExito()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra);
    // A non-empty directory placed at the temporary file's path makes the compaction fail. It must
    // throw without showing the success message and still leave the connection open.
    QVERIFY(QDir().mkpath(base.carpeta() + QStringLiteral("surcador2temp.db/dentro")));
    Respondedor respondedor;

    QVERIFY_THROWS_EXCEPTION(store::ErrorBD, Compactardatos1Click(nullptr, base.db, base.estado));

    QVERIFY(respondedor.pedidos().isEmpty());
    QVERIFY(base.estado.isOpen());
}

// QTEST_MAIN creates the QApplication that the spy's filter and the windows need.
QTEST_MAIN(TstMantenimientoNucleos)
#include "tst_mantenimientonucleos.moc"
