/*
 * Tests that the program's real dialogs show Spanish text although the system locale is English.
 * main sets English variables before building Aplicacion, and initTestCase checks that Qt's
 * Spanish catalog is installed and that the system language is English. It then installs a
 * recording translator that notes every text neither Spanish catalog translates, and init clears
 * that record before each test. Modal windows are driven through AlAparecer, which polls from
 * inside the dialog's own event loop and hands the window to a lambda. The lambda reads the
 * window's texts and then closes it, so the blocking call that opened it returns and the checks
 * can run.
 */
#include "analysis/ui/mapimg.h"
#include "app/Aplicacion.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Guion.h"
#include "ui/Dialogos.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>
#include <functional>

namespace {

// Every text Qt asks for while it is installed, that neither of the
// translations the program installs has: what the user would read in English.
class TextosSinTraducir : public QTranslator {
public:
    bool cargar()
    {
        // The && skips loading the program's catalog if qtbase_es fails; either failure makes
        // cargar return false, which initTestCase checks.
        return m_qt.load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
            && m_propia.load(QStringLiteral(":/traducciones/surcador_es.qm"));
    }
    QStringList faltan() const
    {
        // Copies the set into a sorted list so a failure message lists missing texts in a stable
        // order.
        QStringList lista(m_faltan.cbegin(), m_faltan.cend());
        lista.sort();
        return lista;
    }
    // Called from init, so each test reports only the texts asked for during that test.
    void olvidar() { m_faltan.clear(); }

    // Asks both held catalogs, passing n for plural forms; a null from both records the text as
    // "context: source", e.g. "QFileDialog: Look in:". It always returns a null string, so Qt goes
    // on to the other installed translators and what is shown does not change.
    QString translate(const char *contexto, const char *texto, const char *aclaracion, int n) const override
    {
        if (m_qt.translate(contexto, texto, aclaracion, n).isNull()
            && m_propia.translate(contexto, texto, aclaracion, n).isNull())
            m_faltan.insert(QStringLiteral("%1: %2").arg(QLatin1String(contexto), QString::fromUtf8(texto)));
        return {};
    }
    // This object loads no file of its own; answering false keeps it counted as a translator that
    // holds texts.
    bool isEmpty() const override { return false; }

private:
    // The two catalogs are only consulted here and are never installed by this class.
    QTranslator m_qt;
    QTranslator m_propia;
    // Mutable because translate is const and must still record what it misses.
    mutable QSet<QString> m_faltan;
};

} // namespace

// The real dialogs, not the test seam: what the user reads on them is Spanish
// even on a desktop in another language (the program starts in English here).
class TstDialogos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void botonesDeMensajesEnEspaniol_data();
    void botonesDeMensajesEnEspaniol();
    void dialogoDeArchivoEnEspaniol();
    void tiposDeArchivoEnEspaniol();
    void carpetaDeLosDialogosDeArchivo();
    void dialogoDeImpresionEnEspaniol();
    void vistaPreviaEnEspaniol();
    void menuDeEdicionEnEspaniol();
    void erroresDeBibliotecasEnUnaFraseEnEspaniol();
    void reintentarOSalir();
    void unMensajePorAccion();

private:
    // Installed in initTestCase and never removed, so it watches every test in the run.
    TextosSinTraducir m_sinTraducir;
};

