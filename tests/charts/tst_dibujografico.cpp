// What the chart window draws, as a user sees it at the window's design size,
// at 1280 x 800, at 1920 x 1080 and at the smallest size the window takes:
// nothing of the curves, the band or the areas outside the plot, on screen, on
// paper and in the enlarged copy; a legend that names every scenario drawn;
// labels and titles that read whole.
#include "DatosGrafico.h"
#include "Fixture.h"
#include "Guion.h"
#include "Respondedor.h"
#include "VentanaGrafico.h"

#include "charts/core/ColorDeTexto.h"
#include "charts/ui/Chart.h"
#include "charts/ui/UGrafico.h"
#include "charts/ui/UGraficoAmpliadoAnalisis.h"

#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QValueAxis>

using charts::Chart;
using datos::Escenario;

namespace {

const QColor kMagenta(0xFF, 0x00, 0xFF); // a colour nothing else in a chart has

// The three sizes of the window a user meets, and the smallest it takes.
const QList<QPair<const char *, QSize>> kTamanios = { { "1045x684", QSize(1045, 684) },
    { "1280x800", QSize(1280, 800) }, { "1920x1080", QSize(1920, 1080) }, { "mínimo", QSize(0, 0) } };

struct Ventana : VentanaGrafico {
    Ventana(const QString &sql, QSize tamanio) : VentanaGrafico(sql)
    {
        w->setWindowState(Qt::WindowNoState);
        w->resize(tamanio.isEmpty() ? w->minimumSizeHint() : tamanio);
        QApplication::processEvents();
    }
    // A price or a cost typed and the edit left, as the user does: the window
    // rebuilds and "Graficar" is on.
    void escribir(QLineEdit *edit, const QString &texto)
    {
        edit->setText(texto);
        edit->setModified(true);
        if (edit == w->EPrecio)
            w->EPrecioExit();
        else
            w->ECostoFertExit();
        QApplication::processEvents();
    }
};

// n scenarios of the complete series, every curve and measure shown; long
// names every third one, as users name them.
QString Escenarios(int n, int color = 0)
{
    QString sql;
    for (int i = 1; i <= n; ++i) {
        Escenario e;
        e.id = i;
        e.incremento = e.margen = true;
        e.color = color;
        if (i % 3 == 1)
            e.nombre = QStringLiteral("Pergamino húmedo Calandria 30 suelo Rojas %1").arg(i);
        sql += datos::Sql(e);
    }
    return sql;
}

// Pixels of the colour (within the tolerance of antialiasing) outside a rectangle.
int Fuera(const QImage &imagen, const QRectF &dentro, const QColor &color, const QRectF &ademas = {})
{
    int n = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x) {
            const QPointF p(x + 0.5, y + 0.5);
            if (dentro.contains(p) || ademas.contains(p))
                continue;
            const QColor c = imagen.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) < 60 && std::abs(c.green() - color.green()) < 60
                && std::abs(c.blue() - color.blue()) < 60)
                ++n;
        }
    return n;
}

// The legend's band, where the scenarios' colours are drawn on purpose.
QRectF Leyenda(Chart *chart)
{
    return chart->leyenda()->rect();
}

// A chart's picture with its plot and legend as laid out for it.
struct Dispuesto {
    QImage imagen;
    QRectF area;
    QRectF leyenda;
};
Dispuesto DispuestoEnImagen(Chart *chart)
{
    Dispuesto d;
    const QMetaObject::Connection c = QObject::connect(chart, &Chart::afterDraw, chart, [&](QPainter &) {
        d.area = chart->qchart()->plotArea();
        d.leyenda = chart->leyenda()->rect();
    });
    d.imagen = chart->toImage();
    QObject::disconnect(c);
    return d;
}

// Every text drawn by Qt Charts in the chart (labels): none cut.
QStringList TextosCortados(Chart *chart)
{
    chart->plotArea();
    QStringList cortados;
    for (QGraphicsItem *item : chart->qchart()->scene()->items())
        if (auto *texto = dynamic_cast<QGraphicsTextItem *>(item); texto && texto->isVisible()) {
            const QString t = texto->toPlainText();
            if (t.endsWith(QLatin1String("...")) || t.endsWith(QChar(0x2026)))
                cortados.append(t);
        }
    return cortados;
}

