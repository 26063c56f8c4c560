/*
 * Tests the crop response model: the yield curve Y = M·(A + B·N + C·N²), its one-kilogram
 * increment and slope, marginal income, margins and margins over a reference N, nitrogen cost
 * conversions, the text of the function, number reading and water-condition texts. It also tests
 * the curve lookup from the store. Each lookup test builds a fresh store from kFixture, or from
 * the installed sample, and checks ObtenerCurvas twice: against expected labels, and row for row
 * against CurvasPorLike, a LIKE-based reference kept in this file. The shared constants kCurva,
 * kPrecio, kCostoFert and kPorcentajeN feed most of the worked numbers.
 */
#include "Fixture.h"
#include "charts/core/ModeloRespuesta.h"
#include "store/Consulta.h"
#include "store/Guion.h"
#include "store/Plegado.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <tuple>

using namespace charts;

namespace {

// A = 1000, B = 50, C = -0.2, M = 1: the curve peaks at 125 kg/ha.
const FilaCurva kCurva { kCurvaProm, 1000, 50, -0.2 };
const double kPrecio = 200; // u$s per tonne of grain
const double kCostoFert = 500; // u$s per tonne of fertiliser
// A percentage, not a fraction: CostoNTn divides the cost by 0.46, so CNt() is 500 / 0.46 ≈
// 1086.96 per tonne and CostoNKg gives ≈ 1.087 per kilogram.
const double kPorcentajeN = 46;

// The dereference relies on a known cost. With a nonzero cost and a missing, zero, negative or NaN
// percentage, CostoNTn returns no value, as costoDeNitrogeno checks.
double CNt()
{
    return *CostoNTn(kCostoFert, kPorcentajeN);
}

// The reference tables hold names that differ from the scenario's only in case
// (found) or only in an accent (not found), a name that is a prefix of another,
// a name with a wildcard, a series with several horizons, two sowing dates, and
// rows stored out of order.
const char *const kFixture = R"SQL(
INSERT INTO Nucleos (NucleoID, NucleoNombre) VALUES (1, 'Tres Arroyos'), (2, 'Tres'), (3, 'Tres%'), (4, 'Tres_Arroyos'),
  (5, 'Peña');
INSERT INTO Cultivares (CultivarID, CultivarNombre, CultivarDescripcion) VALUES (10, 'Baguette 10', 'B10'), (11, 'Klein', 'K');
INSERT INTO Series (SerieCodigo, SerieNombre, SerieHorizonte) VALUES
  (100, 'Tandil', 'A'), (100, 'Tandil', 'B'), (100, 'Tandil', 'C'), (200, 'Mar del Plata', 'A');
INSERT INTO Curvas (CurvaID, CurvaNucleo, CurvaCultivar, CurvaCondicionHidrica, CurvaSerie, CurvaCurva,
                    CurvaValorA, CurvaValorB, CurvaValorC, curvafechasiembra) VALUES
  (1, 'TRES ARROYOS', 'baguette 10', 'HÚM.', 'TANDIL', 'Prom.', 2000, 40, -0.15, '15/06'),
  (2, 'Tres Arroyos', 'Baguette 10', 'húm.', 'Tandil', 'P80', 2500, 45, -0.18, '15/06'),
  (3, 'tres arroyos', 'BAGUETTE 10', 'Húm.', 'tandil', 'P20', 1500, 30, -0.1, '15/06'),
  (4, 'Tres Arroyos', 'Baguette 10', 'Húm.', 'Tandil', 'Prom.', 1900, 41, -0.16, '01/07'),
  (5, 'Tres Arroyos', 'Baguette 10', 'Húm.', 'Tandil', 'P80', 2400, 46, -0.19, '01/07'),
  (6, 'Tres Arroyos', 'Baguette 10', 'Húm.', 'Tandil', 'P20', 1400, 31, -0.11, '01/07'),
  (7, 'Tres Arroyos', 'Baguette 10', 'Mod.Húm.', 'Tandil', 'Prom.', 1800, 35, -0.12, '15/06'),
  (8, 'Tres Arroyos', 'Baguette 10', 'Seco', 'Mar del Plata', 'P80', 1000, 20, -0.05, '15/06'),
  (9, 'Tres Arroyos', 'Klein', 'Húm.', 'Tandil', 'P80', 999, 9, -0.09, '15/06'),
  (10, 'Tres Arroyos Sur', 'Baguette 10', 'Húm.', 'Tandil', 'P80', 888, 8, -0.08, '15/06'),
  (11, 'Tres Arroyos', 'Baguette 10', 'Húm.', 'Tandilense', 'P80', 777, 7, -0.07, '15/06'),
  (12, 'Tres Arroyos', 'Baguette 10', '', 'Tandil', 'P80', 666, 6, -0.06, '15/06'),
  (13, 'Trés Arroyos', 'Baguette 10', 'Húm.', 'Tandil', 'P80', 555, 5, -0.05, '15/06'),
  (14, 'Tres Arroyos', 'Baguette 10', 'Hum.', 'Tandil', 'P20', 444, 4, -0.04, '15/06'),
  (15, 'Tres Arroyos', 'Baguette 10', 'Húm.', 'Tándil', 'Prom.', 333, 3, -0.03, '15/06'),
  (16, 'PEÑA', 'Baguette 10', 'Húm.', 'Tandil', 'P80', 2200, 44, -0.17, '15/06'),
  (17, 'Pena', 'Baguette 10', 'Húm.', 'Tandil', 'P80', 222, 2, -0.02, '15/06');
INSERT INTO FOSFORO VALUES (0, 1), (1, 0.9);
INSERT INTO AZUFRE VALUES (0, 1), (1, 0.95);
INSERT INTO ENFERMEDAD VALUES (0, 1), (1, 0.85);
INSERT INTO Escenarios (EscenarioID, EscenarioAnalisisID, EscenarioNombre, EscenarioNucleoID, EscenarioCultivarID,
                        EscenarioSerieCodigo, EscenarioCondicionHidrica, EscenarioFechaSiembra,
                        EscenarioModFosforo, EscenarioModAzufre, EscenarioModEnfermedad) VALUES
  (1, 1, 'Con fecha', 1, 10, 100, 1, '15/06', 1, 0, 1),
  (2, 1, 'Sin fecha', 1, 10, 100, 1, '', 0, 0, 0),
  (3, 1, 'Fósforo sin fila', 1, 10, 100, 1, '15/06', 7, 0, 0);
)SQL";