namespace {

QString SinAtajo(QString texto)
{
    // Strips mnemonic markers, so "&Aceptar" compares as "Aceptar".
    return texto.remove(QLatin1Char('&'));
}

// Runs accion on the next modal window shown, from the event loop that shows it.
void AlAparecer(std::function<void(QWidget *)> accion)
{
    // Created before the dialog is shown, because the call that shows it blocks; its timeouts are
    // then delivered by the dialog's nested event loop.
    auto *reloj = new QTimer;
    reloj->setInterval(5);
    QObject::connect(reloj, &QTimer::timeout, [reloj, accion] {
        QWidget *modal = QApplication::activeModalWidget();
        // Keeps polling every 5 ms until a modal window exists and is visible.
        if (!modal || !modal->isVisible())
            return;
        // Stopped before accion runs, so a nested AlAparecer or a second modal window opened by
        // accion is not caught by this timer again.
        reloj->stop();
        // deleteLater defers deletion until control is back in the event loop, since the timer is
        // still emitting when this runs.
        reloj->deleteLater();
        accion(modal);
    });
    reloj->start();
}

QStringList TextosDeBotones(QWidget *ventana)
{
    QStringList textos;
    for (QAbstractButton *b : ventana->findChildren<QAbstractButton *>())
        if (b->isVisible() && !b->text().isEmpty())
            textos.append(SinAtajo(b->text()));
    // Sorted so the result does not depend on layout order: Yes and No give "No", "Sí".
    textos.sort();
    return textos;
}

// What a window shows in words: buttons, labels, frames' titles, tabs and
// list items, of the widgets the user can see.
QStringList TextosVisibles(QWidget *ventana)
{
    QStringList textos;
    for (QWidget *w : ventana->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        // Each widget adds at most one kind of text, chosen by the first cast that matches.
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            textos.append(SinAtajo(b->text()));
        else if (auto *l = qobject_cast<QLabel *>(w))
            textos.append(SinAtajo(l->text()));
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            textos.append(g->title());
        else if (auto *p = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < p->count(); ++i)
                textos.append(SinAtajo(p->tabText(i)));
        else if (auto *c = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < c->count(); ++i)
                textos.append(c->itemText(i));
        // Tooltips are added for any visible widget, whatever its kind.
        if (!w->toolTip().isEmpty())
            textos.append(w->toolTip());
    }
    // Drops the empty strings left by buttons and labels without text.
    textos.removeAll(QString());
    return textos;
}

// The texts of every page of every tab of a window, each page shown in turn.
QStringList TextosDeTodasLasPaginas(QWidget *ventana)
{
    // The page shown now is read first, then each page of each visible tab widget is made current
    // and read again, because widgets on hidden pages are invisible and TextosVisibles skips them.
    QStringList textos = TextosVisibles(ventana);
    for (QTabWidget *pestanias : ventana->findChildren<QTabWidget *>()) {
        if (!pestanias->isVisible())
            continue;
        for (int i = 0; i < pestanias->count(); ++i) {
            // Leaves each tab widget on its last page.
            pestanias->setCurrentIndex(i);
            textos += TextosVisibles(ventana);
        }
    }
    // Every pass re-reads everything outside the tabs, so repeats are removed.
    textos.removeDuplicates();
    return textos;
}

} // namespace

void TstDialogos::initTestCase()
{
    // Stops the run early if Qt's Spanish catalog is missing, since every Spanish check would fail
    // for that reason alone.
    QVERIFY2(Aplicacion::TextosDeQtEnEspaniol(), "qtbase_es is not installed (qt6-translations-l10n)");
    // Confirms the environment set in main took effect, so any Spanish seen comes from the program
    // and not from the desktop.
    QCOMPARE(QLocale::system().language(), QLocale::English);
    QVERIFY(m_sinTraducir.cargar());
    // Asked before the program's translations: it sees every text Qt asks for.
    qApp->installTranslator(&m_sinTraducir);
}

void TstDialogos::init()
{
    // Clears texts recorded by earlier tests.
    m_sinTraducir.olvidar();
}

void TstDialogos::botonesDeMensajesEnEspaniol_data()
{
    // Buttons travel as int and are turned back into StandardButtons in the test.
    QTest::addColumn<int>("botones");
    QTest::addColumn<QStringList>("textos");
    // Expected texts are listed sorted, as TextosDeBotones returns them: "Aceptar" before
    // "Cancelar".
    QTest::newRow("aviso") << int(QMessageBox::Ok) << QStringList { "Aceptar" };
    QTest::newRow("pregunta") << int(QMessageBox::Yes | QMessageBox::No) << QStringList { "No", "Sí" };
    QTest::newRow("con cancelar") << int(QMessageBox::Ok | QMessageBox::Cancel)
                                  << QStringList { "Aceptar", "Cancelar" };
}

void TstDialogos::botonesDeMensajesEnEspaniol()
{
    QFETCH(int, botones);
    QFETCH(QStringList, textos);
    QStringList leidos;
    bool eraCaja = false;
    // Registered before mensaje, which blocks until the box closes.
    AlAparecer([&](QWidget *w) {
        eraCaja = qobject_cast<QMessageBox *>(w) != nullptr;
        leidos = TextosDeBotones(w);
        // Closing the box lets mensaje return.
        w->close();
    });
    ui::Dialogos::mensaje(nullptr, QMessageBox::Information, QStringLiteral("Atención"), QStringLiteral("Prueba"),
        QMessageBox::StandardButtons(botones));
    // Shows that the program used a QMessageBox and not some other window.
    QVERIFY(eraCaja);
    QCOMPARE(leidos, textos);
}

