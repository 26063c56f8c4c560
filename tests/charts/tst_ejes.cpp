// The axes of the chart window: the check of the axis dialog, the columns it
// stores, and the scales the show handler puts on the charts from them.
#include "DatosGrafico.h"
#include "Fixture.h"
#include "Guion.h"
#include "Respondedor.h"
#include "VentanaGrafico.h"

#include "charts/core/EjesAnalisis.h"
#include "charts/ui/Chart.h"
#include "charts/ui/UEjes.h"
#include "charts/ui/UGrafico.h"
#include "store/Tabla.h"

#include <QApplication>
#include <QChart>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QValueAxis>
#include <cmath>
#include <memory>

using charts::EjesAnalisis;
using charts::RangoEje;
using charts::RevisionEjes;
using datos::SqlEjes;
using R = charts::RevisionEjes::Resultado;

namespace {

// Exact text of the message for a minimum above its maximum. The rechazos test compares what the
// Respondedor recorded against it, so it must match the dialog's wording character for character.
const QString kMinimos = QStringLiteral("Los valores mínimos deben ser menores que los valores máximos");
// Message for an entry that does not read as an integer: empty, with decimals or with letters, as
// the rechazos rows show.
const QString kEnteros = QStringLiteral("Los valores de los ejes deben ser números enteros.");
// Message for an integer the columns cannot hold. The bounds it quotes are those of a 32-bit int,
// which is why 99999999999 is refused while 2147483647 is stored.
const QString kGrande
    = QStringLiteral("El valor es demasiado grande: los ejes admiten números enteros entre -2147483648 y 2147483647.");

// Six min, max, increment triples in axis order X, Y, X2, Y2, Y3, Y4. The first two belong to
// Grafico's bottom and left axes, the next two to Grafico2's, Y3 to Grafico's right axis and Y4 to
// Grafico2's. Every triple is non-zero, so none of the secondary axes falls back to automatic, and
// the secondaries carry negative values.
const QList<QList<qint64>> kEjesCompletos
    = { { 20, 180, 20 }, { 1000, 8000, 500 }, { 30, 170, 10 }, { -2, 12, 1 }, { -10, 40, 10 }, { -50, -10, 10 } };

// Chart window over the fixture's one-scenario analysis, with sql appended to its SQL, so a test
// can store axis columns for analysis 1 before reading the charts.
struct Ventana : VentanaGrafico {
    explicit Ventana(const QString &sql = {}) : VentanaGrafico(AnalisisConUnEscenario() + sql) { }
    // Reads every axis column of analysis 1 straight from the database: axes in index order, each
    // axis's columns in ColumnasEje order (minimum, maximum, increment), 18 ints in all. A null
    // column converts to 0, so an analysis never given axes reads as all zeros.
    QList<int> columnas()
    {
        QList<int> valores;
        for (int i = 0; i < charts::kCantidadEjes; ++i)
            for (const QString &c : charts::ColumnasEje(charts::IndiceEje(i)))
                valores.append(
                    base.db.escalar(QStringLiteral("SELECT %1 FROM Analisis WHERE AnalisisID = 1").arg(c)).toInt());
        return valores;
    }
};

// Minimum, maximum, increment and automatic flag of an axis, as one text.
QString Eje(const charts::Axis &eje)
{
    // Automatic axes collapse to one word, so expectations do not depend on the range the curves
    // happen to give.
    if (eje.automatic())
        return QStringLiteral("auto");
    // For example 20..180/20 for a fixed X axis from 20 to 180 in steps of 20.
    return QStringLiteral("%1..%2/%3").arg(eje.minimum()).arg(eje.maximum()).arg(eje.increment());
}

// Copies the triples into TextosEjes as [axis][field], field 0 minimum, 1 maximum, 2 increment. It
// needs kCantidadEjes lists of at least three texts each.
charts::TextosEjes Textos(const QList<QStringList> &triples)
{
    charts::TextosEjes t;
    for (int i = 0; i < charts::kCantidadEjes; ++i)
        for (int j = 0; j < 3; ++j)
            t[i][j] = triples[i][j];
    return t;
}

// Writes each text into the dialog's edit for that axis and field with setText. No keys are typed
// and the focus does not move, so no per-edit check on leaving runs; only the check on "Aceptar"
// judges these texts.
void Escribir(TfrmEjes *d, const QList<QStringList> &triples)
{
    for (int i = 0; i < charts::kCantidadEjes; ++i)
        for (int j = 0; j < 3; ++j)
            d->edit(charts::IndiceEje(i), j)->setText(triples[i][j]);
}

// All-zero triple. On the four main axes, twelve of these make the check report no change. On a
// secondary axis an all-zero triple means automatic.
const QStringList k000 = { QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0") };

// The range and label step of the axis Qt Charts draws, as one text, and
// whether it lays out no more labels than can be read, whole: the step is the
// layer's label step for the range and increment (a dozen labels at most), or
// a larger round multiple of the increment where the labels' texts need more
// room.
QString EjeQt(charts::Chart *chart, Qt::Alignment lado)
{
    // Both calls run before any Qt axis is read, so tick settings and labelsTruncated are taken
    // from the chart as it stands after them.
    chart->sincronizar();
    chart->plotArea();
    // The chart's own axis on the same side. Its label step and increment are what the Qt axis's
    // tick interval is compared with.
    const charts::Axis &capa = lado == Qt::AlignBottom ? chart->bottomAxis()
        : lado == Qt::AlignLeft                        ? chart->leftAxis()
                                                       : chart->rightAxis();
    // Takes the first Qt axis with that alignment. If there is none, an empty string is returned
    // and the comparison fails visibly.
    for (QAbstractAxis *a : chart->qchart()->axes()) {
        if (a->alignment() != lado)
            continue;
        auto *eje = static_cast<QValueAxis *>(a);
        // With dynamic ticks the count is the number of intervals, range over interval. For
        // 0..2147483647 every 200000000 that is about 10.7, within the dozen allowed. Otherwise it
        // is Qt's tickCount.
        const bool dinamico = eje->tickType() == QValueAxis::TicksDynamic;
        const double marcas = dinamico ? (eje->max() - eje->min()) / eje->tickInterval() : eje->tickCount();
        double paso = dinamico ? eje->tickInterval() : 0;
        // A Qt interval at least the layer's label step, and equal to a 1, 2, 5 or 10 times a
        // power of ten multiple of the increment, is reported as the layer's step. A coarser round
        // step chosen for long labels then reads the same as the layer's. For increment 1 and
        // interval 200000000: r is 2e8, potencia 1e8, m is 2, so it counts as round. The 1e-9
        // slack keeps an exact power of ten from flooring one decade low.
        if (dinamico && capa.pasoEtiquetas() > 0 && paso >= capa.pasoEtiquetas() * (1 - 1e-9)) {
            const double r = paso / capa.increment();
            const double potencia = std::pow(10.0, std::floor(std::log10(r) + 1e-9));
            const double m = r / potencia;
            if (Cerca(m, 1, 1e-6) || Cerca(m, 2, 1e-6) || Cerca(m, 5, 1e-6) || Cerca(m, 10, 1e-6))
                paso = capa.pasoEtiquetas();
        }
        // Printed with 'g' and 12 digits, so 2147483647 shows whole rather than in exponent form.
        // Both suffixes are empty when the axis is readable.
        return QStringLiteral("%1..%2/%3%4%5")
            .arg(eje->min(), 0, 'g', 12)
            .arg(eje->max(), 0, 'g', 12)
            .arg(paso, 0, 'g', 12)
            .arg(marcas <= 12 ? QString() : QStringLiteral(" demasiadas marcas"))
            .arg(eje->labelsTruncated() ? QStringLiteral(" etiquetas cortadas") : QString());
    }
    return QString();
}

} // namespace

// Tests grouped as the check run on "Aceptar", the round trip of the columns, what the show
// handler applies to the charts, and the dialog's behaviour.
class TestEjes : public QObject {
    Q_OBJECT

private slots:

