// The legends on paper. A chart's picture cannot scroll, so "Informe" and
// "Imprimir gráficos" name every entry of each chart's legend under it, in
// the report's own type: read back from the PDF, every scenario and the cost
// line stand whole on the page, or, where a name must be cut, numbered as the
// report lists its scenario; from 1 to 150 scenarios, on the pages the
// preview's page set-up offers. Also through the chart window's buttons.
#include "PaginasDeInforme.h"
#include "VentanaGrafico.h"

#include "charts/core/DisposicionLeyenda.h"
#include "charts/core/Informe.h"
#include "charts/ui/Chart.h"
#include "charts/ui/SalidasGrafico.h"
#include "charts/ui/UGrafico.h"

#include <QPageSize>
#include <QPdfDocument>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QLocale kEspanol(QLocale::Spanish, QLocale::Argentina);
const QString kCostoDelN = QStringLiteral("Costo del N");

// Short names, none part of another; the fifth is 150 characters long, too
// long for a narrow page's legend.
QString NombreDe(int numero)
{
    if (numero != 5)
        return QStringLiteral("Lote %1 norte").arg(numero, 3, 10, QLatin1Char('0'));
    QString nombre = QStringLiteral("Campo de ensayo");
    while (nombre.size() < 150)
        nombre += QStringLiteral(" siembra temprana en suelo Rojas");
    nombre.truncate(150);
    return nombre;
}

QList<charts::EntradaLeyenda> Leyenda(int escenarios, bool costo)
{
    QList<charts::EntradaLeyenda> entradas;
    for (int i = 1; i <= escenarios; ++i)
        entradas.append({ NombreDe(i), QColor::fromHsv((i * 37) % 360, 255, 160), i });
    if (costo)
        entradas.append({ kCostoDelN, Qt::black, 0 });
    return entradas;
}

charts::Documento Documento(bool informe, int escenarios, const QPageLayout &hoja)
{
    if (!informe) {
        charts::DatosImpresionGraficos d;
        d.fecha = QDate(2026, 3, 1);
        d.locale = kEspanol;
        d.grafico = QImage(1047, 627, QImage::Format_RGB32);
        d.grafico.fill(Qt::white);
        d.grafico2 = d.grafico;
        d.leyenda = Leyenda(escenarios, false);
        d.leyenda2 = Leyenda(escenarios, true);
        return charts::DocumentoImpresionGraficos(d, hoja);
    }
    charts::DatosInforme d;
    d.analisis = QStringLiteral("Trigo");
    d.precioGranoUsdTn = 200;
    d.costoNitrogenoUsdTn = 400 / 0.46;
    d.referencia = QStringLiteral("40");
    d.fecha = QDate(2026, 3, 1);
    d.locale = kEspanol;
    for (int i = 1; i <= escenarios; ++i) {
        charts::EscenarioInforme e;
        e.nombre = NombreDe(i);
        e.nucleo = QStringLiteral("Núcleo Sur");
        e.funcionP80 = QStringLiteral("Y = 1 * (1200 + 55 * X + -0,2 * X²)");
        d.escenarios.append(e);
    }
    d.grafico = QImage(536, 548, QImage::Format_RGB32);
    d.grafico.fill(Qt::white);
    d.grafico2 = d.grafico;
    d.leyenda = Leyenda(escenarios, false);
    d.leyenda2 = Leyenda(escenarios, true);
    return charts::DocumentoInforme(d, hoja);
}

QPageLayout Hoja(QPageSize::PageSizeId tamanio, QPageLayout::Orientation orientacion, double margenMm = 10)
{
    return QPageLayout(
        QPageSize(tamanio), orientacion, QMarginsF(margenMm, margenMm, margenMm, margenMm), QPageLayout::Millimeter);
}

// The legend entries read back from a PDF: how many times each scenario of
// the report's list (by name) and the cost line are named, whole or cut
// after the scenario's number in the list; what is wrong, when something is.
struct Leido {
    QMap<QString, int> veces;
    QStringList problemas;
};

