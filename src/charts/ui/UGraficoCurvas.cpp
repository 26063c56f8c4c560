// The chart window's scenario curves: how each scenario's series are laid out
// in the four charts, and the switches and colours that act on them.
#include "UGrafico.h"

#include "Chart.h"
#include "UGraficoAmpliado.h"
#include "UGraficoAmpliadoAnalisis.h"
#include "charts/core/GrillaEscenarios.h"
#include "charts/core/ModeloRespuesta.h"
#include "store/Error.h"
#include "ui/Dialogos.h"
#include "ui/GuardarCambios.h"

#include <QLineEdit>

using charts::Etiqueta;
using charts::LineSeries;

namespace {

// Per label: the offset of its main series in a scenario's block, the pen
// width (its place in the lookup's order P20, P80, Prom.), the tags of its main
// and secondary series, and the scenario columns it owns.
struct DatosEtiqueta {
    int offset;
    int penWidth;
    int tag;
    int tagSecundaria;
    const char *bandera;
    const char *funcion;
    const char *valorA;
    const char *valorB;
    const char *valorC;
};
const DatosEtiqueta kEtiquetas[charts::kEtiquetas] = {
    { TFGrafico::kOffsetP20, 1, 3, 33, "ESCENARIOP20", "ESCENARIOP20FUNCION", "ESCENARIOP20VALORA",
        "ESCENARIOP20VALORB", "ESCENARIOP20VALORC" },
    { TFGrafico::kOffsetP80, 2, 1, 11, "ESCENARIOP80", "ESCENARIOP80FUNCION", "ESCENARIOP80VALORA",
        "ESCENARIOP80VALORB", "ESCENARIOP80VALORC" },
    { TFGrafico::kOffsetProm, 3, 2, 22, "ESCENARIOPROM", "ESCENARIOPROMFUNCION", "ESCENARIOPROMVALORA",
        "ESCENARIOPROMVALORB", "ESCENARIOPROMVALORC" },
};

const DatosEtiqueta &Datos(Etiqueta e)
{
    return kEtiquetas[int(e)];
}

QString Campo(const char *nombre)
{
    return QLatin1String(nombre);
}

// The curve switched by a grid column, and the two others in the order in
// which they take over the legend entry.
struct Interruptor {
    Etiqueta curva;
    Etiqueta otras[2];
};
std::optional<Interruptor> InterruptorDeColumna(int columna)
{
    switch (columna) {
    case TFGrafico::colP80:
        return Interruptor { Etiqueta::P80, { Etiqueta::Prom, Etiqueta::P20 } };
    case TFGrafico::colProm:
        return Interruptor { Etiqueta::Prom, { Etiqueta::P80, Etiqueta::P20 } };
    case TFGrafico::colP20:
        return Interruptor { Etiqueta::P20, { Etiqueta::P80, Etiqueta::Prom } };
    default:
        return std::nullopt;
    }
}

} // namespace

int TFGrafico::IndiceSeries(qint64 escenarioId) const
{
    return m_bloques.value(escenarioId).indice;
}

bool TFGrafico::TieneCurva(qint64 escenarioId, const QString &curva) const
{
    const auto etiqueta = charts::EtiquetaDeCurva(curva);
    const Bloque bloque = m_bloques.value(escenarioId);
    return etiqueta && bloque.indice >= 0 && bloque.curvas[int(*etiqueta)];
}

QList<charts::FilaCurva> TFGrafico::curvasDe(const store::Consulta &escenario)
{
    // The reference curves cannot change while this window is open (only the
    // main window's nuclei import replaces them), so each lookup is made once
    // per window and scenario identity.
    const QString clave = QStringList { escenario.asString(QStringLiteral("ESCENARIOCONDICIONHIDRICA")),
        escenario.asString(QStringLiteral("ESCENARIONUCLEOID")),
        escenario.asString(QStringLiteral("ESCENARIOCULTIVARID")),
        escenario.asString(QStringLiteral("ESCENARIOSERIECODIGO")),
        escenario.asString(QStringLiteral("ESCENARIOFECHASIEMBRA")) }
                              .join(QChar(0x1F));
    auto it = m_curvas.constFind(clave);
    if (it == m_curvas.constEnd())
        it = m_curvas.insert(clave, charts::ObtenerCurvas(m_db, escenario));
    return *it;
}

