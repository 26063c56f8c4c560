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

namespace {

bool Acotado(const QRectF &limites)
{
    return limites.isValid() && std::isfinite(limites.width()) && std::isfinite(limites.height());
}

// A coordinate that is no number taken to the bounds (NaN to the low side).
double ANumero(double valor, double bajo, double alto)
{
    if (std::isnan(valor))
        return bajo;
    return std::isinf(valor) ? (valor < 0 ? bajo : alto) : valor;
}

// a + t (b − a) for any two finite values, even when b − a is beyond a double.
double Interpolar(double a, double b, double t)
{
    return a + 2 * (t * (b * 0.5 - a * 0.5));
}

// The part [t0, t1] of the segment from p to q that lies inside the
// rectangle (Liang and Barsky), and the side of the rectangle each end lies
// on (-1: the segment's own end); false when none. Differences are taken by
// halves, so that no two finite points overflow.
struct Parte {
    double t0 = 0, t1 = 1;
    int lado0 = -1, lado1 = -1; // 0 left, 1 right, 2 top, 3 bottom
};
bool ParteDentro(const QPointF &p, const QPointF &q, const QRectF &r, Parte &parte)
{
    const double dx = q.x() * 0.5 - p.x() * 0.5;
    const double dy = q.y() * 0.5 - p.y() * 0.5;
    const double bordes[4][2] = { { -dx, p.x() * 0.5 - r.left() * 0.5 }, { dx, r.right() * 0.5 - p.x() * 0.5 },
        { -dy, p.y() * 0.5 - r.top() * 0.5 }, { dy, r.bottom() * 0.5 - p.y() * 0.5 } };
    parte = Parte();
    for (int lado = 0; lado < 4; ++lado) {
        const auto [direccion, distancia] = bordes[lado];
        if (direccion == 0) {
            if (distancia < 0)
                return false;
            continue;
        }
        const double t = distancia / direccion;
        if (direccion < 0 && t > parte.t0) {
            parte.t0 = t;
            parte.lado0 = lado;
        } else if (direccion > 0 && t < parte.t1) {
            parte.t1 = t;
            parte.lado1 = lado;
        }
        if (parte.t0 > parte.t1)
            return false;
    }
    return true;
}

// The point at t of the segment from p to q, on the given side of the
// rectangle: there its coordinate is the side's own, whatever the rounding of
// t (which cannot tell apart points of a segment thousands of spans long).
QPointF PuntoEn(const QPointF &p, const QPointF &q, double t, int lado, const QRectF &r)
{
    if (lado < 0)
        return t <= 0 ? p : q;
    const double x = lado == 0 ? r.left() : lado == 1 ? r.right() : Interpolar(p.x(), q.x(), t);
    const double y = lado == 2 ? r.top() : lado == 3 ? r.bottom() : Interpolar(p.y(), q.y(), t);
    return QPointF(std::clamp(x, r.left(), r.right()), std::clamp(y, r.top(), r.bottom()));
}

// Where a point of the border lies along it, from the corner (left, top)
// through (right, top), (right, bottom) and (left, bottom).
double PosicionEnBorde(const QPointF &p, const QRectF &r)
{
    const double w = r.width();
    const double h = r.height();
    const double distancias[4] = { std::abs(p.y() - r.top()), std::abs(p.x() - r.right()), std::abs(p.y() - r.bottom()),
        std::abs(p.x() - r.left()) };
    const int lado = int(std::min_element(std::begin(distancias), std::end(distancias)) - std::begin(distancias));
    switch (lado) {
    case 0:
        return p.x() - r.left();
    case 1:
        return w + (p.y() - r.top());
    case 2:
        return w + h + (r.right() - p.x());
    default:
        return 2 * w + h + (r.bottom() - p.y());
    }
}

// The corners passed going the shorter way along the border from a to b.
void RodearBorde(QList<QPointF> &dibujo, const QPointF &a, const QPointF &b, const QRectF &r)
{
    const double perimetro = 2 * (r.width() + r.height());
    const double desde = PosicionEnBorde(a, r);
    double hasta = PosicionEnBorde(b, r);
    const double esquinas[4] = { 0, r.width(), r.width() + r.height(), 2 * r.width() + r.height() };
    const QPointF puntos[4] = { r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft() };
    // Forwards when that way is no longer than half the border, else backwards.
    if (hasta < desde)
        hasta += perimetro;
    const bool adelante = hasta - desde <= perimetro / 2;
    if (!adelante)
        hasta -= perimetro;
    // Corners strictly between the two positions, in the order passed.
    QList<QPair<double, QPointF>> pasadas;
    for (int i = 0; i < 4; ++i)
        for (double e : { esquinas[i] - perimetro, esquinas[i], esquinas[i] + perimetro })
            if (adelante ? (e > desde && e < hasta) : (e < desde && e > hasta))
                pasadas.append({ e, puntos[i] });
    std::sort(pasadas.begin(), pasadas.end(),
        [adelante](const auto &x, const auto &y) { return adelante ? x.first < y.first : x.first > y.first; });
    for (const auto &esquina : pasadas)
        dibujo.append(esquina.second);
}

} // namespace

QList<QPointF> RecortarPolilinea(const QList<QPointF> &puntos, const QRectF &limites)
{
    if (!Acotado(limites) || puntos.isEmpty())
        return puntos;
    const QRectF &r = limites;
    const auto numero = [&r](const QPointF &p) {
        return QPointF(ANumero(p.x(), r.left(), r.right()), ANumero(p.y(), r.top(), r.bottom()));
    };
    QList<QPointF> dibujo;
    dibujo.reserve(puntos.size());
    const auto agregar = [&dibujo](const QPointF &p) {
        if (dibujo.isEmpty() || dibujo.last() != p)
            dibujo.append(p);
    };
    QPointF p = numero(puntos.first());
    if (r.contains(p))
        dibujo.append(p);
    bool fuera = !r.contains(p); // the last point given lies outside: the line left the rectangle
    for (qsizetype i = 1; i < puntos.size(); ++i) {
        const QPointF q = numero(puntos[i]);
        Parte parte;
        if (ParteDentro(p, q, r, parte)) {
            const QPointF entrada = PuntoEn(p, q, parte.t0, parte.lado0, r);
            const QPointF salida = PuntoEn(p, q, parte.t1, parte.lado1, r);
            if (fuera && !dibujo.isEmpty())
                RodearBorde(dibujo, dibujo.last(), entrada, r);
            agregar(entrada);
            agregar(salida);
            fuera = parte.lado1 >= 0;
        } else {
            fuera = true;
        }
        p = q;
    }
    return dibujo;
}

QList<QPointF> PuntosADibujar(const QList<QPointF> &puntos, const QRectF &limites)
{
    const bool acotado = Acotado(limites);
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
    return RecortarPolilinea(dibujo, limites);
}

} // namespace charts
