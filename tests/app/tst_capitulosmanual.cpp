// F1 must put the reader on the chapter or section of the window in front:
// for every help context, for every window that F1 is pressed in, and for the
// message boxes those windows show, the page the manual viewer opens must
// begin with that chapter's or section's heading as printed in the PDF that
// the build typesets.
#include "Fixture.h"
#include "Guion.h"
#include "Respondedor.h"
#include "SinEscritura.h"
#include "analysis/core/Analisis.h"
#include "analysis/ui/UABMAnalisis.h"
#include "analysis/ui/UEscenario.h"
#include "analysis/ui/UEscenarioNucleo.h"
#include "analysis/ui/UEscenarioPaisaje.h"
#include "analysis/ui/UNuevoAnalisis.h"
#include "app/Aplicacion.h"
#include "app/Ayuda.h"
#include "app/UAcercaDe.h"
#include "app/UMain.h"
#include "app/UManual.h"
#include "app/UProgreso.h"
#include "app/ZonaClic.h"
#include "charts/ui/UABMFertilizante.h"
#include "charts/ui/UCalculadora.h"
#include "charts/ui/UCambioTitulo.h"
#include "charts/ui/UEjes.h"
#include "charts/ui/UGrafico.h"
#include "charts/ui/UGraficoAmpliado.h"
#include "charts/ui/UGraficoAmpliadoAnalisis.h"
#include "charts/ui/UNDispReferencia.h"
#include "store/Consulta.h"
#include "store/Respaldo.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QtTest>
#include <memory>

namespace {

const QString kInicio = QStringLiteral("Surcador 2: manual de uso");
const QString kPrincipal = QStringLiteral("La ventana principal");
const QString kLista = QStringLiteral("Análisis anteriores");
const QString kEditor = QStringLiteral("El editor de análisis");
const QString kEscenario = QStringLiteral("El diálogo de escenario");
const QString kMapaRegion = QStringLiteral("El mapa de la región");
const QString kMapaNucleo = QStringLiteral("El mapa del núcleo y el perfil");
const QString kGrafico = QStringLiteral("La ventana de gráficos");
const QString kAmpliados = QStringLiteral("Los gráficos ampliados");
const QString kEjes = QStringLiteral("Ajustar ejes");
const QString kTitulos = QStringLiteral("Cambiar títulos");
const QString kCalculoN = QStringLiteral("El cálculo de N de referencia");
const QString kCalculadora = QStringLiteral("La calculadora");
const QString kInformes = QStringLiteral("Informes y exportación");
const QString kFertilizantes = QStringLiteral("El catálogo de fertilizantes");
const QString kImportar = QStringLiteral("Importar núcleos");
const QString kAcercaDe = QStringLiteral("Acerca de");
// The backup is the first section of the maintenance chapter: its help opens
// the chapter.
const QString kMantenimiento = QStringLiteral("Mantenimiento de los datos");
const QString kRecuperar = QStringLiteral("Recuperar datos");
const QString kCompactar = QStringLiteral("Compactar datos");

// The windows F1 is pressed in, each made as the program makes it: the
// dialogs of a window are its children; the windows made at start-up and the
// fertiliser catalogue have no owner.
enum class Ventana {
    Principal,
    AcercaDe,
    Progreso,
    Lista,
    Editor,
    Escenario,
    MapaRegion,
    MapaNucleo,
    Grafico,
    AmpliadoRendimiento,
    AmpliadoEconomico,
    Ejes,
    Titulos,
    CalculoN,
    Calculadora,
    Catalogo,
    VistaPrevia,
};

// The message boxes and file dialogs F1 is pressed over, each a real one that
// its window or command shows through the dialog seam.
enum class Mensaje {
    NDispReferencia,
    NAlcanzado,
    Ejes,
    Catalogo,
    Escenario,
    GuardarDialogo,
    GuardarYaExiste,
    RestaurarDialogo,
    RestaurarPregunta,
    RestaurarListo,
    CompactarListo,
    CompactarSoloLectura,
    ImportarDialogo,
};

} // namespace

