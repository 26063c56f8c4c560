/*
 * Paints the program's start image: a backdrop with a vertical gradient, the logo of three ears
 * over furrows, the title, a rounded button labelled with its text for each rectangle of kBotones,
 * and a tagline. Dibujar creates a fresh kAncho by kAlto image and a painter on it, and paints the
 * layers in order, each over the one before. The painter is passed to DibujarLogo and
 * DibujarBoton, which change its pen, font and brush. DibujarLogo saves and restores the painter's
 * state, so whatever the caller set stays in place afterwards.
 */
#include "Fondo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace fondo {

namespace {

void DibujarBoton(QPainter &p, const QRect &r, const QString &texto)
{
    QLinearGradient verde(r.topLeft(), r.bottomLeft());
    verde.setColorAt(0, QColor(0x6c, 0xc0, 0x4a));
    verde.setColorAt(1, QColor(0x2e, 0x7d, 0x32));
    QPainterPath forma;
    // The outline is inset by one pixel on each side so that the two-pixel pen stays inside r.
    forma.addRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 14, 14);
    p.fillPath(forma, verde);
    p.setPen(QPen(QColor(0x1b, 0x5e, 0x20), 2));
    p.drawPath(forma);
    QFont f(QStringLiteral("DejaVu Sans"), 15, QFont::Bold);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, texto);
}

} // namespace

void DibujarLogo(QPainter &p, const QPointF &centro)
{
    // Three wheat ears over furrows: the product's mark.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x8a, 0x6a, 0x1e), 3));
    for (int i = -1; i <= 1; ++i) {
        // Stalks fan out because a tip's offset grows faster than its base's: for i = 1 the stalk
        // runs from (38, 70) to (52, -70) around the centre.
        const QPointF base = centro + QPointF(i * 38, 70);
        const QPointF punta = centro + QPointF(i * 52, -70);
        p.drawLine(base, punta);
        for (int g = 0; g < 6; ++g) {
            // Grains sit from 45% to 90% of the way from base to tip: g = 5 gives 0.45 + 5 × 0.09
            // = 0.90.
            const QPointF sobre = base + (punta - base) * (0.45 + g * 0.09);
            QPainterPath grano;
            grano.addEllipse(sobre + QPointF(-9, 0), 8, 4);
            grano.addEllipse(sobre + QPointF(9, 0), 8, 4);
            p.fillPath(grano, QColor(0xd9, 0xa4, 0x2b));
        }
    }
    p.setPen(QPen(QColor(0x5b, 0x3a, 0x1a), 4));
    for (int i = 0; i < 3; ++i)
        p.drawArc(QRectF(centro.x() - 120, centro.y() + 60 + i * 14, 240, 40), 20 * 16, 140 * 16);
    p.restore();
}

QImage Dibujar()
{
    QImage imagen(kAncho, kAlto, QImage::Format_RGB32);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient cielo(0, 0, 0, kAlto);
    cielo.setColorAt(0, QColor(0xf4, 0xf9, 0xee));
    cielo.setColorAt(1, QColor(0xdc, 0xec, 0xd0));
    p.fillRect(imagen.rect(), cielo);
    DibujarLogo(p, QPointF(512, 150));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 40, QFont::Bold));
    p.setPen(QColor(0x1e, 0x5a, 0x1e));
    p.drawText(QRect(0, 262, kAncho, 60), Qt::AlignCenter, QStringLiteral("Surcador 2"));

    const char *textos[] = { "Nuevo análisis", "Análisis anteriores", "Importar núcleos", "Sistema" };
    for (size_t i = 0; i < kBotones.size(); ++i)
        DibujarBoton(p, kBotones[i], QString::fromUtf8(textos[i]));

    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 12, QFont::Normal, true));
    p.setPen(QColor(0x33, 0x4d, 0x33));
    p.drawText(QRect(0, 440, kAncho, 30), Qt::AlignCenter,
        QStringLiteral("Ayuda para decidir la fertilización nitrogenada del trigo según el ambiente y la economía"));
    return imagen;
}

} // namespace fondo
