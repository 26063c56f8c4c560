// The two printed outputs of the chart window: what the report pages hold,
// how the scenarios run over pages, the picture sizes, the PDF read back, and
// the "Informe" and "Imprimir gráficos" buttons.
#include "DatosGrafico.h"
#include "Fixture.h"
#include "Guion.h"
#include "PaginasDeInforme.h"
#include "Respondedor.h"
#include "VentanaGrafico.h"

#include "charts/core/Informe.h"
#include "charts/ui/Chart.h"
#include "charts/ui/SalidasGrafico.h"
#include "charts/ui/UGrafico.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using datos::Escenario;

namespace {

// Spanish (Argentina) formatting, with a comma as decimal separator, as the expected "869,57" and
// "200,00" show.
const QLocale kEspanol(QLocale::Spanish, QLocale::Argentina);

// Builds one scenario with its id, which of its three curves are shown, and its series. datos::Sql
// turns it into SQL for the window's database.
Escenario Esc(int id, bool p80 = true, bool prom = true, bool p20 = true, int serie = datos::kSerieCompleta)
{
    Escenario e;
    e.id = id;
    e.p80 = p80;
    e.prom = prom;
    e.p20 = p20;
    e.serie = serie;
    return e;
}

// Fills every field a report band prints with fixed texts. Only the P80 function text is set; the
// average and P20 texts keep their default.
charts::EscenarioInforme EscenarioDePrueba(const QString &nombre)
{
    charts::EscenarioInforme e;
    e.nombre = nombre;
    e.nucleo = QStringLiteral("Núcleo Sur");
    e.cultivar = QStringLiteral("Baguette 11");
    e.serie = QStringLiteral("Completa");
    e.condicionHidrica = QStringLiteral("Húmedo");
    e.modificadores = QStringLiteral("Sin modificadores");
    e.funcionP80 = QStringLiteral("Y = 1 * (1200 + 55 * X + -0,2 * X²)");
    return e;
}

// Report data with the given number of scenarios, named from "Escenario 1" upward. The cost 400 /
// 0.46 ≈ 869.565 prints as "869,57". The two solid images have the sizes TamanioImagenInforme
// gives for 429 × 439 and 457 × 439 charts.
charts::DatosInforme DatosDePrueba(int escenarios)
{
    charts::DatosInforme d;
    d.analisis = QStringLiteral("Lote 4");
    d.precioGranoUsdTn = 200;
    d.costoNitrogenoUsdTn = 400 / 0.46;
    d.referencia = QStringLiteral("40");
    d.fecha = QDate(2026, 12, 12);
    d.locale = kEspanol;
    for (int i = 1; i <= escenarios; ++i)
        d.escenarios.append(EscenarioDePrueba(QStringLiteral("Escenario %1").arg(i)));
    d.grafico = QImage(536, 548, QImage::Format_RGB32);
    d.grafico.fill(Qt::red);
    d.grafico2 = QImage(570, 548, QImage::Format_RGB32);
    d.grafico2.fill(Qt::blue);
    return d;
}

// The five texts every report page opens with: the header line, the date as dd/MM/yyyy, the title,
// and the analysis label and name.
QStringList Encabezado(const charts::DatosInforme &d)
{
    return { "ZENA - Ombuverde :: Surcador 2", d.fecha.toString(u"dd/MM/yyyy"),
        "Informe de rendimiento en función del N disponible", "Análisis:", d.analisis };
}

// The sample database's cultivar whose description does not fit its column.
const QString kCultivarLargo = QStringLiteral("Tero 17 - ciclo corto, alta calidad panadera");

// A name of 150 characters, words of a sensible length.
QString Nombre150(const QString &inicio)
{
    QString nombre = inicio;
    while (nombre.size() < 150)
        nombre += QStringLiteral(" lote norte siembra temprana");
    // Cutting at 150 can leave a trailing space. trimmed drops it and leftJustified pads back to
    // exactly 150 with 'x', so the name never ends in a blank.
    nombre.truncate(150);
    return nombre.trimmed().leftJustified(150, QLatin1Char('x'));
}

// The same margin on all four sides, in millimetres.
QPageLayout Hoja(QPageSize::PageSizeId tamanio, QPageLayout::Orientation orientacion, double margenMm = 10)
{
    return QPageLayout(
        QPageSize(tamanio), orientacion, QMarginsF(margenMm, margenMm, margenMm, margenMm), QPageLayout::Millimeter);
}

// The scenario names on a page.
QStringList Escenarios(const charts::Pagina &pagina)
{
    QStringList nombres;
    const QStringList t = pagina.textos();
    // Each band has a "Escenario:" label followed by the name. The bound i + 1 < size keeps a
    // label in last place from reading past the list.
    for (int i = 0; i + 1 < t.size(); ++i)
        if (t[i] == "Escenario:")
            nombres.append(t[i + 1]);
    return nombres;
}

// Twelve scenarios as an adviser writes them: one of the sample cultivar, one
// with a long name, one whose curves were never found.
charts::DatosInforme DatosDeDoce()
{
    // Indices 3, 6 and 11 are scenarios 4, 7 and 12. The last one has no P80 function text.
    charts::DatosInforme d = DatosDePrueba(12);
    d.escenarios[3].cultivar = kCultivarLargo;
    d.escenarios[6].nombre = Nombre150(QStringLiteral("Escenario 7"));
    d.escenarios[11].nombre = QStringLiteral("Sin curvas");
    d.escenarios[11].funcionP80.clear();
    return d;
}

} // namespace

class TestInforme : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before each test function. The preview hook is emptied and the captures
    // cleared, so only tests that call capturar record reports. cleanup empties the hook again so
    // no hook holding this object outlives the test.
    void init()
    {
        charts::setPrevisualizador({});
        m_reportes.clear();
        m_documentos.clear();
    }
    void cleanup() { charts::setPrevisualizador({}); }

    void tamanioImagenInforme_data();
    void tamanioImagenInforme();
    void tamanioImagenImpresion();
    void valorInforme_data();
    void valorInforme();

    void escenariosDelInforme();
    void documentoInforme();
    void referenciaComoSeEscribio_data();
    void referenciaComoSeEscribio();
    void escenariosEnVariasPaginas_data();
    void escenariosEnVariasPaginas();
    void documentoImpresionGraficos();
    void paginaEnVigor_data();
    void paginaEnVigor();
    void graficosEnLaPaginaEnVigor_data();
    void graficosEnLaPaginaEnVigor();
    void textoQueNoCabeEnUnaLinea_data();
    void textoQueNoCabeEnUnaLinea();
    void pdfLeido();
    void pdfConLasLetrasEnSusCajas_data();
    void pdfConLasLetrasEnSusCajas();
    void pdfQueNoSePuedeEscribir();
    void pdfReemplazaConLosPermisosDelAnterior();

    void botonInforme();
    void botonInformeSinCostoDelN_data();
    void botonInformeSinCostoDelN();
    void botonImprimirGraficos();
    void guardarPdfDesdeLaVistaPrevia();
    void guardarPdfSobreOtro_data();
    void guardarPdfSobreOtro();
    void vistaPreviaApaisadaImprimeTodo();
    void pdfDeLaVistaPreviaEnLaPaginaElegida();
    void vistaPreviaVerticalDeLosGraficos();

