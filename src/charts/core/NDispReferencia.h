#pragma once

#include <QList>
#include <QString>
#include <array>
#include <optional>

#include "Fertilizantes.h"

namespace store {
class Consulta;
class Tabla;
} // namespace store

// The reference available nitrogen from a soil test: the nitrate of three
// 20 cm layers with their bulk densities, plus what up to two fertilisers add.
namespace charts {

// Below this the margins against the reference make no agronomic sense.
inline constexpr double kNDispMinimoKgHa = 40;
// A density never measured (stored 0 or empty, or a field left empty).
inline constexpr double kDensidadPorDefectoKgM3 = 1300;
inline constexpr double kEspesorCapaCm = 20;
inline constexpr int kCapas = 3; // 0-20, 20-40, 40-60 cm

// Nitrate (ppm NO3) to nitrogen (ppm N). The factor is the one the advisers'
// tables use (14/62 rounded down to 0.225).
double NitratoANitrogenoPpm(double nitratoPpm);
// The nitrate proposed for the layer below one with this nitrate: half of it,
// as nitrate falls with depth in a typical profile.
double NitratoCapaInferiorPpm(double nitratoPpm);
// The density a stored value is loaded as: its own, or 1300 kg/m³ when it is
// 0, empty or negative (a density never measured). Only loading applies it: a
// density the user types, 0 included, is computed and stored as typed.
double DensidadEfectivaKgM3(double densidadKgM3);
// kg N/ha in a layer: ppm N × density (kg/m³) × thickness (cm) / 10000; a
// density of 0 (or below) gives none.
double NEnCapaKgHa(double nPpm, double densidadKgM3, double espesorCm = kEspesorCapaCm);
// kg N/ha that an amount of fertiliser (kg/ha) with this nitrogen content (%) adds.
double NEnFertilizanteKgHa(double kgHa, double porcentajeN);
// To the nearest hundredth: the calculator's fields hold at most two decimals.
double RedondearCentesimos(double valor);
// The reference N that the margins may be computed against (>= 40 kg/ha).
bool NDispAceptable(double nDispKgHa);

// The fertiliser of the list with exactly this name (the first in name
// order when two share it); empty for an empty or unknown name.
std::optional<Fertilizante> FertilizantePorNombre(const QList<Fertilizante> &lista, const QString &nombre);

// The calculator's inputs as the analysis row keeps them.
struct CalculoNDisp {
    std::array<double, kCapas> nitratosPpm {}; // AnalisisNDispRefNitratos0020/2040/4060
    std::array<double, kCapas> densidadesKgM3 {}; // AnalisisNDispRefDensidad0020/2040/4060, as stored
    qint64 fertilizante1Id = 0; // AnalisisNDispRefFert1ID; 0: none
    qint64 fertilizante2Id = 0; // AnalisisNDispRefFert2ID
    double fertilizante1KgHa = 0; // AnalisisNDispRefFert1Kg
    double fertilizante2KgHa = 0; // AnalisisNDispRefFert2Kg

    bool operator==(const CalculoNDisp &) const = default;
};

// The inputs of the analysis on the current row (an empty column reads as 0).
CalculoNDisp LeerCalculoNDisp(const store::Consulta &analisis);
// Stores the inputs and the result (AnalisisNDispRef) in the current row in
// one statement. Throws store::ErrorBD.
void GuardarCalculoNDisp(store::Tabla &analisis, const CalculoNDisp &calculo, double nDispKgHa);

} // namespace charts
