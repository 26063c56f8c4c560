#include "LeyendaInforme.h"

#include <algorithm>

namespace charts::informe {

namespace {

// The legend's type: a report unit under the scenario texts, down to 6 points.
constexpr int kAlturaLeyenda = 10;
constexpr int kAlturaMinimaLeyenda = 8;

} // namespace

LeyendaEnPapel DisponerLeyendaEnPapel(
    const QList<EntradaLeyenda> &entradas, double ancho, double primerAlto, double altoSiguientes)
{
    LeyendaEnPapel leyenda;
    leyenda.entradas = entradas;
    if (entradas.isEmpty())
        return leyenda;
    const QList<QFont> fuentes
        = FuentesDeLeyenda(Fuente(kAlturaLeyenda, false), kAlturaMinimaLeyenda * kPuntosPorUnidad, kPuntosPorUnidad);
    const LeyendaAjustada ajustada
        = AjustarLeyenda(entradas, fuentes, ancho, std::max(0.0, primerAlto), kPuntosPorUnidad);
    if (ajustada.cabe) {
        leyenda.partes.append({ 0, ajustada });
        return leyenda;
    }
    // Not a few entries under the chart and the rest apart: the whole legend
    // on the next page, over more where one does not hold it.
    const LeyendaAjustada enPagina
        = AjustarLeyenda(entradas, fuentes, ancho, std::max(0.0, altoSiguientes), kPuntosPorUnidad);
    leyenda.partes.append({ 0, LeyendaAjustada() });
    if (enPagina.cabe)
        leyenda.partes.append({ 0, enPagina });
    else
        leyenda.partes += PartirLeyenda(enPagina, entradas, ancho, altoSiguientes, altoSiguientes, kPuntosPorUnidad);
    return leyenda;
}

double PonerParteLeyenda(Pagina &pagina, const LeyendaEnPapel &leyenda, int parte, double y)
{
    const ParteLeyenda &p = leyenda.partes[parte];
    const LeyendaAjustada &l = p.leyenda;
    const MedidasLeyenda &m = l.medidas;
    const int altura = l.fuente.pixelSize() / kPuntosPorUnidad;
    for (int i = 0; i < l.textos.size(); ++i) {
        const EntradaLeyenda &entrada = leyenda.entradas[p.desde + i];
        const QRectF caja = l.disposicion.entradas[i].translated(0, y);
        // The square without a border: its colour stays inside it.
        pagina.objetos.append(
            Caja(QRectF(caja.left(), caja.center().y() - m.marca / 2, m.marca, m.marca), entrada.color, QColor()));
        // The name in a box a little wider than it measures, so it stays on one line.
        const double x = caja.left() + m.marca + m.separacionMarca;
        ObjetoPagina nombre = Texto(x, 0, l.disposicion.anchosNombre[i] + 0.05, 0, l.textos[i], altura, false);
        nombre.rect.moveTop(caja.center().y() - nombre.rect.height() / 2);
        pagina.objetos.append(nombre);
    }
    return y + l.disposicion.alto;
}

GraficoConLeyenda RepartirGraficoYLeyenda(const QList<EntradaLeyenda> &entradas, double ancho, double lugar,
    double alto, double minimo, double altoSiguientes)
{
    const auto disponer
        = [&](double grafico) { return DisponerLeyendaEnPapel(entradas, ancho, lugar - grafico, altoSiguientes); };
    GraficoConLeyenda r { alto, disponer(alto) };
    if (r.leyenda.entera())
        return r;
    // The highest chart that leaves the legend room: less room never holds more.
    double cabe = alto * minimo;
    if (!disponer(cabe).entera())
        return r;
    for (double no = alto; no - cabe > 0.5;) {
        const double medio = (cabe + no) / 2;
        if (disponer(medio).entera())
            cabe = medio;
        else
            no = medio;
    }
    return { cabe, disponer(cabe) };
}

} // namespace charts::informe
