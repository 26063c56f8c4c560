#include "Informe.h"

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

// Width and height inside the margins, in report units.
QSizeF Util(const QPageLayout &disposicion)
{
    return disposicion.paintRect(QPageLayout::Millimeter).size() * kUnidadesPorMm;
}

ObjetoPagina Texto(const QRectF &rect, const QString &texto, int altura, bool negrita,
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignTop)
{
    ObjetoPagina o;
    o.tipo = ObjetoPagina::Tipo::Texto;
    o.rect = rect;
    o.texto = texto;
    o.alturaFuente = altura;
    o.negrita = negrita;
    o.alineacion = alineacion;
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

QFont Fuente(int altura, bool negrita)
{
    QFont fuente(QStringLiteral("Arial"));
    fuente.setPixelSize(altura);
    fuente.setBold(negrita);
    return fuente;
}

// The width a text takes, in report units.
double Ancho(const QString &texto, int altura, bool negrita)
{
    return QFontMetricsF(Fuente(altura, negrita)).horizontalAdvance(texto);
}

QString Fecha(const QDate &fecha, const QLocale &locale)
{
    return locale.toString(fecha, QLocale::ShortFormat);
}

// The page header of "Informe", 71.81 high.
constexpr double kAltoEncabezadoInforme = 71.81;

void EncabezadoInforme(Pagina &pagina, const DatosInforme &d, double ancho)
{
    pagina.objetos.append(Texto(QRectF(0, 0, ancho / 2, 20), kTituloSurcador, 12, true));
    pagina.objetos.append(
        Texto(QRectF(ancho - 160, 0, 160, 20), Fecha(d.fecha, d.locale), 12, true, Qt::AlignHCenter | Qt::AlignTop));
    pagina.objetos.append(
        Texto(QRectF(0, 22.90, ancho, 20), kNombreInforme, 13, true, Qt::AlignHCenter | Qt::AlignTop));
    const QString etiqueta = QStringLiteral("Análisis:");
    const double anchoEtiqueta = Ancho(etiqueta, 12, true) + 6;
    pagina.objetos.append(Texto(QRectF(0, 44.56, anchoEtiqueta, 18), etiqueta, 12, true));
    pagina.objetos.append(Texto(QRectF(anchoEtiqueta, 44.56, ancho - anchoEtiqueta, 18), d.analisis, 12, false));
    pagina.objetos.append(Linea(65.24, ancho));
}

// One scenario's band, 105.17 high.
constexpr double kAltoEscenario = 105.17;

void BandaEscenario(Pagina &pagina, const EscenarioInforme &e, double y, double ancho)
{
    ObjetoPagina caja;
    caja.tipo = ObjetoPagina::Tipo::Caja;
    caja.rect = QRectF(0, y + 2, ancho, 20);
    caja.relleno = QColor(0xF0, 0xF0, 0xF0);
    caja.borde = Qt::white;
    pagina.objetos.append(caja);
    const QString escenario = QStringLiteral("Escenario:");
    const double anchoEscenario = Ancho(escenario, 12, true) + 6;
    pagina.objetos.append(Texto(QRectF(4, y + 4, anchoEscenario, 18), escenario, 12, true));
    pagina.objetos.append(Texto(QRectF(4 + anchoEscenario, y + 4, ancho - anchoEscenario - 8, 18), e.nombre, 12, true));

    const double cuarto = ancho / 4;
    const QString titulos[4] = { QStringLiteral("Núcleo"), QStringLiteral("Cultivar"), QStringLiteral("Serie"),
        QStringLiteral("Condición Hídrica") };
    const QString valores[4] = { e.nucleo, e.cultivar, e.serie, e.condicionHidrica };
    for (int i = 0; i < 4; ++i) {
        pagina.objetos.append(Texto(QRectF(i * cuarto, y + 26, cuarto, 16), titulos[i], 11, true));
        pagina.objetos.append(Texto(QRectF(i * cuarto, y + 41, cuarto, 16), valores[i], 11, false));
    }
    const QString modificadores = QStringLiteral("Modificadores");
    const double anchoModificadores = Ancho(modificadores, 11, true) + 8;
    pagina.objetos.append(Texto(QRectF(0, y + 57, anchoModificadores, 16), modificadores, 11, true));
    pagina.objetos.append(
        Texto(QRectF(anchoModificadores, y + 57, ancho - anchoModificadores, 16), e.modificadores, 11, false));

    const double tercio = ancho / 3;
    const QString funciones[3]
        = { QStringLiteral("Función 80%"), QStringLiteral("Función promedio"), QStringLiteral("Función 20%") };
    const QString textos[3] = { e.funcionP80, e.funcionProm, e.funcionP20 };
    for (int i = 0; i < 3; ++i) {
        pagina.objetos.append(Texto(QRectF(i * tercio, y + 74, tercio, 16), funciones[i], 11, true));
        pagina.objetos.append(Texto(QRectF(i * tercio, y + 90, tercio - 4, 14), textos[i], 9, false));
    }
}

int RedondeoPar(double valor)
{
    // Halves go to the even neighbour, as the original sizes were rounded.
    return int(std::nearbyint(valor));
}

} // namespace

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

