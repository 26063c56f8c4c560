/*
 * Moves a grid's current-row tint: the caller keeps the returned row and passes it back as marcada
 * on the next call.
 */
#include "FilaActual.h"

#include <QTableWidget>

namespace ui {

int MarcarFilaActual(QTableWidget *grilla, int fila, int marcada)
{
    auto pintar = [grilla](int f, const QVariant &fondo) {
        if (f < 0 || f >= grilla->rowCount())
            return;
        for (int c = 0; c < grilla->columnCount(); ++c)
            if (QTableWidgetItem *item = grilla->item(f, c))
                item->setData(Qt::BackgroundRole, fondo);
    };
    // Cleared before painting, so when fila equals marcada the row still ends up tinted.
    pintar(marcada, QVariant());
    pintar(fila, QBrush(kColorFilaActual));
    return fila;
}

} // namespace ui
