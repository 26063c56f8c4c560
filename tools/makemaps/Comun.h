#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

// Helpers shared by the three kinds of map: deterministic noise, the text of
// the shape lines and a few drawing pieces.
namespace makemaps {

// A value in [0, 1) that depends only on its arguments, so that every build
// draws the same maps (no process-seeded hash, no library distribution).
double Azar(const QString &semilla, int a, int b = 0);
// Smooth noise in [-1, 1] along t, made of a few sines whose phases come
// from the seed.
double Onda(const QString &semilla, int canal, double t);

// One shape line of the .map format. Throws std::runtime_error when the
// description cannot stand in a line: it would be cut at a comma, read as a
// number, or taken for a hint.
QString LineaPoligono(const QPolygonF &puntos, const QString &descripcion, bool esPista = false);
QString LineaRectangulo(const QRect &r, const QString &descripcion, bool esPista = false);
QString LineaCirculo(int izquierda, int arriba, int diametro, const QString &descripcion, bool esPista = false);

// Writes the lines as UTF-8 with a byte-order mark and CR LF line ends.
void EscribirMapa(const QString &archivo, const QStringList &lineas);

QFont Fuente(double puntos, bool negrita = false);
// Text with a white halo so that it reads over any fill.
void TextoConHalo(QPainter &p, const QRectF &caja, int banderas, const QString &texto,
    const QColor &color = QColor(20, 20, 20), const QColor &halo = Qt::white);
// Text wrapped within `ancho` and centred on the point, with a halo.
void RotuloCentrado(
    QPainter &p, const QPointF &centro, double ancho, const QString &texto, const QColor &color = QColor(20, 20, 20));
void FlechaNorte(QPainter &p, const QPointF &punta, double alto);
// Pastel fills that stay apart from each other, by index.
QColor ColorRelleno(int indice);

} // namespace makemaps
