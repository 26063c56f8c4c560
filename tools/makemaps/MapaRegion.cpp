/*
 * Draws the 760 by 470 map of a region with one cell per nucleus, and writes it as a PNG plus a
 * .map file with one polygon per nucleus. Particion splits a fixed area into rows of cells; their
 * shared borders are wavy but built from identical vertices on both sides. Cells are taken row by
 * row, left to right, and cell i is paired with nucleus i for its fill, outline, town marker,
 * label and .map line. River, roads, title, legend, north arrow and scale are drawn around the
 * cells but add no .map lines. Randomness comes from Azar and Onda seeded with "region/" plus the
 * image name, so the output is reproducible.
 */
#include "Comun.h"
#include "Mapas.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace makemaps {

namespace {

constexpr int kAncho = 760;
constexpr int kAlto = 470;
// Where the nuclei lie; the right side keeps the legend, and its top stays
// plain because the window lays the nucleus thumbnail over it.
const QRectF kArea(20, 50, 510, 395);
// Spacing of the common grid of cut points along the horizontal borders, and of the samples on the
// vertical edges.
constexpr double kPaso = 8;

// A partition of the area into cells with wavy shared borders, row by row.
class Particion {
public:
    Particion(const QString &semilla, int cantidad) : m_semilla(semilla)
    {
        // The row count keeps cells near square: with an area of 510 by 395, 5 nuclei give sqrt(5
        // × 0.775) ≈ 1.97, which rounds to 2 rows.
        const int filas = std::max(1, int(std::lround(std::sqrt(cantidad * kArea.height() / kArea.width()))));
        for (int f = 0; f < filas; ++f)
            m_celdasPorFila.append(cantidad / filas + (f < cantidad % filas ? 1 : 0));
        for (int f = 0; f < filas; ++f) {
            QList<double> xs;
            const int k = m_celdasPorFila[f];
            for (int c = 0; c <= k; ++c) {
                // Column edges start evenly spaced. The two outer edges stay at the area's left
                // and right, inner edges move by up to an eighth of a cell width either way, and
                // all are rounded.
                double x = kArea.left() + c * kArea.width() / k;
                if (c > 0 && c < k)
                    x += (Azar(semilla, 300 + f, c) - 0.5) * 0.25 * kArea.width() / k;
                xs.append(std::round(x));
            }
            m_columnas.append(xs);
        }
    }

    int filas() const { return int(m_celdasPorFila.size()); }
    int celdas(int fila) const { return m_celdasPorFila[fila]; }

    QPolygonF celda(int fila, int columna) const
    {
        // A cell is bounded by column edges columna and columna + 1 of its row, and by horizontal
        // borders fila and fila + 1.
        const double xl = m_columnas[fila][columna];
        const double xr = m_columnas[fila][columna + 1];
        QPolygonF p;
        // The ring runs clockwise on screen: top border left to right, right edge downward, bottom
        // border right to left, left edge upward.
        const QList<double> arriba = Cortes(fila, xl, xr);
        for (double x : arriba)
            p << QPointF(x, Horizontal(fila, x));
        const QPolygonF derecha = Vertical(fila, columna + 1);
        // The first and last points of each vertical edge are skipped because they repeat corners
        // already given by the horizontal cuts.
        for (qsizetype i = 1; i + 1 < derecha.size(); ++i)
            p << derecha[i];
        const QList<double> abajo = Cortes(fila + 1, xl, xr);
        for (auto it = abajo.crbegin(); it != abajo.crend(); ++it)
            p << QPointF(*it, Horizontal(fila + 1, *it));
        const QPolygonF izquierda = Vertical(fila, columna);
        for (qsizetype i = izquierda.size() - 2; i >= 1; --i)
            p << izquierda[i];
        for (QPointF &q : p)
            q = QPointF(std::round(q.x()), std::round(q.y()));
        return p;
    }

private:
    double Horizontal(int borde, double x) const
    {
        // Border borde lies at an even fraction of the area height; the outer top and bottom
        // borders wave by at most 7, inner ones by at most 16.
        const double y = kArea.top() + borde * kArea.height() / filas();
        const bool exterior = borde == 0 || borde == filas();
        return y + (exterior ? 7 : 16) * Onda(m_semilla, 100 + borde, (x - kArea.left()) / kArea.width());
    }

    // The x where border `borde` is cut: a common grid plus the column
    // corners of the rows above and below, so that neighbours share vertices.
    QList<double> Cortes(int borde, double xl, double xr) const
    {
        // Take a cell spanning x 190 to 360 whose row below has a column at 275: 275 is added
        // here, so the upper cell's bottom edge holds the same corner from which the lower cells
        // start.
        QList<double> xs { xl, xr };
        for (double x = kArea.left(); x <= kArea.right(); x += kPaso)
            if (x > xl && x < xr)
                xs.append(x);
        for (int f : { borde - 1, borde })
            if (f >= 0 && f < filas())
                for (double x : m_columnas[f])
                    if (x > xl && x < xr)
                        xs.append(x);
        std::sort(xs.begin(), xs.end());
        // unique only works on sorted input; it drops repeats such as a column edge that falls on
        // the grid.
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        return xs;
    }