void TstDialogos::dialogoDeArchivoEnEspaniol()
{
    QTemporaryDir carpeta;
    // An existing file, so choosing it makes the dialog ask before replacing it.
    const QString existente = carpeta.filePath(QStringLiteral("informe.pdf"));
    {
        QFile f(existente);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QStringList botones;
    QString buscarEn;
    QString pregunta;
    QStringList botonesPregunta;
    AlAparecer([&](QWidget *w) {
        auto *dialogo = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialogo);
        botones = TextosDeBotones(dialogo->findChild<QDialogButtonBox *>());
        // If Qt's label is not found, buscarEn stays empty and the comparison below fails.
        if (auto *etiqueta = dialogo->findChild<QLabel *>(QStringLiteral("lookInLabel")))
            buscarEn = etiqueta->text();
        // Choosing a file that exists asks before replacing it.
        AlAparecer([&](QWidget *caja) {
            // The nested handler is registered before accept, because accept opens the overwrite
            // question from inside its own call.
            pregunta = static_cast<QMessageBox *>(caja)->text();
            botonesPregunta = TextosDeBotones(caja);
            // Answering No keeps the file dialog open.
            static_cast<QMessageBox *>(caja)->done(QMessageBox::No);
            // Queued with a zero delay so the file dialog is rejected only after the question's
            // loop has ended; guardarArchivo then returns an empty string.
            QTimer::singleShot(0, dialogo, &QDialog::reject);
        });
        dialogo->selectFile(existente);
        static_cast<QDialog *>(dialogo)->accept(); // as its "Guardar" button does
    });
    const QString elegido = ui::Dialogos::guardarArchivo(nullptr, QStringLiteral("Guardar informe"),
        QStringLiteral("Documentos PDF (*.pdf)"), QStringLiteral("pdf"),
        carpeta.filePath(QStringLiteral("informe.pdf")));
    QVERIFY(elegido.isEmpty());
    QCOMPARE(botones, (QStringList { "Cancelar", "Guardar" }));
    QCOMPARE(buscarEn, QStringLiteral("Ver en:"));
    QVERIFY2(pregunta.contains(QStringLiteral("ya existe")), qPrintable(pregunta));
    QCOMPARE(botonesPregunta, (QStringList { "No", "Sí" }));
}

