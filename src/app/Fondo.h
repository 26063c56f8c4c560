#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <array>

// The main window's 1024 x 600 background with its four drawn buttons.
class QPainter;

namespace fondo {

constexpr int kAncho = 1024;
constexpr int kAlto = 600;

// Where each drawn button stands in the picture, left to right:
// "Nuevo análisis", "Análisis anteriores", "Importar núcleos", "Sistema".
constexpr std::array<QRect, 4> kBotones { {
    QRect(64, 352, 193, 57),
    QRect(288, 352, 241, 57),
    QRect(576, 352, 225, 57),
    QRect(832, 352, 130, 57),
} };

QImage Dibujar();

// The product's mark, about 250 x 220 pixels around its centre.
void DibujarLogo(QPainter &p, const QPointF &centro);

} // namespace fondo
