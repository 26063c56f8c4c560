#include "TextoEnLineas.h"

namespace charts {

QStringList PartirEnLineas(const QString &texto, const QFontMetricsF &medida, double largo)
{
    if (largo <= 0 || medida.horizontalAdvance(texto) <= largo)
        return { texto };
    QStringList lineas;
    QString linea;
    for (const QString &palabra : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString mas = linea.isEmpty() ? palabra : linea + QLatin1Char(' ') + palabra;
        if (!linea.isEmpty() && medida.horizontalAdvance(mas) > largo) {
            lineas.append(linea);
            linea = palabra;
        } else {
            linea = mas;
        }
    }
    if (!linea.isEmpty())
        lineas.append(linea);
    return lineas;
}

} // namespace charts