// The fixture's scenario "Con fecha": its curves are P20 1500, P80 2500 and
// Prom. 2000.
ClaveCurvas ClaveConFecha()
{
    ClaveCurvas clave;
    clave.nucleoId = 1;
    clave.cultivarId = 10;
    clave.serieCodigo = 100;
    clave.condicionHidrica = 1;
    clave.fechaSiembra = QStringLiteral("15/06");
    return clave;
}

// The lookup with the store's LIKE: the scenario's names read first, then
// the curves matched by them, each name a literal pattern. What the kept
// curves must give, row for row.
QList<FilaCurva> CurvasPorLike(store::Database &db, const ClaveCurvas &clave)
{
    // Codes outside 1 to 3 give an empty text, and with it no curves at all. Without this return,
    // the empty pattern would match curve 12, whose condition is ''.
    const QString condicion = TextoCondicionHidrica(clave.condicionHidrica);
    if (condicion.isEmpty())
        return {};
    // DISTINCT turns the three horizons of series 100, all named 'Tandil', into one row of names,
    // so the curves are not read once per horizon.
    store::Consulta nombres(db);
    store::AbrirConsulta(nombres,
        QStringLiteral("SELECT DISTINCT N.NucleoNombre, CUL.CultivarNombre, S.SerieNombre "
                       "FROM Nucleos N, Cultivares CUL, Series S "
                       "WHERE N.NucleoID = ? AND CUL.CultivarID = ? AND S.SerieCodigo = ?"),
        { clave.nucleoId, clave.cultivarId, clave.serieCodigo });
    // A blank or whitespace-only date puts no date condition in the statement, so curves of every
    // sowing date are kept.
    const bool conFecha = !clave.fechaSiembra.trimmed().isEmpty();
    // Each name is bound as a literal pattern. With ESCAPE '\\', an escaped % or _ in a name such
    // as 'Tres%' or 'Tres_Arroyos' matches only itself, never as a wildcard.
    QString sql = QStringLiteral("SELECT DISTINCT CurvaCurva, CurvaValorA, CurvaValorB, CurvaValorC FROM Curvas "
                                 "WHERE CurvaNucleo LIKE ? ESCAPE '\\' AND CurvaCultivar LIKE ? ESCAPE '\\' "
                                 "AND CurvaSerie LIKE ? ESCAPE '\\' AND CurvaCondicionHidrica LIKE ? ESCAPE '\\'");
    if (conFecha)
        sql += QStringLiteral(" AND curvafechasiembra = ?");
    QList<FilaCurva> filas;
    // One curve statement runs per row of names. An unknown nucleus, cultivar or series id yields
    // no row of names, so the result is empty.
    for (nombres.first(); !nombres.eof(); nombres.next()) {
        QVariantList valores;
        // A NULL name is bound as a null QVariant. A LIKE against NULL is never true, so such a
        // name matches no curve.
        for (const char *columna : { "NucleoNombre", "CultivarNombre", "SerieNombre" })
            valores.append(nombres.isNull(QLatin1String(columna))
                    ? QVariant()
                    : QVariant(store::PatronLiteral(nombres.asString(QLatin1String(columna)))));
        valores.append(store::PatronLiteral(condicion));
        if (conFecha)
            valores.append(clave.fechaSiembra);
        store::Consulta q(db);
        store::AbrirConsulta(q, sql, valores);
        for (q.first(); !q.eof(); q.next())
            filas.append({ q.asString(QStringLiteral("CurvaCurva")), q.asDouble(QStringLiteral("CurvaValorA")),
                q.asDouble(QStringLiteral("CurvaValorB")), q.asDouble(QStringLiteral("CurvaValorC")) });
    }
    // The order is label first, then A, B and C. With no date, this gives "P20:1400 P20:1500
    // P80:2400 …", the same order ObtenerCurvas is expected to return.
    std::sort(filas.begin(), filas.end(), [](const FilaCurva &a, const FilaCurva &b) {
        return std::tie(a.curva, a.valorA, a.valorB, a.valorC) < std::tie(b.curva, b.valorA, b.valorB, b.valorC);
    });
    // std::unique only drops neighbours, so it must follow the sort. It removes a curve found
    // through more than one row of names, or stored twice with equal label and coefficients.
    filas.erase(std::unique(filas.begin(), filas.end(),
                    [](const FilaCurva &a, const FilaCurva &b) {
                        return std::tie(a.curva, a.valorA, a.valorB, a.valorC)
                            == std::tie(b.curva, b.valorA, b.valorB, b.valorC);
                    }),
        filas.end());
    return filas;
}