void TFGrafico::GraficarEscenario(int indiceColor)
{
    const qint64 escenarioId = qryGrilla.asInt64(QStringLiteral("ESCENARIOID"));
    const charts::CurvasEscenario curvas = charts::CurvasPorEtiqueta(curvasDe(qryGrilla));
    if (curvas.vacio()) {
        // No series, nothing written: the stored index is stale, and the
        // switches know the scenario has no block by its absence here.
        m_bloques.remove(escenarioId);
        return;
    }
    const double modificador = charts::ObtenerModificadores(m_db, qryGrilla).modificador();
    const int primera = Grafico->seriesCount();
    const QList<charts::Chart *> graficos = cuatroGraficos();
    // The four charts hold the same series up to here (the cost line is only
    // drawn after the scenarios); a block must start at the same place in all.
    for (charts::Chart *chart : graficos)
        if (chart->seriesCount() != primera)
            throw store::ErrorBD(QStringLiteral("Los gráficos no tienen las mismas series."));

    const qint64 colorGuardado = charts::LeerColorEscenario(m_db, escenarioId);
    const QColor color = colorGuardado != 0 ? charts::ColorDesdeValor(colorGuardado) : ColoresEscenario[indiceColor];

    const double precio = m_estado.precioTrigo();
    const double costoFert = analisisPosicionado() ? tabAnalisis.asDouble(QStringLiteral("AnalisisCostoFertTn")) : 0;
    const std::optional<double> porcentajeN
        = m_fertilizanteAnalisis ? m_fertilizanteAnalisis->porcentajeNitrogeno : std::nullopt;
    const std::optional<double> costoN = charts::CostoNTn(costoFert, porcentajeN);
    const std::optional<double> nRef = charts::LeerNumero(ENDispRef->text());
    const QString nombre = qryGrilla.asString(QStringLiteral("ESCENARIONOMBRE"));

    // Every scenario with curves owns the same six positions in the four
    // charts, whatever labels it has: a missing label keeps its two series
    // empty and never drawn, so no position ever names another scenario.
    QVariantMap valores;
    Bloque bloque;
    bloque.indice = primera;
    for (int e = 0; e < charts::kEtiquetas; ++e) {
        const DatosEtiqueta &datos = kEtiquetas[e];
        const std::optional<charts::FilaCurva> &curva = curvas.curvas[e];
        bloque.curvas[e] = curva.has_value();
        QList<QPointF> puntos[4][2];
        if (curva) {
            puntos[0][0] = charts::PuntosRendimiento(modificador, *curva);
            puntos[0][1] = charts::PuntosIncremento(modificador, *curva);
            puntos[1][0] = charts::PuntosIngresoMarginal(modificador, *curva, precio);
            puntos[1][1] = charts::PuntosMargenReferencia(modificador, *curva, precio, costoN, nRef);
            puntos[2][0] = puntos[0][0];
            puntos[2][1] = puntos[0][1];
            puntos[3][0] = puntos[1][0];
            puntos[3][1] = puntos[1][1];
            valores.insert(Campo(datos.valorA), curva->valorA);
            valores.insert(Campo(datos.valorB), curva->valorB);
            valores.insert(Campo(datos.valorC), curva->valorC);
        }
        for (int g = 0; g < graficos.size(); ++g) {
            for (int secundaria = 0; secundaria < 2; ++secundaria) {
                LineSeries *serie = graficos[g]->addSeries();
                serie->setColor(color);
                serie->setPenWidth(datos.penWidth);
                serie->setVerticalAxis(secundaria ? LineSeries::Eje::Derecho : LineSeries::Eje::Izquierdo);
                serie->setTitle(nombre);
                serie->setTag(curva ? (secundaria ? datos.tagSecundaria : datos.tag) : 0);
                serie->setShowInLegend(false);
                serie->setActive(false);
                serie->replace(puntos[g][secundaria]);
            }
        }
    }
    valores.insert(QStringLiteral("ESCENARIOINDICE"), primera);
    m_bloques.insert(escenarioId, bloque);

    // The legend entry: the main series of the last label in lookup order,
    // unless that curve is not drawn (below).
    int entrada = -1;
    for (int e = charts::kEtiquetas - 1; e >= 0 && entrada < 0; --e)
        if (bloque.curvas[e])
            entrada = e;

    // What is drawn follows the switches; a curve's function text is kept
    // while it is shown, from the coefficients just stored.
    const bool incremento = qryGrilla.asBool(QStringLiteral("ESCENARIOINCREMENTO"));
    const bool margen = qryGrilla.asBool(QStringLiteral("ESCENARIOMARGEN"));
    for (int e = 0; e < charts::kEtiquetas; ++e) {
        const DatosEtiqueta &datos = kEtiquetas[e];
        const std::optional<charts::FilaCurva> &curva = curvas.curvas[e];
        const bool mostrar = curva && qryGrilla.asBool(Campo(datos.bandera));
        valores.insert(Campo(datos.funcion),
            mostrar ? charts::TextoFuncion(modificador, curva->valorA, curva->valorB, curva->valorC) : QString());
        if (!mostrar)
            continue;
        for (charts::Chart *chart : graficos)
            chart->series(primera + datos.offset)->setActive(true);
        if (incremento) {
            graficos[0]->series(primera + datos.offset + 1)->setActive(true);
            graficos[2]->series(primera + datos.offset + 1)->setActive(true);
        }
        if (margen) {
            graficos[1]->series(primera + datos.offset + 1)->setActive(true);
            graficos[3]->series(primera + datos.offset + 1)->setActive(true);
        }
    }
    // Every scenario drawn is listed once: when the series holding its entry
    // is hidden, the entry goes to the first curve drawn, in the order of the
    // grid's switches, so that curves drawn alone can be told apart.
    const auto dibujada = [&](int e) { return Grafico->series(primera + kEtiquetas[e].offset)->active(); };
    if (entrada >= 0 && !dibujada(entrada))
        for (Etiqueta e : { Etiqueta::P80, Etiqueta::Prom, Etiqueta::P20 })
            if (dibujada(int(e))) {
                entrada = int(e);
                break;
            }
    if (entrada >= 0)
        for (charts::Chart *chart : graficos)
            chart->series(primera + kEtiquetas[entrada].offset)->setShowInLegend(true);
    escribirEscenario(valores, true);
}

