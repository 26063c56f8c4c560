// The chart window's economic inputs on real widgets: what is typed into the
// cost, the price and the reference nitrogen, how it is judged when they are
// left, the fertiliser list with its catalogue, and the cost line.
#include "DatosGrafico.h"
#include "Fixture.h"
#include "Guion.h"
#include "LibroLeido.h"
#include "Respondedor.h"
#include "VentanaGrafico.h"

#include "charts/ui/Chart.h"
#include "charts/ui/UABMFertilizante.h"
#include "charts/ui/UGrafico.h"
#include "charts/ui/UGraficoAmpliadoAnalisis.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using charts::Chart;
using charts::LineSeries;
using datos::Escenario;

namespace {

// Concatenates datos::Sql for each scenario in list order. An empty list gives an empty string, so
// the window would be built from the analysis SQL alone.
QString Escenarios(const QList<Escenario> &lista)
{
    QString sql;
    for (const Escenario &e : lista)
        sql += datos::Sql(e);
    return sql;
}

// The window's text is compared with this one verbatim, both when the reference N is below the
// minimum and when it is empty. Any change to the window's wording must be repeated here.
const QString kNDispMinimo = QStringLiteral("El N disponible de referencia debe tener un valor mínimo de 40 kg/ha.");

// The three inputs, by the column or the Estado value each is kept in.
enum class Entrada { Costo, Precio, NDispRef };

// Builds a VentanaGrafico from an SQL script. By default that is one "Trigo" analysis plus one
// default scenario, which stores a cost of 500, a price of 200 and a reference N of 40, the texts
// the refusal rows expect back. The helpers map each Entrada to its edit, its copy and its stored
// value.
struct Ventana : VentanaGrafico {
    explicit Ventana(const QString &sql = datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ Escenario {} }))
        : VentanaGrafico(sql)
    {
    }

    // Active, so that the focus moves as the user moves it.
    void activar()
    {
        // Requesting activation does not make the window active at once. Waiting for it lets the
        // Tab key and clicks move the focus, so the focus-loss checks can run.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    QLineEdit *edit(Entrada e) const
    {
        // The chained conditional sends anything that is neither Costo nor Precio to ENDispRef.
        return e == Entrada::Costo ? w->ECostoFert : e == Entrada::Precio ? w->EPrecio : w->ENDispRef;
    }
    // The sensitivity view's copy of an input, if it has one.
    QLineEdit *copia(Entrada e) const
    {
        // The reference N has no copy in the sensitivity view, so it returns nullptr and callers
        // test for null before comparing.
        return e == Entrada::Costo ? w->edtMed2 : e == Entrada::Precio ? w->edtMed1 : nullptr;
    }
    QVariant guardado(Entrada e)
    {
        // The price is kept in Estado, while the cost and reference N are kept in Analisis, so
        // only the price queries a different table.
        if (e == Entrada::Precio)
            return base.db.escalar(QStringLiteral("SELECT PrecioTrigo FROM Estado"));
        // The column name is put into the query with arg(), choosing between the cost and
        // reference N columns.
        return base.db.escalar(
            QStringLiteral("SELECT %1 FROM Analisis")
                .arg(e == Entrada::Costo ? QStringLiteral("AnalisisCostoFertTn") : QStringLiteral("AnalisisNDispRef")));
    }
    QVariant analisis(const QString &columna)
    {
        // Reads any Analisis column by name, for tests that check a column Entrada does not map,
        // such as the fertiliser id.
        return base.db.escalar(QStringLiteral("SELECT %1 FROM Analisis").arg(columna));
    }
    // The level of the cost line in the economic chart.
    double costoN() const
    {
        // The cost line is expected to be the last series. lineaDeCosto checks that it is flat, so
        // the first point's y is its level.
        Chart *chart = w->Grafico2;
        LineSeries *s = chart->series(chart->seriesCount() - 1);
        // Gives NaN when the last series is not the cost line, so a test expecting a level cannot
        // pass by accident.
        return s && s->title() == QLatin1String("Costo del N") ? s->points().first().y() : NAN;
    }
    // Typed over the whole text, as the user does after selecting it.
    static void escribir(QLineEdit *edit, const QString &texto)
    {
        // Focus comes first, so that a later Tab or click makes the edit lose focus and its exit
        // check runs.
        edit->setFocus();
        // Selecting everything makes keyClicks replace the old text instead of appending to it.
        edit->selectAll();
        QTest::keyClicks(edit, texto);
    }
    // A click as the window system delivers it, through the window.
    void clic(QWidget *widget) const
    {
        // Sending the click to the window handle makes it go through the window's event path, so
        // the focus leaves the edit as part of the press, as it does for a real user.
        QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {},
            widget->mapTo(widget->window(), widget->rect().center()));
    }
};

} // namespace

