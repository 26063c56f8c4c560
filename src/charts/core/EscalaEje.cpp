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

} // namespace charts
