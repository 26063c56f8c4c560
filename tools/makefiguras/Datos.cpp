/*
 * Computes, from the sample database and the program's own model, the figures and tables that the
 * manual quotes. EscribirResultados walks the example analysis's scenarios and their three curves:
 * it finds each optimum by stepping through whole kg/ha and solves the exact crossing, then takes
 * the yield, margin, dose and sensitivity range. EscribirModificadores and
 * EscribirCondicionesYFechas check the data against the scenario dialog's options and the manual's
 * claims. All three put named figures into one Valores, which escribir writes at the end. A failed
 * check throws std::runtime_error, so a manual that would contradict the data is never produced.
 */
#include "Datos.h"

#include "analysis/core/Analisis.h"
#include "analysis/core/Escenarios.h"
#include "charts/core/Fertilizantes.h"
#include "charts/core/GrillaEscenarios.h"
#include "charts/core/ModeloRespuesta.h"
#include "store/Consulta.h"
#include "store/Database.h"
#include "store/Estado.h"

#include <QFile>
#include <QLocale>
#include <algorithm>
#include <optional>
#include <stdexcept>

namespace figuras {

namespace {

void Escribir(const QDir &salida, const QString &nombre, const QString &texto)
{
    // WriteOnly with Truncate replaces any earlier file of that name. A failed open, or a write
    // that reports an error, throws. The file is closed when archivo leaves scope.
    QFile archivo(salida.filePath(nombre));
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || archivo.write(texto.toUtf8()) < 0)
        throw std::runtime_error("cannot write " + archivo.fileName().toStdString());
}

// The crossing of a curve's marginal income with the cost line: the first
// whole kg/ha at which the income no longer exceeds the cost, inside the range
// the charts draw. That is what the table gives as the optimum.
std::optional<int> Optimo(double m, const charts::FilaCurva &c, double precio, double costoNKg)
{
    // Scans every whole kg/ha from the minimum to the maximum, both included, and returns the
    // first at which the marginal income is at or below the cost. While the income falls, this is
    // the exact crossing rounded up: a crossing at 123.4 gives 123 (income still above cost), then
    // 124. A crossing below the range gives the minimum.
    for (int x = charts::kNMinimoKgHa; x <= charts::kNMaximoKgHa; ++x)
        if (charts::IngresoMarginal(m, c.valorB, c.valorC, x, precio) <= costoNKg)
            return x;
    // The income still exceeds the cost at the chart's maximum; every caller turns this into an
    // error.
    return std::nullopt;
}

// The exact crossing: the marginal income is a straight line in X.
double Cruce(double m, const charts::FilaCurva &c, double precio, double costoNKg)
{
    const double x0 = charts::kNMinimoKgHa;
    const double im0 = charts::IngresoMarginal(m, c.valorB, c.valorC, x0, precio);
    // The slope is the change of the income over one kg/ha. Because the income is linear, two
    // points fix it.
    const double pendiente = charts::IngresoMarginal(m, c.valorB, c.valorC, x0 + 1, precio) - im0;
    // A flat or rising line has no crossing where the income falls, so it is rejected rather than
    // divided by zero. The result is not clamped to the chart's range.
    if (pendiente >= 0)
        throw std::runtime_error("a marginal income of the example does not fall with the nitrogen");
    // Solves im0 + pendiente·(x − x0) = costoNKg. For example, im0 = 20, an income of 19.9 one kg
    // later (pendiente −0.1) and a cost of 12 give x0 + 80.
    return x0 + (costoNKg - im0) / pendiente;
}

} // namespace

void Valores::escribir(const QDir &salida) const
{
    // QMap iterates in key order, so the lines come out sorted by name. Each name appears once,
    // with the last value put under it.
    QString texto;
    for (auto it = m_valores.cbegin(); it != m_valores.cend(); ++it)
        texto += it.key() + QLatin1Char('=') + it.value() + QLatin1Char('\n');
    Escribir(salida, QStringLiteral("ejemplo-valores.txt"), texto);
}

