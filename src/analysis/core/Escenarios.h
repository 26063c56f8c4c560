#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace store {
class Consulta;
class Database;
} // namespace store

// The scenarios of an analysis: their rows in Escenarios, the names proposed
// for new ones and the texts of their codes.
namespace analisis {

struct Escenario {
    int id = 0;
    int analisisId = 0;
    QString nombre;
    int nucleoId = 0;
    int serieCodigo = 0;
    int toposecuenciaId = 0;
    int posicionEnTopo = 0;
    // Empty when the chosen cultivar matched none: a new row is stored without
    // it and a modified row keeps the one it had.
    std::optional<int> cultivarId;
    int condicionHidrica = 0; // 1 "Húmedo", 2 "Moderadamente húmedo", 3 "Seco"
    int modEnfermedad = 0; // 0 to 3
    int modFosforo = 0; // 0 to 2
    int modAzufre = 0; // 0 or 1
    QString fechaSiembra;

    bool operator==(const Escenario &) const = default;
};

// "Escenario N": one more than the scenarios stored for the analysis. Deleting
// a scenario can make the proposal repeat a name still in use; the uniqueness
// test then refuses it.
QString NombreEscenarioNumero(int numero);
QString NombrePropuestoEscenario(store::Database &db, int analisisId);

// The scenario with the highest key of the analysis: the one a new scenario
// copies its choices from.
std::optional<Escenario> UltimoEscenario(store::Database &db, int analisisId);
std::optional<Escenario> LeerEscenario(store::Database &db, int escenarioId);

// Whether another scenario of the analysis already has this name. Names are
// compared as whole texts without regard to case (accents count); '%', '_' and
// quotes in a name are plain characters. An analysis not yet stored (0) has
// none.
bool NombreEscenarioRepetido(store::Database &db, int analisisId, const QString &nombre, int excluirId = 0);

// Whether the choices read back from the scenario dialog would leave the
// stored row as it is (a cultivar matched by none keeps the stored one).
bool MismasElecciones(const Escenario &elegido, const Escenario &guardado);

// Stores a new row of the analysis escenario.analisisId. Throws BorradoFuera,
// storing nothing, when that analysis is no longer stored.
int InsertarEscenario(store::Database &db, const Escenario &escenario);
// Rewrites the choices of the row escenario.id; the analysis it belongs to
// (escenario.analisisId) stays. Throws BorradoFuera, storing nothing, when
// the row or its analysis is no longer stored.
void ModificarEscenario(store::Database &db, const Escenario &escenario);
// Removes the row escenarioId of the analysis analisisId. Throws BorradoFuera,
// removing nothing, when the row or its analysis is no longer stored.
void BorrarEscenario(store::Database &db, int analisisId, int escenarioId);

// The scenarios of an analysis in key order, each row with the texts the grid
// shows beside the stored columns: NombreNucleo, NombreUnidadPaisaje,
// NombreSerie, NombreCultivar and DetalleModificadores (empty when the key
// names no row). An analysis not yet stored (0) has no rows.
void AbrirEscenariosDeAnalisis(store::Consulta &consulta, int analisisId);
// The scenario on the current row of such a query.
Escenario EscenarioDeFila(const store::Consulta &consulta);

// The texts of the codes, in code order (water condition from 1, the
// modifiers from 0), and the text of one code: empty outside the set.
const QStringList &TextosCondicionHidrica();
const QStringList &TextosModEnfermedad();
const QStringList &TextosModFosforo();
const QStringList &TextosModAzufre();
QString TextoCondicionHidrica(int codigo);
QString TextoModEnfermedad(int codigo);
QString TextoModFosforo(int codigo);
QString TextoModAzufre(int codigo);

} // namespace analisis
