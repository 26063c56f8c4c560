#pragma once

// Inside the chart layer only: a title of the chart or of an axis, drawn by
// the layer in the band it keeps for it around the plot.

#include <QBrush>
#include <QFont>
#include <QGraphicsItem>
#include <QStringList>

namespace charts {

// Lines of text centred on the item's position, each line centred on the
// others; rotated, it reads along a vertical axis.
class Rotulo : public QGraphicsItem {
public:
    explicit Rotulo(QGraphicsItem *padre);

    void setTexto(const QStringList &lineas, const QFont &fuente, const QBrush &pincel);
    const QStringList &lineas() const { return m_lineas; }
    const QFont &fuente() const { return m_fuente; }
    QColor color() const { return m_pincel.color(); }
    // Its extent before rotation: the widest line by the lines' height.
    QSizeF bloque() const { return m_bloque; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *opcion, QWidget *widget) override;

private:
    QStringList m_lineas;
    QFont m_fuente;
    QBrush m_pincel;
    QSizeF m_bloque;
};

} // namespace charts