private:
    // Installs a preview hook that keeps each report passed to it, and the document it yields, in
    // call order.
    void capturar()
    {
        charts::setPrevisualizador([this](QWidget *, const charts::Reporte &reporte) {
            m_reportes.append(reporte);
            m_documentos.append(reporte.documento());
        });
    }
    // m_documentos[i] is m_reportes[i].documento() taken at the time of the call. The report
    // itself is kept so maquetar can lay it out again for another page.
    QList<charts::Reporte> m_reportes;
    QList<charts::Documento> m_documentos;
};

void TestInforme::tamanioImagenInforme_data()
{
    // The picture is 548 high and keeps the chart's shape. 429 × 548 / 439 ≈ 535.52 rounds to 536,
    // and 457 × 548 / 439 ≈ 570.47 rounds to 570.
    QTest::addColumn<QSize>("grafico");
    QTest::addColumn<QSize>("imagen");
    QTest::newRow("429 x 439") << QSize(429, 439) << QSize(536, 548);
    QTest::newRow("457 x 439") << QSize(457, 439) << QSize(570, 548);
    // 68.5 and 205.5: halves go to the even neighbour.
    QTest::newRow("mitad hacia abajo") << QSize(1, 8) << QSize(68, 548);
    QTest::newRow("mitad hacia arriba") << QSize(3, 8) << QSize(206, 548);
}

void TestInforme::tamanioImagenInforme()
{
    QFETCH(QSize, grafico);
    QFETCH(QSize, imagen);
    QCOMPARE(charts::TamanioImagenInforme(grafico), imagen);
}

void TestInforme::tamanioImagenImpresion()
{
    // The box of 1046.92981 x 627.40 units, each to the nearest whole number.
    QCOMPARE(charts::TamanioImagenImpresion(), QSize(1047, 627));
}

void TestInforme::valorInforme_data()
{
    // ValorInforme prints two decimals with the locale's separator and no thousands grouping. 400
    // / 0.46 = 869.5652… rounds to 869,57 or 869.57.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("texto");
    QTest::newRow("costo del N, coma") << kEspanol << 400 / 0.46 << "869,57";
    QTest::newRow("costo del N, punto") << QLocale::c() << 400 / 0.46 << "869.57";
    QTest::newRow("sin separador de miles") << kEspanol << 1234.5 << "1234,50";
    QTest::newRow("cero") << kEspanol << 0.0 << "0,00";
}

void TestInforme::valorInforme()
{
    QFETCH(QLocale, locale);
    QFETCH(double, valor);
    QFETCH(QString, texto);
    QCOMPARE(charts::ValorInforme(valor, locale), texto);
}

void TestInforme::escenariosDelInforme()
{
    // All three curves off: left out. Only P20 on: in, with the other two texts empty.
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia,
        datos::Referencias() + datos::Analisis(1, "Lote 4") + datos::Sql(Esc(3, false, false, true))
            + datos::Sql(Esc(1, false, false, false)) + datos::Sql(Esc(2))
            + "UPDATE Escenarios SET EscenarioP20Funcion = 'Y = p20' WHERE EscenarioID = 3;\n"
              "UPDATE Escenarios SET EscenarioP80Funcion = 'Y = p80', EscenarioPromFuncion = 'Y = prom', "
              "EscenarioModFosforo = 1 WHERE EscenarioID = 2;\n");
    // Scenario 1 has no curve shown and is left out. The others come back as 2 then 3, though 3
    // was inserted first. EscenarioModFosforo = 1 prints as "Fósforo bajo", and a scenario with no
    // modifier set reads "Sin modificadores".
    const QList<charts::EscenarioInforme> lista = charts::EscenariosDelInforme(base.db, 1);
    QCOMPARE(lista.size(), 2);
    QCOMPARE(lista[0].nombre, QStringLiteral("Escenario 2"));
    QCOMPARE(lista[0].funcionP80, QStringLiteral("Y = p80"));
    QCOMPARE(lista[0].funcionProm, QStringLiteral("Y = prom"));
    QCOMPARE(lista[0].modificadores, QStringLiteral("Fósforo bajo"));
    QCOMPARE(lista[1].nombre, QStringLiteral("Escenario 3"));
    QCOMPARE(lista[1].funcionP80, QString());
    QCOMPARE(lista[1].funcionProm, QString());
    QCOMPARE(lista[1].funcionP20, QStringLiteral("Y = p20"));
    QCOMPARE(lista[1].nucleo, QStringLiteral("Núcleo Sur"));
    QCOMPARE(lista[1].cultivar, QStringLiteral("Baguette 11"));
    QCOMPARE(lista[1].serie, QStringLiteral("Completa"));
    QCOMPARE(lista[1].condicionHidrica, QStringLiteral("Húmedo"));
    QCOMPARE(lista[1].modificadores, QStringLiteral("Sin modificadores"));
}

void TestInforme::documentoInforme()
{
    // Two scenarios fit on one page with the yield chart, so the report has that page and the
    // economic page, A4 portrait by default.
    const charts::DatosInforme d = DatosDePrueba(2);
    const charts::Documento doc = charts::DocumentoInforme(d);
    QCOMPARE(doc.paginas.size(), 2);
    QCOMPARE(doc.disposicion.orientation(), QPageLayout::Portrait);
    QCOMPARE(doc.disposicion.pageSize().id(), QPageSize::A4);

    const QStringList uno = doc.paginas[0].textos();
    QCOMPARE(uno.mid(0, 5), Encabezado(d));
    QCOMPARE(Escenarios(doc.paginas[0]), (QStringList { "Escenario 1", "Escenario 2" }));
    // The band labels and the values from EscenarioDePrueba must all appear on the first page, in
    // any order.
    for (const QString t : { "Núcleo", "Cultivar", "Serie", "Condición Hídrica", "Modificadores", "Función 80%",
             "Función promedio", "Función 20%", "Núcleo Sur", "Baguette 11", "Completa", "Húmedo", "Sin modificadores",
             "Y = 1 * (1200 + 55 * X + -0,2 * X²)" })
        QVERIFY2(uno.contains(t), qPrintable(t));
    QCOMPARE(doc.paginas[0].imagenes().size(), 1);
    QCOMPARE(doc.paginas[0].imagenes()[0].size(), QSize(536, 548));

    // The economic page: its own header, the chart and the three values.
    const QStringList dos = doc.paginas[1].textos();
    QCOMPARE(dos.mid(0, 5), Encabezado(d));
    // After the header, the economic page lists exactly three label, value and unit triples. The
    // reference "40" prints as "40,00".
    QCOMPARE(dos.mid(5),
        (QStringList { "Precio neto del grano:", "200,00", "u$s/tn", "Costo del nitrógeno:", "869,57", "u$s/tn",
            "N disp. de referencia:", "40,00", "Kg/Ha" }));
    QCOMPARE(doc.paginas[1].imagenes().size(), 1);
    QCOMPARE(doc.paginas[1].imagenes()[0].size(), QSize(570, 548));
}

void TestInforme::referenciaComoSeEscribio_data()
{
    // A value with digits and a comma is reprinted with two decimals (62,5 becomes 62,50). "1.500"
    // and the empty text come out exactly as typed.
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<QString>("impreso");
    QTest::newRow("entero") << "40"
                            << "40,00";
    QTest::newRow("con decimales") << "62,5"
                                   << "62,50";
    // A point where the comma belongs is no thousands separator, as the chart
    // window reads it too: the value is printed as it was typed, never as 1500.
    QTest::newRow("punto en lugar de coma") << "1.500"
                                            << "1.500";
    QTest::newRow("vacío") << ""
                           << "";
}