QString Numero(double valor, int decimales)
{
    // The default locale decides the decimal and group separators, so the figures read as the
    // program shows them.
    return QLocale().toString(valor, 'f', decimales);
}

QString Enumerar(const QStringList &partes)
{
    // An empty list gives an empty string and a single item gives itself. {"a","b","c"} becomes
    // "a, b y c".
    if (partes.size() < 2)
        return partes.join(QString());
    return partes.mid(0, partes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" y ") + partes.last();
}

charts::Fertilizante Urea(store::Database &db)
{
    // Takes the first fertiliser with the configured name that has both a cost and a nitrogen
    // percentage. A record missing either is passed over.
    for (const charts::Fertilizante &f : charts::ListarFertilizantes(db))
        if (f.nombre == kFertilizante && f.costo && f.porcentajeNitrogeno)
            return f;
    throw std::runtime_error("the sample database has no priced urea");
}

void EscribirResultados(store::Database &db, store::Estado &estado, int analisis, Valores &valores, const QDir &salida)
{
    const double precio = estado.precioTrigo();
    const charts::Fertilizante urea = Urea(db);
    const double costo = *urea.costo;
    const double porcentajeN = *urea.porcentajeNitrogeno;
    const double costoNTn = *charts::CostoNTn(costo, urea.porcentajeNitrogeno);
    const double costoNKg = *charts::CostoNKg(costo, urea.porcentajeNitrogeno);

    // Every key put here becomes a {{name}} of the manual.
    valores.poner(QStringLiteral("analisis"), kNombreAnalisis);
    valores.poner(QStringLiteral("fertilizante"), urea.nombre);
    valores.poner(QStringLiteral("costo_fertilizante"), Numero(costo, 0));
    valores.poner(QStringLiteral("porcentaje_n"), Numero(porcentajeN, 0));
    valores.poner(QStringLiteral("costo_n_kg"), Numero(costoNKg, 2));
    valores.poner(QStringLiteral("precio"), Numero(precio, 0));
    valores.poner(QStringLiteral("n_referencia"), Numero(kNReferencia, 0));
    valores.poner(QStringLiteral("sensibilidad"), Numero(kSensibilidad * 100, 0));
    valores.poner(QStringLiteral("n_minimo"), QString::number(charts::kNMinimoKgHa));
    valores.poner(QStringLiteral("n_maximo"), QString::number(charts::kNMaximoKgHa));
    // Kilograms of grain that pay for one kilogram of nitrogen.
    valores.poner(QStringLiteral("relacion_precios"), Numero(costoNKg / charts::PorTnAPorKg(precio), 1));
    // The ranges of the sliders as a new analysis opens: up to twice the
    // price and the cost.
    valores.poner(QStringLiteral("precio_doble"), Numero(2 * precio, 0));
    valores.poner(QStringLiteral("costo_n_kg_doble"), Numero(2 * costoNKg, 2));

    QString texto = QStringLiteral("| Escenario | Curva | Cruce exacto (kg/ha) | N óptimo (kg/ha) | "
                                   "Rinde en el óptimo (kg/ha) | Margen (u$s/ha) |\n|---|---|---|---|---|---|\n");
    store::Consulta escenarios(db);
    analisis::AbrirEscenariosDeAnalisis(escenarios, analisis);
    // Scenarios are numbered from 1 in the query's order, so the second scenario's average curve
    // gives keys such as e2_prom_optimo.
    int numero = 0;
    for (escenarios.first(); !escenarios.eof(); escenarios.next()) {
        const analisis::Escenario e = analisis::EscenarioDeFila(escenarios);
        const QString prefijo = QStringLiteral("e%1_").arg(++numero);
        valores.poner(prefijo + QStringLiteral("nombre"), e.nombre);
        charts::ClaveCurvas clave;
        clave.condicionHidrica = e.condicionHidrica;
        clave.fechaSiembra = e.fechaSiembra;
        clave.nucleoId = e.nucleoId;
        // A scenario without a cultivar looks up curves under cultivar 0.
        clave.cultivarId = e.cultivarId.value_or(0);
        clave.serieCodigo = e.serieCodigo;
        // The scenario's combined modifier scales every quantity computed from its curves below.
        const double m = charts::ObtenerModificadores(db, e.id).modificador();
        QList<charts::FilaCurva> curvas = charts::ObtenerCurvas(db, clave);
        // Each scenario needs exactly the three labels; a missing or extra curve stops the run.
        if (curvas.size() != 3)
            throw std::runtime_error("the example's scenario " + e.nombre.toStdString() + " lacks its three curves");
        // The order in which the grid shows the switches.
        const QStringList orden { charts::kCurvaP80, charts::kCurvaProm, charts::kCurvaP20 };
        // A label not in orden has index −1 and would sort ahead of P80.
        std::sort(curvas.begin(), curvas.end(), [&orden](const charts::FilaCurva &a, const charts::FilaCurva &b) {
            return orden.indexOf(a.curva) < orden.indexOf(b.curva);
        });
        for (const charts::FilaCurva &c : curvas) {
            const std::optional<int> x = Optimo(m, c, precio, costoNKg);
            if (!x)
                throw std::runtime_error("an optimum of the example lies outside the charts");
            // The table spells out the average label; P80 and P20 appear as stored.
            const QString curva = c.curva == charts::kCurvaProm ? QStringLiteral("Promedio") : c.curva;
            const QString cruce = Numero(Cruce(m, c, precio, costoNKg), 1);
            const QString rinde = Numero(charts::ValorRendimiento(m, c.valorA, c.valorB, c.valorC, *x), 0);
            const QString margen = Numero(
                charts::MargenReferencia(m, c.valorA, c.valorB, c.valorC, *x, precio, costoNTn, kNReferencia).value(),
                0);
            texto += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |\n")
                         .arg(e.nombre, curva, cruce, QString::number(*x), rinde, margen);
            // "Prom." becomes "prom" and the other labels are lower-cased, so keys look like
            // e1_p80_optimo.
            const QString clave
                = prefijo + (c.curva == charts::kCurvaProm ? QStringLiteral("prom") : c.curva.toLower());
            valores.poner(clave + QStringLiteral("_cruce"), cruce);
            valores.poner(clave + QStringLiteral("_optimo"), QString::number(*x));
            valores.poner(clave + QStringLiteral("_rinde"), rinde);
            valores.poner(clave + QStringLiteral("_margen"), margen);
            // The equation as the grid and the report write it.
            valores.poner(clave + QStringLiteral("_funcion"), charts::TextoFuncion(m, c.valorA, c.valorB, c.valorC));
            // The fertilisation on top of the reference, in N and in product.
            const double dosis = *x - kNReferencia;
            valores.poner(clave + QStringLiteral("_dosis"), Numero(dosis, 0));
            valores.poner(
                clave + QStringLiteral("_producto"), Numero(dosis / charts::PorcentajeAFraccion(porcentajeN), 0));
            // The range of optima that the sensitivity view shows with the
            // price and the cost moved by the sliders, by the same rule.
            const std::optional<int> menor = Optimo(m, c, precio * (1 - kSensibilidad), costoNKg * (1 + kSensibilidad));
            // The opposite move (price × 1.2, cost × 0.8) gives the largest optimum.
            const std::optional<int> mayor = Optimo(m, c, precio * (1 + kSensibilidad), costoNKg * (1 - kSensibilidad));
            if (!menor || !mayor)
                throw std::runtime_error("a range of optima of the example leaves the charts");
            valores.poner(clave + QStringLiteral("_sens_min"), QString::number(*menor));
            valores.poner(clave + QStringLiteral("_sens_max"), QString::number(*mayor));
        }
    }
    // The table is written only after every scenario and curve has passed its checks.
    Escribir(salida, QStringLiteral("ejemplo.md"), texto);
}

