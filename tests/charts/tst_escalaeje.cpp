// The arithmetic of the charts' axes, without a screen: the range drawn, the
// spacing and anchor of the labels, automatic ranges, far points, titles
// broken into lines, the colour of the texts over a chart's background.
#include "Fixture.h"

#include "charts/core/ColorDeTexto.h"
#include "charts/core/DisposicionLeyenda.h"
#include "charts/core/EscalaEje.h"
#include "charts/core/TextoEnLineas.h"

#include <QFont>
#include <QGuiApplication>
#include <QTest>
#include <cmath>
#include <limits>

namespace {

// Whether the point lies on one of the polyline's segments (the coordinates
// halved, so that no difference overflows).
bool SobreLaPolilinea(const QPointF &p, const QList<QPointF> &puntos)
{
    const QPointF q = p * 0.5;
    for (qsizetype i = 1; i < puntos.size(); ++i) {
        const QPointF a = puntos[i - 1] * 0.5;
        const QPointF b = puntos[i] * 0.5;
        const QPointF ab = b - a;
        const double largo = std::hypot(ab.x(), ab.y());
        if (!std::isfinite(largo) || largo == 0)
            continue;
        const QPointF u = ab / largo;
        const QPointF aq = q - a;
        const double distancia = u.x() * aq.y() - u.y() * aq.x();
        const double a_lo_largo = QPointF::dotProduct(aq, u);
        const double tolerancia = 1e-9 * std::max(1.0, std::hypot(aq.x(), aq.y()));
        if (std::abs(distancia) <= tolerancia && a_lo_largo >= -tolerancia && a_lo_largo <= largo + tolerancia)
            return true;
    }
    return false;
}

} // namespace

class TestEscalaEje : public QObject {
    Q_OBJECT

private slots:
    void rangoDibujado_data()
    {
        QTest::addColumn<QList<double>>("dado"); // min, max, increment
        QTest::addColumn<QList<double>>("dibujado"); // min, max
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("como está") << QList<double> { 0, 200, 40 } << QList<double> { 0, 200 };
        QTest::newRow("iguales: un paso a cada lado") << QList<double> { 0, 0, 5 } << QList<double> { -5, 5 };
        QTest::newRow("iguales sin intervalo") << QList<double> { 100, 100, 0 } << QList<double> { 99, 101 };
        QTest::newRow("iguales más allá de la precisión")
            << QList<double> { 1e300, 1e300, 0 } << QList<double> { 1e300 - 1e291, 1e300 + 1e291 };
        QTest::newRow("infinito") << QList<double> { 10, inf, 0 } << QList<double> { 9, 11 };
    }
    void rangoDibujado()
    {
        QFETCH(QList<double>, dado);
        QFETCH(QList<double>, dibujado);
        const auto [minimo, maximo] = charts::RangoDibujado(dado[0], dado[1], dado[2]);
        QVERIFY(Cerca(minimo, dibujado[0]));
        QVERIFY(Cerca(maximo, dibujado[1]));
    }

    void pasoEtiquetas_data()
    {
        QTest::addColumn<QList<double>>("rango"); // min, max, increment
        QTest::addColumn<double>("paso");
        QTest::newRow("cabe") << QList<double> { 0, 200, 40 } << 40.0;
        QTest::newRow("sin intervalo") << QList<double> { 0, 200, 0 } << 0.0;
        QTest::newRow("doce justas") << QList<double> { 0, 12, 1 } << 1.0;
        QTest::newRow("trece: de a dos") << QList<double> { 0, 13, 1 } << 2.0;
        QTest::newRow("entero máximo") << QList<double> { 0, 2147483647, 1 } << 200000000.0;
        QTest::newRow("1E300") << QList<double> { -1e300, 1e300, 10 } << 2e299;
        QTest::newRow("sin paso finito") << QList<double> { -1.7e308, 1.7e308, 1e-300 } << 0.0;
    }
    void pasoEtiquetas()
    {
        QFETCH(QList<double>, rango);
        QFETCH(double, paso);
        QVERIFY(Cerca(charts::PasoEtiquetas(rango[0], rango[1], rango[2]), paso));
    }