    // --- the check of "Aceptar" --------------------------------------------------

    void revision_data()
    {
        // Six triples of dialog texts, one per axis, in axis order.
        QTest::addColumn<QList<QStringList>>("textos");
        // Expected result, as the int of RevisionEjes::Resultado.
        QTest::addColumn<int>("resultado");
        // Axis index the result points at, or -1 when nothing is pointed at.
        QTest::addColumn<int>("eje");
        // Field within that axis, 0 minimum, 1 maximum, 2 increment, or -1.
        QTest::addColumn<int>("valor");
        const QStringList x { QStringLiteral("0"), QStringLiteral("200"), QStringLiteral("40") };
        const QStringList y { QStringLiteral("0"), QStringLiteral("9000"), QStringLiteral("1000") };
        // Builds one min, max, increment triple from literals.
        const auto s = [](const char *a, const char *b, const char *c) {
            return QStringList { QLatin1String(a), QLatin1String(b), QLatin1String(c) };
        };
        // Twelve zeros on the four main axes report no change even when Y3 holds a range. The
        // check then still reports axis and field -1, as revision compares them for every result
        // but Valido.
        QTest::newRow("doce ceros: nada, aun con Y3")
            << QList<QStringList> { k000, k000, k000, k000, s("-5", "5", "1"), k000 } << int(R::SinCambios) << -1 << -1;
        // A Y4 minimum of 0 above a negative maximum of -10 is caught on the minimum field,
        // although the dialog puts the focus on Y4's maximum.
        QTest::newRow("mínimo Y4 sobre un máximo negativo")
            << QList<QStringList> { x, y, x, s("-2", "12", "2"), s("-10", "40", "10"), s("0", "-10", "10") }
            << int(R::MinimoMayor) << int(charts::EjeY4) << 0;
        QTest::newRow("mínimo X 200, máximo 0") << QList<QStringList> { s("200", "0", "40"), y, x, y, k000, k000 }
                                                << int(R::MinimoMayor) << int(charts::EjeX) << 0;
        // Equal ends pass the check; they are only widened when drawn, as ejesQueQtDibuja shows
        // for 0..0/5.
        QTest::newRow("mínimo igual al máximo pasa")
            << QList<QStringList> { s("100", "100", "0"), y, x, y, k000, k000 } << int(R::Valido) << -1 << -1;
        QTest::newRow("Y3 negativo a positivo")
            << QList<QStringList> { x, y, x, y, s("-10", "40", "10"), s("0", "0", "0") } << int(R::Valido) << -1 << -1;
        // An empty text counts as not an integer.
        QTest::newRow("intervalo vacío") << QList<QStringList> { s("0", "200", ""), y, x, y, k000, k000 }
                                         << int(R::NoEntero) << int(charts::EjeX) << 2;
        // A decimal comma is refused here, although leaving a Y edit lets "1,5" stay.
        QTest::newRow("Y con decimales") << QList<QStringList> { x, s("0", "1,5", "0"), x, y, k000, k000 }
                                         << int(R::NoEntero) << int(charts::EjeY) << 1;
        QTest::newRow("Y con letras") << QList<QStringList> { x, y, x, s("abc", "10", "1"), k000, k000 }
                                      << int(R::NoEntero) << int(charts::EjeY2) << 0;
        // Beyond what an int column holds, so it is reported as too large rather than as not an
        // integer.
        QTest::newRow("más de lo que la columna guarda")
            << QList<QStringList> { s("0", "99999999999", "1"), y, x, y, k000, k000 } << int(R::Grande)
            << int(charts::EjeX) << 1;
        // The ranges are told of first, whatever value with decimals comes before.
        QTest::newRow("mínimo mayor antes que decimales")
            << QList<QStringList> { x, s("0", "1,5", "0"), x, s("5", "1", "1"), k000, k000 } << int(R::MinimoMayor)
            << int(charts::EjeY2) << 0;
        // An empty X maximum is reported ahead of Y2's inverted range, unlike the decimals in the
        // row before.
        QTest::newRow("X vacío antes que un mínimo mayor")
            << QList<QStringList> { s("0", "", "40"), y, x, s("5", "1", "1"), k000, k000 } << int(R::NoEntero)
            << int(charts::EjeX) << 1;
        // Spaces and an exponent that gives a whole number are accepted: " 1e3 " reads as 1000, as
        // revisionLeeLosValores confirms.
        QTest::newRow("exponente entero")
            << QList<QStringList> { x, s(" 1e3 ", "9000", "1000"), x, y, k000, k000 } << int(R::Valido) << -1 << -1;
    }
    // Axis and field are checked only for a refused or unchanged result; a valid one leaves them
    // unchecked.
    void revision()
    {
        QFETCH(QList<QStringList>, textos);
        QFETCH(int, resultado);
        QFETCH(int, eje);
        QFETCH(int, valor);
        const RevisionEjes r = charts::RevisarEjes(Textos(textos));
        QCOMPARE(int(r.resultado), resultado);
        if (r.resultado != R::Valido) {
            QCOMPARE(r.eje, eje);
            QCOMPARE(r.valor, valor);
        }
    }