// Each slot builds its own Ventana and Respondedor. The tests read back the Respondedor's recorded
// requests (pedidos) and their texts to count the messages the window asked to show.
class TestEntradasGrafico : public QObject {
    Q_OBJECT

private slots:
    // --- numbers typed with the decimal comma ----------------------------------------

    void decimalesEnCostoYNRef_data()
    {
        // Each row gives the text typed into an input and the double it must be stored as.
        QTest::addColumn<Entrada>("entrada");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<double>("valor");
        QTest::newRow("costo") << Entrada::Costo << "560,5" << 560.5;
        // Without a leading zero, ",5" must still read as 0.5. It is shown back as the locale
        // formats 0.5, not as typed.
        QTest::newRow("costo sin cero delante") << Entrada::Costo << ",5" << 0.5;
        QTest::newRow("N de referencia") << Entrada::NDispRef << "112,5" << 112.5;
        // An exponent is accepted: 1,125e2 is 1.125 × 100 = 112.5.
        QTest::newRow("N de referencia con exponente") << Entrada::NDispRef << "1,125e2" << 112.5;
    }
    // The comma the program writes its own decimals with is taken as typed,
    // never dropped: 560,5 is stored, drawn and shown as 560,5, not 5605.
    void decimalesEnCostoYNRef()
    {
        QFETCH(Entrada, entrada);
        QFETCH(QString, tecleado);
        QFETCH(double, valor);
        Ventana v;
        Respondedor r;
        QLineEdit *edit = v.edit(entrada);
        Ventana::escribir(edit, tecleado);
        // The text is checked before committing, to prove that every key, including the comma, was
        // taken by the edit.
        QCOMPARE(edit->text(), tecleado);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(v.guardado(entrada).toDouble(), valor);
        // The edit is rewritten through the default QLocale. For example, 560.5 comes back as
        // "560,5" and ",5" as "0,5".
        QCOMPARE(edit->text(), QLocale().toString(valor));
        if (entrada == Entrada::Costo) {
            // The cost line sits at the stored cost divided by 460. For example, 560.5 / 460 ≈
            // 1.2185, and 0.5 / 460 ≈ 0.00109.
            QVERIFY(Cerca(v.costoN(), valor / 460.0));
            QCOMPARE(v.w->edtMed2->text(), QLocale().toString(valor));
        }
        // A short wait lets any queued message request arrive before the test checks that none was
        // made.
        QTest::qWait(20);
        QVERIFY(r.pedidos().isEmpty());
    }

    // --- entries refused when an input is left --------------------------------------------

