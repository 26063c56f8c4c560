// F1 must put the reader on the chapter of the window in front: for every help
// context, and for every window that F1 is pressed in, the page the manual
// viewer opens must begin with that chapter's heading as printed in the PDF
// that the build typesets.
#include "Fixture.h"
#include "Respondedor.h"
#include "analysis/ui/UABMAnalisis.h"
#include "analysis/ui/UEscenario.h"
#include "analysis/ui/UEscenarioNucleo.h"
#include "analysis/ui/UEscenarioPaisaje.h"
#include "analysis/ui/UNuevoAnalisis.h"
#include "app/Aplicacion.h"
#include "app/Ayuda.h"
#include "app/UMain.h"
#include "app/UManual.h"
#include "charts/ui/UCambioTitulo.h"
#include "charts/ui/UEjes.h"
#include "charts/ui/UGrafico.h"
#include "charts/ui/UNDispReferencia.h"
#include "store/Consulta.h"

#include <QPdfDocument>
#include <QPdfSelection>
#include <QtTest>
#include <memory>

namespace {

const QString kInicio = QStringLiteral("Surcador 2: manual de uso");
const QString kPrincipal = QStringLiteral("La ventana principal");
const QString kLista = QStringLiteral("Análisis anteriores");
const QString kEditor = QStringLiteral("El editor de análisis");
const QString kEscenario = QStringLiteral("El diálogo de escenario");
const QString kGrafico = QStringLiteral("La ventana de gráficos");

// The windows F1 is pressed in, each made as the program makes it: the
// dialogs of a window are its children.
enum class Ventana { Principal, Lista, Editor, Escenario, MapaRegion, MapaNucleo, Grafico, Ejes, Titulos, CalculoN };

} // namespace

class TstCapitulosManual : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cadaContextoAbreSuCapitulo_data();
    void cadaContextoAbreSuCapitulo();
    void f1AbreElCapituloDeCadaVentana_data();
    void f1AbreElCapituloDeCadaVentana();
    void cadaCapituloComienzaEnUnaPagina();

private:
    // The first line printed on a page of the typeset manual, from 1.
    QString encabezado(int pagina) const;
    QPdfDocument m_pdf;
};

void TstCapitulosManual::initTestCase()
{
    QCOMPARE(m_pdf.load(QStringLiteral(SURCADOR_BUILD_DIR "/Ayuda/MANUAL SURCADOR.pdf")), QPdfDocument::Error::None);
}

void TstCapitulosManual::init()
{
    store::setRutaAplicacion(QStringLiteral(SURCADOR_BUILD_DIR "/"));
    FManual = new TFManual;
}

void TstCapitulosManual::cleanup()
{
    delete FManual;
}

QString TstCapitulosManual::encabezado(int pagina) const
{
    auto *pdf = const_cast<QPdfDocument *>(&m_pdf);
    const QStringList lineas = pdf->getAllText(pagina - 1).text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The typesetter may join "fi" into one ligature glyph: the text is read
    // with such letters apart.
    for (const QString &linea : lineas)
        if (!linea.trimmed().isEmpty())
            return linea.trimmed().normalized(QString::NormalizationForm_KC);
    return {};
}

void TstCapitulosManual::cadaContextoAbreSuCapitulo_data()
{
    QTest::addColumn<int>("contexto");
    QTest::addColumn<QString>("capitulo");
    QTest::newRow("30 ventana principal") << 30 << kPrincipal;
    QTest::newRow("40 editor") << 40 << kEditor;
    QTest::newRow("50 lista") << 50 << kLista;
    QTest::newRow("180 escenario") << 180 << kEscenario;
    QTest::newRow("190 gráficos") << 190 << kGrafico;
    QTest::newRow("ninguno") << 0 << kInicio;
    QTest::newRow("desconocido") << 999 << kInicio;
}

void TstCapitulosManual::cadaContextoAbreSuCapitulo()
{
    QFETCH(int, contexto);
    QFETCH(QString, capitulo);
    Respondedor respondedor;
    FManual->MostrarCapitulo(contexto);
    QVERIFY(respondedor.pedidos().isEmpty());
    QVERIFY(FManual->paginaActual() >= 1);
    QCOMPARE(encabezado(FManual->paginaActual()), capitulo);
}

void TstCapitulosManual::f1AbreElCapituloDeCadaVentana_data()
{
    QTest::addColumn<int>("ventana");
    QTest::addColumn<QString>("capitulo");
    QTest::newRow("principal") << int(Ventana::Principal) << kPrincipal;
    QTest::newRow("lista") << int(Ventana::Lista) << kLista;
    QTest::newRow("editor") << int(Ventana::Editor) << kEditor;
    QTest::newRow("escenario") << int(Ventana::Escenario) << kEscenario;
    QTest::newRow("mapa de la región") << int(Ventana::MapaRegion) << kEscenario;
    QTest::newRow("mapa del núcleo") << int(Ventana::MapaNucleo) << kEscenario;
    QTest::newRow("gráficos") << int(Ventana::Grafico) << kGrafico;
    QTest::newRow("ejes") << int(Ventana::Ejes) << kGrafico;
    QTest::newRow("títulos") << int(Ventana::Titulos) << kGrafico;
    QTest::newRow("cálculo de N") << int(Ventana::CalculoN) << kGrafico;
}

