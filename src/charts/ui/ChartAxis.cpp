// The chart's axes: the values they keep, what Qt Charts is asked to draw for
// them (range, ticks, labels that fit), and positions of values in the
// chart's pixels.
#include "Chart.h"

#include "charts/core/EscalaEje.h"

#include <QChart>
#include <QFontMetricsF>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace charts {

double Axis::minimum() const
{
    return m_automatic ? m_chart->rangoAutomatico(*this).first : m_min;
}

double Axis::maximum() const
{
    return m_automatic ? m_chart->rangoAutomatico(*this).second : m_max;
}

void Axis::cambiado()
{
    m_chart->marcar();
}

void Axis::setMinimum(double valor)
{
    m_min = valor;
    if (m_max < m_min)
        m_max = m_min;
    cambiado();
}

void Axis::setMaximum(double valor)
{
    m_max = valor;
    if (m_min > m_max)
        m_min = m_max;
    cambiado();
}

void Axis::setMinMax(double minimo, double maximo)
{
    m_min = std::min(minimo, maximo);
    m_max = std::max(minimo, maximo);
    cambiado();
}

void Axis::setIncrement(double valor)
{
    m_increment = valor > 0 ? valor : 0;
    cambiado();
}

void Axis::setAutomatic(bool automatico)
{
    m_automatic = automatico;
    cambiado();
}

void Axis::setTitle(const QString &titulo)
{
    m_title = titulo;
    cambiado();
}

void Axis::setVisible(bool visible)
{
    m_visible = visible;
    cambiado();
}

void Axis::setGridVisible(bool visible)
{
    m_grid = visible;
    cambiado();
}

void Axis::setLineVisible(bool visible)
{
    m_linea = visible;
    cambiado();
}

QPair<double, double> Axis::rangoDibujado() const
{
    const auto [minimo, maximo] = RangoDibujado(minimum(), maximum(), m_increment);
    return { minimo, maximo };
}

double Axis::pasoEtiquetas() const
{
    const auto [minimo, maximo] = rangoDibujado();
    return PasoEtiquetas(minimo, maximo, m_increment);
}

double Axis::calcPosValue(double valor) const
{
    const QRectF area = m_chart->plotArea();
    const auto [minimo, maximo] = rangoDibujado();
    const double rango = maximo - minimo;
    if (rango == 0)
        return m_tipo == Tipo::Inferior ? area.left() : area.bottom();
    const double fraccion = (valor - minimo) / rango;
    if (m_tipo == Tipo::Inferior)
        return area.left() + fraccion * area.width();
    return area.bottom() - fraccion * area.height();
}

double Axis::calcPosPoint(double pixel) const
{
    const QRectF area = m_chart->plotArea();
    const auto [minimo, maximo] = rangoDibujado();
    if (m_tipo == Tipo::Inferior)
        return area.width() == 0 ? minimo : minimo + (pixel - area.left()) / area.width() * (maximo - minimo);
    return area.height() == 0 ? minimo : minimo + (area.bottom() - pixel) / area.height() * (maximo - minimo);
}

QPair<double, double> Chart::rangoAutomatico(const Axis &eje) const
{
    Extremos extremos;
    for (const LineSeries *serie : m_series) {
        if (!serie->active() || serie->points().isEmpty())
            continue;
        if (eje.m_tipo == Axis::Tipo::Izquierdo && serie->verticalAxis() != LineSeries::Eje::Izquierdo)
            continue;
        if (eje.m_tipo == Axis::Tipo::Derecho && serie->verticalAxis() != LineSeries::Eje::Derecho)
            continue;
        if (eje.m_tipo == Axis::Tipo::Inferior)
            extremos.incluirX(serie->points());
        else
            extremos.incluirY(serie->points());
    }
    const auto [minimo, maximo] = extremos.rango();
    return { minimo, maximo };
}

namespace {

// What Qt Charts puts around a label: the margin of its text item and a
// pixel of rounding on each side, and the padding between neighbours.
constexpr double kMargenTexto = 3;
constexpr double kRellenoEtiqueta = 4;

struct Medidor {
    explicit Medidor(const QFont &fuente) : medida(fuente) { }
    double ancho(const QString &texto) const { return medida.horizontalAdvance(texto) + kMargenTexto; }
    double alto() const { return std::ceil(medida.height()) + kMargenTexto; }
    double anchoMaximo(const QList<double> &valores, const FormatoEtiquetas &formato, const QLocale &locale) const
    {
        double maximo = 0;
        for (double valor : valores)
            maximo = std::max(maximo, ancho(TextoEtiqueta(valor, formato, locale)));
        return maximo;
    }
    QFontMetricsF medida;
};

} // namespace

QStringList Axis::etiquetas() const
{
    const auto [minimo, maximo] = rangoDibujado();
    const QLocale locale = LocaleDeEtiquetas();
    QStringList textos;
    for (double valor : ValoresDeEtiquetas(minimo, maximo, m_pasoDibujado, m_marcasDibujadas))
        textos.append(TextoEtiqueta(valor, m_formato, locale));
    return textos;
}