    void entradaRechazada_data()
    {
        QTest::addColumn<Entrada>("entrada");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("mensaje");
        // This text is what the input shows after a refusal, the value the default fixture stores
        // for it.
        QTest::addColumn<QString>("guardado"); // as the input shows it again
        // A hint is appended to the base message. The rows show that any dot adds the separator
        // hint, even beside a comma. A sign followed by digits adds the sign hint, while a lone
        // "-" or "1e" gets no hint.
        const QString separador = QStringLiteral(" El separador decimal es \",\".");
        const QString sinSigno = QStringLiteral(" El número se escribe sin signo.");
        const auto no
            = [](const char *t) { return QStringLiteral("\"%1\" no es un número válido.").arg(QLatin1String(t)); };
        QTest::newRow("costo con punto") << Entrada::Costo << "560.5" << no("560.5") + separador << "500";
        QTest::newRow("costo con dos comas") << Entrada::Costo << "5,6,0" << no("5,6,0") << "500";
        QTest::newRow("costo con signo") << Entrada::Costo << "-560" << no("-560") + sinSigno << "500";
        QTest::newRow("costo con letras") << Entrada::Costo << "560u$s" << no("560u$s") << "500";
        QTest::newRow("precio con punto de miles") << Entrada::Precio << "1.500" << no("1.500") + separador << "200";
        QTest::newRow("precio con letra") << Entrada::Precio << "1200,5x" << no("1200,5x") << "200";
        QTest::newRow("precio, signo solo") << Entrada::Precio << "-" << no("-") << "200";
        QTest::newRow("precio, exponente sin cifras") << Entrada::Precio << "1e" << no("1e") << "200";
        QTest::newRow("precio con punto decimal") << Entrada::Precio << "200.5" << no("200.5") + separador << "200";
        QTest::newRow("precio con punto de miles y coma")
            << Entrada::Precio << "1.200,5" << no("1.200,5") + separador << "200";
        QTest::newRow("N de referencia con punto") << Entrada::NDispRef << "112.5" << no("112.5") + separador << "40";
        QTest::newRow("N de referencia con signo") << Entrada::NDispRef << "+80" << no("+80") + sinSigno << "40";
        // 39 parses as a number but is under the minimum, so the minimum text replaces the "not a
        // valid number" message.
        QTest::newRow("N de referencia bajo el mínimo") << Entrada::NDispRef << "39" << kNDispMinimo << "40";
    }
    // One message, the focus back in the input with its text selected, the
    // stored value shown again there and in its copy, nothing stored, the
    // charts as they were: no figure on screen differs from the one used.
    void entradaRechazada()
    {
        QFETCH(Entrada, entrada);
        QFETCH(QString, tecleado);
        QFETCH(QString, mensaje);
        QFETCH(QString, guardado);
        Ventana v;
        // Activation lets Tab really move the focus away, so the test can see it come back.
        v.activar();
        Respondedor r;
        // The stored value and the cost line are taken before typing, to prove that a refusal
        // changes neither.
        const QVariant antes = v.guardado(entrada);
        const double costoN = v.costoN();
        QLineEdit *edit = v.edit(entrada);
        Ventana::escribir(edit, tecleado);
        QCOMPARE(edit->text(), tecleado); // every key taken as typed
        // Tab leaves the edit, which is what triggers the check on a real widget.
        QTest::keyClick(edit, Qt::Key_Tab);

        // QTRY_COMPARE waits for the message, which may be requested after the key event returns.
        QTRY_COMPARE(r.textos(), QStringList { mensaje });
        // After a further wait the count is checked again, so that a second message from another
        // handler would be caught.
        QTest::qWait(20);
        QCOMPARE(r.textos().size(), 1);
        QCOMPARE(v.guardado(entrada), antes);
        QCOMPARE(edit->text(), guardado);
        // The restored text is selected and the focus is back, so the user can type over it at
        // once.
        QCOMPARE(edit->selectedText(), guardado);
        QCOMPARE(QApplication::focusWidget(), edit);
        if (QLineEdit *copia = v.copia(entrada))
            QCOMPARE(copia->text(), guardado);
        QVERIFY(Cerca(v.costoN(), costoN));

        // Enter refuses it alike.
        r.limpiar();
        Ventana::escribir(edit, tecleado);
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_COMPARE(r.textos(), QStringList { mensaje });
        QCOMPARE(v.guardado(entrada), antes);
        QCOMPARE(edit->text(), guardado);
        QVERIFY(Cerca(v.costoN(), costoN));
    }

