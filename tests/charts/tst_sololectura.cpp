// A store the user may read but not write: every way of looking at a stored
// analysis works as on one they may write, and every change they ask for is
// refused once, the window going on with what is stored.
#include "DatosGrafico.h"
#include "Fixture.h"
#include "Guion.h"
#include "LibroLeido.h"
#include "Respondedor.h"
#include "SinEscritura.h"
#include "analysis/ui/UABMAnalisis.h"
#include "analysis/ui/UEscenario.h"
#include "analysis/ui/UNuevoAnalisis.h"
#include "app/Aplicacion.h"
#include "charts/core/Informe.h"
#include "charts/ui/Chart.h"
#include "charts/ui/SalidasGrafico.h"
#include "charts/ui/UABMFertilizante.h"
#include "charts/ui/UCambioTitulo.h"
#include "charts/ui/UEjes.h"
#include "charts/ui/UGrafico.h"
#include "charts/ui/UGraficoAmpliado.h"
#include "charts/ui/UGraficoAmpliadoAnalisis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QtTest>
#include <memory>

namespace {

// Two analyses: "Trigo" (1) with a scenario of complete curves and one of
// P80 and Prom. only showing its increments and margins, and "Avena" (2).
QString Datos()
{
    // completo keeps every default of datos::Escenario; trunco and avena set only the fields in
    // which they differ from it, and avena is the one scenario tied to analysis 2.
    datos::Escenario completo;
    datos::Escenario trunco;
    trunco.id = 2;
    trunco.serie = datos::kSerieSinP20;
    trunco.prom = false;
    trunco.p20 = false;
    trunco.incremento = true;
    trunco.margen = true;
    datos::Escenario avena;
    avena.id = 3;
    avena.analisis = 2;
    // One SQL text for BaseDePrueba to load: the reference rows, both analyses, then the three
    // scenarios, so analysis 1 ends up with two scenarios and analysis 2 with one.
    return datos::Referencias() + datos::Analisis(1, QStringLiteral("Trigo"))
        + datos::Analisis(2, QStringLiteral("Avena")) + datos::Sql(completo) + datos::Sql(trunco) + datos::Sql(avena);
}

// Raw bytes of the store's file, taken before and after a test to show nothing was written; a file
// that cannot be opened reads as an empty array.
QByteArray Contenido(const QString &archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The store of the test, written or only read, and the chart window on
// analysis 1.
struct Ventana {
    // The read-only mark goes into the header before the snapshot is taken, so the mark itself
    // does not count as a change, and the snapshot comes before the window exists, so anything the
    // window writes while opening makes intacta false.
    explicit Ventana(bool soloLectura) : base(BaseDePrueba::Contenido::Vacia, Datos())
    {
        if (soloLectura)
            SoloLecturaEnLaCabecera(base);
        antes = Contenido(base.archivo());
        w = std::make_unique<TFGrafico>(base.db, base.estado);
        // Opens the window on analysis 1, "Trigo".
        w->dbComboAnalisis->setKeyValue(1);
        // A fixed, unmaximised size makes the chart images of two windows comparable pixel for
        // pixel in mismaVistaQueConEscritura.
        w->setWindowState(Qt::WindowNoState);
        w->resize(1200, 800);
        w->show();
    }
    // Tests such as salirTrasUnPrecioRechazado close the window themselves, so it is closed here
    // only if it is still shown.
    ~Ventana()
    {
        if (w && w->isVisible())
            w->close();
    }
    bool intacta() const { return Contenido(base.archivo()) == antes; }
    // visualRect gives the cell in viewport coordinates, so the click goes to the viewport at the
    // cell's centre, as a user's click would.
    void clic(int fila, int columna) const
    {
        const QRect celda = w->grilla->visualRect(w->grilla->model()->index(fila, columna));
        QTest::mouseClick(w->grilla->viewport(), Qt::LeftButton, {}, celda.center());
    }
    // Every cell of the grid as it reads: texts and switches.
    QStringList grilla() const
    {
        // Row by row, one entry per cell: text, a bar, then the check state, which is empty for
        // cells without a switch; a missing item gives an empty entry, so positions stay aligned
        // when two grids are compared.
        QStringList celdas;
        for (int f = 0; f < w->grilla->rowCount(); ++f)
            for (int c = 0; c < w->grilla->columnCount(); ++c) {
                const QTableWidgetItem *item = w->grilla->item(f, c);
                celdas.append(
                    item ? item->text() + QLatin1Char('|') + item->data(Qt::CheckStateRole).toString() : QString());
            }
        return celdas;
    }

    // Declared first so it is built before the window and, members being destroyed in reverse
    // order, outlives it.
    BaseDePrueba base;
    QByteArray antes;
    std::unique_ptr<TFGrafico> w;
};

// What the user sees of an analysis: the grid, both charts with the
// sensitivity areas drawn, the enlarged charts, the report and the workbook.
struct Vista {
    QStringList grilla;
    QImage grafico;
    QImage grafico2;
    // Sum of the series in the enlarged yield chart and the enlarged analysis chart.
    int seriesAmpliadas = 0;
    QStringList informe;
    // The first two worksheets of the exported workbook, as raw XML.
    QList<QByteArray> hojas;
};

// The grid is read before the area switch is set; the switch then has the sensitivity areas drawn
// before both charts are rendered to images.
Vista Mirar(Ventana &v, Respondedor &respondedor, const QString &libro)
{
    Vista vista;
    vista.grilla = v.grilla();
    v.w->chkarea->setChecked(true);
    vista.grafico = v.w->Grafico->toImage();
    vista.grafico2 = v.w->Grafico2->toImage();
    vista.seriesAmpliadas
        = frmGraficoAmpliado->graficoRendimiento->seriesCount() + frmGraficoAnalisis->graficoAnalisis->seriesCount();

    // The previewer is replaced so the report click collects its documents instead of showing
    // them, and is reset at once because the lambda holds a reference to this local list.
    QList<charts::Documento> documentos;
    charts::setPrevisualizador(
        [&documentos](QWidget *, const charts::Reporte &reporte) { documentos.append(reporte.documento()); });
    v.w->btnInforme->click();
    charts::setPrevisualizador({});
    for (const charts::Documento &d : documentos)
        for (const charts::Pagina &p : d.paginas)
            vista.informe += p.textos();

    // Queued answers for the export: the file to write, then the question whether to open it.
    respondedor.responderArchivo(libro);
    respondedor.responder(QMessageBox::No); // not opened
    v.w->Button7->click();
    // If the export wrote nothing, zip stays null, hojas stays empty and the size check in the
    // caller fails.
    zip_t *zip = zip_open(QFile::encodeName(libro).constData(), ZIP_RDONLY, nullptr);
    if (zip) {
        for (int i = 1; i <= 2; ++i)
            vista.hojas.append(libro::Miembro(zip, qPrintable(QStringLiteral("xl/worksheets/sheet%1.xml").arg(i))));
        zip_close(zip);
    }
    return vista;
}

// The refused changes: what the user does, and what must come back.
enum class Cambio { Precio, Costo, NDispRef, Interruptor, Fertilizante, Deslizador, ColorGrafico, Ejes, Titulos };

} // namespace

// Lets Cambio be a QTest data column, as used by addColumn and QFETCH.
Q_DECLARE_METATYPE(Cambio)

class TstSoloLectura : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void graficoDesdeLaLista();
    void mismaVistaQueConEscritura();
    void cambioRechazado_data();
    void cambioRechazado();
    void salirTrasUnPrecioRechazado();
    void escenariosSinEscritura();
    void editorSinEscritura();
    void catalogoSinEscritura();
};

