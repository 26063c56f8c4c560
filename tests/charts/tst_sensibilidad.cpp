// The sensitivity view: the ranges of price and cost, the band of the cost of
// N and the scenarios' marginal-income areas on the economic charts, the four
// sliders with their stored percentages and the "Graficar" switch.
#include "DatosGrafico.h"
#include "Fixture.h"
#include "Respondedor.h"
#include "VentanaGrafico.h"

#include "charts/core/ModeloRespuesta.h"
#include "charts/core/Sensibilidad.h"
#include "charts/ui/Chart.h"
#include "charts/ui/UGrafico.h"
#include "charts/ui/UGraficoAmpliadoAnalisis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QSlider>
#include <QTest>
#include <memory>

using charts::Chart;
using datos::Escenario;

namespace {

// A paint device that keeps the polygons drawn on it with their pen and brush:
// what the economic chart's after-draw step draws, exactly.
struct Poligono {
    // The vertices exactly as drawPolygon received them, in the canvas's pixels.
    QPolygonF puntos;
    QColor pluma;
    QList<QLineF> lineas; // the hatch drawn before the outline
    // The pen colour at the last drawLines before this polygon.
    QColor colorLineas;
    Qt::BrushStyle brocha = Qt::NoBrush;
    // The hatch's direction: 'v' all vertical, 'd' all falling at 45°, '?' else.
    char trama() const
    {
        // A polygon drawn without any hatch lines is reported as '?', so it can never pass as 'v'
        // or 'd'.
        if (lineas.isEmpty())
            return '?';
        bool vertical = true, diagonal = true;
        for (const QLineF &l : lineas) {
            // Every line must qualify for a direction to be reported. A falling diagonal has dx
            // equal to dy because y grows downward, e.g. (0,0) to (5,5). The dx != 0 test keeps
            // zero-length lines from counting as diagonal.
            vertical = vertical && std::abs(l.dx()) < 1e-9;
            diagonal = diagonal && std::abs(l.dx() - l.dy()) < 1e-6 && l.dx() != 0;
        }
        return vertical ? 'v' : diagonal ? 'd' : '?';
    }
};

// Draws nothing and only records. Pen and brush are tracked as the painter updates them, and lines
// pile up until the next polygon, which takes them as its hatch. The hatch must therefore be drawn
// before its outline.
class Grabador : public QPaintEngine {
public:
    // With every feature declared, QPainter passes lines and polygons straight to this engine
    // instead of emulating them some other way.
    Grabador() : QPaintEngine(QPaintEngine::AllFeatures) { }
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // QPainter reports only the parts of its state that changed, so the pen and brush are copied
    // only when their dirty flags are set.
    void updateState(const QPaintEngineState &estado) override
    {
        if (estado.state() & QPaintEngine::DirtyPen)
            m_pluma = estado.pen();
        if (estado.state() & QPaintEngine::DirtyBrush)
            m_brocha = estado.brush();
    }
    // Lines are appended rather than replaced, so several drawLines calls before one polygon make
    // up a single hatch.
    void drawLines(const QLineF *lineas, int cantidad) override
    {
        for (int i = 0; i < cantidad; ++i)
            m_lineas.append(lineas[i]);
        m_colorLineas = m_pluma.color();
    }
    // The lines are cleared after being attached, so the next polygon starts with an empty hatch.
    void drawPolygon(const QPointF *puntos, int cantidad, PolygonDrawMode) override
    {
        Poligono p;
        for (int i = 0; i < cantidad; ++i)
            p.puntos << puntos[i];
        p.pluma = m_pluma.color();
        p.brocha = m_brocha.style();
        p.lineas = m_lineas;
        p.colorLineas = m_colorLineas;
        m_lineas.clear();
        poligonos.append(p);
    }
    // drawPixmap must be overridden. Pixmaps are dropped because only polygons and lines are
    // checked.
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
    Type type() const override { return QPaintEngine::User; }

    QList<Poligono> poligonos;

private:
    QPen m_pluma;
    QBrush m_brocha;
    QList<QLineF> m_lineas;
    QColor m_colorLineas;
};

// An 800 × 600 device at 96 dpi whose painting goes only to motor.
class Lienzo : public QPaintDevice {
public:
    // paintEngine is const, which is why motor is mutable.
    QPaintEngine *paintEngine() const override { return &motor; }
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return 800;
        case PdmHeight:
            return 600;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // The scaled ratio is the ratio times the scale constant, and the ratio here is 1.
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }
    mutable Grabador motor;
};

// What one paint of the chart's after-draw step draws over it.
QList<Poligono> Dibujado(Chart *chart)
{
    // The painter lives in an inner scope so it has ended before the recorded polygons are read.
    Lienzo lienzo;
    {
        QPainter painter(&lienzo);
        // Emitting afterDraw runs only the chart's after-draw handlers with this painter, without
        // a real widget paint.
        emit chart->afterDraw(painter);
    }
    return lienzo.motor.poligonos;
}

