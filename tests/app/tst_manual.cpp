#include "Fixture.h"
#include "Guion.h"
#include "Respondedor.h"
#include "analysis/ui/UNuevoAnalisis.h"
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
    void elManualYLosDialogosTomanEntrada_data();
    void elManualYLosDialogosTomanEntrada();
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
// A click and a key as the platform delivers them, so that a window blocked
// by a modal one does not get them. The click comes a second after the one
// before, as a person's next click does, not in the burst of the one that
// opened the window in front.
void ClicEnVentana(QWidget *w)
{
    QWindow *ventana = w->window()->windowHandle();
    QTest::mouseClick(ventana, Qt::LeftButton, {}, w->mapTo(w->window(), w->rect().center()), 1000);
}

void TeclaEnVentana(QWidget *w, Qt::Key tecla)
{
    QTest::keyClick(w->window()->windowHandle(), tecla);
}

// The key presses that reach a widget of each window.
class Teclas : public QObject {
public:
    Teclas() { qApp->installEventFilter(this); }
    ~Teclas() override { qApp->removeEventFilter(this); }
    int en(const QWidget *ventana) const { return m_teclas.value(ventana); }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::KeyPress && objeto->isWidgetType())
            ++m_teclas[static_cast<QWidget *>(objeto)->window()];
        return false;
    }

private:
    QHash<const QWidget *, int> m_teclas;
};

// The real modal windows the manual is read beside: as the program opens
// them, from the main window.
enum class Modal { Editor, AcercaDe, MensajeDelEditor };
} // namespace

void TstManual::elManualYLosDialogosTomanEntrada_data()
{
    QTest::addColumn<int>("modal");
    QTest::addColumn<int>("antes"); // 0 hidden, 1 from the menu, 2 by F1 over the main window
    QTest::addColumn<bool>("f1"); // F1 is pressed in the modal window
    QTest::addColumn<int>("contexto"); // of the modal window
    QTest::newRow("editor, F1 en él") << int(Modal::Editor) << 0 << true << 40;
    QTest::newRow("editor, manual abierto desde el menú") << int(Modal::Editor) << 1 << false << 40;
    QTest::newRow("editor, manual abierto desde el menú, F1 en él") << int(Modal::Editor) << 1 << true << 40;
    QTest::newRow("editor, manual abierto con F1, F1 en él") << int(Modal::Editor) << 2 << true << 40;
    QTest::newRow("acerca de, F1 en él") << int(Modal::AcercaDe) << 0 << true << 31;
    QTest::newRow("acerca de, manual abierto desde el menú") << int(Modal::AcercaDe) << 1 << false << 31;
    QTest::newRow("mensaje sobre el editor, F1 en él") << int(Modal::MensajeDelEditor) << 0 << true << 40;
    QTest::newRow("mensaje sobre el editor, manual abierto desde el menú")
        << int(Modal::MensajeDelEditor) << 1 << false << 40;
}

