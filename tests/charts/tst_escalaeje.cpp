// The arithmetic of the charts' axes, without a screen: the range drawn, the
// spacing and anchor of the labels, automatic ranges, far points, titles
// broken into lines.
#include "Fixture.h"

#include "charts/core/EscalaEje.h"
#include "charts/core/TextoEnLineas.h"

#include <QFont>
#include <QGuiApplication>
#include <QTest>
#include <cmath>
#include <limits>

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

    void puntosLejanos()
    {
        const QRectF limites = charts::LimitesDeRecorte({ 0, 200 }, { 0, 10 });
        QCOMPARE(limites, QRectF(QPointF(-200000, -10000), QPointF(200200, 10010)));
        QList<QPointF> puntos { { 40, 5 }, { 41, 1e300 }, { 42, -1e300 }, { 43, std::nan("") } };
        charts::RecortarPuntos(puntos, limites);
        QCOMPARE(puntos, (QList<QPointF> { { 40, 5 }, { 41, 10010 }, { 42, -10000 }, { 43, -10000 } }));
        // Bounds beyond any double leave the points as given.
        QList<QPointF> intactos { { 0, 1e300 } };
        charts::RecortarPuntos(intactos, charts::LimitesDeRecorte({ 0, 1 }, { -1e300, 1e300 }));
        QCOMPARE(intactos.first().y(), 1e300);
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
        // A word longer than the room stays whole.
        QCOMPARE(charts::PartirEnLineas(QStringLiteral("Nitrógeno disponible"), medida, 1),
            (QStringList { QStringLiteral("Nitrógeno"), QStringLiteral("disponible") }));
    }
};

QTEST_MAIN(TestEscalaEje)
#include "tst_escalaeje.moc"