void EscribirModificadores(store::Database &db, Valores &valores, const QDir &salida)
{
    struct Grupo {
        const char *titulo;
        const char *clave;
        const char *tabla;
        const char *codigo;
        const char *factor;
        // The option texts are indexed by code, so code 0 is the first option.
        const QStringList &opciones; // as the scenario dialog lists them, by code
    };
    const Grupo grupos[] = {
        { "Enfermedades", "enfermedad", "Enfermedad", "EnfermedadCodigo", "EnfermedadModificador",
            analisis::TextosModEnfermedad() },
        { "Fósforo", "fosforo", "Fosforo", "FosforoCodigo", "FosforoModificador", analisis::TextosModFosforo() },
        { "Azufre", "azufre", "Azufre", "AzufreCodigo", "AzufreModificador", analisis::TextosModAzufre() },
    };
    QString texto = QStringLiteral("| Modificador | Opción en el diálogo de escenario | Factor |\n|---|---|---|\n");
    double peor = 1;
    for (const Grupo &g : grupos) {
        store::Consulta q(db);
        // Table and column names come only from the fixed grupos entries.
        q.setSql(QStringLiteral("SELECT %1 AS Codigo, %2 AS Factor FROM %3 ORDER BY %1")
                     .arg(QLatin1String(g.codigo), QLatin1String(g.factor), QLatin1String(g.tabla)));
        q.open();
        int codigo = 0;
        double menor = 1;
        for (q.first(); !q.eof(); q.next(), ++codigo) {
            // Codes must run 0, 1, 2… without gaps, in step with the dialog's options; a skipped,
            // repeated or extra code fails here.
            if (q.asInt(QStringLiteral("Codigo")) != codigo || codigo >= g.opciones.size())
                throw std::runtime_error(std::string("the modifier ") + g.clave + " has a factor for code "
                    + std::to_string(q.asInt(QStringLiteral("Codigo"))) + ", which the scenario dialog does not offer");
            const double factor = q.asDouble(QStringLiteral("Factor"));
            // menor starts at 1, so a factor above 1 never counts as a cut.
            menor = std::min(menor, factor);
            texto += QStringLiteral("| %1 | %2 | %3 |\n")
                         .arg(codigo == 0 ? QString::fromUtf8(g.titulo) : QString(), g.opciones[codigo],
                             Numero(factor, 2));
            valores.poner(QStringLiteral("factor_%1_%2").arg(QLatin1String(g.clave)).arg(codigo), Numero(factor, 2));
        }
        // Fewer rows than options means an option of the dialog would have no factor.
        if (codigo != g.opciones.size())
            throw std::runtime_error(
                std::string("an option of the modifier ") + g.clave + " has no factor in the data");
        // The product of the three smallest factors: 0.8, 0.9 and 0.95 give 0.684, written as 0.68
        // in the locale's form.
        peor *= menor;
    }
    // The largest cut the three modifiers make together.
    valores.poner(QStringLiteral("factor_minimo"), Numero(peor, 2));
    Escribir(salida, QStringLiteral("modificadores.md"), texto);
}

