/*
 * Draws the schematic soil profile of one landscape unit and writes it as a BMP plus a .map with
 * one polygon line per position. Superficie turns the position count into a surface curve that
 * every layer, the water table, the crop strokes and the position shapes are sampled from. Its
 * jitter and wave come from a seed built from the unit's picture name, so the same unit always
 * gives the same drawing.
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

constexpr int kAncho = 780;
constexpr int kAlto = 145;
constexpr double kMargen = 10;
constexpr double kFondo = 140; // base of the section
constexpr double kCima = 50; // surface at the top of the slope
constexpr double kValle = 104; // surface at its foot

class Superficie {
public:
    Superficie(const QString &semilla, int posiciones) : m_semilla(semilla), m_n(posiciones)
    {
        for (int i = 0; i < m_n; ++i) {
            // Levels run evenly from kCima to kValle; with n = 3, t is 0, 0.5 and 1, giving 50, 77
            // and 104. A single position sits at t = 0.3, which is 66.2. Only interior positions
            // get the ±3 jitter, so both ends stay at their fixed levels.
            const double t = m_n == 1 ? 0.3 : double(i) / (m_n - 1);
            m_alturas.append(
                kCima + (kValle - kCima) * t + (i > 0 && i + 1 < m_n ? 6 * (Azar(semilla, 20, i) - 0.5) : 0));
        }
    }

    // Equal slices of the width inside the margins; with n = 4 each is 190 px, borders fall at 10,
    // 200, 390, 580 and 770, and centres at 105, 295 and so on.
    double ancho() const { return (kAncho - 2 * kMargen) / m_n; }
    double borde(int i) const { return std::round(kMargen + i * ancho()); }
    double centro(int i) const { return kMargen + (i + 0.5) * ancho(); }

    // The surface falls from each position's level to the next one's with a
    // smooth step, flat at the top of the slope and at its foot.
    double y(double x) const
    {
        double valor;
        if (x <= centro(0)) {
            valor = m_alturas.first();
        } else if (x >= centro(m_n - 1)) {
            valor = m_alturas.last();
        } else {
            // Clamping to m_n - 2 keeps i + 1 in range at the last centre. With one position both
            // outer branches cover every x, so this branch is never reached.
            const int i = std::min(m_n - 2, int((x - centro(0)) / ancho()));
            const double s = (x - centro(i)) / ancho();
            // The half cosine gives zero slope at each centre, so the surface is flat over the
            // middle of every position.
            valor = m_alturas[i] + (m_alturas[i + 1] - m_alturas[i]) * (1 - std::cos(M_PI * s)) / 2;
        }
        return valor + 1.5 * Onda(m_semilla, 30, x / kAncho);
    }

private:
    QString m_semilla;
    int m_n;
    QList<double> m_alturas;
};

// The top edge runs left to right at depth desde and the bottom edge back right to left at depth
// hasta, closing one band. Both are capped at kFondo, so the band never goes below the base.
QPolygonF Estrato(const Superficie &s, double desde, double hasta)
{
    QPolygonF p;
    for (double x = 0; x <= kAncho; x += 4)
        p << QPointF(x, std::min(kFondo, s.y(x) + desde));
    for (double x = kAncho; x >= 0; x -= 4)
        p << QPointF(x, std::min(kFondo, s.y(x) + hasta));
    return p;
}

} // namespace

QStringList PosicionesPorDefecto(int n)
{
    switch (n) {
    case 1:
        return { QStringLiteral("Loma") };
    case 2:
        return { QStringLiteral("Loma"), QStringLiteral("Bajo") };
    case 3:
        return { QStringLiteral("Loma"), QStringLiteral("Media loma"), QStringLiteral("Bajo") };
    case 4:
        return { QStringLiteral("Loma"), QStringLiteral("Media loma"), QStringLiteral("Pendiente"),
            QStringLiteral("Bajo") };
    default: {
        QStringList textos { QStringLiteral("Loma alta"), QStringLiteral("Loma"), QStringLiteral("Media loma alta"),
            QStringLiteral("Media loma") };
        // The first added text is "Pendiente 1", because the list already holds four entries. With
        // n = 5 nothing is added, and the trim keeps "Loma alta", "Loma" and "Media loma alta".
        while (textos.size() < n - 2)
            textos.append(QStringLiteral("Pendiente %1").arg(textos.size() - 3));
        textos = textos.mid(0, n - 2);
        textos << QStringLiteral("Pie de loma") << QStringLiteral("Bajo");
        return textos;
    }
    }
}

void DibujarPerfil(const Unidad &unidad, const QString &carpeta)
{
    const int n = int(unidad.posiciones.size());
    if (n == 0)
        throw std::runtime_error(QStringLiteral("la unidad %1 no tiene posiciones").arg(unidad.nombre).toStdString());
    const QString semilla = QStringLiteral("perfil/") + unidad.imagen;
    const Superficie s(semilla, n);

    QImage imagen(kAncho, kAlto, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Horizons: A, B and the parent material down to the base.
    p.setPen(Qt::NoPen);
    // Each layer is painted over the deeper one, leaving bands 0–12, 12–30 and 30 down to the
    // base.
    p.setBrush(QColor(0xd8, 0xbf, 0x8e));
    p.drawPolygon(Estrato(s, 0, kFondo));
    p.setBrush(QColor(0xa8, 0x77, 0x48));
    p.drawPolygon(Estrato(s, 0, 30));
    p.setBrush(QColor(0x6e, 0x4c, 0x2e));
    p.drawPolygon(Estrato(s, 0, 12));

    // Water table, rising towards the foot of the slope.
    QPainterPath napa;
    for (double x = 0; x <= kAncho; x += 6) {
        const double t = x / kAncho;
        // The line rises from 134 at the left to 102 at the right. It is held at least 8 px below
        // the surface and no lower than 138.
        const double y = std::min(kFondo - 2, std::max(s.y(x) + 8, kFondo - 6 - t * t * (kFondo - kValle - 4)));
        if (x == 0)
            napa.moveTo(x, y);
        else
            napa.lineTo(x, y);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x2e, 0x7d, 0xc9), 1.5, Qt::DashLine));
    p.drawPath(napa);
    p.setFont(Fuente(7));
    p.setPen(QColor(0x2e, 0x7d, 0xc9));
    p.drawText(QRectF(kAncho - 60, kFondo - 14, 50, 12), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("napa"));

    // The crop on the surface.
    p.setPen(QPen(QColor(0x5d, 0x8c, 0x2f), 1.2));
    for (double x = 3; x < kAncho; x += 7) {
        const double y = s.y(x);
        p.drawLine(QPointF(x, y), QPointF(x - 1.5, y - 5 - 2 * Azar(semilla, 40, int(x))));
    }
    QPainterPath perfil;
    for (double x = 0; x <= kAncho; x += 4) {
        if (x == 0)
            perfil.moveTo(x, s.y(x));
        else
            perfil.lineTo(x, s.y(x));
    }
    p.setPen(QPen(QColor(0x3b, 0x2a, 0x18), 2));
    p.drawPath(perfil);

    // Limits between positions.
    p.setPen(QPen(QColor(90, 90, 90), 1, Qt::DashLine));
    for (int i = 1; i < n; ++i)
        p.drawLine(QPointF(s.borde(i) + 0.5, 4), QPointF(s.borde(i) + 0.5, kFondo));

    QStringList lineas;
    for (int i = 0; i < n; ++i) {
        const double x0 = s.borde(i), x1 = s.borde(i + 1);
        QPolygonF forma;
        QList<double> xs { x0 };
        // The top edge is sampled at both borders and at every multiple of 10 in between, so
        // neighbouring shapes share their edge points. It follows the surface 42 px higher, but
        // never above y = 2.
        for (double x = std::ceil(x0 / 10) * 10; x < x1; x += 10)
            if (x > x0)
                xs.append(x);
        xs.append(x1);
        for (double x : xs)
            forma << QPointF(x, std::max(2.0, std::round(s.y(x) - 42)));
        forma << QPointF(x1, kFondo) << QPointF(x0, kFondo);
        // Shapes are appended in position order, so line i of the .map is position i.
        lineas.append(LineaPoligono(forma, unidad.posiciones[i]));

        const double yc = s.y(s.centro(i));
        p.setFont(Fuente(8.5, true));
        TextoConHalo(p, QRectF(x0 + 2, yc - 38, x1 - x0 - 4, 28), Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap,
            unidad.posiciones[i], QColor(0x20, 0x20, 0x20));
        p.setFont(Fuente(8, true));
        TextoConHalo(p, QRectF(s.centro(i) - 10, yc + 14, 20, 14), Qt::AlignCenter, QString::number(i + 1), Qt::white,
            QColor(0x4a, 0x32, 0x1c));
    }

    p.setFont(Fuente(7));
    p.setPen(QColor(110, 110, 110));
    p.drawText(QRectF(kAncho - 260, 2, 252, 12), Qt::AlignRight | Qt::AlignVCenter,
        QStringLiteral("Perfil esquemático, escala vertical exagerada"));
    p.end();

    const QString base = carpeta + QLatin1Char('/') + unidad.imagen;
    // The image is saved as a 24-bit BMP. The .map is written only after the picture has been
    // saved.
    if (!imagen.convertToFormat(QImage::Format_RGB888).save(base + QStringLiteral(".bmp"), "BMP"))
        throw std::runtime_error(QStringLiteral("no se puede escribir %1.bmp").arg(unidad.imagen).toStdString());
    EscribirMapa(base + QStringLiteral(".map"), lineas);
}

} // namespace makemaps
