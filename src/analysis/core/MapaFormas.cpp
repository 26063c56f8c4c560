/*
 * Parses one-line shape descriptions ('c' ellipse or circle, 'p' polygon, 'r' rectangle), each
 * followed by comma-separated integers and an optional trailing description. Tests whether a pixel
 * lies inside a shape and builds the painter path for it. MapaFormas keeps the raw lines and their
 * parsed Forma values side by side at the same indices, and later lines lie on top of earlier
 * ones. Every edit rewrites a line and parses it again. LeerArchivoMapa loads the lines from a
 * file, detecting the encoding and normalizing line ends.
 */
#include "MapaFormas.h"

#include "store/Error.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace mapimg {

// Accepts leading spaces, one optional sign and then only digits. Any trailing space or other
// character rejects the token, and so does an empty token.
bool EsEntero(const QString &texto, qint32 *valor)
{
    qsizetype i = 0;
    while (i < texto.size() && texto[i] == QLatin1Char(' '))
        ++i;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == QLatin1Char('-') || texto[i] == QLatin1Char('+'))) {
        negativo = texto[i] == QLatin1Char('-');
        ++i;
    }
    if (i >= texto.size())
        return false;
    qint64 n = 0;
    for (; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        n = n * 10 + (c.unicode() - '0');
        // Stops once the magnitude passes 2^31, so the 64-bit sum cannot overflow on long digit
        // strings.
        if (n > qint64(2147483648LL))
            return false;
    }
    if (negativo)
        n = -n;
    // "-2147483648" fits after negation, but "2147483648" fails this check.
    if (n > 2147483647LL || n < -2147483648LL)
        return false;
    if (valor)
        *valor = qint32(n);
    return true;
}

// Consumes the text up to and including the first comma, or all of it when there is none. An empty
// or non-numeric token yields kNoEntero.
qint32 GetNextInt(QString &texto)
{
    QString token;
    const qsizetype coma = texto.indexOf(QLatin1Char(','));
    if (coma < 0) {
        token = texto;
        texto.clear();
    } else {
        token = texto.left(coma);
        texto.remove(0, coma + 1);
    }
    qint32 valor = 0;
    return EsEntero(token, &valor) ? valor : kNoEntero;
}

// Four numbers in order left, top, right, bottom. A missing one reads as kNoEntero, which
// LeerForma uses to recognise a circle.
Caja StrToRect(QString texto)
{
    Caja c;
    c.izquierda = GetNextInt(texto);
    c.arriba = GetNextInt(texto);
    c.derecha = GetNextInt(texto);
    c.abajo = GetNextInt(texto);
    return c;
}

// Reads x,y pairs until x reaches kFinLista or above. Once the text is used up, each call reads an
// empty token and yields kNoEntero.
QList<Vertice> StrToPoints(QString texto)
{
    QList<Vertice> puntos;
    for (;;) {
        const qint32 x = GetNextInt(texto);
        if (x >= kFinLista)
            break;
        const qint32 y = GetNextInt(texto);
        puntos.append({ x, y });
    }
    return puntos;
}

// The field after the last comma is the description unless it reads as an integer.
QString DescripcionDe(const QString &linea)
{
    const qsizetype coma = linea.lastIndexOf(QLatin1Char(','));
    if (coma < 0)
        return {};
    const QString resto = linea.mid(coma + 1);
    qint32 valor = 0;
    if (EsEntero(resto, &valor) && valor != kFinLista)
        return {};
    return resto;
}

Forma LeerForma(const QString &linea)
{
    Forma f;
    if (linea.isEmpty())
        return f;
    // The letter is at index 0 and the numbers start at index 2, past the separator after it, e.g.
    // "r,0,0,10,5".
    const QChar tipo = linea[0];
    const QString resto = linea.mid(2);
    if (tipo == QLatin1Char('c')) {
        f.tipo = Forma::Tipo::Elipse;
        f.caja = StrToRect(resto);
        // Three numbers make a circle: the box is as high as it is wide.
        if (f.caja.abajo == kNoEntero)
            f.caja.abajo = f.caja.arriba + (f.caja.derecha - f.caja.izquierda);
    } else if (tipo == QLatin1Char('p')) {
        f.tipo = Forma::Tipo::Poligono;
        f.vertices = StrToPoints(resto);
        if (!f.vertices.isEmpty()) {
            // The bounds start at the first vertex and widen to every other one. contiene uses
            // them to reject pixels quickly.
            f.limites = { f.vertices[0].x, f.vertices[0].y, f.vertices[0].x, f.vertices[0].y };
            for (const Vertice &v : f.vertices) {
                f.limites.izquierda = std::min(f.limites.izquierda, v.x);
                f.limites.arriba = std::min(f.limites.arriba, v.y);
                f.limites.derecha = std::max(f.limites.derecha, v.x);
                f.limites.abajo = std::max(f.limites.abajo, v.y);
            }
        }
    } else if (tipo == QLatin1Char('r')) {
        f.tipo = Forma::Tipo::Rectangulo;
        f.caja = StrToRect(resto);
    } else {
        // An unknown letter leaves the type Ninguna with no description; GetDescription then reads
        // the description from the raw line.
        return f;
    }
    f.descripcion = DescripcionDe(linea);
    return f;
}

