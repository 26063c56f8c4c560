#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// Where the entries of a chart's legend go: each entry is a coloured square
// and a name. On screen the entries run left to right in rows as wide as the
// room, each row centred, so that every name shows whole while it fits the
// room at all; a name wider than the whole room is shown shortened to it (the
// legend gives the whole name on hover). A picture or a page cannot scroll
// and has no hover: its legend names every entry in the room it is given, in
// columns and in smaller type where rows do not fit, and tells how much more
// room it needs when even that is not enough (AjustarLeyenda).
namespace charts {

// One entry: a series' name and colour, and the number its scenario bears in
// the report's list (0: none), written before a name that must be cut to fit,
// so that cut names are still told apart and found whole in the report.
struct EntradaLeyenda {
    QString texto;
    QColor color;
    int numero = 0;
    bool operator==(const EntradaLeyenda &otra) const = default;
};

struct MedidasLeyenda {
    double marca = 8; // side of the coloured square
    double separacionMarca = 4; // from the square to the name
    double separacionEntradas = 16; // between two entries of a row
    double altoFila = 16;
    double margen = 2; // around the whole legend
};

struct DisposicionLeyenda {
    QList<QRectF> entradas; // each entry's box, square and name, from the legend's corner
    QList<double> anchosNombre; // the width each name is given: its own, or less when shortened
    double alto = 0; // of the whole legend
    int filas = 0;
};

// The entries of names anchosNombre wide in a legend ancho wide, in centred rows.
DisposicionLeyenda DisponerLeyenda(const QList<double> &anchosNombre, double ancho, const MedidasLeyenda &medidas = {});

// The same entries in columns that run down, each column as wide as its
// widest name, as many columns as the room takes, the whole centred. A name
// wider than maximoNombre (the room, when 0) is shortened to it.
DisposicionLeyenda DisponerLeyendaEnColumnas(
    const QList<double> &anchosNombre, double ancho, const MedidasLeyenda &medidas = {}, double maximoNombre = 0);

// --- a legend that names every entry -------------------------------------------------

// The measures of a legend set in this font (square, gaps and rows by the
// font's height), and the width a text takes in it, its ink included: in the
// font's pixels divided by `escala` (the pixels to a unit of the room).
MedidasLeyenda MedidasDeFuente(const QFont &fuente, double escala = 1);
double AnchoEnFuente(const QString &texto, const QFont &fuente, double escala = 1);

// The font and the smaller ones a legend may take, down to `minimo` by `paso`,
// each measured as the font is (points, or pixels where the font is set in pixels).
QList<QFont> FuentesDeLeyenda(const QFont &fuente, double minimo, double paso);

struct LeyendaAjustada {
    QFont fuente; // the type the entries are set in
    MedidasLeyenda medidas;
    bool enFilas = true; // rows as on screen, or columns
    double maximoNombre = 0; // names wider are shortened
    DisposicionLeyenda disposicion;
    // What each entry shows: its whole name, or, where it must be cut, its
    // number and as much of the name as fits, ending in "…".
    QStringList textos;
    bool cabe = true; // false: higher than the room even in the smallest type
};

// The legend of these entries in a room ancho wide and at most altoMaximo
// high, the fonts from the largest: in rows as on screen, in the first font,
// where they fit whole in one or two rows; else in columns in the largest
// font in which they fit whole (else in rows so); else in the smallest font
// with names over half the room shortened. When even that is higher than the room, `cabe` is
// false and the height says the room it needs.
LeyendaAjustada AjustarLeyenda(const QList<EntradaLeyenda> &entradas, const QList<QFont> &fuentes, double ancho,
    double altoMaximo, double escala = 1);

// A legend that takes more room than it was given, in parts: the entries laid
// out as `ajustada` lays them (font, columns, names shortened), the first part
// as many as fit `primerAlto`, each other as many as fit `altoSiguientes`
// (at least one). `desde` is the index of each part's first entry.
struct ParteLeyenda {
    int desde = 0;
    LeyendaAjustada leyenda;
};
QList<ParteLeyenda> PartirLeyenda(const LeyendaAjustada &ajustada, const QList<EntradaLeyenda> &entradas, double ancho,
    double primerAlto, double altoSiguientes, double escala = 1);

// The number of each legend entry in a numbered list of names (1 for the
// first), both in the same order: each entry takes the next name like it
// after the last one taken; 0 when no name after it is like it (a line that
// is no scenario's).
QList<int> NumerosDeEntradas(const QStringList &entradas, const QStringList &lista);

} // namespace charts
