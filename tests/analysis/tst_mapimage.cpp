// The .map shape format and the picture control over it.
#include "analysis/core/MapaFormas.h"
#include "analysis/ui/mapimg.h"
#include "ui/RestoDelClic.h"

#include <QCursor>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <stdexcept>

using namespace mapimg;

// Qt Test runs each private slot below as one test; a slot ending in _data fills the rows for the
// slot of the same name without that suffix, which reads them with QFETCH. The slots up to
// leerArchivoFaltanteFalla work on map lines and MapaFormas without showing anything. From
// controlCacheDelMovimiento on, each test shows a TMapImage and sends it pointer events.
class TstMapImage : public QObject {
    Q_OBJECT

private slots:
    void hit_data();
    void hit();
    void lineasMalformadasNoFallan_data();
    void lineasMalformadasNoFallan();
    void circuloConYSinDescripcion();
    void poligonoImpar();
    void poligonoDeMasDe500VerticesSeGuardaEntero();
    void descripcion_data();
    void descripcion();
    void setDescription_data();
    void setDescription();
    void offsetMap_data();
    void offsetMap();
    void offsetMapMantieneLaForma();
    void lineaSuperiorGana();
    void createregion();
    void createregionCoincideConElHit();
    void indiceFueraDeLaLista();
    void leerArchivoMapa();
    void leerArchivoFaltanteFalla();

    void controlCacheDelMovimiento();
    void controlCursorSobreFormas();
    void controlCursorAlCambiarPropiedad();
    void controlAutoSize();
    void controlEventos();
    void dobleClicEmpezadoEnOtraParte_data();
    void dobleClicEmpezadoEnOtraParte();
};

// Each row: a line, a point, whether the point is a hit.
void TstMapImage::hit_data()
{
    QTest::addColumn<QString>("linea");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("dentro");

    // With three numbers the third is both right and bottom (see circuloConYSinDescripcion), so
    // the box is 50..90 on both axes, with centre (70,70) and radius 20. (52,52) is about 25.5
    // from the centre, so it is outside although it is within the box. (50,70) lies on the edge
    // and counts as inside.
    QTest::newRow("circulo centro") << "c,50,50,90,Loma" << 70 << 70 << true;
    QTest::newRow("circulo fuera de la esquina") << "c,50,50,90,Loma" << 52 << 52 << false;
    QTest::newRow("circulo borde izquierdo") << "c,50,50,90,Loma" << 50 << 70 << true;
    QTest::newRow("circulo bajo su caja") << "c,50,50,90,Loma" << 70 << 91 << false;
    // The box 50..90 by 50..100 gives centre (70,75) with half axes 20 and 25. (70,98) is 23 below
    // the centre, so it is inside. x 91 is past the right side.
    QTest::newRow("elipse dentro abajo") << "c,50,50,90,100,Loma" << 70 << 98 << true;
    QTest::newRow("elipse fuera a la derecha") << "c,50,50,90,100,Loma" << 91 << 75 << false;
    // At y 60 the left side of the triangle, from (0,0) to (50,80), is at x 37.5, so x 10 lies
    // outside while (50,40) is well inside.
    QTest::newRow("triangulo dentro") << "p,0,0,100,0,50,80,Bajo" << 50 << 40 << true;
    QTest::newRow("triangulo fuera") << "p,0,0,100,0,50,80,Bajo" << 10 << 60 << false;
    // The rectangle's left and top edges belong to it and its right and bottom edges do not: (0,0)
    // and (9,9) hit, while x 10 or y 10 miss.
    QTest::newRow("rectangulo interior") << "r,0,0,10,10" << 9 << 9 << true;
    QTest::newRow("rectangulo esquina sup izq") << "r,0,0,10,10" << 0 << 0 << true;
    QTest::newRow("rectangulo borde derecho") << "r,0,0,10,10" << 10 << 5 << false;
    QTest::newRow("rectangulo borde inferior") << "r,0,0,10,10" << 5 << 10 << false;
    QTest::newRow("rectangulo con descripcion") << "r,0,0,10,10,Norte" << 5 << 5 << true;
    // The kind letter is matched by case: upper-case R and C give no shape, so neither PtInMap nor
    // getmap reports a hit.
    QTest::newRow("tipo en mayuscula") << "R,0,0,10,10" << 5 << 5 << false;
    QTest::newRow("C mayuscula") << "C,0,0,10,10" << 5 << 5 << false;
    // For hit testing, the character after the kind letter need not be a comma: a semicolon or a
    // blank still yields the shape.
    QTest::newRow("p con punto y coma") << "p;0,0,100,0,50,80,Bajo" << 50 << 40 << true;
    QTest::newRow("r con blanco") << "r 0,0,10,10" << 5 << 5 << true;
    // Blanks before a number are skipped. In the next row, a blank after a number ends the list
    // instead.
    QTest::newRow("blancos delante de numeros") << "r, 0, 0, 10, 10" << 5 << 5 << true;
    QTest::newRow("blanco detras corta la lista") << "r,0,0,10 ,10" << 5 << 5 << true; // right = $7FFFFFFF
    // Explicit signs are read, giving left -10 and top +0, so (-5,5) is inside.
    QTest::newRow("signo") << "r,-10,+0,10,10" << -5 << 5 << true;
    // Two vertices enclose no area, so even a point on the segment between them is no hit.
    QTest::newRow("poligono de dos vertices") << "p,0,0,100,100,X" << 50 << 50 << false;
    // Nonzero winding: the inner square of a pentagram-like double loop is inside.
    QTest::newRow("poligono con vuelta doble")
        << "p,0,0,30,0,30,30,10,30,10,10,20,10,20,20,0,20,Doble" << 15 << 15 << true;
    // These five vertices form a pentagram whose centre pentagon is wound twice. Even-odd filling
    // would leave (50,50) out; the expected true follows the nonzero rule.
    QTest::newRow("poligono en estrella centro") << "p,50,0,80,100,0,35,100,35,20,100" << 50 << 50 << true;
}