void TestInforme::referenciaComoSeEscribio()
{
    QFETCH(QString, referencia);
    QFETCH(QString, impreso);
    charts::DatosInforme d = DatosDePrueba(1);
    d.referencia = referencia;
    const QStringList dos = charts::DocumentoInforme(d).paginas[1].textos();
    // value() returns an empty string instead of failing when the label is last or absent.
    QCOMPARE(dos.value(dos.indexOf(QStringLiteral("N disp. de referencia:")) + 1), impreso);
}

void TestInforme::escenariosEnVariasPaginas_data()
{
    // The economic page follows the bands in every case, so a row with k entries expects k + 1
    // pages. Twelve scenarios split into 9, then 3.
    QTest::addColumn<int>("escenarios");
    QTest::addColumn<QList<int>>("porPagina"); // scenarios on each page before the economic one
    QTest::newRow("ninguno") << 0 << QList<int> { 0 };
    QTest::newRow("cuatro, con el gráfico") << 4 << QList<int> { 4 };
    // Five bands and the chart do not fit: the chart goes to a page of its own.
    QTest::newRow("cinco") << 5 << QList<int> { 5, 0 };
    QTest::newRow("doce") << 12 << QList<int> { 9, 3 };
}

void TestInforme::escenariosEnVariasPaginas()
{
    QFETCH(int, escenarios);
    QFETCH(QList<int>, porPagina);
    const charts::DatosInforme d = DatosDePrueba(escenarios);
    const charts::Documento doc = charts::DocumentoInforme(d);
    QCOMPARE(doc.paginas.size(), porPagina.size() + 1);
    // The printable area in millimetres times kUnidadesPorMm gives it in the units objects are
    // placed in. The 0.01 allowance below absorbs floating-point rounding at the edge.
    const QSizeF util = doc.disposicion.paintRect(QPageLayout::Millimeter).size() * charts::kUnidadesPorMm;
    QStringList vistos;
    for (int p = 0; p < doc.paginas.size(); ++p) {
        const charts::Pagina &pagina = doc.paginas[p];
        QCOMPARE(pagina.textos().mid(0, 5), Encabezado(d));
        // The economic page has no entry of its own, but its names still go into vistos, so the
        // total check below shows that no band lands on it.
        if (p < porPagina.size())
            QCOMPARE(Escenarios(pagina).size(), porPagina[p]);
        vistos += Escenarios(pagina);
        // Nothing reaches past the page.
        for (const charts::ObjetoPagina &o : pagina.objetos)
            QVERIFY2(o.rect.bottom() <= util.height() + 0.01 && o.rect.right() <= util.width() + 0.01,
                qPrintable(QStringLiteral("página %1: %2").arg(p + 1).arg(o.texto)));
    }
    QCOMPARE(vistos.size(), escenarios);
    // The yield chart comes after the last scenario, the economic one last.
    QCOMPARE(doc.paginas[porPagina.size() - 1].imagenes().size(), 1);
    QCOMPARE(doc.paginas.last().imagenes().size(), 1);
}

void TestInforme::documentoImpresionGraficos()
{
    charts::DatosImpresionGraficos d;
    d.fecha = QDate(2026, 3, 1);
    d.locale = kEspanol;
    d.grafico = QImage(556, 627, QImage::Format_RGB32);
    d.grafico2 = QImage(600, 627, QImage::Format_RGB32);
    // The chart-printing document is landscape with one page per chart. Each page has the header
    // line, the date and its own title, and holds its picture at the size given.
    const charts::Documento doc = charts::DocumentoImpresionGraficos(d);
    QCOMPARE(doc.paginas.size(), 2);
    QCOMPARE(doc.disposicion.orientation(), QPageLayout::Landscape);
    const QString fecha = QStringLiteral("01/03/2026");
    QCOMPARE(doc.paginas[0].textos(),
        (QStringList {
            "ZENA - Ombuverde :: Surcador 2", fecha, "Gráfico de rendimiento en función del N disponible" }));
    QCOMPARE(doc.paginas[1].textos(), (QStringList { "ZENA - Ombuverde :: Surcador 2", fecha, "Gráfico económico" }));
    QCOMPARE(doc.paginas[0].imagenes()[0].size(), QSize(556, 627));
    QCOMPARE(doc.paginas[1].imagenes()[0].size(), QSize(600, 627));
}

void TestInforme::paginaEnVigor_data()
{
    QTest::addColumn<QPageLayout>("hoja");
    QTest::newRow("A4 vertical") << Hoja(QPageSize::A4, QPageLayout::Portrait);
    QTest::newRow("A4 apaisada") << Hoja(QPageSize::A4, QPageLayout::Landscape);
    QTest::newRow("carta") << Hoja(QPageSize::Letter, QPageLayout::Portrait);
    QTest::newRow("A5 apaisada") << Hoja(QPageSize::A5, QPageLayout::Landscape);
    QTest::newRow("márgenes de 30 mm") << Hoja(QPageSize::A4, QPageLayout::Landscape, 30);
}

void TestInforme::paginaEnVigor()
{
    QFETCH(QPageLayout, hoja);
    const charts::DatosInforme d = DatosDeDoce();
    // DocumentoInforme takes the page layout in force and keeps its page size and orientation.
    // FueraDeLaPagina's text is empty when it finds nothing out of place, and it is printed as the
    // failure message otherwise.
    const charts::Documento doc = charts::DocumentoInforme(d, hoja);
    QCOMPARE(doc.disposicion.orientation(), hoja.orientation());
    QCOMPARE(doc.disposicion.pageSize().id(), hoja.pageSize().id());
    const QString fuera = FueraDeLaPagina(doc);
    QVERIFY2(fuera.isEmpty(), qPrintable(fuera));

    // Every scenario once, in order, each band whole on one page.
    QStringList vistos;
    for (const charts::Pagina &pagina : doc.paginas) {
        // Only the first three header texts are required on every page here.
        QCOMPARE(pagina.textos().mid(0, 3), Encabezado(d).mid(0, 3));
        const QStringList t = pagina.textos();
        // Each band carries one "Núcleo" and one "Función 20%". Matching both counts to the names
        // on the page means no band has part of itself on another page.
        QCOMPARE(t.count("Núcleo"), Escenarios(pagina).size());
        QCOMPARE(t.count("Función 20%"), Escenarios(pagina).size());
        vistos += Escenarios(pagina);
    }
    QStringList esperados;
    for (const charts::EscenarioInforme &e : d.escenarios)
        esperados.append(e.nombre);
    QCOMPARE(vistos, esperados);

    // The yield chart after the last band, the economic chart and its values
    // on the last page; each at its own 548 where the page has the room.
    const QSizeF util = charts::AreaUtil(hoja);
    // Counts the pictures across all pages: exactly two, each taller than 200 units. On pages
    // whose printable height exceeds 71.81 + 548 + 24 + 70, they keep their full 548.
    int graficos = 0;
    for (const charts::Pagina &pagina : doc.paginas)
        for (const charts::ObjetoPagina &o : pagina.objetos)
            if (o.tipo == charts::ObjetoPagina::Tipo::Imagen) {
                ++graficos;
                QVERIFY(o.rect.height() > 200);
                if (util.height() > 71.81 + 548 + 24 + 70)
                    QCOMPARE(o.rect.height(), 548.0);
            }
    QCOMPARE(graficos, 2);
    QCOMPARE(doc.paginas.last().imagenes().size(), 1);
    QVERIFY(doc.paginas.last().textos().contains("N disp. de referencia:"));
    QVERIFY(doc.paginas.last().textos().contains("869,57"));
}

