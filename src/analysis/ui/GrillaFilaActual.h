#pragma once

#include <QColor>
#include <QStyledItemDelegate>

class QTableWidget;

// The look of the read-only grids of analyses and scenarios: one cell is the
// current one (drawn highlighted), the other cells of its row are tinted so
// the eye finds the row, and the row header marks the current row with a
// triangle, as a record indicator.
class GrillaFilaActual : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Sets the grid up: read-only, one cell selected at a time, this delegate.
    static GrillaFilaActual *Aplicar(QTableWidget *grilla);

    // The background the delegate gives a cell that is not drawn highlighted:
    // ui::kColorFilaActual on the current row, invalid (the grid's own) elsewhere.
    QColor fondo(const QModelIndex &indice) const;

    // Marks the current row in the row header; run after the rows are refilled.
    void actualizarMarca();

protected:
    void initStyleOption(QStyleOptionViewItem *opcion, const QModelIndex &indice) const override;

private:
    explicit GrillaFilaActual(QTableWidget *grilla);

    QTableWidget *m_grilla;
};