    // Checks the values the check parses, not just its verdict. X2's increment of 0 passes, and
    // Y4's zeros leave that axis unset.
    void revisionLeeLosValores()
    {
        const auto s = [](const char *a, const char *b, const char *c) {
            return QStringList { QLatin1String(a), QLatin1String(b), QLatin1String(c) };
        };
        const RevisionEjes r = charts::RevisarEjes(Textos({ s("0", "200", "40"), s(" 1e3 ", "9000", "1000"),
            s("10", "190", "0"), s("-2", "12", "2"), s("-10", "40", "10"), s("0", "0", "0") }));
        QCOMPARE(int(r.resultado), int(R::Valido));
        QCOMPARE(r.ejes[charts::EjeY], (RangoEje { 1000, 9000, 1000 }));
        QCOMPARE(r.ejes[charts::EjeY2], (RangoEje { -2, 12, 2 }));
        QCOMPARE(r.ejes[charts::EjeY3], (RangoEje { -10, 40, 10 }));
        // An all-zero triple parses as unset rather than as a 0..0 range.
        QVERIFY(r.ejes[charts::EjeY4].sinFijar());
    }

    void columnasIdaYVuelta()
    {
        // Empty base holding only analysis 1, so the axis columns start unset.
        BaseDePrueba base(BaseDePrueba::Contenido::Vacia, datos::Analisis(1, QStringLiteral("Trigo")));
        store::Tabla tabla(base.db, QStringLiteral("Analisis"));
        tabla.open();
        // Never set: every column empty reads as 0.
        QVERIFY(charts::LeerEjes(tabla) == EjesAnalisis {});
        EjesAnalisis ejes;
        ejes[charts::EjeX] = { 10, 190, 30 };
        ejes[charts::EjeY4] = { -50, -10, 10 };
        // Only X and Y4 are given ranges; the other axes stay at their defaults, and the round
        // trip must keep those too.
        charts::GuardarEjes(tabla, ejes);
        // The table is opened again before reading back, so LeerEjes works from a fresh open after
        // the save.
        tabla.open();
        QVERIFY(charts::LeerEjes(tabla) == ejes);
        // Checked by column name, so a change to the column mapping shows: the Limite column holds
        // the increment.
        QCOMPARE(base.db.escalar(QStringLiteral("SELECT AnalisisGraficoMinimoEjeY4 FROM Analisis")).toInt(), -50);
        QCOMPARE(base.db.escalar(QStringLiteral("SELECT AnalisisGraficoLimiteEjeX FROM Analisis")).toInt(), 30);
    }

    // --- the show handler ------------------------------------------------------------

