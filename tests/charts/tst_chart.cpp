// The chart layer: what the windows set on series and axes is what Qt Charts
// draws, handed over lazily and only when it changed.
#include "Fixture.h"
#include "LineaQt.h"
#include "MarcasQt.h"

#include "charts/ui/Chart.h"

#include <QApplication>
#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QHelpEvent>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QScopeGuard>
#include <QTest>
#include <QToolTip>
#include <QValueAxis>
#include <cmath>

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

// The most labels the Qt axis was ever asked for, at any of its changes.
struct VigiaMarcas {
    explicit VigiaMarcas(QValueAxis *eje) : eje(eje)
    {
        const auto medir = [this] { maximo = std::max(maximo, MarcasQt(this->eje)); };
        QObject::connect(eje, &QValueAxis::rangeChanged, eje, medir);
        QObject::connect(eje, &QValueAxis::tickIntervalChanged, eje, medir);
        QObject::connect(eje, &QValueAxis::tickAnchorChanged, eje, medir);
        QObject::connect(eje, &QValueAxis::tickTypeChanged, eje, medir);
    }
    QValueAxis *eje;
    double maximo = 0;
};

QValueAxis *EjeQt(Chart &chart, Qt::Alignment lado)
{
    for (QAbstractAxis *eje : chart.qchart()->axes())
        if (eje->alignment() == lado)
            return static_cast<QValueAxis *>(eje);
    return nullptr;
}

// The legend as drawn: each entry's name and colour.
QStringList Leyenda(Chart &chart)
{
    chart.plotArea(); // laid out
    QStringList entradas;
    for (const charts::EntradaLeyenda &e : chart.leyenda()->entradas())
        entradas.append(e.texto + QLatin1Char('/') + e.color.name());
    return entradas;
}

// Axes that show lines from 0 to 200 and up to alto, on both sides: the layer
// hands Qt Charts only what can be seen of a line.
void Mostrando(Chart &chart, double alto)
{
    chart.bottomAxis().setMinMax(0, 200);
    chart.leftAxis().setMinMax(0, alto);
    chart.rightAxis().setMinMax(0, alto);
}

// Whether a step is the given one times 1, 2 or 5 times a power of ten.
bool MultiploRedondo(double paso, double base)
{
    const double r = paso / base;
    const double potencia = std::pow(10.0, std::floor(std::log10(r) + 1e-9));
    const double m = r / potencia;
    return Cerca(m, 1, 1e-6) || Cerca(m, 2, 1e-6) || Cerca(m, 5, 1e-6) || Cerca(m, 10, 1e-6);
}

} // namespace

class TestChart : public QObject {
    Q_OBJECT

private slots:
    void loQueSeDibujaEsLoDeLaCapa()
    {
        Chart chart;
        chart.resize(600, 400);
        Mostrando(chart, 10);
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
        QVERIFY(MismaLinea(qt[0]->points(), a->points()));
        QVERIFY(qt[0]->points().size() < a->points().size()); // a straight run goes as its ends
        QCOMPARE(qt[0]->pen().color(), QColor(Qt::red));
        QCOMPARE(qt[0]->pen().width(), 3);
        QCOMPARE(qt[0]->name(), QStringLiteral("A"));
        QVERIFY(qt[1]->attachedAxes().contains(chart.qchart()->axes(Qt::Vertical, qt[1]).first()));
        QCOMPARE(chart.qchart()->axes(Qt::Vertical, qt[1]).first()->alignment(), Qt::AlignRight);
        QCOMPARE(chart.qchart()->axes(Qt::Vertical, qt[0]).first()->alignment(), Qt::AlignLeft);
        QVERIFY(qt[0]->isVisible() && qt[1]->isVisible() && !qt[2]->isVisible());
        // Listed: drawn and marked for the legend, in the series' colour;
        // Qt's own legend stays hidden.
        QCOMPARE(Leyenda(chart), QStringList { QStringLiteral("A/#ff0000") });
        QCOMPARE(chart.legendEntries(), QStringList { QStringLiteral("A") });
        QVERIFY(!chart.qchart()->legend()->isVisible());

        // Switching is handed over on the next turn of the event loop.
        c->setActive(true);
        b->setShowInLegend(true);
        a->setActive(false);
        QTRY_VERIFY(qt[2]->isVisible());
        QCOMPARE(Leyenda(chart), (QStringList { QStringLiteral("B/#000000"), QStringLiteral("C/#000000") }));
        QVERIFY(!qt[0]->isVisible());
        QCOMPARE(chart.legendEntries(), (QStringList { QStringLiteral("B"), QStringLiteral("C") }));
    }