// The corners in the chart's pixels.
QPolygonF EnPixeles(Chart *chart, const std::array<QPointF, 4> &esquinas)
{
    // x goes through the bottom axis and y through the left axis. The corners keep their order,
    // which matters because Iguales compares point by point.
    QPolygonF p;
    for (const QPointF &e : esquinas)
        p << QPointF(chart->bottomAxis().calcPosValue(e.x()), chart->leftAxis().calcPosValue(e.y()));
    return p;
}

bool Iguales(const QPolygonF &a, const QPolygonF &b)
{
    // The comparison is by position, so the same polygon starting from another corner is reported
    // as different.
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (std::abs(a[i].x() - b[i].x()) > 1e-6 || std::abs(a[i].y() - b[i].y()) > 1e-6)
            return false;
    return true;
}

bool Cerca(QPointF a, QPointF b)
{
    // The qualified ::Cerca is the three-argument global helper, not this two-point overload.
    return ::Cerca(a.x(), b.x(), 1e-9) && ::Cerca(a.y(), b.y(), 1e-9);
}

// Builds one UPDATE for an analysis's four stored percentages. The trailing ";\n" lets several
// statements be joined into one script.
QString Porcentajes(int minGrano, int maxGrano, int minFert, int maxFert, int analisis = 1)
{
    return QStringLiteral("UPDATE Analisis SET AnalisisMinimoGrano = %1, AnalisisMaximoGrano = %2, "
                          "AnalisisMinimoFert = %3, AnalisisMaximoFert = %4 WHERE AnalisisID = %5;\n")
        .arg(minGrano)
        .arg(maxGrano)
        .arg(minFert)
        .arg(maxFert)
        .arg(analisis);
}

struct Ventana : VentanaGrafico {
    using VentanaGrafico::VentanaGrafico;
    // Reads analysis 1's column straight from the database, to check what the window stored rather
    // than what it shows. The column name is pasted into the SQL text.
    QVariant analisis(const QString &columna)
    {
        return base.db.escalar(QStringLiteral("SELECT %1 FROM Analisis WHERE AnalisisID = 1").arg(columna));
    }
};

// Concatenates the SQL of each scenario into one script.
QString Escenarios(const QList<Escenario> &lista)
{
    QString sql;
    for (const Escenario &e : lista)
        sql += datos::Sql(e);
    return sql;
}

} // namespace

class TestSensibilidad : public QObject {
    Q_OBJECT

private slots:

    // --- the ranges and the corners -------------------------------------------------

