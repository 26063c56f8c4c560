/*
 * Reads the reference data a scenario points to (nucleus, landscape unit, the horizons of a soil
 * series, cultivars and sowing dates) through store::Consulta. Each lookup opens a query with
 * bound parameters and turns the current row into a plain struct, or into std::nullopt when no row
 * came back. SecuenciaFechas, DatosCompletos and TextoHorizonte read no store: they hold the rules
 * the scenario dialog applies to what was read. FechasDeSiembra passes its query result straight
 * to SecuenciaFechas. ArchivoDeDatos turns a base name from the data into a path inside the
 * program's data folder.
 */
#include "ReferenciasEscenario.h"

#include "Escenarios.h"
#include "store/Consulta.h"
#include "store/Database.h"
#include "store/Plegado.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace analisis {

std::optional<Nucleo> BuscarNucleo(store::Database &db, int nucleoId)
{
    store::Consulta q(db);
    store::AbrirConsulta(
        q, QStringLiteral("SELECT NucleoID, NucleoNombre, NucleoImg350 FROM Nucleos WHERE NucleoID = ?"), { nucleoId });
    // Only the current row is read, so the query's first row is the one returned.
    if (q.isEmpty())
        return std::nullopt;
    return Nucleo { q.asInt(QStringLiteral("NucleoID")), q.asString(QStringLiteral("NucleoNombre")),
        q.asString(QStringLiteral("NucleoImg350")) };
}

std::optional<Toposecuencia> BuscarToposecuencia(store::Database &db, int toposecuenciaId)
{
    store::Consulta q(db);
    store::AbrirConsulta(q,
        QStringLiteral("SELECT ToposecuenciaID, ToposecuenciaNombre, ToposecuenciaImg "
                       "FROM Toposecuencias WHERE ToposecuenciaID = ?"),
        { toposecuenciaId });
    if (q.isEmpty())
        return std::nullopt;
    return Toposecuencia { q.asInt(QStringLiteral("ToposecuenciaID")),
        q.asString(QStringLiteral("ToposecuenciaNombre")), q.asString(QStringLiteral("ToposecuenciaImg")) };
}

QString NombreToposecuencia(store::Database &db, int toposecuenciaId)
{
    const auto t = BuscarToposecuencia(db, toposecuenciaId);
    return t ? t->nombre : QString();
}

void AbrirHorizontes(store::Consulta &consulta, int serieCodigo)
{
    // The "SerieCodigo <> 0" condition makes code 0 an open query with no rows, which the scenario
    // dialog uses to empty its horizons. SerieID settles the order of horizons that share a
    // SerieOrden.
    store::AbrirConsulta(consulta,
        QStringLiteral("SELECT * FROM Series WHERE SerieCodigo = ? AND SerieCodigo <> 0 "
                       "ORDER BY SerieOrden, SerieID"),
        { serieCodigo });
}

QList<Cultivar> LeerCultivares(store::Database &db)
{
    store::Consulta q(db);
    store::AbrirConsulta(q,
        QStringLiteral("SELECT CultivarID, CultivarNombre, CultivarDescripcion FROM Cultivares "
                       "ORDER BY CultivarNombre, CultivarID"));
    QList<Cultivar> cultivares;
    for (q.first(); !q.eof(); q.next())
        cultivares.append({ q.asInt(QStringLiteral("CultivarID")), q.asString(QStringLiteral("CultivarNombre")),
            q.asString(QStringLiteral("CultivarDescripcion")) });
    // SQLite orders texts by code point; a reader expects the dictionary
    // order, with "Ñandú" after "Nutria" and before "Tero".
    QCollator orden { QLocale(QLocale::Spanish) };
    orden.setCaseSensitivity(Qt::CaseInsensitive);
    // The sort is stable, so cultivars the collator finds equal (e.g. "soja" and "Soja" with case
    // ignored) keep the SQL order by CultivarID.
    std::stable_sort(cultivares.begin(), cultivares.end(),
        [&orden](const Cultivar &a, const Cultivar &b) { return orden.compare(a.nombre, b.nombre) < 0; });
    return cultivares;
}

