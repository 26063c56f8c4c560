/*
 * Lays out a chart legend where each entry is a mark, a gap and a name, either in centred rows
 * filled in order or in columns filled top to bottom. Sizes come from a font divided by a scale,
 * so every width is in layout units. AjustarLeyenda tries the first font in rows, then columns and
 * rows through the smaller fonts from FuentesDeLeyenda, and at last shortened names. PartirLeyenda
 * splits the chosen layout over pages with a binary search on how many entries fit.
 */
#include "DisposicionLeyenda.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <limits>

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
        // A name wider than the usable width less the mark and its gap is clamped, so no entry is
        // wider than a row.
        const double nombre = std::min(std::max(0.0, anchosNombre[i]), maximoNombre);
        d.anchosNombre.append(nombre);
        const double entrada = fijo + nombre;
        // A new row starts only when the current one holds an entry and would overflow. With util
        // 100, gap 10 and entries of 40, 40 and 40, the row reaches 40 and then 90, and 140 > 100
        // starts row two.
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
        // A row wider than the usable width starts at the margin instead of being centred.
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

DisposicionLeyenda DisponerLeyendaEnColumnas(
    const QList<double> &anchosNombre, double ancho, const MedidasLeyenda &m, double maximoNombre)
{
    DisposicionLeyenda d;
    const int n = int(anchosNombre.size());
    if (n == 0)
        return d;
    const double util = std::max(0.0, ancho - 2 * m.margen);
    const double fijo = m.marca + m.separacionMarca;
    // A maximoNombre of 0 or less sets no limit beyond the usable width.
    const double maximo = std::min(
        maximoNombre > 0 ? maximoNombre : std::numeric_limits<double>::infinity(), std::max(0.0, util - fijo));
    QList<double> entradas;
    for (double a : anchosNombre) {
        d.anchosNombre.append(std::min(std::max(0.0, a), maximo));
        entradas.append(fijo + d.anchosNombre.last());
    }

    // The most columns that fit, each as wide as its widest entry: no more
    // than the narrowest entry allows, then fewer until the widths fit.
    const double menor = *std::min_element(entradas.cbegin(), entradas.cend());
    // First guess: how many of the narrowest entry fit side by side, held to 1..n; util 290,
    // narrowest 90 and gap 10 give floor(300/100) = 3.
    int columnas = std::clamp(int(std::floor((util + m.separacionEntradas) / (menor + m.separacionEntradas))), 1, n);
    int filas = 0;
    QList<double> anchos;
    for (;; --columnas) {
        // Entries fill each column from top to bottom: 7 entries in 3 columns make 3 rows, with
        // columns of 3, 3 and 1. Fewer columns can result, as 4 entries in 3 columns make 2 rows
        // and 2 columns.
        filas = (n + columnas - 1) / columnas;
        anchos.clear();
        for (int desde = 0; desde < n; desde += filas)
            anchos.append(*std::max_element(entradas.cbegin() + desde, entradas.cbegin() + std::min(n, desde + filas)));
        double total = m.separacionEntradas * double(anchos.size() - 1);
        for (double a : anchos)
            total += a;
        // One column is accepted even when it is too wide, which ends the loop; the 1e-9 absorbs
        // rounding.
        if (total <= util + 1e-9 || columnas == 1) {
            double x = m.margen + std::max(0.0, (util - total) / 2);
            d.entradas.resize(n);
            for (int c = 0; c < anchos.size(); ++c) {
                for (int f = 0; f < filas && c * filas + f < n; ++f) {
                    const int i = c * filas + f;
                    d.entradas[i] = QRectF(x, m.margen + f * m.altoFila, entradas[i], m.altoFila);
                }
                x += anchos[c] + m.separacionEntradas;
            }
            break;
        }
    }
    d.filas = filas;
    d.alto = 2 * m.margen + filas * m.altoFila;
    return d;
}

MedidasLeyenda MedidasDeFuente(const QFont &fuente, double escala)
{
    // Row height, mark and gaps all follow the font's height, so a smaller font shrinks the whole
    // legend: a height of 15 gives rows of 19, a mark of 9 and gaps of 5 and 18.
    const double alto = QFontMetricsF(fuente).height() / escala;
    MedidasLeyenda m;
    m.altoFila = std::ceil(alto) + 4;
    m.marca = std::round(alto * 0.6);
    m.separacionMarca = std::round(alto * 0.35);
    m.separacionEntradas = std::round(alto * 1.2);
    return m;
}