Leido LeerLeyendas(QPdfDocument &pdf, const QStringList &lista)
{
    Leido leido;
    static const QRegularExpression cortado(QStringLiteral("(\\d+)\\. ([^\\r\\n\\x{2026}]*)\\x{2026}"));
    static const QRegularExpression banda(QStringLiteral("Escenario:\\s*$"));
    for (int p = 0; p < pdf.pageCount(); ++p) {
        const QString texto = pdf.getAllText(p).text();
        const QRectF hoja = QRectF(QPointF(0, 0), pdf.pagePointSize(p)).adjusted(-1, -1, 1, 1);
        const auto enLaHoja = [&](qsizetype i, qsizetype largo) {
            if (!hoja.contains(pdf.getSelectionAtIndex(p, int(i), int(largo)).boundingRectangle()))
                leido.problemas.append(
                    QStringLiteral("página %1: «%2» fuera de la hoja").arg(p + 1).arg(texto.mid(i, largo)));
        };
        for (const QString &nombre : lista + QStringList { kCostoDelN }) {
            for (qsizetype i = texto.indexOf(nombre); i >= 0; i = texto.indexOf(nombre, i + 1)) {
                // The report's band names the scenario after "Escenario:".
                if (banda.match(texto.left(i)).hasMatch())
                    continue;
                enLaHoja(i, nombre.size());
                ++leido.veces[nombre];
            }
        }
        for (auto m = cortado.globalMatch(texto); m.hasNext();) {
            const QRegularExpressionMatch c = m.next();
            const int n = c.captured(1).toInt();
            // What is left of the name before "…" is its start.
            if (n < 1 || n > lista.size() || !lista[n - 1].startsWith(c.captured(2))) {
                leido.problemas.append(
                    QStringLiteral("página %1: «%2» no es de su escenario").arg(p + 1).arg(c.captured()));
                continue;
            }
            enLaHoja(c.capturedStart(), c.capturedLength());
            ++leido.veces[lista[n - 1]];
        }
    }
    return leido;
}

QStringList Lista(int escenarios)
{
    QStringList lista;
    for (int i = 1; i <= escenarios; ++i)
        lista.append(NombreDe(i));
    return lista;
}

} // namespace

