#pragma once

#include "Informe.h"

#include <QFont>

// What the report pages are made of, shared by the layout of both reports
// and their legends: texts measured with the font that draws them, lines,
// pictures and boxes, and the placing of objects one under another.
namespace charts::informe {

// Letters are set, measured and drawn alike, at this many dots to the report
// unit (1152 to the inch, as fine as a printer's), whatever the device: a
// font fits its metrics and the ends of its letters to whole dots, and at
// one dot to the unit (a 96th of an inch) a Type 1 face such as Nimbus Sans,
// which stands for Arial where ghostscript's fonts are installed, is a whole
// unit off, enough to cut a line's descenders.
inline constexpr int kPuntosPorUnidad = 12;

// Arial of the given height in report units, measured unhinted.
QFont Fuente(int altura, bool negrita);

// The width a text takes, in report units.
double Ancho(const QString &texto, int altura, bool negrita);

// A text in a box of the given width at (x, y), as high as its lines need and
// at least `altoMinimo`. Returns the object; its rect tells the height taken.
ObjetoPagina Texto(double x, double y, double ancho, double altoMinimo, const QString &texto, int altura, bool negrita,
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignTop);

ObjetoPagina Linea(double y, double ancho, Qt::PenStyle estilo = Qt::SolidLine);
ObjetoPagina Imagen(const QRectF &rect, const QImage &imagen);
ObjetoPagina Caja(const QRectF &rect, const QColor &relleno, const QColor &borde);

// Places objects one under the other, keeping the bottom of what was placed.
class Bloque {
public:
    explicit Bloque(Pagina &pagina) : m_pagina(pagina) { }
    // Adds the object and returns its bottom.
    double poner(const ObjetoPagina &o)
    {
        m_pagina.objetos.append(o);
        m_fondo = std::max(m_fondo, o.rect.bottom());
        return o.rect.bottom();
    }
    double fondo() const { return m_fondo; }

private:
    Pagina &m_pagina;
    double m_fondo = 0;
};

} // namespace charts::informe
