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
