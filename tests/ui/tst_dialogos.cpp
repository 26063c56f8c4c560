#include "app/Aplicacion.h"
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