void EscribirCondicionesYFechas(store::Database &db, Valores &valores)
{
    QStringList condiciones;
    // Water-condition codes start at 1 while their texts start at index 0, hence codigo − 1.
    for (int codigo = 1; codigo <= analisis::TextosCondicionHidrica().size(); ++codigo) {
        store::Consulta q(db);
        q.setSql(QStringLiteral("SELECT COUNT(*) AS Curvas FROM Curvas WHERE CurvaCondicionHidrica = ?"),
            { charts::TextoCondicionHidrica(codigo) });
        q.open();
        // Every condition the dialog offers must have at least one curve.
        if (q.asInt(QStringLiteral("Curvas")) == 0)
            throw std::runtime_error("a water condition of the scenario dialog has no curves in the data");
        condiciones.append(analisis::TextosCondicionHidrica()[codigo - 1]);
    }
    valores.poner(QStringLiteral("condiciones"), Enumerar(condiciones));

    store::Consulta fechas(db);
    // Dates are listed in the order of the first curve that uses them (smallest CurvaID); null and
    // empty dates are left out.
    fechas.setSql(
        QStringLiteral("SELECT curvafechasiembra AS Fecha, MIN(CurvaID) AS Primera FROM Curvas "
                       "WHERE IFNULL(curvafechasiembra, '') <> '' GROUP BY curvafechasiembra ORDER BY Primera"));
    fechas.open();
    QStringList lista;
    for (fechas.first(); !fechas.eof(); fechas.next())
        lista.append(fechas.asString(QStringLiteral("Fecha")));
    if (lista.isEmpty())
        throw std::runtime_error("the curves of the data distinguish no sowing date");
    valores.poner(QStringLiteral("fechas_siembra"), Enumerar(lista));

    store::Consulta nucleos(db);
    // SUM of the comparison counts the nucleus's curves with a non-empty date. The inner join
    // leaves out nuclei without curves.
    nucleos.setSql(QStringLiteral("SELECT N.NucleoNombre AS Nombre, SUM(IFNULL(C.curvafechasiembra, '') <> '') AS "
                                  "ConFecha FROM Nucleos N JOIN Curvas C ON C.CurvaNucleo = N.NucleoNombre "
                                  "GROUP BY N.NucleoID, N.NucleoNombre ORDER BY N.NucleoID"));
    nucleos.open();
    QStringList conFecha, sinFecha;
    for (nucleos.first(); !nucleos.eof(); nucleos.next())
        (nucleos.asInt(QStringLiteral("ConFecha")) > 0 ? conFecha : sinFecha)
            .append(nucleos.asString(QStringLiteral("Nombre")));
    // The manual's sentence needs at least one nucleus of each kind.
    if (conFecha.isEmpty() || sinFecha.isEmpty())
        throw std::runtime_error("the manual tells nuclei with and without sowing dates apart; the data has not both");
    valores.poner(QStringLiteral("nucleos_con_fecha"), Enumerar(conFecha));
    valores.poner(QStringLiteral("nucleos_sin_fecha"), Enumerar(sinFecha));

    // What a scenario without a sowing date draws where the curves have
    // dates: the chart takes the curves of every date and keeps one per
    // label. The manual names the date they come from; a mix of dates would
    // make that sentence false.
    charts::ClaveCurvas clave;
    clave.condicionHidrica = kModeradamenteHumedo;
    clave.nucleoId = kNucleoPergamino;
    clave.cultivarId = kCultivarChaja;
    clave.serieCodigo = kEscenarios[0].serie;
    // clave has no sowing date set yet, so this fetches what a dateless scenario draws.
    const charts::CurvasEscenario sinFechaElegida = charts::CurvasPorEtiqueta(charts::ObtenerCurvas(db, clave));
    const auto iguales = [](const charts::CurvasEscenario &a, const charts::CurvasEscenario &b) {
        // Two sets match only when every label is present in both and all three coefficients are
        // exactly equal.
        for (int e = 0; e < charts::kEtiquetas; ++e)
            if (!a.curvas[e] || !b.curvas[e] || a.curvas[e]->valorA != b.curvas[e]->valorA
                || a.curvas[e]->valorB != b.curvas[e]->valorB || a.curvas[e]->valorC != b.curvas[e]->valorC)
                return false;
        return true;
    };
    QString deFecha;
    // The loop keeps the last date whose curves match. If two dates carry identical curves, the
    // later one in lista wins.
    for (const QString &fecha : lista) {
        clave.fechaSiembra = fecha;
        if (iguales(sinFechaElegida, charts::CurvasPorEtiqueta(charts::ObtenerCurvas(db, clave))))
            deFecha = fecha;
    }
    // No single date matches, so the dateless curves mix dates or match none.
    if (deFecha.isEmpty())
        throw std::runtime_error("a scenario without sowing date draws curves of more than one date");
    valores.poner(QStringLiteral("fecha_sin_fecha"), deFecha);
}

} // namespace figuras
