// The chart window's scenario grid: one row per scenario, the five curve
// switches as check boxes, and the current row kept with the grid query.
#include "UGrafico.h"

#include "ui/FilaActual.h"
#include "ui/GuardarCambios.h"

#include "charts/core/GrillaEscenarios.h"
#include "charts/core/ModeloRespuesta.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>

namespace {

constexpr int kAltoGrilla = 168;

// The grid's columns after the five switches: (caption, field, shown).
struct ColumnaGrilla {
    const char *titulo;
    const char *campo;
    bool visible;
    int ancho = 100;
};
const ColumnaGrilla kColumnas[] = {
    { "ID", "ESCENARIOID", false },
    { "Nombre", "ESCENARIONOMBRE", true, 150 },
    { "P80", "ESCENARIOP80", true },
    { "Promedio", "ESCENARIOPROM", true },
    { "P20", "ESCENARIOP20", true },
    { "Incremento", "ESCENARIOINCREMENTO", true },
    { "Margen", "ESCENARIOMARGEN", true },
    { "Índice", "ESCENARIOINDICE", false },
    { "Núcleo ID", "ESCENARIONUCLEOID", false },
    { "Cultivar ID", "ESCENARIOCULTIVARID", false },
    { "Serie código", "ESCENARIOSERIECODIGO", false },
    { "Toposecuencia ID", "ESCENARIOTOPOSECUENCIAID", false },
    { "Posición", "ESCENARIOPOSICIONENTOPO", false },
    { "Enfermedad", "ESCENARIOMODENFERMEDAD", false },
    { "Fósforo", "ESCENARIOMODFOSFORO", false },
    { "Azufre", "ESCENARIOMODAZUFRE", false },
    { "Núcleo", "NUCLEONOMBRE", true, 110 },
    { "Serie", "NOMBRESERIE", true, 110 },
    { "Cultivar", "CULTIVARDESCRIPCION", true, 130 },
    { "Condición Hídrica", "CONDICIONHIDRICA", true, 160 },
    { "P80 A", "ESCENARIOP80VALORA", false },
    { "P80 B", "ESCENARIOP80VALORB", false },
    { "P80 C", "ESCENARIOP80VALORC", false },
    { "Prom A", "ESCENARIOPROMVALORA", false },
    { "Prom B", "ESCENARIOPROMVALORB", false },
    { "Prom C", "ESCENARIOPROMVALORC", false },
    { "P20 A", "ESCENARIOP20VALORA", false },
    { "P20 B", "ESCENARIOP20VALORB", false },
    { "P20 C", "ESCENARIOP20VALORC", false },
    { "Modificadores", "DESCRIPCION", true, 260 },
    { "Fecha de Siembra", "ESCENARIOFECHASIEMBRA", true, 120 },
    { "Función P80", "ESCENARIOP80FUNCION", true, 280 },
    { "Función Prom", "ESCENARIOPROMFUNCION", true, 280 },
    { "Funcion P20", "ESCENARIOP20FUNCION", true, 280 },
};
constexpr int kCantidadColumnas = int(sizeof kColumnas / sizeof kColumnas[0]);

bool EsInterruptor(int columna)
{
    return columna >= TFGrafico::colP80 && columna <= TFGrafico::colMargen;
}

} // namespace

void TFGrafico::Grilla::setValor(const QString &columna, const QVariant &valor)
{
    const int indice = fieldIndex(columna);
    if (indice >= 0 && !isEmpty())
        filaActual()[indice] = valor;
}

void TFGrafico::prepararGrilla()
{
    grilla = new QTableWidget(0, kCantidadColumnas, this);
    grilla->setObjectName(QStringLiteral("grilla"));
    grilla->setFixedHeight(kAltoGrilla);
    grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    grilla->setSelectionBehavior(QAbstractItemView::SelectItems);
    grilla->verticalHeader()->setDefaultSectionSize(20);
    grilla->verticalHeader()->setFixedWidth(14);
    QStringList titulos;
    for (const ColumnaGrilla &c : kColumnas)
        titulos.append(QString::fromUtf8(c.titulo));
    grilla->setHorizontalHeaderLabels(titulos);
    for (int c = 0; c < kCantidadColumnas; ++c) {
        grilla->setColumnHidden(c, !kColumnas[c].visible);
        grilla->setColumnWidth(c, EsInterruptor(c) ? 72 : kColumnas[c].ancho);
    }
}