// The numbers Qt Charts writes on the axes, as drawn.
QStringList Numeros(Chart *chart)
{
    chart->plotArea();
    static const QRegularExpression numero(QStringLiteral("^-?[0-9.,]+(E[-+][0-9]+)?$"));
    QStringList numeros;
    for (QGraphicsItem *item : chart->qchart()->scene()->items())
        if (auto *texto = dynamic_cast<QGraphicsTextItem *>(item); texto && texto->isVisible())
            if (numero.match(texto->toPlainText()).hasMatch())
                numeros.append(texto->toPlainText());
    return numeros;
}

// The texts of the chart whose colour does not read on its background (a
// contrast below 4,5 to 1): titles, axis labels, the legend's names.
QStringList TextosIlegibles(Chart *chart)
{
    chart->plotArea();
    const QColor fondo = chart->backgroundColor();
    QStringList fallas;
    const auto revisar = [&](const QString &que, const QColor &color) {
        if (charts::Contraste(color, fondo) < 4.5)
            fallas.append(que + QStringLiteral(" en ") + color.name() + QStringLiteral(" sobre ") + fondo.name());
    };
    revisar(QStringLiteral("título"), chart->tituloDibujado().color);
    revisar(QStringLiteral("título del eje X"), chart->tituloDibujado(chart->bottomAxis()).color);
    revisar(QStringLiteral("título del eje Y"), chart->tituloDibujado(chart->leftAxis()).color);
    revisar(QStringLiteral("título del eje derecho"), chart->tituloDibujado(chart->rightAxis()).color);
    revisar(QStringLiteral("leyenda"), chart->leyenda()->colorTexto());
    for (QAbstractAxis *eje : chart->qchart()->axes())
        revisar(QStringLiteral("etiquetas"), static_cast<QValueAxis *>(eje)->labelsBrush().color());
    return fallas;
}

// The pixels inside a box that stand apart from the background enough to be read.
int PuntosQueSeLeen(const QImage &imagen, const QRectF &caja, const QColor &fondo)
{
    int n = 0;
    const QRect dentro = caja.toAlignedRect().intersected(imagen.rect());
    for (int y = dentro.top(); y <= dentro.bottom(); ++y)
        for (int x = dentro.left(); x <= dentro.right(); ++x)
            n += charts::Contraste(imagen.pixelColor(x, y), fondo) >= 3;
    return n;
}

QString Texto(const QStringList &lineas)
{
    return lineas.join(QLatin1Char(' '));
}

} // namespace

