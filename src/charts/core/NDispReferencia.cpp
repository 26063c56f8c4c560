/*
 * Holds the small formulas of the reference available-nitrogen calculator and moves its inputs
 * between a CalculoNDisp and the analysis row. Each column name is a fixed prefix plus one layer
 * suffix from kCapasColumna. LeerCalculoNDisp and GuardarCalculoNDisp build the names the same
 * way, so stored inputs read back into the same array slots.
 */
#include "NDispReferencia.h"

#include "ModeloRespuesta.h"
#include "store/Tabla.h"

#include <algorithm>
#include <cmath>

namespace charts {

namespace {
// Suffix i belongs to slot i of nitratosPpm and densidadesKgM3, both when reading and when
// writing, so reordering these would swap layers in stored rows.
const char *const kCapasColumna[kCapas] = { "0020", "2040", "4060" };
} // namespace

double NitratoANitrogenoPpm(double nitratoPpm)
{
    return nitratoPpm * 0.225;
}

double NitratoCapaInferiorPpm(double nitratoPpm)
{
    return nitratoPpm / 2;
}

double DensidadEfectivaKgM3(double densidadKgM3)
{
    // NaN also fails the test and loads as the default density.
    return densidadKgM3 > 0 ? densidadKgM3 : kDensidadPorDefectoKgM3;
}

double NEnCapaKgHa(double nPpm, double densidadKgM3, double espesorCm)
{
    // Example: 10 ppm N at 1300 kg/m³ over 20 cm gives 10 × 1300 × 20 / 10000 = 26 kg/ha; a
    // negative density is clamped to 0 and gives 0.
    return nPpm * std::max(densidadKgM3, 0.0) * espesorCm / 10000;
}

double NEnFertilizanteKgHa(double kgHa, double porcentajeN)
{
    return kgHa * PorcentajeAFraccion(porcentajeN);
}

double RedondearCentesimos(double valor)
{
    // Example: 12.346 becomes 1234.6, rounds to 1235 and returns 12.35.
    return std::round(valor * 100) / 100;
}

bool NDispAceptable(double nDispKgHa)
{
    return nDispKgHa >= kNDispMinimoKgHa;
}

std::optional<Fertilizante> FertilizantePorNombre(const QList<Fertilizante> &lista, const QString &nombre)
{
    if (nombre.isEmpty())
        return std::nullopt;
    // Returns a copy of the first match in list order.
    for (const Fertilizante &f : lista)
        if (f.nombre == nombre)
            return f;
    return std::nullopt;
}

CalculoNDisp LeerCalculoNDisp(const store::Consulta &analisis)
{
    CalculoNDisp c;
    for (int i = 0; i < kCapas; ++i) {
        const QString capa = QLatin1String(kCapasColumna[i]);
        c.nitratosPpm[i] = analisis.asDouble(QStringLiteral("AnalisisNDispRefNitratos") + capa);
        c.densidadesKgM3[i] = analisis.asDouble(QStringLiteral("AnalisisNDispRefDensidad") + capa);
    }
    c.fertilizante1Id = analisis.asInt64(QStringLiteral("AnalisisNDispRefFert1ID"));
    c.fertilizante2Id = analisis.asInt64(QStringLiteral("AnalisisNDispRefFert2ID"));
    c.fertilizante1KgHa = analisis.asDouble(QStringLiteral("AnalisisNDispRefFert1Kg"));
    c.fertilizante2KgHa = analisis.asDouble(QStringLiteral("AnalisisNDispRefFert2Kg"));
    return c;
}

void GuardarCalculoNDisp(store::Tabla &analisis, const CalculoNDisp &calculo, double nDispKgHa)
{
    QVariantMap valores;
    for (int i = 0; i < kCapas; ++i) {
        const QString capa = QLatin1String(kCapasColumna[i]);
        valores.insert(QStringLiteral("AnalisisNDispRefNitratos") + capa, calculo.nitratosPpm[i]);
        valores.insert(QStringLiteral("AnalisisNDispRefDensidad") + capa, calculo.densidadesKgM3[i]);
    }
    valores.insert(QStringLiteral("AnalisisNDispRefFert1ID"), calculo.fertilizante1Id);
    valores.insert(QStringLiteral("AnalisisNDispRefFert2ID"), calculo.fertilizante2Id);
    valores.insert(QStringLiteral("AnalisisNDispRefFert1Kg"), calculo.fertilizante1KgHa);
    valores.insert(QStringLiteral("AnalisisNDispRefFert2Kg"), calculo.fertilizante2KgHa);
    // The result goes into the same map as the inputs, so one setValues call writes them together.
    valores.insert(QStringLiteral("AnalisisNDispRef"), nDispKgHa);
    analisis.setValues(valores);
}

} // namespace charts