    // Spread until the labels fit: the next round multiple of the increment,
    // until a step that leaves one label.
    void pasoQueCabe()
    {
        QList<double> probados;
        const auto hasta = [&](double minimo) {
            return [&, minimo](double paso) {
                probados.append(paso);
                return paso >= minimo;
            };
        };
        QCOMPARE(charts::PasoQueCabe(0, 200, 40, hasta(0)), 40.0);
        QCOMPARE(charts::PasoQueCabe(0, 200, 10, hasta(25)), 50.0);
        QCOMPARE(charts::PasoQueCabe(0, 200, 10, hasta(120)), 200.0); // one label at last
        probados.clear();
        QCOMPARE(charts::PasoQueCabe(0, 2147483647, 1, hasta(1e12)), 5e9);
        QCOMPARE(probados, (QList<double> { 2e8, 5e8, 1e9, 2e9, 5e9 }));
        QCOMPARE(charts::PasoQueCabe(0, 200, 0, hasta(0)), 0.0);
    }

    void valoresDeEtiquetas()
    {
        QCOMPARE(charts::ValoresDeEtiquetas(0, 200, 40), (QList<double> { 0, 40, 80, 120, 160, 200 }));
        QCOMPARE(charts::ValoresDeEtiquetas(-10.3, 34.6, 10), (QList<double> { -10, 0, 10, 20, 30 }));
        QCOMPARE(charts::ValoresDeEtiquetas(0, 1, 0, 3), (QList<double> { 0, 0.5, 1 }));
        QVERIFY(charts::ValoresDeEtiquetas(1, 1, 1).isEmpty());
    }

    // Short texts whatever the range: decimals of the step while numbers are
    // short, an exponent once they are long; no group separators.
    void textosDeEtiquetas_data()
    {
        QTest::addColumn<QList<double>>("eje"); // min, max, step
        QTest::addColumn<QStringList>("textos"); // in Spanish
        QTest::newRow("rendimiento") << QList<double> { 0, 9000,
            1000 } << QStringList { "0", "1000", "2000", "3000", "4000", "5000", "6000", "7000", "8000", "9000" };
        QTest::newRow("medios") << QList<double> { 0, 1, 0.5 } << QStringList { "0,0", "0,5", "1,0" };
        QTest::newRow("cuartos") << QList<double> { -0.5, 0.5, 0.25 }
                                 << QStringList { "-0,50", "-0,25", "0,00", "0,25", "0,50" };
        QTest::newRow("ciento sesenta mil")
            << QList<double> { 0, 160000, 80000 } << QStringList { "0", "80000", "160000" };
        QTest::newRow("entero máximo") << QList<double> { 0, 2147483647, 1e9 }
                                       << QStringList { "0E+0", "1E+9", "2E+9" };
        QTest::newRow("margen de 1e15") << QList<double> { -1.5e15, 0, 5e14 }
                                        << QStringList { "-1,5E+15", "-1,0E+15", "-5,0E+14", "0,0E+0" };
        QTest::newRow("precio 1E300") << QList<double> { -1e300, 1e300, 1e300 }
                                      << QStringList { "-1E+300", "0E+0", "1E+300" };
        QTest::newRow("cinco marcas") << QList<double> { -10.3456, 34.6544, 0 }
                                      << QStringList { "-10,35", "0,90", "12,15", "23,40", "34,65" };
    }
    void textosDeEtiquetas()
    {
        QFETCH(QList<double>, eje);
        QFETCH(QStringList, textos);
        const QLocale antes;
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        const charts::FormatoEtiquetas formato = charts::FormatoDeEtiquetas(eje[0], eje[1], eje[2]);
        QStringList dados;
        for (double v : charts::ValoresDeEtiquetas(eje[0], eje[1], eje[2]))
            dados.append(charts::TextoEtiqueta(v, formato));
        QLocale::setDefault(antes);
        QCOMPARE(dados, textos);
    }

    // Rows as wide as the room, centred; a name wider than the room shortened to it.
    void leyendaEnFilas()
    {
        charts::MedidasLeyenda m;
        m.marca = 8;
        m.separacionMarca = 4;
        m.separacionEntradas = 10;
        m.altoFila = 16;
        m.margen = 2;
        // Entries of 12 + 50, 12 + 80, 12 + 40 in a room of 200 (196 inside).
        charts::DisposicionLeyenda d = charts::DisponerLeyenda({ 50, 80, 40 }, 200, m);
        QCOMPARE(d.filas, 2);
        QCOMPARE(d.alto, 2 * 2 + 2 * 16.0);
        QCOMPARE(d.entradas[0], QRectF(2 + (196 - 164) / 2.0, 2, 62, 16));
        QCOMPARE(d.entradas[1], QRectF(2 + (196 - 164) / 2.0 + 72, 2, 92, 16));
        QCOMPARE(d.entradas[2], QRectF(2 + (196 - 52) / 2.0, 18, 52, 16));
        QCOMPARE(d.anchosNombre, (QList<double> { 50, 80, 40 }));
        // Too wide for any row: alone and shortened.
        d = charts::DisponerLeyenda({ 300, 20 }, 200, m);
        QCOMPARE(d.filas, 2);
        QCOMPARE(d.anchosNombre, (QList<double> { 196 - 12, 20 }));
        QCOMPARE(d.entradas[0].width(), 196.0);
        QVERIFY(charts::DisponerLeyenda({}, 200, m).entradas.isEmpty());
        QCOMPARE(charts::DisponerLeyenda({}, 200, m).alto, 0.0);
    }

