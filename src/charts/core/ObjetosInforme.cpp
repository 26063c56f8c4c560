// The objects of the report pages: texts set in one font, measured and
// drawn at kPuntosPorUnidad dots to the report unit, lines, pictures, boxes.
#include "ObjetosInforme.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>

namespace charts::informe {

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

double Ancho(const QString &texto, int altura, bool negrita)
{
    return QFontMetricsF(Fuente(altura, negrita)).horizontalAdvance(texto) / kPuntosPorUnidad;
}

namespace {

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

} // namespace

ObjetoPagina Texto(double x, double y, double ancho, double altoMinimo, const QString &texto, int altura, bool negrita,
    Qt::Alignment alineacion)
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

ObjetoPagina Linea(double y, double ancho, Qt::PenStyle estilo)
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

ObjetoPagina Caja(const QRectF &rect, const QColor &relleno, const QColor &borde)
{
    ObjetoPagina o;
    o.tipo = ObjetoPagina::Tipo::Caja;
    o.rect = rect;
    o.relleno = relleno;
    o.borde = borde;
    return o;
}

} // namespace charts::informe
