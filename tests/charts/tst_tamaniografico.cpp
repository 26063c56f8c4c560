// The chart window made larger or smaller in one step, as a desktop does when
// the user maximises or restores it: each chart ends up inside its view, laid
// out as in a window shown at that size, whatever size it comes from; with
// the designed titles and with the longest the user can type, with a few
// scenarios and with a legend that takes its whole share of the chart.
#include "DatosGrafico.h"
#include "Respondedor.h"
#include "VentanaGrafico.h"

#include "charts/ui/Chart.h"
#include "charts/ui/UGrafico.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QTest>
#include <cmath>

using charts::Chart;

namespace {

// The titles of analysis 1 as the titles dialog stores them: the same chart,
// X and Y titles for both charts (none: the designed ones).
QString SqlTitulos(const QString &titulo)
{
    if (titulo.isEmpty())
        return {};
    return QStringLiteral("UPDATE Analisis SET AnalisisTituloGrafico = '%1', AnalisisTituloEjeX = '%1', "
                          "AnalisisTituloEjeY = '%1', AnalisisTituloGrafico2 = '%1', AnalisisTituloEjeX2 = '%1', "
                          "AnalisisTituloEjeY2 = '%1';\n")
        .arg(titulo);
}

// A title as long as a column takes, of a phrase repeated.
QString Repetido(const QString &frase)
{
    QString texto;
    while (texto.size() < 100)
        texto += frase;
    texto.truncate(100);
    return texto.trimmed();
}

// n scenarios, every third one named as users name them.
QString Escenarios(int n)
{
    QString sql;
    for (int i = 1; i <= n; ++i) {
        datos::Escenario e;
        e.id = i;
        e.incremento = e.margen = true;
        if (i % 3 == 1)
            e.nombre = QStringLiteral("Pergamino húmedo Calandria 30 suelo Rojas %1").arg(i);
        sql += datos::Sql(e);
    }
    return sql;
}

QString Texto(const QRectF &r)
{
    return QStringLiteral("(%1, %2; %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool Cerca(const QRectF &a, const QRectF &b)
{
    constexpr double tolerancia = 2;
    return std::abs(a.left() - b.left()) <= tolerancia && std::abs(a.top() - b.top()) <= tolerancia
        && std::abs(a.right() - b.right()) <= tolerancia && std::abs(a.bottom() - b.bottom()) <= tolerancia;
}

// A chart as laid out: Qt Charts' chart, the plot, each title's lines and
// box (the chart's, then the bottom, left and right axes'), the legend.
struct Disposicion {
    QRectF grafico;
    QRectF area;
    QList<Chart::TituloDibujado> titulos;
    QRectF leyenda;
};

Disposicion DisposicionDe(Chart *chart)
{
    Disposicion d;
    d.area = chart->plotArea();
    d.grafico = chart->qchart()->geometry();
    d.titulos = { chart->tituloDibujado(), chart->tituloDibujado(chart->bottomAxis()),
        chart->tituloDibujado(chart->leftAxis()), chart->tituloDibujado(chart->rightAxis()) };
    d.leyenda = chart->leyenda()->rect();
    return d;
}

const char *const kTitulos[]
    = { "el título", "el título del eje X", "el título del eje Y", "el título del eje derecho" };

// What of a chart does not lie inside its view, nor its view inside the
// chart's panel.
QStringList Fuera(Chart *chart)
{
    QStringList fallas;
    const QString nombre = chart->objectName() + QStringLiteral(": ");
    if (!chart->parentWidget()->rect().contains(chart->geometry()))
        fallas.append(nombre + QStringLiteral("el gráfico en ") + Texto(chart->geometry())
            + QStringLiteral(", fuera de su panel"));
    auto *vista = static_cast<QChartView *>(chart->qchart()->scene()->views().constFirst());
    if (vista->size() != chart->size())
        fallas.append(nombre
            + QStringLiteral("la vista mide %1 x %2, el gráfico %3 x %4")
                  .arg(vista->width())
                  .arg(vista->height())
                  .arg(chart->width())
                  .arg(chart->height()));
    const QRectF visible = QRectF(vista->viewport()->rect()).adjusted(-0.5, -0.5, 0.5, 0.5);
    const auto dentro = [&](const QString &que, const QRectF &caja) {
        const QRectF enVista = vista->viewportTransform().mapRect(caja);
        if (!visible.contains(enVista))
            fallas.append(
                nombre + que + QStringLiteral(" en ") + Texto(enVista) + QStringLiteral(", fuera de la vista"));
    };
    const Disposicion d = DisposicionDe(chart);
    dentro(QStringLiteral("el gráfico de Qt"), d.grafico);
    dentro(QStringLiteral("el área"), d.area);
    for (int i = 0; i < d.titulos.size(); ++i)
        if (!d.titulos[i].lineas.isEmpty())
            dentro(QString::fromUtf8(kTitulos[i]), d.titulos[i].caja);
    if (!d.leyenda.isEmpty())
        dentro(QStringLiteral("la leyenda"), d.leyenda);
    if (d.area.isEmpty())
        fallas.append(nombre + QStringLiteral("sin área: ") + Texto(d.area));
    return fallas;
}

// What differs between a chart and the same chart of a window shown at its size.
QStringList Diferencias(Chart *chart, Chart *directo)
{
    QStringList diferencias;
    const QString nombre = chart->objectName() + QStringLiteral(": ");
    const auto comparar = [&](const QString &que, const QRectF &a, const QRectF &b) {
        if (!Cerca(a, b))
            diferencias.append(
                nombre + que + QStringLiteral(" en ") + Texto(a) + QStringLiteral(", no en ") + Texto(b));
    };
    const Disposicion a = DisposicionDe(chart);
    const Disposicion b = DisposicionDe(directo);
    comparar(QStringLiteral("el gráfico"), chart->geometry(), directo->geometry());
    comparar(QStringLiteral("el gráfico de Qt"), a.grafico, b.grafico);
    comparar(QStringLiteral("el área"), a.area, b.area);
    for (int i = 0; i < a.titulos.size(); ++i) {
        const QString titulo = QString::fromUtf8(kTitulos[i]);
        if (a.titulos[i].lineas != b.titulos[i].lineas)
            diferencias.append(nombre + titulo + QStringLiteral(" en las líneas \"")
                + a.titulos[i].lineas.join(QLatin1Char('|')) + QStringLiteral("\", no \"")
                + b.titulos[i].lineas.join(QLatin1Char('|')) + QLatin1Char('"'));
        comparar(titulo, a.titulos[i].caja, b.titulos[i].caja);
    }
    comparar(QStringLiteral("la leyenda"), a.leyenda, b.leyenda);
    return diferencias;
}

struct Ventana : VentanaGrafico {
    Ventana(int escenarios, const QString &titulos)
        : VentanaGrafico(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios(escenarios) + titulos)
    {
        w->setWindowState(Qt::WindowNoState);
    }
    // An empty size: the smallest the window takes.
    void medir(QSize tamanio)
    {
        w->resize(tamanio.isEmpty() ? w->minimumSizeHint() : tamanio);
        QApplication::processEvents();
    }
};

} // namespace

class TestTamanioGrafico : public QObject {
    Q_OBJECT

private slots:
    void enUnPaso_data()
    {
        QTest::addColumn<QSize>("desde");
        QTest::addColumn<QSize>("hasta");
        QTest::addColumn<int>("escenarios");
        QTest::addColumn<QString>("titulos");
        QTest::addColumn<bool>("copiados"); // both charts copied before the change
        const QSize minimo(0, 0);
        const QString conBlancos = Repetido(QStringLiteral("Nitrogeno disponible en el suelo "));
        const QString palabra = Repetido(QStringLiteral("NitrogenoDisponible"));
        const QList<std::pair<const char *, QString>> titulos = { { "como se diseñaron", QString() },
            { "de 100 con blancos", SqlTitulos(conBlancos) }, { "de una palabra de 100", SqlTitulos(palabra) } };
        // 150 scenarios fill the legend's share of the chart, which the
        // largest size makes the tallest.
        for (const auto &[nombre, sql] : titulos) {
            const QByteArray t = QByteArray(", títulos ") + nombre;
            QTest::newRow("2560x1440 al mínimo, 150 escenarios" + t)
                << QSize(2560, 1440) << minimo << 150 << sql << false;
            QTest::newRow("mínimo a 2560x1440, 150 escenarios" + t)
                << minimo << QSize(2560, 1440) << 150 << sql << false;
            QTest::newRow("1920x1080 a 1045x684, 150 escenarios" + t)
                << QSize(1920, 1080) << QSize(1045, 684) << 150 << sql << false;
            QTest::newRow("1600x1000 a 1280x800, 3 escenarios" + t)
                << QSize(1600, 1000) << QSize(1280, 800) << 3 << sql << false;
        }
        QTest::newRow("1045x684 al mínimo, 3 escenarios") << QSize(1045, 684) << minimo << 3 << QString() << false;
        QTest::newRow("mínimo a 1280x800, 3 escenarios") << minimo << QSize(1280, 800) << 3 << QString() << false;
        // A picture lays the chart out taller, then as on screen again.
        QTest::newRow("2560x1440 al mínimo tras copiarlos, 150 escenarios")
            << QSize(2560, 1440) << minimo << 150 << QString() << true;
    }
    void enUnPaso()
    {
        QFETCH(QSize, desde);
        QFETCH(QSize, hasta);
        QFETCH(int, escenarios);
        QFETCH(QString, titulos);
        QFETCH(bool, copiados);
        Respondedor r;
        Ventana directa(escenarios, titulos);
        directa.medir(hasta);
        Ventana v(escenarios, titulos);
        v.medir(desde);
        if (copiados) {
            v.w->Rendimiento1->trigger();
            v.w->Econmico1->trigger();
            QApplication::processEvents();
        }
        v.medir(hasta);
        QCOMPARE(v.w->size(), directa.w->size());
        for (Chart *chart : { v.w->Grafico, v.w->Grafico2 }) {
            Chart *otro = chart == v.w->Grafico ? directa.w->Grafico : directa.w->Grafico2;
            const QStringList fallas = Fuera(chart) + Fuera(otro);
            QVERIFY2(fallas.isEmpty(), qPrintable(fallas.join(QStringLiteral("; "))));
            const QStringList diferencias = Diferencias(chart, otro);
            QVERIFY2(diferencias.isEmpty(), qPrintable(diferencias.join(QStringLiteral("; "))));
        }
        QVERIFY(r.pedidos().isEmpty());
    }
};

QTEST_MAIN(TestTamanioGrafico)
#include "tst_tamaniografico.moc"