    void rangos_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("bajo");
        QTest::addColumn<QString>("alto");
        QTest::addColumn<bool>("hay");
        QTest::addColumn<double>("minimo");
        QTest::addColumn<double>("maximo");
        // The minimum is value × (1 − low/100) and the maximum is value × (1 + high/100). For
        // example, 500 with 10 and 20 gives 450 and 600.
        QTest::newRow("costo 500, 10 y 20") << "500"
                                            << "10"
                                            << "20" << true << 450.0 << 600.0;
        QTest::newRow("precio 200, 20 y 50") << "200"
                                             << "20"
                                             << "50" << true << 160.0 << 300.0;
        // A decimal comma is accepted: 200.5 with 0 and 100 gives 200.5 and 401.
        QTest::newRow("decimal con coma") << "200,5"
                                          << "0"
                                          << "100" << true << 200.5 << 401.0;
        // A value that is empty or not a number gives no range at all.
        QTest::newRow("sin valor") << ""
                                   << "10"
                                   << "20" << false << 0.0 << 0.0;
        QTest::newRow("valor no numérico") << "abc"
                                           << "10"
                                           << "20" << false << 0.0 << 0.0;
        // Empty percentages count as 0, so the range shrinks to the value itself.
        QTest::newRow("porcentajes vacíos") << "300"
                                            << ""
                                            << "" << true << 300.0 << 300.0;
    }
    void rangos()
    {
        QFETCH(QString, valor);
        QFETCH(QString, bajo);
        QFETCH(QString, alto);
        QFETCH(bool, hay);
        QFETCH(double, minimo);
        QFETCH(double, maximo);
        const auto rango = charts::RangoPorcentual(valor, bajo, alto);
        QCOMPARE(rango.has_value(), hay);
        if (hay) {
            QVERIFY(::Cerca(rango->minimo, minimo));
            QVERIFY(::Cerca(rango->maximo, maximo));
        }
    }

    void esquinasDeLaBanda()
    {
        // Each y is a cost divided by ten times the third argument, 46 here, giving a divisor of
        // 460. For example, 450 / 460 ≈ 0.97826. The corners span x 0 to 200, starting at the
        // lower left and going anticlockwise.
        const auto banda = charts::EsquinasBandaCosto(450, 600, 46);
        QVERIFY(banda);
        QVERIFY(Cerca((*banda)[0], QPointF(0, 450 / 460.0)));
        QVERIFY(Cerca((*banda)[1], QPointF(200, 450 / 460.0)));
        QVERIFY(Cerca((*banda)[2], QPointF(200, 600 / 460.0)));
        QVERIFY(Cerca((*banda)[3], QPointF(0, 600 / 460.0)));
        QVERIFY(::Cerca((*banda)[0].y(), 0.97826, 1e-5));
        QVERIFY(::Cerca((*banda)[2].y(), 1.30434, 1e-5));
        // No fertiliser, or one without nitrogen: no band, no division by zero.
        QVERIFY(!charts::EsquinasBandaCosto(450, 600, std::nullopt));
        QVERIFY(!charts::EsquinasBandaCosto(450, 600, 0.0));
    }

    void esquinasDelArea()
    {
        // The four numbers fit m × (50 − 0.4·x) × price / 1000 at x 40 and 190. For example, at x
        // 40 and price 160: 34 × 160 / 1000 = 5.44. At x 190 and price 300: −26 × 0.3 = −7.8.
        const auto a = charts::EsquinasAreaEscenario(1, 50, -0.2, 160, 300);
        QVERIFY(Cerca(a[0], QPointF(40, 5.44)));
        QVERIFY(Cerca(a[1], QPointF(190, -4.16)));
        QVERIFY(Cerca(a[2], QPointF(190, -7.8)));
        QVERIFY(Cerca(a[3], QPointF(40, 10.2)));
        // The lines cross where the slope is 0: X 125.
        QVERIFY(::Cerca(charts::IngresoMarginal(1, 50, -0.2, 125, 160), 0.0, 1e-12));
        // The same region whichever price comes first.
        const auto b = charts::EsquinasAreaEscenario(1, 50, -0.2, 300, 160);
        // Swapping the prices reverses the corners, so callers comparing with Iguales must give
        // the lower price first, as the later tests do with 160 and 300.
        QVERIFY(Cerca(b[0], a[3]) && Cerca(b[1], a[2]) && Cerca(b[2], a[1]) && Cerca(b[3], a[0]));
    }

    void lineasDeTrama()
    {
        // A 40 × 20 rectangle: vertical lines at x 0, 8, …, 40 from top to bottom.
        const QPolygonF rectangulo(QRectF(0, 0, 40, 20));
        const QList<QLineF> verticales = charts::LineasDeTrama(rectangulo, charts::Trama::Vertical);
        // Five lines means they sit at x 0 to 32, one every 8. The loop's check of 8 × i relies on
        // that.
        QCOMPARE(verticales.size(), 5);
        for (int i = 0; i < verticales.size(); ++i) {
            QCOMPARE(verticales[i].x1(), 8.0 * i);
            QCOMPARE(verticales[i].x2(), 8.0 * i);
            QCOMPARE(std::abs(verticales[i].dy()), 20.0);
        }
        // Diagonals "\\": every one inside the rectangle, with dx == dy.
        const QList<QLineF> diagonales = charts::LineasDeTrama(rectangulo, charts::Trama::DiagonalDescendente);
        QVERIFY(!diagonales.isEmpty());
        for (const QLineF &l : diagonales) {
            QVERIFY(std::abs(l.dx() - l.dy()) < 1e-9);
            QVERIFY(rectangulo.boundingRect().adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(l.p1()));
            QVERIFY(rectangulo.boundingRect().adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(l.p2()));
        }
        // Two lines crossing at the middle: the hatch covers the two
        // triangles and never the region outside them.
        const QPolygonF lazo { QPointF(0, 0), QPointF(80, 40), QPointF(80, 0), QPointF(0, 40) };
        const QList<QLineF> enLazo = charts::LineasDeTrama(lazo, charts::Trama::Vertical);
        QCOMPARE(enLazo.size(), 10); // x 0 to 72; at 80 the side itself is not crossed
        for (const QLineF &l : enLazo) {
            const double x = l.x1();
            // Each line runs between the two crossing sides. For example, at x 8 it goes from y 4
            // to y 36, which is 32 long, or 40 − 8. At x 48 it goes from 16 to 24.
            QVERIFY(std::abs(std::abs(l.dy()) - std::abs(40 - x)) < 1e-9);
            QVERIFY(std::abs(std::min(l.y1(), l.y2()) - std::min(x / 2, 40 - x / 2)) < 1e-9);
        }
        // Far beyond the chart only what crosses the limit is made.
        const QPolygonF enorme(QRectF(-1e7, 0, 2e7, 10));
        // Lines are made only inside the 80-wide limit, one every 8 from x 0 to 80, which is
        // eleven. The rest of the 2·10⁷ width gets none.
        QCOMPARE(charts::LineasDeTrama(enorme, charts::Trama::Vertical, QRectF(0, 0, 80, 50)).size(), 11);
        // An empty polygon yields no lines.
        QVERIFY(charts::LineasDeTrama(QPolygonF(), charts::Trama::Vertical).isEmpty());
    }

    void posicionesDeLosSliders_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("minimo");
        QTest::addColumn<int>("maximo");
        // A minimum slider runs backwards (position = 100 − percentage), while a maximum slider
        // shows the percentage itself. Values outside 0–100 are clamped, and text that is not a
        // number counts as 0.
        QTest::newRow("0") << "0" << 100 << 0;
        QTest::newRow("20") << "20" << 80 << 20;
        QTest::newRow("100") << "100" << 0 << 100;
        QTest::newRow("fuera de rango arriba") << "150" << 0 << 100;
        QTest::newRow("fuera de rango abajo") << "-5" << 100 << 0;
        QTest::newRow("no numérico") << "abc" << 100 << 0;
    }
    void posicionesDeLosSliders()
    {
        QFETCH(QString, texto);
        QFETCH(int, minimo);
        QFETCH(int, maximo);
        QCOMPARE(charts::PosicionDeMinimo(texto), minimo);
        QCOMPARE(charts::PosicionDeMaximo(texto), maximo);
        // This is the inverse of the minimum's mapping: position 70 means 30 %.
        QCOMPARE(charts::PorcentajeDeMinimo(70), 30);
    }

    void coeficientesDelArea()
    {
        Escenario a;
        a.fosforo = 1; // M 0.9
        // Code 7 for phosphorus has no row among the references, so this scenario has no modifier.
        Escenario sinFilaDeModificador;
        sinFilaDeModificador.id = 2;
        sinFilaDeModificador.fosforo = 7;
        // The UPDATE has no WHERE, so both scenarios get the same B and C. Scenario 2's zeros
        // further down therefore come only from its missing modifier.
        BaseDePrueba base(BaseDePrueba::Contenido::Vacia,
            datos::Referencias() + datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ a, sinFilaDeModificador })
                + QStringLiteral("UPDATE Escenarios SET EscenarioP80ValorB = 55, EscenarioP80ValorC = -0.2, "
                                 "EscenarioPromValorB = 50, EscenarioPromValorC = -0.25, "
                                 "EscenarioP20ValorB = 40, EscenarioP20ValorC = -0.3;"));
        // Each curve code is paired with the B and C the UPDATE gave it.
        const struct {
            int codigo;
            double b, c;
        } casos[] = { { charts::kCodigoP80, 55, -0.2 }, { charts::kCodigoProm, 50, -0.25 },
            { charts::kCodigoP20, 40, -0.3 } };
        for (const auto &caso : casos) {
            const auto c = charts::LeerCoeficientesArea(base.db, 1, caso.codigo);
            QVERIFY(Cerca(c.modificador, 0.9));
            QCOMPARE(c.valorB, caso.b);
            QCOMPARE(c.valorC, caso.c);
        }
        // All scenarios of the analysis in one read give the same.
        const auto todos = charts::LeerCoeficientesAreas(base.db, 1);
        for (const auto &caso : casos) {
            QVERIFY(todos.contains({ 1, caso.codigo }));
            QCOMPARE(todos.value({ 1, caso.codigo }).valorB, caso.b);
            QVERIFY(Cerca(todos.value({ 1, caso.codigo }).modificador, 0.9));
        }
        // The scenario without a modifier row is left out of the map entirely, and an analysis
        // with no rows gives an empty map.
        QVERIFY(!todos.contains({ 2, charts::kCodigoP80 }));
        QVERIFY(charts::LeerCoeficientesAreas(base.db, 2).isEmpty());
        // A modifier code without its row, an unknown scenario or curve code: zeros.
        for (const auto &c : { charts::LeerCoeficientesArea(base.db, 2, charts::kCodigoP80),
                 charts::LeerCoeficientesArea(base.db, 99, charts::kCodigoP80),
                 charts::LeerCoeficientesArea(base.db, 1, 70) }) {
            QCOMPARE(c.modificador, 0.0);
            QCOMPARE(c.valorB, 0.0);
            QCOMPARE(c.valorC, 0.0);
        }
    }

    // --- the sliders in the window ------------------------------------------------------

    void moverUnSlider_data()
    {
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("posicion");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("columna");
        QTest::addColumn<int>("porcentaje");
        // Minimum sliders are reversed, so 70 stores 30 and 35 stores 65. Maximum sliders store
        // their position as it is.
        QTest::newRow("mínimo del fertilizante") << "rxSMin2" << 70 << "edtMin2"
                                                 << "AnalisisMinimoFert" << 30;
        QTest::newRow("máximo del grano") << "rxSMax1" << 30 << "edtMax1"
                                          << "AnalisisMaximoGrano" << 30;
        QTest::newRow("máximo del fertilizante") << "rxSMax2" << 0 << "edtMax2"
                                                 << "AnalisisMaximoFert" << 0;
        QTest::newRow("mínimo del grano") << "rxSMin1" << 35 << "edtMin1"
                                          << "AnalisisMinimoGrano" << 65;
    }
    void moverUnSlider()
    {
        QFETCH(QString, slider);
        QFETCH(int, posicion);
        QFETCH(QString, edit);
        QFETCH(QString, columna);
        QFETCH(int, porcentaje);
        Ventana v(
            datos::Analisis(1, QStringLiteral("Trigo")) + Porcentajes(10, 50, 10, 50) + Escenarios({ Escenario {} }));
        // The sliders are enabled only while "Graficar" is checked, as graficarHabilitaLosSliders
        // shows.
        v.w->chkarea->setChecked(true);
        auto *s = v.w->findChild<QSlider *>(slider);
        QVERIFY(s);
        // A single move must update both the edit and the database column.
        s->setValue(posicion);
        QCOMPARE(v.w->findChild<QLineEdit *>(edit)->text(), QString::number(porcentaje));
        QCOMPARE(v.analisis(columna).toInt(), porcentaje);
        // The slider's range ends there: a position past it is taken to the end.
        s->setValue(500);
        QCOMPARE(s->value(), 100);
    }

    void abrirPoneLosPorcentajesGuardados()
    {
        Ventana v(
            datos::Analisis(1, QStringLiteral("Trigo")) + Porcentajes(20, 40, 15, 60) + Escenarios({ Escenario {} }));
        QCOMPARE(v.w->edtMin1->text(), QStringLiteral("20"));
        // Stored 20 for a minimum puts the slider at 80. Maxima are not reversed: 40 stays 40 and
        // 60 stays 60.
        QCOMPARE(v.w->rxSMin1->value(), 80);
        QCOMPARE(v.w->edtMax1->text(), QStringLiteral("40"));
        QCOMPARE(v.w->rxSMax1->value(), 40);
        QCOMPARE(v.w->edtMin2->text(), QStringLiteral("15"));
        QCOMPARE(v.w->rxSMin2->value(), 85);
        QCOMPARE(v.w->edtMax2->text(), QStringLiteral("60"));
        QCOMPARE(v.w->rxSMax2->value(), 60);
        // The middle edits show the price (200) and the fertiliser cost (500) of the default
        // analysis row.
        QCOMPARE(v.w->edtMed1->text(), QStringLiteral("200"));
        QCOMPARE(v.w->edtMed2->text(), QStringLiteral("500"));
        // The flag was cleared at opening, so this window's next move is handled normally.
        QVERIFY(!v.w->PrimerCambioMin1);
        // A move afterwards shows the slider's percentage.
        v.w->rxSMin1->setValue(60);
        QCOMPARE(v.w->edtMin1->text(), QStringLiteral("40"));
        QCOMPARE(v.analisis(QStringLiteral("AnalisisMinimoGrano")).toInt(), 40);
    }

    void minimoDelGranoEnCienYPrimerMovimiento()
    {
        // Stored 100: the slider stays at 0, where it was made, and reports no
        // change; the user's first move is that first change, and keeps the
        // stored 100; the next one shows and stores the slider's value.
        Ventana v(
            datos::Analisis(1, QStringLiteral("Trigo")) + Porcentajes(100, 100, 0, 100) + Escenarios({ Escenario {} }));
        // QSlider emits valueChanged only when the value changes. Setting 0 over its initial 0
        // therefore triggers nothing, and the first-change flag stays set.
        QCOMPARE(v.w->rxSMin1->value(), 0);
        QCOMPARE(v.w->edtMin1->text(), QStringLiteral("100"));
        QVERIFY(v.w->PrimerCambioMin1);
        v.w->chkarea->setChecked(true);
        // Position 1 would mean 99 %, but this first move is swallowed by the flag.
        v.w->rxSMin1->setValue(1);
        QCOMPARE(v.w->edtMin1->text(), QStringLiteral("100"));
        QCOMPARE(v.analisis(QStringLiteral("AnalisisMinimoGrano")).toInt(), 100);
        QVERIFY(!v.w->PrimerCambioMin1);
        // Position 30 is 70 %.
        v.w->rxSMin1->setValue(30);
        QCOMPARE(v.w->edtMin1->text(), QStringLiteral("70"));
        QCOMPARE(v.analisis(QStringLiteral("AnalisisMinimoGrano")).toInt(), 70);
    }

    void porcentajeFueraDeRangoSeConserva()
    {
        // What the slider cannot show is left as stored by the opening.
        Ventana v(
            datos::Analisis(1, QStringLiteral("Trigo")) + Porcentajes(150, 100, 0, 100) + Escenarios({ Escenario {} }));
        // 150 is clamped to position 0, which is the slider's initial value. Nothing is emitted,
        // so the edit and the column keep 150.
        QCOMPARE(v.w->rxSMin1->value(), 0);
        QCOMPARE(v.w->edtMin1->text(), QStringLiteral("150"));
        QCOMPARE(v.analisis(QStringLiteral("AnalisisMinimoGrano")).toInt(), 150);
    }

    void porcentajesNuncaGuardados()
    {
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ Escenario {} }));
        // Never-stored percentages read as 0 for minima and 100 for maxima, so both the minimum
        // and the maximum slider sit at 100.
        QCOMPARE(v.w->edtMin1->text(), QStringLiteral("0"));
        QCOMPARE(v.w->edtMax1->text(), QStringLiteral("100"));
        QCOMPARE(v.w->edtMin2->text(), QStringLiteral("0"));
        QCOMPARE(v.w->edtMax2->text(), QStringLiteral("100"));
        QCOMPARE(v.w->rxSMin1->value(), 100);
        QCOMPARE(v.w->rxSMax1->value(), 100);
    }

    void medioSigueAlCostoYAlPrecio()
    {
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ Escenario {} }));
        v.w->ECostoFert->setText(QStringLiteral("480"));
        QCOMPARE(v.w->edtMed2->text(), QStringLiteral("480"));
        v.w->ECostoFert->clear();
        // Clearing a field shows "0", not an empty middle value.
        QCOMPARE(v.w->edtMed2->text(), QStringLiteral("0"));
        v.w->EPrecio->setText(QStringLiteral("210"));
        QCOMPARE(v.w->edtMed1->text(), QStringLiteral("210"));
        v.w->EPrecio->clear();
        QCOMPARE(v.w->edtMed1->text(), QStringLiteral("0"));
    }

    // --- the switch --------------------------------------------------------------------

    void graficarHabilitaLosSliders()
    {
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ Escenario {} }));
        const QList<QSlider *> sliders { v.w->rxSMin1, v.w->rxSMax1, v.w->rxSMin2, v.w->rxSMax2 };
        QVERIFY(!v.w->chkarea->isChecked());
        // While unchecked, the after-draw step draws nothing.
        QVERIFY(Dibujado(v.w->Grafico2).isEmpty());
        for (QSlider *s : sliders)
            QVERIFY(!s->isEnabled());

        int pinturas = 0;
        // Counts afterDraw emissions to confirm that toggling causes a repaint.
        connect(v.w->Grafico2, &Chart::afterDraw, this, [&] { ++pinturas; });
        // A real mouse click, so the toggle goes through the checkbox's own signals as the user's
        // would.
        QTest::mouseClick(v.w->chkarea, Qt::LeftButton, {}, QPoint(5, v.w->chkarea->height() / 2));
        QVERIFY(v.w->chkarea->isChecked());
        for (QSlider *s : sliders)
            QVERIFY(s->isEnabled());
        // The repaint is queued, so QTRY_VERIFY runs the event loop until it happens or the wait
        // times out.
        QTRY_VERIFY(pinturas > 0); // the click repaints the chart
        // A default scenario has P80, Prom. and P20 curves, each giving one area.
        QCOMPARE(Dibujado(v.w->Grafico2).size(), 1 + 3); // the band and three curves

        pinturas = 0;
        // Unchecking from code must disable the sliders and repaint as well.
        v.w->chkarea->setChecked(false);
        for (QSlider *s : sliders)
            QVERIFY(!s->isEnabled());
        QTRY_VERIFY(pinturas > 0);
        QVERIFY(Dibujado(v.w->Grafico2).isEmpty());
    }

    // --- what is drawn -----------------------------------------------------------------

    // A polygon with corners far beyond any pixel is cut to the frame: what
    // lies inside is kept, nothing is drawn outside.
    void poligonoRecortado()
    {
        const QRectF marco(0, 0, 100, 50);
        // A polygon wholly inside the frame comes back unchanged and in the same order.
        QCOMPARE(charts::RecortarPoligono(QPolygonF { { 10, 10 }, { 90, 10 }, { 90, 40 }, { 10, 40 } }, marco),
            (QPolygonF { { 10, 10 }, { 90, 10 }, { 90, 40 }, { 10, 40 } }));
        // Two near-vertical sides through the frame, their far corners at 1e300.
        const QPolygonF lejano { { 40, -1e300 }, { 60, 1e300 }, { 61, 1e300 }, { 41, -1e300 } };
        const QPolygonF cortado = charts::RecortarPoligono(lejano, marco);
        QVERIFY(!cortado.isEmpty());
        for (const QPointF &p : cortado)
            QVERIFY2(marco.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(p),
                qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        // A triangle wholly outside the frame gives an empty result.
        QVERIFY(charts::RecortarPoligono(QPolygonF { { 200, 200 }, { 300, 200 }, { 300, 300 } }, marco).isEmpty());
    }

    void bandaYAreasDibujadas()
    {
        // With Prom. off, each scenario draws only P80 and P20, so there are four areas plus the
        // band.
        Escenario a, b;
        a.prom = false;
        b.id = 2;
        b.prom = false;
        b.fosforo = 1; // M 0.9
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Porcentajes(20, 50, 10, 20) + Escenarios({ a, b }));
        v.w->chkarea->setChecked(true);
        const QList<Poligono> dibujo = Dibujado(v.w->Grafico2);
        QCOMPARE(dibujo.size(), 1 + 4);

        Chart *g = v.w->Grafico2;
        const Poligono &banda = dibujo[0];
        // Cost 500 with 10 % and 20 % gives 450 and 600, and 46 is the default fertiliser's
        // figure.
        QVERIFY(Iguales(banda.puntos, EnPixeles(g, *charts::EsquinasBandaCosto(450, 600, 46))));
        // The band is grey with a vertical hatch and no fill, so the curves stay visible between
        // the lines.
        QCOMPARE(banda.pluma, QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(banda.colorLineas, QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(banda.trama(), 'v');
        QCOMPARE(banda.brocha, Qt::NoBrush); // transparent between the lines

        // Scenario by scenario, P80 then P20, between the prices 160 and 300,
        // in the colour of the scenario's series.
        const struct {
            int dibujo;
            int escenario;
            double m, b;
        } areas[] = { { 1, 1, 1, datos::kP80[1] }, { 2, 1, 1, datos::kP20[1] }, { 3, 2, 0.9, datos::kP80[1] },
            { 4, 2, 0.9, datos::kP20[1] } };
        for (const auto &area : areas) {
            const Poligono &p = dibujo[area.dibujo];
            QVERIFY2(Iguales(p.puntos, EnPixeles(g, charts::EsquinasAreaEscenario(area.m, area.b, -0.2, 160, 300))),
                qPrintable(QString::number(area.dibujo)));
            // Each area takes the colour of its own scenario's series, looked up through
            // IndiceSeries.
            const QColor color = g->series(v.w->IndiceSeries(area.escenario))->color();
            QCOMPARE(p.pluma, color);
            QCOMPARE(p.colorLineas, color);
            QCOMPARE(p.trama(), 'd');
            QCOMPARE(p.brocha, Qt::NoBrush);
        }
        QVERIFY(dibujo[1].pluma != dibujo[3].pluma);

        // The enlarged economic chart gets the same drawing in its own pixels.
        Chart *ampliado = frmGraficoAnalisis->graficoAnalisis;
        Lienzo lienzo;
        {
            QPainter painter(&lienzo);
            v.w->GraficarSensibilidad(ampliado, painter);
        }
        QCOMPARE(lienzo.motor.poligonos.size(), 5);
        QVERIFY(
            Iguales(lienzo.motor.poligonos[0].puntos, EnPixeles(ampliado, *charts::EsquinasBandaCosto(450, 600, 46))));
        QCOMPARE(lienzo.motor.poligonos[1].pluma, dibujo[1].pluma);
    }

    void lasAreasSiguenALosSliders()
    {
        // The stored percentages are all zero. The sliders then set 10 %/20 % for cost and 20 %/50
        // % for price, which are the same ranges as bandaYAreasDibujadas.
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Porcentajes(0, 0, 0, 0) + Escenarios({ Escenario {} }));
        v.w->chkarea->setChecked(true);
        v.w->rxSMin2->setValue(90); // 10 %
        v.w->rxSMax2->setValue(20);
        v.w->rxSMin1->setValue(80); // 20 %
        v.w->rxSMax1->setValue(50);
        const QList<Poligono> dibujo = Dibujado(v.w->Grafico2);
        QCOMPARE(dibujo.size(), 4);
        Chart *g = v.w->Grafico2;
        QVERIFY(Iguales(dibujo[0].puntos, EnPixeles(g, *charts::EsquinasBandaCosto(450, 600, 46))));
        QVERIFY(
            Iguales(dibujo[1].puntos, EnPixeles(g, charts::EsquinasAreaEscenario(1, datos::kP80[1], -0.2, 160, 300))));
    }

    void sinPrecioOSinFertilizante()
    {
        // Created before both windows, so pedidos covers everything that follows.
        Respondedor r;
        // Gypsum has no nitrogen: no band, and nothing reported at the paint.
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo"), QStringLiteral("2")) + Escenarios({ Escenario {} }));
        v.w->chkarea->setChecked(true);
        QList<Poligono> dibujo = Dibujado(v.w->Grafico2);
        QCOMPARE(dibujo.size(), 3);
        QCOMPARE(dibujo[0].trama(), 'd');
        // No price: the band of an analysis with Urea and no scenario areas.
        Ventana u(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ Escenario {} }));
        u.w->chkarea->setChecked(true);
        // Without a price there is no price range, so only the band is left.
        u.w->EPrecio->clear();
        dibujo = Dibujado(u.w->Grafico2);
        QCOMPARE(dibujo.size(), 1);
        QCOMPARE(dibujo[0].trama(), 'v');
        QVERIFY(r.pedidos().isEmpty());
    }

    void escenariosSinCurvasOSinEtiqueta()
    {
        Escenario sinCurvas, trunca, completo;
        sinCurvas.serie = datos::kSerieSinCurvas;
        trunca.id = 2;
        trunca.serie = datos::kSerieSinP20; // P20 switched on but no P20 curve
        completo.id = 3;
        completo.p20 = false;
        completo.prom = false;
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ sinCurvas, trunca, completo }));
        v.w->chkarea->setChecked(true);
        const QList<Poligono> dibujo = Dibujado(v.w->Grafico2);
        // The band; P80 and Prom. of the truncated one; P80 of the complete one.
        QCOMPARE(dibujo.size(), 1 + 2 + 1);
        QCOMPARE(dibujo[1].pluma, v.w->Grafico2->series(v.w->IndiceSeries(2))->color());
        QCOMPARE(dibujo[3].pluma, v.w->Grafico2->series(v.w->IndiceSeries(3))->color());
    }

    void dibujarNoMueveLaFilaDeLaGrilla()
    {
        Escenario a, b, c;
        b.id = 2;
        c.id = 3;
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ a, b, c }));
        v.w->chkarea->setChecked(true);
        // Drawing walks the scenarios, but it must leave the grid on the record it was on.
        v.w->qryGrilla.setRecNo(2);
        Dibujado(v.w->Grafico2);
        QCOMPARE(v.w->qryGrilla.recNo(), 2);
    }

    void nuevoCostoOPrecioMarcanGraficar()
    {
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Porcentajes(0, 0, 0, 0) + Escenarios({ Escenario {} }));
        QVERIFY(!v.w->chkarea->isChecked());
        v.w->ECostoFert->setText(QStringLiteral("920"));
        // ECostoFertExit checks "Graficar" by itself. With zero percentages, the band shrinks to
        // the single cost 920.
        v.w->ECostoFertExit();
        QVERIFY(v.w->chkarea->isChecked());
        QCOMPARE(v.w->edtMed2->text(), QStringLiteral("920"));
        QList<Poligono> dibujo = Dibujado(v.w->Grafico2);
        QVERIFY(Iguales(dibujo[0].puntos, EnPixeles(v.w->Grafico2, *charts::EsquinasBandaCosto(920, 920, 46))));

        v.w->chkarea->setChecked(false);
        v.w->EPrecio->setText(QStringLiteral("250"));
        // QLineEdit::setText clears the modified flag, so it is set here by hand, as typing would
        // set it.
        v.w->EPrecio->setModified(true);
        v.w->EPrecioExit();
        QVERIFY(v.w->chkarea->isChecked());
        QCOMPARE(v.w->edtMed1->text(), QStringLiteral("250"));
        dibujo = Dibujado(v.w->Grafico2);
        // With zero percentages both prices are 250, so the area shrinks to the line between the
        // two.
        QVERIFY(Iguales(dibujo[1].puntos,
            EnPixeles(v.w->Grafico2, charts::EsquinasAreaEscenario(1, datos::kP80[1], -0.2, 250, 250))));
    }

    void pintaSobreElGrafico()
    {
        // The real paint of the chart draws the hatches over the curves.
        Ventana v(
            datos::Analisis(1, QStringLiteral("Trigo")) + Porcentajes(50, 100, 50, 100) + Escenarios({ Escenario {} }));
        // These are real renders, with and without "Graficar", compared pixel by pixel.
        const QImage sin = v.w->Grafico2->toImage();
        v.w->chkarea->setChecked(true);
        const QImage con = v.w->Grafico2->toImage();
        const QPointF centro(v.w->Grafico2->bottomAxis().calcPosValue(100),
            v.w->Grafico2->leftAxis().calcPosValue(500.0 * 1.25 / 460)); // inside the band
        int distintos = 0;
        // The hatch lines are 8 pixels apart, so a 17-pixel row must cross at least one of them.
        for (int dx = -8; dx <= 8; ++dx)
            distintos
                += sin.pixel(int(centro.x()) + dx, int(centro.y())) != con.pixel(int(centro.x()) + dx, int(centro.y()));
        QVERIFY(distintos > 0);
    }
};

QTEST_MAIN(TestSensibilidad)
#include "tst_sensibilidad.moc"
