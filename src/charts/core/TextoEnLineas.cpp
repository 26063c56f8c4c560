#include "TextoEnLineas.h"

#include <QTextBoundaryFinder>

namespace charts {

namespace {

// A word wider than the room broken into pieces that fit, between letters
// (never inside one drawn with several characters); each piece at least one
// letter, however narrow the room.
QStringList PartirPalabra(const QString &palabra, const QFontMetricsF &medida, double largo)
{
    QStringList piezas;
    QTextBoundaryFinder letras(QTextBoundaryFinder::Grapheme, palabra);
    qsizetype inicio = 0;
    qsizetype fin = 0; // of the longest piece that fits so far
    for (qsizetype corte = letras.toNextBoundary(); corte > 0; corte = letras.toNextBoundary()) {
        if (fin > inicio && medida.horizontalAdvance(palabra.mid(inicio, corte - inicio)) > largo) {
            piezas.append(palabra.mid(inicio, fin - inicio));
            inicio = fin;
        }
        fin = corte;
    }
    if (fin > inicio)
        piezas.append(palabra.mid(inicio, fin - inicio));
    return piezas;
}

} // namespace

QStringList PartirEnLineas(const QString &texto, const QFontMetricsF &medida, double largo)
{
    if (largo <= 0 || medida.horizontalAdvance(texto) <= largo)
        return { texto };
    QStringList lineas;
    QString linea;
    for (const QString &palabra : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString mas = linea.isEmpty() ? palabra : linea + QLatin1Char(' ') + palabra;
        if (medida.horizontalAdvance(mas) <= largo) {
            linea = mas;
            continue;
        }
        if (!linea.isEmpty())
            lineas.append(linea);
        linea = palabra;
        if (medida.horizontalAdvance(palabra) > largo) {
            // A word that fits on no line is broken where it reaches the end
            // of the room; its last piece starts the next line.
            QStringList piezas = PartirPalabra(palabra, medida, largo);
            linea = piezas.takeLast();
            lineas.append(piezas);
        }
    }
    if (!linea.isEmpty())
        lineas.append(linea);
    return lineas;
}

} // namespace charts