    void seriesReusadasYPuntosSoloSiCambian()
    {
        Chart chart;
        chart.resize(600, 400);
        Mostrando(chart, 10);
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
        QCOMPARE(Leyenda(chart).size(), 2);
        QCOMPARE(chart.legendEntries().size(), 2);
    }

    void graficoOcultoNoSeTrabajaHastaMostrarse()
    {
        Chart chart;
        chart.resize(500, 300);
        Mostrando(chart, 50);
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
            QVERIFY(MismaLinea(qt[i]->points(), chart.series(i)->points()));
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

    // Qt lays an axis out with the interval in force when its range changes:
    // at no step of a change may it be asked for more labels than can be read,
    // and what it draws is the layer's range, thinned labels on round steps:
    // a dozen at most, fewer where their texts need the room.
    void ejeQtNuncaDemasiadasMarcas_data()
    {
        QTest::addColumn<QList<double>>("antes"); // min, max, increment
        QTest::addColumn<QList<double>>("despues");
        QTest::addColumn<QList<double>>("dibujado"); // min, max, label step at most a dozen labels give
        QTest::newRow("intervalo chico a rango grande")
            << QList<double> { 0, 10, 1 } << QList<double> { 0, 1000, 100 } << QList<double> { 0, 1000, 100 };
        QTest::newRow("rango grande a intervalo chico")
            << QList<double> { 0, 1000, 100 } << QList<double> { 0, 10, 1 } << QList<double> { 0, 10, 1 };
        QTest::newRow("máximo entero con intervalo 1") << QList<double> { 0, 200,
            40 } << QList<double> { 0, 2147483647, 1 } << QList<double> { 0, 2147483647, 200000000 };
        QTest::newRow("precio 1E300") << QList<double> { 0, 10, 2 } << QList<double> { -1e300, 1e300, 10 }
                                      << QList<double> { -1e300, 1e300, 2e299 };
        QTest::newRow("extremos iguales: un paso a cada lado")
            << QList<double> { 0, 200, 40 } << QList<double> { 0, 0, 5 } << QList<double> { -5, 5, 5 };
        QTest::newRow("extremos iguales sin intervalo")
            << QList<double> { 0, 200, 40 } << QList<double> { 100, 100, 0 } << QList<double> { 99, 101, 0 };
    }
    void ejeQtNuncaDemasiadasMarcas()
    {
        QFETCH(QList<double>, antes);
        QFETCH(QList<double>, despues);
        QFETCH(QList<double>, dibujado);
        for (Qt::Alignment lado : { Qt::AlignBottom, Qt::AlignLeft, Qt::AlignRight }) {
            Chart chart;
            chart.resize(500, 400);
            chart.show();
            QVERIFY(QTest::qWaitForWindowExposed(&chart));
            charts::Axis &eje = lado == Qt::AlignBottom ? chart.bottomAxis()
                : lado == Qt::AlignLeft                 ? chart.leftAxis()
                                                        : chart.rightAxis();
            eje.setMinMax(antes[0], antes[1]);
            eje.setIncrement(antes[2]);
            chart.sincronizar();
            QValueAxis *qeje = EjeQt(chart, lado);
            VigiaMarcas vigia(qeje);
            eje.setMinMax(despues[0], despues[1]);
            eje.setIncrement(despues[2]);
            chart.sincronizar();
            // Stored as given; drawn widened or thinned.
            QCOMPARE(eje.minimum(), despues[0]);
            QCOMPARE(eje.maximum(), despues[1]);
            QCOMPARE(eje.increment(), despues[2]);
            QCOMPARE(qeje->min(), dibujado[0]);
            QCOMPARE(qeje->max(), dibujado[1]);
            if (dibujado[2] > 0) {
                QCOMPARE(qeje->tickType(), QValueAxis::TicksDynamic);
                QVERIFY(Cerca(qeje->tickInterval(), eje.pasoDibujado()));
                // At least the dozen's step, and a round multiple of the increment.
                QVERIFY2(qeje->tickInterval() >= dibujado[2] * (1 - 1e-9)
                        && MultiploRedondo(qeje->tickInterval(), despues[2]),
                    qPrintable(QString::number(qeje->tickInterval())));
            } else {
                QCOMPARE(qeje->tickType(), QValueAxis::TicksFixed);
            }
            QVERIFY2(MarcasQt(qeje) <= 12, qPrintable(QString::number(MarcasQt(qeje))));
            QVERIFY2(vigia.maximo <= 12, qPrintable(QString::number(vigia.maximo)));
            QVERIFY(!qeje->labelsTruncated());
            // Measured on what is drawn.
            const QRectF area = chart.plotArea();
            const double borde = lado == Qt::AlignBottom ? area.left() : area.bottom();
            QVERIFY(Cerca(eje.calcPosValue(dibujado[0]), borde, 1e-6));
            QVERIFY(Cerca(eje.calcPosPoint(borde), dibujado[0], 1e-6));
        }
    }

    // A line through points beyond any pixel is handed to Qt cut a span past
    // the drawn ranges, where it crosses that border (Qt strokes a line in a
    // time that grows with its length, and draws one to such a point escaping
    // the chart); the layer keeps the points as given, and a range that takes
    // them in hands them over as they are.
    void puntosLejanosRecortados()
    {
        Chart chart;
        chart.resize(500, 400);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        chart.bottomAxis().setMinMax(0, 200);
        chart.leftAxis().setMinMax(0, 10);
        LineSeries *s = chart.addSeries();
        const QList<QPointF> puntos { { 40, 5 }, { 41, 1e300 }, { 42, -1e300 }, { 43, 6 } };
        s->replace(puntos);
        chart.sincronizar();
        QLineSeries *qt = SeriesQt(chart).first();
        QCOMPARE(s->points(), puntos);
        const QList<QPointF> recortados { { 40, 5 }, { 40, 20 }, { 41.5, 20 }, { 41.5, -10 }, { 43, -10 }, { 43, 6 } };
        QCOMPARE(qt->points(), recortados);
        chart.leftAxis().setMinMax(-1e300, 1e300);
        chart.sincronizar();
        QCOMPARE(qt->points(), puntos);
        chart.toImage(); // drawn through
    }

    // An automatic axis and a fixed copy of its range and increment draw the
    // same labels: both fall on multiples of the step.
    void copiaDeEjeAutomaticoDibujaLoMismo()
    {
        Chart origen;
        origen.resize(500, 400);
        origen.rightAxis().setAutomatic(true);
        origen.rightAxis().setIncrement(5);
        LineSeries *s = origen.addSeries();
        s->setVerticalAxis(LineSeries::Eje::Derecho);
        s->replace({ { 40, -10.3456 }, { 190, 34.6544 } });
        Chart copia;
        copia.resize(800, 600);
        copia.rightAxis().setMinMax(origen.rightAxis().minimum(), origen.rightAxis().maximum());
        copia.rightAxis().setIncrement(origen.rightAxis().increment());
        origen.sincronizar();
        copia.sincronizar();
        QValueAxis *a = EjeQt(origen, Qt::AlignRight);
        QValueAxis *b = EjeQt(copia, Qt::AlignRight);
        QCOMPARE(b->min(), a->min());
        QCOMPARE(b->max(), a->max());
        QCOMPARE(b->tickInterval(), 5.0);
        QCOMPARE(b->tickAnchor(), a->tickAnchor());
        QCOMPARE(b->tickAnchor(), -10.0);
    }

    // What is drawn after the curves lands on the picture, scaled with it,
    // and only inside the plot area: never over titles, labels or legend.
    void dibujoDespuesDeLasCurvas()
    {
        Chart chart;
        chart.resize(400, 300);
        chart.setBackgroundColor(Qt::white);
        chart.setTitle(QStringLiteral("Título"));
        chart.bottomAxis().setMinMax(0, 200);
        chart.leftAxis().setMinMax(0, 10);
        chart.addSeries()->replace(Recta(0, 200, 5));
        chart.series(0)->setTitle(QStringLiteral("Serie"));
        int veces = 0;
        connect(&chart, &Chart::afterDraw, this, [&](QPainter &painter) {
            ++veces;
            painter.fillRect(QRectF(-1000, -1000, 3000, 3000), Qt::green);
        });
        const QRectF area = chart.plotArea();
        const QImage imagen = chart.toImage(QSize(800, 600)); // twice the size: scaled
        QCOMPARE(imagen.size(), QSize(800, 600));
        QCOMPARE(veces, 1);
        const QRectF dentro(area.topLeft() * 2, area.size() * 2);
        QCOMPARE(imagen.pixelColor(dentro.center().toPoint()), QColor(Qt::green));
        int fuera = 0;
        for (int y = 0; y < imagen.height(); ++y)
            for (int x = 0; x < imagen.width(); ++x)
                if (!dentro.adjusted(-2, -2, 2, 2).contains(QPoint(x, y)) && imagen.pixelColor(x, y) == Qt::green)
                    ++fuera;
        QCOMPARE(fuera, 0);
        // On screen the same.
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        const QImage pantalla = chart.grab().toImage();
        QCOMPARE(pantalla.pixelColor(area.center().toPoint()), QColor(Qt::green));
        QVERIFY(pantalla.pixelColor(QPoint(2, 2)) != QColor(Qt::green));
        QVERIFY(pantalla.pixelColor(QPoint(int(area.center().x()), int(area.bottom()) + 6)) != QColor(Qt::green));
    }

    // The labels are written in the program's language (QLocale(), Spanish
    // in the program), without group separators, whatever the desktop's.
    void etiquetasEnElIdiomaDelPrograma()
    {
        const QLocale antes;
        const auto volver = qScopeGuard([antes] { QLocale::setDefault(antes); });
        for (const QLocale &idioma : { QLocale(QLocale::Spanish, QLocale::Argentina), QLocale(QLocale::English) }) {
            QLocale::setDefault(idioma);
            Chart chart;
            chart.resize(500, 400);
            chart.leftAxis().setMinMax(0, 9000);
            chart.leftAxis().setIncrement(1000);
            chart.rightAxis().setMinMax(0, 1);
            chart.rightAxis().setIncrement(0.5);
            chart.plotArea();
            QStringList textos;
            for (QGraphicsItem *item : chart.qchart()->scene()->items())
                if (auto *texto = dynamic_cast<QGraphicsTextItem *>(item); texto && texto->isVisible())
                    textos.append(texto->toPlainText());
            QVERIFY2(textos.contains(QStringLiteral("9000")), qPrintable(textos.join(' ')));
            QVERIFY(!textos.contains(QStringLiteral("9.000")) && !textos.contains(QStringLiteral("9,000")));
            QVERIFY(textos.contains(QLocale().toString(0.5, 'f', 1)));
            QCOMPARE(chart.rightAxis().etiquetas(),
                (QStringList { QLocale().toString(0.0, 'f', 1), QLocale().toString(0.5, 'f', 1),
                    QLocale().toString(1.0, 'f', 1) }));
        }
    }

    // A picture cannot scroll: it shows every entry of the legend, each in its
    // series' colour, though the chart on screen scrolls them.
    void imagenConTodaLaLeyenda()
    {
        Chart chart;
        chart.resize(460, 600);
        chart.bottomAxis().setMinMax(0, 200);
        chart.leftAxis().setMinMax(0, 100);
        QList<QColor> colores;
        for (int i = 0; i < 30; ++i) {
            LineSeries *s = chart.addSeries();
            s->setTitle(QStringLiteral("Escenario %1 de nombre largo").arg(i + 1));
            colores.append(QColor::fromHsv(i * 12, 255, 200));
            s->setColor(colores.last());
            s->replace(Recta(40, 190, 200)); // above the plot: none of its colour drawn there
        }
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        chart.plotArea();
        QVERIFY(chart.leyenda()->desplazable());
        const QRectF banda = chart.leyenda()->rect();
        const QImage imagen = chart.toImage();
        QVERIFY(chart.leyenda()->desplazable()); // on screen again afterwards
        QCOMPARE(chart.leyenda()->rect(), banda);
        for (const QColor &color : colores) {
            bool hay = false;
            for (int y = 0; y < imagen.height() && !hay; ++y)
                for (int x = 0; x < imagen.width() && !hay; ++x)
                    hay = imagen.pixel(x, y) == color.rgb();
            QVERIFY2(hay, qPrintable(color.name()));
        }
    }

    // A chart laid out at one size and then at a much smaller one, hidden
    // (as a window's charts are before it shows, or a picture's) or shown:
    // Qt Charts' chart takes the smaller size and is laid out as a chart
    // made at that size, though the bands around the plot, laid out for the
    // larger one, would not fit it.
    void aUnTamanioMenor_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::newRow("oculto") << false;
        QTest::newRow("visible") << true;
    }
    void aUnTamanioMenor()
    {
        QFETCH(bool, visible);
        const QString titulo = QStringLiteral("Margen respecto de la situación de referencia en dólares por hectárea");
        const auto llenar = [&](Chart &chart) {
            Mostrando(chart, 10);
            chart.setTitle(titulo);
            chart.bottomAxis().setTitle(titulo);
            chart.leftAxis().setTitle(titulo);
            // A legend that takes its whole share of the chart.
            for (int i = 0; i < 100; ++i) {
                LineSeries *s = chart.addSeries();
                s->setTitle(QStringLiteral("Escenario %1 de nombre largo").arg(i + 1));
                s->replace(Recta(40, 190, 5));
            }
            if (visible) {
                chart.show();
                QVERIFY(QTest::qWaitForWindowExposed(&chart));
            }
        };
        Chart chart;
        chart.resize(1200, 1200);
        llenar(chart);
        chart.plotArea();
        chart.resize(400, 400);
        QCoreApplication::processEvents();
        const QRectF area = chart.plotArea();
        Chart directo;
        directo.resize(400, 400);
        llenar(directo);
        QCOMPARE(chart.qchart()->size(), QSizeF(400, 400));
        QCOMPARE(area, directo.plotArea());
        for (const charts::Axis *eje : { &chart.bottomAxis(), &chart.leftAxis() }) {
            const charts::Axis &otro = eje == &chart.bottomAxis() ? directo.bottomAxis() : directo.leftAxis();
            QCOMPARE(chart.tituloDibujado(*eje).lineas, directo.tituloDibujado(otro).lineas);
        }
        QCOMPARE(chart.leyenda()->rect(), directo.leyenda()->rect());
    }

