// The chart window on real widgets: how the scenarios' curves are laid out in
// the four charts, their colours and the curve switches. The economic inputs
// and the cost line are tst_entradasgrafico's.
#include "DatosGrafico.h"
#include "Fixture.h"
#include "Guion.h"
#include "LineaQt.h"
#include "MarcasQt.h"
#include "Respondedor.h"
#include "VentanaGrafico.h"

#include "charts/core/GrillaEscenarios.h"
#include "charts/ui/Chart.h"
#include "charts/ui/UGrafico.h"
#include "charts/ui/UGraficoAmpliado.h"
#include "charts/ui/UGraficoAmpliadoAnalisis.h"
#include "store/Consulta.h"

#include <QApplication>
#include <QBoxLayout>
#include <QChart>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QValueAxis>
#include <cmath>
#include <memory>

using charts::Chart;
using charts::LineSeries;
using datos::Escenario;

namespace {

// Test-side window that adds two helpers: a raw read of one scenario column from the database, and
// a mouse click on a grid cell. Reading straight from the table checks what was actually stored,
// not what the grid happens to show.
struct Ventana : VentanaGrafico {
    using VentanaGrafico::VentanaGrafico;

    // The column name is spliced into the SQL text and only the scenario id is bound, so callers
    // pass fixed column names. The QVariant comes back null when the stored value is NULL, which
    // etiquetaFaltanteNoDibujaNada relies on.
    QVariant columna(int escenario, const QString &nombre)
    {
        return base.db.escalar(
            QStringLiteral("SELECT %1 FROM Escenarios WHERE EscenarioID = ?").arg(nombre), { escenario });
    }
    // The click lands on the viewport at the centre of the cell's visual rectangle. Item views
    // take mouse input on their viewport in viewport coordinates, so the window reacts exactly as
    // it would to a user click rather than through a direct slot call.
    void clic(int fila, int columna)
    {
        const QRect celda = w->grilla->visualRect(w->grilla->model()->index(fila, columna));
        QTest::mouseClick(w->grilla->viewport(), Qt::LeftButton, {}, celda.center());
    }
};

// Joins the SQL of every scenario into one script that is appended to the analysis script. An
// empty list yields an empty string, which leaves the analysis without scenarios.
QString Escenarios(const QList<Escenario> &lista)
{
    QString sql;
    for (const Escenario &e : lista)
        sql += datos::Sql(e);
    return sql;
}

// Which of a block's six series are drawn, as a text: "P20 p20 P80 p80 Prom prom",
// capitals for main series, '-' for an inactive one.
QString Activas(Chart *chart, int indice)
{
    // Offsets 0..5 from indice, in the order the charts lay a block out. A null series is shown as
    // '-' like an inactive one. For example, block 6 with only its P80 main series drawn reads "-
    // - P80 - - -".
    static const char *nombres[6] = { "P20", "p20", "P80", "p80", "Prom", "prom" };
    QStringList partes;
    for (int i = 0; i < 6; ++i) {
        LineSeries *s = chart->series(indice + i);
        partes.append(s && s->active() ? QLatin1String(nombres[i]) : QStringLiteral("-"));
    }
    return partes.join(QLatin1Char(' '));
}

// The block positions listed in the legend.
QList<int> EnLeyenda(Chart *chart, int indice)
{
    // Offsets are relative to the block start, so a scenario listed under its Prom. main series
    // gives {4} whichever block it occupies. An empty list means the scenario is not in that
    // chart's legend.
    QList<int> offsets;
    for (int i = 0; i < 6; ++i)
        if (chart->series(indice + i)->enLeyenda())
            offsets.append(i);
    return offsets;
}

// Every axis that Qt Charts draws for the chart, with its range, readable.
void VerificarEjesQt(Chart *chart)
{
    // Each axis is cast to QValueAxis, so every axis the chart hands Qt Charts is taken to be a
    // value axis. A range must be finite with min below max, and it may carry at most 12 ticks.
    // The failure text prints the range or the tick count.
    for (QAbstractAxis *a : chart->qchart()->axes()) {
        auto *eje = static_cast<QValueAxis *>(a);
        QVERIFY2(std::isfinite(eje->min()) && std::isfinite(eje->max()) && eje->min() < eje->max(),
            qPrintable(QStringLiteral("%1..%2").arg(eje->min()).arg(eje->max())));
        QVERIFY2(MarcasQt(eje) <= 12, qPrintable(QString::number(MarcasQt(eje))));
    }
}

} // namespace