Documento DocumentoImpresionGraficos(const DatosImpresionGraficos &d)
{
    Documento doc;
    doc.titulo = kNombreReporte;
    doc.disposicion = DisposicionA4(QPageLayout::Landscape);
    const double ancho = Util(doc.disposicion).width();
    const QString fecha = Fecha(d.fecha, d.locale);

    Pagina uno;
    uno.objetos.append(Texto(QRectF(0, 0, ancho / 2, 20), kTituloSurcador, 11, true));
    uno.objetos.append(Texto(QRectF(ancho - 160, 0, 160, 20), fecha, 13, true, Qt::AlignHCenter | Qt::AlignTop));
    uno.objetos.append(Linea(22.68, ancho, Qt::DotLine));
    uno.objetos.append(Texto(QRectF(0, 26.68, ancho, 20), kNombreReporte, 13, true, Qt::AlignHCenter | Qt::AlignTop));
    uno.objetos.append(Imagen(QRectF(0, 45.35, kAnchoImagenImpresion, kAltoImagenImpresion), d.grafico));
    doc.paginas.append(uno);

    Pagina dos;
    dos.objetos.append(Texto(QRectF(0, 0, ancho / 2, 20), kTituloSurcador, 11, true));
    dos.objetos.append(Texto(QRectF(ancho - 160, 0, 160, 20), fecha, 13, true, Qt::AlignHCenter | Qt::AlignTop));
    dos.objetos.append(Texto(QRectF(0, 22.90, ancho, 20), kNombreReporte2, 13, true, Qt::AlignHCenter | Qt::AlignTop));
    dos.objetos.append(Imagen(QRectF(0, 68.03, kAnchoImagenImpresion, kAltoImagenImpresion), d.grafico2));
    doc.paginas.append(dos);
    return doc;
}

QList<EscenarioInforme> EscenariosDelInforme(store::Database &db, qint64 analisisId)
{
    // The grid's scenarios less those with no curve shown.
    store::Consulta grilla(db);
    AbrirGrillaEscenarios(grilla, analisisId);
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

Documento DocumentoInforme(const DatosInforme &d)
{
    Documento doc;
    doc.titulo = kNombreInforme;
    doc.disposicion = DisposicionA4(QPageLayout::Portrait);
    const QSizeF util = Util(doc.disposicion);
    const double ancho = util.width();

    // The scenarios follow the header, a page header on every page; the yield
    // chart comes after the last scenario, on a new page when it does not fit.
    Pagina pagina;
    EncabezadoInforme(pagina, d, ancho);
    double y = kAltoEncabezadoInforme;
    for (const EscenarioInforme &e : d.escenarios) {
        if (y + kAltoEscenario > util.height()) {
            doc.paginas.append(pagina);
            pagina = Pagina();
            EncabezadoInforme(pagina, d, ancho);
            y = kAltoEncabezadoInforme;
        }
        BandaEscenario(pagina, e, y, ancho);
        y += kAltoEscenario;
    }
    if (y + kAltoImagenInforme > util.height()) {
        doc.paginas.append(pagina);
        pagina = Pagina();
        EncabezadoInforme(pagina, d, ancho);
        y = kAltoEncabezadoInforme;
    }
    pagina.objetos.append(Imagen(QRectF(0, y, ancho, kAltoImagenInforme), d.grafico));
    doc.paginas.append(pagina);

    // The economic chart with the values it was drawn with.
    Pagina economico;
    EncabezadoInforme(economico, d, ancho);
    y = kAltoEncabezadoInforme;
    economico.objetos.append(Imagen(QRectF(0, y, ancho, kAltoImagenInforme), d.grafico2));
    y += kAltoImagenInforme + 24;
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
    for (const auto &l : lineas) {
        economico.objetos.append(Texto(QRectF(0, y, 170, 18), l.etiqueta, 11, true));
        economico.objetos.append(Texto(QRectF(170, y, 110, 18), l.valor, 11, false, Qt::AlignRight | Qt::AlignTop));
        economico.objetos.append(Texto(QRectF(288, y, 80, 18), l.unidad, 11, false));
        y += 22;
    }
    doc.paginas.append(economico);
    return doc;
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
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (const ObjetoPagina &o : documento.paginas[p].objetos) {
            switch (o.tipo) {
            case ObjetoPagina::Tipo::Texto:
                painter.setPen(Qt::black);
                painter.setFont(Fuente(o.alturaFuente, o.negrita));
                painter.drawText(o.rect, int(o.alineacion) | Qt::TextWordWrap, o.texto);
                break;
            case ObjetoPagina::Tipo::Linea: {
                QPen lapiz(Qt::black, 1, o.estiloLinea);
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
}

bool ExportarPdf(const Documento &documento, const QString &archivo, QString *error)
{
    auto fallar = [error](const QString &texto) {
        if (error)
            *error = texto;
        return false;
    };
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
