#include "analysis/ui/mapimg.h"
#include "app/Aplicacion.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Guion.h"
#include "ui/Dialogos.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

// The real dialogs, not the test seam: what the user reads on them is Spanish
// even on a desktop in another language (the program starts in English here).
class TstDialogos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void botonesDeMensajesEnEspaniol_data();
    void botonesDeMensajesEnEspaniol();
    void dialogoDeArchivoEnEspaniol();
    void menuDeEdicionEnEspaniol();
    void erroresDeBibliotecasEnUnaFraseEnEspaniol();
    void reintentarOSalir();
    void unMensajePorAccion();
};

namespace {

QString SinAtajo(QString texto)
{
    return texto.remove(QLatin1Char('&'));
}

// Runs accion on the next modal window shown, from the event loop that shows it.
void AlAparecer(std::function<void(QWidget *)> accion)
{
    auto *reloj = new QTimer;
    reloj->setInterval(5);
    QObject::connect(reloj, &QTimer::timeout, [reloj, accion] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        reloj->stop();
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
    textos.sort();
    return textos;
}

} // namespace

void TstDialogos::initTestCase()
{
    QVERIFY2(Aplicacion::TextosDeQtEnEspaniol(), "qtbase_es is not installed (qt6-translations-l10n)");
    QCOMPARE(QLocale::system().language(), QLocale::English);
}

void TstDialogos::botonesDeMensajesEnEspaniol_data()
{
    QTest::addColumn<int>("botones");
    QTest::addColumn<QStringList>("textos");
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
    AlAparecer([&](QWidget *w) {
        eraCaja = qobject_cast<QMessageBox *>(w) != nullptr;
        leidos = TextosDeBotones(w);
        w->close();
    });
    ui::Dialogos::mensaje(nullptr, QMessageBox::Information, QStringLiteral("Atención"), QStringLiteral("Prueba"),
        QMessageBox::StandardButtons(botones));
    QVERIFY(eraCaja);
    QCOMPARE(leidos, textos);
}

void TstDialogos::dialogoDeArchivoEnEspaniol()
{
    QTemporaryDir carpeta;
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
        if (auto *etiqueta = dialogo->findChild<QLabel *>(QStringLiteral("lookInLabel")))
            buscarEn = etiqueta->text();
        // Choosing a file that exists asks before replacing it.
        AlAparecer([&](QWidget *caja) {
            pregunta = static_cast<QMessageBox *>(caja)->text();
            botonesPregunta = TextosDeBotones(caja);
            static_cast<QMessageBox *>(caja)->done(QMessageBox::No);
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

void TstDialogos::menuDeEdicionEnEspaniol()
{
    QLineEdit campo(QStringLiteral("texto"));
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
        mapa.LoadPicture(QStringLiteral("/no/existe/region.png"));
        QFAIL("a missing picture must fail");
    } catch (const store::ErrorBD &e) {
        QVERIFY2(e.texto().startsWith(QStringLiteral("No se puede leer la imagen \"/no/existe/region.png\"")),
            qPrintable(e.texto()));
        QVERIFY2(!e.texto().contains(QStringLiteral("not found")), qPrintable(e.texto()));
    }

    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath(QStringLiteral("surcador2.db"));
    store::EjecutarGuion(archivo,
        QStringLiteral("CREATE TABLE Estado (AnalisisId INTEGER, PrecioTrigo REAL, RegionId INTEGER);"
                       "INSERT INTO Estado VALUES (0, 0, 1);"));
    store::Database db;
    db.setArchivo(archivo);
    db.conectar();
    db.EjecutarConsulta(QStringLiteral("PRAGMA query_only = ON"));
    try {
        db.EjecutarConsulta(QStringLiteral("UPDATE Estado SET RegionId = 2"));
        QFAIL("a write on a read-only store must fail");
    } catch (const store::ErrorBD &e) {
        QCOMPARE(e.texto(),
            QStringLiteral(
                "No se pudieron guardar los cambios en la base de datos \"%1\": el archivo es de sólo lectura "
                "o no tiene permiso para modificarlo (attempt to write a readonly database)")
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
    for (const int tecla : { int(Qt::Key_Return), int(Qt::Key_Escape) }) {
        QStringList leidos;
        AlAparecer([&](QWidget *w) {
            leidos = TextosDeBotones(w);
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
    ui::Dialogos::setRespondedor([&](const ui::Pedido &p) {
        textos.append(p.texto);
        return ui::Respuesta {};
    });
    const auto fin = qScopeGuard([] { ui::Dialogos::setRespondedor({}); });
    ui::Dialogos::mensajeAlSoltar(QMessageBox::Warning, QStringLiteral("Atención"), QStringLiteral("Primero"));
    ui::Dialogos::falloAlSoltar(QStringLiteral("Segundo"));
    QVERIFY(textos.isEmpty()); // after the event that asked for them
    QTRY_COMPARE(textos, QStringList { QStringLiteral("Primero") });
    QTest::qWait(20);
    QCOMPARE(textos.size(), 1);
    ui::Dialogos::falloAlSoltar(QStringLiteral("Tercero"));
    QTRY_COMPARE(textos, (QStringList { QStringLiteral("Primero"), QStringLiteral("Tercero.") }));
}

int main(int argc, char *argv[])
{
    // A desktop in English.
    qputenv("LC_ALL", "en_US.UTF-8");
    qputenv("LANG", "en_US.UTF-8");
    qputenv("LANGUAGE", "en");
    Aplicacion app(argc, argv);
    TstDialogos prueba;
    return QTest::qExec(&prueba, argc, argv);
}
#include "tst_dialogos.moc"