    QPolygonF Vertical(int fila, int columna) const
    {
        const double x0 = m_columnas[fila][columna];
        const double y0 = Horizontal(fila, x0);
        const double y1 = Horizontal(fila + 1, x0);
        const bool exterior = columna == 0 || columna == celdas(fila);
        // At least two steps give every edge an interior point.
        const int pasos = std::max(2, int((y1 - y0) / kPaso));
        QPolygonF p;
        for (int i = 0; i <= pasos; ++i) {
            const double t = double(i) / pasos;
            const double x
                = x0 + (exterior ? 6 : 14) * Onda(m_semilla, 200 + fila * 16 + columna, t) * std::sin(M_PI * t);
            p << QPointF(x, y0 + t * (y1 - y0));
        }
        return p;
    }

    // Next to the seed, m_celdasPorFila holds the cell count of each row and m_columnas holds each
    // row's celdas(f) + 1 column edges.
    QString m_semilla;
    QList<int> m_celdasPorFila;
    QList<QList<double>> m_columnas;
};

QPointF Centroide(const QPolygonF &p)
{
    // Shoelace sums: a ends as twice the signed area, so dividing the weighted sums by 3a gives
    // the centroid for either winding.
    double a = 0, cx = 0, cy = 0;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QPointF &u = p[i];
        const QPointF &v = p[(i + 1) % p.size()];
        const double cruz = u.x() * v.y() - v.x() * u.y();
        a += cruz;
        cx += (u.x() + v.x()) * cruz;
        cy += (u.y() + v.y()) * cruz;
    }
    // A polygon with no area falls back to the centre of its bounding box.
    if (std::abs(a) < 1e-9)
        return p.boundingRect().center();
    return QPointF(cx / (3 * a), cy / (3 * a));
}

} // namespace

