#include "EscalaEje.h"

#include <algorithm>
#include <cmath>

namespace charts {

std::pair<double, double> RangoDibujado(double minimo, double maximo, double incremento)
{
    if (!std::isfinite(minimo) || !std::isfinite(maximo)) {
        minimo = std::isfinite(minimo) ? minimo : 0;
        maximo = std::isfinite(maximo) ? maximo : minimo;
    }
    if (minimo < maximo)
        return { minimo, maximo };
    // One label step to each side, or one unit when the axis chooses its
    // labels. Beyond the precision of the value one unit would vanish, so the
    // span then grows with it.
    double medio = incremento > 0 ? incremento : 1;
    medio = std::max(medio, std::abs(minimo) * 1e-9);
    return { minimo - medio, maximo + medio };
}

double PasoEtiquetas(double minimo, double maximo, double incremento, double maximoMarcas)
{
    if (incremento <= 0)
        return 0;
    const double rango = maximo - minimo;
    if (!std::isfinite(rango) || rango <= 0)
        return 0;
    // A tiny interval over a huge range never asks for millions of ticks.
    const double marcas = rango / incremento;
    if (marcas <= maximoMarcas)
        return incremento;
    const double factor = marcas / maximoMarcas;
    const double potencia = std::pow(10.0, std::floor(std::log10(factor)));
    double redondo = 10 * potencia;
    for (double m : { 1.0, 2.0, 5.0 })
        if (m * potencia >= factor) {
            redondo = m * potencia;
            break;
        }
    const double paso = incremento * redondo;
    return std::isfinite(paso) && rango / paso <= maximoMarcas * 1.0001 ? paso : 0;
}

namespace {

// The next round multiple after r (1, 2, 5 times a power of ten).
double SiguienteRedondo(double r)
{
    const double potencia = std::pow(10.0, std::floor(std::log10(r) + 1e-9));
    const double mantisa = r / potencia;
    if (mantisa < 1.5)
        return 2 * potencia;
    if (mantisa < 3.5)
        return 5 * potencia;
    return 10 * potencia;
}

double Potencia10(int n)
{
    return std::pow(10.0, n);
}

// Whether x is a whole number within the precision of a double.
bool Entero(double x)
{
    return std::abs(x - std::round(x)) <= 1e-6 * std::max(1.0, std::abs(x));
}

} // namespace

double PasoQueCabe(double minimo, double maximo, double incremento, const std::function<bool(double paso)> &cabe)
{
    double paso = PasoEtiquetas(minimo, maximo, incremento);
    if (paso <= 0)
        return 0;
    const double rango = maximo - minimo;
    for (int vuelta = 0; vuelta < 64 && !cabe(paso); ++vuelta) {
        // Past a step that leaves one label there is nothing fewer to draw.
        if (paso >= rango)
            break;
        const double siguiente = incremento * SiguienteRedondo(paso / incremento);
        if (!std::isfinite(siguiente) || siguiente <= paso)
            break;
        paso = siguiente;
    }
    return paso;
}

QList<double> ValoresDeEtiquetas(double minimo, double maximo, double paso, int marcas)
{
    QList<double> valores;
    if (!(maximo > minimo) || !std::isfinite(maximo - minimo))
        return valores;
    if (paso > 0) {
        const double ancla = AnclaEtiquetas(minimo, paso);
        for (int i = 0; i < 1000; ++i) {
            const double valor = ancla + i * paso;
            if (valor > maximo && !qFuzzyCompare(valor, maximo))
                break;
            valores.append(valor);
        }
        return valores;
    }
    for (int i = 0; i < marcas; ++i)
        valores.append(minimo + i * (maximo - minimo) / std::max(1, marcas - 1));
    return valores;
}

FormatoEtiquetas FormatoExponencial(double minimo, double maximo, double paso, int marcas)
{
    if (!(paso > 0))
        paso = (maximo - minimo) / std::max(1, marcas - 1);
    const double magnitud = std::max(std::abs(minimo), std::abs(maximo));
    if (!(paso > 0) || !std::isfinite(paso) || !std::isfinite(magnitud) || magnitud == 0)
        return { 'E', 1 };
    // The exponent of the largest label; as many decimals of its mantissa as
    // the step needs, at most eight.
    const int exponente = int(std::floor(std::log10(magnitud)));
    int decimales = std::max(0, exponente - int(std::floor(std::log10(paso))));
    while (decimales < 8 && !Entero(paso / Potencia10(exponente - decimales)))
        ++decimales;
    return { 'E', std::min(decimales, 8) };
}

FormatoEtiquetas FormatoDeEtiquetas(double minimo, double maximo, double paso, int marcas)
{
    const bool fijas = !(paso > 0);
    if (fijas)
        paso = (maximo - minimo) / std::max(1, marcas - 1);
    const double magnitud = std::max(std::abs(minimo), std::abs(maximo));
    if (!(paso > 0) || !std::isfinite(paso) || !std::isfinite(magnitud))
        return { 'E', 1 };
    if (magnitud >= 1e7 || paso < 1e-4)
        return FormatoExponencial(minimo, maximo, fijas ? 0 : paso, marcas);
    // The decimals of the step; labels spread evenly over an arbitrary range
    // fall on arbitrary values, shown rounded to the decimals of their spacing.
    int decimales = 0;
    while (decimales < (fijas ? 2 : 4) && !Entero(paso * Potencia10(decimales)))
        ++decimales;
    return { 'f', decimales };
}

QLocale LocaleDeEtiquetas()
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator | QLocale::OmitLeadingZeroInExponent);
    return locale;
}