    void anclaYExtremos()
    {
        QCOMPARE(charts::AnclaEtiquetas(-10.3456, 5), -10.0);
        QCOMPARE(charts::AnclaEtiquetas(0, 40), 0.0);
        QCOMPARE(charts::AnclaEtiquetas(1, 40), 40.0);

        charts::Extremos vacio;
        QVERIFY(vacio.vacio());
        QCOMPARE(vacio.rango(), (std::pair<double, double> { 0, 1 }));
        charts::Extremos uno;
        uno.incluirY({ { 40, 3 }, { 41, std::nan("") } });
        QCOMPARE(uno.rango(), (std::pair<double, double> { 2, 4 }));
        charts::Extremos varios;
        varios.incluirY({ { 40, -26 }, { 190, 34 }, { 100, std::numeric_limits<double>::infinity() } });
        varios.incluirX({ { 40, 0 } });
        QCOMPARE(varios.rango(), (std::pair<double, double> { -26, 40 }));
    }

    // A polyline is cut to the bounds (a span beyond each end of the drawn
    // ranges 0..200 and 0..10): what lies inside stays, a crossing gives the
    // point where the segment meets the border, and a stretch outside goes
    // round the border to where the line comes back.
    void polilineaRecortada_data()
    {
        QTest::addColumn<QList<QPointF>>("puntos");
        QTest::addColumn<QList<QPointF>>("dibujo");
        const double nan = std::nan("");
        const double inf = std::numeric_limits<double>::infinity();
        using L = QList<QPointF>;
        QTest::newRow("dentro") << L { { 40, 5 }, { 100, 8 }, { 190, -3 } } << L { { 40, 5 }, { 100, 8 }, { 190, -3 } };
        QTest::newRow("entra") << L { { -1000, 5 }, { 100, 5 } } << L { { -200, 5 }, { 100, 5 } };
        QTest::newRow("sale") << L { { 100, 5 }, { 100, 1e6 } } << L { { 100, 5 }, { 100, 20 } };
        QTest::newRow("cruza de lado a lado") << L { { -1e6, 5 }, { 1e6, 5 } } << L { { -200, 5 }, { 400, 5 } };
        QTest::newRow("vertical de punta a punta")
            << L { { 100, -1e300 }, { 100, 1e300 } } << L { { 100, -10 }, { 100, 20 } };
        QTest::newRow("más allá de un double")
            << L { { 40, -1.5e308 }, { 41, 1.5e308 } } << L { { 40.5, -10 }, { 40.5, 20 } };
        QTest::newRow("empinada por puntos lejanos") << L { { 40, 5 }, { 41, 1e300 }, { 42, -1e300 },
            { 43, 6 } } << L { { 40, 5 }, { 40, 20 }, { 41.5, 20 }, { 41.5, -10 }, { 43, -10 }, { 43, 6 } };
        QTest::newRow("vuelve por otro lado, rodeando una esquina") << L { { 100, 5 }, { 1e6, 5 }, { 100, 1e6 },
            { 100, 5 } } << L { { 100, 5 }, { 400, 5 }, { 400, 20 }, { 100, 20 }, { 100, 5 } };
        QTest::newRow("toda fuera") << L { { 1e6, 1e6 }, { 2e6, 1e6 } } << L {};
        QTest::newRow("sin número") << L { { 40, 5 }, { 41, nan }, { 42, inf }, { 43, 6 } }
                                    << L { { 40, 5 }, { 41, -10 }, { 42, 20 }, { 43, 6 } };
    }
    void polilineaRecortada()
    {
        QFETCH(QList<QPointF>, puntos);
        QFETCH(QList<QPointF>, dibujo);
        const QRectF limites = charts::LimitesDeRecorte({ 0, 200 }, { 0, 10 });
        QCOMPARE(limites, QRectF(QPointF(-200, -10), QPointF(400, 20)));
        const QList<QPointF> recortado = charts::RecortarPolilinea(puntos, limites);
        QCOMPARE(recortado.size(), dibujo.size());
        for (qsizetype i = 0; i < dibujo.size(); ++i)
            QVERIFY2(Cerca(recortado[i].x(), dibujo[i].x(), 1e-9) && Cerca(recortado[i].y(), dibujo[i].y(), 1e-9),
                qPrintable(QStringLiteral("%1: %2 %3").arg(i).arg(recortado[i].x()).arg(recortado[i].y())));
        // Nothing is handed over beyond the bounds, and whatever passes over
        // the drawn ranges lies on the polyline given: the picture is the same.
        const QRectF dibujado(QPointF(0, 0), QPointF(200, 10));
        const bool numeros = std::all_of(puntos.cbegin(), puntos.cend(),
            [](const QPointF &p) { return std::isfinite(p.x()) && std::isfinite(p.y()); });
        for (qsizetype i = 0; i < recortado.size(); ++i) {
            QVERIFY(limites.contains(recortado[i]));
            if (i == 0 || !numeros)
                continue;
            for (double f : { 0.25, 0.5, 0.75 }) {
                const QPointF m = recortado[i - 1] + f * (recortado[i] - recortado[i - 1]);
                if (dibujado.contains(m))
                    QVERIFY2(SobreLaPolilinea(m, puntos), qPrintable(QStringLiteral("%1 %2").arg(m.x()).arg(m.y())));
            }
        }
    }

