// The layout of the two printed outputs on the page in force.
#include "Informe.h"

#include "GrillaEscenarios.h"
#include "LeyendaInforme.h"
#include "ModeloRespuesta.h"
#include "ObjetosInforme.h"
#include "store/Consulta.h"

#include <QPageSize>

#include <cmath>

namespace charts {

using namespace informe;

namespace {

const QString kNombreReporte = QStringLiteral("Gráfico de rendimiento en función del N disponible");
const QString kNombreReporte2 = QStringLiteral("Gráfico económico");
const QString kNombreInforme = QStringLiteral("Informe de rendimiento en función del N disponible");

QPageLayout DisposicionA4(QPageLayout::Orientation orientacion)
{
    return QPageLayout(QPageSize(QPageSize::A4), orientacion, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

QString Fecha(const QDate &fecha, const QLocale &locale)
{
    // Day, month and the whole year, as an Argentine desktop writes the date:
    // Qt's short Spanish form keeps two digits of the year ("1/3/26").
    return locale.toString(fecha, QStringLiteral("dd/MM/yyyy"));
}

// The date's box at the top right.
constexpr double kAnchoFecha = 160;

// The page header of "Informe", 71.81 high unless the analysis's name takes
// more than one line. Returns its height.
constexpr double kAltoEncabezadoInforme = 71.81;

double EncabezadoInforme(Pagina &pagina, const DatosInforme &d, double ancho)
{
    Bloque b(pagina);
    const double anchoFecha = std::min(kAnchoFecha, ancho / 3);
    b.poner(Texto(0, 0, ancho - anchoFecha, 20, kTituloSurcador, 12, true));
    b.poner(Texto(
        ancho - anchoFecha, 0, anchoFecha, 20, Fecha(d.fecha, d.locale), 12, true, Qt::AlignHCenter | Qt::AlignTop));
    double y = std::max(22.90, b.fondo() + 2.90);
    y = b.poner(Texto(0, y, ancho, 20, kNombreInforme, 13, true, Qt::AlignHCenter | Qt::AlignTop)) + 1.66;
    y = std::max(y, 44.56);
    const QString etiqueta = QStringLiteral("Análisis:");
    const double anchoEtiqueta = Ancho(etiqueta, 12, true) + 6;
    b.poner(Texto(0, y, anchoEtiqueta, 18, etiqueta, 12, true));
    y = b.poner(Texto(anchoEtiqueta, y, ancho - anchoEtiqueta, 18, d.analisis, 12, false)) + 2.68;
    y = std::max(y, 65.24);
    b.poner(Linea(y, ancho));
    return std::max(kAltoEncabezadoInforme, y + 6.57);
}

// One scenario's band, 105.17 high unless its texts take more lines. Returns
// its height.
constexpr double kAltoEscenario = 105.17;

double BandaEscenario(Pagina &pagina, const EscenarioInforme &e, int numero, double y, double ancho)
{
    Bloque b(pagina);
    // The grey box behind the name is added first, to lie under it, and sized
    // once the name's lines are known.
    const int caja = int(pagina.objetos.size());
    b.poner(Caja(QRectF(), QColor(0xF0, 0xF0, 0xF0), Qt::white));
    // The scenario's number in the list, by which a legend that must cut its
    // name still tells it.
    const QString orden = QStringLiteral("%1.").arg(numero);
    const double anchoOrden = Ancho(orden, 12, true) + 6;
    b.poner(Texto(4, y + 4, anchoOrden, 18, orden, 12, true));
    const QString escenario = QStringLiteral("Escenario:");
    const double anchoEscenario = Ancho(escenario, 12, true) + 6;
    b.poner(Texto(4 + anchoOrden, y + 4, anchoEscenario, 18, escenario, 12, true));
    const double inicioNombre = 4 + anchoOrden + anchoEscenario;
    const double finNombre = b.poner(Texto(inicioNombre, y + 4, ancho - inicioNombre - 4, 18, e.nombre, 12, true));
    pagina.objetos[caja].rect = QRectF(0, y + 2, ancho, finNombre - y - 2);

    // Each row starts under the tallest text of the row above.
    double fila = finNombre + 4;
    const double cuarto = ancho / 4;
    const QString titulos[4] = { QStringLiteral("Núcleo"), QStringLiteral("Cultivar"), QStringLiteral("Serie"),
        QStringLiteral("Condición Hídrica") };
    const QString valores[4] = { e.nucleo, e.cultivar, e.serie, e.condicionHidrica };
    double siguiente = fila;
    for (int i = 0; i < 4; ++i)
        siguiente = std::max(siguiente, b.poner(Texto(i * cuarto, fila, cuarto - 4, 15, titulos[i], 11, true)));
    fila = siguiente;
    for (int i = 0; i < 4; ++i)
        siguiente = std::max(siguiente, b.poner(Texto(i * cuarto, fila, cuarto - 4, 16, valores[i], 11, false)));
    fila = siguiente;

    const QString modificadores = QStringLiteral("Modificadores");
    const double anchoModificadores = Ancho(modificadores, 11, true) + 8;
    b.poner(Texto(0, fila, anchoModificadores, 16, modificadores, 11, true));
    fila = std::max(fila + 17,
        b.poner(Texto(anchoModificadores, fila, ancho - anchoModificadores, 16, e.modificadores, 11, false)));

    const double tercio = ancho / 3;
    const QString funciones[3]
        = { QStringLiteral("Función 80%"), QStringLiteral("Función promedio"), QStringLiteral("Función 20%") };
    const QString textos[3] = { e.funcionP80, e.funcionProm, e.funcionP20 };
    siguiente = fila;
    for (int i = 0; i < 3; ++i)
        siguiente = std::max(siguiente, b.poner(Texto(i * tercio, fila, tercio - 4, 16, funciones[i], 11, true)));
    fila = siguiente;
    for (int i = 0; i < 3; ++i)
        b.poner(Texto(i * tercio, fila, tercio - 4, 14, textos[i], 9, false));
    return std::max(kAltoEscenario, b.fondo() + 1.17 - y);
}

// A page of "Imprimir gráficos": its chart's name and where the name and
// the chart's picture stand.
struct PaginaImpresion {
    QString nombre;
    bool punteada; // a dotted line under the title
    double yNombre;
    double yImagen;
};
const PaginaImpresion kPaginasImpresion[2]
    = { { kNombreReporte, true, 26.68, 45.35 }, { kNombreReporte2, false, 22.90, 68.03 } };

// The header of a page of "Imprimir gráficos". Returns the bottom of the
// chart's name.
double EncabezadoImpresion(Pagina &pagina, const PaginaImpresion &d, double ancho, const QString &fecha)
{
    Bloque b(pagina);
    const double anchoFecha = std::min(kAnchoFecha, ancho / 3);
    b.poner(Texto(0, 0, ancho - anchoFecha, 20, kTituloSurcador, 11, true));
    b.poner(Texto(ancho - anchoFecha, 0, anchoFecha, 20, fecha, 13, true, Qt::AlignHCenter | Qt::AlignTop));
    const double desplazamiento = std::max(0.0, b.fondo() - 20);
    if (d.punteada)
        b.poner(Linea(22.68 + desplazamiento, ancho, Qt::DotLine));
    return b.poner(
        Texto(0, d.yNombre + desplazamiento, ancho, 20, d.nombre, 13, true, Qt::AlignHCenter | Qt::AlignTop));
}

// One chart of "Imprimir gráficos": the header, and under it the chart in the
// room left, up to its box, with its legend under it; what of the legend the
// page does not hold goes on over pages with the same header. The chart's
// box goes to *caja.
QList<Pagina> PaginasDeGrafico(const PaginaImpresion &d, const QImage &imagen, const QList<EntradaLeyenda> &leyenda,
    const QSizeF &util, const QString &fecha, QRectF *caja = nullptr)
{
    QList<Pagina> paginas;
    Pagina pagina;
    const double finNombre = EncabezadoImpresion(pagina, d, util.width(), fecha);
    const double y = std::max(d.yImagen, finNombre + 1);
    const double ancho = std::min(util.width(), kAnchoImagenImpresion);
    const double lugar = std::max(0.0, util.height() - y);
    const double inicioSiguientes = finNombre + 1 + kSeparacionLeyenda;
    const GraficoConLeyenda g = RepartirGraficoYLeyenda(
        leyenda, ancho, lugar, std::min(kAltoImagenImpresion, lugar), 0.6, util.height() - inicioSiguientes);
    const QRectF rect(0, y, ancho, std::max(0.0, g.altoGrafico));
    if (caja)
        *caja = rect;
    pagina.objetos.append(Imagen(rect, imagen));
    double yLeyenda = rect.bottom();
    for (int parte = 0; parte < g.leyenda.partes.size(); ++parte) {
        if (parte > 0) {
            paginas.append(pagina);
            pagina = Pagina();
            EncabezadoImpresion(pagina, d, util.width(), fecha);
            yLeyenda = inicioSiguientes;
        }
        PonerParteLeyenda(pagina, g.leyenda, parte, yLeyenda);
    }
    paginas.append(pagina);
    return paginas;
}

int RedondeoPar(double valor)
{
    // Halves go to the even neighbour, as the original sizes were rounded.
    return int(std::nearbyint(valor));
}

} // namespace

QSizeF AreaUtil(const QPageLayout &pagina)
{
    return pagina.paintRect(QPageLayout::Millimeter).size() * kUnidadesPorMm;
}

QStringList Pagina::textos() const
{
    QStringList lista;
    for (const ObjetoPagina &o : objetos)
        if (o.tipo == ObjetoPagina::Tipo::Texto)
            lista.append(o.texto);
    return lista;
}

QList<QImage> Pagina::imagenes() const
{
    QList<QImage> lista;
    for (const ObjetoPagina &o : objetos)
        if (o.tipo == ObjetoPagina::Tipo::Imagen)
            lista.append(o.imagen);
    return lista;
}

QSize TamanioImagenImpresion()
{
    return QSize(RedondeoPar(kAnchoImagenImpresion), RedondeoPar(kAltoImagenImpresion));
}

QSize TamanioImagenImpresion(const QList<EntradaLeyenda> &leyenda, int pagina)
{
    QRectF caja;
    PaginasDeGrafico(kPaginasImpresion[std::clamp(pagina, 0, 1)], QImage(), leyenda,
        AreaUtil(DisposicionImpresionGraficos()), Fecha(QDate::currentDate(), QLocale()), &caja);
    return QSize(RedondeoPar(caja.width()), RedondeoPar(caja.height()));
}

QSize TamanioImagenInforme(const QSize &grafico)
{
    if (grafico.isEmpty())
        return QSize(kAltoImagenInforme, kAltoImagenInforme);
    return QSize(
        std::max(1, RedondeoPar(double(grafico.width()) * kAltoImagenInforme / grafico.height())), kAltoImagenInforme);
}

QString ValorInforme(double valor, const QLocale &locale)
{
    QLocale sinMiles = locale;
    sinMiles.setNumberOptions(sinMiles.numberOptions() | QLocale::OmitGroupSeparator);
    return sinMiles.toString(valor, 'f', 2);
}

QPageLayout DisposicionImpresionGraficos()
{
    return DisposicionA4(QPageLayout::Landscape);
}

Documento DocumentoImpresionGraficos(const DatosImpresionGraficos &d, const QPageLayout &disposicion)
{
    Documento doc;
    doc.titulo = kNombreReporte;
    doc.disposicion = disposicion;
    const QString fecha = Fecha(d.fecha, d.locale);
    doc.paginas += PaginasDeGrafico(kPaginasImpresion[0], d.grafico, d.leyenda, AreaUtil(disposicion), fecha);
    doc.paginas += PaginasDeGrafico(kPaginasImpresion[1], d.grafico2, d.leyenda2, AreaUtil(disposicion), fecha);
    return doc;
}

Reporte ReporteImpresionGraficos(const DatosImpresionGraficos &datos)
{
    Reporte r;
    r.titulo = kNombreReporte;
    r.disposicion = DisposicionImpresionGraficos();
    r.maquetar = [datos](const QPageLayout &pagina) { return DocumentoImpresionGraficos(datos, pagina); };
    return r;
}

QList<EscenarioInforme> EscenariosDelInforme(store::Database &db, qint64 analisisId)
{
    // The grid's scenarios less those with no curve shown.
    store::Consulta grilla(db);
    AbrirGrillaEscenarios(grilla, analisisId);
    return EscenariosDelInforme(grilla);
}

QList<EscenarioInforme> EscenariosDelInforme(const store::Consulta &filas)
{
    store::Consulta grilla = filas; // walked without moving the caller's row
    QList<EscenarioInforme> lista;
    for (grilla.first(); !grilla.eof(); grilla.next()) {
        if (!grilla.asBool(QStringLiteral("ESCENARIOP80")) && !grilla.asBool(QStringLiteral("ESCENARIOPROM"))
            && !grilla.asBool(QStringLiteral("ESCENARIOP20")))
            continue;
        EscenarioInforme e;
        e.nombre = grilla.asString(QStringLiteral("ESCENARIONOMBRE"));
        e.nucleo = grilla.asString(QStringLiteral("NUCLEONOMBRE"));
        e.cultivar = grilla.asString(QStringLiteral("CULTIVARDESCRIPCION"));
        e.serie = grilla.asString(QStringLiteral("NOMBRESERIE"));
        e.condicionHidrica = grilla.asString(QStringLiteral("CONDICIONHIDRICA"));
        e.modificadores = grilla.asString(QStringLiteral("DESCRIPCION"));
        e.funcionP80 = grilla.asString(QStringLiteral("ESCENARIOP80FUNCION"));
        e.funcionProm = grilla.asString(QStringLiteral("ESCENARIOPROMFUNCION"));
        e.funcionP20 = grilla.asString(QStringLiteral("ESCENARIOP20FUNCION"));
        lista.append(e);
    }
    return lista;
}

QPageLayout DisposicionInforme()
{
    return DisposicionA4(QPageLayout::Portrait);
}

Documento DocumentoInforme(const DatosInforme &d, const QPageLayout &disposicion)
{
    Documento doc;
    doc.titulo = kNombreInforme;
    doc.disposicion = disposicion;
    const QSizeF util = AreaUtil(disposicion);
    const double ancho = util.width();

    Pagina pagina;
    double y = EncabezadoInforme(pagina, d, ancho);
    const double altoEncabezado = y;
    auto nuevaPagina = [&] {
        doc.paginas.append(pagina);
        pagina = Pagina();
        y = EncabezadoInforme(pagina, d, ancho);
    };

    // The scenarios follow the header, a page header on every page. A band is
    // laid out where it would go and moved whole to the next page when it
    // reaches past the end of this one.
    bool primeraDeLaPagina = true;
    for (int i = 0; i < d.escenarios.size(); ++i) {
        Pagina banda;
        const double alto = BandaEscenario(banda, d.escenarios[i], i + 1, y, ancho);
        if (y + alto > util.height() && !primeraDeLaPagina) {
            nuevaPagina();
            banda = Pagina();
            BandaEscenario(banda, d.escenarios[i], i + 1, y, ancho);
        }
        pagina.objetos.append(banda.objetos);
        y += alto;
        primeraDeLaPagina = false;
    }

    // A chart's legend under it, from `desde` on; each part after the first
    // on a new page. Returns the bottom of the last part.
    const double altoSiguientes = util.height() - altoEncabezado - kSeparacionLeyenda;
    const auto ponerLeyenda = [&](const LeyendaEnPapel &leyenda, double desde) {
        for (int parte = 0; parte < leyenda.partes.size(); ++parte) {
            if (parte > 0) {
                nuevaPagina();
                desde = y + kSeparacionLeyenda;
            }
            desde = PonerParteLeyenda(pagina, leyenda, parte, desde);
        }
        return desde;
    };

    // The yield chart after the last scenario at its own height, on a new page
    // when it does not fit; on a page too short for it, as high as the page
    // lets. Its legend under it, the chart a little lower where that lets the
    // legend fit; else on a new page, where the chart may be lower still or
    // the legend go on over the next pages.
    const double altoGrafico = std::min<double>(kAltoImagenInforme, util.height() - altoEncabezado);
    if (y + altoGrafico > util.height() + 0.01)
        nuevaPagina();
    const bool sola = y <= altoEncabezado + 0.01;
    GraficoConLeyenda rendimiento
        = RepartirGraficoYLeyenda(d.leyenda, ancho, util.height() - y, altoGrafico, sola ? 0.6 : 0.9, altoSiguientes);
    if (!sola && !rendimiento.leyenda.entera()) {
        nuevaPagina();
        rendimiento = RepartirGraficoYLeyenda(d.leyenda, ancho, util.height() - y, altoGrafico, 0.6, altoSiguientes);
    }
    pagina.objetos.append(Imagen(QRectF(0, y, ancho, std::max(0.0, rendimiento.altoGrafico)), d.grafico));
    ponerLeyenda(rendimiento.leyenda, y + std::max(0.0, rendimiento.altoGrafico));

    // The economic chart with the values it was drawn with, on a page of its own.
    nuevaPagina();
    // The reference N is the edit's text; printed like the other values when it
    // reads as a number the way the chart window reads it (no thousands
    // separators), otherwise as it stands.
    const std::optional<double> referencia = LeerNumero(d.referencia, d.locale);
    const struct {
        QString etiqueta;
        QString valor;
        QString unidad;
    } lineas[3] = {
        { QStringLiteral("Precio neto del grano:"), ValorInforme(d.precioGranoUsdTn, d.locale),
            QStringLiteral("u$s/tn") },
        { QStringLiteral("Costo del nitrógeno:"), ValorInforme(d.costoNitrogenoUsdTn, d.locale),
            QStringLiteral("u$s/tn") },
        { QStringLiteral("N disp. de referencia:"), referencia ? ValorInforme(*referencia, d.locale) : d.referencia,
            QStringLiteral("Kg/Ha") },
    };
    // The three lines are laid out first, to leave the chart the room they do not take.
    Pagina valores;
    double alturaValores = 0;
    {
        const double anchoEtiqueta = std::min(170.0, ancho * 0.45);
        const double anchoValor = std::min(110.0, ancho * 0.3);
        const double xUnidad = anchoEtiqueta + anchoValor + 8;
        const double anchoUnidad = std::max(40.0, std::min(80.0, ancho - xUnidad));
        Bloque b(valores);
        double yl = 0;
        for (const auto &l : lineas) {
            b.poner(Texto(0, yl, anchoEtiqueta, 18, l.etiqueta, 11, true));
            b.poner(Texto(anchoEtiqueta, yl, anchoValor, 18, l.valor, 11, false, Qt::AlignRight | Qt::AlignTop));
            b.poner(Texto(xUnidad, yl, anchoUnidad, 18, l.unidad, 11, false));
            yl = b.fondo() + 4;
        }
        alturaValores = b.fondo();
    }
    const double lugar = util.height() - y - 24 - alturaValores;
    const GraficoConLeyenda economico = RepartirGraficoYLeyenda(
        d.leyenda2, ancho, lugar, std::max(0.0, std::min<double>(kAltoImagenInforme, lugar)), 0.6, altoSiguientes);
    pagina.objetos.append(Imagen(QRectF(0, y, ancho, std::max(0.0, economico.altoGrafico)), d.grafico2));
    double fin = ponerLeyenda(economico.leyenda, y + std::max(0.0, economico.altoGrafico));
    // After a legend that went on over other pages, the values where it ends
    // when they fit there.
    if (fin + 24 + alturaValores > util.height() + 0.01 && !economico.leyenda.entera()) {
        nuevaPagina();
        fin = y;
    }
    for (ObjetoPagina o : valores.objetos) {
        o.rect.translate(0, fin + 24);
        pagina.objetos.append(o);
    }
    doc.paginas.append(pagina);
    return doc;
}

Reporte ReporteInforme(const DatosInforme &datos)
{
    Reporte r;
    r.titulo = kNombreInforme;
    r.disposicion = DisposicionInforme();
    r.maquetar = [datos](const QPageLayout &pagina) { return DocumentoInforme(datos, pagina); };
    return r;
}

} // namespace charts