void DibujarRegion(const Region &region, const QString &carpeta)
{
    // The check comes before anything is drawn or written.
    if (region.nucleos.isEmpty())
        throw std::runtime_error(QStringLiteral("la región %1 no tiene núcleos").arg(region.nombre).toStdString());
    const QString semilla = QStringLiteral("region/") + region.imagen;
    QImage imagen(kAncho, kAlto, QImage::Format_RGB32);
    imagen.fill(QColor(0xe6, 0xec, 0xe0));
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Graticule of the surrounding land.
    p.setPen(QPen(QColor(0xd3, 0xdb, 0xcc), 1));
    // Grid lines fall every 60 pixels, starting below the 34-pixel title strip.
    for (int x = 0; x < kAncho; x += 60)
        p.drawLine(x, 34, x, kAlto);
    for (int y = 34; y < kAlto; y += 60)
        p.drawLine(0, y, kAncho, y);

    // The cell count equals the nucleus count, so celdas and region.nucleos line up by index.
    const Particion particion(semilla, int(region.nucleos.size()));
    QList<QPolygonF> celdas;
    for (int f = 0; f < particion.filas(); ++f)
        for (int c = 0; c < particion.celdas(f); ++c)
            celdas.append(particion.celda(f, c));

    QStringList lineas;
    for (int i = 0; i < celdas.size(); ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(ColorRelleno(i));
        p.drawPolygon(celdas[i]);
        lineas.append(LineaPoligono(celdas[i], region.nucleos[i].nombre));
    }

    // A river across the region and the roads between the towns: orientation,
    // not shapes.
    QPainterPath rio;
    for (int i = 0; i <= 60; ++i) {
        const double t = i / 60.0;
        // 61 points run from 10 pixels left of the area to 10 pixels right of it, sloping from 15%
        // to 85% of its height with a wave of up to 22.
        const QPointF q(kArea.left() - 10 + t * (kArea.width() + 20),
            kArea.top() + kArea.height() * (0.15 + 0.7 * t) + 22 * Onda(semilla, 7, t));
        if (i == 0)
            rio.moveTo(q);
        else
            rio.lineTo(q);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x4a, 0x8f, 0xc9), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(rio);

    QList<QPointF> pueblos;
    for (int i = 0; i < celdas.size(); ++i) {
        const QPointF c = Centroide(celdas[i]);
        // Each town sits 12 to 28 pixels left of the cell centroid and 18 to 26 below it, leaving
        // room for the name placed 18 above the centroid.
        pueblos.append(c + QPointF(-28 + 16 * Azar(semilla, 400, i), 18 + 8 * Azar(semilla, 401, i)));
    }
    // Roads join the towns in cell order, each drawn as a wide brown stroke with a thin light
    // stroke over it.
    for (int i = 0; i + 1 < pueblos.size(); ++i) {
        p.setPen(QPen(QColor(0x8a, 0x6d, 0x4b), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(pueblos[i], pueblos[i + 1]);
        p.setPen(QPen(QColor(0xf4, 0xe9, 0xc8), 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(pueblos[i], pueblos[i + 1]);
    }

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x35, 0x52, 0x3a), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Outlines are drawn after the river and roads, so cell borders cross over them.
    for (const QPolygonF &celda : celdas)
        p.drawPolygon(celda);

    for (int i = 0; i < celdas.size(); ++i) {
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(Qt::white);
        p.drawEllipse(pueblos[i], 4.5, 4.5);
        p.setBrush(Qt::black);
        p.drawEllipse(pueblos[i], 1.8, 1.8);
        const QPointF c = Centroide(celdas[i]);
        p.setFont(Fuente(14, true));
        // The wrap width is the cell's bounding width less 20, capped at 230.
        RotuloCentrado(p, QPointF(c.x(), c.y() - 18), std::min(230.0, celdas[i].boundingRect().width() - 20),
            region.nucleos[i].nombre, QColor(0x1e, 0x2e, 0x20));
    }

    // Title, legend, north arrow and scale.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2f, 0x5d, 0x3a));
    p.drawRect(0, 0, kAncho, 34);
    p.setFont(Fuente(14, true));
    p.setPen(Qt::white);
    p.drawText(
        QRectF(14, 0, kAncho - 28, 34), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Región ") + region.nombre);

    // The legend grows by 24 per nucleus; for 5 nuclei it is 184 tall and reaches y 446.
    const QRectF leyenda(552, 262, 194, 24 + 24 * region.nucleos.size() + 40);
    p.setPen(QPen(QColor(0x5b, 0x6b, 0x5c), 1));
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(leyenda, 6, 6);
    p.setFont(Fuente(10, true));
    p.setPen(QColor(0x1e, 0x2e, 0x20));
    p.drawText(QRectF(leyenda.left() + 10, leyenda.top() + 4, 150, 20), Qt::AlignVCenter, QStringLiteral("Núcleos"));
    p.setFont(Fuente(9));
    for (int i = 0; i < region.nucleos.size(); ++i) {
        const QRectF muestra(leyenda.left() + 10, leyenda.top() + 28 + 24 * i, 22, 16);
        p.setPen(QPen(QColor(0x35, 0x52, 0x3a), 1.2));
        p.setBrush(ColorRelleno(i));
        p.drawRect(muestra);
        p.setPen(QColor(0x1e, 0x2e, 0x20));
        p.drawText(QRectF(muestra.right() + 8, muestra.top() - 2, 140, 20), Qt::AlignVCenter,
            p.fontMetrics().elidedText(region.nucleos[i].nombre, Qt::ElideRight, 140));
    }
    // pie is the y just below the last nucleus entry, where the river and road samples are drawn
    // 20 apart.
    const double pie = leyenda.top() + 28 + 24 * region.nucleos.size();
    p.setPen(QPen(QColor(0x4a, 0x8f, 0xc9), 3));
    p.drawLine(QPointF(leyenda.left() + 10, pie + 8), QPointF(leyenda.left() + 32, pie + 8));
    p.setPen(QColor(0x1e, 0x2e, 0x20));
    p.drawText(QRectF(leyenda.left() + 40, pie - 2, 140, 20), Qt::AlignVCenter, QStringLiteral("Río o arroyo"));
    p.setPen(QPen(QColor(0x8a, 0x6d, 0x4b), 4));
    p.drawLine(QPointF(leyenda.left() + 10, pie + 28), QPointF(leyenda.left() + 32, pie + 28));
    p.setPen(QColor(0x1e, 0x2e, 0x20));
    p.drawText(QRectF(leyenda.left() + 40, pie + 18, 140, 20), Qt::AlignVCenter, QStringLiteral("Ruta"));

    // The arrow's tip goes 16 below the legend but no lower than 418; for 5 nuclei, 462 is clamped
    // to 418.
    FlechaNorte(p, QPointF(leyenda.right() - 28, std::min(leyenda.bottom() + 16, kAlto - 52.0)), 40);

    const double xe = 30, ye = kAlto - 14;
    p.setPen(QPen(QColor(40, 40, 40), 1));
    // Four alternating 30-pixel segments make a 120-pixel bar, labelled 0 at its start and 40 km
    // just past its end.
    for (int i = 0; i < 4; ++i) {
        p.setBrush(i % 2 ? Qt::white : QColor(40, 40, 40));
        p.drawRect(QRectF(xe + i * 30, ye - 5, 30, 5));
    }
    p.setFont(Fuente(8));
    p.drawText(QRectF(xe + 125, ye - 12, 60, 14), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("40 km"));
    p.drawText(QRectF(xe - 6, ye - 20, 12, 14), Qt::AlignCenter, QStringLiteral("0"));

    p.setFont(Fuente(9, false));
    TextoConHalo(p, QRectF(200, kAlto - 22, 340, 18), Qt::AlignRight | Qt::AlignVCenter,
        QStringLiteral("Haga clic sobre un núcleo para elegirlo"), QColor(0x35, 0x52, 0x3a));
    p.end();

    // The PNG is saved before the .map, so a failed save throws before the .map is written.
    if (!imagen.save(carpeta + QLatin1Char('/') + region.imagen + QStringLiteral(".png")))
        throw std::runtime_error(QStringLiteral("no se puede escribir %1.png").arg(region.imagen).toStdString());
    EscribirMapa(carpeta + QLatin1Char('/') + region.imagen + QStringLiteral(".map"), lineas);
}

} // namespace makemaps