// Every row goes through both PtInMap and a one-line MapaFormas, so the two must agree. getmap
// reports the line index, 0 here, or -1 for no hit.
void TstMapImage::hit()
{
    QFETCH(QString, linea);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, dentro);
    QCOMPARE(PtInMap(x, y, linea), dentro);
    MapaFormas mapa({ linea });
    QCOMPARE(mapa.getmap(x, y), dentro ? 0 : -1);
}

// These rows must be survived: missing fields, empty fields, letters, numbers past the int range,
// and coordinates at the ends of that range, whose sums and differences do not fit in an int.
void TstMapImage::lineasMalformadasNoFallan_data()
{
    QTest::addColumn<QString>("linea");
    QTest::newRow("vacia") << "";
    QTest::newRow("solo tipo c") << "c";
    QTest::newRow("solo tipo p") << "p";
    QTest::newRow("solo tipo r") << "r";
    QTest::newRow("tipo y coma") << "p,";
    QTest::newRow("comas") << "r,,,,,,";
    QTest::newRow("letras") << "c,a,b,c,d,e";
    QTest::newRow("desborde") << "r,99999999999,-99999999999,1,2";
    QTest::newRow("limites") << "c,-2147483648,-2147483648,2147483647,2147483646";
    QTest::newRow("poligono extremo") << "p,-2147483648,2147483647,2147483645,-2147483648,0,2147483645";
    QTest::newRow("elipse invertida") << "c,90,90,50,50";
    QTest::newRow("unicode") << "p,1,2,3,4,5,6,Ñandú \"quoted\";x";
    QTest::newRow("solo coma") << ",";
    QTest::newRow("numero") << "12345";
}

void TstMapImage::lineasMalformadasNoFallan()
{
    QFETCH(QString, linea);
    // The line is given twice so that index 1 exists for SetDescription and getmap has two shapes
    // to search.
    MapaFormas mapa({ linea, linea });
    // The points include negatives and 100000, which lies outside every box in these rows.
    for (int x : { -5, 0, 5, 60, 100000 })
        for (int y : { -5, 0, 5, 60, 100000 })
            mapa.getmap(x, y);
    mapa.GetDescription(0);
    mapa.createregion(0);
    // The line is edited in place and then queried again by the getmap below, so the edited text
    // goes through the same lookups.
    mapa.OffsetMap(0, 7, -7);
    mapa.SetDescription(1, QStringLiteral("Nuevo"));
    mapa.getmap(3, 3);
    // This is reached only when no call above threw; the results themselves are not checked.
    QVERIFY(true);
}