void TestInforme::graficosEnLaPaginaEnVigor_data()
{
    QTest::addColumn<QPageLayout>("hoja");
    QTest::newRow("A4 apaisada") << Hoja(QPageSize::A4, QPageLayout::Landscape);
    QTest::newRow("A4 vertical") << Hoja(QPageSize::A4, QPageLayout::Portrait);
    QTest::newRow("carta apaisada") << Hoja(QPageSize::Letter, QPageLayout::Landscape);
    QTest::newRow("A5 apaisada") << Hoja(QPageSize::A5, QPageLayout::Landscape);
}

void TestInforme::graficosEnLaPaginaEnVigor()
{
    QFETCH(QPageLayout, hoja);
    charts::DatosImpresionGraficos d;
    d.fecha = QDate(2026, 3, 1);
    d.locale = kEspanol;
    // Both pictures are 1047 × 627, the size TamanioImagenImpresion gives.
    d.grafico = QImage(1047, 627, QImage::Format_RGB32);
    d.grafico2 = QImage(1047, 627, QImage::Format_RGB32);
    const charts::Documento doc = charts::DocumentoImpresionGraficos(d, hoja);
    QCOMPARE(doc.disposicion.orientation(), hoja.orientation());
    QCOMPARE(doc.paginas.size(), 2);
    const QString fuera = FueraDeLaPagina(doc);
    QVERIFY2(fuera.isEmpty(), qPrintable(fuera));
    // TextoCortado, like FueraDeLaPagina, yields an empty text when its check passes and a
    // description of what it found otherwise.
    const QString cortado = TextoCortado(doc);
    QVERIFY2(cortado.isEmpty(), qPrintable(cortado));
    const QSizeF util = charts::AreaUtil(hoja);
    for (const charts::Pagina &pagina : doc.paginas) {
        QCOMPARE(pagina.imagenes().size(), 1);
        // The chart is drawn whole in its box, as wide as the page lets.
        for (const charts::ObjetoPagina &o : pagina.objetos)
            if (o.tipo == charts::ObjetoPagina::Tipo::Imagen) {
                // The picture scaled into its box, keeping its shape. It must either fill the
                // box's height or come within a unit of the page's width (capped at 1046), and it
                // must stay over 250 high.
                QSizeF dibujo = QSizeF(1047, 627).scaled(o.rect.size(), Qt::KeepAspectRatio);
                QVERIFY(dibujo.width() >= std::min(util.width(), 1046.0) - 1 || dibujo.height() >= o.rect.height() - 1);
                QVERIFY(dibujo.height() > 250);
            }
    }
}

void TestInforme::textoQueNoCabeEnUnaLinea_data()
{
    QTest::addColumn<QString>("cultivar");
    QTest::addColumn<QString>("escenario");
    QTest::addColumn<QString>("analisis");
    QTest::addColumn<QPageLayout>("hoja");
    const QPageLayout vertical = Hoja(QPageSize::A4, QPageLayout::Portrait);
    const QPageLayout apaisada = Hoja(QPageSize::A4, QPageLayout::Landscape);
    QTest::newRow("cultivar de la muestra") << kCultivarLargo << "Escenario 1"
                                            << "Lote 4" << vertical;
    // Nombre150 gives names of exactly 150 characters. The row of 150 W's has no space to break
    // at.
    QTest::newRow("escenario de 150 caracteres") << "Baguette 11" << Nombre150("Escenario") << "Lote 4" << vertical;
    QTest::newRow("análisis de 150 caracteres") << "Baguette 11"
                                                << "Escenario 1" << Nombre150("Análisis") << vertical;
    QTest::newRow("todo largo, apaisada")
        << kCultivarLargo << Nombre150("Escenario") << Nombre150("Análisis") << apaisada;
    QTest::newRow("una palabra de 150") << kCultivarLargo << QString(150, QChar('W')) << "Lote 4" << vertical;
    // Accented capitals reach above the font's ascent in most faces.
    QTest::newRow("mayúsculas con acento") << "ÑANDUBAY ÁGIL"
                                           << "ÚLTIMA SIEMBRA, ÁREA ÍNTEGRA DEL LOTE"
                                           << "ÁNGEL ÉXITO" << vertical;
}

void TestInforme::textoQueNoCabeEnUnaLinea()
{
    QFETCH(QString, cultivar);
    QFETCH(QString, escenario);
    QFETCH(QString, analisis);
    QFETCH(QPageLayout, hoja);
    // Every scenario gets the same long cultivar, the same long name and a long water condition,
    // so each band's fields must wrap. The three scenarios must still fit on the first page.
    charts::DatosInforme d = DatosDePrueba(3);
    d.analisis = analisis;
    for (charts::EscenarioInforme &e : d.escenarios) {
        e.cultivar = cultivar;
        e.nombre = escenario;
        e.condicionHidrica = QStringLiteral("Moderadamente Húmedo");
    }
    const charts::Documento doc = charts::DocumentoInforme(d, hoja);
    const QString cortado = TextoCortado(doc);
    QVERIFY2(cortado.isEmpty(), qPrintable(cortado));
    const QString fuera = FueraDeLaPagina(doc);
    QVERIFY2(fuera.isEmpty(), qPrintable(fuera));
    QVERIFY(doc.paginas[0].textos().contains(cultivar));
    QVERIFY(doc.paginas[0].textos().contains(analisis));
    QCOMPARE(Escenarios(doc.paginas[0]).size(), 3);
}

void TestInforme::pdfLeido()
{
    QTemporaryDir dir;
    const QString archivo = dir.filePath("informe.pdf");
    QString error;
    // Twelve scenarios lay out as 9 bands, then 3 bands with the yield chart, then the economic
    // page. So "Escenario 10" is absent from page 1, "Escenario 12" is on page 2 and the cost is
    // on page 3.
    QVERIFY(charts::ExportarPdf(charts::DocumentoInforme(DatosDePrueba(12)), archivo, &error));
    QPdfDocument pdf;
    QCOMPARE(pdf.load(archivo), QPdfDocument::Error::None);
    QCOMPARE(pdf.pageCount(), 3);
    // A4 portrait, in points.
    QVERIFY(qAbs(pdf.pagePointSize(0).width() - 595.3) < 1);
    QVERIFY(qAbs(pdf.pagePointSize(0).height() - 841.9) < 1);
    const QString uno = pdf.getAllText(0).text();
    QVERIFY2(uno.contains("Informe de rendimiento"), qPrintable(uno));
    QVERIFY(uno.contains("Escenario 9"));
    QVERIFY(!uno.contains("Escenario 10"));
    QVERIFY(pdf.getAllText(1).text().contains("Escenario 12"));
    QVERIFY(pdf.getAllText(2).text().contains("869,57"));
    // Hidden files are listed too, so this checks that the export leaves no temporary or partial
    // file beside the PDF.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "informe.pdf" });
}

void TestInforme::pdfConLasLetrasEnSusCajas_data()
{
    QTest::addColumn<bool>("informe");
    QTest::addColumn<QPageLayout>("hoja");
    QTest::newRow("informe") << true << charts::DisposicionInforme();
    QTest::newRow("informe apaisado") << true << Hoja(QPageSize::A4, QPageLayout::Landscape);
    QTest::newRow("gráficos") << false << charts::DisposicionImpresionGraficos();
}

