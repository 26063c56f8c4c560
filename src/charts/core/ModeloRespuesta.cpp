#include "ModeloRespuesta.h"

#include "store/Consulta.h"
#include "store/Database.h"

#include <cmath>

namespace charts {

double PorTnAPorKg(double usdTn)
{
    return usdTn / 1000.0;
}

double PorcentajeAFraccion(double porcentaje)
{
    return porcentaje / 100.0;
}

QString TextoCondicionHidrica(int condicionHidrica)
{
    switch (condicionHidrica) {
    case 1:
        return QStringLiteral("Húm.");
    case 2:
        return QStringLiteral("Mod.Húm.");
    case 3:
        return QStringLiteral("Seco");
    default:
        return QString();
    }
}

namespace {

// The names of the reference tables are compared whole: a '%' or '_' inside a
// stored name must not act as a wildcard, so the name is escaped before it is
// used as the pattern.
QString PatronLiteral(const QString &columna)
{
    return QStringLiteral("replace(replace(replace(%1, '\\', '\\\\'), '%', '\\%'), '_', '\\_')").arg(columna);
}

} // namespace

QList<FilaCurva> ObtenerCurvas(store::Database &db, const ClaveCurvas &clave)
{
    const QString condicion = TextoCondicionHidrica(clave.condicionHidrica);
    if (condicion.isEmpty())
        return {};

    const QString escape = QStringLiteral(" ESCAPE '\\'");
    QString sql = QStringLiteral("SELECT DISTINCT C.CurvaCurva, C.CurvaValorA, C.CurvaValorB, C.CurvaValorC "
                                 "FROM Curvas C, Nucleos N, Cultivares CUL, Series S "
                                 "WHERE C.CurvaNucleo LIKE ")
        + PatronLiteral(QStringLiteral("N.NucleoNombre")) + escape
        + QStringLiteral(" AND C.CurvaCultivar LIKE ") + PatronLiteral(QStringLiteral("CUL.CultivarNombre")) + escape
        + QStringLiteral(" AND C.CurvaSerie LIKE ") + PatronLiteral(QStringLiteral("S.SerieNombre")) + escape
        + QStringLiteral(" AND N.NucleoID = ? AND CUL.CultivarID = ? AND S.SerieCodigo = ?"
                         " AND C.CurvaCondicionHidrica LIKE ?")
        + escape;
    QVariantList valores{clave.nucleoId, clave.cultivarId, clave.serieCodigo,
                         QString(condicion).replace(QLatin1Char('_'), QStringLiteral("\\_"))};
    // Without a sowing date the scenario takes the curves of every date.
    if (!clave.fechaSiembra.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND C.CurvaFechaSiembra = ?");
        valores.append(clave.fechaSiembra);
    }
    // The charts lay a scenario's series out in this order: P20, P80, Prom.
    sql += QStringLiteral(" ORDER BY C.CurvaCurva, C.CurvaValorA, C.CurvaValorB, C.CurvaValorC");

    store::Consulta q(db);
    store::AbrirConsulta(q, sql, valores);
    QList<FilaCurva> filas;
    filas.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next())
        filas.append({q.asString(QStringLiteral("CurvaCurva")), q.asDouble(QStringLiteral("CurvaValorA")),
                      q.asDouble(QStringLiteral("CurvaValorB")), q.asDouble(QStringLiteral("CurvaValorC"))});
    return filas;
}

QList<FilaCurva> ObtenerCurvas(store::Database &db, const store::Consulta &grilla)
{
    ClaveCurvas clave;
    clave.condicionHidrica = grilla.asInt(QStringLiteral("ESCENARIOCONDICIONHIDRICA"));
    clave.fechaSiembra = grilla.asString(QStringLiteral("ESCENARIOFECHASIEMBRA"));
    clave.nucleoId = grilla.asInt64(QStringLiteral("ESCENARIONUCLEOID"));
    clave.cultivarId = grilla.asInt64(QStringLiteral("ESCENARIOCULTIVARID"));
    clave.serieCodigo = grilla.asInt64(QStringLiteral("ESCENARIOSERIECODIGO"));
    return ObtenerCurvas(db, clave);
}

double Modificadores::modificador() const
{
    return fosforo * azufre * enfermedad;
}

Modificadores ObtenerModificadores(store::Database &db, qint64 escenarioId)
{
    store::Consulta q(db);
    store::AbrirConsulta(q,
                         QStringLiteral("SELECT F.FosforoModificador AS MFOSFORO, A.AzufreModificador AS MAZUFRE, "
                                        "E.EnfermedadModificador AS MENFERMEDAD "
                                        "FROM Fosforo F, Azufre A, Enfermedad E, Escenarios ES "
                                        "WHERE ES.EscenarioID = ? AND ES.EscenarioModFosforo = F.FosforoCodigo "
                                        "AND ES.EscenarioModAzufre = A.AzufreCodigo "
                                        "AND ES.EscenarioModEnfermedad = E.EnfermedadCodigo"),
                         {escenarioId});
    Modificadores m;
    if (q.eof())
        return m;
    m.fosforo = q.asDouble(QStringLiteral("MFOSFORO"));
    m.azufre = q.asDouble(QStringLiteral("MAZUFRE"));
    m.enfermedad = q.asDouble(QStringLiteral("MENFERMEDAD"));
    return m;
}

Modificadores ObtenerModificadores(store::Database &db, const store::Consulta &grilla)
{
    return ObtenerModificadores(db, grilla.asInt64(QStringLiteral("ESCENARIOID")));
}