void TFGrafico::grillaCellClick(int columna)
{
    if (qryGrilla.isEmpty())
        return;
    const charts::Modificadores m = charts::ObtenerModificadores(m_db, qryGrilla);
    if (columna >= colP80 && columna <= colP20)
        MostrarOcultarCurva(columna, m.fosforo, m.azufre, m.enfermedad);
    else if (columna == colIncremento || columna == colMargen)
        MostrarOcultarCurva(columna, 0, 0, 0);
}

void TFGrafico::MostrarOcultarCurva(int columna, double fosforo, double azufre, double enfermedad)
{
    const Bloque bloque = m_bloques.value(qryGrilla.asInt64(QStringLiteral("ESCENARIOID")));
    // A scenario without curves has no series of its own: whatever its stored
    // index says, nothing is touched.
    if (bloque.indice < 0)
        return;
    const int indice = bloque.indice;
    const QList<charts::Chart *> graficos = cuatroGraficos();
    for (charts::Chart *chart : graficos)
        if (chart->seriesCount() < indice + kSeriesPorEscenario)
            return;
    auto bandera = [this](Etiqueta e) { return qryGrilla.asBool(Campo(Datos(e).bandera)); };
    auto principal = [&](charts::Chart *chart, Etiqueta e) { return chart->series(indice + Datos(e).offset); };
    auto secundaria = [&](charts::Chart *chart, Etiqueta e) { return chart->series(indice + Datos(e).offset + 1); };

    if (const auto interruptor = InterruptorDeColumna(columna)) {
        const Etiqueta curva = interruptor->curva;
        // A label the lookup did not give has nothing to show.
        if (!bloque.curvas[int(curva)])
            return;
        QVariantMap valores;
        if (principal(Grafico, curva)->active()) {
            for (charts::Chart *chart : graficos) {
                principal(chart, curva)->setActive(false);
                principal(chart, curva)->setShowInLegend(false);
                secundaria(chart, curva)->setActive(false);
            }
            valores.insert(Campo(Datos(curva).funcion), QString());
            // A scenario has one legend entry: when a curve still shown holds
            // it, it stays there; otherwise it goes to the first curve shown.
            for (Etiqueta otra : interruptor->otras) {
                if (principal(Grafico, otra)->active() && principal(Grafico, otra)->showInLegend()) {
                    escribirEscenario(valores);
                    return;
                }
            }
            for (Etiqueta otra : interruptor->otras) {
                if (principal(Grafico, otra)->active()) {
                    for (charts::Chart *chart : graficos)
                        principal(chart, otra)->setShowInLegend(true);
                    escribirEscenario(valores);
                    return;
                }
            }
        } else {
            for (charts::Chart *chart : graficos) {
                principal(chart, curva)->setActive(true);
                principal(chart, curva)->setShowInLegend(false);
            }
            if (qryGrilla.asBool(QStringLiteral("ESCENARIOINCREMENTO"))) {
                secundaria(graficos[0], curva)->setActive(true);
                secundaria(graficos[2], curva)->setActive(true);
            }
            if (qryGrilla.asBool(QStringLiteral("ESCENARIOMARGEN"))) {
                secundaria(graficos[1], curva)->setActive(true);
                secundaria(graficos[3], curva)->setActive(true);
            }
            const DatosEtiqueta &datos = Datos(curva);
            valores.insert(Campo(datos.funcion),
                charts::TextoFuncion(charts::Modificadores { fosforo, azufre, enfermedad }.modificador(),
                    qryGrilla.asDouble(Campo(datos.valorA)), qryGrilla.asDouble(Campo(datos.valorB)),
                    qryGrilla.asDouble(Campo(datos.valorC))));
            // The entry counts as taken only by a curve that is drawn; one
            // left on a hidden series comes over to this one.
            const auto listada = [&](Etiqueta e) { return principal(Grafico, e)->enLeyenda(); };
            const bool entradaTomada = listada(interruptor->otras[0]) || listada(interruptor->otras[1]);
            for (charts::Chart *chart : graficos) {
                principal(chart, curva)->setShowInLegend(!entradaTomada);
                if (!entradaTomada)
                    for (Etiqueta otra : interruptor->otras)
                        principal(chart, otra)->setShowInLegend(false);
            }
        }
        // The last shown curve going off takes both secondary measures with it.
        if (bandera(curva) && !bandera(interruptor->otras[0]) && !bandera(interruptor->otras[1])) {
            valores.insert(QStringLiteral("ESCENARIOINCREMENTO"), false);
            valores.insert(QStringLiteral("ESCENARIOMARGEN"), false);
        }
        escribirEscenario(valores);
        return;
    }

    if (columna != colIncremento && columna != colMargen)
        return;
    if (!bandera(Etiqueta::P80) && !bandera(Etiqueta::Prom) && !bandera(Etiqueta::P20))
        return;
    const QString campo = QLatin1String(columna == colIncremento ? "ESCENARIOINCREMENTO" : "ESCENARIOMARGEN");
    const QList<charts::Chart *> suyos = columna == colIncremento ? QList<charts::Chart *> { graficos[0], graficos[2] }
                                                                  : QList<charts::Chart *> { graficos[1], graficos[3] };
    const bool apagar = qryGrilla.asBool(campo);
    for (Etiqueta e : { Etiqueta::P20, Etiqueta::P80, Etiqueta::Prom }) {
        if (!bandera(e) || !bloque.curvas[int(e)])
            continue;
        for (charts::Chart *chart : suyos) {
            if (!apagar)
                secundaria(chart, e)->setShowInLegend(false);
            secundaria(chart, e)->setActive(!apagar);
        }
    }
}