// Every field of every row, for comparing two lookups.
QString Filas(const QList<FilaCurva> &filas)
{
    // 17 significant digits print every double uniquely, so two lookups compare equal as text only
    // when every coefficient is bit-for-bit the same.
    QStringList l;
    for (const FilaCurva &f : filas)
        l.append(QStringLiteral("%1 %2 %3 %4")
                     .arg(f.curva)
                     .arg(f.valorA, 0, 'g', 17)
                     .arg(f.valorB, 0, 'g', 17)
                     .arg(f.valorC, 0, 'g', 17));
    return l.join(QStringLiteral("; "));
}

// Only the label and A, which is enough to tell the fixture's curves apart. Curve 2 gives
// "P80:2500", and an empty list gives an empty string.
QString Etiquetas(const QList<FilaCurva> &filas)
{
    QStringList l;
    for (const FilaCurva &f : filas)
        l.append(f.curva + QLatin1Char(':') + QString::number(f.valorA));
    return l.join(QLatin1Char(' '));
}

} // namespace

class TstModelo : public QObject {
    Q_OBJECT

private slots:
    void cifras_data();
    void cifras();
    void puntosDeLasCurvas();
    void margenReferenciaDesdeNref_data();
    void margenReferenciaDesdeNref();
    void costoDeNitrogeno_data();
    void costoDeNitrogeno();
    void sinCostoConocidoNoHayMargen();
    void textoFuncion_data();
    void textoFuncion();
    void leerNumero_data();
    void leerNumero();
    void condicionHidrica();
    void obtenerCurvas_data();
    void obtenerCurvas();
    void obtenerCurvasDeLaGrilla();
    void curvasTrasVolverAUnPuntoDeGuardado();
    void curvasDeLaMuestraComoConLike();
    void curvasSeLeenDeNuevoAlCambiar_data();
    void curvasSeLeenDeNuevoAlCambiar();
    void obtenerModificadores();
};

void TstModelo::cifras_data()
{
    QTest::addColumn<double>("calculado");
    QTest::addColumn<double>("esperado");

    const double M = 1, A = kCurva.valorA, B = kCurva.valorB, C = kCurva.valorC;
    // 1000 + 50·40 − 0.2·40² = 1000 + 2000 − 320 = 2680.
    QTest::newRow("Y(40)") << ValorRendimiento(M, A, B, C, 40) << 2680.0;
    // The step to the next kilogram: Y(41) − Y(40) = 2713.8 − 2680 = 33.8, which is smaller than
    // the slope below.
    QTest::newRow("dY(40)") << Incremento(M, A, B, C, 40) << 33.8;
    // The slope B + 2·C·N = 50 − 0.4·40 = 34. A does not enter it.
    QTest::newRow("Y'(40)") << ValorFuncionDerivada(M, B, C, 40) << 34.0;
    QTest::newRow("Y(190)") << ValorRendimiento(M, A, B, C, 190) << 3280.0;
    // 50 − 0.4·190 = −26: past the 125 kg/ha peak, the curve falls.
    QTest::newRow("Y'(190)") << ValorFuncionDerivada(M, B, C, 190) << -26.0;
    QTest::newRow("Y'(125) maximum") << ValorFuncionDerivada(M, B, C, 125) << 0.0;
    QTest::newRow("Y scales with M") << ValorRendimiento(0.5, A, B, C, 40) << 1340.0;
    QTest::newRow("Y' scales with M") << ValorFuncionDerivada(0.5, B, C, 40) << 17.0;
    // The slope times the grain price per kilogram: 34 · 200 / 1000 = 6.8.
    QTest::newRow("IM(40)") << IngresoMarginal(M, B, C, 40, kPrecio) << 6.8;
    QTest::newRow("CNt") << CNt() << 500 / 0.46;
    QTest::newRow("CNkg") << *CostoNKg(kCostoFert, kPorcentajeN) << 1.0869565217391304;
    // Income minus nitrogen cost: 2680 · 0.2 − 40 · 1.0869565 = 536 − 43.478 = 492.52.
    QTest::newRow("MG(40)") << ValorMargen(M, A, B, C, 40, kPrecio, CNt()) << 492.52173913043478;
    // Y(100) = 1000 + 5000 − 2000 = 4000, so 4000 · 0.2 − 100 · 1.0869565 = 800 − 108.70 = 691.30.
    QTest::newRow("MG(100)") << ValorMargen(M, A, B, C, 100, kPrecio, CNt()) << 691.30434782608696;
    // MG(100) − MG(40) = 691.304 − 492.522 = 198.783: the margin gained over the reference N.
    QTest::newRow("MR(100), Nref 40") << *MargenReferencia(M, A, B, C, 100, kPrecio, CNt(), 40) << 198.78260869565217;
    QTest::newRow("MR(Nref) is 0") << *MargenReferencia(M, A, B, C, 40, kPrecio, CNt(), 40) << 0.0;
    // The optimum: the marginal income meets the cost line at 111.41 kg/ha.
    const double optimo = (10 - 500 / 460.0) / 0.08;
    // IM(N) = (50 − 0.4·N) · 0.2 = 10 − 0.08·N. Setting it equal to 500 / 460 per kilogram gives N
    // = (10 − 1.087) / 0.08 ≈ 111.41.
    QTest::newRow("IM at the optimum") << IngresoMarginal(M, B, C, optimo, kPrecio) << *CostoNKg(kCostoFert, 46);
    QTest::newRow("optimum near 111.41") << std::round(optimo * 100) / 100 << 111.41;
    // The product of the phosphorus, sulphur and disease factors: 0.9 · 1 · 0.85 = 0.765.
    QTest::newRow("M, factors in order") << Modificadores { 0.9, 1, 0.85 }.modificador() << 0.765;
    QTest::newRow("per tonne to per kg") << PorTnAPorKg(1250) << 1.25;
    QTest::newRow("percent to fraction") << PorcentajeAFraccion(46) << 0.46;
}

