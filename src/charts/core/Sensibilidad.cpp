#include "Sensibilidad.h"

#include "ModeloRespuesta.h"
#include "store/Consulta.h"

#include <algorithm>
#include <cmath>

namespace charts {

RangoSensibilidad RangoPorcentual(double valor, double porcentajeBajo, double porcentajeAlto)
{
    return { valor * (1 - porcentajeBajo / 100), valor * (1 + porcentajeAlto / 100) };
}

std::optional<RangoSensibilidad> RangoPorcentual(
    const QString &valor, const QString &porcentajeBajo, const QString &porcentajeAlto)
{
    const std::optional<double> v = LeerNumero(valor);
    if (!v)
        return std::nullopt;
    return RangoPorcentual(*v, LeerNumero(porcentajeBajo).value_or(0), LeerNumero(porcentajeAlto).value_or(0));
}

std::optional<std::array<QPointF, 4>> EsquinasBandaCosto(
    double costo1UsdTn, double costo2UsdTn, std::optional<double> porcentajeN)
{
    // Only a fertiliser with nitrogen gives a cost of N; without one a band
    // would be a division by zero at every paint.
    if (!porcentajeN || *porcentajeN <= 0)
        return std::nullopt;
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
    auto im = [&](double x, double precio) { return IngresoMarginal(modificador, valorB, valorC, x, precio); };
    const double desde = kNMinimoKgHa;
    const double hasta = kNMaximoKgHa;
    return { QPointF(desde, im(desde, precio1UsdTn)), QPointF(hasta, im(hasta, precio1UsdTn)),
        QPointF(hasta, im(hasta, precio2UsdTn)), QPointF(desde, im(desde, precio2UsdTn)) };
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
    if (consulta.isEmpty())
        return {};
    CoeficientesArea area;
    area.modificador = Modificadores { consulta.asDouble(QStringLiteral("MODIFICADORFOSFORO")),
        consulta.asDouble(QStringLiteral("MODIFICADORAZUFRE")),
        consulta.asDouble(QStringLiteral("MODIFICADORENFERMEDAD")) }
                           .modificador();
    area.valorB = consulta.asDouble(QStringLiteral("VALORB"));
    area.valorC = consulta.asDouble(QStringLiteral("VALORC"));
    return area;
}

int PorcentajeDeMinimo(int posicion)
{
    return kSliderMaximo - posicion;
}

namespace {
int EnRango(double valor)
{
    if (!std::isfinite(valor))
        return 0;
    return int(std::clamp(std::round(valor), 0.0, double(kSliderMaximo)));
}
} // namespace

int PosicionDeMinimo(const QString &texto)
{
    if (texto.trimmed() == kMinimoInicial)
        return kSliderMaximo;
    return EnRango(kSliderMaximo - LeerNumero(texto).value_or(0));
}

int PosicionDeMaximo(const QString &texto)
{
    return EnRango(LeerNumero(texto).value_or(0));
}

} // namespace charts