namespace {

// Nonzero winding rule at the pixel's centre, so that a pixel belongs to the
// polygon as a filled region would paint it.
bool DentroDePoligono(const QList<Vertice> &v, double px, double py)
{
    if (v.size() < 3)
        return false;
    // An upward edge crossing the centre's row with the point to its left adds one, and a downward
    // edge with the point to its right subtracts one. The modulo makes the last vertex close back
    // to the first.
    int vueltas = 0;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const Vertice &a = v[i];
        const Vertice &b = v[(i + 1) % v.size()];
        const double ax = double(a.x), ay = double(a.y), bx = double(b.x), by = double(b.y);
        const double lado = (bx - ax) * (py - ay) - (px - ax) * (by - ay);
        if (ay <= py) {
            if (by > py && lado > 0)
                ++vueltas;
        } else if (by <= py && lado < 0) {
            --vueltas;
        }
    }
    return vueltas != 0;
}

} // namespace

bool Forma::contiene(qint64 x, qint64 y) const
{
    switch (tipo) {
    case Tipo::Ninguna:
        return false;
    case Tipo::Rectangulo:
        // Half-open: the right and bottom edges are outside, so a box 0,0,10,5 holds pixels 0-9
        // across and 0-4 down.
        return caja.izquierda <= x && x < caja.derecha && caja.arriba <= y && y < caja.abajo;
    case Tipo::Elipse: {
        const double ancho = double(caja.derecha - caja.izquierda);
        const double alto = double(caja.abajo - caja.arriba);
        if (ancho <= 0 || alto <= 0)
            return false;
        // The pixel centre is scaled into a unit box centred on 0. In box 0,0,10,10, pixel (5,5)
        // gives 0.05² + 0.05² = 0.005, which is inside. Pixel (0,0) gives 2 × 0.45² = 0.405, which
        // is outside the 0.25 limit.
        const double dx = (double(x) + 0.5 - double(caja.izquierda)) / ancho - 0.5;
        const double dy = (double(y) + 0.5 - double(caja.arriba)) / alto - 0.5;
        return dx * dx + dy * dy <= 0.25;
    }
    case Tipo::Poligono:
        if (x < limites.izquierda || x > limites.derecha || y < limites.arriba || y > limites.abajo)
            return false;
        return DentroDePoligono(vertices, double(x) + 0.5, double(y) + 0.5);
    }
    return false;
}

QPainterPath Forma::region() const
{
    QPainterPath camino;
    switch (tipo) {
    case Tipo::Ninguna:
        break;
    case Tipo::Rectangulo:
    case Tipo::Elipse: {
        const double ancho = double(caja.derecha - caja.izquierda);
        const double alto = double(caja.abajo - caja.arriba);
        if (ancho <= 0 || alto <= 0)
            break;
        const QRectF r(double(caja.izquierda), double(caja.arriba), ancho, alto);
        if (tipo == Tipo::Rectangulo)
            camino.addRect(r);
        else
            camino.addEllipse(r);
        break;
    }
    case Tipo::Poligono: {
        if (vertices.size() < 3)
            break;
        QPolygonF poligono;
        poligono.reserve(vertices.size());
        for (const Vertice &p : vertices)
            poligono.append(QPointF(double(p.x), double(p.y)));
        // Winding fill paints the same pixels that DentroDePoligono counts as inside.
        camino.setFillRule(Qt::WindingFill);
        camino.addPolygon(poligono);
        camino.closeSubpath();
        break;
    }
    }
    return camino;
}

// Each call parses the line again; MapaFormas keeps parsed shapes to avoid that.
bool PtInMap(qint64 x, qint64 y, const QString &linea)
{
    return LeerForma(linea).contiene(x, y);
}

QPainterPath MapToRegion(const QString &linea)
{
    return LeerForma(linea).region();
}

QString ConDescripcion(const QString &linea, const QString &valor)
{
    if (linea.isEmpty())
        return linea;
    QString nueva = linea;
    // Removes the old description, then its comma, and appends the new one only when it is
    // non-empty, so an empty value just drops the description.
    nueva.chop(DescripcionDe(linea).size());
    if (nueva.endsWith(QLatin1Char(',')))
        nueva.chop(1);
    if (!valor.isEmpty())
        nueva += QLatin1Char(',') + valor;
    return nueva;
}

QString Desplazada(const QString &linea, qint32 dX, qint32 dY)
{
    const qsizetype coma = linea.indexOf(QLatin1Char(','));
    // A line with no comma, or with a comma at its very start, has no numbers to shift and is
    // returned as it is.
    if (coma <= 0)
        return linea;
    const QString descripcion = DescripcionDe(linea);
    QString nueva = linea.left(coma + 1);
    QString resto = linea.mid(coma + 1);
    // Numbers alternate x and y, so the first gets dX, the second dY, and so on.
    bool esX = true;
    for (;;) {
        const qint32 valor = GetNextInt(resto);
        if (valor >= kFinLista)
            break;
        // Kept within 32 bits as the file's integers are; a shift past the
        // range leaves a token that no longer reads as a number.
        nueva += QString::number(qint64(valor) + (esX ? dX : dY)) + QLatin1Char(',');
        esX = !esX;
    }
    nueva += resto;
    if (!descripcion.isEmpty())
        nueva += QLatin1Char(',') + descripcion;
    return nueva;
}