void TstModelo::cifras()
{
    QFETCH(double, calculado);
    QFETCH(double, esperado);
    QVERIFY2(Cerca(calculado, esperado, 1e-9),
        qPrintable(QStringLiteral("%1 instead of %2").arg(calculado, 0, 'g', 17).arg(esperado, 0, 'g', 17)));
}

void TstModelo::puntosDeLasCurvas()
{
    // One point per kilogram from 40 to 190 kg/ha inclusive, so 151 points, and index i holds N =
    // 40 + i.
    const QList<QPointF> y = PuntosRendimiento(1, kCurva);
    QCOMPARE(y.size(), 151);
    QCOMPARE(y.first().x(), 40.0);
    QVERIFY(Cerca(y.first().y(), 2680));
    QCOMPARE(y.last().x(), 190.0);
    QVERIFY(Cerca(y.last().y(), 3280));

    const QList<QPointF> dy = PuntosIncremento(1, kCurva);
    QCOMPARE(dy.size(), 151);
    QVERIFY(Cerca(dy.first().y(), 33.8));
    // The increment is the step to the next kilogram, not the slope.
    QVERIFY(Cerca(dy[60].y(), ValorRendimiento(1, 1000, 50, -0.2, 101) - ValorRendimiento(1, 1000, 50, -0.2, 100)));

    const QList<QPointF> im = PuntosIngresoMarginal(1, kCurva, kPrecio);
    QCOMPARE(im.size(), 151);
    QVERIFY(Cerca(im.first().y(), 6.8));
    // The slope at 190 times the price per kilogram: −26 · 0.2 = −5.2.
    QVERIFY(Cerca(im.last().y(), -26 * 0.2));

    // Starting at Nref = 40, the first point is that N itself, whose margin over itself is 0.
    const QList<QPointF> mr = PuntosMargenReferencia(1, kCurva, kPrecio, CNt(), 40.0);
    QCOMPARE(mr.size(), 151);
    QVERIFY(Cerca(mr.first().y(), 0));
    QCOMPARE(mr[60].x(), 100.0);
    QVERIFY(Cerca(mr[60].y(), 198.78260869565217));
}

void TstModelo::margenReferenciaDesdeNref_data()
{
    QTest::addColumn<double>("nRef");
    QTest::addColumn<int>("puntos");
    QTest::addColumn<double>("primerX");

    QTest::newRow("40") << 40.0 << 151 << 40.0;
    // The points start at the first whole kilogram not below Nref. For 40.5 that is 41, which
    // leaves 41..190, 150 points.
    QTest::newRow("40.5 starts at 41") << 40.5 << 150 << 41.0;
    QTest::newRow("100") << 100.0 << 91 << 100.0;
    // Nref at the end of the range leaves only its own point. Above 190 (next row) no point is
    // left.
    QTest::newRow("190") << 190.0 << 1 << 190.0;
    QTest::newRow("above 190") << 190.5 << 0 << 0.0;
    // A reference below 40 does not extend the range: the points still run from 40 to 190.
    QTest::newRow("below the range") << 20.0 << 151 << 40.0;
}

void TstModelo::margenReferenciaDesdeNref()
{
    QFETCH(double, nRef);
    QFETCH(int, puntos);
    QFETCH(double, primerX);

    const QList<QPointF> mr = PuntosMargenReferencia(0.9, kCurva, kPrecio, CNt(), nRef);
    QCOMPARE(mr.size(), puntos);
    if (puntos == 0)
        return;
    QCOMPARE(mr.first().x(), primerX);
    // The reference margin is taken at Nref itself, even when it is not a whole kilogram, such as
    // 40.5. Every point must equal its own margin minus this one.
    const double margenRef = ValorMargen(0.9, 1000, 50, -0.2, nRef, kPrecio, CNt());
    for (const QPointF &p : mr)
        QVERIFY(Cerca(p.y(), ValorMargen(0.9, 1000, 50, -0.2, p.x(), kPrecio, CNt()) - margenRef));
    // Any N below the reference has no reference margin, not a negative one.
    QVERIFY(!MargenReferencia(0.9, 1000, 50, -0.2, nRef - 0.5, kPrecio, CNt(), nRef).has_value());
    QVERIFY(!MargenReferencia(0.9, 1000, 50, -0.2, 100, kPrecio, CNt(), std::nan("")).has_value());
}

void TstModelo::costoDeNitrogeno_data()
{
    QTest::addColumn<double>("costo");
    QTest::addColumn<std::optional<double>>("porcentaje");
    QTest::addColumn<std::optional<double>>("cnTn");

    using O = std::optional<double>;
    // With a zero cost the per-tonne cost is 0, whatever the percentage, even none at all.
    QTest::newRow("no cost, no fertiliser") << 0.0 << O() << O(0.0);
    QTest::newRow("no cost, no nitrogen") << 0.0 << O(0.0) << O(0.0);
    QTest::newRow("no cost, urea") << 0.0 << O(46.0) << O(0.0);
    // With a real cost, a missing, zero, negative or NaN percentage gives no value, never an
    // infinity or a NaN.
    QTest::newRow("cost, no fertiliser") << 500.0 << O() << O();
    QTest::newRow("cost, no nitrogen") << 500.0 << O(0.0) << O();
    QTest::newRow("cost, negative percentage") << 500.0 << O(-5.0) << O();
    QTest::newRow("cost, NaN percentage") << 500.0 << O(std::nan("")) << O();
    QTest::newRow("cost, urea") << 500.0 << O(46.0) << O(500 / 0.46);
    // At 100 % nitrogen the fertiliser cost is the nitrogen cost itself.
    QTest::newRow("cost, 100 %") << 500.0 << O(100.0) << O(500.0);
}