void TstManual::elManualYLosDialogosTomanEntrada()
{
    QFETCH(int, modal);
    QFETCH(int, antes);
    QFETCH(bool, f1);
    QFETCH(int, contexto);
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra);
    TFMain ventana(base.carpeta());
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    // The main window takes the folder of its store as the program's; the
    // manual is the one the build typeset.
    store::setRutaAplicacion(QStringLiteral(SURCADOR_BUILD_DIR "/"));
    Ayuda ayuda;
    qApp->installEventFilter(&ayuda);
    if (antes == 1)
        ventana.Vermanual1->trigger();
    else if (antes == 2)
        TeclaEnVentana(&ventana, Qt::Key_F1);
    QCOMPARE(FManual->isVisible(), antes != 0);
    if (antes != 0)
        QVERIFY(QTest::qWaitForWindowExposed(FManual));

    // The manual turns a page on a click and another on a key, and the
    // modal window in front takes a key; each step tells what failed.
    Teclas teclas;
    QStringList fallas;
    const auto usar = [&](QWidget *dialogo, const QString &cuando) {
        if (f1 && !FManual->isVisible()) {
            TeclaEnVentana(dialogo, Qt::Key_F1);
            if (!FManual->isVisible() || QString::number(FManual->paginaActual()) != paginaEsperada(contexto))
                fallas << cuando + QStringLiteral(": F1 no abrió el capítulo");
            if (!QTest::qWaitForWindowExposed(FManual))
                fallas << cuando + QStringLiteral(": el manual no se ve");
        }
        const int pagina = FManual->paginaActual();
        ClicEnVentana(FManual->Button3);

        if (FManual->paginaActual() != pagina + 1)
            fallas << cuando + QStringLiteral(": el manual no tomó el clic");
        FManual->Button1->setFocus();
        TeclaEnVentana(FManual, Qt::Key_Space);
        if (FManual->paginaActual() != 1)
            fallas << cuando + QStringLiteral(": el manual no tomó la tecla");
        const int antesDeLaTecla = teclas.en(dialogo);
        TeclaEnVentana(dialogo, Qt::Key_Shift);
        if (teclas.en(dialogo) == antesDeLaTecla)
            fallas << cuando + QStringLiteral(": la ventana modal no tomó la tecla");
        if (!dialogo->isVisible())
            fallas << cuando + QStringLiteral(": la ventana modal se cerró");
    };

    // Each modal window is closed by a click of its own.
    TfrmAcercaDe acercaDe;
    frmAcercaDe = &acercaDe;
    Guion guion;
    bool editorCerrado = false, acercaCerrado = false, mensajeCerrado = false;
    switch (Modal(modal)) {
    case Modal::Editor:
        guion.luego<TFNuevoAnalisis>([&](TFNuevoAnalisis *editor) {
            usar(editor, QStringLiteral("editor"));
            ClicEnVentana(editor->BCancelar);
            editorCerrado = !editor->isVisible();
        });
        ClicEnVentana(ventana.imgNuevo);
        break;
    case Modal::AcercaDe:
        guion.luego<TfrmAcercaDe>([&](TfrmAcercaDe *acerca) {
            usar(acerca, QStringLiteral("acerca de"));
            ClicEnVentana(acerca->Image1);
            acercaCerrado = !acerca->isVisible();
        });
        ventana.Acercade1->trigger();
        break;
    case Modal::MensajeDelEditor:
        // A box over the editor; once it is answered, the editor is in front
        // again and the manual still takes input beside it.
        guion
            .luego<TFNuevoAnalisis>([&](TFNuevoAnalisis *editor) {
                ClicEnVentana(editor->BGrafico);
                usar(editor, QStringLiteral("editor, después del mensaje"));
                ClicEnVentana(editor->BCancelar);
                editorCerrado = !editor->isVisible();
            })
            .luego<QMessageBox>([&](QMessageBox *caja) {
                usar(caja, QStringLiteral("mensaje"));
                ClicEnVentana(caja->button(QMessageBox::Ok));
                mensajeCerrado = !caja->isVisible();
            });
        ClicEnVentana(ventana.imgNuevo);
        break;
    }
    qApp->removeEventFilter(&ayuda);
    QVERIFY2(guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(QStringLiteral(", "))));
    QVERIFY(guion.completo());
    QVERIFY2(fallas.isEmpty(), qPrintable(fallas.join(QStringLiteral("; "))));
    QCOMPARE(editorCerrado, Modal(modal) != Modal::AcercaDe);
    QCOMPARE(acercaCerrado, Modal(modal) == Modal::AcercaDe);
    QCOMPARE(mensajeCerrado, Modal(modal) == Modal::MensajeDelEditor);

    // The viewer outlives the modal windows, still taking input, and Esc puts
    // it aside.
    QVERIFY(FManual->isVisible());
    ClicEnVentana(FManual->Button3);
    QCOMPARE(FManual->paginaActual(), 2);
    TeclaEnVentana(FManual, Qt::Key_Escape);
    QVERIFY(!FManual->isVisible());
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
