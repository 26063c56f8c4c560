/*
 * A fixed-size transparent widget with a hand cursor that emits clicked only when the left button
 * is released inside it.
 */
#include "ZonaClic.h"

#include <QMouseEvent>

ZonaClic::ZonaClic(int ancho, int alto, QWidget *padre) : QWidget(padre)
{
    setFixedSize(ancho, alto);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_NoSystemBackground);
}

void ZonaClic::mouseReleaseEvent(QMouseEvent *evento)
{
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        emit clicked();
}
