#include "Fixture.h"
#include "Respondedor.h"
#include "app/Aplicacion.h"
#include "app/Ayuda.h"
#include "app/UAcercaDe.h"
#include "app/UMain.h"
#include "app/UManual.h"
#include "app/ZonaClic.h"
#include "store/Consulta.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

class TstManual : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void abreEnLaPrimeraPaginaYAvanza();
    void ventanaCentradaEnLaPantalla();
    void sinManualAvisaCadaVez();
    void verManualDosVecesDejaUnVisor();
    void f1AbreElCapituloDeLaVentana();
    void contextos();
    void f1SobreUnDialogoDaUnManualUsable_data();
    void f1SobreUnDialogoDaUnManualUsable();
    void acercaDeSeCierraConClicYEsc_data();
    void acercaDeSeCierraConClicYEsc();

private:
    QString paginaEsperada(int contexto) const;
};

void TstManual::init()
{
    // The manual the build typesets, beside the program.
    store::setRutaAplicacion(QStringLiteral(SURCADOR_BUILD_DIR "/"));
    FManual = new TFManual;
}

void TstManual::cleanup()
{
    delete FManual;
}

QString TstManual::paginaEsperada(int contexto) const
{
    QFile indice(QStringLiteral(SURCADOR_BUILD_DIR "/Ayuda/capitulos.txt"));
    if (!indice.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &linea : indice.readAll().split('\n')) {
        const QList<QByteArray> partes = linea.split(' ');
        if (partes.size() == 2 && partes[0].toInt() == contexto)
            return QString::fromLatin1(partes[1]);
    }
    return {};
}

void TstManual::abreEnLaPrimeraPaginaYAvanza()
{
    Respondedor respondedor;
    FManual->Mostrar();
    QVERIFY(FManual->isVisible());
    const int paginas = FManual->paginas();
    QVERIFY(paginas >= 6);
    QCOMPARE(FManual->lblPagina->text(), QStringLiteral("1 / %1").arg(paginas));
    QTest::mouseClick(FManual->Button3, Qt::LeftButton);
    QCOMPARE(FManual->lblPagina->text(), QStringLiteral("2 / %1").arg(paginas));
    QTest::mouseClick(FManual->Button4, Qt::LeftButton);
    QCOMPARE(FManual->paginaActual(), paginas);
    QTest::mouseClick(FManual->Button3, Qt::LeftButton); // past the end stays on the last
    QCOMPARE(FManual->paginaActual(), paginas);
    QTest::mouseClick(FManual->Button2, Qt::LeftButton);
    QCOMPARE(FManual->paginaActual(), paginas - 1);
    QTest::mouseClick(FManual->Button1, Qt::LeftButton);
    QCOMPARE(FManual->lblPagina->text(), QStringLiteral("1 / %1").arg(paginas));

    // Hidden and shown again, it starts over from the first page.
    QTest::mouseClick(FManual->Button4, Qt::LeftButton);
    FManual->hide();
    FManual->Mostrar();
    QCOMPARE(FManual->paginaActual(), 1);
    QVERIFY(respondedor.pedidos().isEmpty());
}

void TstManual::ventanaCentradaEnLaPantalla()
{
    // Restored from maximised, the viewer stands in the middle of the screen.
    QCOMPARE(FManual->size(), QSize(1016, 566));
    const QPoint centro = FManual->screen()->availableGeometry().center();
    QVERIFY((FManual->geometry().center() - centro).manhattanLength() <= 2);
}

void TstManual::sinManualAvisaCadaVez()
{
    QTemporaryDir sinAyuda;
    store::setRutaAplicacion(sinAyuda.path() + QLatin1Char('/'));
    Respondedor respondedor;
    for (int vez = 1; vez <= 2; ++vez) {
        FManual->Mostrar();
        QCOMPARE(respondedor.pedidos().size(), vez);
        const ui::Pedido &aviso = respondedor.pedidos().last();
        QCOMPARE(aviso.titulo, QStringLiteral("Error"));
        QCOMPARE(aviso.icono, QMessageBox::Critical);
        QCOMPARE(
            aviso.texto, QStringLiteral("Hay un error de instalación, no se encontró el archivo del manual de uso"));
        QVERIFY(FManual->isVisible());
        QVERIFY(FManual->lblPagina->text().isEmpty());
        QTest::mouseClick(FManual->Button3, Qt::LeftButton); // nothing to turn
        QCOMPARE(FManual->paginaActual(), 0);
        FManual->hide();
    }
}

void TstManual::verManualDosVecesDejaUnVisor()
{
    QTemporaryDir vacia;
    Respondedor respondedor;
    TFMain ventana(vacia.path());
    store::setRutaAplicacion(QStringLiteral(SURCADOR_BUILD_DIR "/"));
    ventana.Vermanual1->trigger();
    QVERIFY(FManual->isVisible());
    QTest::mouseClick(FManual->Button3, Qt::LeftButton);
    ventana.Vermanual1->trigger(); // already shown: only to the front, same page
    QCOMPARE(FManual->paginaActual(), 2);
    QCOMPARE(QApplication::topLevelWidgets().count(FManual), 1);
    QVERIFY(respondedor.pedidos().isEmpty());
}

void TstManual::f1AbreElCapituloDeLaVentana()
{
    QTemporaryDir vacia;
    Respondedor respondedor;
    TFMain ventana(vacia.path());
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    store::setRutaAplicacion(QStringLiteral(SURCADOR_BUILD_DIR "/"));
    Ayuda ayuda;
    qApp->installEventFilter(&ayuda);
    QTest::keyClick(&ventana, Qt::Key_F1);
    qApp->removeEventFilter(&ayuda);
    QVERIFY(FManual->isVisible());
    QVERIFY(!paginaEsperada(30).isEmpty());
    QCOMPARE(QString::number(FManual->paginaActual()), paginaEsperada(30));
    QCOMPARE(FManual->windowModality(), Qt::NonModal);
}