class TestLeyendaPapel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(kEspanol); }
    void cleanup() { charts::setPrevisualizador({}); }

    void todaLaLeyendaEnElPdf_data()
    {
        QTest::addColumn<bool>("informe");
        QTest::addColumn<int>("escenarios");
        QTest::addColumn<QPageLayout>("hoja");
        const QList<QPair<const char *, QPageLayout>> hojas = {
            { "A4 vertical", Hoja(QPageSize::A4, QPageLayout::Portrait) },
            { "A4 apaisada", Hoja(QPageSize::A4, QPageLayout::Landscape) },
            { "carta", Hoja(QPageSize::Letter, QPageLayout::Portrait) },
            { "carta apaisada", Hoja(QPageSize::Letter, QPageLayout::Landscape) },
            { "oficio", Hoja(QPageSize::Legal, QPageLayout::Portrait) },
            { "A5 vertical", Hoja(QPageSize::A5, QPageLayout::Portrait) },
            { "A5 apaisada", Hoja(QPageSize::A5, QPageLayout::Landscape) },
            { "A3 apaisada", Hoja(QPageSize::A3, QPageLayout::Landscape) },
            { "A4, márgenes de 30 mm", Hoja(QPageSize::A4, QPageLayout::Portrait, 30) },
        };
        for (const bool informe : { true, false })
            for (const int n : { 1, 50, 150 })
                for (const auto &[nombre, hoja] : hojas)
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3")
                                                 .arg(informe ? QStringLiteral("informe") : QStringLiteral("gráficos"))
                                                 .arg(n)
                                                 .arg(QString::fromUtf8(nombre))))
                        << informe << n << hoja;
    }
    void todaLaLeyendaEnElPdf()
    {
        QFETCH(bool, informe);
        QFETCH(int, escenarios);
        QFETCH(QPageLayout, hoja);
        const charts::Documento doc = Documento(informe, escenarios, hoja);
        const QString fuera = FueraDeLaPagina(doc);
        QVERIFY2(fuera.isEmpty(), qPrintable(fuera));

        QTemporaryDir dir;
        QString error;
        QVERIFY2(charts::ExportarPdf(doc, dir.filePath("leyenda.pdf"), &error), qPrintable(error));
        QPdfDocument pdf;
        QCOMPARE(pdf.load(dir.filePath("leyenda.pdf")), QPdfDocument::Error::None);
        const Leido leido = LeerLeyendas(pdf, Lista(escenarios));
        QVERIFY2(leido.problemas.isEmpty(), qPrintable(leido.problemas.join('\n')));
        // Every scenario in both legends, the cost line in the economic one.
        for (const QString &nombre : Lista(escenarios))
            QVERIFY2(leido.veces.value(nombre) == 2,
                qPrintable(QStringLiteral("«%1» nombrado %2 veces").arg(nombre).arg(leido.veces.value(nombre))));
        QCOMPARE(leido.veces.value(kCostoDelN), 1);
    }

    // The texts of the legends stay in their boxes, each on one line, none
    // over another, as a printer draws them.
    void letrasDeLaLeyendaEnSusCajas_data()
    {
        QTest::addColumn<bool>("informe");
        QTest::addColumn<QPageLayout>("hoja");
        QTest::newRow("informe A4") << true << Hoja(QPageSize::A4, QPageLayout::Portrait);
        QTest::newRow("informe A5") << true << Hoja(QPageSize::A5, QPageLayout::Portrait);
        QTest::newRow("gráficos A4") << false << Hoja(QPageSize::A4, QPageLayout::Landscape);
    }
    void letrasDeLaLeyendaEnSusCajas()
    {
        QFETCH(bool, informe);
        QFETCH(QPageLayout, hoja);
        const charts::Documento doc = Documento(informe, 50, hoja);
        const QString cortado = TextoCortado(doc);
        QVERIFY2(cortado.isEmpty(), qPrintable(cortado));
    }

    // Through the window: the legends are the charts' own, numbered as the
    // report lists the scenarios, and the pictures carry none of their own.
    void botonesConTodaLaLeyenda_data()
    {
        QTest::addColumn<bool>("informe");
        QTest::newRow("Informe") << true;
        QTest::newRow("Imprimir gráficos") << false;
    }
    void botonesConTodaLaLeyenda()
    {
        QFETCH(bool, informe);
        QString sql = datos::Analisis(1, QStringLiteral("Trigo"), "1", "400", "40");
        for (int i = 1; i <= 50; ++i) {
            datos::Escenario e;
            e.id = i;
            e.nombre = NombreDe(i);
            // The second shows no curve: not in the report's list nor in the legends.
            e.p80 = e.prom = e.p20 = i != 2;
            sql += datos::Sql(e);
        }
        VentanaGrafico v(sql);
        QList<charts::Documento> documentos;
        charts::setPrevisualizador(
            [&](QWidget *, const charts::Reporte &reporte) { documentos.append(reporte.documento()); });
        int leyendasEnImagen = 0;
        for (charts::Chart *chart : { v.w->Grafico, v.w->Grafico2 })
            QObject::connect(chart, &charts::Chart::afterDraw, chart,
                [&, chart](QPainter &) { leyendasEnImagen += int(chart->leyenda()->rect().height() > 0); });
        (informe ? v.w->btnInforme : v.w->btnImprimirGrafico)->click();
        QCOMPARE(documentos.size(), 1);
        QCOMPARE(leyendasEnImagen, 0);
        QVERIFY(v.w->Grafico->legendVisible());
        QVERIFY(v.w->Grafico->leyenda()->rect().height() > 0);

        QTemporaryDir dir;
        QString error;
        QVERIFY2(charts::ExportarPdf(documentos[0], dir.filePath("leyenda.pdf"), &error), qPrintable(error));
        QPdfDocument pdf;
        QCOMPARE(pdf.load(dir.filePath("leyenda.pdf")), QPdfDocument::Error::None);
        QStringList lista = Lista(50);
        lista.removeAt(1);
        const Leido leido = LeerLeyendas(pdf, lista);
        QVERIFY2(leido.problemas.isEmpty(), qPrintable(leido.problemas.join('\n')));
        for (const QString &nombre : lista)
            QCOMPARE(leido.veces.value(nombre), 2);
        QCOMPARE(leido.veces.value(NombreDe(2)), 0);
        QCOMPARE(leido.veces.value(kCostoDelN), 1);
    }
};

QTEST_MAIN(TestLeyendaPapel)
#include "tst_leyendapapel.moc"