bool Chart::sincronizarEje(Axis &eje, QValueAxis *qeje, const Espacio &espacio)
{
    // Every property set on a Qt Charts axis lays its series out again, so
    // only what differs is set. Qt lays the axis out with whatever interval
    // is in force when the range changes, so the interval goes first, and
    // never below the old one while the old range stands: at no step is Qt
    // asked for more ticks than the layer allows.
    const QPair<double, double> rango = eje.rangoDibujado();
    const double minimo = rango.first;
    const double maximo = rango.second;
    const bool horizontal = eje.m_tipo == Axis::Tipo::Inferior;
    const double largo = horizontal ? espacio.area.width() : espacio.area.height();
    const double contenido = horizontal ? espacio.anchoContenido : espacio.altoContenido;
    const QLocale locale = LocaleDeEtiquetas();
    const Medidor medidor(qeje->labelsFont());
    // Qt Charts gives each label its share of the chart's side, less its
    // padding, and cuts a label that does not fit; and neighbouring labels
    // must not run into each other. The labels are spread until they fit.
    const auto caben = [&](const QList<double> &valores, const FormatoEtiquetas &formato) {
        if (largo <= 0 || valores.size() < 2)
            return true;
        const double porEtiqueta = contenido / valores.size() - 2 * kRellenoEtiqueta;
        const double entreMarcas = largo * (valores[1] - valores[0]) / (maximo - minimo) - kRellenoEtiqueta;
        const double tamanio = horizontal ? medidor.anchoMaximo(valores, formato, locale) : medidor.alto();
        return tamanio <= porEtiqueta && tamanio <= entreMarcas;
    };
    const double paso = PasoQueCabe(minimo, maximo, eje.m_increment,
        [&](double p) { return caben(ValoresDeEtiquetas(minimo, maximo, p), FormatoDeEtiquetas(minimo, maximo, p)); });
    int marcas = 5;
    if (paso <= 0)
        for (int n : { 5, 3, 2 }) {
            marcas = n;
            if (caben(ValoresDeEtiquetas(minimo, maximo, 0, n), FormatoDeEtiquetas(minimo, maximo, 0, n)))
                break;
        }
    FormatoEtiquetas formato = FormatoDeEtiquetas(minimo, maximo, paso, marcas);
    if (!horizontal && espacio.anchoVertical > 0) {
        // Qt Charts gives a vertical axis a fifth of the chart's width; long
        // numbers are written with an exponent sooner than be cut.
        const QList<double> valores = ValoresDeEtiquetas(minimo, maximo, paso, marcas);
        const double ancho = medidor.anchoMaximo(valores, formato, locale);
        const FormatoEtiquetas corto = FormatoExponencial(minimo, maximo, paso, marcas);
        if (ancho > espacio.anchoVertical && medidor.anchoMaximo(valores, corto, locale) < ancho)
            formato = corto;
    }
    const bool cambio = eje.m_pasoDibujado != paso || eje.m_marcasDibujadas != marcas || !(eje.m_formato == formato);
    eje.m_pasoDibujado = paso;
    eje.m_marcasDibujadas = marcas;
    eje.m_formato = formato;

    const QString formatoQt = QStringLiteral("%.%1%2").arg(formato.decimales).arg(QLatin1Char(formato.formato));
    if (qeje->labelFormat() != formatoQt)
        qeje->setLabelFormat(formatoQt);
    if (paso > 0) {
        // Labels fall on multiples of the step, as on the axis's enlarged copy.
        const double ancla = AnclaEtiquetas(minimo, paso);
        const bool dinamico = qeje->tickType() == QValueAxis::TicksDynamic;
        // While fixed ticks are in force the interval is not used yet; while
        // dynamic ones are, the larger of the two intervals keeps both the old
        // and the new range within the allowed labels.
        const double transicion = dinamico ? std::max(paso, qeje->tickInterval()) : paso;
        if (qeje->tickInterval() != transicion)
            qeje->setTickInterval(transicion);
        if (qeje->tickAnchor() != ancla)
            qeje->setTickAnchor(ancla);
        if (qeje->min() != minimo || qeje->max() != maximo)
            qeje->setRange(minimo, maximo);
        if (qeje->tickInterval() != paso)
            qeje->setTickInterval(paso);
        if (!dinamico)
            qeje->setTickType(QValueAxis::TicksDynamic);
    } else {
        if (qeje->tickType() != QValueAxis::TicksFixed)
            qeje->setTickType(QValueAxis::TicksFixed);
        if (qeje->tickCount() != marcas)
            qeje->setTickCount(marcas);
        if (qeje->min() != minimo || qeje->max() != maximo)
            qeje->setRange(minimo, maximo);
    }
    if (qeje->isVisible() != eje.m_visible)
        qeje->setVisible(eje.m_visible);
    if (qeje->isGridLineVisible() != eje.m_grid)
        qeje->setGridLineVisible(eje.m_grid);
    if (qeje->isLineVisible() != eje.m_linea)
        qeje->setLineVisible(eje.m_linea);
    return cambio;
}

} // namespace charts