// The type column of the file dialogs: a folder and a PDF file.
void TstDialogos::tiposDeArchivoEnEspaniol()
{
    // The names of file types come in the language of Qt's default locale,
    // which the program sets to its own, Spanish, at start-up.
    const QLocale anterior;
    // Spanish (Argentina) becomes the default locale for this test only; it is restored before the
    // comparisons so a failed one cannot leave it set.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    QTemporaryDir carpeta;
    // A folder and a PDF, the two rows whose type is read.
    QVERIFY(QDir(carpeta.path()).mkdir(QStringLiteral("informes")));
    {
        QFile f(carpeta.filePath(QStringLiteral("campaña.pdf")));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QStringList tipos;
    QStringList columnas;
    AlAparecer([&](QWidget *w) {
        // The guard rejects the dialog however the lambda ends, including an early return from a
        // failed QVERIFY.
        const auto cerrar = qScopeGuard([w] { static_cast<QDialog *>(w)->reject(); });
        auto *modelo = w->findChild<QFileSystemModel *>();
        QVERIFY(modelo);
        const QModelIndex raiz = modelo->index(carpeta.path());
        // The model fills in the background, so this waits until both entries are listed.
        QTRY_COMPARE(modelo->rowCount(raiz), 2);
        for (const char *nombre : { "informes", "campaña.pdf" })
            tipos.append(modelo->index(carpeta.filePath(QString::fromUtf8(nombre)), 2).data().toString());
        for (int c = 0; c < modelo->columnCount(raiz); ++c)
            columnas.append(modelo->headerData(c, Qt::Horizontal).toString());
    });
    ui::Dialogos::guardarArchivo(nullptr, QStringLiteral("Guardar informe"), QStringLiteral("Documentos PDF (*.pdf)"),
        QStringLiteral("pdf"), carpeta.filePath(QStringLiteral("informe.pdf")));
    QLocale::setDefault(anterior);
    QCOMPARE(tipos, (QStringList { "Carpeta", "documento PDF" }));
    QCOMPARE(columnas, (QStringList { "Nombre", "Tamaño", "Tipo", "Última modificación" }));
    // Any untranslated text asked for while the dialog was open fails the test, listing one text
    // per line.
    QVERIFY2(m_sinTraducir.faltan().isEmpty(), qPrintable(m_sinTraducir.faltan().join(QLatin1Char('\n'))));
}

// A dialog whose caller names no folder opens where the user last chose a
// file, at first in their documents: never in the working folder, which may
// be the program's own.
void TstDialogos::carpetaDeLosDialogosDeArchivo()
{
    QTemporaryDir trabajo;
    QTemporaryDir elegida;
    const QString anterior = QDir::currentPath();
    // The working folder becomes a temporary one, so the test can tell whether a dialog opened
    // there; the guard restores it even if a check fails.
    QDir::setCurrent(trabajo.path());
    const auto volver = qScopeGuard([&anterior] { QDir::setCurrent(anterior); });

    QString abierta;
    // Used for both dialogs whose starting folder is read; rejecting returns an empty path.
    auto verCarpeta = [&abierta](QWidget *w) {
        abierta = static_cast<QFileDialog *>(w)->directory().absolutePath();
        static_cast<QDialog *>(w)->reject();
    };
    AlAparecer(verCarpeta);
    QVERIFY(ui::Dialogos::guardarArchivo(nullptr, QStringLiteral("Exportar a PDF"),
        QStringLiteral("Archivo PDF (*.pdf)"), QStringLiteral("pdf"), {}, false)
                .isEmpty());
    // With no folder given and none chosen yet, the dialog starts in carpetaInicial.
    QCOMPARE(abierta, QDir(ui::Dialogos::carpetaInicial()).absolutePath());
    QVERIFY(abierta != QDir(trabajo.path()).absolutePath());

    const QString archivo = QDir(elegida.path()).absoluteFilePath(QStringLiteral("informe.pdf"));
    // Choosing a file in a second temporary folder returns its full path and makes that folder the
    // one remembered.
    AlAparecer([&archivo](QWidget *w) {
        static_cast<QFileDialog *>(w)->selectFile(archivo);
        static_cast<QDialog *>(w)->accept();
    });
    QCOMPARE(ui::Dialogos::guardarArchivo(nullptr, QStringLiteral("Exportar a PDF"),
                 QStringLiteral("Archivo PDF (*.pdf)"), QStringLiteral("pdf"), {}, false),
        archivo);

    AlAparecer(verCarpeta);
    // A later dialog of another kind, also given no folder, opens in the folder of that last
    // choice.
    QVERIFY(ui::Dialogos::abrirArchivo(nullptr, QStringLiteral("Recuperar"), QStringLiteral("backups datos (*.zip)"))
                .isEmpty());
    QCOMPARE(abierta, QDir(elegida.path()).absolutePath());
}

// Qt's print dialog with its options open, its printer properties, and the
// message about a page list it cannot read.
void TstDialogos::dialogoDeImpresionEnEspaniol()
{
    QPrinter impresora;
    QPrintDialog dialogo(&impresora);
    dialogo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
    QPushButton *opciones = nullptr;
    // The options button is found by its ">>" ending, whatever the language of its text.
    for (QPushButton *b : dialogo.findChildren<QPushButton *>())
        if (b->text().endsWith(QLatin1String(">>")))
            opciones = b;
    QVERIFY(opciones);
    QCOMPARE(SinAtajo(opciones->text()), QStringLiteral("Opciones >>"));
    QTest::mouseClick(opciones, Qt::LeftButton);
    // The text flips to "<<" after the click; QTRY waits for the options to open.
    QTRY_COMPARE(SinAtajo(opciones->text()), QStringLiteral("Opciones <<"));
    // The options sit on tab pages, so every page is read.
    const QStringList textos = TextosDeTodasLasPaginas(&dialogo);
    for (const char *esperado : { "Copias", "Opciones", "Páginas", "Impresión a doble faz", "Desactivada",
             "Encuadernación por el lado largo", "Encuadernación por el lado corto" })
        QVERIFY2(textos.contains(QString::fromUtf8(esperado)), esperado);
    // The page-list field is found by its Qt object name, not by its text.
    auto *paginas = dialogo.findChild<QLineEdit *>(QStringLiteral("pagesLineEdit"));
    QVERIFY(paginas);
    QVERIFY2(
        paginas->toolTip().startsWith(QStringLiteral("Indique páginas o intervalos")), qPrintable(paginas->toolTip()));

    QStringList propiedades;
    // Registered before the click, which opens the properties window as a modal dialog and returns
    // only once it closes.
    AlAparecer([&](QWidget *w) {
        const auto cerrar = qScopeGuard([w] { static_cast<QDialog *>(w)->reject(); });
        propiedades = TextosDeTodasLasPaginas(w);
    });
    auto *botonPropiedades = dialogo.findChild<QPushButton *>(QStringLiteral("properties"));
    QVERIFY(botonPropiedades);
    QTest::mouseClick(botonPropiedades, Qt::LeftButton);
    QVERIFY2(propiedades.contains(QStringLiteral("Avanzado")), qPrintable(propiedades.join(QLatin1Char('|'))));
    QVERIFY(propiedades.contains(QStringLiteral("Página")));

    // A page list that does not read.
    dialogo.findChild<QRadioButton *>(QStringLiteral("pagesRadioButton"))->setChecked(true);
    // An open range that cannot be read as a page list.
    paginas->setText(QStringLiteral("3-"));
    QString titulo;
    QString aviso;
    // The warning opens from inside accept, so the handler must be waiting first.
    AlAparecer([&](QWidget *w) {
        const auto cerrar = qScopeGuard([w] { static_cast<QDialog *>(w)->reject(); });
        QVERIFY(qobject_cast<QMessageBox *>(w));
        titulo = w->windowTitle();
        aviso = static_cast<QMessageBox *>(w)->text();
    });
    dialogo.accept(); // as its "Imprimir" button does
    QCOMPARE(titulo, QStringLiteral("Páginas mal indicadas"));
    QVERIFY2(aviso.startsWith(QStringLiteral("«3-» no está bien escrito")), qPrintable(aviso));
    // Still visible, so accept refused the page list instead of closing the dialog.
    QVERIFY(dialogo.isVisible());
    dialogo.reject();
    QVERIFY2(m_sinTraducir.faltan().isEmpty(), qPrintable(m_sinTraducir.faltan().join(QLatin1Char('\n'))));
}

// The preview the reports open in, from which the user prints.
void TstDialogos::vistaPreviaEnEspaniol()
{
    QPrinter impresora;
    QPrintPreviewDialog vista(&impresora);
    vista.show();
    QVERIFY(QTest::qWaitForWindowExposed(&vista));
    QStringList acciones;
    // Action texts are compared as they are, shortcut markers included.
    for (QAction *a : vista.findChildren<QAction *>())
        if (!a->text().isEmpty())
            acciones.append(a->text());
    for (const char *esperada : { "Imprimir", "Configuración de página", "Ajustar ancho", "Página siguiente" })
        QVERIFY2(acciones.contains(QString::fromUtf8(esperada)), esperada);
    vista.reject();
    QVERIFY2(m_sinTraducir.faltan().isEmpty(), qPrintable(m_sinTraducir.faltan().join(QLatin1Char('\n'))));
}

void TstDialogos::menuDeEdicionEnEspaniol()
{
    QLineEdit campo(QStringLiteral("texto"));
    // createStandardContextMenu hands the menu to the caller, so the unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(campo.createStandardContextMenu());
    QStringList textos;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            textos.append(SinAtajo(a->text()).section(QLatin1Char('\t'), 0, 0));
    QCOMPARE(textos.first(), QStringLiteral("Deshacer"));
    QCOMPARE(textos.last(), QStringLiteral("Seleccionar todo"));
    QVERIFY(textos.contains(QStringLiteral("Pegar")));
}

// What a library says of a failure reaches the user inside a Spanish
// sentence that names the file; its own words are Spanish where Qt has them.
void TstDialogos::erroresDeBibliotecasEnUnaFraseEnEspaniol()
{
    TMapImage mapa;
    try {
        // A missing picture must throw ErrorBD whose text is a Spanish sentence naming the file.
        mapa.LoadPicture(QStringLiteral("/no/existe/region.png"));
        QFAIL("a missing picture must fail");
    } catch (const store::ErrorBD &e) {
        QVERIFY2(e.texto().startsWith(QStringLiteral("No se puede leer la imagen \"/no/existe/region.png\"")),
            qPrintable(e.texto()));
        // The library's own English wording must not appear in that text.
        QVERIFY2(!e.texto().contains(QStringLiteral("not found")), qPrintable(e.texto()));
    }

    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath(QStringLiteral("surcador2.db"));
    // A store with one Estado row whose RegionId is 1.
    store::EjecutarGuion(archivo,
        QStringLiteral("CREATE TABLE Estado (AnalisisId INTEGER, PrecioTrigo REAL, RegionId INTEGER);"
                       "INSERT INTO Estado VALUES (0, 0, 1);"));
    store::Database db;
    db.setArchivo(archivo);
    db.conectar();
    // query_only makes SQLite refuse every write on this connection.
    db.EjecutarConsulta(QStringLiteral("PRAGMA query_only = ON"));
    try {
        db.EjecutarConsulta(QStringLiteral("UPDATE Estado SET RegionId = 2"));
        QFAIL("a write on a read-only store must fail");
    } catch (const store::ErrorBD &e) {
        // The refused write is reported in one Spanish sentence that names the file.
        QCOMPARE(e.texto(),
            QStringLiteral(
                "No se pudieron guardar los cambios en la base de datos \"%1\": el archivo es de sólo lectura "
                "o no tiene permiso para modificarlo")
                .arg(archivo));
    }
    QCOMPARE(db.revisarEscritura().isEmpty(), false);
    QVERIFY(db.soloLectura());
    db.EjecutarConsulta(QStringLiteral("PRAGMA query_only = OFF"));
    QCOMPARE(db.revisarEscritura(), QString());
    QVERIFY(!db.soloLectura());
    QCOMPARE(db.escalar(QStringLiteral("SELECT RegionId FROM Estado")).toInt(), 1); // the try wrote nothing
}

// The question asked while another program holds the store: its buttons say
// what they do; Esc leaves.
void TstDialogos::reintentarOSalir()
{
    // Return must answer retry (true) and Escape must leave (false); both keys are tried in turn.
    for (const int tecla : { int(Qt::Key_Return), int(Qt::Key_Escape) }) {
        QStringList leidos;
        AlAparecer([&](QWidget *w) {
            leidos = TextosDeBotones(w);
            // The key goes to the box itself, as the user's keyboard would.
            QTest::keyClick(w, Qt::Key(tecla));
        });
        const bool reintentar
            = ui::Dialogos::reintentar(nullptr, QStringLiteral("Atención"), QStringLiteral("Otro programa la usa."));
        QCOMPARE(leidos, (QStringList { "Reintentar", "Salir" }));
        QCOMPARE(reintentar, tecla == Qt::Key_Return);
    }
}

// Messages met while one action is handled make one box: the first; once it
// has been shown, the next action has its own.
void TstDialogos::unMensajePorAccion()
{
    QStringList textos;
    // The responder stands in for the message box and records each text; the guard sets it back to
    // empty so later tests get real boxes.
    ui::Dialogos::setRespondedor([&](const ui::Pedido &p) {
        textos.append(p.texto);
        return ui::Respuesta {};
    });
    const auto fin = qScopeGuard([] { ui::Dialogos::setRespondedor({}); });
    // Both messages are raised while handling one action; neither is shown right away.
    ui::Dialogos::mensajeAlSoltar(QMessageBox::Warning, QStringLiteral("Atención"), QStringLiteral("Primero"));
    ui::Dialogos::falloAlSoltar(QStringLiteral("Segundo"));
    QVERIFY(textos.isEmpty()); // after the event that asked for them
    // Only the first of them arrives.
    QTRY_COMPARE(textos, QStringList { QStringLiteral("Primero") });
    // Gives a dropped second message time to show up; the count staying at 1 proves it was
    // dropped.
    QTest::qWait(20);
    QCOMPARE(textos.size(), 1);
    ui::Dialogos::falloAlSoltar(QStringLiteral("Tercero"));
    // A new action after the first box was shown gets its own message; falloAlSoltar ends
    // "Tercero" with a period.
    QTRY_COMPARE(textos, (QStringList { QStringLiteral("Primero"), QStringLiteral("Tercero.") }));
}

int main(int argc, char *argv[])
{
    // A desktop in English.
    qputenv("LC_ALL", "en_US.UTF-8");
    // Set before Aplicacion is built, so the program starts with an English system locale.
    qputenv("LANG", "en_US.UTF-8");
    qputenv("LANGUAGE", "en");
    // Aplicacion instead of QTEST_MAIN, so the program's own start-up runs before any test.
    Aplicacion app(argc, argv);
    TstDialogos prueba;
    return QTest::qExec(&prueba, argc, argv);
}
#include "tst_dialogos.moc"
