#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace store {
class Consulta;
class Database;
} // namespace store

// What a scenario's identity means in the reference data: its nucleus, its
// landscape unit, its soil series with the horizons, the cultivars to choose
// from and the sowing dates for which curves exist.
namespace analisis {

struct Nucleo {
    int id = 0;
    QString nombre;
    QString img350; // base name of the picture and the shape file in data/
};
std::optional<Nucleo> BuscarNucleo(store::Database &db, int nucleoId);

// The landscape unit's name; empty when the key names none.
QString NombreToposecuencia(store::Database &db, int toposecuenciaId);

struct Toposecuencia {
    int id = 0;
    QString nombre;
    QString img; // base name of the profile picture (.bmp) and its shape file
};
std::optional<Toposecuencia> BuscarToposecuencia(store::Database &db, int toposecuenciaId);

// The horizon rows of a series, in horizon order; code 0 or an unknown one
// gives no rows (the query still has its columns).
void AbrirHorizontes(store::Consulta &consulta, int serieCodigo);

struct Cultivar {
    int id = 0;
    QString nombre;
    QString descripcion;
};
// Every cultivar, by name as a Spanish reader orders it (case and accents do
// not put "Ñandú" after "Tero").
QList<Cultivar> LeerCultivares(store::Database &db);
// The first cultivar with exactly this description (case counts).
std::optional<Cultivar> CultivarPorDescripcion(const QList<Cultivar> &cultivares, const QString &descripcion);
std::optional<Cultivar> CultivarPorId(const QList<Cultivar> &cultivares, int id);

// The sowing dates of the curves of a series in a nucleus, both named as the
// curves name them (whole names, without regard to case; accents count), in curve
// order and folded by SecuenciaFechas.
QStringList FechasDeSiembra(store::Database &db, const QString &serieNombre, const QString &nucleoNombre);
// A run of equal dates gives one item; a date that comes back after another is
// listed again. Empty dates before the first non-empty one are dropped, a later
// empty date is kept: A, A, B, A gives A, B, A; "", A gives A; A, "", B gives
// A, "", B.
QStringList SecuenciaFechas(const QStringList &fechasPorCurva);

// A scenario can be accepted once it has a cultivar, a water condition and a
// series whose horizons are known.
bool DatosCompletos(const QString &cultivar, const QString &condicionHidrica, int serieCodigo, int horizontes);

// A horizon value as its grid shows it: with one decimal at most (decimalFijo
// false) or exactly one (true), in the user's locale; a value that rounds to
// zero shows as an empty cell.
QString TextoHorizonte(double valor, bool decimalFijo);

// A file of the folder data beside the program: base name and extension (".png").
// The names come from data made on a system that ignores case, so a file
// whose name differs only in case is found as well.
QString ArchivoDeDatos(const QString &base, const QString &extension);

} // namespace analisis