// Runs after every test function and data row; a QVERIFY that leaves Mirar early would otherwise
// leave a previewer that points at a dead list, and a respondedor hook, for the next test.
void TstSoloLectura::cleanup()
{
    charts::setPrevisualizador({});
    ui::Dialogos::setRespondedor({});
}

// "Gráfico" in the list opens the chart of the analysis picked: where the
// user is, is kept for the session and nothing is said of it.
void TstSoloLectura::graficoDesdeLaLista()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, Datos());
    SoloLecturaEnLaCabecera(base);
    const QByteArray antes = Contenido(base.archivo());
    Respondedor respondedor;
    // The list starts on "Avena", not on the analysis held by Estado.
    TFABMAnalisis lista(base.db, base.estado);
    lista.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lista));
    QCOMPARE(lista.AnalisisActual(), 2); // "Avena", first by name; Estado holds 1

    // -1 stays if the expected window never appears, so the counts below fail rather than pass by
    // chance.
    int series = -1;
    int ampliadas = -1;
    // The chart window is handed over first, then the enlarged window its click opens.
    Guion guion;
    guion.luego<TFGrafico>([&](TFGrafico *g) {
        series = g->Grafico->seriesCount();
        g->GraficoClick();
    });
    guion.luego<TfrmGraficoAmpliado>([&](TfrmGraficoAmpliado *a) {
        ampliadas = a->graficoRendimiento->seriesCount();
        a->close();
        // Closing the chart window is deferred to the event loop, after the enlarged window's
        // handler has returned.
        QTimer::singleShot(0, [] {
            if (FGrafico)
                FGrafico->close();
        });
    });
    lista.btnGrafico->click();
    QVERIFY(guion.completo());
    QVERIFY2(guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(QLatin1Char(' '))));
    // Six series for "Avena", which has one scenario.
    QCOMPARE(series, 6);
    QCOMPARE(ampliadas, 6);
    QVERIFY2(respondedor.textos().isEmpty(), qPrintable(respondedor.textos().join(QLatin1Char('\n'))));
    // The analysis picked in the list replaced the 1 that Estado held, with no message shown about
    // it.
    QCOMPARE(base.estado.analisisId(), 2);
    QVERIFY(Contenido(base.archivo()) == antes);
}