void MapaFormas::setLineas(const QStringList &lineas)
{
    m_lineas = lineas;
    m_formas.clear();
    m_formas.reserve(lineas.size());
    for (const QString &linea : lineas)
        m_formas.append(LeerForma(linea));
}

int MapaFormas::getmap(qint64 x, qint64 y) const
{
    // Searched from the last line down, so where shapes overlap the one drawn on top wins. -1
    // means no shape holds the pixel.
    for (qsizetype i = m_formas.size() - 1; i >= 0; --i)
        if (m_formas[i].contiene(x, y))
            return int(i);
    return -1;
}

void MapaFormas::comprobar(int indice) const
{
    if (indice < 0 || indice >= m_lineas.size())
        throw std::out_of_range(QStringLiteral("Índice de lista fuera de los límites (%1)").arg(indice).toStdString());
}

QString MapaFormas::GetDescription(int indice) const
{
    comprobar(indice);
    return m_formas[indice].tipo == Forma::Tipo::Ninguna ? DescripcionDe(m_lineas[indice])
                                                         : m_formas[indice].descripcion;
}

void MapaFormas::SetDescription(int indice, const QString &valor)
{
    comprobar(indice);
    m_lineas[indice] = ConDescripcion(m_lineas[indice], valor);
    // Parsed again so m_formas stays in step with the edited line.
    m_formas[indice] = LeerForma(m_lineas[indice]);
}

void MapaFormas::OffsetMap(int indice, qint32 dX, qint32 dY)
{
    comprobar(indice);
    m_lineas[indice] = Desplazada(m_lineas[indice], dX, dY);
    m_formas[indice] = LeerForma(m_lineas[indice]);
}

QPainterPath MapaFormas::createregion(int indice) const
{
    // A negative index throws; an index past the end just gives an empty path.
    if (indice < 0)
        comprobar(indice);
    if (indice >= m_formas.size())
        return {};
    QPainterPath region = m_formas[indice].region();
    if (region.isEmpty())
        return region;
    // Shapes after this one lie on top, so any of them that overlap are cut out. What remains is
    // the visible part of the shape.
    for (qsizetype i = indice + 1; i < m_formas.size(); ++i) {
        const QPainterPath encima = m_formas[i].region();
        if (!encima.isEmpty() && encima.intersects(region))
            region = region.subtracted(encima);
    }
    return region;
}

namespace {

// Windows-1252, the 8-bit code page of the Spanish systems the map files are
// written on: it differs from Latin-1 only in 0x80-0x9F, where Latin-1 has
// control characters and 1252 has quotes, dashes, the euro sign and a few
// letters. The five codes 1252 leaves unassigned keep their Latin-1 value.
QString DesdeWindows1252(const QByteArray &datos)
{
    static constexpr char16_t kAltos[32] = {
        0x20AC,
        0x0081,
        0x201A,
        0x0192,
        0x201E,
        0x2026,
        0x2020,
        0x2021,
        0x02C6,
        0x2030,
        0x0160,
        0x2039,
        0x0152,
        0x008D,
        0x017D,
        0x008F,
        0x0090,
        0x2018,
        0x2019,
        0x201C,
        0x201D,
        0x2022,
        0x2013,
        0x2014,
        0x02DC,
        0x2122,
        0x0161,
        0x203A,
        0x0153,
        0x009D,
        0x017E,
        0x0178,
    };
    // Latin-1 maps each byte to the same code point, so only 0x80-0x9F need the table.
    QString texto = QString::fromLatin1(datos);
    for (QChar &c : texto)
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9F)
            c = QChar(kAltos[c.unicode() - 0x80]);
    return texto;
}

} // namespace

QStringList LeerArchivoMapa(const QString &archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        throw store::ErrorBD(QStringLiteral("No se puede abrir el archivo \"%1\".").arg(archivo));
    const QByteArray datos = f.readAll();
    QString texto;
    // A byte-order mark selects the encoding. Without one, strict UTF-8 is tried first, and any
    // invalid sequence sends the whole file through Windows-1252.
    if (auto codificacion = QStringConverter::encodingForData(datos)) {
        QStringDecoder decodificador(*codificacion);
        texto = decodificador(datos);
    } else {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        texto = utf8(datos);
        if (utf8.hasError())
            texto = DesdeWindows1252(datos);
    }
    // A byte-order mark left in the text is dropped, so the first line starts with its shape
    // letter.
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    // CR LF is replaced first. Replacing a lone CR first would turn each CR LF into two breaks and
    // add empty lines.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lineas = texto.split(QLatin1Char('\n'));
    // A final line break ends the last line; it does not start an empty one.
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    return lineas;
}

} // namespace mapimg