QString TextoEtiqueta(double valor, const FormatoEtiquetas &formato, const QLocale &locale)
{
    return locale.toString(valor, formato.formato, formato.decimales);
}

double AnclaEtiquetas(double minimo, double paso)
{
    return std::ceil(minimo / paso) * paso;
}

void Extremos::incluir(double valor)
{
    if (!std::isfinite(valor))
        return;
    if (!m_hay) {
        m_minimo = m_maximo = valor;
        m_hay = true;
    } else {
        m_minimo = std::min(m_minimo, valor);
        m_maximo = std::max(m_maximo, valor);
    }
}

void Extremos::incluirX(const QList<QPointF> &puntos)
{
    for (const QPointF &p : puntos)
        incluir(p.x());
}

void Extremos::incluirY(const QList<QPointF> &puntos)
{
    for (const QPointF &p : puntos)
        incluir(p.y());
}

std::pair<double, double> Extremos::rango() const
{
    if (!m_hay)
        return { 0, 1 };
    if (m_minimo == m_maximo)
        return { m_minimo - 1, m_maximo + 1 };
    return { m_minimo, m_maximo };
}

QRectF LimitesDeRecorte(std::pair<double, double> rangoX, std::pair<double, double> rangoY, double spans)
{
    const auto [x0, x1] = rangoX;
    const auto [y0, y1] = rangoY;
    const double mx = spans * (x1 - x0);
    const double my = spans * (y1 - y0);
    return QRectF(QPointF(x0 - mx, y0 - my), QPointF(x1 + mx, y1 + my));
}

void RecortarPuntos(QList<QPointF> &puntos, const QRectF &limites)
{
    if (!limites.isValid() || !std::isfinite(limites.width()) || !std::isfinite(limites.height()))
        return;
    for (qsizetype i = 0; i < puntos.size(); ++i) {
        const QPointF &p = std::as_const(puntos)[i];
        const double x = std::clamp(p.x(), limites.left(), limites.right());
        const double y = std::clamp(p.y(), limites.top(), limites.bottom());
        if (x != p.x() || y != p.y() || std::isnan(p.y()) || std::isnan(p.x()))
            puntos[i] = QPointF(std::isnan(x) ? limites.left() : x, std::isnan(y) ? limites.top() : y);
    }
}

QList<QPointF> PuntosADibujar(const QList<QPointF> &puntos, const QRectF &limites)
{
    const bool acotado = limites.isValid() && std::isfinite(limites.width()) && std::isfinite(limites.height());
    const auto dentro = [&](const QPointF &p) {
        return acotado && std::isfinite(p.x()) && std::isfinite(p.y()) && limites.contains(p);
    };
    QList<QPointF> dibujo;
    if (puntos.size() < 3 || !acotado) {
        dibujo = puntos;
    } else {
        dibujo.reserve(puntos.size());
        dibujo.append(puntos.first());
        for (qsizetype i = 1; i + 1 < puntos.size(); ++i) {
            const QPointF &a = dibujo.last();
            const QPointF &b = puntos[i];
            const QPointF &c = puntos[i + 1];
            if (dentro(a) && dentro(b) && dentro(c)) {
                // b on the segment from a to c: no turn (within the rounding of
                // the values), and going on the same way.
                const QPointF ab = b - a;
                const QPointF ac = c - a;
                const double cruz = ab.x() * ac.y() - ab.y() * ac.x();
                const double largos = std::hypot(ab.x(), ab.y()) * std::hypot(ac.x(), ac.y());
                const bool adelante = QPointF::dotProduct(ab, c - b) > 0;
                if (adelante && std::abs(cruz) <= 1e-9 * largos)
                    continue;
            }
            dibujo.append(b);
        }
        dibujo.append(puntos.last());
    }
    RecortarPuntos(dibujo, limites);
    return dibujo;
}

} // namespace charts
