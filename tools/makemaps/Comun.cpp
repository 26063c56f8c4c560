/*
 * Supplies the shared pieces of the map generator: seeded pseudo-random values and smooth waves
 * that depend only on a seed string and integers, the text of the .map shape lines with a check on
 * their descriptions, the .map file writer, and small painting helpers for fonts, haloed text, a
 * north arrow and fill colours. Azar feeds Onda, and both feed the map drawers, so the same seed
 * gives the same picture and the same coordinates on every run.
 */
#include "Comun.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <stdexcept>

namespace makemaps {

namespace {

quint64 Mezclar(quint64 x)
{
    // splitmix64 finaliser.
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

quint64 Huella(const QString &texto)
{
    // FNV-1a over the UTF-8 bytes.
    quint64 h = 0xcbf29ce484222325ULL;
    for (const char c : texto.toUtf8()) {
        // Casting to quint8 first stops bytes above 0x7F from being sign-extended where char is
        // signed, which would change the hash.
        h ^= quint8(c);
        h *= 0x100000001b3ULL;
    }
    return h;
}

void ComprobarDescripcion(const QString &descripcion, bool esPista)
{
    // toInt sets numero only when the whole text parses as an integer, so "12" is rejected while
    // "12a" passes.
    bool numero = false;
    descripcion.toInt(&numero);
    // The '*' test must agree with esPista: "*Localidad de X" passes only as a hint and "Vega"
    // only as a non-hint. A comma would split the field and a line break would end the record.
    if (descripcion.isEmpty() || descripcion.contains(QLatin1Char(',')) || numero
        || descripcion.contains(QLatin1Char('\n')) || descripcion.contains(QLatin1Char('\r'))
        || descripcion.startsWith(QLatin1Char('*')) != esPista)
        throw std::runtime_error(
            QStringLiteral("\"%1\" no puede ser la descripción de una forma de mapa").arg(descripcion).toStdString());
}

} // namespace

double Azar(const QString &semilla, int a, int b)
{
    // a and b are packed into one 64-bit word (a high, b low) and mixed, then XORed with the
    // seed's hash and mixed again, so changing any one argument changes the result.
    const quint64 x = Mezclar(Huella(semilla) ^ Mezclar(quint64(quint32(a)) << 32 | quint32(b)));
    // Keeping the top 53 bits and dividing by 2^53 gives a multiple of 2^-53 that a double holds
    // exactly; the largest is 1 - 2^-53, so the result stays below 1.
    return double(x >> 11) / double(1ULL << 53);
}

double Onda(const QString &semilla, int canal, double t)
{
    double suma = 0;
    double peso = 0;
    // Three harmonics with amplitudes 1, 1/2 and 1/3; their weight sum of 1.833 bounds |suma|, so
    // the division keeps the result within [-1, 1].
    for (int k = 1; k <= 3; ++k) {
        const double fase = 2 * M_PI * Azar(semilla, canal, k);
        // Harmonic k takes a frequency in [1.5k, 1.5k + 2), so k = 2 gives 3 to 5 cycles over t in
        // [0, 1]. Phases use arguments (canal, k) and frequencies use (canal, 10 + k), so the two
        // never draw the same value.
        const double frecuencia = 1.5 * k + 2 * Azar(semilla, canal, 10 + k);
        suma += std::sin(2 * M_PI * frecuencia * t + fase) / k;
        peso += 1.0 / k;
    }
    return suma / peso;
}

QString LineaPoligono(const QPolygonF &puntos, const QString &descripcion, bool esPista)
{
    // Validation comes first, so an invalid description throws and no line is built.
    ComprobarDescripcion(descripcion, esPista);
    QStringList partes { QStringLiteral("p") };
    for (const QPointF &p : puntos)
        partes << QString::number(qRound(p.x())) << QString::number(qRound(p.y()));
    partes << descripcion;
    return partes.join(QLatin1Char(','));
}

QString LineaRectangulo(const QRect &r, const QString &descripcion, bool esPista)
{
    ComprobarDescripcion(descripcion, esPista);
    // The third and fourth numbers are left + width and top + height, the edge just past the
    // rectangle, not QRect::right() and bottom(), which are one less; a 350 by 28 rectangle at (0,
    // 322) becomes r,0,322,350,350,...
    return QStringLiteral("r,%1,%2,%3,%4,%5")
        .arg(r.left())
        .arg(r.top())
        .arg(r.left() + r.width())
        .arg(r.top() + r.height())
        .arg(descripcion);
}

QString LineaCirculo(int izquierda, int arriba, int diametro, const QString &descripcion, bool esPista)
{
    ComprobarDescripcion(descripcion, esPista);
    // Three numbers make a circle.
    return QStringLiteral("c,%1,%2,%3,%4").arg(izquierda).arg(arriba).arg(izquierda + diametro).arg(descripcion);
}

void EscribirMapa(const QString &archivo, const QStringList &lineas)
{
    QFile f(archivo);
    // Truncate drops any earlier contents; the file closes when f goes out of scope.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(QStringLiteral("no se puede escribir %1").arg(archivo).toStdString());
    f.write("\xEF\xBB\xBF");
    for (const QString &linea : lineas)
        f.write(linea.toUtf8() + "\r\n");
}

QFont Fuente(double puntos, bool negrita)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void TextoConHalo(
    QPainter &p, const QRectF &caja, int banderas, const QString &texto, const QColor &color, const QColor &halo)
{
    // save and restore hand the caller back its own pen after the halo and text colours.
    p.save();
    p.setPen(halo);
    // The halo is the text drawn eight times, each copy shifted one pixel in a different
    // direction; the real text then goes once on top in the main colour.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy)
                p.drawText(caja.translated(dx, dy), banderas, texto);
    p.setPen(color);
    p.drawText(caja, banderas, texto);
    p.restore();
}

void RotuloCentrado(QPainter &p, const QPointF &centro, double ancho, const QString &texto, const QColor &color)
{
    const int banderas = Qt::AlignCenter | Qt::TextWordWrap;
    // A measuring box 10000 pixels tall leaves the height free, so the measured height is that of
    // the text wrapped at ancho.
    const QRectF medida = p.fontMetrics().boundingRect(QRect(0, 0, int(ancho), 10000), banderas, texto);
    const QRectF caja(centro.x() - ancho / 2, centro.y() - medida.height() / 2, ancho, medida.height());
    // The box grows 2 pixels above and 2 below the measured height, so it stays centred on the
    // same point.
    TextoConHalo(p, caja.adjusted(0, -2, 0, 2), banderas, texto, color);
}

void FlechaNorte(QPainter &p, const QPointF &punta, double alto)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // For alto 30 the arrow is 13.5 wide, with its inner notch 21.6 below the tip. The left half
    // is filled dark, the right half white, and the N sits in a 30-wide box ending just above the
    // tip.
    const double ancho = alto * 0.45;
    const QPointF base(punta.x(), punta.y() + alto);
    const QPointF centro(punta.x(), punta.y() + alto * 0.72);
    QPolygonF izquierda { punta, QPointF(punta.x() - ancho / 2, base.y()), centro };
    QPolygonF derecha { punta, QPointF(punta.x() + ancho / 2, base.y()), centro };
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.setBrush(QColor(40, 40, 40));
    p.drawPolygon(izquierda);
    p.setBrush(Qt::white);
    p.drawPolygon(derecha);
    p.setFont(Fuente(alto * 0.32, true));
    TextoConHalo(
        p, QRectF(punta.x() - 15, punta.y() - alto * 0.6, 30, alto * 0.55), Qt::AlignCenter, QStringLiteral("N"));
    p.restore();
}

QColor ColorRelleno(int indice)
{
    static const QColor kPaleta[] = {
        QColor(0xf6, 0xd8, 0x8a),
        QColor(0xb9, 0xdc, 0x9a),
        QColor(0xf2, 0xb8, 0x9b),
        QColor(0xa9, 0xcf, 0xe3),
        QColor(0xd9, 0xc2, 0xe6),
        QColor(0xe8, 0xe0, 0x9c),
        QColor(0x9f, 0xd8, 0xc8),
        QColor(0xf0, 0xc2, 0xd4),
    };
    // The index wraps over the eight colours, so index 9 gets the same fill as index 1.
    return kPaleta[indice % int(std::size(kPaleta))];
}

} // namespace makemaps