double AnchoEnFuente(const QString &texto, const QFont &fuente, double escala)
{
    // The advance, and the ink where a letter reaches past it.
    const QFontMetricsF medida(fuente);
    const QRectF logica(0, -medida.ascent(), medida.horizontalAdvance(texto), medida.ascent() + medida.descent());
    // United with the ink box so that overhanging letters are not clipped.
    return logica.united(medida.boundingRect(texto)).width() / escala;
}

QList<QFont> FuentesDeLeyenda(const QFont &fuente, double minimo, double paso)
{
    QList<QFont> fuentes { fuente };
    const bool enPuntos = fuente.pointSizeF() > 0;
    const double tamanio = enPuntos ? fuente.pointSizeF() : fuente.pixelSize();
    // Steps down from the font's own size to minimo, which the tolerance lets in: 10 pt with paso
    // 1 and minimo 7 gives 10, 9, 8 and 7. A paso of 0 or less gives only the font, and pixel
    // sizes are rounded and kept at 1 or more.
    for (double t = tamanio - paso; t >= minimo - 1e-9 && paso > 0; t -= paso) {
        QFont menor = fuente;
        if (enPuntos)
            menor.setPointSizeF(t);
        else
            menor.setPixelSize(std::max(1, int(std::lround(t))));
        fuentes.append(menor);
    }
    return fuentes;
}

namespace {

constexpr int kFilasComoEnPantalla = 2;

// A name cut to the width: the entry's number first, then as much of the
// name as fits, ending in "…".
QString Acortado(const EntradaLeyenda &entrada, const QFont &fuente, double escala, double ancho)
{
    // An entry numbered 0 or less gets no number in front.
    const QString numero = entrada.numero > 0 ? QStringLiteral("%1. ").arg(entrada.numero) : QString();
    const QFontMetricsF medida(fuente);
    double resto = (ancho - AnchoEnFuente(numero, fuente, escala)) * escala;
    QString texto;
    // Elision works in device units, but the check is in layout units, so the allowance shrinks by
    // the overflow, at least one device unit, up to 40 times, stopping once the text fits or only
    // the ellipsis is left.
    for (int intento = 0; intento < 40; ++intento) {
        QString nombre = medida.elidedText(entrada.texto, Qt::ElideRight, std::max(0.0, resto));
        if (nombre.isEmpty())
            nombre = QString(QChar(0x2026));
        texto = numero + nombre;
        const double exceso = AnchoEnFuente(texto, fuente, escala) - ancho;
        if (exceso <= 0 || nombre.size() <= 1)
            break;
        resto -= std::max(1.0, exceso * escala);
    }
    return texto;
}

LeyendaAjustada Disponer(const QList<EntradaLeyenda> &entradas, const QFont &fuente, bool enFilas, double maximoNombre,
    double ancho, double altoMaximo, double escala)
{
    LeyendaAjustada l;
    l.fuente = fuente;
    l.medidas = MedidasDeFuente(fuente, escala);
    l.enFilas = enFilas;
    l.maximoNombre = maximoNombre;
    QList<double> anchos;
    for (const EntradaLeyenda &e : entradas)
        anchos.append(AnchoEnFuente(e.texto, fuente, escala));
    l.disposicion = enFilas ? DisponerLeyenda(anchos, ancho, l.medidas)
                            : DisponerLeyendaEnColumnas(anchos, ancho, l.medidas, maximoNombre);
    for (int i = 0; i < entradas.size(); ++i)
        l.textos.append(l.disposicion.anchosNombre[i] + 1e-9 >= anchos[i]
                ? entradas[i].texto
                : Acortado(entradas[i], fuente, escala, l.disposicion.anchosNombre[i]));
    l.cabe = l.disposicion.alto <= altoMaximo + 1e-9;
    return l;
}

bool Enteros(const LeyendaAjustada &l, const QList<EntradaLeyenda> &entradas)
{
    for (int i = 0; i < entradas.size(); ++i)
        if (l.textos[i] != entradas[i].texto)
            return false;
    return true;
}

} // namespace

