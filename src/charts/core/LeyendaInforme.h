#pragma once

#include "DisposicionLeyenda.h"
#include "ObjetosInforme.h"

// The legend of a chart on paper, laid out by the report itself under the
// chart's picture (which is drawn without one): every entry named, in the
// report's Arial, in columns and in smaller type where rows do not fit, and
// continued on the next pages where even that does not fit the page.
namespace charts::informe {

// Above a legend continued on a new page. Under a chart the picture's own
// margin parts them.
inline constexpr double kSeparacionLeyenda = 6;

// The legend in parts: the first in the room under the chart (none there when
// the legend does not fit it whole), each other on a page of its own.
struct LeyendaEnPapel {
    QList<EntradaLeyenda> entradas;
    QList<ParteLeyenda> partes; // none without entries
    // Whether every entry stands in the first part.
    bool entera() const { return partes.size() <= 1; }
};

// The legend ancho wide in a room primerAlto high, set from 10 report units
// down to 8 (6 points) where it needs; where it does not fit there, in rooms
// altoSiguientes high, from the second part on.
LeyendaEnPapel DisponerLeyendaEnPapel(
    const QList<EntradaLeyenda> &entradas, double ancho, double primerAlto, double altoSiguientes);

// A part of the legend with its top at y: each entry's square in its colour
// and its name. Returns the part's bottom.
double PonerParteLeyenda(Pagina &pagina, const LeyendaEnPapel &leyenda, int parte, double y);

// A chart and its legend in the room `lugar` under the chart's top: the chart
// as high as `alto` where the whole legend fits under it, else as high as
// lets the legend fit, down to the fraction `minimo` of `alto`; else the chart
// as high as `alto` and the legend continued in rooms altoSiguientes high.
struct GraficoConLeyenda {
    double altoGrafico = 0;
    LeyendaEnPapel leyenda;
};
GraficoConLeyenda RepartirGraficoYLeyenda(const QList<EntradaLeyenda> &entradas, double ancho, double lugar,
    double alto, double minimo, double altoSiguientes);

} // namespace charts::informe
