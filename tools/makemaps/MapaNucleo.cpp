/*
 * Draws the 350 by 350 map of one nucleus and writes it as a PNG plus a .map file of shapes. Each
 * landscape unit becomes a horizontal band between two wavy borders, stacked in list order from
 * the title strip down to the legend strip. Borde gives every border's height at any x, and Banda
 * turns two consecutive borders into a closed polygon, so neighbouring bands share one edge. The
 * .map lists the unit polygons in unit order, then the town circle and the legend rectangle as
 * hints. Every random choice comes from Azar and Onda seeded with "nucleo/" plus the image name,
 * so a rerun reproduces both files.
 */
#include "Comun.h"
#include "Mapas.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <stdexcept>

namespace makemaps {

namespace {

constexpr int kLado = 350;
constexpr double kArriba = 26; // below the title strip
constexpr double kAbajo = 322; // above the legend strip
// 350 / 7 = 50, so x runs 0, 7, ..., 350 in 51 samples, with both edges included.
constexpr double kPaso = 7;

QColor Mezcla(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
        float(a.greenF() + (b.greenF() - a.greenF()) * t), float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Border j between unit j-1 (above, higher ground) and unit j (below).
double Borde(const QString &semilla, int j, int total, double x)
{
    if (j <= 0)
        return kArriba;
    if (j >= total)
        return kAbajo;
    const double alto = (kAbajo - kArriba) / total;
    // The tilt is one slope in [-0.25, 0.25) shared by every inner border, so the borders shift in
    // parallel; at x = 0 a slope of 0.25 lifts a border by 43.75.
    const double inclinacion = (Azar(semilla, 50) - 0.5) * 0.5;
    // With 4 units each band is 74 pixels tall, so border 1 sits near y 100 at mid-width, with a
    // wave of at most 16.28 either way.
    return kArriba + j * alto + inclinacion * (x - kLado / 2.0) + 0.22 * alto * Onda(semilla, 60 + j, x / kLado);
}

QPolygonF Banda(const QString &semilla, int i, int total)
{
    QPolygonF p;
    // The upper border runs left to right and the lower one right to left, so the points form one
    // closed ring. Rounding here makes the drawn band and its .map polygon use the same integers.
    for (double x = 0; x <= kLado; x += kPaso)
        p << QPointF(std::round(x), std::round(Borde(semilla, i, total, x)));
    for (double x = kLado; x >= 0; x -= kPaso)
        p << QPointF(std::round(x), std::round(Borde(semilla, i + 1, total, x)));
    return p;
}

} // namespace

void DibujarNucleo(const Nucleo &nucleo, const QString &carpeta)
{
    const QString semilla = QStringLiteral("nucleo/") + nucleo.imagen;
    // The floor of 1 keeps Borde's division defined when there are no units; the band loop then
    // draws nothing, and the map holds only the town and legend hints.
    const int total = std::max(1, int(nucleo.unidades.size()));
    QImage imagen(kLado, kLado, QImage::Format_RGB32);
    imagen.fill(QColor(0xee, 0xf2, 0xe8));
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QStringList lineas;
    QList<QPolygonF> bandas;
    const QColor alto(0xf2, 0xdc, 0x9b), bajo(0x9c, 0xd1, 0xaf);
    for (int i = 0; i < nucleo.unidades.size(); ++i) {
        const QPolygonF banda = Banda(semilla, i, total);
        bandas.append(banda);
        p.setPen(Qt::NoPen);
        // The fill fades from the high-ground colour on the top band (t = 0) to the low-ground
        // colour on the bottom band (t = 1); a lone unit gets t = 0.3.
        p.setBrush(Mezcla(alto, bajo, total == 1 ? 0.3 : double(i) / (total - 1)));
        p.drawPolygon(banda);
        lineas.append(LineaPoligono(banda, nucleo.unidades[i].nombre));
    }

    // Paddocks and contour lines, for the look of a map.
    p.save();
    // The clip keeps paddocks and contours inside the band area between the two strips.
    p.setClipRect(QRectF(0, kArriba, kLado, kAbajo - kArriba));
    p.setPen(QPen(QColor(255, 255, 255, 110), 1));
    // giro lies in [-0.15, 0.15), so vertical paddock lines slant by up to 45 pixels top to bottom
    // and horizontal ones by up to 18. Starting k at -4 adds lines outside the frame, so the slant
    // leaves no bare corner.
    const double giro = (Azar(semilla, 70) - 0.5) * 0.3;
    for (int k = -4; k < 16; ++k) {
        p.drawLine(QPointF(k * 32, kArriba), QPointF(k * 32 + giro * 300, kAbajo));
        p.drawLine(QPointF(0, kArriba + k * 30), QPointF(kLado, kArriba + k * 30 + giro * 120));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x8c, 0x7a, 0x55, 90), 1, Qt::DashLine));
    for (int j = 0; j < total; ++j) {
        // Each band gets two dashed contours, at one third and two thirds of the way from its
        // upper border to its lower one.
        for (double f : { 0.33, 0.66 }) {
            QPainterPath curva;
            for (double x = 0; x <= kLado; x += kPaso) {
                const double y
                    = Borde(semilla, j, total, x) + f * (Borde(semilla, j + 1, total, x) - Borde(semilla, j, total, x));
                if (x == 0)
                    curva.moveTo(x, y);
                else
                    curva.lineTo(x, y);
            }
            p.drawPath(curva);
        }
    }
    p.restore();