LeyendaAjustada AjustarLeyenda(
    const QList<EntradaLeyenda> &entradas, const QList<QFont> &fuentes, double ancho, double altoMaximo, double escala)
{
    if (entradas.isEmpty() || fuentes.isEmpty()) {
        LeyendaAjustada vacia;
        if (!fuentes.isEmpty()) {
            vacia.fuente = fuentes.first();
            vacia.medidas = MedidasDeFuente(vacia.fuente, escala);
        }
        return vacia;
    }
    // A row or two as on screen; more entries read better in columns.
    const LeyendaAjustada filas = Disponer(entradas, fuentes.first(), true, 0, ancho, altoMaximo, escala);
    // Rows are kept only when they fit, no name is cut and there are at most two of them.
    if (filas.cabe && Enteros(filas, entradas) && filas.disposicion.filas <= kFilasComoEnPantalla)
        return filas;
    // Columns, in smaller type as needed, every name whole; else rows, which
    // take less room where the names differ much in length.
    for (const bool enFilas : { false, true }) {
        for (const QFont &fuente : fuentes) {
            const LeyendaAjustada otra = Disponer(entradas, fuente, enFilas, 0, ancho, altoMaximo, escala);
            if (otra.cabe && Enteros(otra, entradas))
                return otra;
        }
    }
    // Too high for the room in any type: in the smallest, the lower of
    // columns and rows, and lower still with the longest names shortened, so
    // that one of them does not take a column alone.
    const LeyendaAjustada columnas = Disponer(entradas, fuentes.last(), false, 0, ancho, altoMaximo, escala);
    const LeyendaAjustada enFilas = Disponer(entradas, fuentes.last(), true, 0, ancho, altoMaximo, escala);
    // Rows win only when they are strictly lower and keep every name whole; otherwise columns.
    const LeyendaAjustada &enteros
        = enFilas.disposicion.alto < columnas.disposicion.alto && Enteros(enFilas, entradas) ? enFilas : columnas;
    const MedidasLeyenda &m = enteros.medidas;
    const double util = std::max(0.0, ancho - 2 * m.margen);
    // mitad is the longest name two columns side by side can hold, so that the shortened layout
    // has room for two columns.
    const double mitad = std::max(0.0, (util - m.separacionEntradas) / 2 - m.marca - m.separacionMarca);
    const LeyendaAjustada acortados = Disponer(entradas, fuentes.last(), false, mitad, ancho, altoMaximo, escala);
    // The shortened layout is taken when it fits or is at least lower; otherwise the whole names,
    // even though too high.
    if (acortados.cabe || acortados.disposicion.alto < enteros.disposicion.alto)
        return acortados;
    return enteros;
}

QList<ParteLeyenda> PartirLeyenda(const LeyendaAjustada &ajustada, const QList<EntradaLeyenda> &entradas, double ancho,
    double primerAlto, double altoSiguientes, double escala)
{
    QList<ParteLeyenda> partes;
    // Each part is laid out again in the chosen font, mode and name limit, against its own height.
    const auto disponer = [&](int desde, int cuantas, double alto) {
        return Disponer(entradas.mid(desde, cuantas), ajustada.fuente, ajustada.enFilas, ajustada.maximoNombre, ancho,
            alto, escala);
    };
    const int n = int(entradas.size());
    int desde = 0;
    do {
        const bool primera = partes.isEmpty();
        const double alto = primera ? primerAlto : altoSiguientes;
        // The most entries that fit: more entries never take fewer rows.
        int menos = 0;
        int mas = n - desde;
        // Binary search for the largest count that fits; medio rounds up, so menos always moves
        // and the loop ends.
        while (menos < mas) {
            const int medio = (menos + mas + 1) / 2;
            if (disponer(desde, medio, alto).cabe)
                menos = medio;
            else
                mas = medio - 1;
        }
        // The first part may hold no entries, leaving them all to the following pages, and an
        // empty list gives one empty part; each later part takes at least one entry even when too
        // tall, so the loop always advances.
        const int cuantas = primera ? menos : std::max(1, menos);
        partes.append({ desde, disponer(desde, cuantas, alto) });
        desde += cuantas;
    } while (desde < n);
    return partes;
}

// Matches entries to the list in order, searching only past the last match, so repeated names take
// successive positions; an unmatched entry gets 0 and does not move the search. Entries A, A, B
// against the list A, B, A give 1, 3 and 0.
QList<int> NumerosDeEntradas(const QStringList &entradas, const QStringList &lista)
{
    QList<int> numeros;
    qsizetype siguiente = 0;
    for (const QString &entrada : entradas) {
        const qsizetype hallado = lista.indexOf(entrada, siguiente);
        numeros.append(hallado >= 0 ? int(hallado) + 1 : 0);
        if (hallado >= 0)
            siguiente = hallado + 1;
    }
    return numeros;
}

} // namespace charts