void TstMapImage::circuloConYSinDescripcion()
{
    // With three numbers the third serves as right and bottom; with no fourth field the
    // description stays empty.
    const Forma a = LeerForma(QStringLiteral("c,50,50,90"));
    const Forma b = LeerForma(QStringLiteral("c,50,50,90,Loma"));
    QCOMPARE(a.tipo, Forma::Tipo::Elipse);
    QCOMPARE(a.caja.abajo, 90);
    QCOMPARE(b.caja.abajo, 90);
    QCOMPARE(b.descripcion, QStringLiteral("Loma"));
    QVERIFY(a.descripcion.isEmpty());
    // Four numbers give an ellipse whose box is 50..90 by 50..100, which is 40 wide and 50 high.
    const Forma e = LeerForma(QStringLiteral("c,50,50,90,100,Loma"));
    QCOMPARE(e.caja.derecha - e.caja.izquierda, 40);
    QCOMPARE(e.caja.abajo - e.caja.arriba, 50);
}

void TstMapImage::poligonoImpar()
{
    const Forma t = LeerForma(QStringLiteral("p,0,0,100,0,50,80,Bajo"));
    QCOMPARE(t.vertices.size(), 3);
    QCOMPARE(t.descripcion, QStringLiteral("Bajo"));

    // A trailing integer is read as a further coordinate, not as a description: the 7 becomes a
    // fourth vertex whose y is kNoEntero.
    const Forma f = LeerForma(QStringLiteral("p,0,0,100,0,50,80,7"));
    QCOMPARE(f.vertices.size(), 4);
    QCOMPARE(f.vertices.last(), (Vertice { 7, kNoEntero }));
    QVERIFY(f.descripcion.isEmpty());
    // A value of kFinLista or more ends the list even when it reads as a number.
    QCOMPARE(StrToPoints(QStringLiteral("1,2,2147483646,5,6,7")).size(), 1);
    // 2147483645 stays below the end value, so both pairs count. Together with the row above, the
    // list stops at 2147483646 but not at 2147483645.
    QCOMPARE(StrToPoints(QStringLiteral("1,2,2147483645,5")).size(), 2);
}

void TstMapImage::poligonoDeMasDe500VerticesSeGuardaEntero()
{
    // A 600-vertex comb whose last teeth lie beyond vertex 500.
    QStringList partes { QStringLiteral("p") };
    QList<QPoint> puntos;
    // Each pass adds a bottom vertex at (10i,0) and a top one at (10i+5,100). 300 passes give 600
    // vertices, the last at (2995,100). A list cut at 500 vertices would end at (2495,100), short
    // of the point tested below.
    for (int i = 0; i < 300; ++i) {
        puntos.append(QPoint(i * 10, 0));
        puntos.append(QPoint(i * 10 + 5, 100));
    }
    for (const QPoint &p : puntos)
        partes << QString::number(p.x()) << QString::number(p.y());
    partes << QStringLiteral("Peine");
    const QString linea = partes.join(QLatin1Char(','));
    // The line is "p,0,0,5,100,10,0,...": 1200 numbers followed by the description Peine.
    const Forma f = LeerForma(linea);
    QCOMPARE(f.vertices.size(), 600);
    QCOMPARE(f.descripcion, QStringLiteral("Peine"));
    MapaFormas mapa({ linea });
    // Inside the tooth built from vertices 590 and 591.
    QCOMPARE(mapa.getmap(2952, 50), 0);
}

void TstMapImage::descripcion_data()
{
    QTest::addColumn<QString>("linea");
    QTest::addColumn<QString>("esperada");
    QTest::newRow("sin descripcion") << "r,1,2,3,4"
                                     << "";
    QTest::newRow("con descripcion") << "r,1,2,3,4,Norte"
                                     << "Norte";
    // With no comma after the kind there is no description at all.
    QTest::newRow("sin coma") << "r"
                              << "";
    // A trailing integer below the end value counts as a coordinate, so there is no description.
    QTest::newRow("entero no cuenta") << "r,1,2,3,4,5"
                                      << "";
    // 2147483646 ends the number list, so the same digits come back as the description; 2147483647
    // in the next row does not.
    QTest::newRow("2147483646 cuenta") << "r,1,2,3,4,2147483646"
                                       << "2147483646";
    QTest::newRow("2147483647 no cuenta") << "r,1,2,3,4,2147483647"
                                          << "";
    // The description is returned whole, with its blanks, apostrophe and semicolon.
    QTest::newRow("con blancos y acentos") << "p,0,0,1,1,2,2,Loma d'Arriba; sur"
                                           << "Loma d'Arriba; sur";
    QTest::newRow("vacia tras coma") << "c,1,2,3,"
                                     << "";
    // An unknown kind letter still yields a description.
    QTest::newRow("tipo desconocido") << "x,1,2,Texto"
                                      << "Texto";
    // Text after an empty field is still the description; OffsetMap writes lines of this form.
    QTest::newRow("dos comas") << "c,60,70,100,,Loma"
                               << "Loma";
}

