// The two printed outputs of the chart window: what the report pages hold,
// how the scenarios run over pages, the picture sizes, the PDF read back, and
// the "Informe" and "Imprimir gráficos" buttons.
#include "DatosGrafico.h"
#include "Fixture.h"
#include "Respondedor.h"
#include "VentanaGrafico.h"

#include "charts/core/Informe.h"
#include "charts/ui/Chart.h"
#include "charts/ui/SalidasGrafico.h"
#include "charts/ui/UGrafico.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPdfDocument>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using datos::Escenario;

namespace {

const QLocale kEspanol(QLocale::Spanish, QLocale::Argentina);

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

QStringList Encabezado(const charts::DatosInforme &d)
{
    return { "ZENA - Ombuverde :: Surcador 2", kEspanol.toString(d.fecha, QLocale::ShortFormat),
        "Informe de rendimiento en función del N disponible", "Análisis:", d.analisis };
}

// The scenario names on a page.
QStringList Escenarios(const charts::Pagina &pagina)
{
    QStringList nombres;
    const QStringList t = pagina.textos();
    for (int i = 0; i + 1 < t.size(); ++i)
        if (t[i] == "Escenario:")
            nombres.append(t[i + 1]);
    return nombres;
}

} // namespace

class TestInforme : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(kEspanol); }
    void init()
    {
        charts::setPrevisualizador({});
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
    void pdfLeido();
    void pdfQueNoSePuedeEscribir();

    void botonInforme();
    void botonInformeSinCostoDelN_data();
    void botonInformeSinCostoDelN();
    void botonImprimirGraficos();
    void guardarPdfDesdeLaVistaPrevia();

private:
    void capturar()
    {
        charts::setPrevisualizador(
            [this](QWidget *, const charts::Documento &documento) { m_documentos.append(documento); });
    }
    QList<charts::Documento> m_documentos;
};

void TestInforme::tamanioImagenInforme_data()
{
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
    const charts::DatosInforme d = DatosDePrueba(2);
    const charts::Documento doc = charts::DocumentoInforme(d);
    QCOMPARE(doc.paginas.size(), 2);
    QCOMPARE(doc.disposicion.orientation(), QPageLayout::Portrait);
    QCOMPARE(doc.disposicion.pageSize().id(), QPageSize::A4);

    const QStringList uno = doc.paginas[0].textos();
    QCOMPARE(uno.mid(0, 5), Encabezado(d));
    QCOMPARE(Escenarios(doc.paginas[0]), (QStringList { "Escenario 1", "Escenario 2" }));
    for (const QString t : { "Núcleo", "Cultivar", "Serie", "Condición Hídrica", "Modificadores", "Función 80%",
             "Función promedio", "Función 20%", "Núcleo Sur", "Baguette 11", "Completa", "Húmedo", "Sin modificadores",
             "Y = 1 * (1200 + 55 * X + -0,2 * X²)" })
        QVERIFY2(uno.contains(t), qPrintable(t));
    QCOMPARE(doc.paginas[0].imagenes().size(), 1);
    QCOMPARE(doc.paginas[0].imagenes()[0].size(), QSize(536, 548));

    // The economic page: its own header, the chart and the three values.
    const QStringList dos = doc.paginas[1].textos();
    QCOMPARE(dos.mid(0, 5), Encabezado(d));
    QCOMPARE(dos.mid(5),
        (QStringList { "Precio neto del grano:", "200,00", "u$s/tn", "Costo del nitrógeno:", "869,57", "u$s/tn",
            "N disp. de referencia:", "40,00", "Kg/Ha" }));
    QCOMPARE(doc.paginas[1].imagenes().size(), 1);
    QCOMPARE(doc.paginas[1].imagenes()[0].size(), QSize(570, 548));
}

void TestInforme::referenciaComoSeEscribio_data()
{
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
    QCOMPARE(dos.value(dos.indexOf(QStringLiteral("N disp. de referencia:")) + 1), impreso);
}

void TestInforme::escenariosEnVariasPaginas_data()
{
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
    const QSizeF util = doc.disposicion.paintRect(QPageLayout::Millimeter).size() * charts::kUnidadesPorMm;
    QStringList vistos;
    for (int p = 0; p < doc.paginas.size(); ++p) {
        const charts::Pagina &pagina = doc.paginas[p];
        QCOMPARE(pagina.textos().mid(0, 5), Encabezado(d));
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
    const charts::Documento doc = charts::DocumentoImpresionGraficos(d);
    QCOMPARE(doc.paginas.size(), 2);
    QCOMPARE(doc.disposicion.orientation(), QPageLayout::Landscape);
    const QString fecha = kEspanol.toString(d.fecha, QLocale::ShortFormat);
    QCOMPARE(doc.paginas[0].textos(),
        (QStringList {
            "ZENA - Ombuverde :: Surcador 2", fecha, "Gráfico de rendimiento en función del N disponible" }));
    QCOMPARE(doc.paginas[1].textos(), (QStringList { "ZENA - Ombuverde :: Surcador 2", fecha, "Gráfico económico" }));
    QCOMPARE(doc.paginas[0].imagenes()[0].size(), QSize(556, 627));
    QCOMPARE(doc.paginas[1].imagenes()[0].size(), QSize(600, 627));
}

void TestInforme::pdfLeido()
{
    QTemporaryDir dir;
    const QString archivo = dir.filePath("informe.pdf");
    QString error;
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
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "informe.pdf" });
}

