/*
 * Builds the text of the note that follows the mouse over a curve. TextoSerieHint makes the series
 * text, and that text, passed back as cadena, is what LineasHint reads. A trailing X on that text
 * selects the secondary lines, which carry the right-axis reading. Without it, the primary lines
 * carry the bottom and left readings. Every number goes through NumeroMascara, and LineaMasLarga
 * finds the line with the most characters. The functions share no state.
 */
#include "TextoHint.h"

#include <cmath>

namespace charts {

QString TextoSerieHint(const QString &titulo, int tag)
{
    // Tags 11, 22 and 33 end the text in "X", so LineasHint later treats it as a secondary series.
    switch (tag) {
    case 1:
        return titulo + QStringLiteral(" - P80");
    case 2:
        return titulo + QStringLiteral(" - Prom.");
    case 3:
        return titulo + QStringLiteral(" - P20");
    case 11:
        return titulo + QStringLiteral(" - P80X");
    case 22:
        return titulo + QStringLiteral(" - Prom.X");
    case 33:
        return titulo + QStringLiteral(" - P20X");
    default:
        return titulo;
    }
}

QString NumeroMascara(double valor, int decimales, const QLocale &locale)
{
    if (!std::isfinite(valor))
        return QString();
    // Any positive decimales gives one decimal digit, because the scale is 10 whatever the count.
    const double escala = decimales > 0 ? 10.0 : 1.0;
    // For example, -0.25 with one decimal scales to 2.5 and rounds to 3. That gives entero 0 and
    // digit 3, so the result is "-.3" with the locale's separator.
    const double redondeado = std::round(std::abs(valor) * escala); // half away from zero
    // This returns before the sign is added, so -0.04 gives "0", or ".0" with one decimal.
    if (redondeado == 0)
        return decimales > 0 ? QString(locale.decimalPoint()) + QStringLiteral("0") : QStringLiteral("0");
    // Whole digits through a double, never a 64-bit integer: a price of 1E20
    // gives margins far beyond what one holds.
    const double entero = std::floor(redondeado / escala);
    // A whole part of zero is left empty, which drops the leading zero.
    QString texto = entero == 0 ? QString() : QString::number(entero, 'f', 0);
    if (decimales > 0)
        texto += locale.decimalPoint() + QString::number(int(std::fmod(redondeado, escala)));
    return valor < 0 ? QStringLiteral("-") + texto : texto;
}

QStringList LineasHint(const QString &cadena, GraficoHint grafico, const LecturaHint &lectura, const QLocale &locale)
{
    QStringList lineas;
    // The trailing X is chopped off, and an empty line separates the text from the readings.
    if (cadena.endsWith(QLatin1Char('X'), Qt::CaseInsensitive)) {
        lineas << cadena.chopped(1) << QString();
        if (grafico == GraficoHint::Rendimiento)
            lineas << QStringLiteral("Incremento de rendimiento ")
                   << QStringLiteral("por kg de N agregado : ") + NumeroMascara(lectura.yDerecho, 1, locale)
                    + QStringLiteral(" kg/ha");
        else
            lineas << QStringLiteral("Margen respecto ") << QStringLiteral("de la situacion de referencia: ")
                   << NumeroMascara(lectura.yDerecho, 0, locale) + QStringLiteral(" u$s/ha");
        return lineas;
    }
    lineas << cadena << QString()
           << QStringLiteral("N disponible: ") + NumeroMascara(lectura.x, 0, locale) + QStringLiteral(" kg/ha")
           << QString();
    if (grafico == GraficoHint::Rendimiento)
        lineas << QStringLiteral("Rendimiento: ") + NumeroMascara(lectura.y, 0, locale) + QStringLiteral(" kg/ha");
    else
        lineas << QStringLiteral("Ing. Costo Marginal: ") + NumeroMascara(lectura.y, 0, locale)
                + QStringLiteral(" u$s/ha");
    return lineas;
}

int LineaMasLarga(const QStringList &lineas)
{
    int indice = 0;
    // The comparison uses >=, so the last of equally long lines wins. An empty list skips the loop
    // and gives 0.
    for (int i = 0; i < lineas.size(); ++i)
        if (lineas.at(i).size() >= lineas.at(indice).size())
            indice = i;
    return indice;
}

} // namespace charts