// The same analysis shows the same whether the store may be written or not:
// what the window derives from the curves (coefficients, function texts) is
// kept in memory when it cannot be stored, and every view takes it from there.
void TstSoloLectura::mismaVistaQueConEscritura()
{
    QTemporaryDir carpeta;
    Respondedor respondedor;
    Vista escribible;
    {
        Ventana v(false);
        QVERIFY(QTest::qWaitForWindowExposed(v.w.get()));
        escribible = Mirar(v, respondedor, carpeta.filePath(QStringLiteral("escribible.xlsx")));
    }
    const QStringList preguntas = respondedor.textos();
    // Cleared so that only the read-only run's messages are checked at the end.
    respondedor.limpiar();
    Ventana v(true);
    QVERIFY(QTest::qWaitForWindowExposed(v.w.get()));
    const Vista soloLectura = Mirar(v, respondedor, carpeta.filePath(QStringLiteral("lectura.xlsx")));
    QVERIFY(v.intacta());

    // Guards against two empty grids comparing equal: the writable grid must show the stored
    // price.
    QVERIFY(escribible.grilla.join(QString()).contains(QStringLiteral("1200")));
    QCOMPARE(soloLectura.grilla, escribible.grilla);
    QVERIFY(soloLectura.grafico == escribible.grafico);
    QVERIFY(soloLectura.grafico2 == escribible.grafico2);
    QCOMPARE(soloLectura.seriesAmpliadas, 2 * 12 + 1); // both scenarios' blocks, and the cost line
    QCOMPARE(soloLectura.seriesAmpliadas, escribible.seriesAmpliadas);
    QVERIFY(!escribible.informe.isEmpty());
    QCOMPARE(soloLectura.informe, escribible.informe);
    QCOMPARE(soloLectura.hojas.size(), 2);
    QVERIFY(!soloLectura.hojas.first().isEmpty());
    QVERIFY(soloLectura.hojas == escribible.hojas);
    // The export question is the only message in the read-only run, so viewing raised no refusal.
    QCOMPARE(
        respondedor.textos(), QStringList { QStringLiteral("Exportación finalizada, desea abrir el archivo ahora?") });
}

void TstSoloLectura::cambioRechazado_data()
{
    QTest::addColumn<Cambio>("cambio");
    // Several rows share the generic sentence; only price, cost, reference N and the sliders have
    // their own.
    QTest::addColumn<QString>("frase"); // the message's first sentence
    QTest::newRow("precio") << Cambio::Precio << QStringLiteral("El precio del grano no se puede guardar.");
    QTest::newRow("costo") << Cambio::Costo << QStringLiteral("El costo del fertilizante no se puede guardar.");
    QTest::newRow("N de referencia") << Cambio::NDispRef
                                     << QStringLiteral("El N disponible de referencia no se puede guardar.");
    QTest::newRow("interruptor") << Cambio::Interruptor << QStringLiteral("Este cambio no se puede guardar.");
    QTest::newRow("fertilizante") << Cambio::Fertilizante << QStringLiteral("Este cambio no se puede guardar.");
    QTest::newRow("deslizador") << Cambio::Deslizador
                                << QStringLiteral("Los porcentajes del análisis de sensibilidad no se pueden guardar.");
    QTest::newRow("color del gráfico") << Cambio::ColorGrafico << QStringLiteral("Este cambio no se puede guardar.");
    QTest::newRow("ejes") << Cambio::Ejes << QStringLiteral("Este cambio no se puede guardar.");
    QTest::newRow("títulos") << Cambio::Titulos << QStringLiteral("Este cambio no se puede guardar.");
}