void TstMapImage::descripcion()
{
    QFETCH(QString, linea);
    QFETCH(QString, esperada);
    // Each row builds a temporary one-line map and reads description 0 from it.
    QCOMPARE(MapaFormas({ linea }).GetDescription(0), esperada);
}

void TstMapImage::setDescription_data()
{
    QTest::addColumn<QString>("linea");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("esperada");
    QTest::newRow("reemplaza") << "r,1,2,3,4,Norte"
                               << "Sur"
                               << "r,1,2,3,4,Sur";
    // When the line has no description, the new one is appended after a comma.
    QTest::newRow("agrega") << "r,1,2,3,4"
                            << "Sur"
                            << "r,1,2,3,4,Sur";
    // Setting an empty description removes the text and the comma before it.
    QTest::newRow("quita con su coma") << "r,1,2,3,4,Norte"
                                       << ""
                                       << "r,1,2,3,4";
    // An empty line stays empty whatever description is set.
    QTest::newRow("linea vacia queda") << ""
                                       << "Sur"
                                       << "";
    // A trailing comma is reused, not doubled.
    QTest::newRow("coma final") << "r,15,15,35,35,"
                                << "Sur"
                                << "r,15,15,35,35,Sur";
    // The empty field is kept and only the text after it is replaced.
    QTest::newRow("doble coma") << "c,60,70,100,,Loma"
                                << "Alto"
                                << "c,60,70,100,,Alto";
}

void TstMapImage::setDescription()
{
    QFETCH(QString, linea);
    QFETCH(QString, valor);
    QFETCH(QString, esperada);
    MapaFormas mapa({ linea });
    mapa.SetDescription(0, valor);
    QCOMPARE(mapa.lineas().at(0), esperada);
    // The description read back is empty when either the value or the line was empty; otherwise it
    // is the value just set.
    QCOMPARE(mapa.GetDescription(0), valor.isEmpty() || linea.isEmpty() ? QString() : valor);
}

void TstMapImage::offsetMap_data()
{
    QTest::addColumn<QString>("linea");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<QString>("esperada");
    // x values move by dx and y values by dy: 10+5, 20-5, 30+5, 40-5. A comma is appended although
    // the line had no description.
    QTest::newRow("rectangulo") << "r,10,20,30,40" << 5 << -5 << "r,15,15,35,35,";
    // For the three-number circle, the centre pair shifts by (10,20) and the third number by dx
    // only (90+10). The description then follows an empty field.
    QTest::newRow("circulo descrito") << "c,50,50,90,Loma" << 10 << 20 << "c,60,70,100,,Loma";
    // Lines with no comma, or with nothing before the first comma, are left as they are.
    QTest::newRow("sin coma") << "r" << 5 << 5 << "r";
    QTest::newRow("coma primera") << ",1,2" << 5 << 5 << ",1,2";
    // Each vertex pair shifts by (1,2), and again an empty field comes before the description.
    QTest::newRow("triangulo") << "p,0,0,100,0,50,80,Bajo" << 1 << 2 << "p,1,2,101,2,51,82,,Bajo";
    // The separator is not a comma: the first number is taken with the kind.
    QTest::newRow("punto y coma") << "p;0,0,100,0" << 1 << 2 << "p;0,1,102,1,";
}

void TstMapImage::offsetMap()
{
    QFETCH(QString, linea);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(QString, esperada);
    MapaFormas mapa({ linea });
    mapa.OffsetMap(0, dx, dy);
    // The stored text is compared, not the parsed shape.
    QCOMPARE(mapa.lineas().at(0), esperada);
}

