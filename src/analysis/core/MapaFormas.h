#pragma once

#include <QList>
#include <QPainterPath>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The shape files (.map) laid over the map pictures: one shape per line, the
// line index being the shape's identity. A line reads
//   kind, separator, then comma-separated tokens, the text after the last comma
//   being the description unless it is a whole integer.
// "c" is an ellipse in the box Left,Top,Right,Bottom (a circle when Bottom is
// missing), "p" a polygon of x,y pairs, "r" a rectangle whose right and bottom
// edges lie outside. Any other kind is never hit. Nothing here raises an error
// for a malformed line: a token that is not an integer stands for kNoEntero.
namespace mapimg {

// What a missing or unreadable token stands for ($7FFFFFFF).
constexpr qint32 kNoEntero = 2147483647;
// A value at or above this ends a list of integers; as a description text it
// still counts as a description.
constexpr qint32 kFinLista = 2147483646;

// Cuts the next token off the front of the text (up to the first comma, or all
// of it) and returns it as an integer, kNoEntero when it does not convert.
qint32 GetNextInt(QString &texto);

// The whole text as a 32-bit integer: leading blanks and a sign allowed,
// trailing blanks not.
bool EsEntero(const QString &texto, qint32 *valor = nullptr);

struct Caja {
    qint64 izquierda = 0, arriba = 0, derecha = 0, abajo = 0;
};
// Four GetNextInt calls.
Caja StrToRect(QString texto);

struct Vertice {
    qint64 x = 0, y = 0;
    bool operator==(const Vertice &) const = default;
};
// Reads x,y pairs while the x read is below kFinLista; the y is taken whatever
// it holds, so an odd count of integers gives the last vertex y = kNoEntero.
QList<Vertice> StrToPoints(QString texto);

// One line, read once.
struct Forma {
    enum class Tipo { Ninguna, Elipse, Poligono, Rectangulo };
    Tipo tipo = Tipo::Ninguna;
    Caja caja; // ellipse and rectangle
    QList<Vertice> vertices; // polygon, held whole however many there are
    Caja limites; // polygon: the box around its vertices, to skip the winding test
    QString descripcion;

    // Whether the pixel (x, y) belongs to the shape.
    bool contiene(qint64 x, qint64 y) const;
    // The area of the shape in picture coordinates; empty for no shape.
    QPainterPath region() const;
};

Forma LeerForma(const QString &linea);

// The description of a line: the text after its last comma, empty when there
// is no comma or the text is an integer other than kFinLista.
QString DescripcionDe(const QString &linea);

// Hit test of one line, parsing it.
bool PtInMap(qint64 x, qint64 y, const QString &linea);
// Region of one line: empty for any other kind or an empty line.
QPainterPath MapToRegion(const QString &linea);

// Rewritten lines, as the map's SetDescription and OffsetMap store them.
QString ConDescripcion(const QString &linea, const QString &valor);
QString Desplazada(const QString &linea, qint32 dX, qint32 dY);

// A whole map: the lines as text and each one read into its shape. The hit
// test looks at the shapes from the last line back, so later lines lie on top.
class MapaFormas {
public:
    MapaFormas() = default;
    explicit MapaFormas(const QStringList &lineas) { setLineas(lineas); }

    void setLineas(const QStringList &lineas);
    void clear() { setLineas({}); }
    const QStringList &lineas() const { return m_lineas; }
    const QList<Forma> &formas() const { return m_formas; }
    int count() const { return int(m_lineas.size()); }

    // Index of the shape over the pixel, -1 for none.
    int getmap(qint64 x, qint64 y) const;

    // An index outside the lines throws std::out_of_range: a caller's fault,
    // not the file's.
    QString GetDescription(int indice) const;
    void SetDescription(int indice, const QString &valor);
    void OffsetMap(int indice, qint32 dX, qint32 dY);
    // The part of the shape that no later line covers: where getmap answers
    // indice. Empty at or beyond the line count; throws for a negative index.
    QPainterPath createregion(int indice) const;

private:
    void comprobar(int indice) const;

    QStringList m_lineas;
    QList<Forma> m_formas;
};

// Reads a .map file: a byte-order mark selects UTF-8 or UTF-16; without one
// the text is taken as UTF-8 when it is valid UTF-8 and as Windows-1252
// otherwise (files written on an 8-bit code page); lines end with CR LF, LF
// or CR.
// Throws store::ErrorBD when the file cannot be read.
QStringList LeerArchivoMapa(const QString &archivo);

} // namespace mapimg