// The lines of text of a page, without its footer.
namespace {
QStringList LineasDeTexto(QPdfDocument &pdf, int pagina)
{
    QStringList lineas;
    for (const QString &linea : pdf.getAllText(pagina).text().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!linea.trimmed().isEmpty() && !linea.contains(QStringLiteral("Surcador 2 — página")))
            lineas << linea.trimmed();
    return lineas;
}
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
    void f1SobreUnMensajeAbreElDeSuVentana_data();
    void f1SobreUnMensajeAbreElDeSuVentana();
    void cadaCapituloComienzaEnUnaPagina();
    void ningunaPaginaConUnaLineaSuelta();
    void ningunaPaginaTerminaEnUnaEntrada();
    void elTextoTieneLasLetrasSinLigar();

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
    for (const QString &linea : lineas)
        if (!linea.trimmed().isEmpty())
            return linea.trimmed();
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
    QTest::newRow("181 mapa de la región") << 181 << kMapaRegion;
    QTest::newRow("182 mapa del núcleo") << 182 << kMapaNucleo;
    QTest::newRow("190 gráficos") << 190 << kGrafico;
    QTest::newRow("191 gráficos ampliados") << 191 << kAmpliados;
    QTest::newRow("192 ejes") << 192 << kEjes;
    QTest::newRow("193 títulos") << 193 << kTitulos;
    QTest::newRow("194 cálculo de N") << 194 << kCalculoN;
    QTest::newRow("195 calculadora") << 195 << kCalculadora;
    QTest::newRow("200 fertilizantes") << 200 << kFertilizantes;
    QTest::newRow("210 informes") << 210 << kInformes;
    QTest::newRow("220 importar núcleos") << 220 << kImportar;
    QTest::newRow("31 acerca de") << 31 << kAcercaDe;
    QTest::newRow("221 guardar datos") << 221 << kMantenimiento;
    QTest::newRow("222 recuperar datos") << 222 << kRecuperar;
    QTest::newRow("223 compactar datos") << 223 << kCompactar;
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
    QTest::newRow("acerca de") << int(Ventana::AcercaDe) << kAcercaDe;
    QTest::newRow("progreso de la importación") << int(Ventana::Progreso) << kImportar;
    QTest::newRow("lista") << int(Ventana::Lista) << kLista;
    QTest::newRow("editor") << int(Ventana::Editor) << kEditor;
    QTest::newRow("escenario") << int(Ventana::Escenario) << kEscenario;
    QTest::newRow("mapa de la región") << int(Ventana::MapaRegion) << kMapaRegion;
    QTest::newRow("mapa del núcleo") << int(Ventana::MapaNucleo) << kMapaNucleo;
    QTest::newRow("gráficos") << int(Ventana::Grafico) << kGrafico;
    QTest::newRow("rendimiento ampliado") << int(Ventana::AmpliadoRendimiento) << kAmpliados;
    QTest::newRow("económico ampliado") << int(Ventana::AmpliadoEconomico) << kAmpliados;
    QTest::newRow("ejes") << int(Ventana::Ejes) << kEjes;
    QTest::newRow("títulos") << int(Ventana::Titulos) << kTitulos;
    QTest::newRow("cálculo de N") << int(Ventana::CalculoN) << kCalculoN;
    QTest::newRow("calculadora") << int(Ventana::Calculadora) << kCalculadora;
    QTest::newRow("catálogo de fertilizantes") << int(Ventana::Catalogo) << kFertilizantes;
    QTest::newRow("vista previa de un informe") << int(Ventana::VistaPrevia) << kInformes;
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
    QPrinter impresora;
    switch (Ventana(ventana)) {
    case Ventana::Principal:
    case Ventana::Progreso:
        duenio = std::make_unique<TFMain>(base.carpeta());
        enFrente = duenio.get();
        if (Ventana(ventana) == Ventana::Progreso)
            enFrente = new TFProgreso(duenio.get());
        break;
    case Ventana::AcercaDe:
        duenio = std::make_unique<TfrmAcercaDe>();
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
    case Ventana::AmpliadoRendimiento:
        duenio = std::make_unique<TfrmGraficoAmpliado>();
        enFrente = duenio.get();
        break;
    case Ventana::AmpliadoEconomico:
        duenio = std::make_unique<TfrmGraficoAnalisis>();
        enFrente = duenio.get();
        break;
    case Ventana::Calculadora:
        duenio = std::make_unique<TFrmCalculadora>();
        enFrente = duenio.get();
        break;
    case Ventana::Catalogo:
        duenio = std::make_unique<TfrmFertilizante>(base.db);
        enFrente = duenio.get();
        break;
    case Ventana::Grafico:
    case Ventana::Ejes:
    case Ventana::Titulos:
    case Ventana::CalculoN:
    case Ventana::VistaPrevia: {
        auto grafico = std::make_unique<TFGrafico>(base.db, base.estado);
        enFrente = grafico.get();
        if (Ventana(ventana) == Ventana::Ejes)
            enFrente = new TfrmEjes(*grafico, grafico.get());
        else if (Ventana(ventana) == Ventana::Titulos)
            enFrente = new TfrmCambioTitulo(*grafico, grafico.get());
        else if (Ventana(ventana) == Ventana::CalculoN)
            enFrente = new TFNDispReferencia(base.db, grafico.get());
        else if (Ventana(ventana) == Ventana::VistaPrevia)
            enFrente = new QPrintPreviewDialog(&impresora, grafico.get()); // as the reports make it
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

void TstCapitulosManual::f1SobreUnMensajeAbreElDeSuVentana_data()
{
    QTest::addColumn<int>("mensaje");
    QTest::addColumn<QString>("capitulo");
    QTest::newRow("gráficos: N de referencia bajo") << int(Mensaje::NDispReferencia) << kGrafico;
    QTest::newRow("gráficos: N alcanzado bajo") << int(Mensaje::NAlcanzado) << kCalculoN;
    QTest::newRow("ejes: un mínimo mayor") << int(Mensaje::Ejes) << kEjes;
    QTest::newRow("catálogo: eliminar") << int(Mensaje::Catalogo) << kFertilizantes;
    QTest::newRow("escenario: faltan datos") << int(Mensaje::Escenario) << kEscenario;
    QTest::newRow("guardar datos: el diálogo") << int(Mensaje::GuardarDialogo) << kMantenimiento;
    QTest::newRow("guardar datos: ya existe") << int(Mensaje::GuardarYaExiste) << kMantenimiento;
    QTest::newRow("recuperar datos: el diálogo") << int(Mensaje::RestaurarDialogo) << kRecuperar;
    QTest::newRow("recuperar datos: la pregunta") << int(Mensaje::RestaurarPregunta) << kRecuperar;
    QTest::newRow("recuperar datos: recuperados") << int(Mensaje::RestaurarListo) << kRecuperar;
    QTest::newRow("compactar datos: compactada") << int(Mensaje::CompactarListo) << kCompactar;
    QTest::newRow("compactar datos: base de solo lectura") << int(Mensaje::CompactarSoloLectura) << kCompactar;
    QTest::newRow("importar núcleos: el diálogo") << int(Mensaje::ImportarDialogo) << kImportar;
}

void TstCapitulosManual::f1SobreUnMensajeAbreElDeSuVentana()
{
    QFETCH(int, mensaje);
    QFETCH(QString, capitulo);
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra);
    store::setRutaAplicacion(QStringLiteral(SURCADOR_BUILD_DIR "/"));
    Ayuda ayuda;
    qApp->installEventFilter(&ayuda);

    // Over the box or dialog: F1, then what the viewer opened is read, the
    // viewer put aside and the box answered.
    QString abierto;
    bool visto = false;
    const auto f1 = [&](QDialog *caja, int respuesta) {
        visto = true;
        QTest::keyClick(caja, Qt::Key_F1);
        if (FManual->isVisible())
            abierto = encabezado(FManual->paginaActual());
        FManual->close();
        caja->done(respuesta);
    };
    const auto nombrar = [](QFileDialog *d, const QString &archivo) {
        // The name typed in, as the user types it.
        if (auto *nombre = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            nombre->setText(archivo);
        static_cast<QDialog *>(d)->accept(); // as "Abrir" or "Guardar" does
    };

    // No Respondedor: the boxes are the real ones.
    Guion guion;
    std::unique_ptr<QWidget> ventana;
    switch (Mensaje(mensaje)) {
    case Mensaje::NDispReferencia:
    case Mensaje::NAlcanzado:
    case Mensaje::Ejes: {
        const int analisis = analisis::InsertarAnalisis(base.db, QStringLiteral("Prueba de ayuda"), QString());
        auto grafico = std::make_unique<TFGrafico>(base.db, base.estado);
        grafico->dbComboAnalisis->setKeyValue(analisis);
        grafico->show();
        QVERIFY(QTest::qWaitForWindowExposed(grafico.get()));
        if (Mensaje(mensaje) == Mensaje::NDispReferencia) {
            guion.luego<QMessageBox>([&](QMessageBox *caja) { f1(caja, QMessageBox::Ok); });
            grafico->ENDispRef->setText(QStringLiteral("30"));
            grafico->ENDispRefKeyPress();
        } else if (Mensaje(mensaje) == Mensaje::NAlcanzado) {
            // An empty calculation reaches 0 kg/ha: accepted, refused, then cancelled.
            guion.luego<TFNDispReferencia>([](TFNDispReferencia *d) { d->accept(); })
                .luego<QMessageBox>([&](QMessageBox *caja) { f1(caja, QMessageBox::Ok); })
                .luego<TFNDispReferencia>([](TFNDispReferencia *d) { d->reject(); });
            grafico->Button2Click();
        } else {
            TfrmEjes ejes(*grafico, grafico.get());
            ejes.show();
            ejes.edtMinimoEjeX->setText(QStringLiteral("200"));
            ejes.edtMaximoEjeX->setText(QStringLiteral("100"));
            guion.luego<QMessageBox>([&](QMessageBox *caja) { f1(caja, QMessageBox::Ok); });
            ejes.btnCambiarXClick();
        }
        ventana = std::move(grafico);
        break;
    }
    case Mensaje::GuardarDialogo:
    case Mensaje::GuardarYaExiste:
    case Mensaje::RestaurarDialogo:
    case Mensaje::RestaurarPregunta:
    case Mensaje::RestaurarListo:
    case Mensaje::CompactarListo:
    case Mensaje::CompactarSoloLectura:
    case Mensaje::ImportarDialogo: {
        // The commands of the main window, as its menu and button run them.
        const QString copia = base.carpeta() + QStringLiteral("copia.zip");
        store::GuardarRespaldo(base.db, copia);
        if (Mensaje(mensaje) == Mensaje::CompactarSoloLectura) {
            SoloLecturaEnLaCabecera(base);
            guion.luego<QMessageBox>([](QMessageBox *caja) { caja->accept(); }); // said once at start-up
        }
        auto principal = std::make_unique<TFMain>(base.carpeta());
        principal->show();
        QVERIFY(QTest::qWaitForWindowExposed(principal.get()));
        store::setRutaAplicacion(QStringLiteral(SURCADOR_BUILD_DIR "/"));
        switch (Mensaje(mensaje)) {
        case Mensaje::GuardarDialogo:
            guion.luego<QFileDialog>([&](QFileDialog *d) { f1(d, QDialog::Rejected); });
            principal->Guardardatos1->trigger();
            break;
        case Mensaje::GuardarYaExiste:
            guion.luego<QFileDialog>([&](QFileDialog *d) { nombrar(d, copia); })
                .luego<QMessageBox>([&](QMessageBox *caja) { f1(caja, QMessageBox::No); });
            principal->Guardardatos1->trigger();
            break;
        case Mensaje::RestaurarDialogo:
            guion.luego<QFileDialog>([&](QFileDialog *d) { f1(d, QDialog::Rejected); });
            principal->Agregaraexistentes1->trigger();
            break;
        case Mensaje::RestaurarPregunta:
        case Mensaje::RestaurarListo:
            guion.luego<QFileDialog>([&](QFileDialog *d) { nombrar(d, copia); });
            if (Mensaje(mensaje) == Mensaje::RestaurarPregunta)
                guion.luego<QMessageBox>([&](QMessageBox *caja) { f1(caja, QMessageBox::No); });
            else
                guion.luego<QMessageBox>([](QMessageBox *caja) { caja->done(QMessageBox::Yes); })
                    .luego<QMessageBox>([&](QMessageBox *caja) { f1(caja, QMessageBox::Ok); });
            principal->Reemplazartodoslosexistentes1->trigger();
            break;
        case Mensaje::CompactarListo:
        case Mensaje::CompactarSoloLectura:
            // On a store that can only be read, the refusal is told once the
            // command has ended.
            guion.luego<QMessageBox>([&](QMessageBox *caja) { f1(caja, QMessageBox::Ok); });
            principal->Compactardatos1->trigger();
            break;
        case Mensaje::ImportarDialogo:
            guion.luego<QFileDialog>([&](QFileDialog *d) { f1(d, QDialog::Rejected); });
            emit principal->imgImportar->clicked();
            break;
        default:
            break;
        }
        QTRY_VERIFY(guion.completo());
        ventana = std::move(principal);
        break;
    }
    case Mensaje::Catalogo: {
        auto catalogo = std::make_unique<TfrmFertilizante>(base.db);
        catalogo->show();
        QVERIFY(QTest::qWaitForWindowExposed(catalogo.get()));
        guion.luego<QMessageBox>([&](QMessageBox *caja) { f1(caja, QMessageBox::No); });
        catalogo->btnEliminarClick();
        ventana = std::move(catalogo);
        break;
    }
    case Mensaje::Escenario: {
        auto escenario = std::make_unique<TFEscenario>(base.db, base.estado);
        escenario->show();
        QVERIFY(QTest::qWaitForWindowExposed(escenario.get()));
        guion.luego<QMessageBox>([&](QMessageBox *caja) { f1(caja, QMessageBox::Ok); });
        escenario->Button2Click();
        ventana = std::move(escenario);
        break;
    }
    }
    // A refusal met while a field is left is told once the key or click that
    // left it is handled.
    QTRY_VERIFY(visto || !guion.inesperadas().isEmpty());
    qApp->removeEventFilter(&ayuda);
    QVERIFY2(guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(QStringLiteral(", "))));
    QVERIFY(guion.completo());
    QVERIFY(visto);
    QCOMPARE(abierto, capitulo);
}

void TstCapitulosManual::cadaCapituloComienzaEnUnaPagina()
{
    // A chapter or section that F1 opens is found by its heading alone at the
    // top of a page; none may start halfway down one, nor twice. Its heading
    // stands at the margin like the first one: a heading set in as an item of
    // the list that ends the chapter before would carry that list's mark.
    const QStringList capitulos { kPrincipal, kAcercaDe, kLista, kEditor, kEscenario, kMapaRegion, kMapaNucleo,
        kGrafico, kAmpliados, kEjes, kTitulos, kCalculoN, kCalculadora, kInformes, kFertilizantes, kMantenimiento,
        kRecuperar, kImportar, kCompactar };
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

void TstCapitulosManual::ningunaPaginaConUnaLineaSuelta()
{
    // The typesetter moves whole blocks rather than leave a line or two of
    // text alone on a page; the footer is not text of the page.
    for (int p = 0; p < m_pdf.pageCount(); ++p) {
        const qsizetype lineas = LineasDeTexto(m_pdf, p).size();
        QVERIFY2(lineas >= 3, qPrintable(QStringLiteral("página %1: %2 líneas").arg(p + 1).arg(lineas)));
    }
}

void TstCapitulosManual::ningunaPaginaTerminaEnUnaEntrada()
{
    // A line that leads in to what follows ("…se ven en la pantalla:") is
    // not left at the foot of a page, away from it. A line of a sentence that
    // goes on over the page ("…de cualquier forma: con Salir…") may end in a
    // colon too: what follows it there starts in lower case, where a lead-in's
    // list, table, picture or next paragraph does not.
    for (int p = 0; p < m_pdf.pageCount(); ++p) {
        const QStringList lineas = LineasDeTexto(m_pdf, p);
        if (lineas.isEmpty() || !lineas.constLast().endsWith(QLatin1Char(':')))
            continue;
        const QStringList siguiente = p + 1 < m_pdf.pageCount() ? LineasDeTexto(m_pdf, p + 1) : QStringList();
        const bool sigueLaFrase = !siguiente.isEmpty() && siguiente.constFirst().front().isLower();
        QVERIFY2(sigueLaFrase, qPrintable(QStringLiteral("página %1: %2").arg(p + 1).arg(lineas.constLast())));
    }
}

void TstCapitulosManual::elTextoTieneLasLetrasSinLigar()
{
    // What a PDF reader copies or searches is what each font's ToUnicode map
    // says its glyphs stand for. A glyph that stands for a ligature ("ﬁ")
    // makes "gráfico" one that no search finds and no copy gives as written
    // (some readers take it apart; others do not, and QtPdf's text is no
    // proof of it): the maps themselves are read.
    QFile archivo(QStringLiteral(SURCADOR_BUILD_DIR "/Ayuda/MANUAL SURCADOR.pdf"));
    QVERIFY(archivo.open(QIODevice::ReadOnly));
    const QByteArray pdf = archivo.readAll();
    static const QRegularExpression referencia(QStringLiteral("/ToUnicode (\\d+) 0 R"));
    static const QRegularExpression ligadura(QStringLiteral("<[Ff][Bb]0[0-6]>"));
    int mapas = 0;
    for (auto it = referencia.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const QByteArray objeto = '\n' + it.next().captured(1).toLatin1() + " 0 obj";
        const qsizetype inicio = pdf.indexOf("stream", pdf.indexOf(objeto));
        const qsizetype fin = pdf.indexOf("endstream", inicio);
        QVERIFY(inicio > 0 && fin > inicio);
        const QString mapa = QString::fromLatin1(pdf.mid(inicio, fin - inicio));
        QVERIFY2(mapa.contains(QStringLiteral("begincmap")), "a ToUnicode map written compressed");
        const QRegularExpressionMatch ligada = ligadura.match(mapa);
        QVERIFY2(!ligada.hasMatch(), qPrintable(ligada.captured()));
        ++mapas;
    }
    QVERIFY(mapas > 0);
}

int main(int argc, char *argv[])
{
    Aplicacion app(argc, argv);
    TstCapitulosManual prueba;
    return QTest::qExec(&prueba, argc, argv);
}
#include "tst_capitulosmanual.moc"