void TFGrafico::Button6Click()
{
    if (!ui::PuedeGuardar(m_db))
        return;
    const std::optional<QColor> elegido = ui::Dialogos::elegirColor(this, m_colorDialogo);
    if (!elegido)
        return;
    m_colorDialogo = *elegido;
    if (charts::ValorDesdeColor(*elegido) == 0xFFFFFF || qryGrilla.isEmpty())
        return;
    if (IndiceSeries(qryGrilla.asInt64(QStringLiteral("ESCENARIOID"))) >= 0)
        for (charts::Chart *chart : cuatroGraficos())
            CambiarColorSeries(chart, *elegido);
    escribirEscenario({ { QStringLiteral("ESCENARIOCOLOR"), charts::ValorDesdeColor(*elegido) } });
}

void TFGrafico::CambiarColorSeries(charts::Chart *chart, const QColor &color)
{
    const int indice = IndiceSeries(qryGrilla.asInt64(QStringLiteral("ESCENARIOID")));
    if (indice < 0)
        return;
    for (int i = indice; i < indice + kSeriesPorEscenario; ++i)
        if (LineSeries *serie = chart->series(i))
            serie->setColor(color);
}

void TFGrafico::Button8Click()
{
    if (!ui::PuedeGuardar(m_db))
        return;
    const std::optional<QColor> elegido = ui::Dialogos::elegirColor(this, m_colorDialogo);
    if (!elegido)
        return;
    m_colorDialogo = *elegido;
    Grafico->setBackgroundColor(*elegido);
    Grafico2->setBackgroundColor(*elegido);
    guardarAnalisis(QStringLiteral("ANALISISCOLOR"), charts::ValorDesdeColor(*elegido));
}