std::optional<Cultivar> CultivarPorDescripcion(const QList<Cultivar> &cultivares, const QString &descripcion)
{
    for (const Cultivar &c : cultivares)
        if (c.descripcion == descripcion)
            return c;
    return std::nullopt;
}

std::optional<Cultivar> CultivarPorId(const QList<Cultivar> &cultivares, int id)
{
    for (const Cultivar &c : cultivares)
        if (c.id == id)
            return c;
    return std::nullopt;
}

QStringList FechasDeSiembra(store::Database &db, const QString &serieNombre, const QString &nucleoNombre)
{
    store::Consulta q(db);
    // The ESCAPE clause lets the pattern from store::PatronLiteral carry escaped wildcards, so the
    // names are compared whole. ORDER BY CurvaID gives the curve order that SecuenciaFechas folds.
    store::AbrirConsulta(q,
        QStringLiteral("SELECT curvafechasiembra, CurvaID FROM Curvas "
                       "WHERE CurvaSerie LIKE ? ESCAPE '\\' AND CurvaNucleo LIKE ? ESCAPE '\\' "
                       "ORDER BY CurvaID"),
        { store::PatronLiteral(serieNombre), store::PatronLiteral(nucleoNombre) });
    QStringList fechas;
    for (q.first(); !q.eof(); q.next())
        fechas.append(q.asString(QStringLiteral("curvafechasiembra")));
    return SecuenciaFechas(fechas);
}

QStringList SecuenciaFechas(const QStringList &fechasPorCurva)
{
    QStringList items;
    // Starts empty, so leading empty dates equal it and are dropped ("", A gives A), while an
    // empty date after A differs from it and is kept.
    QString anterior;
    for (const QString &fecha : fechasPorCurva) {
        if (fecha != anterior)
            items.append(fecha);
        anterior = fecha;
    }
    return items;
}

bool DatosCompletos(const QString &cultivar, const QString &condicionHidrica, int serieCodigo, int horizontes)
{
    // Serie code 0 never passes, whatever the other values are; horizontes is the row count of the
    // series' horizon query.
    return !cultivar.isEmpty() && !condicionHidrica.isEmpty() && serieCodigo != 0 && horizontes > 0;
}

QString TextoHorizonte(double valor, bool decimalFijo)
{
    // Rounded half away from zero to the one decimal shown; what shows as zero
    // (a small value, either sign) is an empty cell, never "0" or "-0".
    const double redondeado = std::round(valor * 10.0) / 10.0;
    if (redondeado == 0.0 || std::isnan(redondeado))
        return QString();
    // The default locale picks the decimal separator, e.g. "2,3" in a Spanish setting.
    const QLocale locale;
    if (decimalFijo)
        return locale.toString(redondeado, 'f', 1);
    // At most one decimal: drop a trailing zero.
    if (redondeado == std::trunc(redondeado))
        return locale.toString(redondeado, 'f', 0);
    return locale.toString(redondeado, 'f', 1);
}

QString ArchivoDeDatos(const QString &base, const QString &extension)
{
    // "data" is appended directly to whatever store::RutaAplicacion() returns.
    const QString carpeta = store::RutaAplicacion() + QStringLiteral("data");
    const QString nombre = base + extension;
    const QString exacto = carpeta + QLatin1Char('/') + nombre;
    // The exact name is tried first; the folder is listed only when it is missing.
    if (QFileInfo::exists(exacto))
        return exacto;
    const QStringList archivos = QDir(carpeta).entryList(QDir::Files);
    for (const QString &archivo : archivos)
        if (archivo.compare(nombre, Qt::CaseInsensitive) == 0)
            return carpeta + QLatin1Char('/') + archivo;
    // With no match the exact path is returned anyway, so the caller gets a path to a file that
    // does not exist.
    return exacto;
}

} // namespace analisis
