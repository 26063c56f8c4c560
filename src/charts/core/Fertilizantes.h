#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <optional>

namespace store {
class Database;
} // namespace store

// The fertiliser catalogue (table Fertilizantes): the store functions of the
// catalogue window and the check of what the user types into it.
namespace charts {

struct Fertilizante {
    qint64 id = 0; // ID
    QString nombre; // Nombre
    std::optional<double> porcentajeNitrogeno; // PorcentajeNitrogeno, per cent by weight; empty: not given
    std::optional<double> costo; // Costo, u$s per tonne of product; empty: not given
};

// Every fertiliser, in name order (without regard to case or accents), then by ID.
QList<Fertilizante> ListarFertilizantes(store::Database &db);
// One fertiliser by ID; empty when there is none.
std::optional<Fertilizante> BuscarFertilizante(store::Database &db, qint64 id);
// Stores a new fertiliser and gives its ID.
qint64 AgregarFertilizante(store::Database &db, const Fertilizante &f);
// Stores name, percentage and cost of the fertiliser with f.id.
void ModificarFertilizante(store::Database &db, const Fertilizante &f);
void EliminarFertilizante(store::Database &db, qint64 id);

// What the user typed as the nitrogen percentage or the cost.
struct ValorIngresado {
    enum class Estado { Vacio, Valido, NoNumero, FueraDeRango };
    Estado estado = Estado::Vacio;
    std::optional<double> valor; // set when Valido
    QString mensaje; // when NoNumero: what the user is told (store::LeerNumeroTecleado)
};

// A percentage: empty, or a number in the locale's format from 0 to 100.
ValorIngresado LeerPorcentajeNitrogeno(const QString &texto, const QLocale &locale = QLocale());
// A cost: empty, or a number in the locale's format (never FueraDeRango).
ValorIngresado LeerCosto(const QString &texto, const QLocale &locale = QLocale());

} // namespace charts