void TstMapImage::offsetMapMantieneLaForma()
{
    // Two shapes are used so that moving one can be checked not to disturb the other's index.
    MapaFormas mapa({ QStringLiteral("c,50,50,90,Loma"), QStringLiteral("r,0,0,10,10") });
    mapa.OffsetMap(0, 10, 20);
    QCOMPARE(mapa.GetDescription(0), QStringLiteral("Loma"));
    QCOMPARE(mapa.getmap(80, 90), 0); // the centre moved with the shape
    // (55,60) was about 18 from the old centre (70,70), inside radius 20. It now lies left of the
    // box, which starts at x 60.
    QCOMPARE(mapa.getmap(55, 60), -1);
    mapa.OffsetMap(1, 100, 100);
    // After index 1 moves by (100,100), its new area hits with index 1 and its old area is empty.
    QCOMPARE(mapa.getmap(105, 105), 1);
    QCOMPARE(mapa.getmap(5, 5), -1);
}

void TstMapImage::lineaSuperiorGana()
{
    // Later lines lie on top, so a point inside two shapes reports the higher index. The kind Z
    // covers everything but yields no shape, so it never wins; neither does the empty line.
    MapaFormas mapa({ QStringLiteral("r,0,0,100,100,Fondo"), QStringLiteral("c,20,20,60,Loma"),
        QStringLiteral("Z,0,0,100,100,nada"), QString() });
    // (40,40) is the circle's centre (box 20..60) and is inside both the circle and the rectangle,
    // so index 1 wins. (90,90) is only in the rectangle.
    QCOMPARE(mapa.getmap(40, 40), 1);
    QCOMPARE(mapa.getmap(90, 90), 0);
    QCOMPARE(mapa.getmap(150, 150), -1);
    // An empty map has no shape to hit.
    QCOMPARE(MapaFormas().getmap(1, 1), -1);
}

void TstMapImage::createregion()
{
    // The region of a line is its shape minus every later shape, so it covers exactly the points
    // where a hit would report that line.
    MapaFormas mapa({ QStringLiteral("r,0,0,100,100,Fondo"), QStringLiteral("r,10,10,20,20,Tapado"),
        QStringLiteral("r,0,0,50,50,Encima"), QStringLiteral("q,1,1,2,2") });
    // The last shape with a region is its own region.
    QCOMPARE(mapa.createregion(2).boundingRect(), QRectF(0, 0, 50, 50));
    QVERIFY(mapa.createregion(2).contains(QPointF(25, 25)));
    // Covered entirely by a later one.
    QVERIFY(mapa.createregion(1).isEmpty());
    // The part left uncovered.
    const QPainterPath fondo = mapa.createregion(0);
    // (25,25) lies under Encima, so it is cut from Fondo's region; (75,75) is outside both later
    // rectangles.
    QVERIFY(fondo.contains(QPointF(75, 75)));
    QVERIFY(!fondo.contains(QPointF(25, 25)));
    // No region for an unknown kind; nothing at or past the count.
    QVERIFY(mapa.createregion(3).isEmpty());
    // Indices at or past the count give an empty region rather than throwing, unlike -1 in
    // indiceFueraDeLaLista.
    QVERIFY(mapa.createregion(4).isEmpty());
    QVERIFY(mapa.createregion(40).isEmpty());
    QVERIFY(MapToRegion(QString()).isEmpty());
    // A two-vertex polygon gives an empty path, matching its lack of hits.
    QVERIFY(MapToRegion(QStringLiteral("p,0,0,10,10")).isEmpty());
}

void TstMapImage::createregionCoincideConElHit()
{
    // A polygon, a circle and a rectangle overlap here, so the subtraction of later shapes is
    // exercised.
    const MapaFormas mapa({ QStringLiteral("p,0,0,120,0,120,40,0,90,Alto"), QStringLiteral("c,30,10,90,Loma"),
        QStringLiteral("r,70,30,110,80,Bajo") });
    QList<QPainterPath> regiones;
    for (int i = 0; i < mapa.count(); ++i)
        regiones.append(mapa.createregion(i));
    int diferencias = 0;
    // Every third pixel is sampled. Each region is tested at the pixel's centre, (x+0.5, y+0.5),
    // and must contain it exactly when getmap reports that region's index.
    for (int y = 1; y < 100; y += 3) {
        for (int x = 1; x < 130; x += 3) {
            const int hit = mapa.getmap(x, y);
            for (int i = 0; i < mapa.count(); ++i)
                if (regiones[i].contains(QPointF(x + 0.5, y + 0.5)) != (hit == i))
                    ++diferencias;
        }
    }
    QCOMPARE(diferencias, 0);
}