    // A name wider than the whole legend is shortened, and the pointer
    // resting on it shows it whole.
    void nombreAcortadoEnteroAlPasar()
    {
        Chart chart;
        chart.resize(260, 300);
        const QString nombre = QStringLiteral("Pergamino húmedo Calandria 30 suelo Rojas siembra temprana 1");
        LineSeries *s = chart.addSeries();
        s->setTitle(nombre);
        s->replace(Recta(40, 190, 0));
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        chart.plotArea();
        const charts::LeyendaGrafico *leyenda = chart.leyenda();
        QCOMPARE(leyenda->entradas().size(), 1);
        QVERIFY(leyenda->textoMostrado(0) != nombre);
        QVERIFY(leyenda->textoMostrado(0).endsWith(QChar(0x2026)));
        QCOMPARE(leyenda->ayuda(0), nombre);
        QGraphicsView *vista = chart.qchart()->scene()->views().first();
        const QPoint punto = vista->mapFromScene(leyenda->rect().topLeft() + leyenda->rectanguloEntrada(0).center());
        QHelpEvent ayuda(QEvent::ToolTip, punto, vista->viewport()->mapToGlobal(punto));
        QApplication::sendEvent(vista->viewport(), &ayuda);
        QTRY_COMPARE(QToolTip::text(), nombre);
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