    // Bounds beyond any double leave a polyline as given.
    void limitesSinFin()
    {
        const QList<QPointF> puntos { { 0, 1e300 }, { 1, -1e300 } };
        QCOMPARE(charts::RecortarPolilinea(puntos, charts::LimitesDeRecorte({ 0, 1 }, { -1e308, 1e308 })), puntos);
        QCOMPARE(charts::PuntosADibujar(puntos, QRectF()), puntos);
    }

    // A straight run goes to the drawing library as its two ends; a curve
    // point by point; a line through points far beyond the bounds as the
    // part of it that crosses them, as steep as given.
    void puntosADibujar()
    {
        const QRectF limites = charts::LimitesDeRecorte({ 0, 200 }, { 0, 10 });
        QList<QPointF> recta, curva;
        for (int x = 40; x <= 190; ++x) {
            recta.append({ double(x), 7.2 - 0.0384 * x }); // a marginal-income line
            curva.append({ double(x), 8 + 0.04 * x - 0.0002 * x * x });
        }
        QCOMPARE(charts::PuntosADibujar(recta, limites), (QList<QPointF> { recta.first(), recta.last() }));
        QCOMPARE(charts::PuntosADibujar(curva, limites), curva);
        // A fold back on the same line is kept.
        const QList<QPointF> ida { { 0, 0 }, { 2, 2 }, { 1, 1 }, { 3, 3 } };
        QCOMPARE(charts::PuntosADibujar(ida, limites), ida);
        // The marginal-income line at a price of a million: a few points.
        QList<QPointF> empinada;
        for (int x = 40; x <= 190; ++x)
            empinada.append({ double(x), 1e9 * (45 - x) });
        const QList<QPointF> dibujo = charts::PuntosADibujar(empinada, limites);
        QCOMPARE(dibujo.size(), 3);
        QCOMPARE(dibujo[1], QPointF(45, 0));
        QVERIFY(Cerca(dibujo[0].x(), 45 - 20e-9, 1e-12) && dibujo[0].y() == limites.bottom());
        QVERIFY(Cerca(dibujo[2].x(), 45 + 10e-9, 1e-12) && dibujo[2].y() == limites.top());
    }

    // A text keeps its colour on a background it reads on (a contrast of 4,5
    // to 1 at least), else it is black or white, whichever stands apart more.
    void colorDeTexto_data()
    {
        QTest::addColumn<QColor>("fondo");
        QTest::addColumn<QColor>("propio");
        QTest::addColumn<QColor>("color");
        const QColor negro(Qt::black), blanco(Qt::white), grisOscuro(0x40, 0x40, 0x44);
        QTest::newRow("negro sobre blanco") << blanco << negro << negro;
        QTest::newRow("gris oscuro sobre blanco") << blanco << grisOscuro << grisOscuro;
        QTest::newRow("gris oscuro sobre amarillo claro") << QColor(0xFF, 0xFF, 0xC0) << grisOscuro << grisOscuro;
        QTest::newRow("negro sobre negro") << negro << negro << blanco;
        QTest::newRow("gris oscuro sobre negro") << negro << grisOscuro << blanco;
        QTest::newRow("negro sobre azul marino") << QColor(0x00, 0x00, 0x80) << negro << blanco;
        QTest::newRow("gris oscuro sobre gris medio") << QColor(0x80, 0x80, 0x80) << grisOscuro << negro;
        QTest::newRow("negro sobre rojo") << QColor(0xFF, 0x00, 0x00) << negro << negro;
        QTest::newRow("blanco sobre amarillo") << QColor(0xFF, 0xFF, 0x00) << blanco << negro;
    }
    void colorDeTexto()
    {
        QFETCH(QColor, fondo);
        QFETCH(QColor, propio);
        QFETCH(QColor, color);
        QCOMPARE(charts::ColorDeTexto(fondo, propio), color);
        QVERIFY(charts::Contraste(color, fondo) >= 4.5 || charts::ColorDeTexto(fondo, color) == color);
    }