void TstMapImage::indiceFueraDeLaLista()
{
    MapaFormas mapa({ QStringLiteral("r,0,0,1,1") });
    // Negative or past-end indices throw std::out_of_range from these methods, whereas
    // createregion past the end returns an empty path.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, mapa.GetDescription(1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, mapa.GetDescription(-1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, mapa.SetDescription(1, QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, mapa.OffsetMap(-1, 1, 1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, mapa.createregion(-1));
    // The failed calls leave the stored line unchanged.
    QCOMPARE(mapa.lineas().at(0), QStringLiteral("r,0,0,1,1"));
}

void TstMapImage::leerArchivoMapa()
{
    QTemporaryDir dir;
    // Writes the bytes to a file in the temporary directory and returns its path. If the open
    // fails, the file is missing and the comparison below fails.
    const auto escribir = [&](const QString &nombre, const QByteArray &datos) {
        QFile f(dir.filePath(nombre));
        if (f.open(QIODevice::WriteOnly))
            f.write(datos);
        return dir.filePath(nombre);
    };
    const QStringList esperadas { QStringLiteral("r,0,0,10,10,Loma Baja"), QStringLiteral("c,1,1,5,Bajo húmedo"),
        QStringLiteral("p,0,0,5,0,5,5,Ñire") };
    // Lines are joined with CR LF and encoded as UTF-8 with no byte order mark.
    QCOMPARE(LeerArchivoMapa(escribir(QStringLiteral("crlf.map"), esperadas.join(QStringLiteral("\r\n")).toUtf8())),
        esperadas);
    // A UTF-8 byte order mark in front and a final newline: the mark is dropped and the last
    // newline adds no empty entry.
    QCOMPARE(LeerArchivoMapa(escribir(
                 QStringLiteral("bom.map"), "\xEF\xBB\xBF" + esperadas.join(QLatin1Char('\n')).toUtf8() + "\n")),
        esperadas);
    // Bare CR separators with Latin-1 bytes, which are not valid UTF-8 because of the accented
    // letters; the same lines are still expected back.
    QCOMPARE(
        LeerArchivoMapa(escribir(QStringLiteral("cr.map"), esperadas.join(QLatin1Char('\r')).toLatin1())), esperadas);
    // A UTF-16 byte order mark, followed by the QString's UTF-16 code units as they lie in memory,
    // two bytes each.
    QByteArray utf16("\xFF\xFE");
    const QString texto = esperadas.join(QStringLiteral("\r\n"));
    utf16.append(reinterpret_cast<const char *>(texto.utf16()), texto.size() * 2);
    QCOMPARE(LeerArchivoMapa(escribir(QStringLiteral("utf16.map"), utf16)), esperadas);
    // Without a mark and not UTF-8: the Windows 8-bit code page, whose quotes
    // and dashes lie where Latin-1 has control characters.
    QCOMPARE(LeerArchivoMapa(escribir(QStringLiteral("ansi.map"),
                 "r,0,0,1,1,Loma \x93"
                 "Alta\x94 \x96 d\x92"
                 "Arriba \xF1\r\n"
                 "r,0,0,1,1,\x80\x81\x8A\x9F")),
        (QStringList { QStringLiteral("r,0,0,1,1,Loma “Alta” – d’Arriba ñ"), QStringLiteral("r,0,0,1,1,€\u0081ŠŸ") }));
    // An empty line inside the file keeps its index.
    QCOMPARE(LeerArchivoMapa(escribir(QStringLiteral("hueco.map"), "r,0,0,1,1\n\nr,2,2,3,3\n")).size(), 3);
}