    void clicQueDejaUnaEntradaRechazada_data()
    {
        // Rows hold the object names of the buttons: Button7 for "Exportar Excel" and Button1 for
        // "Salir".
        QTest::addColumn<QString>("boton");
        QTest::newRow("Exportar Excel") << "Button7";
        QTest::newRow("Salir") << "Button1";
    }
    // A price refused as the user clicks elsewhere: the click does nothing
    // (no workbook with a price other than the one shown, no closing), one
    // message is shown once the button is up, and the window shows the price
    // it works with. The next click acts on that price.
    void clicQueDejaUnaEntradaRechazada()
    {
        QFETCH(QString, boton);
        Ventana v;
        v.activar();
        Respondedor r;
        auto *b = v.w->findChild<QPushButton *>(boton);
        QVERIFY(b);
        // "1.500" is refused with the separator hint when the click moves focus away.
        Ventana::escribir(v.w->EPrecio, QStringLiteral("1.500"));
        v.clic(b);

        // Exactly one request, the refusal message. The 50 ms wait gives a wrongly fired button
        // time to add a save request or hide the window.
        QTRY_COMPARE(r.pedidos().size(), 1);
        QTest::qWait(50);
        QCOMPARE(r.textos(),
            QStringList { QStringLiteral("\"1.500\" no es un número válido. El separador decimal es \",\".") });
        // The mouse buttons recorded with the first message are none, which shows that it was
        // shown only after the button came up.
        QCOMPARE(r.botonesDelRaton().first(), Qt::MouseButtons(Qt::NoButton));
        QVERIFY(v.w->isVisible());
        QCOMPARE(v.w->EPrecio->text(), QStringLiteral("200"));
        QCOMPARE(v.w->edtMed1->text(), QStringLiteral("200"));
        QCOMPARE(QApplication::focusWidget(), v.w->EPrecio);
        // Besides the text, the in-memory Estado keeps 200, so the next click acts on the shown
        // price.
        QCOMPARE(v.base.estado.precioTrigo(), 200.0);

        r.limpiar();
        // Responses are queued for the second click: the workbook's path for the save dialog, then
        // No to the question that follows. The temporary directory is removed when the test ends.
        QTemporaryDir dir;
        const QString libro = dir.filePath(QStringLiteral("Trigo.xlsx"));
        r.responderArchivo(libro);
        r.responder(QMessageBox::No); // not opened
        v.clic(b);
        // For Salir the second click closes the window, and nothing more is checked.
        if (boton == QLatin1String("Button1")) {
            QTRY_VERIFY(!v.w->isVisible());
            return;
        }
        // Two requests: the save dialog first, then the question answered No.
        QCOMPARE(r.pedidos().size(), 2);
        QCOMPARE(r.pedidos().first().tipo, ui::Pedido::Tipo::GuardarArchivo);
        const libro::Libro l = libro::Leer(libro);
        QVERIFY(l.valido);
        // Cell F3 of the written workbook must hold the price the window showed, 200.
        QCOMPARE(l.hojas.first().numero(QStringLiteral("F3")), 200.0);
    }

    // --- each input ------------------------------------------------------------------