void TstModelo::costoDeNitrogeno()
{
    QFETCH(double, costo);
    QFETCH(std::optional<double>, porcentaje);
    QFETCH(std::optional<double>, cnTn);

    const std::optional<double> porTn = CostoNTn(costo, porcentaje);
    const std::optional<double> porKg = CostoNKg(costo, porcentaje);
    // The per-tonne and per-kilogram functions must agree on whether a cost exists. When one does,
    // the per-kilogram cost is the per-tonne one divided by 1000.
    QCOMPARE(porTn.has_value(), cnTn.has_value());
    QCOMPARE(porKg.has_value(), cnTn.has_value());
    if (cnTn) {
        QVERIFY(std::isfinite(*porTn));
        QVERIFY(Cerca(*porTn, *cnTn));
        QVERIFY(Cerca(*porKg, *cnTn / 1000));
    }
}

void TstModelo::sinCostoConocidoNoHayMargen()
{
    // A cost with no fertiliser chosen: no margin points rather than infinities.
    QVERIFY(PuntosMargenReferencia(1, kCurva, kPrecio, CostoNTn(500, std::nullopt), 40.0).isEmpty());
    QVERIFY(PuntosMargenReferencia(1, kCurva, kPrecio, CostoNTn(500, 0.0), 40.0).isEmpty());
    // No reference nitrogen given: no reference point, no margin.
    QVERIFY(PuntosMargenReferencia(1, kCurva, kPrecio, CNt(), std::nullopt).isEmpty());
    QVERIFY(PuntosMargenReferencia(1, kCurva, kPrecio, CNt(), std::nan("")).isEmpty());
    // With no cost the margin is the income alone, whatever the fertiliser.
    const QList<QPointF> mr = PuntosMargenReferencia(1, kCurva, kPrecio, CostoNTn(0, std::nullopt), 40.0);
    QCOMPARE(mr.size(), 151);
    // (Y(100) − Y(40)) · 0.2 = (4000 − 2680) · 0.2 = 264, with no cost subtracted.
    QVERIFY(Cerca(mr[60].y(), (4000 - 2680) * 0.2));
}

void TstModelo::textoFuncion_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("m");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<QString>("texto");

    const QLocale coma(QLocale::Spanish, QLocale::Argentina);
    const QLocale punto = QLocale::c();
    QTest::newRow("comma") << coma << 0.9 << 1000.0 << 50.0 << -0.2
                           << QStringLiteral("Y = 0,9 * (1000 + 50 * X + -0,2 * X²)");
    QTest::newRow("point") << punto << 0.9 << 1000.0 << 50.0 << -0.2
                           << QStringLiteral("Y = 0.9 * (1000 + 50 * X + -0.2 * X²)");
    // M is printed as the product of the factors, 0.765, not as three separate factors.
    QTest::newRow("product of factors") << coma << Modificadores { 0.9, 1, 0.85 }.modificador() << 1500.5 << 30.25
                                        << -0.125 << QStringLiteral("Y = 0,765 * (1500,5 + 30,25 * X + -0,125 * X²)");
    // Large values are written without a group separator, and very small ones such as −1e-7 in
    // exponent form.
    QTest::newRow("no thousands separator")
        << coma << 1.0 << 1234567.5 << 0.0 << -1e-7 << QStringLiteral("Y = 1 * (1234567,5 + 0 * X + -1E-7 * X²)");
    // 15 significant digits, so 1/3 prints as 0.333333333333333 and 2/3 rounds to …667.
    QTest::newRow("15 significant digits")
        << punto << 1.0 << 1.0 / 3 << 2.0 / 3 << 0.0
        << QStringLiteral("Y = 1 * (0.333333333333333 + 0.666666666666667 * X + 0 * X²)");
}

void TstModelo::textoFuncion()
{
    QFETCH(QLocale, locale);
    QFETCH(double, m);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(QString, texto);
    QCOMPARE(TextoFuncion(m, a, b, c, locale), texto);
}

void TstModelo::leerNumero_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<std::optional<double>>("valor");

    using O = std::optional<double>;
    const QLocale coma(QLocale::Spanish, QLocale::Argentina);
    QTest::newRow("comma decimal") << coma << QStringLiteral("350,5") << O(350.5);
    QTest::newRow("blanks") << coma << QStringLiteral(" 46 ") << O(46.0);
    // A point is not the decimal sign on a comma locale, so "350.5" is rejected rather than read
    // as 3505.
    QTest::newRow("point on a comma locale") << coma << QStringLiteral("350.5") << O();
    // A group separator is rejected too: "1.000" reads as nothing, not as 1000.
    QTest::newRow("thousands separator") << coma << QStringLiteral("1.000") << O();
    QTest::newRow("point decimal") << QLocale::c() << QStringLiteral("350.5") << O(350.5);
    QTest::newRow("empty") << coma << QString() << O();
    QTest::newRow("text") << coma << QStringLiteral("abc") << O();
    // Infinite and overflowing texts give no value, so no later computation receives an infinity.
    QTest::newRow("infinite") << QLocale::c() << QStringLiteral("inf") << O();
    QTest::newRow("overflow") << QLocale::c() << QStringLiteral("1e999") << O();
}