void TstMapImage::leerArchivoFaltanteFalla()
{
    TMapImage control;
    // A map is set first so the failed loads can be checked to keep it.
    control.setMap({ QStringLiteral("r,0,0,10,10,Antes") });
    // Both loads throw on a missing file instead of returning quietly, and the map set before is
    // still there afterwards.
    QVERIFY_THROWS_EXCEPTION(std::exception, control.LoadMap(QStringLiteral("/no/existe.map")));
    QVERIFY_THROWS_EXCEPTION(std::exception, control.LoadPicture(QStringLiteral("/no/existe.png")));
    QCOMPARE(control.Map(), QStringList { QStringLiteral("r,0,0,10,10,Antes") });
}

namespace {
// A white picture of the given size gives the control a known area; its content does not matter to
// these tests.
QPixmap Lienzo(int ancho, int alto)
{
    QPixmap p(ancho, alto);
    p.fill(Qt::white);
    return p;
}
} // namespace

void TstMapImage::controlCacheDelMovimiento()
{
    TMapImage control;
    control.setPicture(Lienzo(200, 100));
    // A spans 0..50 and B spans 100..150, so (120,20) is in B and (10,10) is in A.
    control.setMap({ QStringLiteral("r,0,0,50,50,A"), QStringLiteral("r,100,0,150,50,B") });
    control.show();
    // Pointer events reach the control only once its window is shown and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&control));

    QList<int> enElManejador;
    connect(&control, &TMapImage::mouseMoved, &control, [&] {
        // Only the first mouseMoved is recorded; later moves leave the two entries as they are.
        if (!enElManejador.isEmpty())
            return;
        // The one-shot cache answers the first call whatever it asks; the
        // next one tests again.
        enElManejador.append(control.getmap(120, 20));
        enElManejador.append(control.getmap(120, 20));
    });
    QTest::mouseMove(&control, QPoint(10, 10));
    // Polls, processing events, until the handler has run.
    QTRY_COMPARE(enElManejador.size(), 2);
    // The first call got 0, the hit at the move's point (10,10) in A, although it asked about
    // (120,20). The second call tested (120,20) and found B, index 1.
    QCOMPARE(enElManejador, (QList<int> { 0, 1 }));
    // After the move's handlers the cache is gone: a call tests where it is asked.
    QCOMPARE(control.getmap(120, 20), 1);
    // (70,70) is outside both rectangles.
    QCOMPARE(control.getmap(70, 70), -1);
    QCOMPARE(control.ultimoHit(), -1);
}

void TstMapImage::controlCursorSobreFormas()
{
    TMapImage control;
    control.setPicture(Lienzo(200, 100));
    // The circle's box is 10..60 with centre (35,35), so the first move ends inside it and the
    // second, at (150,80), ends outside.
    control.setMap({ QStringLiteral("c,10,10,60,Loma") });
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QTest::mouseMove(&control, QPoint(35, 35));
    // Polls because the cursor shape is set while the move is handled.
    QTRY_COMPARE(control.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(&control, QPoint(150, 80));
    QTRY_COMPARE(control.cursor().shape(), Qt::ArrowCursor);
}

void TstMapImage::controlCursorAlCambiarPropiedad()
{
    TMapImage control;
    control.setPicture(Lienzo(200, 100));
    control.setMap({ QStringLiteral("r,0,0,50,50,A") });
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    // The real pointer is placed over A without a move event, so the cursor property set next has
    // to look at where the pointer is now.
    QCursor::setPos(control.mapToGlobal(QPoint(20, 20)));
    control.setMapCursor(QCursor(Qt::CrossCursor));
    // This is checked right away, with no polling: setting the property updates the shown cursor
    // at once.
    QCOMPARE(control.cursor().shape(), Qt::CrossCursor);
    // The pointer is now over no shape, so changing the no-map cursor is what shows.
    QCursor::setPos(control.mapToGlobal(QPoint(120, 20)));
    control.setNoMapCursor(QCursor(Qt::IBeamCursor));
    QCOMPARE(control.cursor().shape(), Qt::IBeamCursor);
}

void TstMapImage::controlAutoSize()
{
    TMapImage control;
    // Stretch is off and AutoSize on by default, so setting a picture resizes the control to fit
    // it.
    QVERIFY(!control.Stretch());
    control.setPicture(Lienzo(123, 45));
    QCOMPARE(control.size(), QSize(123, 45));
    TMapImage fijo;
    // With AutoSize off, a new picture leaves the size set by resize.
    fijo.setAutoSize(false);
    fijo.resize(300, 300);
    fijo.setPicture(Lienzo(123, 45));
    QCOMPARE(fijo.size(), QSize(300, 300));
}

void TstMapImage::controlEventos()
{
    TMapImage control;
    control.setPicture(Lienzo(200, 100));
    control.setMap({ QStringLiteral("r,0,0,50,50,A") });
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    int clics = 0;
    QList<int> hitsAlPresionar;
    connect(&control, &TMapImage::clicked, &control, [&] { ++clics; });
    // Reads the hit under the pointer while the press is being handled.
    connect(&control, &TMapImage::mouseDown, &control, [&] { hitsAlPresionar.append(control.GetMapAtCursorPos()); });
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(10, 10));
    // A right click off any shape: mouseDown still comes for it, while clicked is counted once
    // over the two clicks.
    QTest::mouseClick(&control, Qt::RightButton, {}, QPoint(100, 10));
    QCOMPARE(clics, 1);
    // The pointer's position while a press is handled is the press's own.
    QCOMPARE(hitsAlPresionar, (QList<int> { 0, -1 }));
}

