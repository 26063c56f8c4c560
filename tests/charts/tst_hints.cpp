// The hover notes of the charts: the texts for a series and a cursor, and the
// note of the chart window following the mouse over real charts.
#include "DatosGrafico.h"
#include "Fixture.h"
#include "VentanaGrafico.h"

#include "charts/core/ModeloRespuesta.h"
#include "charts/core/TextoHint.h"
#include "charts/ui/Chart.h"
#include "charts/ui/UGrafico.h"
#include "charts/ui/UGraficoAmpliado.h"
#include "charts/ui/UGraficoAmpliadoAnalisis.h"
#include "charts/ui/UGraficoHints.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGraphicsView>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

using charts::Chart;
using charts::LineSeries;
using datos::Escenario;

namespace {

// Builds the chart window from the given SQL and waits until it is exposed, so mouse moves reach
// charts that have been laid out. The wait's result is dropped, so a window that never shows is
// caught only by later checks.
struct Ventana : VentanaGrafico {
    explicit Ventana(const QString &sql) : VentanaGrafico(sql)
    {
        [[maybe_unused]] const bool expuesta = QTest::qWaitForWindowExposed(w.get());
    }
};

// Mouse events for a QGraphicsView go to its viewport rather than to the view itself, so the tests
// send them to the viewport of the first graphics view found under the chart.
QWidget *Superficie(Chart *chart)
{
    return chart->findChild<QGraphicsView *>()->viewport();
}

// The pixel of a value on a chart's curve.
QPoint Pixel(Chart *chart, double x, double y, LineSeries::Eje eje = LineSeries::Eje::Izquierdo)
{
    // Picks the vertical axis the series is plotted against; the increment series is read on the
    // right one. calcPosValue maps a value to a coordinate on the chart, and qRound snaps it to
    // the pixel the mouse will be moved to.
    const charts::Axis &vertical = eje == LineSeries::Eje::Izquierdo ? chart->leftAxis() : chart->rightAxis();
    return QPoint(qRound(chart->bottomAxis().calcPosValue(x)), qRound(vertical.calcPosValue(y)));
}

// Splits on newlines, so each blank line between the note's parts becomes an empty string; the
// five-line expectations below rely on this.
QStringList Lineas(QPlainTextEdit *nota)
{
    return nota->toPlainText().split(QLatin1Char('\n'));
}

// Moves the pointer onto the point, then a pixel along, as a hand does: the
// first move enters the series, the second rewrites the note.
void Posar(Chart *chart, QPoint p)
{
    QTest::mouseMove(Superficie(chart), p);
    // The note is read at this second point, which is why the tests take the cursor as p + (1, 0).
    QTest::mouseMove(Superficie(chart), p + QPoint(1, 0));
}

} // namespace

