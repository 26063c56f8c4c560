#pragma once

#include <QList>
#include <QRectF>

// Where the entries of a chart's legend go: each entry is a coloured square
// and a name; the entries run left to right in rows as wide as the room, each
// row centred, so that every name shows whole while it fits the room at all.
// A name wider than the whole room is shown shortened to it (the legend gives
// the whole name on hover).
namespace charts {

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

// The entries of names anchosNombre wide in a legend ancho wide.
DisposicionLeyenda DisponerLeyenda(const QList<double> &anchosNombre, double ancho, const MedidasLeyenda &medidas = {});

} // namespace charts