void TstModelo::leerNumero()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, texto);
    QFETCH(std::optional<double>, valor);
    QCOMPARE(LeerNumero(texto, locale), valor);
}

void TstModelo::condicionHidrica()
{
    QCOMPARE(TextoCondicionHidrica(1), QStringLiteral("Húm."));
    QCOMPARE(TextoCondicionHidrica(2), QStringLiteral("Mod.Húm."));
    QCOMPARE(TextoCondicionHidrica(3), QStringLiteral("Seco"));
    QCOMPARE(TextoCondicionHidrica(0), QString());
    // Codes outside 1 to 3 give an empty text. CurvasPorLike and the out-of-range row of
    // obtenerCurvas_data rely on this.
    QCOMPARE(TextoCondicionHidrica(4), QString());
}

void TstModelo::obtenerCurvas_data()
{
    QTest::addColumn<qint64>("nucleo");
    QTest::addColumn<qint64>("cultivar");
    QTest::addColumn<qint64>("serie");
    QTest::addColumn<int>("condicion");
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<QString>("curvas");

    // Curves 1 to 3 match despite differences in case. Curve 13 (Trés), 14 (Hum.), 15 (Tándil), 10
    // (a longer nucleus name), 11 (a longer series name) and 12 (empty condition) do not.
    QTest::newRow("case folded, accents apart, labels sorted")
        << qint64(1) << qint64(10) << qint64(100) << 1 << QStringLiteral("15/06")
        << QStringLiteral("P20:1500 P80:2500 Prom.:2000");
    QTest::newRow("other sowing date") << qint64(1) << qint64(10) << qint64(100) << 1 << QStringLiteral("01/07")
                                       << QStringLiteral("P20:1400 P80:2400 Prom.:1900");
    // With no date, the three curves of both 15/06 and 01/07 are kept: six in all, ordered by
    // label and then by coefficients.
    QTest::newRow("no sowing date: every date, sorted by coefficients")
        << qint64(1) << qint64(10) << qint64(100) << 1 << QString()
        << QStringLiteral("P20:1400 P20:1500 P80:2400 P80:2500 Prom.:1900 Prom.:2000");
    // The date is compared as a whole: a date no curve has gives no curves, not those of every
    // date.
    QTest::newRow("unknown sowing date") << qint64(1) << qint64(10) << qint64(100) << 1 << QStringLiteral("20/05")
                                         << QString();
    QTest::newRow("moderately wet") << qint64(1) << qint64(10) << qint64(100) << 2 << QStringLiteral("15/06")
                                    << QStringLiteral("Prom.:1800");
    QTest::newRow("dry, other series") << qint64(1) << qint64(10) << qint64(200) << 3 << QStringLiteral("15/06")
                                       << QStringLiteral("P80:1000");
    // Code 0 has no text, so no curve matches, not even curve 12, whose condition is the empty
    // string.
    QTest::newRow("water code out of range matches no curve, not the empty one")
        << qint64(1) << qint64(10) << qint64(100) << 0 << QStringLiteral("15/06") << QString();
    QTest::newRow("other cultivar") << qint64(1) << qint64(11) << qint64(100) << 1 << QStringLiteral("15/06")
                                    << QStringLiteral("P80:999");
    // Nucleus 2 is 'Tres'. The match is whole, so 'Tres Arroyos' is not found through it.
    QTest::newRow("nucleus name is no prefix")
        << qint64(2) << qint64(10) << qint64(100) << 1 << QStringLiteral("15/06") << QString();
    QTest::newRow("percent in a name is no wildcard")
        << qint64(3) << qint64(10) << qint64(100) << 1 << QStringLiteral("15/06") << QString();
    QTest::newRow("underscore in a name is no wildcard")
        << qint64(4) << qint64(10) << qint64(100) << 1 << QStringLiteral("15/06") << QString();
    // 'PEÑA' differs only in case and is found (2200). 'Pena' lacks the tilde and is not (222).
    QTest::newRow("eñe is no ene") << qint64(5) << qint64(10) << qint64(100) << 1 << QStringLiteral("15/06")
                                   << QStringLiteral("P80:2200");
    QTest::newRow("unknown nucleus") << qint64(99) << qint64(10) << qint64(100) << 1 << QStringLiteral("15/06")
                                     << QString();
}

void TstModelo::obtenerCurvas()
{
    QFETCH(qint64, nucleo);
    QFETCH(qint64, cultivar);
    QFETCH(qint64, serie);
    QFETCH(int, condicion);
    QFETCH(QString, fecha);
    QFETCH(QString, curvas);

    // A fresh store seeded with kFixture for every row, so rows cannot affect one another.
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    ClaveCurvas clave;
    clave.nucleoId = nucleo;
    clave.cultivarId = cultivar;
    clave.serieCodigo = serie;
    clave.condicionHidrica = condicion;
    clave.fechaSiembra = fecha;
    const QList<FilaCurva> filas = ObtenerCurvas(base.db, clave);
    QCOMPARE(Etiquetas(filas), curvas);
    // Beyond the labels, every coefficient must equal the reference lookup's, in the same order.
    QCOMPARE(Filas(filas), Filas(CurvasPorLike(base.db, clave)));
}