void TestInforme::pdfConLasLetrasEnSusCajas()
{
    // The PDF as a reader draws it: every inked pixel lies in something the
    // layout placed (a text's box, a chart, a line between its ends), none
    // past it.
    QFETCH(bool, informe);
    QFETCH(QPageLayout, hoja);
    charts::Documento doc;
    if (informe) {
        charts::DatosInforme d = DatosDeDoce();
        d.analisis = QStringLiteral("ÁREA ÑANDÚ, ÚLTIMA SIEMBRA");
        d.escenarios[0].nombre = QStringLiteral("ÉXITO ÍNTEGRO Ñ");
        d.escenarios[1].nucleo = QStringLiteral("ÓPALO ÚTIL");
        doc = charts::DocumentoInforme(d, hoja);
    } else {
        charts::DatosImpresionGraficos d;
        d.fecha = QDate(2026, 3, 1);
        d.locale = kEspanol;
        d.grafico = QImage(1047, 627, QImage::Format_RGB32);
        d.grafico.fill(Qt::red);
        d.grafico2 = QImage(1047, 627, QImage::Format_RGB32);
        d.grafico2.fill(Qt::blue);
        doc = charts::DocumentoImpresionGraficos(d, hoja);
    }
    QTemporaryDir dir;
    QString error;
    QVERIFY(charts::ExportarPdf(doc, dir.filePath("informe.pdf"), &error));
    QPdfDocument pdf;
    QCOMPARE(pdf.load(dir.filePath("informe.pdf")), QPdfDocument::Error::None);
    QCOMPARE(pdf.pageCount(), doc.paginas.size());

    // Pages are rendered at 300 dots per inch and a layout unit is 1/96 inch, so one unit is 300 /
    // 96 = 3.125 dots. The printable area's top-left in points, times 300 / 72, is where unit (0,
    // 0) lands.
    constexpr double puntosPorPulgada = 300;
    constexpr double escala = puntosPorPulgada / 96; // dots to the report unit
    const QPointF origen = doc.disposicion.paintRect(QPageLayout::Point).topLeft() * puntosPorPulgada / 72;
    for (int p = 0; p < pdf.pageCount(); ++p) {
        const QImage imagen = pdf.render(p, (pdf.pagePointSize(p) * puntosPorPulgada / 72).toSize())
                                  .convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!imagen.isNull());
        // Where ink may go, in dots: a dot of antialiasing about each box; a
        // line is a unit thick about its rect.
        QImage lugares(imagen.size(), QImage::Format_Alpha8);
        lugares.fill(0);
        {
            QPainter painter(&lugares);
            for (const charts::ObjetoPagina &o : doc.paginas[p].objetos) {
                const QRectF r
                    = o.tipo == charts::ObjetoPagina::Tipo::Linea ? o.rect.adjusted(0, -0.5, 0, 0.5) : o.rect;
                painter.fillRect(
                    QRectF(origen + r.topLeft() * escala, r.size() * escala).adjusted(-1, -1, 1, 1), Qt::black);
            }
        }
        int letras = 0;
        // A pixel counts as ink when it is mostly opaque and darker than mid grey. The red and
        // blue chart fills count too (qGray gives 87 and 39), so pictures must also stay in their
        // boxes. QFAIL gives the stray pixel's centre in mm from the page corner: (x + 0.5) × 25.4
        // / 300.
        for (int y = 0; y < imagen.height(); ++y) {
            const QRgb *fila = reinterpret_cast<const QRgb *>(imagen.constScanLine(y));
            const uchar *permitido = lugares.constScanLine(y);
            for (int x = 0; x < imagen.width(); ++x) {
                if (qAlpha(fila[x]) < 128 || qGray(fila[x]) >= 128)
                    continue;
                if (permitido[x] == 0)
                    QFAIL(qPrintable(QStringLiteral("página %1: tinta en (%2, %3) mm, fuera de todo lo dispuesto")
                                         .arg(p + 1)
                                         .arg((x + 0.5) * 25.4 / puntosPorPulgada, 0, 'f', 2)
                                         .arg((y + 0.5) * 25.4 / puntosPorPulgada, 0, 'f', 2)));
                ++letras;
            }
        }
        // Requires at least one inked pixel per page, so a blank render cannot pass.
        QVERIFY(letras > 0);
    }
}

void TestInforme::pdfQueNoSePuedeEscribir()
{
    QTemporaryDir dir;
    QString error;
    // The folder below the temporary one does not exist, so the export fails and fills error with
    // a message.
    QVERIFY(!charts::ExportarPdf(charts::DocumentoInforme(DatosDePrueba(1)), dir.filePath("no/hay/x.pdf"), &error));
    QVERIFY(!error.isEmpty());
}

void TestInforme::pdfReemplazaConLosPermisosDelAnterior()
{
    QTemporaryDir dir;
    const QString archivo = dir.filePath("informe.pdf");
    // Writes a five-byte file, then narrows its permissions to owner read/write and group read
    // before the report is exported over it.
    QFile viejo(archivo);
    QVERIFY(viejo.open(QIODevice::WriteOnly));
    viejo.write("viejo");
    viejo.close();
    // Kept from others by whoever wrote it: the new report stays so.
    QVERIFY(viejo.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QFile::Permissions permisos = QFile::permissions(archivo);
    QString error;
    QVERIFY(charts::ExportarPdf(charts::DocumentoInforme(DatosDePrueba(1)), archivo, &error));
    // The replacement keeps the old permissions, its content now starts with the PDF signature,
    // and no extra file is left in the folder.
    QCOMPARE(QFile::permissions(archivo), permisos);
    QVERIFY(viejo.open(QIODevice::ReadOnly));
    QVERIFY(viejo.read(5) == "%PDF-");
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "informe.pdf" });
}

// --- the buttons ---------------------------------------------------------------------

namespace {

// Builds the chart window from the SQL without waiting for it to be exposed.
struct Ventana : VentanaGrafico {
    explicit Ventana(const QString &sql) : VentanaGrafico(sql) { }
};

// The scale each chart is drawn at while a button makes its pictures. A chart
// laid out anew at its picture's size is drawn one chart pixel to a picture
// pixel (the picture's own density); a scaled copy of the chart as the screen
// shows it is not.
class EscalasDeDibujo {
public:
    // Connects to each chart's afterDraw and records, at every draw, the horizontal and vertical
    // scale of the painter's world transform. The chart is the connection's context, so the
    // connection also ends if the chart is destroyed.
    explicit EscalasDeDibujo(std::initializer_list<charts::Chart *> graficos)
    {
        for (charts::Chart *g : graficos)
            m_conexiones.append(QObject::connect(g, &charts::Chart::afterDraw, g, [this](QPainter &painter) {
                m_escalas.append(painter.worldTransform().m11());
                m_escalas.append(painter.worldTransform().m22());
            }));
    }
    // The lambdas capture this, so every connection is cut when the recorder is destroyed.
    ~EscalasDeDibujo()
    {
        for (const QMetaObject::Connection &c : m_conexiones)
            QObject::disconnect(c);
    }
    void verificar(qreal densidad) const
    {
        // Fails if no draw was seen. Otherwise every recorded scale must equal the density within
        // 1e-6.
        QVERIFY(!m_escalas.isEmpty());
        for (const double e : m_escalas)
            QVERIFY2(qAbs(e - densidad) < 1e-6, qPrintable(QString::number(e)));
    }

private:
    QList<double> m_escalas;
    QList<QMetaObject::Connection> m_conexiones;
};

} // namespace