class TestHints : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs init before every test function. The hover flags and texts are globals shared by
    // the main and enlarged windows, so each test starts with both flags false and both texts
    // empty. The loop in notasDeLasVentanasAmpliadas also calls it between its cases.
    void init()
    {
        SobreSerie = false;
        SobreSerieAmpliado = false;
        TextoSerie.clear();
        TextoSerieAmpliado.clear();
    }

    // --- texts --------------------------------------------------------------------

    void textoDeLaSerie_data()
    {
        // Tags 1, 2 and 3 add the P80, average and P20 suffixes, and 11, 22 and 33 add the same
        // suffixes followed by X. Any other tag, such as 0 or 7, leaves the scenario name bare.
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("texto");
        QTest::newRow("1") << 1 << "Escenario 1 - P80";
        QTest::newRow("2") << 2 << "Escenario 1 - Prom.";
        QTest::newRow("3") << 3 << "Escenario 1 - P20";
        QTest::newRow("11") << 11 << "Escenario 1 - P80X";
        QTest::newRow("22") << 22 << "Escenario 1 - Prom.X";
        QTest::newRow("33") << 33 << "Escenario 1 - P20X";
        QTest::newRow("0") << 0 << "Escenario 1";
        QTest::newRow("otro") << 7 << "Escenario 1";
    }
    void textoDeLaSerie()
    {
        QFETCH(int, tag);
        QFETCH(QString, texto);
        QCOMPARE(charts::TextoSerieHint(QStringLiteral("Escenario 1"), tag), texto);
    }

    void mascaras_data()
    {
        // Values are rounded half away from zero to the given decimals. The output has a comma as
        // separator, no thousands grouping and no zero before the separator. A value that rounds
        // to zero gets no sign. For example, -0.46 with one decimal gives "-,5", 5429.5 with none
        // gives "5430", and -1e20 prints all twenty-one digits.
        QTest::addColumn<double>("valor");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<QString>("texto");
        QTest::newRow("entero") << 120.4 << 0 << "120";
        QTest::newRow("medio hacia arriba") << 5429.5 << 0 << "5430";
        QTest::newRow("sin separador de miles") << 12345.0 << 0 << "12345";
        QTest::newRow("negativo") << -85.6 << 0 << "-86";
        QTest::newRow("cero") << 0.3 << 0 << "0";
        QTest::newRow("cero negativo sin signo") << -0.3 << 0 << "0";
        QTest::newRow("un decimal") << 12.34 << 1 << "12,3";
        QTest::newRow("sin cero delante") << 0.5 << 1 << ",5";
        QTest::newRow("negativo sin cero delante") << -0.46 << 1 << "-,5";
        QTest::newRow("medio lejos de cero") << -3.25 << 1 << "-3,3";
        QTest::newRow("casi cero") << 0.04 << 1 << ",0";
        QTest::newRow("mas alla de 64 bits") << -1e20 << 0 << "-100000000000000000000";
        QTest::newRow("mas alla de 64 bits con decimal") << 1e20 << 1 << "100000000000000000000,0";
    }
    void mascaras()
    {
        QFETCH(double, valor);
        QFETCH(int, decimales);
        QFETCH(QString, texto);
        // The same cases under QLocale::c() must differ only in the separator, so the separator
        // comes from the locale passed and the two-argument form gives a comma.
        QCOMPARE(charts::NumeroMascara(valor, decimales), texto);
        QCOMPARE(charts::NumeroMascara(valor, decimales, QLocale::c()),
            QString(texto).replace(QLatin1Char(','), QLatin1Char('.')));
    }

    void lineas_data()
    {
        // Every case reads the same LecturaHint {120.2, 5430.4, 12.34}. The header is the series
        // text with a final X or x removed. N prints as 120, and the main value as 5430 in kg/ha
        // on chart 1 or u$s/ha on chart 2. A trailing X or x marks a secondary series, whose value
        // prints as 12,3 kg/ha on the yield chart or 12 u$s/ha on the economic one, split over two
        // or three lines.
        QTest::addColumn<QString>("cadena");
        QTest::addColumn<int>("grafico");
        QTest::addColumn<QStringList>("lineas");
        QTest::newRow("principal, rendimiento")
            << "Escenario 1 - P80" << 1
            << QStringList { "Escenario 1 - P80", "", "N disponible: 120 kg/ha", "", "Rendimiento: 5430 kg/ha" };
        QTest::newRow("principal, económico") << "Escenario 1 - P80" << 2
                                              << QStringList { "Escenario 1 - P80", "", "N disponible: 120 kg/ha", "",
                                                     "Ing. Costo Marginal: 5430 u$s/ha" };
        QTest::newRow("costo del N") << "Costo del N" << 2
                                     << QStringList { "Costo del N", "", "N disponible: 120 kg/ha", "",
                                            "Ing. Costo Marginal: 5430 u$s/ha" };
        QTest::newRow("secundaria, rendimiento")
            << "Escenario 1 - Prom.X" << 1
            << QStringList { "Escenario 1 - Prom.", "", "Incremento de rendimiento ",
                   "por kg de N agregado : 12,3 kg/ha" };
        QTest::newRow("secundaria, económico") << "Escenario 1 - P80X" << 2
                                               << QStringList { "Escenario 1 - P80", "", "Margen respecto ",
                                                      "de la situacion de referencia: ", "12 u$s/ha" };
        QTest::newRow("x minúscula al final")
            << "Escenario max" << 2
            << QStringList { "Escenario ma", "", "Margen respecto ", "de la situacion de referencia: ", "12 u$s/ha" };
    }
    void lineas()
    {
        QFETCH(QString, cadena);
        QFETCH(int, grafico);
        QFETCH(QStringList, lineas);
        const charts::LecturaHint lectura { 120.2, 5430.4, 12.34 };
        // GraficoHint turns the int into the chart kind: 1 gives the yield texts and 2 the
        // economic ones, as the expected units show.
        QCOMPARE(charts::LineasHint(cadena, charts::GraficoHint(grafico), lectura), lineas);
    }

    void lineaMasLarga_data()
    {
        // LineaMasLarga returns the index of the line with most characters. On a tie the later
        // line wins, pixel width plays no part ("iiii" beats "WWW"), and an empty list gives 0.
        QTest::addColumn<QStringList>("lineas");
        QTest::addColumn<int>("indice");
        QTest::newRow("la más larga") << QStringList { "ab", "", "abcd", "abc" } << 2;
        QTest::newRow("iguales: la última") << QStringList { "abc", "", "xyz", "a" } << 2;
        QTest::newRow("caracteres, no píxeles") << QStringList { "WWW", "iiii" } << 1;
        QTest::newRow("ninguna") << QStringList {} << 0;
    }
    void lineaMasLarga()
    {
        QFETCH(QStringList, lineas);
        QFETCH(int, indice);
        QCOMPARE(charts::LineaMasLarga(lineas), indice);
    }

    // --- the note in the chart window ------------------------------------------------

    void notaSobreLaCurvaDeRendimiento()
    {
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + datos::Sql(Escenario {}));
        QPlainTextEdit *nota = v.w->labHint;
        // The note starts hidden at a fixed height of 86 and keeps that height once filled and
        // moved, as checked again below.
        QVERIFY(nota->isHidden());
        QCOMPARE(nota->height(), 86);
        Chart *g = v.w->Grafico;
        // P80 at 100 kg/ha: 1200 + 55·100 − 0.2·100² = 4700 kg/ha.
        const QPoint p = Pixel(g, 100, 4700);
        Posar(g, p);
        // QTRY_VERIFY keeps processing events until the series-enter handler has set the flag or
        // the timeout passes.
        QTRY_VERIFY(SobreSerie);
        QCOMPARE(TextoSerie, QStringLiteral("Escenario 1 - P80"));
        QVERIFY(nota->isVisible());

        const QPoint cursor = p + QPoint(1, 0);
        const QStringList lineas = Lineas(nota);
        QCOMPARE(lineas.size(), 5);
        QCOMPARE(lineas[0], QStringLiteral("Escenario 1 - P80"));
        QCOMPARE(lineas[1], QString());
        // The expected readings come from mapping the cursor pixel back through the chart's own
        // axes, so the text check does not depend on rounding of the exact curve point. The two
        // bounds further down tie that reading to (100, 4700).
        QCOMPARE(lineas[2],
            QStringLiteral("N disponible: %1 kg/ha")
                .arg(charts::NumeroMascara(g->bottomAxis().calcPosPoint(cursor.x()), 0)));
        QCOMPARE(lineas[3], QString());
        QCOMPARE(lineas[4],
            QStringLiteral("Rendimiento: %1 kg/ha")
                .arg(charts::NumeroMascara(g->leftAxis().calcPosPoint(cursor.y()), 0)));
        // What the chart reads there is the curve's point, within a pixel.
        QVERIFY(std::abs(g->bottomAxis().calcPosPoint(cursor.x()) - 100) < 2);
        QVERIFY(std::abs(g->leftAxis().calcPosPoint(cursor.y()) - 4700) < 50);

        // 20 pixels right of the cursor, its top at the cursor's height, in the
        // coordinates of the panel under both charts.
        const QPoint enPadre = g->mapTo(nota->parentWidget(), cursor);
        QCOMPARE(nota->x(), enPadre.x() + 20);
        QCOMPARE(nota->y(), enPadre.y());
        QCOMPARE(nota->height(), 86);
        // As wide as its longest line plus 20.
        QFont fuente = v.w->font();
        fuente.setPointSizeF(nota->font().pointSizeF());
        fuente.setBold(true);
        QCOMPARE(nota->width(), QFontMetrics(fuente).horizontalAdvance(lineas[charts::LineaMasLarga(lineas)]) + 20);

        // Off the curve: hidden at once, and moving on leaves it hidden.
        QTest::mouseMove(Superficie(g), Pixel(g, 100, 8500));
        QTRY_VERIFY(!SobreSerie);
        QVERIFY(nota->isHidden());
        QTest::mouseMove(Superficie(g), Pixel(g, 120, 8500));
        QVERIFY(nota->isHidden());
        QCOMPARE(TextoSerie, QStringLiteral("Escenario 1 - P80")); // a text is never cleared
    }

    void notaSobreElGraficoEconomico()
    {
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + datos::Sql(Escenario {}));
        Chart *g = v.w->Grafico2;
        QPlainTextEdit *nota = v.w->labHint;
        // The cost line: 500 / 460 u$s per kg of N across the chart.
        const QPoint p = Pixel(g, 20, 500.0 / 460);
        Posar(g, p);
        QTRY_VERIFY(SobreSerie);
        QCOMPARE(TextoSerie, QStringLiteral("Costo del N"));
        const QPoint cursor = p + QPoint(1, 0);
        const QStringList lineas = Lineas(nota);
        QCOMPARE(lineas.size(), 5);
        QCOMPARE(lineas[0], QStringLiteral("Costo del N"));
        QCOMPARE(lineas[4],
            QStringLiteral("Ing. Costo Marginal: %1 u$s/ha")
                .arg(charts::NumeroMascara(g->leftAxis().calcPosPoint(cursor.y()), 0)));
        // Beside the cursor although the note lies on the panel under both charts.
        const QPoint enPadre = g->mapTo(nota->parentWidget(), cursor);
        // The note's parent is the panel under both charts, so mapping from the economic chart
        // adds that chart's offset in the panel. An x of at least Panel6's x plus the cursor's x
        // shows the offset was not dropped.
        QVERIFY(enPadre.x() >= v.w->Panel6->x() + cursor.x());
        QCOMPARE(nota->x(), enPadre.x() + 20);
        QCOMPARE(nota->y(), enPadre.y());
    }

    void notaDeUnaSerieSecundaria()
    {
        Escenario e;
        e.incremento = true;
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + datos::Sql(e));
        Chart *g = v.w->Grafico;
        // With incremento set, the series at the scenario's first index plus kOffsetProm + 1 is
        // the increment curve, tagged 22 (average, secondary).
        LineSeries *incremento = g->series(v.w->IndiceSeries(1) + TFGrafico::kOffsetProm + 1);
        QCOMPARE(incremento->tag(), 22);
        // The handlers are called directly instead of moving the mouse, with an arbitrary point
        // (200, 150). The last line reads the right axis at that y with one decimal.
        v.w->ManejadorEntraSerie(incremento);
        QCOMPARE(TextoSerie, QStringLiteral("Escenario 1 - Prom.X"));
        const QPoint cursor(200, 150);
        v.w->GraficoMouseMove(cursor);
        const QStringList lineas = Lineas(v.w->labHint);
        QCOMPARE(lineas,
            (QStringList { "Escenario 1 - Prom.", "", "Incremento de rendimiento ",
                "por kg de N agregado : " + charts::NumeroMascara(g->rightAxis().calcPosPoint(cursor.y()), 1)
                    + " kg/ha" }));
        // Leaving the series hides the note and drops the flag.
        v.w->ManejadorSaleSerie(incremento);
        QVERIFY(v.w->labHint->isHidden());
        QVERIFY(!SobreSerie);
    }

    void sinSerieElMovimientoNoCambiaNada()
    {
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + datos::Sql(Escenario {}));
        // Marks the note with a sentinel text and remembers its geometry. With no series entered,
        // moves on either chart must leave the text, the geometry and the hidden state untouched.
        v.w->labHint->setPlainText(QStringLiteral("antes"));
        const QRect antes = v.w->labHint->geometry();
        v.w->GraficoMouseMove(QPoint(200, 100));
        v.w->Grafico2MouseMove(QPoint(200, 100));
        QCOMPARE(v.w->labHint->toPlainText(), QStringLiteral("antes"));
        QCOMPARE(v.w->labHint->geometry(), antes);
        QVERIFY(v.w->labHint->isHidden());
    }

    void notasDeLasVentanasAmpliadas()
    {
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + datos::Sql(Escenario {}));
        // propio is the flag this window sets and ajeno the other flag, which must stay false.
        // texto is the series text the window writes, alto the note's design height, and ultima
        // the label its last line starts with. The yield window writes the Ampliado globals, while
        // the analysis window shares SobreSerie and TextoSerie with the main window.
        struct Caso {
            QDialog *ventana;
            Chart *grafico;
            double y; // P80 at 100 kg/ha: yield, or marginal income at 200 u$s/t
            bool *propio;
            bool *ajeno;
            QString *texto;
            int alto;
            QString ultima;
        };
        // For the analysis window, y is the slope of P80 at 100 times the grain price per kg: (55
        // − 0.4·100)·0.2 = 15·0.2 = 3.
        const QList<Caso> casos {
            { frmGraficoAmpliado, frmGraficoAmpliado->graficoRendimiento, 4700, &SobreSerieAmpliado, &SobreSerie,
                &TextoSerieAmpliado, 83, QStringLiteral("Rendimiento: ") },
            { frmGraficoAnalisis, frmGraficoAnalisis->graficoAnalisis, (55 - 0.4 * 100) * 0.2, &SobreSerie,
                &SobreSerieAmpliado, &TextoSerie, 91, QStringLiteral("Ing. Costo Marginal: ") },
        };
        for (const Caso &caso : casos) {
            init();
            Chart *g = caso.grafico;
            // The axes are fixed so both points fall inside the plot: 0 to 200 across, and 0 to
            // 9000 kg/ha or 0 to 10 up.
            g->bottomAxis().setMinMax(0, 200);
            g->leftAxis().setMinMax(0, caso.ventana == frmGraficoAmpliado ? 9000 : 10);
            caso.ventana->show();
            QVERIFY(QTest::qWaitForWindowExposed(caso.ventana));
            // Each enlarged window's note is a child of its chart named "labhint", and it is found
            // by that name.
            auto *nota = g->findChild<QPlainTextEdit *>(QStringLiteral("labhint"));
            QVERIFY(nota);
            QCOMPARE(nota->height(), caso.alto);
            const QPoint p = Pixel(g, 100, caso.y);
            Posar(g, p);
            QTRY_VERIFY(*caso.propio);
            QVERIFY(!*caso.ajeno);
            QCOMPARE(*caso.texto, QStringLiteral("Escenario 1 - P80"));
            QVERIFY(nota->isVisible());
            // On the chart itself, read from its own axes.
            const QPoint cursor = p + QPoint(1, 0);
            // The note's parent is the chart itself, so its position is the cursor plus 20 pixels
            // across, with no mapping between widgets.
            QCOMPARE(nota->pos(), cursor + QPoint(20, 0));
            QVERIFY(Lineas(nota)[4].startsWith(
                caso.ultima + charts::NumeroMascara(g->leftAxis().calcPosPoint(cursor.y()), 0)));
            // 1.8 times the curve value (8460 kg/ha, or 5.4) is off the curve, so the pointer
            // leaves the series and the note hides.
            QTest::mouseMove(Superficie(g), Pixel(g, 100, caso.y * 1.8));
            QTRY_VERIFY(!*caso.propio);
            QVERIFY(nota->isHidden());
            // The global dialog is hidden again before the next case uses the same globals.
            caso.ventana->hide();
        }
    }

    void lasVentanasAmpliadasLlevanSuNota()
    {
        // Each enlarged window carries its note on its chart from its making,
        // hidden, at its design size and text, and its own enter and leave
        // handlers set its own flag and text.
        TfrmGraficoAmpliado rendimiento;
        // These are local instances, separate from the global frmGraficoAmpliado and
        // frmGraficoAnalisis, so their notes are checked as they are straight after construction.
        TfrmGraficoAnalisis analisis;
        const struct {
            VentanaAmpliada *ventana;
            Chart *grafico;
            int alto;
        } casos[]
            = { { &rendimiento, rendimiento.graficoRendimiento, 83 }, { &analisis, analisis.graficoAnalisis, 91 } };
        for (const auto &caso : casos) {
            QPlainTextEdit *nota = caso.ventana->labhint;
            QVERIFY(nota);
            QCOMPARE(nota->parentWidget(), caso.grafico);
            QCOMPARE(nota->objectName(), QStringLiteral("labhint"));
            // Both notes are 163 wide. "labHint" is the text a note holds before any hover writes
            // it.
            QCOMPARE(nota->size(), QSize(163, caso.alto));
            QCOMPARE(nota->toPlainText(), QStringLiteral("labHint"));
            QVERIFY(nota->isHidden());
        }

        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + datos::Sql(Escenario {}));
        // The series given to the enlarged windows' handlers come from the main window's charts.
        // Which flag and text get written is decided by the handler called, not by the series.
        LineSeries *p80 = v.w->Grafico->series(v.w->IndiceSeries(1) + TFGrafico::kOffsetP80);
        LineSeries *margen = v.w->Grafico2->series(v.w->IndiceSeries(1) + TFGrafico::kOffsetProm + 1);
        rendimiento.ManejadorEntraSerie(p80);
        QVERIFY(SobreSerieAmpliado && !SobreSerie);
        QCOMPARE(TextoSerieAmpliado, QStringLiteral("Escenario 1 - P80"));
        QVERIFY(TextoSerie.isEmpty());
        QVERIFY(!rendimiento.labhint->isHidden());
        // The analysis window's second pair of handlers writes SobreSerie and TextoSerie, the same
        // globals the main window uses.
        analisis.ManejadorEntraSerie2(margen);
        QVERIFY(SobreSerie);
        QCOMPARE(TextoSerie, QStringLiteral("Escenario 1 - Prom.X"));
        QVERIFY(!analisis.labhint->isHidden());
        rendimiento.ManejadorSaleSerie(p80);
        analisis.ManejadorSaleSerie2(margen);
        QVERIFY(!SobreSerieAmpliado && !SobreSerie);
        QVERIFY(rendimiento.labhint->isHidden() && analisis.labhint->isHidden());
        // A text is never cleared.
        QCOMPARE(TextoSerieAmpliado, QStringLiteral("Escenario 1 - P80"));
    }

    void notaEnUnGraficoAmpliado()
    {
        // An enlarged window's note lies on its chart and reads the chart's own axes.
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + datos::Sql(Escenario {}));
        Chart *g = frmGraficoAnalisis->graficoAnalisis;
        g->leftAxis().setMinMax(-5, 15);
        // CrearNotaHint makes a note of the given height on the chart. EntrarSerieHint and
        // SalirSerieHint take the flag, the text and the note to act on.
        QPlainTextEdit *nota = CrearNotaHint(g, 91);
        EntrarSerieHint(g->series(v.w->IndiceSeries(1) + TFGrafico::kOffsetP80), SobreSerie, TextoSerie, nota);
        QCOMPARE(TextoSerie, QStringLiteral("Escenario 1 - P80"));
        // With the cursor at (150, 120) on the chart, the note lands at (170, 120): 20 pixels to
        // its right, top at the cursor's height, in the chart's own coordinates. The last line
        // reads the left axis at y 120.
        v.w->moverGraficoRendimiento(frmGraficoAnalisis, nota, g, 150, 120, 2, 2, TextoSerie);
        QCOMPARE(nota->x(), 170);
        QCOMPARE(nota->y(), 120);
        QCOMPARE(nota->height(), 91);
        QCOMPARE(Lineas(nota)[4],
            QStringLiteral("Ing. Costo Marginal: %1 u$s/ha")
                .arg(charts::NumeroMascara(g->leftAxis().calcPosPoint(120), 0)));
        SalirSerieHint(SobreSerie, nota);
        QVERIFY(nota->isHidden());
        // This test made the note, so it deletes it. Qt removes a deleted child from its parent,
        // so the global chart loses the extra note.
        delete nota;
    }
};

QTEST_MAIN(TestHints)
#include "tst_hints.moc"