class TestDibujoGrafico : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina)); }

    // --- nothing leaves the plot ------------------------------------------------------

    // At ordinary inputs the areas reach past the plot; at huge ones the
    // curves and areas run nearly vertical through it. Neither may paint over
    // the titles, labels or legend, on screen, on paper or enlarged.
    void nadaFueraDelArea_data()
    {
        QTest::addColumn<QSize>("tamanio");
        QTest::addColumn<QString>("precio");
        QTest::addColumn<QString>("costo");
        for (const auto &[nombre, tamanio] : kTamanios) {
            const QByteArray t(nombre);
            QTest::newRow(t + " precio 180") << tamanio << "180"
                                             << "560";
            QTest::newRow(t + " precio 1e5") << tamanio << "100000"
                                             << "560";
            QTest::newRow(t + " precio 1E300") << tamanio << "1E300"
                                               << "560";
            QTest::newRow(t + " costo 1e12") << tamanio << "180"
                                             << "1000000000000";
        }
        QTest::newRow("1045x684 precio 1e15") << QSize(1045, 684) << "1000000000000000"
                                              << "560";
    }
    void nadaFueraDelArea()
    {
        QFETCH(QSize, tamanio);
        QFETCH(QString, precio);
        QFETCH(QString, costo);
        Respondedor r;
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios(2, 0xFF00FF), tamanio);
        v.escribir(v.w->ECostoFert, costo);
        v.escribir(v.w->EPrecio, precio);
        QVERIFY(v.w->chkarea->isChecked());
        for (Chart *chart : { v.w->Grafico, v.w->Grafico2 }) {
            const QRectF area = chart->plotArea().adjusted(-1.5, -1.5, 1.5, 1.5);
            QCOMPARE(Fuera(chart->grab().toImage(), area, kMagenta, Leyenda(chart)), 0);
            // A picture lays its legend out to name every entry, so its plot
            // and legend are the picture's own.
            const Dispuesto imagen = DispuestoEnImagen(chart);
            QCOMPARE(Fuera(imagen.imagen, imagen.area.adjusted(-1.5, -1.5, 1.5, 1.5), kMagenta, imagen.leyenda), 0);
        }
        Chart *ampliado = frmGraficoAnalisis->graficoAnalisis;
        Guion guion;
        guion.luego<TfrmGraficoAnalisis>([&](TfrmGraficoAnalisis *d) {
            d->resize(v.w->size());
            QApplication::processEvents();
            const QRectF area = ampliado->plotArea().adjusted(-1.5, -1.5, 1.5, 1.5);
            QCOMPARE(Fuera(ampliado->grab().toImage(), area, kMagenta, Leyenda(ampliado)), 0);
            d->reject();
        });
        v.w->Grafico2Click();
        QVERIFY(guion.completo());
        QVERIFY(r.pedidos().isEmpty());
    }

    // --- the legend names every scenario ----------------------------------------------------

    void leyendaNombraCadaEscenario_data()
    {
        QTest::addColumn<QSize>("tamanio");
        QTest::addColumn<int>("escenarios");
        for (const auto &[nombre, tamanio] : kTamanios)
            for (int n : { 3, 4, 30, 50 })
                QTest::newRow(QByteArray(nombre) + " " + QByteArray::number(n)) << tamanio << n;
    }
    void leyendaNombraCadaEscenario()
    {
        QFETCH(QSize, tamanio);
        QFETCH(int, escenarios);
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios(escenarios), tamanio);
        for (Chart *chart : { v.w->Grafico, v.w->Grafico2 }) {
            chart->plotArea();
            charts::LeyendaGrafico *leyenda = chart->leyenda();
            // One entry per scenario drawn, in the grid's order, in its colour,
            // then the cost line in the economic chart.
            QList<charts::EntradaLeyenda> entradas = leyenda->entradas();
            if (chart == v.w->Grafico2) {
                QVERIFY(!entradas.isEmpty());
                QCOMPARE(entradas.takeLast().texto, QStringLiteral("Costo del N"));
            }
            QCOMPARE(entradas.size(), escenarios);
            for (int i = 0; i < escenarios; ++i) {
                const int id = i + 1;
                const QString nombre = i % 3 == 0
                    ? QStringLiteral("Pergamino húmedo Calandria 30 suelo Rojas %1").arg(id)
                    : QStringLiteral("Escenario %1").arg(id);
                QCOMPARE(entradas[i].texto, nombre);
                QCOMPARE(entradas[i].color, v.w->ColoresEscenario[i % 10 + 1]);
                QCOMPARE(entradas[i].color, chart->series(v.w->IndiceSeries(id))->color());
            }
            // Each name reads whole where the band has room for it, else it is
            // shortened and whole on hover; no two entries overlap; every
            // entry can be scrolled into view.
            const QFontMetricsF medida(leyenda->fuente());
            for (int i = 0; i < leyenda->entradas().size(); ++i) {
                const QString &nombre = leyenda->entradas()[i].texto;
                const bool cabe = medida.horizontalAdvance(nombre) + 4 * medida.height() < leyenda->rect().width();
                if (cabe) {
                    QCOMPARE(leyenda->textoMostrado(i), nombre);
                    QVERIFY(leyenda->ayuda(i).isEmpty());
                } else if (leyenda->textoMostrado(i) != nombre) {
                    QVERIFY(leyenda->textoMostrado(i).endsWith(QChar(0x2026)));
                    QCOMPARE(leyenda->ayuda(i), nombre);
                }
                const QRectF caja = leyenda->rectanguloEntrada(i);
                QVERIFY(caja.right() <= leyenda->rect().width() + 0.5);
                for (int j = i + 1; j < leyenda->entradas().size(); ++j)
                    QVERIFY2(!caja.intersects(leyenda->rectanguloEntrada(j)), qPrintable(nombre));
                leyenda->mostrarEntrada(i);
                QVERIFY2(leyenda->vista().adjusted(-0.5, -0.5, 0.5, 0.5).contains(caja), qPrintable(nombre));
            }
            // The plot keeps most of the chart.
            QVERIFY(chart->plotArea().height() >= chart->height() * 0.3);
        }
    }

    // Where there is room every name reads whole: a few scenarios at the
    // design size never see a name shortened.
    void pocosEscenariosConNombresEnteros()
    {
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios(4), QSize(1045, 684));
        for (Chart *chart : { v.w->Grafico, v.w->Grafico2 }) {
            chart->plotArea();
            for (int i = 0; i < chart->leyenda()->entradas().size(); ++i)
                QCOMPARE(chart->leyenda()->textoMostrado(i), chart->leyenda()->entradas()[i].texto);
            QVERIFY(!chart->leyenda()->desplazable());
            QCOMPARE(TextosCortados(chart), QStringList());
        }
    }

    // "Copiar gráfico": a picture cannot scroll and has no hover. It names
    // every scenario drawn and the cost line, in columns and smaller type
    // where rows do not fit, and grows below the plot where even that does
    // not; a name it must cut shows the scenario's number in the report's
    // list (the scenarios that show a curve).
    void copiaConTodaLaLeyenda_data()
    {
        QTest::addColumn<QSize>("tamanio");
        QTest::addColumn<int>("escenarios");
        for (const auto &[nombre, tamanio] : kTamanios)
            for (int n : { 1, 50, 150 })
                QTest::newRow(QByteArray(nombre) + " " + QByteArray::number(n)) << tamanio << n;
    }
    void copiaConTodaLaLeyenda()
    {
        QFETCH(QSize, tamanio);
        QFETCH(int, escenarios);
        // The second scenario shows no curve: not in the list, nor in the legend.
        QString sql = datos::Analisis(1, QStringLiteral("Trigo"));
        QStringList lista;
        for (int i = 1; i <= escenarios; ++i) {
            Escenario e;
            e.id = i;
            e.nombre = i % 3 == 1 ? QStringLiteral("Pergamino húmedo Calandria 30 suelo Rojas %1").arg(i)
                                  : QStringLiteral("Escenario %1").arg(i);
            if (i == 5)
                e.nombre = QStringLiteral("Lote del fondo junto a la laguna, siembra temprana con riego "
                                          "complementario y rotación con soja de primera %1")
                               .arg(i);
            e.p80 = e.prom = e.p20 = i != 2;
            if (i != 2)
                lista.append(e.nombre);
            sql += datos::Sql(e);
        }
        Ventana v(sql, tamanio);
        for (Chart *chart : { v.w->Grafico, v.w->Grafico2 }) {
            const QRectF areaEnPantalla = chart->plotArea();
            QStringList nombres = lista;
            if (chart == v.w->Grafico2)
                nombres.append(QStringLiteral("Costo del N"));
            // The legend as the picture lays it out.
            struct {
                QRectF area, banda;
                QFont fuente;
                QStringList mostrados;
                QList<QRectF> cajas;
            } imagen;
            const QMetaObject::Connection c = connect(chart, &Chart::afterDraw, chart, [&](QPainter &) {
                const charts::LeyendaGrafico *leyenda = chart->leyenda();
                imagen.area = chart->qchart()->plotArea();
                imagen.banda = leyenda->rect();
                imagen.fuente = leyenda->fuenteDibujada();
                for (int i = 0; i < leyenda->entradas().size(); ++i) {
                    imagen.mostrados.append(leyenda->textoMostrado(i));
                    imagen.cajas.append(leyenda->rectanguloEntrada(i).translated(leyenda->rect().topLeft()));
                }
            });
            if (chart == v.w->Grafico)
                v.w->Rendimiento1Click();
            else
                v.w->Econmico1Click();
            disconnect(c);
            const QImage copia = QApplication::clipboard()->image();
            QCOMPARE(copia.width(), chart->width());
            QVERIFY(copia.height() >= chart->height());
            // Taller than the chart: the plot as on screen.
            if (copia.height() > chart->height())
                QCOMPARE(imagen.area, areaEnPantalla);
            QVERIFY(imagen.area.height() > 0);
            QVERIFY(QRectF(copia.rect()).contains(imagen.banda));
            QVERIFY(imagen.fuente.pointSizeF() >= 6 - 1e-9 || imagen.fuente.pixelSize() >= 8);

            static const QRegularExpression cortado(QStringLiteral("^(\\d+)\\. (.*)\\x{2026}$"));
            QCOMPARE(imagen.mostrados.size(), nombres.size());
            for (int i = 0; i < nombres.size(); ++i) {
                const QString &mostrado = imagen.mostrados[i];
                if (mostrado != nombres[i]) {
                    const QRegularExpressionMatch m = cortado.match(mostrado);
                    QVERIFY2(m.hasMatch(), qPrintable(mostrado));
                    QCOMPARE(m.captured(1).toInt(), i + 1);
                    QVERIFY2(nombres[i].startsWith(m.captured(2)), qPrintable(mostrado));
                }
                // Whole in the band, over no other entry, its colour drawn.
                const QRectF &caja = imagen.cajas[i];
                QVERIFY2(imagen.banda.adjusted(-0.5, -0.5, 0.5, 0.5).contains(caja), qPrintable(mostrado));
                for (int j = i + 1; j < nombres.size(); ++j)
                    QVERIFY2(!caja.intersects(imagen.cajas[j]), qPrintable(mostrado));
                const QColor color = chart->leyenda()->entradas()[i].color;
                const QColor pixel = copia.pixelColor(QPointF(caja.left() + 2, caja.center().y()).toPoint());
                QVERIFY2(std::abs(pixel.red() - color.red()) + std::abs(pixel.green() - color.green())
                            + std::abs(pixel.blue() - color.blue())
                        < 60,
                    qPrintable(mostrado + QStringLiteral(": ") + pixel.name()));
            }
            // On screen again as it was, Qt Charts' chart at the widget's
            // size before anything lays it out anew.
            QCOMPARE(chart->qchart()->size(), QSizeF(chart->size()));
            QCOMPARE(chart->plotArea(), areaEnPantalla);
        }
    }

    // A picture of a given size names every entry too: where the legend
    // needs more than a picture's share of the chart, the chart is laid out
    // taller for it, at its own width, and scaled to the picture.
    void imagenDeTamanioDadoConTodaLaLeyenda()
    {
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios(150), QSize(0, 0));
        for (Chart *chart : { v.w->Grafico, v.w->Grafico2 }) {
            const QSize tamanio = chart->size();
            const QRectF areaEnPantalla = chart->plotArea();
            struct {
                QSizeF grafico;
                QRectF banda;
                QList<QRectF> cajas;
            } imagen;
            const QMetaObject::Connection c = connect(chart, &Chart::afterDraw, chart, [&](QPainter &) {
                const charts::LeyendaGrafico *leyenda = chart->leyenda();
                imagen.grafico = chart->qchart()->size();
                imagen.banda = leyenda->rect();
                for (int i = 0; i < leyenda->entradas().size(); ++i)
                    imagen.cajas.append(leyenda->rectanguloEntrada(i).translated(leyenda->rect().topLeft()));
            });
            const QImage dibujo = chart->toImage(tamanio);
            disconnect(c);
            QCOMPARE(dibujo.size(), tamanio);
            QCOMPARE(imagen.grafico.width(), double(tamanio.width()));
            QVERIFY(imagen.grafico.height() > tamanio.height());
            QVERIFY(QRectF(QPointF(0, 0), imagen.grafico).contains(imagen.banda));
            QCOMPARE(imagen.cajas.size(), chart->leyenda()->entradas().size());
            for (const QRectF &caja : std::as_const(imagen.cajas))
                QVERIFY(imagen.banda.adjusted(-0.5, -0.5, 0.5, 0.5).contains(caja));
            QCOMPARE(chart->qchart()->size(), QSizeF(tamanio));
            QCOMPARE(chart->plotArea(), areaEnPantalla);
        }
    }

    // --- labels and titles read whole -------------------------------------------------------

    void textosEnteros_data()
    {
        QTest::addColumn<QSize>("tamanio");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("precio");
        for (const auto &[nombre, tamanio] : kTamanios) {
            const QByteArray t(nombre);
            QTest::newRow(t + " como se diseñó") << tamanio << QString() << "180";
            QTest::newRow(t + " ejes enormes")
                << tamanio
                << datos::SqlEjes({ { 0, 2147483647, 1 }, { 0, 4294967295, 1 }, { 0, 160000, 1 },
                       { -1500000000000000, 0, 1 }, { 0, 0, 0 }, { 0, 0, 0 } })
                << "1000000000000000";
            QTest::newRow(t + " precio 1E300") << tamanio << QString() << "1E300";
        }
    }
    void textosEnteros()
    {
        QFETCH(QSize, tamanio);
        QFETCH(QString, sql);
        QFETCH(QString, precio);
        Respondedor r;
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios(3) + sql, tamanio);
        v.escribir(v.w->EPrecio, precio);
        for (Chart *chart : { v.w->Grafico, v.w->Grafico2 }) {
            const QRectF area = chart->plotArea();
            QCOMPARE(TextosCortados(chart), QStringList());
            const QRectF todo(QPointF(0, 0), QSizeF(chart->size()));
            // Labels: whole, apart, in the program's numbers without group separators.
            for (QAbstractAxis *a : chart->qchart()->axes())
                QVERIFY(!a->labelsTruncated());
            const QStringList numeros = Numeros(chart);
            for (const QString &n : numeros)
                QVERIFY2(!n.contains(QLocale().groupSeparator()), qPrintable(n));
            if (sql.isEmpty() && chart == v.w->Grafico)
                QVERIFY(numeros.contains(QStringLiteral("9000")));
            const charts::Axis *ejes[3] = { &chart->bottomAxis(), &chart->leftAxis(), &chart->rightAxis() };
            for (const charts::Axis *eje : ejes) {
                const QStringList etiquetas = eje->etiquetas();
                QVERIFY(!etiquetas.isEmpty());
                for (const QString &e : etiquetas)
                    QVERIFY2(!e.contains(QLocale().groupSeparator()), qPrintable(e));
                if (eje == ejes[0] && etiquetas.size() > 1 && eje->pasoDibujado() > 0) {
                    const QValueAxis *qeje = static_cast<QValueAxis *>(chart->qchart()->axes(Qt::Horizontal).first());
                    const QFontMetricsF medida(qeje->labelsFont());
                    const auto [minimo, maximo] = eje->rangoDibujado();
                    const double entre = area.width() * eje->pasoDibujado() / (maximo - minimo);
                    for (const QString &e : etiquetas)
                        QVERIFY2(medida.horizontalAdvance(e) + 4 <= entre, qPrintable(e));
                }
            }
            // Titles: whole, each line within its room, beside the plot, inside the chart.
            const struct {
                Chart::TituloDibujado dibujado;
                QString titulo;
                double largo;
            } titulos[] = { { chart->tituloDibujado(), chart->title(), todo.width() },
                { chart->tituloDibujado(chart->bottomAxis()), chart->bottomAxis().title(), area.width() },
                { chart->tituloDibujado(chart->leftAxis()), chart->leftAxis().title(), area.height() },
                { chart->tituloDibujado(chart->rightAxis()), chart->rightAxis().title(), area.height() } };
            for (const auto &t : titulos) {
                QVERIFY(!t.titulo.isEmpty());
                QCOMPARE(Texto(t.dibujado.lineas), t.titulo);
                const QFontMetricsF medida(t.dibujado.fuente);
                for (const QString &linea : t.dibujado.lineas)
                    QVERIFY2(medida.horizontalAdvance(linea) <= t.largo, qPrintable(linea));
                QVERIFY2(todo.contains(t.dibujado.caja), qPrintable(t.titulo));
                QVERIFY2(!t.dibujado.caja.intersects(area.adjusted(1, 1, -1, -1)), qPrintable(t.titulo));
            }
        }
        QVERIFY(r.pedidos().isEmpty());
    }

    // The texts over the chart's background read on any colour the user
    // picks with "Cambiar color gráfico": titles, axis labels and the
    // legend's names, on screen, on paper and in the enlarged charts; on a
    // light colour they keep their own colours.
    void textosLegiblesSobreElColor_data()
    {
        QTest::addColumn<QColor>("fondo");
        QTest::addColumn<bool>("propios"); // the texts keep their own colours
        QTest::newRow("blanco") << QColor(Qt::white) << true;
        QTest::newRow("amarillo claro") << QColor(0xFF, 0xFF, 0xC0) << true;
        QTest::newRow("negro") << QColor(Qt::black) << false;
        QTest::newRow("azul marino") << QColor(0x00, 0x00, 0x80) << false;
        QTest::newRow("verde oscuro") << QColor(0x00, 0x40, 0x00) << false;
        QTest::newRow("gris medio") << QColor(0x80, 0x80, 0x80) << false;
    }
    void textosLegiblesSobreElColor()
    {
        QFETCH(QColor, fondo);
        QFETCH(bool, propios);
        Chart nuevo; // the texts' own colours
        const QColor titulos = nuevo.tituloDibujado().color;
        const QColor etiquetas = static_cast<QValueAxis *>(nuevo.qchart()->axes().first())->labelsBrush().color();
        QCOMPARE(nuevo.leyenda()->colorTexto(), QColor(Qt::black));

        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios(3), QSize(1045, 684));
        Respondedor r;
        r.responderColor(fondo);
        v.w->Button8->click();
        QApplication::processEvents();
        QCOMPARE(v.w->Grafico2->backgroundColor(), fondo);
        for (Chart *chart : { v.w->Grafico, v.w->Grafico2 }) {
            const QStringList fallas = TextosIlegibles(chart);
            QVERIFY2(fallas.isEmpty(), qPrintable(fallas.join(QStringLiteral("; "))));
            if (propios) {
                QCOMPARE(chart->tituloDibujado(chart->leftAxis()).color, titulos);
                QCOMPARE(chart->leyenda()->colorTexto(), QColor(Qt::black));
                for (QAbstractAxis *eje : chart->qchart()->axes())
                    QCOMPARE(static_cast<QValueAxis *>(eje)->labelsBrush().color(), etiquetas);
            }
            // Drawn so: the left axis's title shows on screen and on paper.
            const QRectF caja = chart->tituloDibujado(chart->leftAxis()).caja;
            QVERIFY(PuntosQueSeLeen(chart->grab().toImage(), caja, fondo) > 20);
            QVERIFY(PuntosQueSeLeen(chart->toImage(), caja, fondo) > 20);
        }
        // The enlarged chart, white as it always is, reads too.
        Chart *ampliado = frmGraficoAnalisis->graficoAnalisis;
        QStringList fallasAmpliado;
        Guion guion;
        guion.luego<TfrmGraficoAnalisis>([&](TfrmGraficoAnalisis *d) {
            QApplication::processEvents();
            fallasAmpliado = TextosIlegibles(ampliado);
            d->reject();
        });
        v.w->Grafico2Click();
        QVERIFY(guion.completo());
        QCOMPARE(fallasAmpliado, QStringList());
    }

    // An empty right axis (no increments drawn) keeps its whole title, and a
    // chart narrower than its title wraps it.
    void tituloDeEjeVacioYTituloLargo()
    {
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios(1), QSize(0, 0));
        for (int i : { 1, 3, 5 })
            v.w->Grafico->series(i)->setActive(false);
        QCOMPARE(Texto(v.w->Grafico->tituloDibujado(v.w->Grafico->rightAxis()).lineas),
            QStringLiteral("Incremento del rendimiento por kg de N agregado (kg/ha)"));
        Chart angosto;
        angosto.resize(220, 300);
        angosto.setTitle(QStringLiteral("Óptimo económico para la fertilización"));
        const Chart::TituloDibujado titulo = angosto.tituloDibujado();
        QVERIFY(titulo.lineas.size() > 1);
        QCOMPARE(Texto(titulo.lineas), angosto.title());
        for (const QString &linea : titulo.lineas)
            QVERIFY(QFontMetricsF(titulo.fuente).horizontalAdvance(linea) <= 220);
    }
};

QTEST_MAIN(TestDibujoGrafico)
#include "tst_dibujografico.moc"
