#include "DisposicionLeyenda.h"

#include <algorithm>

namespace charts {

DisposicionLeyenda DisponerLeyenda(const QList<double> &anchosNombre, double ancho, const MedidasLeyenda &m)
{
    DisposicionLeyenda d;
    if (anchosNombre.isEmpty())
        return d;
    const double util = std::max(0.0, ancho - 2 * m.margen);
    const double fijo = m.marca + m.separacionMarca;
    const double maximoNombre = std::max(0.0, util - fijo);

    // Rows first, as the entries come, then each row centred.
    QList<QList<int>> filas;
    double x = 0;
    for (int i = 0; i < anchosNombre.size(); ++i) {
        const double nombre = std::min(std::max(0.0, anchosNombre[i]), maximoNombre);
        d.anchosNombre.append(nombre);
        const double entrada = fijo + nombre;
        if (filas.isEmpty() || (x > 0 && x + m.separacionEntradas + entrada > util)) {
            filas.append(QList<int>());
            x = 0;
        } else if (x > 0) {
            x += m.separacionEntradas;
        }
        filas.last().append(i);
        x += entrada;
    }
    d.entradas.resize(anchosNombre.size());
    for (int f = 0; f < filas.size(); ++f) {
        double fila = 0;
        for (int i : filas[f])
            fila += fijo + d.anchosNombre[i];
        fila += m.separacionEntradas * (filas[f].size() - 1);
        double izquierda = m.margen + std::max(0.0, (util - fila) / 2);
        for (int i : filas[f]) {
            const double entrada = fijo + d.anchosNombre[i];
            d.entradas[i] = QRectF(izquierda, m.margen + f * m.altoFila, entrada, m.altoFila);
            izquierda += entrada + m.separacionEntradas;
        }
    }
    d.filas = int(filas.size());
    d.alto = 2 * m.margen + d.filas * m.altoFila;
    return d;
}

} // namespace charts
