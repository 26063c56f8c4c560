// The chart layer: what the windows set on series and axes is what Qt Charts
// draws, handed over lazily and only when it changed.
#include "Fixture.h"

#include "charts/ui/Chart.h"

#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QTest>
#include <QValueAxis>

using charts::Chart;
using charts::LineSeries;

namespace {

QList<QPointF> Recta(int desde, int hasta, double y)
{
    QList<QPointF> puntos;
    for (int x = desde; x <= hasta; ++x)
        puntos.append(QPointF(x, y));
    return puntos;
}

QList<QLineSeries *> SeriesQt(Chart &chart)
{
    QList<QLineSeries *> series;
    for (QAbstractSeries *s : chart.qchart()->series())
        series.append(static_cast<QLineSeries *>(s));
    return series;
}

bool MarcaVisible(Chart &chart, QLineSeries *serie)
{
    const QList<QLegendMarker *> marcas = chart.qchart()->legend()->markers(serie);
    return !marcas.isEmpty() && marcas.first()->isVisible();
}

} // namespace

class TestChart : public QObject {
    Q_OBJECT

private slots:
    void loQueSeDibujaEsLoDeLaCapa()
    {
        Chart chart;
        chart.resize(600, 400);
        LineSeries *a = chart.addSeries();
        a->setTitle(QStringLiteral("A"));
        a->setColor(Qt::red);
        a->setPenWidth(3);
        a->replace(Recta(40, 190, 5));
        LineSeries *b = chart.addSeries();
        b->setTitle(QStringLiteral("B"));
        b->setVerticalAxis(LineSeries::Eje::Derecho);
        b->setShowInLegend(false);
        b->replace(Recta(40, 190, 7));
        LineSeries *c = chart.addSeries();
        c->setTitle(QStringLiteral("C"));
        c->setActive(false);
        c->replace(Recta(0, 10, 1));
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));

        const QList<QLineSeries *> qt = SeriesQt(chart);
        QCOMPARE(qt.size(), 3);
        QCOMPARE(qt[0]->points(), a->points());
        QCOMPARE(qt[0]->pen().color(), QColor(Qt::red));
        QCOMPARE(qt[0]->pen().width(), 3);
        QCOMPARE(qt[0]->name(), QStringLiteral("A"));
        QVERIFY(qt[1]->attachedAxes().contains(chart.qchart()->axes(Qt::Vertical, qt[1]).first()));
        QCOMPARE(chart.qchart()->axes(Qt::Vertical, qt[1]).first()->alignment(), Qt::AlignRight);
        QCOMPARE(chart.qchart()->axes(Qt::Vertical, qt[0]).first()->alignment(), Qt::AlignLeft);
        QVERIFY(qt[0]->isVisible() && qt[1]->isVisible() && !qt[2]->isVisible());
        // Listed: drawn and marked for the legend.
        QVERIFY(MarcaVisible(chart, qt[0]));
        QVERIFY(!MarcaVisible(chart, qt[1]));
        QVERIFY(!MarcaVisible(chart, qt[2]));
        QCOMPARE(chart.legendEntries(), QStringList { QStringLiteral("A") });

        // Switching is handed over on the next turn of the event loop.
        c->setActive(true);
        b->setShowInLegend(true);
        a->setActive(false);
        QTRY_VERIFY(qt[2]->isVisible());
        QVERIFY(MarcaVisible(chart, qt[1]));
        QVERIFY(MarcaVisible(chart, qt[2]));
        QVERIFY(!MarcaVisible(chart, qt[0]));
        QVERIFY(!qt[0]->isVisible());
        QCOMPARE(chart.legendEntries(), (QStringList { QStringLiteral("B"), QStringLiteral("C") }));
    }

    void seriesReusadasYPuntosSoloSiCambian()
    {
        Chart chart;
        chart.resize(600, 400);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        for (int i = 0; i < 4; ++i)
            chart.addSeries()->replace(Recta(40, 190, i));
        chart.sincronizar();
        const QList<QLineSeries *> antes = SeriesQt(chart);
        const int entregas = chart.puntosEntregados();
        QCOMPARE(entregas, 4);

        // A rebuild with the same curves: new series of the layer, the same
        // Qt Charts series, no points handed over again.
        chart.clearSeries();
        for (int i = 0; i < 4; ++i)
            chart.addSeries()->replace(Recta(40, 190, i));
        chart.sincronizar();
        QCOMPARE(SeriesQt(chart), antes);
        QCOMPARE(chart.puntosEntregados(), entregas);

        // One curve changed: only its points go.
        chart.series(2)->replace(Recta(40, 190, 9));
        chart.sincronizar();
        QCOMPARE(chart.puntosEntregados(), entregas + 1);
        QCOMPARE(antes[2]->points().first().y(), 9.0);

        // Fewer series: the others are kept but neither drawn nor listed.
        chart.removeLast();
        chart.removeLast();
        chart.sincronizar();
        QCOMPARE(SeriesQt(chart).size(), 4);
        QVERIFY(!antes[2]->isVisible() && !antes[3]->isVisible());
        QVERIFY(!MarcaVisible(chart, antes[3]));
        QCOMPARE(chart.legendEntries().size(), 2);
    }

    void graficoOcultoNoSeTrabajaHastaMostrarse()
    {
        Chart chart;
        chart.resize(500, 300);
        for (int vez = 0; vez < 5; ++vez) {
            chart.clearSeries();
            for (int i = 0; i < 6; ++i)
                chart.addSeries()->replace(Recta(40, 190, vez * 10 + i));
            QCoreApplication::processEvents();
        }
        QCOMPARE(chart.puntosEntregados(), 0);
        QVERIFY(chart.qchart()->series().isEmpty());

        // Shown: exactly what the layer holds.
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        const QList<QLineSeries *> qt = SeriesQt(chart);
        QCOMPARE(qt.size(), 6);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(qt[i]->points(), chart.series(i)->points());
        QCOMPARE(chart.puntosEntregados(), 6);
    }

    void ejesYPixeles()
    {
        Chart chart;
        chart.resize(640, 480);
        chart.bottomAxis().setMinMax(0, 200);
        chart.bottomAxis().setIncrement(40);
        chart.leftAxis().setMinMax(0, 9000);
        chart.leftAxis().setIncrement(1000);
        const QRectF area = chart.plotArea(); // also while hidden
        QVERIFY(area.width() > 100 && area.height() > 100);
        QVERIFY(Cerca(chart.bottomAxis().calcPosValue(0), area.left()));
        QVERIFY(Cerca(chart.bottomAxis().calcPosValue(200), area.right()));
        QVERIFY(Cerca(chart.leftAxis().calcPosValue(9000), area.top()));
        QVERIFY(Cerca(chart.bottomAxis().calcPosPoint(chart.bottomAxis().calcPosValue(123.0)), 123.0, 1e-9));
        QVERIFY(Cerca(chart.leftAxis().calcPosPoint(chart.leftAxis().calcPosValue(4321.0)), 4321.0, 1e-9));

        auto *eje = static_cast<QValueAxis *>(chart.qchart()->axes(Qt::Horizontal).first());
        QCOMPARE(eje->min(), 0.0);
        QCOMPARE(eje->max(), 200.0);
        QCOMPARE(eje->tickInterval(), 40.0);

        // Automatic: the range of the drawn series on that axis.
        chart.rightAxis().setAutomatic(true);
        LineSeries *s = chart.addSeries();
        s->setVerticalAxis(LineSeries::Eje::Derecho);
        s->replace({ { 40, -26 }, { 190, 34 } });
        LineSeries *oculta = chart.addSeries();
        oculta->setVerticalAxis(LineSeries::Eje::Derecho);
        oculta->setActive(false);
        oculta->replace({ { 40, 1000 } });
        QCOMPARE(chart.rightAxis().minimum(), -26.0);
        QCOMPARE(chart.rightAxis().maximum(), 34.0);

        // Both limits at once: a range above the old one is never refused half-way.
        chart.leftAxis().setMinMax(10000, 20000);
        QCOMPARE(chart.leftAxis().minimum(), 10000.0);
        QCOMPARE(chart.leftAxis().maximum(), 20000.0);
    }

    void dibujoDespuesDeLasCurvas()
    {
        Chart chart;
        chart.resize(400, 300);
        chart.setBackgroundColor(Qt::white);
        chart.bottomAxis().setMinMax(0, 200);
        chart.leftAxis().setMinMax(0, 10);
        chart.addSeries()->replace(Recta(0, 200, 5));
        QRectF areaVista;
        int veces = 0;
        connect(&chart, &Chart::afterDraw, this, [&](QPainter &painter) {
            ++veces;
            areaVista = chart.plotArea();
            painter.fillRect(QRectF(0, 0, 20, 20), Qt::green);
        });
        const QImage imagen = chart.toImage(QSize(800, 600)); // twice the size: scaled
        QCOMPARE(imagen.size(), QSize(800, 600));
        QCOMPARE(veces, 1);
        QCOMPARE(imagen.pixelColor(10, 10), QColor(Qt::green));
        QCOMPARE(imagen.pixelColor(39, 39), QColor(Qt::green));
        QVERIFY(imagen.pixelColor(45, 45) != QColor(Qt::green));
        QVERIFY(!areaVista.isEmpty());
    }

    void serieQuitadaNoRecibeEventos()
    {
        Chart chart;
        chart.resize(400, 300);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        LineSeries *a = chart.addSeries();
        a->replace(Recta(0, 10, 1));
        chart.sincronizar();
        int eventos = 0;
        connect(a, &LineSeries::mouseEnter, this, [&] { ++eventos; });
        QLineSeries *qa = SeriesQt(chart).first();
        emit qa->hovered(QPointF(1, 1), true);
        QCOMPARE(eventos, 1);
        chart.removeSeries(0);
        chart.sincronizar();
        emit qa->hovered(QPointF(1, 1), true); // the Qt series is kept, the layer's is gone
        QCOMPARE(eventos, 1);
        QVERIFY(!qa->isVisible());
    }
};

QTEST_MAIN(TestChart)
#include "tst_chart.moc"