void TestInforme::pdfQueNoSePuedeEscribir()
{
    QTemporaryDir dir;
    QString error;
    QVERIFY(!charts::ExportarPdf(charts::DocumentoInforme(DatosDePrueba(1)), dir.filePath("no/hay/x.pdf"), &error));
    QVERIFY(!error.isEmpty());
}

// --- the buttons ---------------------------------------------------------------------

namespace {

struct Ventana : VentanaGrafico {
    explicit Ventana(const QString &sql) : VentanaGrafico(sql) { }
};

// The scale each chart is drawn at while a button makes its pictures. A chart
// laid out anew at its picture's size is drawn one chart pixel to a picture
// pixel (the picture's own density); a scaled copy of the chart as the screen
// shows it is not.
class EscalasDeDibujo {
public:
    explicit EscalasDeDibujo(std::initializer_list<charts::Chart *> graficos)
    {
        for (charts::Chart *g : graficos)
            m_conexiones.append(QObject::connect(g, &charts::Chart::afterDraw, g, [this](QPainter &painter) {
                m_escalas.append(painter.worldTransform().m11());
                m_escalas.append(painter.worldTransform().m22());
            }));
    }
    ~EscalasDeDibujo()
    {
        for (const QMetaObject::Connection &c : m_conexiones)
            QObject::disconnect(c);
    }
    void verificar(qreal densidad) const
    {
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
    Ventana v(datos::Analisis(1, "Lote 4", "1", "400", "40") + datos::Sql(Esc(1, false, false, true))
        + datos::Sql(Esc(2, false, false, false)) + datos::Sql(Esc(3)));
    capturar();
    Respondedor r;
    const QSize tamanioGrafico = v.w->Grafico->size();
    const QSize tamanioGrafico2 = v.w->Grafico2->size();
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
    QCOMPARE(uno.count("Y = 1 * (1200 + 55 * X + -0,2 * X²)"), 1);
    // 400 u$s/t of urea at 46 % N.
    const QStringList dos = doc.paginas[1].textos();
    QVERIFY2(dos.contains("869,57"), qPrintable(dos.join('|')));
    QVERIFY(dos.contains("200,00"));
    QVERIFY(dos.contains("40,00"));
    // The pictures follow the charts' shape at 548 high.
    const QImage rendimiento = doc.paginas[0].imagenes()[0];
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
}

void TestInforme::botonInformeSinCostoDelN_data()
{
    QTest::addColumn<QString>("fertilizante");
    QTest::addColumn<QString>("costo");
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
    const QRectF area = v.w->Grafico->plotArea();
    auto escalas
        = std::make_unique<EscalasDeDibujo>(std::initializer_list<charts::Chart *> { v.w->Grafico, v.w->Grafico2 });
    v.w->btnImprimirGrafico->click();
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
    bool navy = false;
    for (int y = 0; y < imagen.height() && !navy; y += 2)
        for (int x = 0; x < imagen.width() && !navy; x += 2) {
            const QColor c = imagen.pixelColor(x, y);
            navy = c.blue() > 100 && c.red() < 60 && c.green() < 60;
        }
    QVERIFY(navy);
}

void TestInforme::guardarPdfDesdeLaVistaPrevia()
{
    QTemporaryDir dir;
    const charts::Documento doc = charts::DocumentoInforme(DatosDePrueba(1));
    Respondedor r;
    r.responderArchivo(dir.filePath("informe")); // the extension is added
    QVERIFY(charts::GuardarPdf(nullptr, doc));
    QCOMPARE(r.pedidos()[0].tipo, ui::Pedido::Tipo::GuardarArchivo);
    QPdfDocument pdf;
    QCOMPARE(pdf.load(dir.filePath("informe.pdf")), QPdfDocument::Error::None);
    QCOMPARE(pdf.pageCount(), 2);

    // Cancelled: nothing written, nothing said.
    r.limpiar();
    QVERIFY(!charts::GuardarPdf(nullptr, doc));
    QCOMPARE(r.pedidos().size(), 1);

    // A folder that is not there: the user is told.
    r.limpiar();
    r.responderArchivo(dir.filePath("no/hay/informe.pdf"));
    QVERIFY(!charts::GuardarPdf(nullptr, doc));
    QCOMPARE(r.pedidos().size(), 2);
    QCOMPARE(r.pedidos()[1].titulo, QStringLiteral("Error"));
}

QTEST_MAIN(TestInforme)
#include "tst_informe.moc"
