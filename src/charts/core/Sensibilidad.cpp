/*
 * Computes the geometry and inputs of the sensitivity view: percentage ranges parsed from edit
 * texts, the corners of the fertiliser-cost band and of each scenario curve's area, and the hatch
 * lines and frame clipping used to paint those polygons. Scenario coefficients are read from the
 * database one curve at a time or for a whole analysis in one query. The slider helpers map
 * between edit texts and positions on a 0..100 scale whose minimum slider runs inverted.
 */
#include "Sensibilidad.h"

#include "ModeloRespuesta.h"
#include "store/Consulta.h"

#include <algorithm>
#include <cmath>

namespace charts {

RangoSensibilidad RangoPorcentual(double valor, double porcentajeBajo, double porcentajeAlto)
{
    // Example: valor 100 with bajo 10 and alto 25 gives 90 to 125.
    return { valor * (1 - porcentajeBajo / 100), valor * (1 + porcentajeAlto / 100) };
}

std::optional<RangoSensibilidad> RangoPorcentual(
    const QString &valor, const QString &porcentajeBajo, const QString &porcentajeAlto)
{
    const std::optional<double> v = LeerNumero(valor);
    if (!v)
        return std::nullopt;
    // Only the value must parse; either percentage that fails reads as 0.
    return RangoPorcentual(*v, LeerNumero(porcentajeBajo).value_or(0), LeerNumero(porcentajeAlto).value_or(0));
}

std::optional<std::array<QPointF, 4>> EsquinasBandaCosto(
    double costo1UsdTn, double costo2UsdTn, std::optional<double> porcentajeN)
{
    // Only a fertiliser with nitrogen gives a cost of N; without one a band
    // would be a division by zero at every paint.
    if (!porcentajeN || *porcentajeN <= 0)
        return std::nullopt;
    // Both costs use the same N percentage; if either cost of N is unknown there is no band.
    const std::optional<double> y1 = CostoNKg(costo1UsdTn, porcentajeN);
    const std::optional<double> y2 = CostoNKg(costo2UsdTn, porcentajeN);
    if (!y1 || !y2)
        return std::nullopt;
    return std::array<QPointF, 4> { QPointF(kBandaCostoXDesde, *y1), QPointF(kBandaCostoXHasta, *y1),
        QPointF(kBandaCostoXHasta, *y2), QPointF(kBandaCostoXDesde, *y2) };
}

std::array<QPointF, 4> EsquinasAreaEscenario(
    double modificador, double valorB, double valorC, double precio1UsdTn, double precio2UsdTn)
{
    // Corners run along the price-1 line and back along the price-2 line, so they trace the
    // quadrilateral's outline in order.
    auto im = [&](double x, double precio) { return IngresoMarginal(modificador, valorB, valorC, x, precio); };
    const double desde = kNMinimoKgHa;
    const double hasta = kNMaximoKgHa;
    return { QPointF(desde, im(desde, precio1UsdTn)), QPointF(hasta, im(hasta, precio1UsdTn)),
        QPointF(hasta, im(hasta, precio2UsdTn)), QPointF(desde, im(desde, precio2UsdTn)) };
}

QList<QLineF> LineasDeTrama(const QPolygonF &poligono, Trama trama, const QRectF &limite, double paso)
{
    QList<QLineF> lineas;
    const qsizetype n = poligono.size();
    // Fewer than three corners enclose nothing; a zero, negative or NaN step is rejected because
    // the level loop below would never advance.
    if (n < 3 || !(paso > 0))
        return lineas;
    // Each hatch line is a level of f: x for vertical lines, x − y for the
    // diagonal ones (on the screen y grows downwards).
    auto f = [trama](const QPointF &p) { return trama == Trama::Vertical ? p.x() : p.x() - p.y(); };
    // Every vertex's level bounds the range of levels that can cut the polygon; a non-finite
    // vertex abandons the whole hatch.
    double minimo = f(poligono.first());
    double maximo = minimo;
    for (const QPointF &p : poligono) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return lineas;
        minimo = std::min(minimo, f(p));
        maximo = std::max(maximo, f(p));
    }
    if (!limite.isEmpty()) {
        const QRectF r = limite.normalized();
        // Over a rectangle, x − y is lowest at its left and largest-y edge and highest at its
        // right and smallest-y edge, so the levels are narrowed to those the limit can contain.
        minimo = std::max(minimo, trama == Trama::Vertical ? r.left() : r.left() - r.bottom());
        maximo = std::min(maximo, trama == Trama::Vertical ? r.right() : r.right() - r.top());
    }
    QList<QPointF> cortes;
    // Levels are whole multiples of paso, fixed to the surface rather than to the polygon: with
    // paso 8 and minimo 13, the first is 16, then 24, 32 and so on.
    for (double c = std::ceil(minimo / paso) * paso; c <= maximo; c += paso) {
        cortes.clear();
        for (qsizetype i = 0; i < n; ++i) {
            const QPointF &a = poligono.at(i);
            const QPointF &b = poligono.at((i + 1) % n);
            const double fa = f(a);
            const double fb = f(b);
            // Half-open, so a vertex on the line is counted once.
            if ((fa <= c && c < fb) || (fb <= c && c < fa)) {
                // The test above makes fa and fb differ, so the division is never by zero.
                const double t = (c - fa) / (fb - fa);
                cortes.append(a + t * (b - a));
            }
        }
        // Both kinds of line advance with y, so sorting by y orders the cuts along the line;
        // consecutive pairs are the inside stretches, and an unpaired last cut is dropped.
        std::sort(cortes.begin(), cortes.end(), [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
        for (qsizetype i = 0; i + 1 < cortes.size(); i += 2)
            lineas.append(QLineF(cortes.at(i), cortes.at(i + 1)));
    }
    return lineas;
}

QString CurvaDeCodigo(int codigo)
{
    switch (codigo) {
    case kCodigoP80:
        return kCurvaP80;
    case kCodigoProm:
        return kCurvaProm;
    case kCodigoP20:
        return kCurvaP20;
    default:
        return QString();
    }
}

CoeficientesArea LeerCoeficientesArea(store::Database &db, qint64 escenarioId, int codigo)
{
    QString b;
    QString c;
    // Picks the B and C columns of the curve; an unknown code returns zeros without querying.
    switch (codigo) {
    case kCodigoP80:
        b = QStringLiteral("ESCENARIOP80VALORB");
        c = QStringLiteral("ESCENARIOP80VALORC");
        break;
    case kCodigoProm:
        b = QStringLiteral("ESCENARIOPROMVALORB");
        c = QStringLiteral("ESCENARIOPROMVALORC");
        break;
    case kCodigoP20:
        b = QStringLiteral("ESCENARIOP20VALORB");
        c = QStringLiteral("ESCENARIOP20VALORC");
        break;
    default:
        return {};
    }
    store::Consulta consulta(db);
    // Only the column names come from the switch; the scenario id is bound to the placeholder.
    store::AbrirConsulta(consulta,
        QStringLiteral("SELECT ESCENARIOS.%1 AS VALORB, ESCENARIOS.%2 AS VALORC, "
                       "AZUFRE.AZUFREMODIFICADOR AS MODIFICADORAZUFRE, "
                       "FOSFORO.FOSFOROMODIFICADOR AS MODIFICADORFOSFORO, "
                       "ENFERMEDAD.ENFERMEDADMODIFICADOR AS MODIFICADORENFERMEDAD "
                       "FROM ESCENARIOS, AZUFRE, FOSFORO, ENFERMEDAD "
                       "WHERE ESCENARIOS.ESCENARIOMODAZUFRE = AZUFRE.AZUFRECODIGO "
                       "AND ESCENARIOS.ESCENARIOMODFOSFORO = FOSFORO.FOSFOROCODIGO "
                       "AND ESCENARIOS.ESCENARIOMODENFERMEDAD = ENFERMEDAD.ENFERMEDADCODIGO "
                       "AND ESCENARIOS.ESCENARIOID = ?")
            .arg(b, c),
        { escenarioId });
    // No row when the scenario is missing or any of its modifier codes has no match in the joined
    // tables.
    if (consulta.isEmpty())
        return {};
    CoeficientesArea area;
    // The modifiers are passed as phosphorus, sulphur, disease, which is not their order in the
    // SELECT.
    area.modificador = Modificadores { consulta.asDouble(QStringLiteral("MODIFICADORFOSFORO")),
        consulta.asDouble(QStringLiteral("MODIFICADORAZUFRE")),
        consulta.asDouble(QStringLiteral("MODIFICADORENFERMEDAD")) }
                           .modificador();
    area.valorB = consulta.asDouble(QStringLiteral("VALORB"));
    area.valorC = consulta.asDouble(QStringLiteral("VALORC"));
    return area;
}

QHash<QPair<qint64, int>, CoeficientesArea> LeerCoeficientesAreas(store::Database &db, qint64 analisisId)
{
    store::Consulta consulta(db);
    store::AbrirConsulta(consulta,
        QStringLiteral("SELECT ESCENARIOS.ESCENARIOID, ESCENARIOS.ESCENARIOP80VALORB, ESCENARIOS.ESCENARIOP80VALORC, "
                       "ESCENARIOS.ESCENARIOPROMVALORB, ESCENARIOS.ESCENARIOPROMVALORC, "
                       "ESCENARIOS.ESCENARIOP20VALORB, ESCENARIOS.ESCENARIOP20VALORC, "
                       "AZUFRE.AZUFREMODIFICADOR AS MODIFICADORAZUFRE, "
                       "FOSFORO.FOSFOROMODIFICADOR AS MODIFICADORFOSFORO, "
                       "ENFERMEDAD.ENFERMEDADMODIFICADOR AS MODIFICADORENFERMEDAD "
                       "FROM ESCENARIOS, AZUFRE, FOSFORO, ENFERMEDAD "
                       "WHERE ESCENARIOS.ESCENARIOMODAZUFRE = AZUFRE.AZUFRECODIGO "
                       "AND ESCENARIOS.ESCENARIOMODFOSFORO = FOSFORO.FOSFOROCODIGO "
                       "AND ESCENARIOS.ESCENARIOMODENFERMEDAD = ENFERMEDAD.ENFERMEDADCODIGO "
                       "AND ESCENARIOS.ESCENARIOANALISISID = ? ORDER BY ESCENARIOS.ESCENARIOID"),
        { analisisId });
    QHash<QPair<qint64, int>, CoeficientesArea> coeficientes;
    // Maps each curve code to its columns, so one scenario row yields one entry per code, all
    // sharing the row's modifier product.
    const struct {
        int codigo;
        const char *b;
        const char *c;
    } curvas[] = { { kCodigoP80, "ESCENARIOP80VALORB", "ESCENARIOP80VALORC" },
        { kCodigoProm, "ESCENARIOPROMVALORB", "ESCENARIOPROMVALORC" },
        { kCodigoP20, "ESCENARIOP20VALORB", "ESCENARIOP20VALORC" } };
    // Each row is one scenario; its id and each code form the hash key.
    for (consulta.first(); !consulta.eof(); consulta.next()) {
        const qint64 id = consulta.asInt64(QStringLiteral("ESCENARIOID"));
        const double m = Modificadores { consulta.asDouble(QStringLiteral("MODIFICADORFOSFORO")),
            consulta.asDouble(QStringLiteral("MODIFICADORAZUFRE")),
            consulta.asDouble(QStringLiteral("MODIFICADORENFERMEDAD")) }
                             .modificador();
        for (const auto &curva : curvas)
            coeficientes.insert({ id, curva.codigo },
                { m, consulta.asDouble(QLatin1String(curva.b)), consulta.asDouble(QLatin1String(curva.c)) });
    }
    return coeficientes;
}

int PorcentajeDeMinimo(int posicion)
{
    // Example: position 30 shows 70 %.
    return kSliderMaximo - posicion;
}

namespace {
int EnRango(double valor)
{
    // Infinite or NaN values go to 0; otherwise rounded then clamped: 37.6 gives 38, 150 gives 100
    // and −5 gives 0.
    if (!std::isfinite(valor))
        return 0;
    return int(std::clamp(std::round(valor), 0.0, double(kSliderMaximo)));
}
} // namespace

int PosicionDeMinimo(const QString &texto)
{
    // Example: "25" puts the thumb at 75 and "130" at 0.
    if (texto.trimmed() == kMinimoInicial)
        return kSliderMaximo;
    return EnRango(kSliderMaximo - LeerNumero(texto).value_or(0));
}

int PosicionDeMaximo(const QString &texto)
{
    // Example: "60" gives 60 and "150" gives 100.
    return EnRango(LeerNumero(texto).value_or(0));
}

QPolygonF RecortarPoligono(const QPolygonF &poligono, const QRectF &marco)
{
    // Only finite corners are kept before clipping starts.
    QPolygonF actual;
    for (const QPointF &p : poligono)
        if (std::isfinite(p.x()) && std::isfinite(p.y()))
            actual << p;
    // One edge of the frame at a time: which side is inside, and where a side
    // of the polygon crosses it.
    enum Borde { Izquierdo, Derecho, Superior, Inferior };
    // Points exactly on an edge count as inside.
    const auto dentro = [&marco](const QPointF &p, Borde b) {
        switch (b) {
        case Izquierdo:
            return p.x() >= marco.left();
        case Derecho:
            return p.x() <= marco.right();
        case Superior:
            return p.y() >= marco.top();
        case Inferior:
            return p.y() <= marco.bottom();
        }
        return true;
    };
    // Only called for a side whose ends lie on opposite sides of the edge, so the denominator is
    // never zero.
    const auto cruce = [&marco](const QPointF &a, const QPointF &b, Borde borde) {
        if (borde == Izquierdo || borde == Derecho) {
            const double x = borde == Izquierdo ? marco.left() : marco.right();
            const double t = (x - a.x()) / (b.x() - a.x());
            return QPointF(x, a.y() * (1 - t) + b.y() * t); // no difference of two huge values
        }
        const double y = borde == Superior ? marco.top() : marco.bottom();
        const double t = (y - a.y()) / (b.y() - a.y());
        return QPointF(a.x() * (1 - t) + b.x() * t, y);
    };
    // One pass per frame edge: each vertex inside is kept, and a crossing point is added wherever
    // a side changes between inside and outside.
    for (Borde borde : { Izquierdo, Derecho, Superior, Inferior }) {
        QPolygonF siguiente;
        for (qsizetype i = 0; i < actual.size(); ++i) {
            const QPointF &a = actual.at(i);
            const QPointF &b = actual.at((i + 1) % actual.size());
            const bool aDentro = dentro(a, borde);
            const bool bDentro = dentro(b, borde);
            if (aDentro)
                siguiente << a;
            if (aDentro != bDentro)
                siguiente << cruce(a, b, borde);
        }
        // A polygon wholly outside leaves an empty result, and later passes then do nothing.
        actual = siguiente;
    }
    return actual;
}

} // namespace charts