    void ejesGuardadosAlMostrar_data()
    {
        // SQL run after the fixture, usually SqlEjes of six or fewer triples.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("esperados"); // bottom, left, right of Grafico, then of Grafico2
        QTest::newRow("completos, negativos en los secundarios")
            << SqlEjes(kEjesCompletos)
            << QStringList { "20..180/20", "1000..8000/500", "-10..40/10", "30..170/10", "-2..12/1", "-50..-10/10" };
        // With both secondaries all zero, those axes go automatic while the main axes stay fixed.
        QTest::newRow("secundarios en cero: automáticos")
            << SqlEjes(
                   { { 20, 180, 20 }, { 1000, 8000, 500 }, { 30, 170, 10 }, { -2, 12, 1 }, { 0, 0, 0 }, { 0, 0, 0 } })
            << QStringList { "20..180/20", "1000..8000/500", "auto", "30..170/10", "-2..12/1", "auto" };
        // A non-zero increment fixes a secondary axis even with both ends 0.
        QTest::newRow("secundario 0, 0, 5: fijo")
            << SqlEjes({ { 0, 200, 40 }, { 0, 9000, 1000 }, { 0, 200, 40 }, { 0, 10, 2 }, { 0, 0, 5 }, { 0, 0, 0 } })
            << QStringList { "0..200/40", "0..9000/1000", "0..0/5", "0..200/40", "0..10/2", "auto" };
        // An analysis never given axes: the charts keep their own scale rather
        // than a range of 0 to 0 that would show no curve.
        QTest::newRow("nunca fijados") << QString()
                                       << QStringList { "0..200/40", "0..9000/1000", "auto", "0..200/40", "0..10/2",
                                              "auto" };
        // With four triples, the secondaries are left unset. An all-zero main axis keeps the
        // chart's own scale, while one non-zero value fixes that axis as stored, here 0..5000 with
        // increment 0.
        QTest::newRow("un eje principal sin fijar")
            << SqlEjes({ { 0, 0, 0 }, { 0, 5000, 0 }, { 0, 0, 0 }, { 0, 0, 0 } })
            << QStringList { "0..200/40", "0..5000/0", "auto", "0..200/40", "0..10/2", "auto" };
    }
    // The six texts follow the order of the expected list: bottom, left and right of Grafico, then
    // of Grafico2.
    void ejesGuardadosAlMostrar()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, esperados);
        Ventana v(sql);
        const QStringList ejes { Eje(v.w->Grafico->bottomAxis()), Eje(v.w->Grafico->leftAxis()),
            Eje(v.w->Grafico->rightAxis()), Eje(v.w->Grafico2->bottomAxis()), Eje(v.w->Grafico2->leftAxis()),
            Eje(v.w->Grafico2->rightAxis()) };
        QCOMPARE(ejes, esperados);
    }

    // What Qt draws: stored values as typed, equal ends widened one step to
    // each side, an interval that would crowd the axis drawn coarser; the
    // enlarged copies show the same axes.
    void ejesQueQtDibuja_data()
    {
        // Range-and-step texts as EjeQt prints them, with a suffix only when an axis is crowded or
        // cut.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("esperados"); // bottom and right of Grafico, then of its enlarged copy
        // Equal ends 0 and 0 with increment 5 are drawn one increment to each side, -5..5.
        QTest::newRow("secundario 0, 0, 5")
            << SqlEjes({ { 0, 200, 40 }, { 0, 9000, 1000 }, { 0, 200, 40 }, { 0, 10, 2 }, { 0, 0, 5 }, { 0, 0, 0 } })
            << QStringList { "0..200/40", "-5..5/5", "0..200/40", "-5..5/5" };
        // The largest storable maximum with increment 1 is drawn with a step of 200000000, about
        // eleven intervals, on both the chart and its enlarged copy.
        QTest::newRow("máximo X 2147483647 cada 1")
            << SqlEjes({ { 0, 2147483647, 1 }, { 0, 9000, 1000 }, { 0, 200, 40 }, { 0, 10, 2 }, { -10, 40, 10 },
                   { 0, 0, 0 } })
            << QStringList { "0..2147483647/200000000", "-10..40/10", "0..2147483647/200000000", "-10..40/10" };
    }
    void ejesQueQtDibuja()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, esperados);
        Ventana v(sql);
        // Lets queued events run before the axes are read.
        QApplication::processEvents();
        // The enlarged chart's pointer is taken before the dialog opens. The lambda below reads
        // through it while the dialog is showing.
        charts::Chart *ampliado = frmGraficoAmpliado->graficoRendimiento;
        QStringList dibujados { EjeQt(v.w->Grafico, Qt::AlignBottom), EjeQt(v.w->Grafico, Qt::AlignRight) };
        Guion guion;
        // Inside the step for the enlarged dialog, that chart's axes are appended after Grafico's,
        // and the dialog is rejected to close it.
        guion.luego<TfrmGraficoAmpliado>([&](TfrmGraficoAmpliado *d) {
            dibujados << EjeQt(ampliado, Qt::AlignBottom) << EjeQt(ampliado, Qt::AlignRight);
            d->reject();
        });
        // Opens the enlarged copy. guion.completo() then confirms that the step above ran.
        v.w->GraficoClick();
        QVERIFY(guion.completo());
        QCOMPARE(dibujados, esperados);
    }

    // Typed into the dialog, a huge range with a tiny interval is applied and
    // stored as typed, and drawn with labels that can be read.
    void rangoEnormeDesdeElDialogo()
    {
        // Starts from full stored axes, so only the X values typed below change.
        Ventana v(SqlEjes(kEjesCompletos));
        Guion guion;
        guion.luego<TfrmEjes>([&](TfrmEjes *d) {
            d->edtMaximoEjeX->setText(QStringLiteral("2147483647"));
            d->edtLimiteX->setText(QStringLiteral("1"));
            d->btnCambiarX->click();
        });
        // The step for the axis dialog types a huge X maximum with increment 1 and accepts.
        v.w->btnAjustesEjes->click();
        QVERIFY(guion.completo() && guion.inesperadas().isEmpty());
        // The first three columns are X's minimum, maximum and increment, stored exactly as typed.
        QCOMPARE(v.columnas().mid(0, 3), (QList<int> { 20, 2147483647, 1 }));
        QCOMPARE(v.w->Grafico->bottomAxis().maximum(), 2147483647.0);
        QCOMPARE(v.w->Grafico->bottomAxis().increment(), 1.0);
        QCOMPARE(EjeQt(v.w->Grafico, Qt::AlignBottom), QStringLiteral("20..2147483647/200000000"));
        // A rebuild from the stored columns draws the same step, so the readable labels do not
        // depend on the dialog path.
        v.w->FormShow();
        QCOMPARE(EjeQt(v.w->Grafico, Qt::AlignBottom), QStringLiteral("20..2147483647/200000000"));
    }

    // The automatic right axis spans exactly the extremes of the increment curves, with no margin
    // added.
    void ejeAutomaticoSigueLasCurvas()
    {
        Ventana v(QStringLiteral("UPDATE Escenarios SET EscenarioIncremento = 1;\n"));
        // The right axis of the yield chart carries the increments: 55 - 0.2 · 81
        // at 40 kg/ha on the P80 curve, 40 - 0.2 · 381 at 190 on the P20 curve.
        QVERIFY(v.w->Grafico->rightAxis().automatic());
        QVERIFY(Cerca(v.w->Grafico->rightAxis().minimum(), -36.2));
        QVERIFY(Cerca(v.w->Grafico->rightAxis().maximum(), 38.8));
    }

    // A later rebuild takes the stored values again, whatever the charts showed.
    void reconstruccionVuelveALoGuardado()
    {
        Ventana v(SqlEjes(kEjesCompletos));
        // The live axes are changed by hand, away from the stored values, before the rebuild.
        v.w->Grafico->rightAxis().setAutomatic(true);
        v.w->Grafico->bottomAxis().setMinMax(0, 1);
        v.w->FormShow();
        QCOMPARE(Eje(v.w->Grafico->rightAxis()), QStringLiteral("-10..40/10"));
        QCOMPARE(Eje(v.w->Grafico->bottomAxis()), QStringLiteral("20..180/20"));
    }

    // --- the dialog ------------------------------------------------------------------

    void dialogoCargaLoGuardado()
    {
        // Full stored axes, so every edit has a distinct non-zero value to show.
        Ventana v(SqlEjes(kEjesCompletos));
        QStringList textos;
        bool y4Habilitado = true;
        QString titulo;
        Guion guion;
        guion.luego<TfrmEjes>([&](TfrmEjes *d) {
            titulo = d->windowTitle();
            for (int i = 0; i < charts::kCantidadEjes; ++i)
                for (int j = 0; j < 3; ++j)
                    textos.append(d->edit(charts::IndiceEje(i), j)->text());
            y4Habilitado = d->edtminimoEjeY4->isEnabled();
            // Button1 closes the dialog without storing, as cancelarConUnValorRechazado checks.
            d->Button1->click();
        });
        v.w->btnAjustesEjes->click();
        QVERIFY(guion.completo() && guion.inesperadas().isEmpty());
        QCOMPARE(titulo, QStringLiteral("Cambio de ejes"));
        // All 18 edits in axis order, minimum, maximum, increment, matching kEjesCompletos.
        QCOMPARE(textos.join(QLatin1Char(' ')),
            QStringLiteral("20 180 20 1000 8000 500 30 170 10 -2 12 1 -10 40 10 -50 -10 10"));
        // Y4's minimum edit is shown but disabled.
        QVERIFY(!y4Habilitado);
    }

    // Empty columns show as 0, so that the disabled minimum of the margin axis
    // never blocks "Aceptar".
    void dialogoNuevoAnalisisPuedeGuardar()
    {
        // No axes stored: every column is empty.
        Ventana v;
        QString y4;
        Guion guion;
        guion.luego<TfrmEjes>([&](TfrmEjes *d) {
            y4 = d->edtminimoEjeY4->text();
            d->edtMaximoEjeX->setText(QStringLiteral("190"));
            d->edtMaximoEjeY->setText(QStringLiteral("7000"));
            d->btnCambiarX->click();
        });
        v.w->btnAjustesEjes->click();
        QVERIFY(guion.completo() && guion.inesperadas().isEmpty());
        // The disabled Y4 minimum shows 0 from its empty column, so the check's integer test
        // passes on it.
        QCOMPARE(y4, QStringLiteral("0"));
        // Only the two typed maximums become non-zero. The increments stay 0, and the secondaries
        // stay all zero, so they remain automatic.
        QCOMPARE(v.columnas(), (QList<int> { 0, 190, 0, 0, 7000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
        QCOMPARE(Eje(v.w->Grafico->bottomAxis()), QStringLiteral("0..190/0"));
        QCOMPARE(Eje(v.w->Grafico->leftAxis()), QStringLiteral("0..7000/0"));
    }

    void aceptarAplicaYGuarda()
    {
        Ventana v;
        Respondedor respondedor;
        // Read inside the step right after the click, while the dialog object still exists.
        bool cerrado = false;
        Guion guion;
        guion.luego<TfrmEjes>([&](TfrmEjes *d) {
            // Typed with setText. Y3's 0, 0, 5 must stay a fixed axis; Y4's minimum is typed as
            // its stored 0.
            Escribir(d,
                { { "10", "170", "20" }, { "500", "6000", "500" }, { "20", "160", "20" }, { "-1", "9", "1" },
                    { "0", "0", "5" }, { "0", "50", "10" } });
            d->btnCambiarX->click();
            cerrado = !d->isVisible();
        });
        v.w->btnAjustesEjes->click();
        QVERIFY(guion.completo() && guion.inesperadas().isEmpty());
        QVERIFY(cerrado);
        // The Respondedor records no request: an accepted dialog raises no message.
        QVERIFY(respondedor.pedidos().isEmpty());
        // The minimum of the margin axis stays what it was: its edit is disabled.
        QCOMPARE(v.columnas(), (QList<int> { 10, 170, 20, 500, 6000, 500, 20, 160, 20, -1, 9, 1, 0, 0, 5, 0, 50, 10 }));
        QCOMPARE(Eje(v.w->Grafico->bottomAxis()), QStringLiteral("10..170/20"));
        QCOMPARE(Eje(v.w->Grafico->leftAxis()), QStringLiteral("500..6000/500"));
        QCOMPARE(Eje(v.w->Grafico->rightAxis()), QStringLiteral("0..0/5"));
        QCOMPARE(Eje(v.w->Grafico2->bottomAxis()), QStringLiteral("20..160/20"));
        QCOMPARE(Eje(v.w->Grafico2->leftAxis()), QStringLiteral("-1..9/1"));
        QCOMPARE(Eje(v.w->Grafico2->rightAxis()), QStringLiteral("0..50/10"));
        // The next rebuild shows the same.
        v.w->FormShow();
        QCOMPARE(Eje(v.w->Grafico->rightAxis()), QStringLiteral("0..0/5"));
        QCOMPARE(Eje(v.w->Grafico2->leftAxis()), QStringLiteral("-1..9/1"));
    }

    // Full stored axes, then only Y3's three edits are set to zero.
    void secundariosEnCeroVuelvenAAutomatico()
    {
        Ventana v(SqlEjes(kEjesCompletos));
        Guion guion;
        guion.luego<TfrmEjes>([&](TfrmEjes *d) {
            for (int j = 0; j < 3; ++j)
                d->edit(charts::EjeY3, j)->setText(QStringLiteral("0"));
            d->btnCambiarX->click();
        });
        v.w->btnAjustesEjes->click();
        QVERIFY(guion.completo() && guion.inesperadas().isEmpty());
        // Grafico's right axis, which shows Y3, goes automatic, while Grafico2's right axis keeps
        // its stored Y4 range.
        QVERIFY(v.w->Grafico->rightAxis().automatic());
        QCOMPARE(Eje(v.w->Grafico2->rightAxis()), QStringLiteral("-50..-10/10"));
        // Columns 12 to 14 are Y3's minimum, maximum and increment.
        QCOMPARE(v.columnas().mid(12, 3), (QList<int> { 0, 0, 0 }));
    }

    // Refused entries: a message (or none), nothing applied or stored, the
    // dialog open until "Cancelar".
    void rechazos_data()
    {
        // Six triples typed into the dialog with Escribir.
        QTest::addColumn<QList<QStringList>>("textos");
        // The one message expected, or empty for a silent refusal.
        QTest::addColumn<QString>("mensaje");
        // objectName of the edit expected to hold the focus after a refusal with a message.
        QTest::addColumn<QString>("foco");
        const auto s = [](const char *a, const char *b, const char *c) {
            return QStringList { QLatin1String(a), QLatin1String(b), QLatin1String(c) };
        };
        // Zeros on all four main axes: refused with no message and nothing stored, whatever Y3 and
        // Y4 hold.
        QTest::newRow("doce ceros") << QList<QStringList> { k000, k000, k000, k000, s("-5", "5", "1"),
            s("0", "9", "1") } << QString()
                                    << QString();
        QTest::newRow("mínimo mayor que máximo") << QList<QStringList> { s("200", "0", "40"), s("0", "9000", "0"), k000,
            k000, k000, k000 } << kMinimos << QStringLiteral("edtMinimoEjeX");
        // Y4's minimum edit is disabled, so the focus goes to its maximum.
        QTest::newRow("mínimo Y4 mayor: foco en el máximo")
            << QList<QStringList> { s("0", "200", "40"), s("0", "9000", "0"), k000, k000, k000, s("0", "-5", "1") }
            << kMinimos << QStringLiteral("edtmaximoEjeY4");
        QTest::newRow("X vacío") << QList<QStringList> { s("0", "", "40"), s("0", "9000", "0"), k000, k000, k000, k000 }
                                 << kEnteros << QStringLiteral("edtMaximoEjeX");
        QTest::newRow("Y con decimales") << QList<QStringList> { s("0", "200", "40"), s("0", "1,5", "0"), k000, k000,
            k000, k000 } << kEnteros << QStringLiteral("edtMaximoEjeY");
        // A value beyond an int's range gets its own message, with the focus on that edit.
        QTest::newRow("entero demasiado grande")
            << QList<QStringList> { s("0", "99999999999", "40"), s("0", "9000", "0"), k000, k000, k000, k000 }
            << kGrande << QStringLiteral("edtMaximoEjeX");
    }
    void rechazos()
    {
        QFETCH(QList<QStringList>, textos);
        QFETCH(QString, mensaje);
        QFETCH(QString, foco);
        // Non-default stored axes, so anything applied or stored by mistake would show.
        Ventana v(SqlEjes(kEjesCompletos));
        // Snapshot of all 18 columns, compared at the end to prove nothing was stored.
        const QList<int> antes = v.columnas();
        Respondedor respondedor;
        bool abierto = false;
        QString conFoco;
        Guion guion;
        guion.luego<TfrmEjes>([&](TfrmEjes *d) {
            Escribir(d, textos);
            d->btnCambiarX->click();
            // Read right after the refused click and before Button1 closes the dialog.
            abierto = d->isVisible();
            conFoco = d->focusWidget() ? d->focusWidget()->objectName() : QString();
            d->Button1->click();
        });
        v.w->btnAjustesEjes->click();
        QVERIFY(guion.completo() && guion.inesperadas().isEmpty());
        QVERIFY(abierto);
        // Exactly one message for a refused entry, none for the twelve-zero row.
        QCOMPARE(respondedor.textos(), mensaje.isEmpty() ? QStringList() : QStringList { mensaje });
        if (!mensaje.isEmpty()) {
            // The title and focus are checked only when a message was shown.
            QCOMPARE(respondedor.pedidos().first().titulo, QStringLiteral("Atención"));
            QCOMPARE(conFoco, foco);
        }
        QCOMPARE(v.columnas(), antes);
        // The charts keep the stored axes: a refused entry applies nothing.
        QCOMPARE(Eje(v.w->Grafico->bottomAxis()), QStringLiteral("20..180/20"));
        QCOMPARE(Eje(v.w->Grafico->leftAxis()), QStringLiteral("1000..8000/500"));
        QCOMPARE(Eje(v.w->Grafico->rightAxis()), QStringLiteral("-10..40/10"));
    }

    void escapeCierraSinGuardar()
    {
        Ventana v(SqlEjes(kEjesCompletos));
        const QList<int> antes = v.columnas();
        bool cerrado = false;
        Guion guion;
        guion.luego<TfrmEjes>([&](TfrmEjes *d) {
            d->edtMaximoEjeX->setText(QStringLiteral("150"));
            // Escape on the dialog closes it without storing the typed 150.
            QTest::keyClick(d, Qt::Key_Escape);
            cerrado = !d->isVisible();
        });
        v.w->btnAjustesEjes->click();
        QVERIFY(guion.completo() && guion.inesperadas().isEmpty());
        QVERIFY(cerrado);
        QCOMPARE(v.columnas(), antes);
        QCOMPARE(Eje(v.w->Grafico->bottomAxis()), QStringLiteral("20..180/20"));
    }

    // Leaving a Y edit that holds no number puts the focus back, text selected,
    // and says why; an empty one is asked for without a word; a number in the
    // locale's format is let go.
    void salirDeYSinNumero_data()
    {
        // Text put into Y's maximum edit before the focus leaves it.
        QTest::addColumn<QString>("texto");
        // Whether the focus returns to Y's maximum edit.
        QTest::addColumn<bool>("vuelve");
        QTest::addColumn<QString>("mensaje");
        // After letters the edit falls back to 0, the stored value of a new analysis.
        QTest::addColumn<QString>("queda"); // what the edit then holds
        QTest::newRow("letras") << QStringLiteral("abc") << true << QStringLiteral("\"abc\" no es un número válido.")
                                << QStringLiteral("0");
        QTest::newRow("vacío") << QString() << true << QString() << QString();
        // A decimal comma is let go on leaving, though the check on "Aceptar" refuses it.
        QTest::newRow("coma decimal") << QStringLiteral("1,5") << false << QString() << QStringLiteral("1,5");
    }
    void salirDeYSinNumero()
    {
        QFETCH(QString, texto);
        QFETCH(bool, vuelve);
        QFETCH(QString, mensaje);
        QFETCH(QString, queda);
        Ventana v;
        Respondedor respondedor;
        QString conFoco, seleccion, texto2;
        Guion guion;
        guion.luego<TfrmEjes>([&](TfrmEjes *d) {
            // The dialog is activated so the focus changes below are real focus-in and focus-out
            // events.
            d->activateWindow();
            d->edtMaximoEjeY->setFocus(Qt::MouseFocusReason);
            d->edtMaximoEjeY->setText(texto);
            // Moving the focus away by Tab is what triggers the check on leaving the Y edit.
            d->edtLimiteY->setFocus(Qt::TabFocusReason);
            // A short wait lets queued focus handling run before the focus and text are read.
            QTest::qWait(20);
            conFoco = d->focusWidget() ? d->focusWidget()->objectName() : QString();
            seleccion = d->edtMaximoEjeY->selectedText();
            texto2 = d->edtMaximoEjeY->text();
            d->Button1->click();
        });
        v.w->btnAjustesEjes->click();
        QVERIFY(guion.completo() && guion.inesperadas().isEmpty());
        QCOMPARE(conFoco, vuelve ? QStringLiteral("edtMaximoEjeY") : QStringLiteral("edtLimiteY"));
        QCOMPARE(texto2, queda);
        // When the focus returns, the whole remaining text is selected.
        if (vuelve)
            QCOMPARE(seleccion, queda);
        QCOMPARE(respondedor.textos(), mensaje.isEmpty() ? QStringList() : QStringList { mensaje });
    }

    void tecleadoEnLosEjes_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("mensaje"); // empty: taken
        QTest::addColumn<QString>("queda"); // what the edit holds once left
        // Suffix for X edits and increment edits, which take only unsigned integers. Y edits
        // instead get the decimal separator hint, as the "Y con punto" row shows.
        const QString enteros = QStringLiteral(" Se admiten solo números enteros, sin signo ni decimales.");
        const auto no
            = [](const char *t) { return QStringLiteral("\"%1\" no es un número válido.").arg(QLatin1String(t)); };
        // The "queda" values are the kEjesCompletos values for that edit: X maximum 180, X minimum
        // 20, Y increment 500, X2 maximum 170, Y maximum 8000.
        QTest::newRow("X con decimales") << "edtMaximoEjeX"
                                         << "12,5" << no("12,5") + enteros << "180";
        QTest::newRow("X con punto") << "edtMaximoEjeX"
                                     << "12.5" << no("12.5") + enteros << "180";
        QTest::newRow("X negativo") << "edtMinimoEjeX"
                                    << "-3" << no("-3") + enteros << "20";
        QTest::newRow("intervalo con decimales") << "edtLimiteY"
                                                 << "2,5" << no("2,5") + enteros << "500";
        QTest::newRow("X del económico con letras") << "edtMaximoEjeX2"
                                                    << "15a2" << no("15a2") + enteros << "170";
        QTest::newRow("Y con punto") << "edtMaximoEjeY"
                                     << "12.5" << no("12.5") + QStringLiteral(" El separador decimal es \",\".")
                                     << "8000";
        QTest::newRow("X entero") << "edtMaximoEjeX"
                                  << "150" << QString() << "150";
        // Negative values are accepted in Y edits, unlike X edits.
        QTest::newRow("Y negativo") << "edtMinimoEjeY3"
                                    << "-10" << QString() << "-10";
    }
    // Every key typed stays in the edit; leaving it judges the whole entry. A
    // refused one is said, the edit shows the stored value again and keeps
    // the focus with it selected; the other edits keep what was typed. A click
    // on "Aceptar" that leaves a refused entry does nothing else; the next one
    // stores what the dialog shows.
    void tecleadoEnLosEjes()
    {
        QFETCH(QString, edit);
        QFETCH(QString, tecleado);
        QFETCH(QString, mensaje);
        QFETCH(QString, queda);
        Ventana v(SqlEjes(kEjesCompletos));
        QList<int> esperadas = v.columnas();
        Respondedor respondedor;
        QString texto, alSalir, conFoco, seleccion, trasAceptar;
        QStringList mensajes, mensajesAlAceptar;
        bool abierto = false;
        Guion guion;
        guion.luego<TfrmEjes>([&](TfrmEjes *d) {
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d));
            // A real mouse click at the widget's centre, so the button takes the focus as a user's
            // click would. That makes the edit judge its entry on leaving, which button->click()
            // would skip.
            const auto clic = [d](QWidget *w) {
                QTest::mouseClick(d->windowHandle(), Qt::LeftButton, {}, w->mapTo(d, w->rect().center()));
            };
            // An untyped change to another edit. It must survive the refusal and be stored by the
            // final accept, at column 10.
            d->edtMaximoEjeY2->setText(QStringLiteral("11"));
            auto *e = d->findChild<QLineEdit *>(edit);
            e->setFocus();
            e->selectAll();
            // Each key stays in the edit, which texto then compares against what was typed.
            QTest::keyClicks(e, tecleado);
            texto = e->text();
            // Tab leaves the edit, and the whole entry is judged at that moment.
            QTest::keyClick(e, Qt::Key_Tab);
            QTest::qWait(20);
            mensajes = respondedor.textos();
            alSalir = e->text();
            conFoco = d->focusWidget()->objectName();
            seleccion = e->selectedText();
            if (!mensaje.isEmpty()) {
                // Cleared so mensajesAlAceptar holds only what the click on "Aceptar" raised.
                respondedor.limpiar();
                e->selectAll();
                // The refused entry is typed again, so the click on "Aceptar" itself leaves it.
                QTest::keyClicks(e, tecleado);
                clic(d->btnCambiarX);
                QTest::qWait(20);
                mensajesAlAceptar = respondedor.textos();
                abierto = d->isVisible();
                trasAceptar = e->text();
            }
            // The final accept stores what the dialog shows, the refused edit back at its stored
            // value.
            clic(d->btnCambiarX);
        });
        v.w->btnAjustesEjes->click();
        QVERIFY(guion.completo() && guion.inesperadas().isEmpty());
        QCOMPARE(texto, tecleado);
        QCOMPARE(alSalir, queda);
        esperadas[10] = 11; // AnalisisGraficoMaximoEjeY2
        // An accepted entry raises no message and lets the focus move on; the columns are not
        // checked for it.
        if (mensaje.isEmpty()) {
            QVERIFY(mensajes.isEmpty());
            QVERIFY(conFoco != edit);
            return;
        }
        QCOMPARE(mensajes, QStringList { mensaje });
        QCOMPARE(conFoco, edit);
        QCOMPARE(seleccion, queda);
        QCOMPARE(mensajesAlAceptar, QStringList { mensaje });
        QVERIFY(abierto);
        QCOMPARE(trasAceptar, queda);
        // After the clear, only one message was raised in total, so the final accept showed none.
        QCOMPARE(respondedor.textos().size(), 1);
        // Everything is stored as before except Y2's maximum of 11; the refused edit kept its
        // stored value.
        QCOMPARE(v.columnas(), esperadas);
    }

    // "Cancelar" throws away what was typed, a refused entry too, without a word.
    void cancelarConUnValorRechazado()
    {
        Ventana v(SqlEjes(kEjesCompletos));
        const QList<int> antes = v.columnas();
        Respondedor respondedor;
        bool cerrado = false;
        Guion guion;
        guion.luego<TfrmEjes>([&](TfrmEjes *d) {
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d));
            d->edtMaximoEjeX->setFocus();
            d->edtMaximoEjeX->selectAll();
            QTest::keyClicks(d->edtMaximoEjeX, QStringLiteral("12,5"));
            // A mouse click on "Cancelar" moves the focus off the refused edit, yet no message may
            // appear.
            QTest::mouseClick(d->windowHandle(), Qt::LeftButton, {}, d->Button1->mapTo(d, d->Button1->rect().center()));
            cerrado = !d->isVisible();
        });
        v.w->btnAjustesEjes->click();
        QVERIFY(guion.completo() && guion.inesperadas().isEmpty());
        QVERIFY(cerrado);
        // The wait lets any late message arrive before the check that none was raised.
        QTest::qWait(20);
        QVERIFY(respondedor.pedidos().isEmpty());
        // Cancel stores nothing, not even the refused edit's text.
        QCOMPARE(v.columnas(), antes);
    }
};

QTEST_MAIN(TestEjes)
#include "tst_ejes.moc"