void TestInforme::botonInforme()
{
    // Scenario 1 shows only P20, scenario 2 no curve and scenario 3 all three. The later Analisis
    // arguments give the cost and reference that print below as 869,57 and 40,00.
    Ventana v(datos::Analisis(1, "Lote 4", "1", "400", "40") + datos::Sql(Esc(1, false, false, true))
        + datos::Sql(Esc(2, false, false, false)) + datos::Sql(Esc(3)));
    capturar();
    // Respondedor records the messages and dialogs the code asks for. An empty list after the
    // click means the report was made without any warning.
    Respondedor r;
    const QSize tamanioGrafico = v.w->Grafico->size();
    const QSize tamanioGrafico2 = v.w->Grafico2->size();
    // Watches both charts from before the click, so every draw the button triggers is checked
    // against the picture's density.
    auto escalas
        = std::make_unique<EscalasDeDibujo>(std::initializer_list<charts::Chart *> { v.w->Grafico, v.w->Grafico2 });
    v.w->btnInforme->click();
    QVERIFY(r.pedidos().isEmpty());
    QCOMPARE(m_documentos.size(), 1);
    const charts::Documento &doc = m_documentos[0];
    QCOMPARE(doc.paginas.size(), 2);
    QCOMPARE(doc.paginas[0].textos().mid(0, 5).last(), QStringLiteral("Lote 4"));
    QCOMPARE(Escenarios(doc.paginas[0]), (QStringList { "Escenario 1", "Escenario 3" }));
    // The function texts the window stored: only P20 shown for the first.
    const QStringList uno = doc.paginas[0].textos();
    QVERIFY(uno.contains("Y = 1 * (800 + 40 * X + -0,2 * X²)"));
    QVERIFY(uno.contains("Y = 1 * (1200 + 55 * X + -0,2 * X²)"));
    // With a count of one, the 1200 function is printed in a single band.
    QCOMPARE(uno.count("Y = 1 * (1200 + 55 * X + -0,2 * X²)"), 1);
    // 400 u$s/t of urea at 46 % N.
    const QStringList dos = doc.paginas[1].textos();
    QVERIFY2(dos.contains("869,57"), qPrintable(dos.join('|')));
    QVERIFY(dos.contains("200,00"));
    QVERIFY(dos.contains("40,00"));
    // The pictures follow the charts' shape at 548 high.
    const QImage rendimiento = doc.paginas[0].imagenes()[0];
    // The picture's device-independent size equals TamanioImagenInforme of the chart's on-screen
    // size, 548 high.
    QCOMPARE(rendimiento.deviceIndependentSize().toSize(), charts::TamanioImagenInforme(v.w->Grafico->size()));
    QCOMPARE(qRound(rendimiento.deviceIndependentSize().height()), 548);
    QCOMPARE(doc.paginas[1].imagenes()[0].deviceIndependentSize().toSize(),
        charts::TamanioImagenInforme(v.w->Grafico2->size()));
    QVERIFY(!rendimiento.isNull());
    // Each chart is drawn at its picture's size, not scaled from the screen,
    // and is back at its own size afterwards.
    QVERIFY(tamanioGrafico.height() != 548);
    escalas->verificar(rendimiento.devicePixelRatio());
    QCOMPARE(v.w->Grafico->size(), tamanioGrafico);
    QCOMPARE(v.w->Grafico2->size(), tamanioGrafico2);

    // Laid out again for a landscape page: the same scenarios, nothing past its end.
    const charts::Documento apaisado = m_reportes[0].maquetar(Hoja(QPageSize::A4, QPageLayout::Landscape));
    QCOMPARE(apaisado.disposicion.orientation(), QPageLayout::Landscape);
    QCOMPARE(Escenarios(apaisado.paginas[0]), (QStringList { "Escenario 1", "Escenario 3" }));
    const QString fuera = FueraDeLaPagina(apaisado);
    QVERIFY2(fuera.isEmpty(), qPrintable(fuera));
}

void TestInforme::botonInformeSinCostoDelN_data()
{
    QTest::addColumn<QString>("fertilizante");
    QTest::addColumn<QString>("costo");
    // Fertilizer 1 with a NULL cost, or fertilizer 2 at 300, leaves no nitrogen cost. The button
    // then asks for one "Atención" message and produces no report.
    QTest::newRow("costo vacío") << "1"
                                 << "NULL";
    QTest::newRow("fertilizante sin nitrógeno") << "2"
                                                << "300";
}

void TestInforme::botonInformeSinCostoDelN()
{
    QFETCH(QString, fertilizante);
    QFETCH(QString, costo);
    Ventana v(datos::Analisis(1, "Lote 4", fertilizante, costo) + datos::Sql(Esc(1)));
    capturar();
    Respondedor r;
    v.w->btnInforme->click();
    QCOMPARE(r.pedidos().size(), 1);
    QCOMPARE(r.pedidos()[0].titulo, QStringLiteral("Atención"));
    QVERIFY(m_documentos.isEmpty());
}

void TestInforme::botonImprimirGraficos()
{
    Ventana v(datos::Analisis(1, "Lote 4") + datos::Sql(Esc(1)));
    capturar();
    const QSize tamanioGrafico = v.w->Grafico->size();
    const QSize tamanioGrafico2 = v.w->Grafico2->size();
    // The plot area is recorded too, so the check below shows that laying the chart out at print
    // size is undone afterwards.
    const QRectF area = v.w->Grafico->plotArea();
    auto escalas
        = std::make_unique<EscalasDeDibujo>(std::initializer_list<charts::Chart *> { v.w->Grafico, v.w->Grafico2 });
    v.w->btnImprimirGrafico->click();
    // Checked right after the click against the first picture's density. value() yields defaults
    // if nothing was captured, so the size check below still reports that case. reset then
    // disconnects the recorder.
    escalas->verificar(m_documentos.value(0).paginas.value(0).imagenes().value(0).devicePixelRatio());
    escalas.reset();
    QCOMPARE(m_documentos.size(), 1);
    const charts::Documento &doc = m_documentos[0];
    QCOMPARE(doc.paginas.size(), 2);
    QCOMPARE(doc.disposicion.orientation(), QPageLayout::Landscape);
    QCOMPARE(doc.paginas[0].textos()[0], QStringLiteral("ZENA - Ombuverde :: Surcador 2"));
    QCOMPARE(doc.paginas[1].textos()[0], QStringLiteral("ZENA - Ombuverde :: Surcador 2"));
    QCOMPARE(doc.paginas[0].textos()[1], doc.paginas[1].textos()[1]); // the date on both
    // Each chart is laid out to fill the landscape box whatever its shape on
    // screen, and is back at its own size afterwards.
    QVERIFY(v.w->Grafico->size() != QSize(1047, 627));
    QCOMPARE(v.w->Grafico->size(), tamanioGrafico);
    QCOMPARE(v.w->Grafico2->size(), tamanioGrafico2);
    QCOMPARE(v.w->Grafico->plotArea(), area);
    QCOMPARE(doc.paginas[0].imagenes()[0].deviceIndependentSize().toSize(), QSize(1047, 627));
    QCOMPARE(doc.paginas[1].imagenes()[0].deviceIndependentSize().toSize(), QSize(1047, 627));
    // The picture is the chart: the yield chart draws in its scenario's navy.
    const QImage imagen = doc.paginas[0].imagenes()[0];
    // Scans every second pixel until one is clearly blue-dominant: blue over 100, red and green
    // under 60.
    bool navy = false;
    for (int y = 0; y < imagen.height() && !navy; y += 2)
        for (int x = 0; x < imagen.width() && !navy; x += 2) {
            const QColor c = imagen.pixelColor(x, y);
            navy = c.blue() > 100 && c.red() < 60 && c.green() < 60;
        }
    QVERIFY(navy);

    // The preview lays both pages out again for another page set up in it.
    const charts::Documento vertical = m_reportes[0].maquetar(Hoja(QPageSize::A4, QPageLayout::Portrait));
    QCOMPARE(vertical.disposicion.orientation(), QPageLayout::Portrait);
    QCOMPARE(vertical.paginas.size(), 2);
    const QString fuera = FueraDeLaPagina(vertical);
    QVERIFY2(fuera.isEmpty(), qPrintable(fuera));
    QCOMPARE(vertical.paginas[1].imagenes().size(), 1);
}