// Qt Test runs the private slots in declaration order, and each *_data slot feeds rows to the slot
// of the same name. Order matters: the enlarged economic chart is shown only in
// ampliadosMuestranSuCopia, and numerosExtremosNoCongelan comes last.
class TestGrafico : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function, so copiarGraficos can never read an image that an earlier
    // test left on the clipboard.
    void cleanup() { QApplication::clipboard()->clear(); }

    // --- layout ---------------------------------------------------------------

    void layoutDeTresEscenarios_data()
    {
        QTest::addColumn<int>("serieDelMedio");
        QTest::addColumn<QList<int>>("indices"); // stored ESCENARIOINDICE, NULL read as 0
        QTest::addColumn<int>("series");
        // All three scenarios have curves, so each takes the next block of six: 0, 6 and 12, for
        // 18 series in all.
        QTest::newRow("completos") << datos::kSerieCompleta << QList<int> { 0, 6, 12 } << 18;
        // The middle scenario draws nothing. Its stale 99 stays in the table, and the third
        // scenario moves up to block 6, for 12 series.
        QTest::newRow("el del medio sin curvas") << datos::kSerieSinCurvas << QList<int> { 0, 99, 6 } << 12;
    }
    // The four charts must hold the same layout: yield charts have one series per block position,
    // and economic charts add the cost line after all the blocks.
    void layoutDeTresEscenarios()
    {
        QFETCH(int, serieDelMedio);
        QFETCH(QList<int>, indices);
        QFETCH(int, series);
        Escenario a, b, c;
        a.id = 1;
        b.id = 2;
        b.serie = serieDelMedio;
        b.indice = QStringLiteral("99"); // what an earlier build left
        c.id = 3;
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ a, b, c }));

        // Scenario ids are 1..3, so row i of the data column belongs to id i + 1.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(v.columna(i + 1, QStringLiteral("EscenarioIndice")).toInt(), indices[i]);
        QCOMPARE(v.w->Grafico->seriesCount(), series);
        QCOMPARE(frmGraficoAmpliado->graficoRendimiento->seriesCount(), series);
        QCOMPARE(v.w->Grafico2->seriesCount(), series + 1); // and the cost line
        QCOMPARE(frmGraficoAnalisis->graficoAnalisis->seriesCount(), series + 1);
        // A scenario with no block reports -1. Otherwise the middle scenario is second and starts
        // at 6.
        QCOMPARE(v.w->IndiceSeries(2), serieDelMedio == datos::kSerieSinCurvas ? -1 : 6);

        // Every block: the same pen widths, tags, axes and titles in the four charts.
        const int pen[6] = { 1, 1, 2, 2, 3, 3 };
        const int tag[6] = { 3, 33, 1, 11, 2, 22 };
        for (Chart *chart : v.cuatro()) {
            for (int i = 0; i < series; ++i) {
                LineSeries *s = chart->series(i);
                QCOMPARE(s->penWidth(), pen[i % 6]);
                QCOMPARE(s->tag(), tag[i % 6]);
                // Even offsets, the capitalised main series in Activas, sit on the left axis. Odd
                // offsets sit on the right axis.
                QCOMPARE(s->verticalAxis(), i % 2 ? LineSeries::Eje::Derecho : LineSeries::Eje::Izquierdo);
            }
            // Series series - 1 is the last of the last block. It belongs to scenario 3 in both
            // rows, because the middle scenario takes no block in the second row.
            QCOMPARE(chart->series(0)->title(), QStringLiteral("Escenario 1"));
            QCOMPARE(chart->series(series - 1)->title(), QStringLiteral("Escenario 3"));
            // One legend entry per scenario with curves: its Prom. main series.
            QCOMPARE(chart->series(4)->showInLegend(), true);
            QCOMPARE(chart->series(10)->showInLegend(), true);
        }
        // The points: 151 of yield, increment and marginal income from 40 to 190.
        LineSeries *p80 = v.w->Grafico->series(2);
        // x runs 40..190 in steps of one, which gives 190 - 40 + 1 = 151 points.
        QCOMPARE(p80->count(), 151);
        QCOMPARE(p80->points().first().x(), 40.0);
        // The P80 main series is A + B·x + C·x². At x = 40 this is 1200 + 2200 - 320 = 3080.
        QVERIFY(Cerca(p80->points().first().y(), 1200 + 55 * 40 - 0.2 * 1600));
        // The odd series is the step from x to x + 1: B + C·(2x + 1) = 55 - 0.2·81 = 38.8 at x =
        // 40.
        QVERIFY(Cerca(v.w->Grafico->series(3)->points().first().y(), 55 - 0.2 * 81));
        // On the economic chart the main series is the slope B + 2C·x scaled by 200/1000. At x =
        // 40 that is (55 - 16)·0.2 = 7.8.
        QVERIFY(Cerca(v.w->Grafico2->series(2)->points().first().y(), (55 - 0.4 * 40) * 200 / 1000.0));
        QCOMPARE(v.w->Grafico2->series(3)->count(), 151); // Nref 40
    }

    // Coefficients and formula texts are written to the scenario row on build. The texts use a
    // decimal comma, and the stored fosforo value adds the 0,9 factor in front.
    void coeficientesYTextosGuardados()
    {
        Escenario a;
        a.prom = false;
        a.fosforo = 1; // M 0.9
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ a }));
        QCOMPARE(v.columna(1, QStringLiteral("EscenarioP80ValorA")).toDouble(), 1200.0);
        QCOMPARE(v.columna(1, QStringLiteral("EscenarioP20ValorC")).toDouble(), -0.2);
        QCOMPARE(v.columna(1, QStringLiteral("EscenarioPromValorB")).toDouble(), 50.0);
        QCOMPARE(v.columna(1, QStringLiteral("EscenarioP80Funcion")).toString(),
            QStringLiteral("Y = 0,9 * (1200 + 55 * X + -0,2 * X²)"));
        // Prom is switched off, so its text is left empty while its coefficients are still stored.
        QCOMPARE(v.columna(1, QStringLiteral("EscenarioPromFuncion")).toString(), QString());
        QCOMPARE(v.columna(1, QStringLiteral("EscenarioP20Funcion")).toString(),
            QStringLiteral("Y = 0,9 * (800 + 40 * X + -0,2 * X²)"));
        // The grid shows what was written.
        QCOMPARE(v.w->grilla->item(0, 31)->text(), QStringLiteral("Y = 0,9 * (1200 + 55 * X + -0,2 * X²)"));
        QCOMPARE(v.w->grilla->item(0, 1)->text(), QStringLiteral("Escenario 1"));
        QCOMPARE(v.w->grilla->item(0, 16)->text(), QStringLiteral("Núcleo Sur"));
        QCOMPARE(v.w->grilla->item(0, 17)->text(), QStringLiteral("Completa"));
        QCOMPARE(v.w->grilla->item(0, 19)->text(), QStringLiteral("Húmedo"));
        QCOMPARE(v.w->grilla->item(0, 2)->data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(v.w->grilla->item(0, 3)->data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    }

    void margenDesdeNRef_data()
    {
        QTest::addColumn<QString>("nRef");
        QTest::addColumn<int>("puntos");
        // Points run from NRef to 190 inclusive: 151 from 40, 91 from 100, a single point at 190.
        QTest::newRow("40") << "40" << 151;
        QTest::newRow("100") << "100" << 91;
        QTest::newRow("190") << "190" << 1;
        // A fractional NRef gives one point fewer than 40 does. The row name uses a comma while
        // the typed text uses a dot.
        QTest::newRow("40,5") << "40.5" << 150;
    }
    // Only the margin switch is on. Offset 5 of the economic chart is the lowercase Prom. series,
    // and it must start at NRef on the window and on the enlarged copy alike.
    void margenDesdeNRef()
    {
        QFETCH(QString, nRef);
        QFETCH(int, puntos);
        Escenario a;
        a.margen = true;
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo"), QStringLiteral("1"), QStringLiteral("500"), nRef)
            + Escenarios({ a }));
        QCOMPARE(v.w->Grafico2->series(5)->count(), puntos);
        QCOMPARE(v.w->Grafico2->series(5)->active(), true);
        QCOMPARE(frmGraficoAnalisis->graficoAnalisis->series(5)->points(), v.w->Grafico2->series(5)->points());
        // The first point is at x = 40, so index 60 is x = 100.
        if (nRef == QLatin1String("40")) {
            // MR(100) for A 1000, B 50, C -0.2, P 200, CF 500, 46 %.
            QVERIFY(Cerca(v.w->Grafico2->series(5)->points().at(60).y(), 198.7826086956522, 1e-9));
        }
    }

    // --- colours -------------------------------------------------------------------

    void coloresCiclanEnDoceFilas()
    {
        // Twelve scenarios with default colours, except row 5, which has a stored colour.
        QList<Escenario> lista;
        for (int i = 1; i <= 12; ++i) {
            Escenario e;
            e.id = i;
            lista.append(e);
        }
        lista[4].color = 255; // row 5 chose red
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios(lista));
        // A palette of ten colours repeats, so rows 11 and 12 take the colours of rows 1 and 2.
        // The stored 255 reads as pure red, so red lives in the low byte; 0x008000 and 16777215
        // read the same either way.
        const QList<QColor> esperados = { QColor(0, 0, 0x80), QColor(255, 0, 0), QColor(0, 0x80, 0),
            QColor(0, 255, 255), QColor(255, 0, 0), QColor(0x80, 0, 0x80), QColor(0, 255, 0), QColor(0xC0, 0xC0, 0xC0),
            QColor(0, 0, 255), QColor(0, 0, 0), QColor(0, 0, 0x80), QColor(255, 0, 0) };
        // Every one of a row's six series takes the row colour, in all four charts.
        for (int fila = 0; fila < 12; ++fila)
            for (Chart *chart : v.cuatro())
                for (int i = 0; i < 6; ++i)
                    QCOMPARE(chart->series(fila * 6 + i)->color(), esperados[fila]);
    }

    // Colour button for the current row. Clicking row 1 makes scenario 2, block 6, current.
    void colorDeEscenario()
    {
        Escenario a, b;
        a.id = 1;
        b.id = 2;
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ a, b }));
        Respondedor r;
        // Colour is taken from the row the grid cursor is on, so the click must come before the
        // button.
        v.clic(1, TFGrafico::colNombre);

        // White: refused without a word.
        r.responderColor(Qt::white);
        v.w->Button6->click();
        QCOMPARE(v.w->Grafico->series(6)->color(), QColor(255, 0, 0));
        QCOMPARE(v.columna(2, QStringLiteral("EscenarioColor")).toInt(), 0);
        QCOMPARE(r.pedidos().size(), 1);
        QCOMPARE(r.pedidos().first().color, QColor(Qt::white)); // the dialog starts on white

        r.responderColor(QColor(0, 128, 0));
        v.w->Button6->click();
        QCOMPARE(r.pedidos().last().color, QColor(Qt::white)); // the last choice, even a refused one
        for (Chart *chart : v.cuatro()) {
            for (int i = 6; i < 12; ++i)
                QCOMPARE(chart->series(i)->color(), QColor(0, 128, 0));
            QCOMPARE(chart->series(0)->color(), QColor(0, 0, 0x80)); // the other scenario keeps its own
        }
        // The stored value keeps green's byte in the middle, so it equals 0x008000 in either byte
        // order.
        QCOMPARE(v.columna(2, QStringLiteral("EscenarioColor")).toInt(), 0x008000);

        // Cancelled: nothing.
        v.w->Button6->click();
        QCOMPARE(v.w->Grafico->series(6)->color(), QColor(0, 128, 0));
    }

    // The sixth analysis argument is the stored chart colour, read as red here. Unlike a scenario
    // colour, white is accepted for the background.
    void colorDelGrafico()
    {
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo"), QStringLiteral("1"), QStringLiteral("500"),
                      QStringLiteral("40"), QStringLiteral("255"))
            + Escenarios({ Escenario {} }));
        QCOMPARE(v.w->Grafico->backgroundColor(), QColor(255, 0, 0));
        Respondedor r;
        r.responderColor(Qt::white);
        v.w->Button8->click();
        // One choice repaints both window charts and stores 0xFFFFFF on the analysis row.
        QCOMPARE(v.w->Grafico->backgroundColor(), QColor(Qt::white));
        QCOMPARE(v.w->Grafico2->backgroundColor(), QColor(Qt::white));
        QCOMPARE(v.base.db.escalar(QStringLiteral("SELECT AnalisisColor FROM Analisis WHERE AnalisisID = 1")).toInt(),
            16777215);
    }

    void analisisSinColorQuedaBlanco()
    {
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ Escenario {} }));
        // With no stored analysis colour, the background falls back to white.
        QCOMPARE(v.w->Grafico->backgroundColor(), QColor(Qt::white));
    }

    // --- switches ------------------------------------------------------------------

    void interruptores_data()
    {
        QTest::addColumn<QString>("banderas"); // P80 Prom P20 Incremento Margen as 0/1
        QTest::addColumn<int>("columna");
        QTest::addColumn<QString>("rendimiento"); // drawn in Grafico and graficoRendimiento
        QTest::addColumn<QString>("economico"); // drawn in Grafico2 and graficoAnalisis
        QTest::addColumn<QList<int>>("leyenda"); // block offsets in every legend
        QTest::addColumn<QString>("despues"); // the flags afterwards

        // Clicking P80 off: yield charts draw the lowercase series while Incremento is on, and
        // economic charts draw them while Margen is on. The entry stays on Prom.
        QTest::newRow("P80 off, Prom and P20 shown") << "11111" << 2 << "P20 p20 - - Prom prom"
                                                     << "P20 p20 - - Prom prom" << QList<int> { 4 } << "01111";
        // With Prom off, P80 is the only curve left. The entry moves to offset 2, and the stored
        // flags drop P20.
        QTest::newRow("P20 off, P80 shown, Prom not") << "10100" << 4 << "- - P80 - - -"
                                                      << "- - P80 - - -" << QList<int> { 2 } << "10000";
        // The entry stays where it is when the curve going off did not hold it:
        // the scenario is never listed twice.
        QTest::newRow("P20 off, P80 and Prom shown") << "11100" << 4 << "- - P80 - Prom -"
                                                     << "- - P80 - Prom -" << QList<int> { 4 } << "11000";
        // Column 1 (Nombre) changes nothing. Incremento and Margen stay set even though no curve
        // draws them.
        QTest::newRow("Incremento and Margen with no curve") << "00011" << 1 << "- - - - - -"
                                                             << "- - - - - -" << QList<int> {} << "00011";
        // Switching off the last curve also clears Incremento and Margen, so no measure stays set
        // without a curve.
        QTest::newRow("the only curve off takes both measures") << "10011" << 2 << "- - - - - -"
                                                                << "- - - - - -" << QList<int> {} << "00000";
        // Turning P20 on does not move the entry, because Prom already holds it.
        QTest::newRow("on while another holds the entry") << "01000" << 4 << "P20 - - - Prom -"
                                                          << "P20 - - - Prom -" << QList<int> { 4 } << "01100";
        // Drawn alone after a rebuild, P80 holds the entry and keeps it.
        QTest::newRow("only P80 shown, P20 on: listed under P80") << "10000" << 4 << "P20 - P80 - - -"
                                                                  << "P20 - P80 - - -" << QList<int> { 2 } << "10100";
        QTest::newRow("only P80 shown, Prom on: still under P80") << "10000" << 3 << "- - P80 - Prom -"
                                                                  << "- - P80 - Prom -" << QList<int> { 2 } << "11000";
        // Prom alone with Incremento: the yield chart draws the step series, while the economic
        // chart shows only the main series because Margen is off.
        QTest::newRow("Prom on with Incremento, not Margen") << "00010" << 3 << "- - - - Prom prom"
                                                             << "- - - - Prom -" << QList<int> { 4 } << "01010";
        // Incremento can be switched on with every curve off. It is stored and becomes visible
        // once a curve is switched on.
        QTest::newRow("Incremento with no curve shown") << "00000" << 5 << "- - - - - -"
                                                        << "- - - - - -" << QList<int> {} << "00010";
        // Turning Incremento off hides the yield step series. The economic chart still draws both
        // series per curve because Margen is on.
        QTest::newRow("Incremento off with P80 and P20 shown") << "10111" << 5 << "P20 - P80 - - -"
                                                               << "P20 p20 P80 p80 - -" << QList<int> { 2 } << "10101";
        QTest::newRow("Margen on") << "11100" << 6 << "P20 - P80 - Prom -"
                                   << "P20 p20 P80 p80 Prom prom" << QList<int> { 4 } << "11101";
        QTest::newRow("Nombre: nothing") << "11111" << 1 << "P20 p20 P80 p80 Prom prom"
                                         << "P20 p20 P80 p80 Prom prom" << QList<int> { 4 } << "11111";
    }
    // Scenario 2 takes block 6, and the first scenario, block 0, must keep its default state after
    // any click on row 1.
    void interruptores()
    {
        QFETCH(QString, banderas);
        QFETCH(int, columna);
        QFETCH(QString, rendimiento);
        QFETCH(QString, economico);
        QFETCH(QList<int>, leyenda);
        QFETCH(QString, despues);
        // A second scenario before it shows that only the clicked one changes.
        Escenario otro, e;
        otro.id = 1;
        e.id = 2;
        e.p80 = banderas[0] == QLatin1Char('1');
        e.prom = banderas[1] == QLatin1Char('1');
        e.p20 = banderas[2] == QLatin1Char('1');
        e.incremento = banderas[3] == QLatin1Char('1');
        e.margen = banderas[4] == QLatin1Char('1');
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ otro, e }));
        Respondedor r;

        v.clic(1, columna);

        const QList<Chart *> cuatro = v.cuatro();
        // The four charts come in the order Grafico, Grafico2, graficoRendimiento,
        // graficoAnalisis. Positions 0 and 2 are the yield charts and positions 1 and 3 are the
        // economic ones.
        QCOMPARE(Activas(cuatro[0], 6), rendimiento);
        QCOMPARE(Activas(cuatro[2], 6), rendimiento);
        QCOMPARE(Activas(cuatro[1], 6), economico);
        QCOMPARE(Activas(cuatro[3], 6), economico);
        for (Chart *chart : cuatro) {
            QCOMPARE(EnLeyenda(chart, 6), leyenda);
            QCOMPARE(Activas(chart, 0), QStringLiteral("P20 - P80 - Prom -"));
        }
        // Same order as banderas and despues, so the stored flags compare as one string.
        const char *columnas[5]
            = { "EscenarioP80", "EscenarioProm", "EscenarioP20", "EscenarioIncremento", "EscenarioMargen" };
        QString guardadas;
        for (const char *c : columnas)
            guardadas += v.columna(2, QLatin1String(c)).toBool() ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(guardadas, despues);
        // The function texts follow the curves shown.
        QCOMPARE(v.columna(2, QStringLiteral("EscenarioP80Funcion")).toString().isEmpty(), despues[0] == '0');
        QCOMPARE(v.columna(2, QStringLiteral("EscenarioPromFuncion")).toString().isEmpty(), despues[1] == '0');
        QCOMPARE(v.columna(2, QStringLiteral("EscenarioP20Funcion")).toString().isEmpty(), despues[2] == '0');
        // The grid shows the flags as stored.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(v.w->grilla->item(1, 2 + i)->data(Qt::CheckStateRole).toInt() == Qt::Checked,
                despues[i] == QLatin1Char('1'));
        // No switch opens a dialog.
        QVERIFY(r.pedidos().isEmpty());
    }

    // Every scenario drawn is listed once after a rebuild: the entry sits on
    // Prom. when it is drawn, else on the first curve drawn (P80, Prom., P20).
    void leyendaAlReconstruir_data()
    {
        QTest::addColumn<QString>("banderas"); // P80 Prom P20
        QTest::addColumn<QList<int>>("leyenda"); // block offsets listed
        // The rule in the comment above, traced case by case: Prom drawn gives 4; otherwise P80
        // gives 2; otherwise P20 gives 0; no curve gives no entry.
        QTest::newRow("las tres") << "111" << QList<int> { 4 };
        QTest::newRow("solo P20") << "001" << QList<int> { 0 };
        QTest::newRow("P80 y P20") << "101" << QList<int> { 2 };
        QTest::newRow("solo P80") << "100" << QList<int> { 2 };
        QTest::newRow("Prom y P20") << "011" << QList<int> { 4 };
        QTest::newRow("ninguna") << "000" << QList<int> {};
    }
    void leyendaAlReconstruir()
    {
        QFETCH(QString, banderas);
        QFETCH(QList<int>, leyenda);
        Escenario otro, e;
        otro.id = 1;
        e.id = 2;
        e.nombre = QStringLiteral("Segundo");
        e.p80 = banderas[0] == QLatin1Char('1');
        e.prom = banderas[1] == QLatin1Char('1');
        e.p20 = banderas[2] == QLatin1Char('1');
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ otro, e }));
        // A second rebuild on top of the one done at construction must not add a second entry.
        v.w->FormShow();
        for (Chart *chart : v.cuatro()) {
            QCOMPARE(EnLeyenda(chart, 6), leyenda);
            // The count of entries named "Segundo" equals the number of offsets, so a drawn
            // scenario appears at most once.
            QCOMPARE(chart->legendEntries().count(QStringLiteral("Segundo")), leyenda.size());
        }
        // What the legend draws on the window's charts: the entry, in the scenario's colour.
        for (Chart *chart : { v.w->Grafico, v.w->Grafico2 }) {
            chart->plotArea(); // laid out
            int entradas = 0;
            // Inside this loop, e is the legend entry, which hides the Escenario e declared above.
            for (const charts::EntradaLeyenda &e : chart->leyenda()->entradas())
                if (e.texto == QLatin1String("Segundo")) {
                    ++entradas;
                    // The entry's colour must match the scenario's first series, since all six
                    // share one colour.
                    QCOMPARE(e.color, chart->series(6)->color());
                }
            QCOMPARE(entradas, leyenda.size());
        }
    }

    // Incremento is set while no curve is drawn, and it takes effect as soon as a curve comes on.
    void incrementoMarcadoSeVeAlEncenderCurva()
    {
        Escenario e;
        e.p80 = e.prom = e.p20 = false;
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ e }));
        v.clic(0, TFGrafico::colIncremento);
        QCOMPARE(Activas(v.w->Grafico, 0), QStringLiteral("- - - - - -"));
        v.clic(0, TFGrafico::colP80);
        // P80 arrives with its step series because Incremento is already set.
        QCOMPARE(Activas(v.w->Grafico, 0), QStringLiteral("- - P80 p80 - -"));
        QCOMPARE(Activas(frmGraficoAmpliado->graficoRendimiento, 0), QStringLiteral("- - P80 p80 - -"));
        // The entry left on the hidden Prom. main series comes over to the
        // curve drawn, and stays the scenario's only one.
        QCOMPARE(v.w->Grafico->legendEntries(), QStringList { QStringLiteral("Escenario 1") });
        QCOMPARE(EnLeyenda(v.w->Grafico, 0), QList<int> { 2 });
        v.clic(0, TFGrafico::colProm);
        QCOMPARE(v.w->Grafico->legendEntries(), QStringList { QStringLiteral("Escenario 1") });
        QCOMPARE(Activas(v.w->Grafico, 0), QStringLiteral("- - P80 p80 Prom prom"));
        // With no fosforo the factor is 1, unlike the 0,9 in coeficientesYTextosGuardados.
        QCOMPARE(v.columna(1, QStringLiteral("EscenarioP80Funcion")).toString(),
            QStringLiteral("Y = 1 * (1200 + 55 * X + -0,2 * X²)"));
    }

    void encendidaSinEntradaSeLista()
    {
        // Prom. off hands the entry to P80; P80 off leaves the scenario
        // unlisted; the next curve switched on is listed in the four legends.
        Escenario e;
        // P20 off, so the scenario starts with P80 and Prom drawn and the entry sits on Prom
        // (offset 4).
        e.p20 = false;
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ e }));
        v.clic(0, TFGrafico::colProm);
        for (Chart *chart : v.cuatro())
            QCOMPARE(EnLeyenda(chart, 0), QList<int> { 2 });
        v.clic(0, TFGrafico::colP80);
        for (Chart *chart : v.cuatro())
            QCOMPARE(EnLeyenda(chart, 0), QList<int> {});
        v.clic(0, TFGrafico::colP20);
        for (Chart *chart : v.cuatro()) {
            QCOMPARE(EnLeyenda(chart, 0), QList<int> { 0 });
            QCOMPARE(Activas(chart, 0), QStringLiteral("P20 - - - - -"));
        }
        // The entry moves rather than multiplies: the legend still lists the scenario once.
        QCOMPARE(v.w->Grafico->legendEntries(), QStringList { QStringLiteral("Escenario 1") });
    }

    // P80 is off, and the setup script writes a stale text after the insert. The rebuild done at
    // construction must empty it.
    void reconstruirVaciaTextosApagados()
    {
        Escenario e;
        e.p80 = false;
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ e })
            + QStringLiteral("UPDATE Escenarios SET EscenarioP80Funcion = 'viejo';"));
        QCOMPARE(v.columna(1, QStringLiteral("EscenarioP80Funcion")).toString(), QString());
    }

    // --- scenarios whose curves are not one per label ------------------------------------

    void escenarioSinCurvasNoTocaAOtro()
    {
        // The scenario without curves holds index 0, which belongs to the first one.
        Escenario a, b;
        a.id = 1;
        b.id = 2;
        b.serie = datos::kSerieSinCurvas;
        b.indice = QStringLiteral("0");
        b.incremento = true;
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ a, b }));
        Respondedor r;
        QCOMPARE(v.w->IndiceSeries(2), -1);
        // colP80..colMargen are contiguous, so this clicks every switch of row 1 once.
        for (int columna = TFGrafico::colP80; columna <= TFGrafico::colMargen; ++columna)
            v.clic(1, columna);
        r.responderColor(QColor(0, 128, 0));
        v.w->Button6->click();
        for (Chart *chart : v.cuatro()) {
            QCOMPARE(Activas(chart, 0), QStringLiteral("P20 - P80 - Prom -"));
            QCOMPARE(EnLeyenda(chart, 0), QList<int> { 4 });
            QCOMPARE(chart->series(0)->color(), QColor(0, 0, 0x80));
        }
        // The stored index is neither cleared nor reassigned.
        QCOMPARE(v.columna(2, QStringLiteral("EscenarioIndice")).toInt(), 0);
        // Its own colour is stored for a later build all the same.
        QCOMPARE(v.columna(2, QStringLiteral("EscenarioColor")).toInt(), 0x008000);
    }

    // Scenario a has no P20 curve. It still takes block 0, and its P20 pair stays empty.
    void etiquetaFaltanteNoDibujaNada()
    {
        Escenario a, b;
        a.id = 1;
        a.serie = datos::kSerieSinP20;
        a.incremento = true;
        b.id = 2;
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ a, b }));
        Respondedor r;
        // An incomplete scenario keeps a full six-series block, so scenario 2 still starts at 6.
        QCOMPARE(v.w->IndiceSeries(1), 0);
        QCOMPARE(v.w->IndiceSeries(2), 6); // the next scenario keeps its own block
        QVERIFY(!v.w->TieneCurva(1, QStringLiteral("P20")));
        for (Chart *chart : v.cuatro()) {
            QCOMPARE(chart->series(0)->count(), 0);
            QCOMPARE(chart->series(1)->count(), 0);
            // The empty P20 series carries tag 0 instead of the tag that offset has in a complete
            // block. P80 and Prom keep their usual tags.
            QCOMPARE(chart->series(0)->tag(), 0);
            QCOMPARE(chart->series(2)->tag(), 1);
            QCOMPARE(chart->series(4)->tag(), 2);
        }
        QCOMPARE(Activas(v.w->Grafico, 0), QStringLiteral("- - P80 p80 Prom prom"));
        QCOMPARE(v.columna(1, QStringLiteral("EscenarioP20Funcion")).toString(), QString());
        // No P20 coefficients are written for a scenario without that curve, so the column stays
        // NULL.
        QVERIFY(v.columna(1, QStringLiteral("EscenarioP20ValorA")).isNull());

        // Its P20 switch draws nothing; switching off P80 and Prom leaves no curve.
        v.clic(0, TFGrafico::colP20);
        QCOMPARE(Activas(v.w->Grafico, 0), QStringLiteral("- - P80 p80 Prom prom"));
        v.clic(0, TFGrafico::colP80);
        v.clic(0, TFGrafico::colProm);
        for (Chart *chart : v.cuatro()) {
            QCOMPARE(Activas(chart, 0), QStringLiteral("- - - - - -"));
            // Block 6 of the other scenario stays in its default state, with its legend entry on
            // Prom.
            QCOMPARE(Activas(chart, 6), QStringLiteral("P20 - P80 - Prom -"));
            QCOMPARE(EnLeyenda(chart, 6), QList<int> { 4 });
        }
    }

    void variasFechasDibujanLoGuardado()
    {
        // Without a sowing date the scenario gets the curves of both dates:
        // each label draws the row whose coefficients it stores.
        Escenario a;
        a.serie = datos::kSerieFechas;
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ a }));
        QCOMPARE(v.w->Grafico->seriesCount(), 6);
        const char *etiquetas[3] = { "P20", "P80", "Prom" };
        // Labels P20, P80 and Prom map to block offsets 0, 2 and 4. Each first point at x = 40
        // must equal A + 40·B + 1600·C from that label's stored coefficients.
        for (int e = 0; e < 3; ++e) {
            const QString prefijo = QStringLiteral("Escenario%1Valor").arg(QLatin1String(etiquetas[e]));
            const double A = v.columna(1, prefijo + 'A').toDouble();
            const double B = v.columna(1, prefijo + 'B').toDouble();
            const double C = v.columna(1, prefijo + 'C').toDouble();
            const QPointF p = v.w->Grafico->series(e * 2)->points().first();
            QVERIFY2(Cerca(p.y(), A + B * 40 + C * 1600), etiquetas[e]);
        }
        // With its date, only that date's curves.
        v.base.db.EjecutarConsulta(QStringLiteral("UPDATE Escenarios SET EscenarioFechaSiembra = '15/06'"));
        v.w->FormShow();
        QCOMPARE(v.columna(1, QStringLiteral("EscenarioP80ValorA")).toDouble(), 1500.0);
        // 1500 + 35·40 - 0.1·1600 = 2740.
        QVERIFY(Cerca(v.w->Grafico->series(2)->points().first().y(), 1500 + 35 * 40 - 0.1 * 1600));
    }

    // --- the frame ------------------------------------------------------------------

    void selectorCambiaDeAnalisis()
    {
        Escenario a, b;
        a.id = 1;
        b.id = 2;
        b.analisis = 2;
        b.serie = datos::kSerieSinP20;
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + datos::Analisis(2, QStringLiteral("Cebada"))
            + Escenarios({ a, b }));
        // Analysis 1 has only scenario 1, so the grid starts with one row.
        QCOMPARE(v.w->dbComboAnalisis->currentText(), QStringLiteral("Trigo"));
        QCOMPARE(v.w->grilla->rowCount(), 1);
        const int indice = v.w->dbComboAnalisis->findText(QStringLiteral("Cebada"));
        v.w->dbComboAnalisis->setCurrentIndex(indice);
        // setCurrentIndex does not emit activated, which Qt sends only on user interaction. The
        // signal is emitted by hand to run the window's handler.
        emit v.w->dbComboAnalisis->activated(indice);
        QCOMPARE(v.base.estado.analisisId(), 2);
        QCOMPARE(v.w->grilla->rowCount(), 1);
        QCOMPARE(v.w->grilla->item(0, 1)->text(), QStringLiteral("Escenario 2"));
        QCOMPARE(v.w->Grafico->seriesCount(), 6);
        // Scenario 1 is not in analysis 2, so it has no block. Scenario 2 alone fills the six
        // series.
        QCOMPARE(v.w->IndiceSeries(1), -1);
    }

    void analisisSinEscenarios()
    {
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")));
        QCOMPARE(v.w->grilla->rowCount(), 0);
        // With no scenarios the yield chart is empty, while the economic chart keeps its cost
        // line.
        QCOMPARE(v.w->Grafico->seriesCount(), 0);
        QCOMPARE(v.w->Grafico2->seriesCount(), 1); // the cost line only
        QVERIFY(v.w->grilla->isEnabled());
    }

    void ampliadosMuestranSuCopia()
    {
        Escenario a, b;
        a.id = 1;
        b.id = 2;
        b.margen = true;
        // Only scenario 2 has Margen on. Its economic series are therefore all drawn, while in
        // yield charts only its main series are drawn.
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ a, b }));
        Chart *ampliado = frmGraficoAnalisis->graficoAnalisis;
        // Rebuilt once more: the fertiliser is chosen now, and the cost line
        // must still come after every scenario.
        v.w->FormShow();
        for (Chart *chart : v.cuatro()) {
            QCOMPARE(Activas(chart, 0), QStringLiteral("P20 - P80 - Prom -"));
            QCOMPARE(Activas(chart, 6),
                chart == v.w->Grafico || chart == frmGraficoAmpliado->graficoRendimiento
                    ? QStringLiteral("P20 - P80 - Prom -")
                    : QStringLiteral("P20 p20 P80 p80 Prom prom"));
        }
        // Row 0 P20 off. It is switched while the enlarged chart is hidden, so the change must
        // still reach it.
        v.clic(0, TFGrafico::colP20);
        QApplication::processEvents();
        // Hidden: nothing handed to Qt Charts however often the window rebuilds.
        QVERIFY(!ampliado->isVisible());
        QVERIFY(ampliado->qchart()->series().isEmpty());

        // Axes wide enough for every curve: the layer hands Qt Charts only
        // what can be seen of a line.
        ampliado->bottomAxis().setMinMax(0, 200);
        ampliado->leftAxis().setMinMax(-1e4, 1e4);
        ampliado->rightAxis().setMinMax(-1e4, 1e4);
        frmGraficoAnalisis->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmGraficoAnalisis));
        // Each layer series maps one-to-one, in order, to a Qt series. Visibility follows active
        // and the name follows title.
        const QList<QAbstractSeries *> qt = ampliado->qchart()->series();
        QCOMPARE(qt.size(), ampliado->seriesCount());
        for (int i = 0; i < ampliado->seriesCount(); ++i) {
            auto *serie = static_cast<QLineSeries *>(qt[i]);
            QVERIFY(MismaLinea(serie->points(), ampliado->series(i)->points()));
            QCOMPARE(serie->isVisible(), ampliado->series(i)->active());
            QCOMPARE(serie->name(), ampliado->series(i)->title());
        }
        QCOMPARE(ampliado->series(0)->active(), false); // switched off while hidden
        QCOMPARE(ampliado->series(11)->active(), true);
        // Hidden again, so later tests see the enlarged chart hidden.
        frmGraficoAnalisis->hide();
    }

    void salirYEscCierran_data()
    {
        QTest::addColumn<bool>("conEsc");
        QTest::newRow("Salir") << false;
        QTest::newRow("Esc") << true;
    }
    void salirYEscCierran()
    {
        QFETCH(bool, conEsc);
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ Escenario {} }));
        // The enlarged chart is filled on construction, so the drop to 0 shows that closing
        // empties it.
        QCOMPARE(frmGraficoAmpliado->graficoRendimiento->seriesCount(), 6);
        if (conEsc)
            QTest::keyClick(v.w->grilla, Qt::Key_Escape);
        else
            v.w->Button1->click();
        // Escape on the grid and the exit button both close the window and clear both enlarged
        // charts.
        QVERIFY(!v.w->isVisible());
        QCOMPARE(frmGraficoAmpliado->graficoRendimiento->seriesCount(), 0);
        QCOMPARE(frmGraficoAnalisis->graficoAnalisis->seriesCount(), 0);
    }

    void anchoDeLosGraficos()
    {
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")));
        v.w->showNormal();
        // At width 1046 the right panel is 159 wide and Panel5 is 443, which leaves Panel6 1046 -
        // 159 - 443 = 444.
        v.w->resize(1046, 684);
        QApplication::processEvents();
        QCOMPARE(v.w->width(), 1046);
        QCOMPARE(v.w->Panel5->width(), 443);
        QCOMPARE(v.w->Panel6->width(), 1046 - 159 - 443);
        QCOMPARE(v.w->sPanel1->width(), 159);
    }

    // Qt Charts spends its time per series handed new points: a re-run of the
    // show handler hands over none, a change of price only the economic
    // series (the yield curves do not depend on it).
    void reconstruccionEntregaSoloLoQueCambia()
    {
        Escenario a, b;
        a.margen = a.incremento = true;
        b.id = 2;
        b.margen = true;
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ a, b }));
        QApplication::processEvents();
        const QList<Chart *> cuatro = v.cuatro();
        // sincronizar pushes pending changes before reading, so each count reflects what has
        // actually been handed to Qt Charts, in cuatro order.
        auto entregas = [&] {
            QList<int> n;
            for (Chart *chart : cuatro) {
                chart->sincronizar();
                n.append(chart->puntosEntregados());
            }
            return n;
        };
        const QList<int> antes = entregas();
        v.w->FormShow();
        // A rebuild with nothing changed hands over no new series.
        QCOMPARE(entregas(), antes);

        v.w->EPrecio->selectAll();
        QTest::keyClicks(v.w->EPrecio, QStringLiteral("260"));
        // The exit handler is called directly, after the new text is typed over the selected old
        // one.
        v.w->EPrecioExit();
        QCOMPARE(v.base.estado.precioTrigo(), 260.0);
        const QList<int> despues = entregas();
        QCOMPARE(despues[0], antes[0]); // yield chart
        QCOMPARE(despues[2], antes[2]); // its enlarged copy (hidden: nothing handed at all)
        // The economic chart: the marginal income and the margin of each
        // curve of both scenarios; the cost line does not depend on the price.
        QCOMPARE(despues[1] - antes[1], 2 * 3 * 2);
    }

    void barraSuperiorEnOrden()
    {
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")));
        // The top bar is the layout holding the analysis combo. The combo and any other non-button
        // items are skipped, so only button texts are compared, in layout order.
        auto *barra = qobject_cast<QBoxLayout *>(v.w->dbComboAnalisis->parentWidget()->layout());
        QStringList botones;
        for (int i = 0; i < barra->count(); ++i)
            if (auto *b = qobject_cast<QPushButton *>(barra->itemAt(i)->widget()))
                botones.append(b->text());
        QCOMPARE(botones,
            (QStringList { "Cambiar títulos", "Ajustar ejes", "Informe", "Imprimir gráficos", "Copiar gráfico",
                "Calculadora", "Exportar Excel" }));
    }

    // At the window's design size every control of the right panel reads:
    // none covers another, no label is cut, the sliders keep room to move;
    // and an axis title longer than its axis is broken into lines, not cut.
    void disposicionATamanioDeDisenio()
    {
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ Escenario {} }));
        v.w->showNormal();
        // The design size is one pixel narrower than in anchoDeLosGraficos.
        v.w->resize(1045, 684);
        QApplication::processEvents();
        QCOMPARE(v.w->size(), QSize(1045, 684));
        QWidget *panel = v.w->sPanel1;
        // The panel's minimum size hint must fit its height, or the layout would be squeezing
        // controls.
        QVERIFY(panel->minimumSizeHint().height() <= panel->height());
        QList<QWidget *> controles;
        // Only visible direct children are checked. Each must lie inside the panel and overlap
        // none of the controls after it, so every pair is tested once.
        for (QWidget *w : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w->isVisible())
                controles.append(w);
        for (int i = 0; i < controles.size(); ++i) {
            QWidget *a = controles[i];
            QVERIFY2(panel->rect().contains(a->geometry()), qPrintable(a->objectName()));
            for (int j = i + 1; j < controles.size(); ++j)
                QVERIFY2(!a->geometry().intersects(controles[j]->geometry()),
                    qPrintable(a->objectName() + QLatin1Char('/') + controles[j]->objectName()));
            if (auto *rotulo = qobject_cast<QLabel *>(a)) {
                // A wrapped label needs its height for its current width. A plain label must fit
                // its size hint in both directions.
                const int alto
                    = rotulo->wordWrap() ? rotulo->heightForWidth(rotulo->width()) : rotulo->sizeHint().height();
                QVERIFY2(
                    rotulo->wordWrap() || rotulo->sizeHint().width() <= rotulo->width(), qPrintable(rotulo->text()));
                QVERIFY2(alto <= rotulo->height(), qPrintable(rotulo->text()));
            }
        }
        // The four sliders keep at least 30 pixels of height to move in.
        for (QSlider *s : { v.w->rxSMax1, v.w->rxSMin1, v.w->rxSMax2, v.w->rxSMin2 })
            QVERIFY(s->height() >= 30);

        for (Chart *chart : { v.w->Grafico, v.w->Grafico2 }) {
            const QRectF area = chart->plotArea();
            for (const charts::Axis *eje : { &chart->bottomAxis(), &chart->leftAxis(), &chart->rightAxis() }) {
                // The bottom title is measured against the plot width and the vertical titles
                // against its height. Joining the lines with spaces must give back the whole
                // title, so wrapping only breaks it and never drops text.
                const double largo = eje == &chart->bottomAxis() ? area.width() : area.height();
                const Chart::TituloDibujado titulo = chart->tituloDibujado(*eje);
                QCOMPARE(titulo.lineas.join(QLatin1Char(' ')), eje->title());
                const QFontMetricsF medida(titulo.fuente);
                for (const QString &linea : titulo.lineas)
                    QVERIFY2(medida.horizontalAdvance(linea) <= largo, qPrintable(linea));
            }
        }
    }

    void copiarGraficos()
    {
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ Escenario {} }));
        // Processing events first lays the charts out, so the copied image size matches the
        // widget.
        QApplication::processEvents();
        // Each action puts on the clipboard an image of one chart, sized like that chart's widget.
        v.w->Rendimiento1->trigger();
        QImage imagen = QApplication::clipboard()->image();
        QCOMPARE(imagen.size(), v.w->Grafico->size());
        v.w->Econmico1->trigger();
        QCOMPARE(QApplication::clipboard()->image().size(), v.w->Grafico2->size());
    }

    void filaActualCeleste()
    {
        Escenario a, b;
        a.id = 1;
        b.id = 2;
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ a, b }));
        // The whole current row is tinted. Column 3 of row 1 turns this colour after a click on
        // column 1, and row 0 loses its brush.
        const QColor celeste(0xA6, 0xCA, 0xF0);
        QCOMPARE(v.w->grilla->item(0, 1)->background().color(), celeste);
        v.clic(1, TFGrafico::colNombre);
        QCOMPARE(v.w->grilla->item(1, 3)->background().color(), celeste);
        QVERIFY(v.w->grilla->item(0, 1)->background().style() == Qt::NoBrush);
    }

    // After a rebuild only the current row is tinted, whatever rows were
    // marked before; it is the row the buttons act on.
    void filaActualTrasReconstruir()
    {
        QList<Escenario> lista;
        for (int i = 1; i <= 4; ++i) {
            Escenario e;
            e.id = i;
            lista.append(e);
        }
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios(lista));
        Respondedor r;
        // Marks several rows as current in turn, with an edit of the cost confirmed by Return in
        // between, before the final rebuild.
        v.clic(2, TFGrafico::colNombre);
        v.w->ECostoFert->setFocus();
        v.w->ECostoFert->setText(QStringLiteral("480"));
        QTest::keyClick(v.w->ECostoFert, Qt::Key_Return);
        v.clic(3, TFGrafico::colNombre);
        v.w->FormShow();
        QList<int> tenidas;
        for (int fila = 0; fila < v.w->grilla->rowCount(); ++fila)
            for (int c = 0; c < v.w->grilla->columnCount(); ++c)
                if (v.w->grilla->item(fila, c)->background().style() != Qt::NoBrush) {
                    tenidas.append(fila);
                    break;
                }
        // recNo is one-based, so the only tinted row is the query's current record minus one, and
        // it must also be the grid's current row.
        QCOMPARE(tenidas, QList<int> { v.w->qryGrilla.recNo() - 1 });
        QCOMPARE(v.w->grilla->currentRow(), tenidas.first());
    }

    // Shows the enlarged economic chart: after every test that needs it never shown.
    // Whatever number the user types, the window redraws with axes Qt can lay
    // out: the automatic margin axis follows the curves into any magnitude.
    void numerosExtremosNoCongelan_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("texto");
        // A huge price, a large price, and a large fertiliser cost typed into the two edit fields.
        QTest::newRow("precio 1E300") << "EPrecio"
                                      << "1E300";
        QTest::newRow("precio 1e5") << "EPrecio"
                                    << "100000";
        QTest::newRow("costo 1e6") << "ECostoFert"
                                   << "1000000";
    }
    void numerosExtremosNoCongelan()
    {
        QFETCH(QString, edit);
        QFETCH(QString, texto);
        Escenario a, b;
        a.margen = true;
        a.incremento = true;
        b.id = 2;
        b.margen = true;
        // Both scenarios draw margins, and a also draws increments, so every economic series is
        // scaled by the typed value.
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ a, b }));
        Respondedor r;
        QLineEdit *campo = edit == QLatin1String("EPrecio") ? v.w->EPrecio : v.w->ECostoFert;
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, texto);
        if (campo == v.w->EPrecio)
            v.w->EPrecioExit();
        else
            v.w->ECostoFertExit();
        QApplication::processEvents();
        // The extreme values must not raise any dialog.
        QVERIFY(r.pedidos().isEmpty());
        VerificarEjesQt(v.w->Grafico);
        VerificarEjesQt(v.w->Grafico2);
        v.w->Grafico2->sincronizar();
        // Rendering to an image makes sure the chart draws all the way through with those axes.
        v.w->Grafico2->toImage(); // drawn through
        // The enlarged copy shows the same axes.
        Chart *ampliado = frmGraficoAnalisis->graficoAnalisis;
        Guion guion;
        // The callback passed to guion.luego receives the TfrmGraficoAnalisis opened by
        // Grafico2Click. It checks the enlarged axes and rejects the dialog, and completo confirms
        // the callback ran.
        guion.luego<TfrmGraficoAnalisis>([&](TfrmGraficoAnalisis *d) {
            QApplication::processEvents();
            VerificarEjesQt(ampliado);
            d->reject();
        });
        v.w->Grafico2Click();
        QVERIFY(guion.completo());
        // The last vertical axis of each chart is compared, and the copy must match the window's
        // range and tick interval exactly.
        const QValueAxis *origen = static_cast<QValueAxis *>(v.w->Grafico2->qchart()->axes(Qt::Vertical).last());
        const QValueAxis *copia = static_cast<QValueAxis *>(ampliado->qchart()->axes(Qt::Vertical).last());
        QCOMPARE(copia->min(), origen->min());
        QCOMPARE(copia->max(), origen->max());
        QCOMPARE(copia->tickInterval(), origen->tickInterval());
    }
};

// QTEST_MAIN supplies main with a QApplication. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(TestGrafico)
#include "tst_grafico.moc"