void TstModelo::obtenerCurvasDeLaGrilla()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    store::Consulta grilla(base.db);
    store::AbrirConsulta(grilla, QStringLiteral("SELECT * FROM Escenarios ORDER BY EscenarioID"));

    // This overload takes its key from the grid's current row, the scenario 'Con fecha'. Checking
    // B and C of the first curve, P20 from fixture curve 3, shows all coefficients come from the
    // same stored row.
    const QList<FilaCurva> conFecha = ObtenerCurvas(base.db, grilla);
    QCOMPARE(Etiquetas(conFecha), QStringLiteral("P20:1500 P80:2500 Prom.:2000"));
    QCOMPARE(conFecha[0].valorB, 30.0);
    QCOMPARE(conFecha[0].valorC, -0.1);

    // The next row is 'Sin fecha', whose date is empty, so the curves of both sowing dates come
    // back: six.
    grilla.next();
    QCOMPARE(ObtenerCurvas(base.db, grilla).size(), 6);
}

// Curves read inside a savepoint that is then gone back to are read again:
// the kept curves are those of the store.
void TstModelo::curvasTrasVolverAUnPuntoDeGuardado()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    const ClaveCurvas clave = ClaveConFecha();
    QCOMPARE(Etiquetas(ObtenerCurvas(base.db, clave)), QStringLiteral("P20:1500 P80:2500 Prom.:2000"));

    base.db.EjecutarConsulta(QStringLiteral("SAVEPOINT reemplazo"));
    base.db.EjecutarConsulta(QStringLiteral("UPDATE Curvas SET CurvaValorA = CurvaValorA + 1"));
    // Inside the savepoint, the lookup sees the raised values rather than those read before the
    // update.
    QCOMPARE(Etiquetas(ObtenerCurvas(base.db, clave)), QStringLiteral("P20:1501 P80:2501 Prom.:2001"));
    base.db.EjecutarConsulta(QStringLiteral("ROLLBACK TO reemplazo"));
    base.db.EjecutarConsulta(QStringLiteral("RELEASE reemplazo"));
    // After ROLLBACK TO and RELEASE, the store holds the original values again, and the lookup
    // must return them.
    QCOMPARE(Etiquetas(ObtenerCurvas(base.db, clave)), QStringLiteral("P20:1500 P80:2500 Prom.:2000"));
}

// Every choice the maps of the installed data allow, with each sowing date of
// the nucleus, no date and a date no curve has, under every water condition:
// the kept curves give exactly the rows of the statement with LIKE.
void TstModelo::curvasDeLaMuestraComoConLike()
{
    // The installed sample data rather than kFixture, so the comparison covers real names and
    // dates.
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra);
    store::Consulta combinaciones(base.db);
    // Every nucleus paired with each series it reaches through its toposequences, and crossed with
    // every cultivar.
    store::AbrirConsulta(combinaciones,
        QStringLiteral("SELECT DISTINCT N.NucleoID, N.NucleoNombre, CUL.CultivarID, X.SerieCodigo "
                       "FROM Nucleos N JOIN Toposecuencias T ON T.ToposecuenciaNucleoID = N.NucleoID "
                       "JOIN SeriesXToposecuencia X ON X.ToposecuenciaID = T.ToposecuenciaID, Cultivares CUL "
                       "ORDER BY 1, 3, 4"));
    QVERIFY(combinaciones.recordCount() > 0);
    int buscadas = 0;
    for (combinaciones.first(); !combinaciones.eof(); combinaciones.next()) {
        ClaveCurvas clave;
        clave.nucleoId = combinaciones.asInt64(QStringLiteral("NucleoID"));
        clave.cultivarId = combinaciones.asInt64(QStringLiteral("CultivarID"));
        clave.serieCodigo = combinaciones.asInt64(QStringLiteral("SerieCodigo"));
        // Each key is tried with no date, with a date no curve has, and then with each date the
        // nucleus's curves hold.
        QStringList fechas { QString(), QStringLiteral("31/12") };
        store::Consulta q(base.db);
        // The dates are found by the nucleus's exact name. Empty dates are left out because the
        // empty case is already in the list.
        store::AbrirConsulta(q,
            QStringLiteral("SELECT DISTINCT curvafechasiembra FROM Curvas WHERE CurvaNucleo = ? "
                           "AND curvafechasiembra <> ''"),
            { combinaciones.asString(QStringLiteral("NucleoNombre")) });
        for (q.first(); !q.eof(); q.next())
            fechas.append(q.asString(QStringLiteral("curvafechasiembra")));
        // Condition 0 is the out-of-range code, which must give an empty list from both lookups.
        for (int condicion = 0; condicion <= 3; ++condicion)
            for (const QString &fecha : fechas) {
                clave.condicionHidrica = condicion;
                clave.fechaSiembra = fecha;
                const QList<FilaCurva> filas = ObtenerCurvas(base.db, clave);
                QCOMPARE(Filas(filas), Filas(CurvasPorLike(base.db, clave)));
                // A choice the maps allow has its curves: the comparison is
                // not one of empty lists.
                if (condicion != 0 && fecha != QStringLiteral("31/12"))
                    QVERIFY(filas.size() >= 3);
                ++buscadas;
            }
    }
    // A bound on the number of keys tried, so the test cannot pass by looping over almost nothing.
    QVERIFY(buscadas > 1000);
}

