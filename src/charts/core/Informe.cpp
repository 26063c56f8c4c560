#include "Informe.h"

#include "ArchivosDeSalida.h"
#include "GrillaEscenarios.h"
#include "ModeloRespuesta.h"
#include "store/Consulta.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>

#include <cmath>

namespace charts {

namespace {

const QString kNombreReporte = QStringLiteral("Gráfico de rendimiento en función del N disponible");
const QString kNombreReporte2 = QStringLiteral("Gráfico económico");
const QString kNombreInforme = QStringLiteral("Informe de rendimiento en función del N disponible");

QPageLayout DisposicionA4(QPageLayout::Orientation orientacion)
{
    return QPageLayout(QPageSize(QPageSize::A4), orientacion, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

// Letters are set, measured and drawn alike, at this many dots to the report
// unit (1152 to the inch, as fine as a printer's), whatever the device: a
// font fits its metrics and the ends of its letters to whole dots, and at
// one dot to the unit (a 96th of an inch) a Type 1 face such as Nimbus Sans,
// which stands for Arial where ghostscript's fonts are installed, is a whole
// unit off, enough to cut a line's descenders.
constexpr int kPuntosPorUnidad = 12;

QFont Fuente(int altura, bool negrita)
{
    QFont fuente(QStringLiteral("Arial"));
    fuente.setPixelSize(altura * kPuntosPorUnidad);
    fuente.setBold(negrita);
    // Paper gets the letters' own outlines, so they are measured unhinted:
    // hinting would move their advances and ends to a screen's pixels.
    fuente.setHintingPreference(QFont::PreferNoHinting);
    return fuente;
}

// The width a text takes, in report units.
double Ancho(const QString &texto, int altura, bool negrita)
{
    return QFontMetricsF(Fuente(altura, negrita)).horizontalAdvance(texto) / kPuntosPorUnidad;
}

// What a line of text covers, from the left end of its baseline, in report
// units: the font's ascent and descent over its advance, and the ink of its
// letters where it reaches further (accented capitals above the ascent, a
// first letter that starts left of the origin).
QRectF Extension(const QString &linea, const QFont &fuente)
{
    const QFontMetricsF medida(fuente);
    const QRectF logica(0, -medida.ascent(), medida.horizontalAdvance(linea), medida.ascent() + medida.descent());
    const QRectF r = logica.united(medida.boundingRect(linea));
    return QRectF(r.topLeft() / kPuntosPorUnidad, r.size() / kPuntosPorUnidad);
}

// The lines a text takes in a box of the given width, each with all its ink
// inside it, broken between words (inside a word only when it alone is wider).
QStringList LineasDeTexto(const QString &texto, double ancho, const QFont &fuente)
{
    QStringList lineas;
    if (texto.isEmpty())
        return lineas;
    // Each line of the text (a text may hold line breaks) is broken on its own.
    for (const QString &parrafo : texto.split(QLatin1Char('\n'))) {
        if (parrafo.isEmpty()) {
            lineas.append(QString());
            continue;
        }
        // Broken at the box's width, then narrower by whatever ink a line's
        // end letters put past it, until every line fits.
        QStringList partes;
        double limite = ancho;
        for (int intento = 0; intento < 4; ++intento) {
            partes.clear();
            QTextLayout disposicion(parrafo, fuente);
            QTextOption opcion;
            opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            disposicion.setTextOption(opcion);
            disposicion.beginLayout();
            for (QTextLine linea = disposicion.createLine(); linea.isValid(); linea = disposicion.createLine()) {
                linea.setLineWidth(std::max(1.0, limite) * kPuntosPorUnidad);
                QString parte = parrafo.mid(linea.textStart(), linea.textLength());
                while (!parte.isEmpty() && parte.back().isSpace())
                    parte.chop(1);
                partes.append(parte);
            }
            disposicion.endLayout();
            double exceso = 0;
            for (const QString &parte : partes)
                exceso = std::max(exceso, Extension(parte, fuente).width() - ancho);
            if (exceso <= 0 || limite <= 1)
                break;
            limite -= exceso;
        }
        lineas.append(partes);
    }
    return lineas;
}

// A text in a box of the given width at (x, y), as high as its lines need and
// at least `altoMinimo`. Returns the object; its rect tells the height taken.
ObjetoPagina Texto(double x, double y, double ancho, double altoMinimo, const QString &texto, int altura, bool negrita,
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignTop)
{
    ObjetoPagina o;
    o.tipo = ObjetoPagina::Tipo::Texto;
    o.texto = texto;
    o.alturaFuente = altura;
    o.negrita = negrita;
    o.alineacion = alineacion;
    const QFont fuente = Fuente(altura, negrita);
    o.lineas = LineasDeTexto(texto, ancho, fuente);
    // Every line is as high as the tallest, with the font's leading between
    // lines, not after the last, and only where positive: a face whose
    // rounded metrics make it negative (Type 1 faces) would otherwise set the
    // lines closer than they are high.
    QList<QRectF> extensiones;
    double arriba = 0;
    double abajo = 0;
    for (const QString &linea : o.lineas) {
        extensiones.append(Extension(linea, fuente));
        arriba = std::max(arriba, -extensiones.last().top());
        abajo = std::max(abajo, extensiones.last().bottom());
    }
    const double interlineado = std::max(0.0, QFontMetricsF(fuente).leading() / kPuntosPorUnidad);
    const double paso = arriba + abajo + interlineado;
    const int horizontal = int(alineacion & Qt::AlignHorizontal_Mask);
    for (int i = 0; i < extensiones.size(); ++i) {
        const QRectF &e = extensiones[i];
        double origen = -e.left();
        if (horizontal & Qt::AlignRight)
            origen = ancho - e.right();
        else if (horizontal & Qt::AlignHCenter)
            origen = (ancho - e.width()) / 2 - e.left();
        o.origenes.append(QPointF(origen, i * paso + arriba));
    }
    const double alto = o.lineas.isEmpty() ? 0 : o.lineas.size() * paso - interlineado;
    o.rect = QRectF(x, y, ancho, std::max(altoMinimo, alto));
    return o;
}

ObjetoPagina Linea(double y, double ancho, Qt::PenStyle estilo = Qt::SolidLine)
{
    ObjetoPagina o;
    o.tipo = ObjetoPagina::Tipo::Linea;
    o.rect = QRectF(0, y, ancho, 0);
    o.estiloLinea = estilo;
    return o;
}

ObjetoPagina Imagen(const QRectF &rect, const QImage &imagen)
{
    ObjetoPagina o;
    o.tipo = ObjetoPagina::Tipo::Imagen;
    o.rect = rect;
    o.imagen = imagen;
    return o;
}

QString Fecha(const QDate &fecha, const QLocale &locale)
{
    // Day, month and the whole year, as an Argentine desktop writes the date:
    // Qt's short Spanish form keeps two digits of the year ("1/3/26").
    return locale.toString(fecha, QStringLiteral("dd/MM/yyyy"));
}

// Places objects one under the other, keeping the bottom of what was placed.
class Bloque {
public:
    explicit Bloque(Pagina &pagina) : m_pagina(pagina) { }
    // Adds the object and returns its bottom.
    double poner(const ObjetoPagina &o)
    {
        m_pagina.objetos.append(o);
        m_fondo = std::max(m_fondo, o.rect.bottom());
        return o.rect.bottom();
    }
    double fondo() const { return m_fondo; }

private:
    Pagina &m_pagina;
    double m_fondo = 0;
};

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

double BandaEscenario(Pagina &pagina, const EscenarioInforme &e, double y, double ancho)
{
    Bloque b(pagina);
    // The grey box behind the name is added first, to lie under it, and sized
    // once the name's lines are known.
    const int caja = int(pagina.objetos.size());
    ObjetoPagina fondo;
    fondo.tipo = ObjetoPagina::Tipo::Caja;
    fondo.relleno = QColor(0xF0, 0xF0, 0xF0);
    fondo.borde = Qt::white;
    b.poner(fondo);
    const QString escenario = QStringLiteral("Escenario:");
    const double anchoEscenario = Ancho(escenario, 12, true) + 6;
    b.poner(Texto(4, y + 4, anchoEscenario, 18, escenario, 12, true));
    const double finNombre
        = b.poner(Texto(4 + anchoEscenario, y + 4, ancho - anchoEscenario - 8, 18, e.nombre, 12, true));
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
    const QSizeF util = AreaUtil(disposicion);
    const double ancho = util.width();
    const double anchoFecha = std::min(kAnchoFecha, ancho / 3);
    const QString fecha = Fecha(d.fecha, d.locale);

    // The header, and under it the chart in the room left, up to its box.
    auto pagina = [&](const QString &nombre, bool punteada, double yNombre, double yImagen, const QImage &imagen) {
        Pagina p;
        Bloque b(p);
        b.poner(Texto(0, 0, ancho - anchoFecha, 20, kTituloSurcador, 11, true));
        b.poner(Texto(ancho - anchoFecha, 0, anchoFecha, 20, fecha, 13, true, Qt::AlignHCenter | Qt::AlignTop));
        const double desplazamiento = std::max(0.0, b.fondo() - 20);
        if (punteada)
            b.poner(Linea(22.68 + desplazamiento, ancho, Qt::DotLine));
        const double finNombre
            = b.poner(Texto(0, yNombre + desplazamiento, ancho, 20, nombre, 13, true, Qt::AlignHCenter | Qt::AlignTop));
        const double y = std::max(yImagen, finNombre + 1);
        b.poner(Imagen(QRectF(0, y, std::min(ancho, kAnchoImagenImpresion),
                           std::max(0.0, std::min(kAltoImagenImpresion, util.height() - y))),
            imagen));
        return p;
    };
    doc.paginas.append(pagina(kNombreReporte, true, 26.68, 45.35, d.grafico));
    doc.paginas.append(pagina(kNombreReporte2, false, 22.90, 68.03, d.grafico2));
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
    for (const EscenarioInforme &e : d.escenarios) {
        Pagina banda;
        const double alto = BandaEscenario(banda, e, y, ancho);
        if (y + alto > util.height() && !primeraDeLaPagina) {
            nuevaPagina();
            banda = Pagina();
            BandaEscenario(banda, e, y, ancho);
        }
        pagina.objetos.append(banda.objetos);
        y += alto;
        primeraDeLaPagina = false;
    }

    // The yield chart after the last scenario at its own height, on a new page
    // when it does not fit; on a page too short for it, as high as the page lets.
    const double altoGrafico = std::min<double>(kAltoImagenInforme, util.height() - altoEncabezado);
    if (y + altoGrafico > util.height() + 0.01)
        nuevaPagina();
    pagina.objetos.append(Imagen(QRectF(0, y, ancho, std::max(0.0, altoGrafico)), d.grafico));
    doc.paginas.append(pagina);

    // The economic chart with the values it was drawn with.
    Pagina economico;
    y = EncabezadoInforme(economico, d, ancho);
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
    const double altoEconomico
        = std::max(0.0, std::min<double>(kAltoImagenInforme, util.height() - y - 24 - alturaValores));
    economico.objetos.append(Imagen(QRectF(0, y, ancho, altoEconomico), d.grafico2));
    y += altoEconomico + 24;
    for (ObjetoPagina o : valores.objetos) {
        o.rect.translate(0, y);
        economico.objetos.append(o);
    }
    doc.paginas.append(economico);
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

void DibujarDocumento(const Documento &documento, QPagedPaintDevice &dispositivo, QPainter &painter)
{
    const double escalaX = dispositivo.logicalDpiX() / 96.0;
    const double escalaY = dispositivo.logicalDpiY() / 96.0;
    for (int p = 0; p < documento.paginas.size(); ++p) {
        if (p > 0)
            dispositivo.newPage();
        painter.save();
        painter.scale(escalaX, escalaY);
        DibujarPagina(documento.paginas[p], painter);
        painter.restore();
    }
}

void DibujarPagina(const Pagina &pagina, QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const ObjetoPagina &o : pagina.objetos) {
        switch (o.tipo) {
        case ObjetoPagina::Tipo::Texto: {
            // Each line where it was measured, with the font that measured
            // it, in the dots it was measured in.
            painter.save();
            painter.translate(o.rect.topLeft());
            painter.scale(1.0 / kPuntosPorUnidad, 1.0 / kPuntosPorUnidad);
            painter.setPen(Qt::black);
            painter.setFont(Fuente(o.alturaFuente, o.negrita));
            for (int i = 0; i < o.lineas.size() && i < o.origenes.size(); ++i)
                painter.drawText(o.origenes[i] * kPuntosPorUnidad, o.lineas[i]);
            painter.restore();
            break;
        }
        case ObjetoPagina::Tipo::Linea: {
            // Flat ends: the line stops where the page's printable area does.
            QPen lapiz(Qt::black, 1, o.estiloLinea, Qt::FlatCap);
            painter.setPen(lapiz);
            painter.drawLine(o.rect.topLeft(), o.rect.topRight());
            break;
        }
        case ObjetoPagina::Tipo::Caja:
            painter.setPen(o.borde.isValid() ? QPen(o.borde) : QPen(Qt::NoPen));
            painter.setBrush(o.relleno.isValid() ? QBrush(o.relleno) : QBrush(Qt::NoBrush));
            painter.drawRect(o.rect);
            painter.setBrush(Qt::NoBrush);
            break;
        case ObjetoPagina::Tipo::Imagen: {
            if (o.imagen.isNull())
                break;
            // Centred at its own shape, shrunk to the box when larger.
            QSizeF tamanio = o.imagen.deviceIndependentSize();
            if (tamanio.width() > o.rect.width() || tamanio.height() > o.rect.height())
                tamanio.scale(o.rect.size(), Qt::KeepAspectRatio);
            QRectF destino(QPointF(0, 0), tamanio);
            destino.moveCenter(o.rect.center());
            painter.drawImage(destino, o.imagen);
            break;
        }
        }
    }
    painter.restore();
}

bool ExportarPdf(const Documento &documento, const QString &archivo, QString *error)
{
    auto fallar = [error](const QString &texto) {
        if (error)
            *error = texto;
        return false;
    };
    if (EsSoloLectura(archivo))
        return fallar(TextoSoloLectura(archivo));
    QSaveFile salida(archivo);
    if (!salida.open(QIODevice::WriteOnly))
        return fallar(QStringLiteral("No se pudo crear el archivo %1: %2")
                          .arg(QDir::toNativeSeparators(archivo), salida.errorString()));
    {
        QPdfWriter pdf(&salida);
        pdf.setPageLayout(documento.disposicion);
        pdf.setTitle(documento.titulo);
        pdf.setCreator(QStringLiteral("Surcador"));
        QPainter painter;
        if (!painter.begin(&pdf))
            return fallar(QStringLiteral("No se pudo escribir el archivo %1.").arg(QDir::toNativeSeparators(archivo)));
        DibujarDocumento(documento, pdf, painter);
        painter.end();
    }
    if (!salida.commit())
        return fallar(QStringLiteral("No se pudo guardar el archivo %1: %2")
                          .arg(QDir::toNativeSeparators(archivo), salida.errorString()));
    return true;
}

} // namespace charts