// Each change the user asks for is refused in one box that names the file;
// the window shows what is stored and goes on; nothing reaches the file.
void TstSoloLectura::cambioRechazado()
{
    QFETCH(Cambio, cambio);
    QFETCH(QString, frase);
    Respondedor respondedor;
    Ventana v(true);
    QVERIFY(QTest::qWaitForWindowExposed(v.w.get()));
    const QStringList grilla = v.grilla();
    // Counts active series, each active flag adding 1, to compare with the count after the change.
    const int activas = [&] {
        int n = 0;
        for (int i = 0; i < v.w->Grafico->seriesCount(); ++i)
            n += v.w->Grafico->series(i)->active();
        return n;
    }();
    const QString titulo = v.w->Grafico->title();
    const double maximoX = v.w->Grafico->bottomAxis().maximum();
    bool dialogoSigue = false;
    // guardadoX and mostradoX hold the axis maximum the dialog shows before and after the refused
    // change.
    QString guardadoX, mostradoX;
    Guion guion;

    switch (cambio) {
    // The exit handler is called directly, as if focus had left the field; both the field and
    // Estado return to the stored 200, and the areas stay off.
    case Cambio::Precio:
        v.w->EPrecio->setFocus();
        v.w->EPrecio->selectAll();
        QTest::keyClicks(v.w->EPrecio, QStringLiteral("250"));
        v.w->EPrecioExit();
        QCOMPARE(v.w->EPrecio->text(), QStringLiteral("200"));
        QCOMPARE(v.base.estado.precioTrigo(), 200.0);
        QVERIFY(!v.w->chkarea->isChecked());
        break;
    case Cambio::Costo:
        v.w->ECostoFert->setText(QStringLiteral("650"));
        v.w->ECostoFertExit();
        QCOMPARE(v.w->ECostoFert->text(), QStringLiteral("500"));
        QVERIFY(!v.w->chkarea->isChecked());
        break;
    case Cambio::NDispRef:
        // The reference N field is handled by EdtMargenExit.
        v.w->ENDispRef->setText(QStringLiteral("80"));
        v.w->EdtMargenExit();
        QCOMPARE(v.w->ENDispRef->text(), QStringLiteral("40"));
        break;
    case Cambio::Interruptor:
        v.clic(0, TFGrafico::colP80);
        break;
    case Cambio::Fertilizante:
        // Picks "Yeso", then runs the click and change handlers in that order; the box returns to
        // "Urea" with its cost of 500.
        v.w->CBFertilizantes->setCurrentIndex(v.w->CBFertilizantes->findText(QStringLiteral("Yeso")));
        v.w->CBFertilizantesClick();
        v.w->CBFertilizantesChange();
        QCOMPARE(v.w->CBFertilizantes->currentText(), QStringLiteral("Urea"));
        QCOMPARE(v.w->ECostoFert->text(), QStringLiteral("500"));
        break;
    case Cambio::Deslizador: {
        // Two gestures, a key and a click near the top of the slider, are tried; the checks below
        // still allow only one refusal box.
        v.w->chkarea->setChecked(true);
        const int antes = v.w->rxSMax2->value();
        QTest::keyClick(v.w->rxSMax2, Qt::Key_Down);
        QTest::mouseClick(v.w->rxSMax2, Qt::LeftButton, {}, QPoint(v.w->rxSMax2->width() / 2, 2));
        QCOMPARE(v.w->rxSMax2->value(), antes);
        QCOMPARE(v.w->edtMax2->text(), QStringLiteral("100"));
        break;
    }
    case Cambio::ColorGrafico:
        v.w->Button8->click();
        QCOMPARE(v.w->Grafico->backgroundColor(), QColor(Qt::white));
        break;
    case Cambio::Ejes:
        // The handler records the stored maximum, types new values and asks for the change; 50 ms
        // later it reads whether the dialog is still open and what it shows, then closes it with
        // Button1. Using d as the timer's context drops the timer if the dialog is destroyed
        // first.
        guion.luego<TfrmEjes>([&](TfrmEjes *d) {
            guardadoX = d->edtMaximoEjeX->text();
            d->edtMaximoEjeX->setText(QStringLiteral("300"));
            d->edtLimiteX->setText(QStringLiteral("50"));
            d->btnCambiarX->click();
            QTimer::singleShot(50, d, [&, d] {
                dialogoSigue = d->isVisible();
                mostradoX = d->edtMaximoEjeX->text();
                d->Button1->click();
            });
        });
        v.w->btnAjustesEjes->click();
        // The dialog staying open shows the refusal did not close it.
        QVERIFY(dialogoSigue);
        // Refused, the dialog shows the stored axes, not the ones typed.
        QCOMPARE(mostradoX, guardadoX);
        break;
    case Cambio::Titulos:
        guion.luego<TfrmCambioTitulo>([&](TfrmCambioTitulo *d) {
            d->edtGrafico->setText(QStringLiteral("Lote del bajo"));
            d->btnAceptar->click();
            QTimer::singleShot(50, d, [&dialogoSigue, d] {
                dialogoSigue = d->isVisible();
                d->Button1->click();
            });
        });
        v.w->btnCamibarTitulo->click();
        QVERIFY(dialogoSigue);
        break;
    }
    // Checked for every row, including those that open no dialog, so any window that appears fails
    // the row.
    QVERIFY(guion.completo());
    QVERIFY2(guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(QLatin1Char(' '))));

    // After the first box arrives, a further 50 ms must pass without a second one.
    QTRY_COMPARE(respondedor.pedidos().size(), 1);
    QTest::qWait(50);
    QCOMPARE(respondedor.pedidos().size(), 1);
    const ui::Pedido &aviso = respondedor.pedidos().first();
    QCOMPARE(aviso.titulo, QStringLiteral("Atención"));
    // The reason comes first, followed by a blank line and then the rest, which must name the
    // store's file.
    QVERIFY2(aviso.texto.startsWith(frase + QStringLiteral("\n\n")), qPrintable(aviso.texto));
    QVERIFY2(aviso.texto.contains(v.base.archivo()), qPrintable(aviso.texto));

    // The window stays open and its grid, active series, title and X axis match what was shown
    // before the change.
    QVERIFY(v.w->isVisible());
    QCOMPARE(v.grilla(), grilla);
    int ahora = 0;
    for (int i = 0; i < v.w->Grafico->seriesCount(); ++i)
        ahora += v.w->Grafico->series(i)->active();
    QCOMPARE(ahora, activas);
    QCOMPARE(v.w->Grafico->title(), titulo);
    QCOMPARE(v.w->Grafico->bottomAxis().maximum(), maximoX);
    QVERIFY(v.intacta());
}