void TestInforme::guardarPdfDesdeLaVistaPrevia()
{
    QTemporaryDir dir;
    const charts::Documento doc = charts::DocumentoInforme(DatosDePrueba(1));
    Respondedor r;
    r.responderArchivo(dir.filePath("informe")); // the extension is added
    // With a null parent, the file is chosen through the answered save dialog and written as a
    // PDF, and true is returned. The file reads back with two pages.
    QVERIFY(charts::GuardarPdf(nullptr, doc));
    QCOMPARE(r.pedidos()[0].tipo, ui::Pedido::Tipo::GuardarArchivo);
    QPdfDocument pdf;
    QCOMPARE(pdf.load(dir.filePath("informe.pdf")), QPdfDocument::Error::None);
    QCOMPARE(pdf.pageCount(), 2);

    // Cancelled: nothing written, nothing said.
    r.limpiar();
    // After limpiar no file answer is queued, so the save dialog is left with no choice.
    // GuardarPdf returns false, and the dialog is the only request.
    QVERIFY(!charts::GuardarPdf(nullptr, doc));
    QCOMPARE(r.pedidos().size(), 1);

    // A folder that is not there: the user is told.
    r.limpiar();
    // A path in a folder that does not exist: GuardarPdf returns false, and a second request,
    // titled "Error", follows the dialog.
    r.responderArchivo(dir.filePath("no/hay/informe.pdf"));
    QVERIFY(!charts::GuardarPdf(nullptr, doc));
    QCOMPARE(r.pedidos().size(), 2);
    QCOMPARE(r.pedidos()[1].titulo, QStringLiteral("Error"));
}

void TestInforme::guardarPdfSobreOtro_data()
{
    // Each row gives the name picked in the save dialog and the file expected on disk. It also
    // gives whether a file is there first and whether it is read-only, the answer to the replace
    // question, and whether GuardarPdf ends up writing.
    QTest::addColumn<QString>("elegido");
    QTest::addColumn<QString>("escrito");
    QTest::addColumn<bool>("existe");
    QTest::addColumn<bool>("soloLectura");
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<bool>("reemplaza");
    // A dot in the name is no extension: the file would not open as a PDF.
    QTest::newRow("nombre con punto") << "Lote 4.5"
                                      << "Lote 4.5.pdf" << false << false << int(QMessageBox::Yes) << true;
    // An upper-case .PDF counts as the extension, so nothing is appended.
    QTest::newRow("extensión en mayúsculas") << "Lote.PDF"
                                             << "Lote.PDF" << false << false << int(QMessageBox::Yes) << true;
    QTest::newRow("existe, sí") << "Lote.pdf"
                                << "Lote.pdf" << true << false << int(QMessageBox::Yes) << true;
    QTest::newRow("existe, no") << "Lote.pdf"
                                << "Lote.pdf" << true << false << int(QMessageBox::No) << false;
    // Answering yes for a read-only file still writes nothing, and the user is told the file is
    // read-only.
    QTest::newRow("solo lectura, sí") << "Lote.pdf"
                                      << "Lote.pdf" << true << true << int(QMessageBox::Yes) << false;
}

void TestInforme::guardarPdfSobreOtro()
{
    QFETCH(QString, elegido);
    QFETCH(QString, escrito);
    QFETCH(bool, existe);
    QFETCH(bool, soloLectura);
    QFETCH(int, respuesta);
    QFETCH(bool, reemplaza);
    QTemporaryDir dir;
    const QString archivo = dir.filePath(escrito);
    // The old file holds "viejo", so its first four bytes afterwards show whether it was replaced.
    if (existe) {
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("viejo");
        f.close();
        if (soloLectura)
            QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    Respondedor r;
    r.responderArchivo(dir.filePath(elegido));
    r.responder(QMessageBox::StandardButton(respuesta));
    QCOMPARE(charts::GuardarPdf(nullptr, charts::DocumentoInforme(DatosDePrueba(1))), reemplaza);
    QCOMPARE(r.pedidos()[0].tipo, ui::Pedido::Tipo::GuardarArchivo);
    if (existe) {
        // The replace question names the file as written, extension included, and is asked with
        // the question icon.
        QCOMPARE(r.pedidos()[1].texto, QStringLiteral("El archivo %1 ya existe, desea reemplazarlo?").arg(escrito));
        QCOMPARE(r.pedidos()[1].icono, QMessageBox::Question);
    }
    if (soloLectura) {
        // Told, and the file is as it was, still read-only.
        QCOMPARE(r.pedidos().size(), 3);
        QVERIFY(r.pedidos()[2].texto.contains("solo lectura"));
        QVERIFY(!(QFile::permissions(archivo) & QFile::WriteOwner));
    } else {
        // With no file there first, only the save dialog is asked. With one, the replace question
        // follows it.
        QCOMPARE(r.pedidos().size(), existe ? 2 : 1);
    }
    QFile f(archivo);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.read(4) == "%PDF", reemplaza);
    // In every row, only the written file is in the folder afterwards.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { escrito });
}