// A change to the curves or to the names they are matched by shows in the next
// lookup, whoever made it.
void TstModelo::curvasSeLeenDeNuevoAlCambiar_data()
{
    QTest::addColumn<QString>("cambio");
    QTest::addColumn<QString>("curvas");
    const QString antes = QStringLiteral("P20:1500 P80:2500 Prom.:2000");
    // 'Tres arroyos' and 'HÚM.' differ from the stored names only in case, so the new curve joins
    // the others and sorts after P80:2500.
    QTest::newRow("nueva curva")
        << "INSERT INTO Curvas (CurvaID, CurvaNucleo, CurvaCultivar, CurvaCondicionHidrica, CurvaSerie, CurvaCurva, "
           "CurvaValorA, CurvaValorB, CurvaValorC, curvafechasiembra) "
           "VALUES (50, 'Tres arroyos', 'Baguette 10', 'HÚM.', 'Tandil', 'P80', 2600, 1, 1, '15/06')"
        << "P20:1500 P80:2500 P80:2600 Prom.:2000";
    QTest::newRow("coeficiente cambiado") << "UPDATE Curvas SET CurvaValorA = 1550 WHERE CurvaID = 3"
                                          << "P20:1550 P80:2500 Prom.:2000";
    QTest::newRow("curva borrada") << "DELETE FROM Curvas WHERE CurvaID = 2"
                                   << "P20:1500 Prom.:2000";
    QTest::newRow("todas borradas") << "DELETE FROM Curvas"
                                    << "";
    // Once renamed, the nucleus matches only curve 13, the one spelled 'Trés Arroyos'.
    QTest::newRow("núcleo renombrado") << "UPDATE Nucleos SET NucleoNombre = 'Trés Arroyos' WHERE NucleoID = 1"
                                       << "P80:555";
    QTest::newRow("cultivar renombrado") << "UPDATE Cultivares SET CultivarNombre = 'Klein' WHERE CultivarID = 10"
                                         << "P80:999";
    // The update renames all three horizons of series 100, so only curve 15, stored under
    // 'Tándil', matches.
    QTest::newRow("serie renombrada") << "UPDATE Series SET SerieNombre = 'Tándil' WHERE SerieCodigo = 100"
                                      << "Prom.:333";
    QTest::newRow("otra conexión") << "otra:DELETE FROM Curvas WHERE CurvaID = 1"
                                   << "P20:1500 P80:2500";
    QTest::newRow("transacción deshecha") << "deshacer:DELETE FROM Curvas" << antes;
    // A change to a table the lookup does not read must leave the curves as they were.
    QTest::newRow("otra tabla") << "UPDATE Escenarios SET EscenarioP80 = 0" << antes;
}

void TstModelo::curvasSeLeenDeNuevoAlCambiar()
{
    QFETCH(QString, cambio);
    QFETCH(QString, curvas);
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    const ClaveCurvas clave = ClaveConFecha();
    QCOMPARE(Etiquetas(ObtenerCurvas(base.db, clave)), QStringLiteral("P20:1500 P80:2500 Prom.:2000"));

    // section keeps only the field after the first colon, so the SQL of a row must hold no colon
    // of its own.
    const QString sql = cambio.contains(QLatin1Char(':')) ? cambio.section(QLatin1Char(':'), 1) : cambio;
    if (cambio.startsWith(QStringLiteral("otra:"))) {
        // The change is run through the database file rather than through base.db, so it reaches
        // the store outside this connection.
        store::EjecutarGuion(base.archivo(), sql);
    } else if (cambio.startsWith(QStringLiteral("deshacer:"))) {
        // Looked up inside the transaction, then undone.
        store::Transaccion t(base.db);
        base.db.EjecutarConsulta(sql);
        // Inside the still-open transaction, the delete is visible and the lookup finds nothing.
        QCOMPARE(ObtenerCurvas(base.db, clave).size(), 0);
    } else {
        base.db.EjecutarConsulta(sql);
    }
    // For "deshacer:", the Transaccion has left its scope at the closing brace without a commit,
    // and the row expects the curves from before the delete.
    QCOMPARE(Etiquetas(ObtenerCurvas(base.db, clave)), curvas);
    // Whatever the change, the kept lookup must still give exactly the rows of the LIKE reference.
    QCOMPARE(Filas(ObtenerCurvas(base.db, clave)), Filas(CurvasPorLike(base.db, clave)));
}

void TstModelo::obtenerModificadores()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));

    // Scenario 1 has phosphorus code 1, sulphur code 0 and disease code 1, whose table rows give
    // 0.9, 1 and 0.85.
    const Modificadores m = ObtenerModificadores(base.db, 1);
    QCOMPARE(m.fosforo, 0.9);
    QCOMPARE(m.azufre, 1.0);
    QCOMPARE(m.enfermedad, 0.85);
    QVERIFY(Cerca(m.modificador(), 0.765));

    store::Consulta grilla(base.db);
    store::AbrirConsulta(grilla, QStringLiteral("SELECT * FROM Escenarios WHERE EscenarioID = ?"), { 2 });
    // This overload reads the codes from the grid's current row. Scenario 2 has every code 0,
    // whose factors are all 1.
    QCOMPARE(ObtenerModificadores(base.db, grilla).modificador(), 1.0);

    // A code without its row: every factor 0, so every yield is 0.
    const Modificadores sinFila = ObtenerModificadores(base.db, 3);
    // Only the phosphorus code 7 lacks a row, yet all three factors come back 0, including
    // sulphur, whose code 0 does have a row.
    QCOMPARE(sinFila.fosforo, 0.0);
    QCOMPARE(sinFila.azufre, 0.0);
    QCOMPARE(sinFila.enfermedad, 0.0);
    QCOMPARE(ValorRendimiento(sinFila.modificador(), 1000, 50, -0.2, 40), 0.0);
    // An unknown scenario gives a modifier of 0, as a missing code does.
    QCOMPARE(ObtenerModificadores(base.db, 999).modificador(), 0.0);
}

QTEST_GUILESS_MAIN(TstModelo)
#include "tst_modelo.moc"