    void lineaDeCosto()
    {
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ Escenario {} }));
        // Drawing the cost line and showing the form three times checks that redrawing replaces
        // the line instead of adding another.
        for (int vez = 0; vez < 3; ++vez) {
            v.w->GraficarCostoN();
            v.w->FormShow();
        }
        // The same checks apply to the window's economic chart and to the enlarged analysis chart.
        for (Chart *chart : { v.w->Grafico2, frmGraficoAnalisis->graficoAnalisis }) {
            int lineas = 0;
            for (LineSeries *s : chart->seriesList())
                lineas += s->title() == QLatin1String("Costo del N");
            QCOMPARE(lineas, 1);
            LineSeries *costo = chart->series(chart->seriesCount() - 1);
            QCOMPARE(costo->title(), QStringLiteral("Costo del N"));
            // 201 points span x from 0 to 200.
            QCOMPARE(costo->count(), 201);
            QCOMPARE(costo->points().first().x(), 0.0);
            QCOMPARE(costo->points().last().x(), 200.0);
            for (const QPointF &p : costo->points())
                QVERIFY(Cerca(p.y(), 500.0 / 460.0));
            QCOMPARE(costo->penWidth(), 3);
            QCOMPARE(costo->color(), QColor(Qt::black));
            QCOMPARE(costo->tag(), 0);
            QVERIFY(costo->enLeyenda());
        }
        // The yield chart keeps its 6 series, so the cost line is never added there.
        QCOMPARE(v.w->Grafico->seriesCount(), 6); // never in the yield charts
    }

    void costoSinFertilizanteUtil_data()
    {
        // fertilizante and costo are SQL literals put into the fixture, where "NULL" stores no
        // value. puntosMargen is the point count of series 5.
        QTest::addColumn<QString>("fertilizante");
        QTest::addColumn<QString>("costo");
        QTest::addColumn<bool>("linea");
        QTest::addColumn<int>("puntosMargen");
        // With fertiliser 2, a cost of 300 draws neither the line nor any margin, while a cost of
        // 0 draws a line at 0 and 151 margin points.
        QTest::newRow("sin nitrógeno, con costo") << "2"
                                                  << "300" << false << 0;
        QTest::newRow("sin nitrógeno, costo 0") << "2"
                                                << "0" << true << 151;
        QTest::newRow("ningún fertilizante, con costo") << "NULL"
                                                        << "500" << false << 0;
        // An id missing from the catalogue behaves like no fertiliser: no line and no margin.
        QTest::newRow("fertilizante inexistente") << "77"
                                                  << "500" << false << 0;
        // A missing cost removes the line but still draws the 151 margin points.
        QTest::newRow("sin costo") << "1"
                                   << "NULL" << false << 151;
    }
    void costoSinFertilizanteUtil()
    {
        QFETCH(QString, fertilizante);
        QFETCH(QString, costo);
        QFETCH(bool, linea);
        QFETCH(int, puntosMargen);
        Escenario e;
        // margen is set so the scenario draws its margin series, which is series 5 in the economic
        // chart.
        e.margen = true;
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo"), fertilizante, costo) + Escenarios({ e }));
        // The cost line is the seventh series, so charts have 7 series with it and 6 without it.
        QCOMPARE(v.w->Grafico2->seriesCount(), linea ? 7 : 6);
        QCOMPARE(frmGraficoAnalisis->graficoAnalisis->seriesCount(), linea ? 7 : 6);
        if (linea)
            QCOMPARE(v.w->Grafico2->series(6)->points().first().y(), 0.0);
        QCOMPARE(v.w->Grafico2->series(5)->count(), puntosMargen);
        // Every margin value must be finite, also with a cost of 0.
        for (const QPointF &p : v.w->Grafico2->series(5)->points())
            QVERIFY(std::isfinite(p.y()));
    }

    void costoEscritoYVacio()
    {
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ Escenario {} }));
        Respondedor r;
        // The text is set and the exit handler called directly, without focus changes.
        v.w->ECostoFert->setText(QStringLiteral("230"));
        v.w->ECostoFertExit();
        QCOMPARE(v.base.db.escalar(QStringLiteral("SELECT AnalisisCostoFertTn FROM Analisis")).toDouble(), 230.0);
        // The line moves to 230 / 460 = 0.5.
        QVERIFY(Cerca(v.w->Grafico2->series(6)->points().first().y(), 230.0 / 460.0));

        // Empty: nothing stored, and Enter takes the line away.
        v.w->ECostoFert->clear();
        v.w->ECostoFertExit();
        QCOMPARE(v.base.db.escalar(QStringLiteral("SELECT AnalisisCostoFertTn FROM Analisis")).toDouble(), 230.0);
        QCOMPARE(v.w->Grafico2->seriesCount(), 7);
        v.w->ECostoFertKeyPress();
        QCOMPARE(v.w->Grafico2->seriesCount(), 6);
        QCOMPARE(frmGraficoAnalisis->graficoAnalisis->seriesCount(), 6);
        QVERIFY(r.pedidos().isEmpty());

        // A stored cost with decimals is shown and read in the locale's format.
        v.w->ECostoFert->setText(QStringLiteral("350,5"));
        v.w->ECostoFertExit();
        QCOMPARE(v.base.db.escalar(QStringLiteral("SELECT AnalisisCostoFertTn FROM Analisis")).toDouble(), 350.5);
        QCOMPARE(v.w->ECostoFert->text(), QStringLiteral("350,5"));
        QVERIFY(Cerca(v.w->Grafico2->series(6)->points().first().y(), 350.5 / 460.0));
    }

    void nDispRefMinimo_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("guardado");
        // The rows cover 39 below the minimum, 40 on it, 120 above it, and an empty text, which is
        // refused like 39.
        QTest::newRow("39") << "39" << false;
        QTest::newRow("40") << "40" << true;
        QTest::newRow("120") << "120" << true;
        QTest::newRow("vacío") << "" << false;
    }
    void nDispRefMinimo()
    {
        QFETCH(QString, texto);
        QFETCH(bool, guardado);
        // The fixture passes fertiliser 1, cost 500 and a reference N of 60, so a refused entry
        // falls back to 60 rather than the default 40.
        Ventana v(datos::Analisis(
                      1, QStringLiteral("Trigo"), QStringLiteral("1"), QStringLiteral("500"), QStringLiteral("60"))
            + Escenarios({ Escenario {} }));
        Respondedor r;
        v.w->ENDispRef->setText(texto);
        // The key-press handler returns whether the value was stored.
        QCOMPARE(v.w->ENDispRefKeyPress(), guardado);
        QTest::qWait(20);
        const double guardada = v.analisis(QStringLiteral("AnalisisNDispRef")).toDouble();
        if (guardado) {
            QVERIFY(r.pedidos().isEmpty());
            QCOMPARE(guardada, texto.toDouble());
        } else {
            // A refusal makes one request, an Information box titled "Atención" with the minimum
            // text, and the stored 60 is kept.
            QTRY_COMPARE(r.pedidos().size(), 1);
            const ui::Pedido &p = r.pedidos().first();
            QCOMPARE(p.titulo, QStringLiteral("Atención"));
            QCOMPARE(p.icono, QMessageBox::Information);
            QCOMPARE(p.texto, kNDispMinimo);
            QCOMPARE(guardada, 60.0);
            // The margins are drawn from the stored level, which the edit shows.
            QCOMPARE(v.w->ENDispRef->text(), QStringLiteral("60"));
            QCOMPARE(v.w->ENDispRef->selectedText(), QStringLiteral("60"));
        }
    }

    void precioEnEstado()
    {
        Escenario e;
        e.margen = true;
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ e }));
        Respondedor r;
        // The fixture's price is 200.
        QCOMPARE(v.w->EPrecio->text(), QStringLiteral("200"));
        v.w->EPrecio->selectAll();
        QTest::keyClicks(v.w->EPrecio, QStringLiteral("250,5"));
        // The exit handler returns true when the price is stored.
        QVERIFY(v.w->EPrecioExit());
        QCOMPARE(v.base.estado.precioTrigo(), 250.5);
        // Series 2 starts at (55 − 0.4 × 40) × 250.5 / 1000 = 39 × 0.2505 = 9.7695.
        QVERIFY(Cerca(v.w->Grafico2->series(2)->points().first().y(), (55 - 0.4 * 40) * 250.5 / 1000));

        v.w->EPrecio->clear();
        QTest::keyClicks(v.w->EPrecio, QStringLiteral("1200,5"));
        v.w->EPrecioExit();
        QCOMPARE(v.base.estado.precioTrigo(), 1200.5);
        v.w->EPrecio->clear();
        // An upper-case exponent is accepted too: 2,5E2 is stored as 250.
        QTest::keyClicks(v.w->EPrecio, QStringLiteral("2,5E2"));
        v.w->EPrecioExit();
        QCOMPARE(v.base.estado.precioTrigo(), 250.0);
        // The price is set back to 250,5 before the test checks that none of these entries raised
        // a message.
        v.w->EPrecio->selectAll();
        QTest::keyClicks(v.w->EPrecio, QStringLiteral("250,5"));
        v.w->EPrecioExit();

        QTest::qWait(20);
        QVERIFY(r.pedidos().isEmpty());

        // Empty: the price column is emptied, nothing rebuilt.
        v.w->EPrecio->clear();
        // The edit is marked modified, as typing would leave it, before the exit handler runs.
        v.w->EPrecio->setModified(true);
        // An empty price makes the handler return false, store NULL in Estado and leave the edit
        // empty.
        QVERIFY(!v.w->EPrecioExit());
        QVERIFY(v.base.db.escalar(QStringLiteral("SELECT PrecioTrigo FROM Estado")).isNull());
        QCOMPARE(v.w->EPrecio->text(), QString());
    }

    // An empty stored price shows as an empty edit, also after a rebuild;
    // leaving it empty puts the focus back, with no message.
    void precioVacioQuedaVacio()
    {
        // The appended UPDATE empties the stored price before the window is built.
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ Escenario {} })
            + QStringLiteral("UPDATE Estado SET PrecioTrigo = NULL;\n"));
        Respondedor r;
        QCOMPARE(v.w->EPrecio->text(), QString());
        // A rebuild through FormShow must not fill the empty edit.
        v.w->FormShow();
        QCOMPARE(v.w->EPrecio->text(), QString());
        // Focus is moved away first, so that its return to EPrecio can be seen.
        v.w->ENDispRef->setFocus();
        v.w->EPrecioExit();
        QCOMPARE(v.w->focusWidget(), v.w->EPrecio);
        QVERIFY(r.pedidos().isEmpty());
        QVERIFY(v.base.db.escalar(QStringLiteral("SELECT PrecioTrigo FROM Estado")).isNull());
    }

    // A negative cost that only a program could put into the edit is refused
    // all the same, and never stored.
    void costoNegativoRechazado()
    {
        Ventana v;
        Respondedor r;
        const double antes = v.analisis(QStringLiteral("AnalisisCostoFertTn")).toDouble();
        // "-500" can only be set from code, since typing is checked. The exit handler refuses it,
        // shows one message and shows the stored 500 again.
        v.w->ECostoFert->setText(QStringLiteral("-500"));
        QVERIFY(!v.w->ECostoFertExit());
        QTRY_COMPARE(r.textos().size(), 1);
        QCOMPARE(v.analisis(QStringLiteral("AnalisisCostoFertTn")).toDouble(), antes);
        QCOMPARE(v.w->ECostoFert->text(), QStringLiteral("500"));
    }

    // --- the fertiliser list ----------------------------------------------------------

    void elegirFertilizanteGuardaSuId()
    {
        // No fertiliser is stored, and the stored cost is 120.
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo"), QStringLiteral("NULL"), QStringLiteral("120"))
            + Escenarios({ Escenario {} }));
        // Two catalogue entries are followed by "Modificar Fertilizantes" last. Nothing is
        // selected, and no cost line is drawn.
        QCOMPARE(v.w->CBFertilizantes->count(), 3);
        QCOMPARE(v.w->CBFertilizantes->itemText(2), QStringLiteral("Modificar Fertilizantes"));
        QCOMPARE(v.w->CBFertilizantes->currentIndex(), -1);
        QCOMPARE(v.w->Grafico2->seriesCount(), 6);

        // The click handler runs first and puts the catalogue's cost, 500, in the edit. The change
        // handler then stores id 1 and shows the analysis's own 120 again.
        v.w->CBFertilizantes->setCurrentIndex(0); // Urea
        v.w->CBFertilizantesClick();
        QCOMPARE(v.w->ECostoFert->text(), QStringLiteral("500"));
        v.w->CBFertilizantesChange();
        QCOMPARE(v.base.db.escalar(QStringLiteral("SELECT AnalisisFertilizanteID FROM Analisis")).toInt(), 1);
        // The stored cost comes back, the catalogue's is not stored.
        QCOMPARE(v.w->ECostoFert->text(), QStringLiteral("120"));
        QCOMPARE(v.w->CBFertilizantes->currentText(), QStringLiteral("Urea"));
        // The line moves to 120 / 460 ≈ 0.261.
        QVERIFY(Cerca(v.w->Grafico2->series(6)->points().first().y(), 120.0 / 460.0));
    }

    void modificarFertilizantes_data()
    {
        // A row index of -1 leaves the catalogue grid where it opened.
        QTest::addColumn<int>("fila"); // where the catalogue is left; -1: as it opened
        QTest::addColumn<QString>("elegido");
        QTest::addColumn<int>("id");
        QTest::newRow("mirado y dejado") << -1 << "Yeso" << 2;
        QTest::newRow("llevado a Urea") << 0 << "Urea" << 1;
    }
    // The catalogue opens on the analysis's fertiliser, so that looking at it
    // changes nothing; the analysis takes the one it is left on.
    void modificarFertilizantes()
    {
        QFETCH(int, fila);
        QFETCH(QString, elegido);
        QFETCH(int, id);
        // The analysis starts with fertiliser 2.
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo"), QStringLiteral("2")) + Escenarios({ Escenario {} }));
        QString alAbrir;
        Guion guion;
        // The Guion runs this action when the catalogue window appears. The action records the
        // name the catalogue opened on, moves its grid if the row asks for it, and leaves through
        // btnSalir.
        guion.luego<TfrmFertilizante>([&](TfrmFertilizante *catalogo) {
            alAbrir = catalogo->nombreActual();
            if (fila >= 0)
                catalogo->SMDBGrid1->setCurrentCell(fila, 1);
            catalogo->btnSalir->click();
        });
        // Choosing the last entry, index 2, opens the catalogue.
        v.w->CBFertilizantes->setCurrentIndex(2);
        v.w->CBFertilizantesChange();
        // The scripted window must have appeared, and no other window may have.
        QVERIFY(guion.completo() && guion.inesperadas().isEmpty());
        // The catalogue opened on the stored fertiliser, Yeso, whose id is 2.
        QCOMPARE(alAbrir, QStringLiteral("Yeso"));
        QCOMPARE(v.w->CBFertilizantes->currentText(), elegido);
        // The stored id is that of the row the catalogue was left on.
        QCOMPARE(v.analisis(QStringLiteral("AnalisisFertilizanteID")).toInt(), id);
    }

    void catalogoVacioQuitaElFertilizante()
    {
        // The default fixture draws the cost line, giving 7 series. The catalogue table is then
        // emptied directly in the database.
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ Escenario {} }));
        QCOMPARE(v.w->Grafico2->seriesCount(), 7);
        v.base.db.EjecutarConsulta(QStringLiteral("DELETE FROM Fertilizantes"));
        Guion guion;
        // This time the catalogue is closed with close(), not with its button.
        guion.luego<TfrmFertilizante>([](TfrmFertilizante *catalogo) { catalogo->close(); });
        // The last entry is the one that opens the catalogue.
        v.w->CBFertilizantes->setCurrentIndex(v.w->CBFertilizantes->count() - 1);
        v.w->CBFertilizantesChange();
        QVERIFY(guion.completo() && guion.inesperadas().isEmpty());
        // Only one entry is left in the list, with nothing selected. The analysis's fertiliser id
        // becomes NULL.
        QCOMPARE(v.w->CBFertilizantes->currentIndex(), -1);
        QCOMPARE(v.w->CBFertilizantes->count(), 1);
        QVERIFY(v.base.db.escalar(QStringLiteral("SELECT AnalisisFertilizanteID FROM Analisis")).isNull());
        QCOMPARE(v.w->Grafico2->seriesCount(), 6);
        QCOMPARE(frmGraficoAnalisis->graficoAnalisis->seriesCount(), 6);
        // Without a fertiliser the cost of N is unknown: no margins either.
        QCOMPARE(v.w->Grafico2->series(5)->count(), 0);
    }
};

// QTEST_MAIN provides main() and creates the QApplication the widgets need. The moc include is
// required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestEntradasGrafico)
#include "tst_entradasgrafico.moc"