void TestInforme::vistaPreviaApaisadaImprimeTodo()
{
    // Twelve scenarios, the sample cultivar, the preview's page set up as
    // landscape and the report printed: every band whole on its page.
    QString sql = datos::Analisis(1, "Lote 4", "1", "400", "40")
        + QStringLiteral("UPDATE Cultivares SET CultivarDescripcion = '%1';\n").arg(kCultivarLargo);
    QStringList nombres;
    for (int i = 1; i <= 12; ++i) {
        // Names are padded to two digits so no name lies inside another ("Escenario 1" would be
        // found inside "Escenario 10"), which keeps the counts below exact. Scenario 12 has no
        // curves.
        Escenario e = Esc(i, true, true, true, i == 12 ? datos::kSerieSinCurvas : datos::kSerieCompleta);
        e.nombre = i == 12 ? QStringLiteral("Sin curvas") : QStringLiteral("Escenario %1").arg(i, 2, 10, QChar('0'));
        nombres.append(e.nombre);
        sql += datos::Sql(e);
    }
    Ventana v(sql);
    QTemporaryDir dir;
    const QString archivo = dir.filePath("apaisado.pdf");
    int paginasVista = 0;
    // Guion runs the lambda on the preview dialog when it opens. The lambda sends the printer's
    // output to a PDF file and turns the page landscape. It then refreshes the preview, notes its
    // page count, prints and closes.
    Guion guion;
    guion.luego<QPrintPreviewDialog>([&](QPrintPreviewDialog *vista) {
        QPrinter *impresora = vista->printer();
        impresora->setOutputFormat(QPrinter::PdfFormat);
        impresora->setOutputFileName(archivo);
        // What the preview's page setup does on "Aceptar".
        impresora->setPageOrientation(QPageLayout::Landscape);
        auto *hoja = vista->findChild<QPrintPreviewWidget *>();
        hoja->updatePreview();
        paginasVista = hoja->pageCount();
        hoja->print();
        vista->close();
    });
    v.w->btnInforme->click();
    // Waits until the script has run, then requires that no other dialog appeared.
    QTRY_VERIFY(guion.completo());
    QVERIFY2(guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(", ")));

    QPdfDocument pdf;
    QCOMPARE(pdf.load(archivo), QPdfDocument::Error::None);
    // The printed file has as many pages as the preview showed, at least three for twelve
    // scenarios.
    QCOMPARE(pdf.pageCount(), paginasVista);
    QVERIFY(pdf.pageCount() >= 3);
    QStringList encontrados;
    int panadera = 0;
    for (int p = 0; p < pdf.pageCount(); ++p) {
        const QSizeF hoja = pdf.pagePointSize(p);
        QVERIFY(hoja.width() > hoja.height());
        const QRectF visible = QRectF(QPointF(0, 0), hoja).adjusted(-1, -1, 1, 1);
        const QString texto = pdf.getAllText(p).text();
        // dentro returns -1 if any occurrence's selection box reaches past the page, allowing a
        // point of slack on each side. Otherwise it returns how many times the text occurs on the
        // page.
        auto dentro = [&](const QString &buscado) {
            for (int i = texto.indexOf(buscado); i >= 0; i = texto.indexOf(buscado, i + 1)) {
                const QRectF caja = pdf.getSelectionAtIndex(p, i, int(buscado.size())).boundingRectangle();
                if (!visible.contains(caja))
                    return -1;
            }
            return int(texto.count(buscado));
        };
        for (const QString &nombre : nombres) {
            const int veces = dentro(nombre);
            QVERIFY2(veces >= 0, qPrintable(QStringLiteral("%1 fuera de la página %2").arg(nombre).arg(p + 1)));
            for (int k = 0; k < veces; ++k)
                encontrados.append(nombre);
        }
        const int veces = dentro(QStringLiteral("panadera"));
        QVERIFY2(veces >= 0, qPrintable(QStringLiteral("«panadera» fuera de la página %1").arg(p + 1)));
        panadera += veces;
        QVERIFY(dentro(QStringLiteral("Función 20%")) >= 0);
    }
    // Each name in its band, and in each chart's legend but the scenario
    // without curves, which has no line to name.
    QStringList esperados;
    for (const QString &nombre : nombres)
        for (int k = 0; k < (nombre == QStringLiteral("Sin curvas") ? 1 : 3); ++k)
            esperados.append(nombre);
    std::sort(encontrados.begin(), encontrados.end());
    std::sort(esperados.begin(), esperados.end());
    QCOMPARE(encontrados, esperados);
    // The long cultivar's "panadera" appears once per band, twelve times in all. The cost ends up
    // on the last page.
    QCOMPARE(panadera, 12);
    QVERIFY(pdf.getAllText(pdf.pageCount() - 1).text().contains("869,57"));
}

void TestInforme::pdfDeLaVistaPreviaEnLaPaginaElegida()
{
    // "Exportar a PDF" in the preview after the page was set up as landscape:
    // the PDF has the preview's pages.
    Ventana v(datos::Analisis(1, "Lote 4", "1", "400", "40") + datos::Sql(Esc(1)));
    QTemporaryDir dir;
    Respondedor r;
    r.responderArchivo(dir.filePath("informe.pdf"));
    Guion guion;
    guion.luego<QPrintPreviewDialog>([](QPrintPreviewDialog *vista) {
        vista->printer()->setPageOrientation(QPageLayout::Landscape);
        vista->findChild<QPrintPreviewWidget *>()->updatePreview();
        // "exportarPdf" is the object name of the preview's PDF export action. Triggering it goes
        // through the answered save dialog, the one request expected.
        QAction *pdf = vista->findChild<QAction *>(QStringLiteral("exportarPdf"));
        QVERIFY(pdf);
        pdf->trigger();
        vista->close();
    });
    v.w->btnInforme->click();
    QTRY_VERIFY(guion.completo());
    QVERIFY2(guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(", ")));
    QCOMPARE(r.pedidos().size(), 1);
    QPdfDocument pdf;
    QCOMPARE(pdf.load(dir.filePath("informe.pdf")), QPdfDocument::Error::None);
    // On the lower landscape page the yield chart no longer fits under the band.
    QCOMPARE(pdf.pageCount(), 3);
    for (int p = 0; p < pdf.pageCount(); ++p)
        QVERIFY(pdf.pagePointSize(p).width() > pdf.pagePointSize(p).height());
    QVERIFY(pdf.getAllText(0).text().contains("Escenario 1"));
}

void TestInforme::vistaPreviaVerticalDeLosGraficos()
{
    // "Imprimir gráficos" set up as portrait in the preview and printed: both
    // pages portrait, every text on them, each chart on its page.
    Ventana v(datos::Analisis(1, "Lote 4") + datos::Sql(Esc(1)));
    QTemporaryDir dir;
    const QString archivo = dir.filePath("graficos.pdf");
    Guion guion;
    guion.luego<QPrintPreviewDialog>([&](QPrintPreviewDialog *vista) {
        QPrinter *impresora = vista->printer();
        impresora->setOutputFormat(QPrinter::PdfFormat);
        impresora->setOutputFileName(archivo);
        impresora->setPageOrientation(QPageLayout::Portrait);
        auto *hoja = vista->findChild<QPrintPreviewWidget *>();
        hoja->updatePreview();
        hoja->print();
        vista->close();
    });
    v.w->btnImprimirGrafico->click();
    QTRY_VERIFY(guion.completo());
    QVERIFY2(guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(", ")));
    QPdfDocument pdf;
    QCOMPARE(pdf.load(archivo), QPdfDocument::Error::None);
    QCOMPARE(pdf.pageCount(), 2);
    // The date is today's, since the printed pages carry the current date.
    const QString fecha = QDate::currentDate().toString(u"dd/MM/yyyy");
    for (int p = 0; p < pdf.pageCount(); ++p) {
        const QSizeF hoja = pdf.pagePointSize(p);
        QVERIFY(hoja.height() > hoja.width());
        const QRectF visible = QRectF(QPointF(0, 0), hoja).adjusted(-1, -1, 1, 1);
        const QPdfSelection todo = pdf.getAllText(p);
        // The text is read back letter by letter: only what is seen counts.
        QString letras;
        for (const QChar c : todo.text())
            if (c.isPrint() && !c.isSpace())
                letras += c;
        QVERIFY2(letras.contains(fecha), qPrintable(letras));
        QVERIFY2(visible.contains(todo.boundingRectangle()),
            qPrintable(QStringLiteral("página %1: texto fuera de la hoja").arg(p + 1)));
        // The chart: drawn over the page's white, never past its side.
        const QImage imagen = pdf.render(p, hoja.toSize());
        int oscurosAlBorde = 0;
        bool grafico = false;
        for (int y = 0; y < imagen.height(); y += 2)
            for (int x = 0; x < imagen.width(); x += 2) {
                const QRgb pixel = imagen.pixel(x, y);
                const bool oscuro = qAlpha(pixel) > 128 && qGray(pixel) < 128;
                grafico = grafico || (oscuro && y > imagen.height() / 4);
                if (oscuro && x > imagen.width() - 20)
                    ++oscurosAlBorde;
            }
        QVERIFY(grafico);
        QCOMPARE(oscurosAlBorde, 0);
    }
}

QTEST_MAIN(TestInforme)
#include "tst_informe.moc"
