/*
 * A delegate bound to one QTableWidget. Aplicar creates it, installs it on the grid, configures
 * the grid and connects currentCellChanged to actualizarMarca, so the header triangle follows the
 * current cell. When a cell is painted, initStyleOption asks fondo for its tint by comparing the
 * cell's row with the grid's current index.
 */
#include "GrillaFilaActual.h"

#include "ui/FilaActual.h"

#include <QHeaderView>
#include <QTableWidget>

// The grid is the QObject parent, so the delegate is deleted with the grid.
GrillaFilaActual::GrillaFilaActual(QTableWidget *grilla) : QStyledItemDelegate(grilla), m_grilla(grilla) { }

GrillaFilaActual *GrillaFilaActual::Aplicar(QTableWidget *grilla)
{
    auto *delegado = new GrillaFilaActual(grilla);
    grilla->setItemDelegate(delegado);
    grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grilla->setSelectionBehavior(QAbstractItemView::SelectItems);
    grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    grilla->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Row height is the font height plus 6 px, fixed so the user cannot resize rows.
    grilla->verticalHeader()->setDefaultSectionSize(grilla->fontMetrics().height() + 6);
    grilla->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The 16 px header holds only the triangle.
    grilla->verticalHeader()->setFixedWidth(16);
    grilla->setAlternatingRowColors(false);
    // The lambda ignores the signal's arguments; with the delegate as context object, the
    // connection ends when the delegate is destroyed.
    QObject::connect(grilla, &QTableWidget::currentCellChanged, delegado, [delegado] { delegado->actualizarMarca(); });
    return delegado;
}

QColor GrillaFilaActual::fondo(const QModelIndex &indice) const
{
    const QModelIndex actual = m_grilla->currentIndex();
    if (actual.isValid() && indice.row() == actual.row())
        return ui::kColorFilaActual;
    return QColor();
}

void GrillaFilaActual::initStyleOption(QStyleOptionViewItem *opcion, const QModelIndex &indice) const
{
    QStyledItemDelegate::initStyleOption(opcion, indice);
    // A selected cell keeps the style's highlight; only the other cells get the row tint.
    if (opcion->state.testFlag(QStyle::State_Selected))
        return;
    const QColor color = fondo(indice);
    if (color.isValid())
        opcion->backgroundBrush = color;
}

void GrillaFilaActual::actualizarMarca()
{
    const int actual = m_grilla->currentRow();
    QStringList marcas;
    // Every row gets a label, the others an empty string, so the header never falls back to row
    // numbers.
    for (int fila = 0; fila < m_grilla->rowCount(); ++fila)
        marcas.append(fila == actual ? QStringLiteral("\u25B6") : QString());
    m_grilla->setVerticalHeaderLabels(marcas);
    // Repaints every cell so the tint leaves the former current row.
    m_grilla->viewport()->update();
}