// A price typed and left for "Salir": the click closes the window at once;
// the refusal is told once, after the button is up.
void TstSoloLectura::salirTrasUnPrecioRechazado()
{
    Respondedor respondedor;
    Ventana v(true);
    // The window must be active so the typed keys reach the price field.
    v.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(v.w.get()));
    v.w->EPrecio->setFocus();
    v.w->EPrecio->selectAll();
    QTest::keyClicks(v.w->EPrecio, QStringLiteral("250"));
    // A real click through the window handle, at Button1's centre mapped to window coordinates,
    // makes the field lose focus as it would for a user.
    QTest::mouseClick(
        v.w->windowHandle(), Qt::LeftButton, {}, v.w->Button1->mapTo(v.w.get(), v.w->Button1->rect().center()));
    // Closed by the same click, before any message.
    QVERIFY(!v.w->isVisible());
    QTRY_COMPARE(respondedor.textos().size(), 1);
    QTest::qWait(50);
    QCOMPARE(respondedor.textos().size(), 1);
    QVERIFY2(respondedor.ultimoTexto().startsWith(QStringLiteral("El precio del grano no se puede guardar.")),
        qPrintable(respondedor.ultimoTexto()));
    // When the box was shown, no mouse button was held, so it came after the button was released.
    QCOMPARE(respondedor.botonesDelRaton().first(), Qt::MouseButtons(Qt::NoButton));
    QCOMPARE(v.base.estado.precioTrigo(), 200.0);
    QVERIFY(v.intacta());
}

