/*
 * Computes the contrast ratio of two colours from their sRGB relative luminances and picks a text
 * colour: the given one when it reaches 4.5 to 1 against the background, else black or white,
 * whichever contrasts more.
 */
#include "ColorDeTexto.h"

#include <algorithm>
#include <cmath>

namespace charts {

namespace {

constexpr double kContrasteLegible = 4.5;

// The relative luminance of a colour of the screen (sRGB).
double Luminancia(const QColor &color)
{
    const auto lineal = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = color.toRgb();
    return 0.2126 * lineal(rgb.redF()) + 0.7152 * lineal(rgb.greenF()) + 0.0722 * lineal(rgb.blueF());
}

} // namespace

double Contraste(const QColor &a, const QColor &b)
{
    const double la = Luminancia(a);
    const double lb = Luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ColorDeTexto(const QColor &fondo, const QColor &propio)
{
    if (Contraste(propio, fondo) >= kContrasteLegible)
        return propio;
    const QColor negro(Qt::black);
    const QColor blanco(Qt::white);
    // On equal contrast black is chosen.
    return Contraste(negro, fondo) >= Contraste(blanco, fondo) ? negro : blanco;
}

} // namespace charts