    // The stream runs along the lowest ground.
    QPainterPath arroyo;
    for (double x = 0; x <= kLado; x += kPaso) {
        // The stream takes 35% of the last band's upper border and 65% of the bottom edge, which
        // puts it in the lowest band near its foot; a border at 248 gives 86.8 + 209.3 = 296.1,
        // plus up to 6 of wave.
        const double y = Borde(semilla, total - 1, total, x) * 0.35 + kAbajo * 0.65 + 6 * Onda(semilla, 80, x / kLado);
        if (x == 0)
            arroyo.moveTo(x, y);
        else
            arroyo.lineTo(x, y);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x3d, 0x85, 0xc6), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arroyo);

    p.setPen(QPen(QColor(0x5a, 0x4a, 0x2a), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Outlines are drawn after the fills, decorations and stream, so they stay on top.
    for (const QPolygonF &banda : bandas)
        p.drawPolygon(banda);

    for (int i = 0; i < bandas.size(); ++i) {
        const double xm = kLado / 2.0;
        // Each label sits at mid-width, halfway between its band's two borders there, wrapped to
        // 310 pixels.
        const double ym = (Borde(semilla, i, total, xm) + Borde(semilla, i + 1, total, xm)) / 2;
        p.setFont(Fuente(10.5, true));
        RotuloCentrado(p, QPointF(xm, ym), kLado - 40, nucleo.unidades[i].nombre, QColor(0x2b, 0x22, 0x10));
    }

    // The town: a hint, never a choice.
    const int diametro = 14;
    // The town's x lies in [40, 190), just below the title strip; the rounded integer box of its
    // circle is what the hint line records.
    const double xPueblo = 40 + 150 * Azar(semilla, 90);
    const double yPueblo = kArriba + 14;
    const int izq = int(std::lround(xPueblo)), arr = int(std::lround(yPueblo));
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(QColor(0xc0, 0x39, 0x2b));
    p.drawEllipse(QRectF(izq, arr, diametro, diametro));
    p.setFont(Fuente(8, true));
    TextoConHalo(p, QRectF(izq + diametro + 4, arr - 1, 160, diametro + 2), Qt::AlignVCenter | Qt::AlignLeft,
        nucleo.nombre, QColor(0x7a, 0x1e, 0x14));
    // ComprobarDescripcion accepts this hint only with both the '*' prefix and esPista true.
    lineas.append(LineaCirculo(izq, arr, diametro, QStringLiteral("*Localidad de ") + nucleo.nombre, true));

    FlechaNorte(p, QPointF(kLado - 22, kArriba + 12), 30);

    // Title and legend strips.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2f, 0x5d, 0x3a));
    p.drawRect(QRectF(0, 0, kLado, kArriba));
    p.setFont(Fuente(11, true));
    p.setPen(Qt::white);
    p.drawText(
        QRectF(8, 0, kLado - 16, kArriba), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Núcleo ") + nucleo.nombre);
    // The legend strip spans y 322 to 350 and is recorded as the hint line r,0,322,350,350.
    const QRect pie(0, int(kAbajo), kLado, kLado - int(kAbajo));
    p.setBrush(QColor(0xfb, 0xfb, 0xf5));
    p.setPen(QPen(QColor(0x5a, 0x4a, 0x2a), 1));
    p.drawRect(QRectF(pie).adjusted(0.5, 0.5, -0.5, -0.5));
    p.setFont(Fuente(8));
    p.setPen(QColor(0x2b, 0x22, 0x10));
    p.drawText(QRectF(8, pie.top(), 230, pie.height()), Qt::AlignVCenter | Qt::AlignLeft,
        QStringLiteral("Clic sobre una unidad de paisaje"));
    const double xe = 255, ye = pie.top() + 18;
    p.setPen(QPen(QColor(40, 40, 40), 1));
    // The scale bar has two 25-pixel segments, dark then white.
    for (int i = 0; i < 2; ++i) {
        p.setBrush(i % 2 ? Qt::white : QColor(40, 40, 40));
        p.drawRect(QRectF(xe + i * 25, ye - 4, 25, 4));
    }
    p.drawText(QRectF(xe - 2, pie.top() + 1, 70, 12), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("0       2 km"));
    lineas.append(
        LineaRectangulo(pie, QStringLiteral("*Haga clic sobre una unidad de paisaje para ver su perfil"), true));
    p.end();

    // The PNG is saved first, so a failed save throws before the .map is written.
    if (!imagen.save(carpeta + QLatin1Char('/') + nucleo.imagen + QStringLiteral(".png")))
        throw std::runtime_error(QStringLiteral("no se puede escribir %1.png").arg(nucleo.imagen).toStdString());
    EscribirMapa(carpeta + QLatin1Char('/') + nucleo.imagen + QStringLiteral(".map"), lineas);
}

} // namespace makemaps