double ValorRendimiento(double modificador, double valorA, double valorB, double valorC, double valorX)
{
    return modificador * (valorA + valorB * valorX + valorC * (valorX * valorX));
}

double ValorFuncionDerivada(double modificador, double valorB, double valorC, double valorX)
{
    return modificador * (valorB + 2 * valorC * valorX);
}

double Incremento(double modificador, double valorA, double valorB, double valorC, double valorX)
{
    return ValorRendimiento(modificador, valorA, valorB, valorC, valorX + 1)
        - ValorRendimiento(modificador, valorA, valorB, valorC, valorX);
}

double IngresoMarginal(double modificador, double valorB, double valorC, double valorX, double precioUsdTn)
{
    return ValorFuncionDerivada(modificador, valorB, valorC, valorX) * PorTnAPorKg(precioUsdTn);
}

std::optional<double> CostoNTn(double costoFertUsdTn, std::optional<double> porcentajeN)
{
    if (costoFertUsdTn == 0)
        return 0.0;
    // A fertiliser without nitrogen cannot deliver a kilogram of it at any cost.
    if (!porcentajeN || !(*porcentajeN > 0) || !std::isfinite(*porcentajeN) || !std::isfinite(costoFertUsdTn))
        return std::nullopt;
    return costoFertUsdTn / PorcentajeAFraccion(*porcentajeN);
}

std::optional<double> CostoNKg(double costoFertUsdTn, std::optional<double> porcentajeN)
{
    const std::optional<double> porTn = CostoNTn(costoFertUsdTn, porcentajeN);
    if (!porTn)
        return std::nullopt;
    return PorTnAPorKg(*porTn);
}

double ValorMargen(double modificador, double valorA, double valorB, double valorC, double valorX,
                   double precioUsdTn, double costoNUsdTn)
{
    return ValorRendimiento(modificador, valorA, valorB, valorC, valorX) * PorTnAPorKg(precioUsdTn)
        - valorX * PorTnAPorKg(costoNUsdTn);
}

std::optional<double> MargenReferencia(double modificador, double valorA, double valorB, double valorC,
                                       double valorX, double precioUsdTn, double costoNUsdTn, double nRefKgHa)
{
    if (valorX < nRefKgHa)
        return std::nullopt;
    return ValorMargen(modificador, valorA, valorB, valorC, valorX, precioUsdTn, costoNUsdTn)
        - ValorMargen(modificador, valorA, valorB, valorC, nRefKgHa, precioUsdTn, costoNUsdTn);
}

namespace {

template<typename F>
QList<QPointF> Puntos(F &&f)
{
    QList<QPointF> puntos;
    puntos.reserve(kNMaximoKgHa - kNMinimoKgHa + 1);
    for (int x = kNMinimoKgHa; x <= kNMaximoKgHa; ++x)
        puntos.append(QPointF(x, f(double(x))));
    return puntos;
}

} // namespace

QList<QPointF> PuntosRendimiento(double modificador, const FilaCurva &curva)
{
    return Puntos([&](double x) { return ValorRendimiento(modificador, curva.valorA, curva.valorB, curva.valorC, x); });
}

QList<QPointF> PuntosIncremento(double modificador, const FilaCurva &curva)
{
    return Puntos([&](double x) { return Incremento(modificador, curva.valorA, curva.valorB, curva.valorC, x); });
}

QList<QPointF> PuntosIngresoMarginal(double modificador, const FilaCurva &curva, double precioUsdTn)
{
    return Puntos(
        [&](double x) { return IngresoMarginal(modificador, curva.valorB, curva.valorC, x, precioUsdTn); });
}

QList<QPointF> PuntosMargenReferencia(double modificador, const FilaCurva &curva, double precioUsdTn,
                                      std::optional<double> costoNUsdTn, std::optional<double> nRefKgHa)
{
    QList<QPointF> puntos;
    if (!costoNUsdTn || !nRefKgHa || !std::isfinite(*nRefKgHa))
        return puntos;
    const double margenRef = ValorMargen(modificador, curva.valorA, curva.valorB, curva.valorC, *nRefKgHa,
                                         precioUsdTn, *costoNUsdTn);
    for (int x = kNMinimoKgHa; x <= kNMaximoKgHa; ++x)
        if (x >= *nRefKgHa)
            puntos.append(QPointF(x, ValorMargen(modificador, curva.valorA, curva.valorB, curva.valorC, x,
                                                 precioUsdTn, *costoNUsdTn)
                                         - margenRef));
    return puntos;
}

QString NumeroGeneral(double valor, const QLocale &locale)
{
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(valor, 'g', 15);
}

QString TextoFuncion(double modificador, double valorA, double valorB, double valorC, const QLocale &locale)
{
    return QStringLiteral("Y = ") + NumeroGeneral(modificador, locale) + QStringLiteral(" * (")
        + NumeroGeneral(valorA, locale) + QStringLiteral(" + ") + NumeroGeneral(valorB, locale)
        + QStringLiteral(" * X + ") + NumeroGeneral(valorC, locale) + QStringLiteral(" * X²)");
}

std::optional<double> LeerNumero(const QString &texto, const QLocale &locale)
{
    QLocale l = locale;
    // "1.000" on a comma locale is no number here: a misplaced separator must not
    // silently scale the value by a thousand.
    l.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double valor = l.toDouble(texto.trimmed(), &ok);
    if (!ok || !std::isfinite(valor))
        return std::nullopt;
    return valor;
}

} // namespace charts
