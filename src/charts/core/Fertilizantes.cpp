/*
 * Reads and writes the fertiliser catalogue (table Fertilizantes: ID, name, nitrogen percentage,
 * cost) and parses a typed cost or nitrogen percentage. A NULL percentage or cost is an empty
 * optional both when read and when written.
 */
#include "Fertilizantes.h"

#include "store/Consulta.h"
#include "store/Database.h"
#include "store/NumerosEnPantalla.h"
#include "store/Plegado.h"

#include <algorithm>

namespace charts {

namespace {

std::optional<double> Opcional(const store::Consulta &q, const QString &columna)
{
    if (q.isNull(columna))
        return std::nullopt;
    return q.asDouble(columna);
}

// An empty value becomes a typed null QVariant, which Qt SQL binds as NULL.
QVariant Valor(const std::optional<double> &v)
{
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Double));
}

Fertilizante Leer(const store::Consulta &q)
{
    Fertilizante f;
    f.id = q.asInt64(QStringLiteral("ID"));
    f.nombre = q.asString(QStringLiteral("Nombre"));
    f.porcentajeNitrogeno = Opcional(q, QStringLiteral("PorcentajeNitrogeno"));
    f.costo = Opcional(q, QStringLiteral("Costo"));
    return f;
}

// Shared by the list and the lookup, so that Leer always finds the columns it reads by name.
const QString kSelect = QStringLiteral("SELECT ID, Nombre, PorcentajeNitrogeno, Costo FROM Fertilizantes");

} // namespace

// The store's ID order is the base. The stable sort then orders by the store::Plegar form of the
// name, breaks ties by the raw name, and keeps equal names in ID order.
QList<Fertilizante> ListarFertilizantes(store::Database &db)
{
    store::Consulta q(db);
    store::AbrirConsulta(q, kSelect + QStringLiteral(" ORDER BY ID"));
    QList<Fertilizante> lista;
    lista.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next())
        lista.append(Leer(q));
    // SQLite orders texts by their bytes; the users expect "urea" beside "Urea"
    // and "Úrea", as their lists always showed them.
    std::stable_sort(lista.begin(), lista.end(), [](const Fertilizante &a, const Fertilizante &b) {
        const QString pa = store::Plegar(a.nombre), pb = store::Plegar(b.nombre);
        return pa != pb ? pa < pb : a.nombre < b.nombre;
    });
    return lista;
}

// Gives nothing when no row has the ID.
std::optional<Fertilizante> BuscarFertilizante(store::Database &db, qint64 id)
{
    store::Consulta q(db);
    store::AbrirConsulta(q, kSelect + QStringLiteral(" WHERE ID = ?"), { id });
    if (q.eof())
        return std::nullopt;
    return Leer(q);
}

// The database assigns the ID, and the ID read back from it is returned; f.id is ignored.
qint64 AgregarFertilizante(store::Database &db, const Fertilizante &f)
{
    db.EjecutarConsulta(
        QStringLiteral("INSERT INTO Fertilizantes (Nombre, PorcentajeNitrogeno, Costo) VALUES (?, ?, ?)"),
        { f.nombre, Valor(f.porcentajeNitrogeno), Valor(f.costo) });
    return db.ultimoId();
}

void ModificarFertilizante(store::Database &db, const Fertilizante &f)
{
    db.EjecutarConsulta(
        QStringLiteral("UPDATE Fertilizantes SET Nombre = ?, PorcentajeNitrogeno = ?, Costo = ? WHERE ID = ?"),
        { f.nombre, Valor(f.porcentajeNitrogeno), Valor(f.costo), f.id });
}

void EliminarFertilizante(store::Database &db, qint64 id)
{
    db.EjecutarConsulta(QStringLiteral("DELETE FROM Fertilizantes WHERE ID = ?"), { id });
}

// Parses like a cost, then turns a valid number below 0 or above 100 into FueraDeRango with no
// value. For example "120" is rejected this way, while 0 and 100 are kept.
ValorIngresado LeerPorcentajeNitrogeno(const QString &texto, const QLocale &locale)
{
    ValorIngresado v = LeerCosto(texto, locale);
    if (v.estado == ValorIngresado::Estado::Valido && (*v.valor < 0 || *v.valor > 100)) {
        v.estado = ValorIngresado::Estado::FueraDeRango;
        v.valor.reset();
    }
    return v;
}

// Empty text leaves the default-constructed ValorIngresado. A number the store accepts is valid
// with no range check, so a negative cost passes. Other text becomes NoNumero with the store's
// message.
ValorIngresado LeerCosto(const QString &texto, const QLocale &locale)
{
    ValorIngresado v;
    const store::NumeroTecleado n = store::LeerNumeroTecleado(texto, store::Admitido::Real, locale);
    switch (n.estado) {
    case store::NumeroTecleado::Estado::Vacio:
        break;
    case store::NumeroTecleado::Estado::Valido:
        v.estado = ValorIngresado::Estado::Valido;
        v.valor = n.valor;
        break;
    case store::NumeroTecleado::Estado::NoValido:
        v.estado = ValorIngresado::Estado::NoNumero;
        v.mensaje = n.mensaje;
        break;
    }
    return v;
}

} // namespace charts