void TstMapImage::dobleClicEmpezadoEnOtraParte_data()
{
    // primeraAqui tells whether the first press of the pair lands on the control or on the other
    // window.
    QTest::addColumn<bool>("primeraAqui");
    QTest::newRow("las dos presiones sobre el mapa") << true;
    QTest::newRow("la primera en otra ventana") << false;
}

// A map window opened by the first click of a double click gets only the
// second press (the platform sends it as a double click): it must not act on
// a shape the user has not seen yet. A double click made on the map itself is
// two presses and two clicks.
void TstMapImage::dobleClicEmpezadoEnOtraParte()
{
    QFETCH(bool, primeraAqui);
    ui::VigilarRestoDelClic(); // as the program does at start-up
    // A separate window takes the first press in the second row.
    QWidget otra;
    otra.setGeometry(200, 200, 100, 100);
    otra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&otra));
    TMapImage control;
    control.setPicture(Lienzo(200, 100));
    control.setMap({ QStringLiteral("r,0,0,50,50,A") });
    int presiones = 0, clics = 0;
    connect(&control, &TMapImage::mouseDown, &control, [&] { ++presiones; });
    connect(&control, &TMapImage::clicked, &control, [&] { ++clics; });
    QWidget *primera = &otra;
    if (primeraAqui) {
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        primera = &control;
    }
    // Moves the QTest event clock 10000 ms ahead, so these presses cannot pair with an earlier
    // click of the run into a double click.
    QTest::lastMouseTimestamp += 10000;
    const int t = QTest::lastMouseTimestamp;
    const QPoint punto(10, 10);
    // Sends the press or release straight into Qt's window-system input with the given time, so
    // Qt's own double-click detection decides whether the second press pairs with the first. The
    // left button is held while pressing and none after release.
    auto raton = [](QWidget *w, QPoint p, QEvent::Type tipo, int tiempo) {
        qt_handleMouseEvent(w->windowHandle(), p, w->mapToGlobal(p),
            tipo == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(), Qt::LeftButton,
            tipo, {}, tiempo);
    };
    // The first click starts at t and is released 20 later, on the window chosen above.
    raton(primera, punto, QEvent::MouseButtonPress, t);
    raton(primera, punto, QEvent::MouseButtonRelease, t + 20);
    if (!primeraAqui) {
        // The control appears where the pointer is, as a new window would.
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        // Shifts the control so the point lands at the same screen position as in the other
        // window, putting the second press where the first one was.
        control.move(control.pos() + otra.mapToGlobal(punto) - control.mapToGlobal(punto));
        QTRY_COMPARE(control.mapToGlobal(punto), otra.mapToGlobal(punto));
    }
    // The second press comes 80 after the first, at the same screen spot.
    raton(&control, punto, QEvent::MouseButtonPress, t + 80);
    raton(&control, punto, QEvent::MouseButtonRelease, t + 100);
    // With both clicks on the map there are two presses and two clicks. With the first click
    // elsewhere, the lone double-click press brings neither mouseDown nor clicked.
    QCOMPARE(presiones, primeraAqui ? 2 : 0);
    QCOMPARE(clics, primeraAqui ? 2 : 0);
}

QTEST_MAIN(TstMapImage)
#include "tst_mapimage.moc"