namespace {
// A click as the platform delivers it, so that a window blocked by a modal one
// does not get it.
void ClicEnVentana(QWidget *w)
{
    QWindow *ventana = w->window()->windowHandle();
    QTest::mouseClick(ventana, Qt::LeftButton, {}, w->mapTo(w->window(), w->rect().center()));
}
} // namespace

void TstManual::f1SobreUnDialogoDaUnManualUsable_data()
{
    QTest::addColumn<int>("antes"); // 0 hidden, 1 from the menu, 2 by F1 over the main window
    QTest::newRow("cerrado") << 0;
    QTest::newRow("abierto desde el menú") << 1;
    QTest::newRow("abierto con F1 sobre la ventana principal") << 2;
}

void TstManual::f1SobreUnDialogoDaUnManualUsable()
{
    QFETCH(int, antes);
    QTemporaryDir vacia;
    Respondedor respondedor;
    TFMain ventana(vacia.path());
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    store::setRutaAplicacion(QStringLiteral(SURCADOR_BUILD_DIR "/"));
    respondedor.limpiar(); // the main window has no store here; the manual needs none
    Ayuda ayuda;
    qApp->installEventFilter(&ayuda);
    if (antes == 1)
        ventana.Vermanual1->trigger();
    else if (antes == 2)
        QTest::keyClick(ventana.windowHandle(), Qt::Key_F1);
    QCOMPARE(FManual->isVisible(), antes != 0);

    // A modal dialog of the main window: F1 over it, then the manual is used.
    QDialog dialogo(&ventana);
    dialogo.resize(300, 200);
    bool mostrado = false, alFrente = false, cerradoConEsc = false, dialogoSigue = false;
    int pagina = 0, siguiente = 0, primera = 0;
    QTimer::singleShot(0, &dialogo, [&] {
        if (!QTest::qWaitForWindowExposed(&dialogo))
            return;
        QTest::keyClick(dialogo.windowHandle(), Qt::Key_F1);
        mostrado = FManual->isVisible();
        alFrente = QApplication::activeModalWidget() == FManual;
        pagina = FManual->paginaActual();
        if (!QTest::qWaitForWindowExposed(FManual))
            return;
        ClicEnVentana(FManual->Button3);
        siguiente = FManual->paginaActual();
        ClicEnVentana(FManual->Button1);
        primera = FManual->paginaActual();
        QTest::keyClick(FManual->windowHandle(), Qt::Key_Escape);
        cerradoConEsc = !FManual->isVisible();
        dialogoSigue = dialogo.isVisible();
        dialogo.reject();
    });
    dialogo.exec();
    qApp->removeEventFilter(&ayuda);
    QVERIFY(mostrado);
    QVERIFY(alFrente);
    QVERIFY(!paginaEsperada(30).isEmpty());
    QCOMPARE(QString::number(pagina), paginaEsperada(30)); // the dialog has the main window's chapter
    QCOMPARE(siguiente, pagina + 1);
    QCOMPARE(primera, 1);
    QVERIFY(cerradoConEsc);
    QVERIFY(dialogoSigue);
    // Back to a viewer that does not block the main window.
    ventana.Vermanual1->trigger();
    QCOMPARE(FManual->windowModality(), Qt::NonModal);
    QVERIFY(respondedor.pedidos().isEmpty());
}

void TstManual::contextos()
{
    QTemporaryDir vacia;
    Respondedor respondedor;
    TFMain ventana(vacia.path());
    QCOMPARE(Ayuda::ContextoDe(&ventana), 30);
    QCOMPARE(Ayuda::ContextoDe(ventana.imgSistema), 30);
    QWidget suelta;
    QCOMPARE(Ayuda::ContextoDe(&suelta), 0);
    // A window without a chapter of its own takes its owner's.
    QDialog hija(&ventana);
    QCOMPARE(Ayuda::ContextoDe(&hija), 30);
}

void TstManual::acercaDeSeCierraConClicYEsc_data()
{
    QTest::addColumn<int>("tecla"); // 0: a click
    QTest::addColumn<bool>("cierra");
    QTest::newRow("clic") << 0 << true;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << true;
    QTest::newRow("Enter") << int(Qt::Key_Return) << false;
    QTest::newRow("letra") << int(Qt::Key_A) << false;
    QTest::newRow("espacio") << int(Qt::Key_Space) << false;
}

void TstManual::acercaDeSeCierraConClicYEsc()
{
    QFETCH(int, tecla);
    QFETCH(bool, cierra);
    TfrmAcercaDe acerca;
    acerca.show();
    QVERIFY(QTest::qWaitForWindowExposed(&acerca));
    QCOMPARE(acerca.size(), QSize(499, 500));
    QVERIFY(acerca.windowFlags().testFlag(Qt::FramelessWindowHint));
    if (tecla == 0)
        QTest::mouseClick(&acerca, Qt::LeftButton, {}, QPoint(400, 60));
    else
        QTest::keyClick(&acerca, Qt::Key(tecla));
    QCOMPARE(acerca.isVisible(), !cierra);
}

int main(int argc, char *argv[])
{
    Aplicacion app(argc, argv);
    TstManual prueba;
    return QTest::qExec(&prueba, argc, argv);
}
#include "tst_manual.moc"