// The scenario dialog shows a stored scenario; accepted as it was, nothing is
// said. Adding or deleting a scenario is refused before anything is asked.
void TstSoloLectura::escenariosSinEscritura()
{
    Respondedor respondedor;
    Ventana v(true);
    QVERIFY(QTest::qWaitForWindowExposed(v.w.get()));
    QString serie;
    {
        Guion guion;
        // The series title is read and the dialog closed with Button2, leaving the scenario as it
        // was.
        guion.luego<TFEscenario>([&](TFEscenario *d) {
            serie = d->panSerie->title();
            d->Button2->click();
        });
        v.w->Button4->click();
        QVERIFY(guion.completo());
        QVERIFY(guion.inesperadas().isEmpty());
    }
    QCOMPARE(serie, QStringLiteral("Serie: Completa"));
    QTest::qWait(50);
    QVERIFY2(respondedor.textos().isEmpty(), qPrintable(respondedor.textos().join(QLatin1Char('\n'))));

    // A Guion with no steps counts any window that opens as unexpected, so each refusal must come
    // before anything is asked.
    for (QPushButton *boton : { v.w->Button3, v.w->Button5 }) {
        respondedor.limpiar();
        Guion guion; // nothing may open
        boton->click();
        QTRY_COMPARE(respondedor.pedidos().size(), 1);
        QVERIFY(guion.inesperadas().isEmpty());
        QVERIFY2(respondedor.pedidos().first().texto.startsWith(QStringLiteral("Este cambio no se puede guardar.")),
            qPrintable(respondedor.pedidos().first().texto));
    }
    // Analysis 1 still shows its two scenarios.
    QCOMPARE(v.w->grilla->rowCount(), 2);
    QVERIFY(v.intacta());
}

// The analysis editor: a new name is refused once and the stored one shown
// again; its chart opens.
void TstSoloLectura::editorSinEscritura()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, Datos());
    SoloLecturaEnLaCabecera(base);
    const QByteArray antes = Contenido(base.archivo());
    Respondedor respondedor;
    TFNuevoAnalisis editor(base.db, base.estado);
    // Opens the editor on the stored analysis 1 with its stored name.
    editor.EditarAnalisis(1, QStringLiteral("Trigo"), QString());
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.ENombreAnalisis->setText(QStringLiteral("Trigo del bajo"));
    // The exit handler is called directly, as if focus had left the name field; the field returns
    // to the stored name.
    editor.ENombreAnalisisExit();
    QCOMPARE(editor.ENombreAnalisis->text(), QStringLiteral("Trigo"));
    QTRY_COMPARE(respondedor.pedidos().size(), 1);
    QVERIFY2(
        respondedor.pedidos().first().texto.startsWith(QStringLiteral("El nombre del análisis no se puede guardar.")),
        qPrintable(respondedor.pedidos().first().texto));

    int series = -1;
    Guion guion;
    guion.luego<TFGrafico>([&](TFGrafico *g) {
        series = g->Grafico->seriesCount();
        g->close();
    });
    editor.BGrafico->click();
    QVERIFY(guion.completo());
    // Twelve for Trigo's two scenarios, against six for Avena's one in graficoDesdeLaLista.
    QCOMPARE(series, 12);
    QTest::qWait(20);
    // Opening the chart adds no second message.
    QCOMPARE(respondedor.pedidos().size(), 1);
    QVERIFY(Contenido(base.archivo()) == antes);
}

// The fertiliser catalogue is shown; adding, modifying and deleting are
// refused before anything is typed or asked.
void TstSoloLectura::catalogoSinEscritura()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, Datos());
    SoloLecturaEnLaCabecera(base);
    const QByteArray antes = Contenido(base.archivo());
    Respondedor respondedor;
    TfrmFertilizante catalogo(base.db);
    catalogo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&catalogo));
    QCOMPARE(catalogo.SMDBGrid1->rowCount(), 2);
    // Each button is tried from a cleared respondedor and must give exactly one box, with the grid
    // still at two rows.
    for (QPushButton *boton : { catalogo.btnNuevo, catalogo.btnModificar, catalogo.btnEliminar }) {
        respondedor.limpiar();
        boton->click();
        QTRY_COMPARE(respondedor.pedidos().size(), 1);
        QTest::qWait(20);
        QCOMPARE(respondedor.pedidos().size(), 1);
        QVERIFY2(respondedor.pedidos().first().texto.startsWith(QStringLiteral("Este cambio no se puede guardar.")),
            qPrintable(respondedor.pedidos().first().texto));
        QCOMPARE(catalogo.SMDBGrid1->rowCount(), 2);
        QVERIFY(catalogo.btnNuevo->isEnabled()); // still browsing, nothing being edited
    }
    QVERIFY(Contenido(base.archivo()) == antes);
}

int main(int argc, char *argv[])
{
    // The application object must exist before any widget; qExec runs the private slots in
    // declaration order, calling cleanup after each.
    Aplicacion app(argc, argv);
    TstSoloLectura prueba;
    return QTest::qExec(&prueba, argc, argv);
}
#include "tst_sololectura.moc"