void TstCapitulosManual::f1AbreElCapituloDeCadaVentana()
{
    QFETCH(int, ventana);
    QFETCH(QString, capitulo);
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra);
    store::setRutaAplicacion(QStringLiteral(SURCADOR_BUILD_DIR "/"));
    Respondedor respondedor;

    std::unique_ptr<QWidget> duenio;
    QWidget *enFrente = nullptr;
    switch (Ventana(ventana)) {
    case Ventana::Principal:
        duenio = std::make_unique<TFMain>(base.carpeta());
        enFrente = duenio.get();
        break;
    case Ventana::Lista:
        duenio = std::make_unique<TFABMAnalisis>(base.db, base.estado);
        enFrente = duenio.get();
        break;
    case Ventana::Editor:
        duenio = std::make_unique<TFNuevoAnalisis>(base.db, base.estado);
        enFrente = duenio.get();
        break;
    case Ventana::Escenario:
    case Ventana::MapaRegion:
    case Ventana::MapaNucleo: {
        duenio = std::make_unique<TFEscenario>(base.db, base.estado);
        enFrente = duenio.get();
        if (Ventana(ventana) == Ventana::MapaRegion)
            enFrente = new TFEscenarioNucleo(base.db, base.estado, duenio.get());
        else if (Ventana(ventana) == Ventana::MapaNucleo)
            enFrente = new TFEscenarioPaisaje(base.db, base.estado, duenio.get());
        break;
    }
    case Ventana::Grafico:
    case Ventana::Ejes:
    case Ventana::Titulos:
    case Ventana::CalculoN: {
        auto grafico = std::make_unique<TFGrafico>(base.db, base.estado);
        enFrente = grafico.get();
        if (Ventana(ventana) == Ventana::Ejes)
            enFrente = new TfrmEjes(*grafico, grafico.get());
        else if (Ventana(ventana) == Ventana::Titulos)
            enFrente = new TfrmCambioTitulo(*grafico, grafico.get());
        else if (Ventana(ventana) == Ventana::CalculoN)
            enFrente = new TFNDispReferencia(base.db, grafico.get());
        duenio = std::move(grafico);
        break;
    }
    }

    // F1 is pressed in the window in front, as the user does.
    if (enFrente != duenio.get())
        duenio->show();
    enFrente->show();
    enFrente->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(enFrente));
    // The main window takes the folder of its store as the program's; the
    // manual is the one the build typeset.
    store::setRutaAplicacion(QStringLiteral(SURCADOR_BUILD_DIR "/"));
    Ayuda ayuda;
    qApp->installEventFilter(&ayuda);
    QTest::keyClick(enFrente, Qt::Key_F1);
    qApp->removeEventFilter(&ayuda);
    QVERIFY(FManual->isVisible());
    QCOMPARE(encabezado(FManual->paginaActual()), capitulo);
    QVERIFY(respondedor.pedidos().isEmpty());
}

void TstCapitulosManual::cadaCapituloComienzaEnUnaPagina()
{
    // A chapter that F1 opens is found by its heading alone at the top of a
    // page; none may start halfway down one, nor twice. Its heading stands at
    // the margin like the first one: a heading set in as an item of the list
    // that ends the chapter before would carry that list's mark.
    const QStringList capitulos { kPrincipal, kLista, kEditor, kEscenario, kGrafico };
    QCOMPARE(encabezado(1), kInicio);
    const qreal margen = m_pdf.getSelectionAtIndex(0, 0, int(kInicio.size())).boundingRectangle().left();
    for (const QString &capitulo : capitulos) {
        int paginas = 0;
        for (int p = 1; p <= m_pdf.pageCount(); ++p) {
            if (encabezado(p) != capitulo)
                continue;
            ++paginas;
            const QRectF titulo = m_pdf.getSelectionAtIndex(p - 1, 0, int(capitulo.size())).boundingRectangle();
            QVERIFY2(qAbs(titulo.left() - margen) < 6, qPrintable(capitulo)); // letters differ by a point or two
        }
        QVERIFY2(paginas == 1, qPrintable(capitulo));
    }
}

int main(int argc, char *argv[])
{
    Aplicacion app(argc, argv);
    TstCapitulosManual prueba;
    return QTest::qExec(&prueba, argc, argv);
}
#include "tst_capitulosmanual.moc"