    void contraste()
    {
        QVERIFY(Cerca(charts::Contraste(Qt::black, Qt::white), 21, 1e-9));
        QVERIFY(Cerca(charts::Contraste(Qt::white, Qt::black), 21, 1e-9));
        QVERIFY(Cerca(charts::Contraste(QColor(0x12, 0x34, 0x56), QColor(0x12, 0x34, 0x56)), 1, 1e-12));
        // Green weighs most to the eye, blue least.
        QVERIFY(charts::Contraste(QColor(0, 0xFF, 0), Qt::black) > charts::Contraste(QColor(0xFF, 0, 0), Qt::black));
        QVERIFY(charts::Contraste(QColor(0xFF, 0, 0), Qt::black) > charts::Contraste(QColor(0, 0, 0xFF), Qt::black));
    }

    void tituloEnLineas()
    {
        QFont fuente;
        fuente.setPixelSize(12);
        const QFontMetricsF medida(fuente);
        const QString titulo = QStringLiteral("Incremento del rendimiento por kg de N agregado (kg/ha)");
        QCOMPARE(charts::PartirEnLineas(titulo, medida, 0), QStringList { titulo });
        QCOMPARE(charts::PartirEnLineas(titulo, medida, 1e6), QStringList { titulo });
        const double largo = medida.horizontalAdvance(titulo) / 2.5;
        const QStringList lineas = charts::PartirEnLineas(titulo, medida, largo);
        QVERIFY(lineas.size() >= 3);
        QCOMPARE(lineas.join(QLatin1Char(' ')), titulo);
        for (const QString &linea : lineas)
            QVERIFY2(medida.horizontalAdvance(linea) <= largo, qPrintable(linea));
    }

    // A word wider than the room is broken between its letters where it
    // reaches the end of the room; the words around it keep their blanks.
    void palabraLargaEnLineas_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<double>("largo"); // in widths of "m"
        const QString palabra = QStringLiteral("NitrógenoDisponibleEnElSueloALaSiembraMásElAportadoPorElFertilizante"
                                               "EnKilogramosPorHectáreaDelLoteUnoDos");
        QTest::newRow("una palabra de 100 letras") << palabra << 12.0;
        QTest::newRow("entre otras") << QStringLiteral("Título: ") + palabra + QStringLiteral(" (kg/ha)") << 12.0;
        QTest::newRow("letras compuestas")
            << (QStringLiteral("Nitro") + QChar(0x0301) + QStringLiteral("geno")).repeated(12) << 5.0;
        QTest::newRow("más angosto que una letra") << QStringLiteral("Nitrógeno") << 0.1;
    }
    void palabraLargaEnLineas()
    {
        QFETCH(QString, titulo);
        QFETCH(double, largo);
        QFont fuente;
        fuente.setPixelSize(12);
        const QFontMetricsF medida(fuente);
        const double ancho = largo * medida.horizontalAdvance(QLatin1Char('m'));
        const QStringList lineas = charts::PartirEnLineas(titulo, medida, ancho);
        QVERIFY(lineas.size() > 1);
        QCOMPARE(lineas.join(QString()).remove(QLatin1Char(' ')), QString(titulo).remove(QLatin1Char(' ')));
        for (const QString &linea : lineas) {
            QVERIFY(!linea.isEmpty());
            // Each line fits, unless it is a single letter in a room narrower than one.
            QVERIFY2(medida.horizontalAdvance(linea) <= ancho || linea.size() == 1, qPrintable(linea));
            QVERIFY(!linea.startsWith(QChar(0x0301)));
        }
        // Blanks stay where there is room: no line could have taken the next one's first word.
        if (titulo.contains(QLatin1Char(' ')))
            QVERIFY(lineas.first().startsWith(QStringLiteral("Título:")));
    }
};

QTEST_MAIN(TestEscalaEje)
#include "tst_escalaeje.moc"