// --- the grid -------------------------------------------------------------------

void TFGrafico::llenarGrilla()
{
    const QSignalBlocker bloqueo(grilla);
    m_filaMarcada = -1;
    grilla->setRowCount(qryGrilla.recordCount());
    int fila = 0;
    for (qryGrilla.first(); !qryGrilla.eof(); qryGrilla.next(), ++fila)
        mostrarFilaGrilla(fila);
}

void TFGrafico::mostrarFilaGrilla(int fila)
{
    for (int c = 0; c < kCantidadColumnas; ++c) {
        const QString campo = QLatin1String(kColumnas[c].campo);
        QTableWidgetItem *item = grilla->item(fila, c);
        if (!item) {
            item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            grilla->setItem(fila, c, item);
        }
        // Items are reused from one rebuild to the next: only the current row
        // keeps the tint.
        item->setData(Qt::BackgroundRole, fila == m_filaMarcada ? QVariant(QBrush(ui::kColorFilaActual)) : QVariant());
        if (EsInterruptor(c)) {
            item->setData(Qt::CheckStateRole, qryGrilla.asBool(campo) ? Qt::Checked : Qt::Unchecked);
        } else {
            const QVariant valor = qryGrilla.value(campo);
            item->setText(
                valor.typeId() == QMetaType::Double ? charts::NumeroGeneral(valor.toDouble()) : valor.toString());
        }
    }
}

void TFGrafico::marcarFilaActual(int fila, int anterior)
{
    m_filaMarcada = ui::MarcarFilaActual(grilla, fila, anterior);
}

void TFGrafico::irAFila(int fila)
{
    if (fila >= 0 && fila < qryGrilla.recordCount())
        qryGrilla.setRecNo(fila + 1);
    if (fila != m_filaMarcada)
        marcarFilaActual(fila, m_filaMarcada);
    if (fila >= 0 && grilla->currentRow() != fila) {
        const QSignalBlocker bloqueo(grilla);
        grilla->setCurrentCell(fila, std::max(grilla->currentColumn(), int(colNombre)));
    }
}

void TFGrafico::escribirEscenario(const QVariantMap &valores, bool derivados)
{
    if (qryGrilla.isEmpty())
        return;
    // Only what differs from the row is written: a rebuild with the same
    // curves and switches leaves the store untouched.
    QVariantMap cambios;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        const int indice = qryGrilla.fieldIndex(it.key());
        if (indice < 0 || qryGrilla.value(indice) != it.value()
            || qryGrilla.value(indice).isNull() != it.value().isNull())
            cambios.insert(it.key(), it.value());
    }
    if (cambios.isEmpty())
        return;
    // What the window derives from the curves is its own bookkeeping: on a
    // store that can only be read it is kept in the grid for this session,
    // where the charts, the areas, the report and the workbook take it from.
    if (!derivados || !m_db.soloLectura())
        charts::GuardarEscenario(m_db, qryGrilla.asInt64(QStringLiteral("ESCENARIOID")), cambios);
    for (auto it = cambios.cbegin(); it != cambios.cend(); ++it)
        qryGrilla.setValor(it.key(), it.value());
    // While the show handler builds, the grid is filled once at the end.
    const int fila = qryGrilla.recNo() - 1;
    if (!m_enFormShow && fila >= 0 && fila < grilla->rowCount())
        mostrarFilaGrilla(fila);
}

void TFGrafico::ClicEnCelda(int fila, int columna)
{
    if (fila < 0 || fila >= qryGrilla.recordCount())
        return;
    irAFila(fila);
    // A switch is stored as it is clicked: where it cannot be, nothing changes.
    if (EsInterruptor(columna) && !ui::PuedeGuardar(m_db))
        return;
    grillaCellClick(columna);
    if (EsInterruptor(columna))
        invertirBandera(columna);
}

void TFGrafico::invertirBandera(int columna)
{
    const QString campo = QLatin1String(kColumnas[columna].campo);
    escribirEscenario({ { campo, !qryGrilla.asBool(campo) } });
}
