// A legend that names every entry in the room a picture or a page gives it:
// columns, smaller type, names cut after their number, parts over pages, and
// the numbers of the entries in the report's list.
#include "charts/core/DisposicionLeyenda.h"

#include <QFont>
#include <QGuiApplication>
#include <QTest>

using charts::EntradaLeyenda;
using charts::LeyendaAjustada;

namespace {

QList<EntradaLeyenda> Entradas(int n, const QString &largo = {})
{
    QList<EntradaLeyenda> entradas;
    for (int i = 1; i <= n; ++i)
        entradas.append({ i == 5 && !largo.isEmpty() ? largo : QStringLiteral("Escenario %1").arg(i), Qt::red, i });
    return entradas;
}

QFont Fuente(double puntos)
{
    QFont fuente(QStringLiteral("Arial"));
    fuente.setPointSizeF(puntos);
    return fuente;
}

// What is wrong with a legend laid out in a room ancho wide: an entry past
// the room or over another, a name shown neither whole nor cut after its number.
QString Problema(const LeyendaAjustada &l, const QList<EntradaLeyenda> &entradas, double ancho)
{
    const charts::DisposicionLeyenda &d = l.disposicion;
    if (d.entradas.size() != entradas.size() || l.textos.size() != entradas.size())
        return QStringLiteral("%1 entradas dispuestas de %2").arg(d.entradas.size()).arg(entradas.size());
    for (int i = 0; i < entradas.size(); ++i) {
        const QRectF &caja = d.entradas[i];
        if (caja.left() < -1e-9 || caja.right() > ancho + 1e-9 || caja.bottom() > d.alto + 1e-9)
            return QStringLiteral("«%1» fuera de la leyenda").arg(l.textos[i]);
        if (charts::AnchoEnFuente(l.textos[i], l.fuente) > d.anchosNombre[i] + 1e-9)
            return QStringLiteral("«%1» más ancho que su lugar").arg(l.textos[i]);
        for (int j = i + 1; j < entradas.size(); ++j)
            if (caja.intersects(d.entradas[j]))
                return QStringLiteral("«%1» sobre «%2»").arg(l.textos[i], l.textos[j]);
        const QString numero = QStringLiteral("%1. ").arg(entradas[i].numero);
        const QString &t = l.textos[i];
        if (t != entradas[i].texto
            && !(t.startsWith(numero) && t.endsWith(QChar(0x2026))
                && entradas[i].texto.startsWith(t.mid(numero.size()).chopped(1))))
            return QStringLiteral("«%1» no dice «%2»").arg(t, entradas[i].texto);
    }
    return {};
}

} // namespace

class TestDisposicionLeyenda : public QObject {
    Q_OBJECT

private slots:
    // Columns run down, each as wide as its widest entry, as many as fit,
    // the whole centred; a name over the limit is shortened to it.
    void enColumnas()
    {
        charts::MedidasLeyenda m;
        m.marca = 8;
        m.separacionMarca = 4;
        m.separacionEntradas = 10;
        m.altoFila = 16;
        m.margen = 2;
        // Entries 12 + the name wide, in 196 inside: a column of three, 92 wide,
        // and one of two, 52 wide, 10 apart; three columns would not fit.
        charts::DisposicionLeyenda d = charts::DisponerLeyendaEnColumnas({ 50, 30, 80, 40, 20 }, 200, m);
        QCOMPARE(d.filas, 3);
        const double izquierda = 2 + (196 - (92 + 10 + 52)) / 2.0;
        QCOMPARE(d.entradas[0], QRectF(izquierda, 2, 62, 16));
        QCOMPARE(d.entradas[1], QRectF(izquierda, 18, 42, 16));
        QCOMPARE(d.entradas[2], QRectF(izquierda, 34, 92, 16));
        QCOMPARE(d.entradas[3], QRectF(izquierda + 92 + 10, 2, 52, 16));
        QCOMPARE(d.alto, 2 * 2 + 3 * 16.0);
        // The limit shortens the widest names.
        d = charts::DisponerLeyendaEnColumnas({ 300, 20 }, 200, m, 100);
        QCOMPARE(d.anchosNombre, (QList<double> { 100, 20 }));
        QCOMPARE(d.filas, 1);
    }

    // Every entry named in the room, or the room it needs told; the type
    // never below the smallest given.
    void ajustar_data()
    {
        QTest::addColumn<int>("entradas");
        QTest::addColumn<QString>("largo");
        QTest::addColumn<double>("ancho");
        QTest::addColumn<double>("alto");
        QTest::addColumn<bool>("cabe");
        QTest::addColumn<int>("enFilas"); // 1 rows, 0 columns, -1 either, by the font's measures
        QTest::newRow("uno, en fila") << 1 << QString() << 400.0 << 100.0 << true << 1;
        QTest::newRow("cincuenta, en columnas") << 50 << QString() << 600.0 << 300.0 << true << 0;
        QTest::newRow("ciento cincuenta, en poco lugar") << 150 << QString() << 400.0 << 60.0 << false << -1;
        const QString largo = QStringLiteral("Lote del fondo junto a la laguna, siembra temprana con riego "
                                             "complementario y rotación con soja de primera");
        QTest::newRow("un nombre más ancho que el lugar") << 6 << largo << 200.0 << 400.0 << true << 0;
        QTest::newRow("cincuenta con uno largo") << 50 << largo << 500.0 << 400.0 << true << -1;
    }
    void ajustar()
    {
        QFETCH(int, entradas);
        QFETCH(QString, largo);
        QFETCH(double, ancho);
        QFETCH(double, alto);
        QFETCH(bool, cabe);
        QFETCH(int, enFilas);
        const QList<EntradaLeyenda> lista = Entradas(entradas, largo);
        const QList<QFont> fuentes = charts::FuentesDeLeyenda(Fuente(9), 6, 0.5);
        QCOMPARE(fuentes.size(), 7);
        QCOMPARE(fuentes.last().pointSizeF(), 6.0);
        const LeyendaAjustada l = charts::AjustarLeyenda(lista, fuentes, ancho, alto);
        const QString problema = Problema(l, lista, ancho);
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        QCOMPARE(l.cabe, cabe);
        QCOMPARE(l.cabe, l.disposicion.alto <= alto);
        if (enFilas >= 0)
            QCOMPARE(l.enFilas, bool(enFilas));
        QVERIFY(l.fuente.pointSizeF() >= 6);
    }

    // A legend higher than its room, in parts: every entry once, in order,
    // each part within its room.
    void partir()
    {
        const QList<EntradaLeyenda> lista = Entradas(150);
        const QList<QFont> fuentes = charts::FuentesDeLeyenda(Fuente(9), 6, 0.5);
        const LeyendaAjustada l = charts::AjustarLeyenda(lista, fuentes, 300, 50);
        QVERIFY(!l.cabe);
        const QList<charts::ParteLeyenda> partes = charts::PartirLeyenda(l, lista, 300, 50, 200);
        QVERIFY(partes.size() > 2);
        int siguiente = 0;
        for (int p = 0; p < partes.size(); ++p) {
            const charts::ParteLeyenda &parte = partes[p];
            QCOMPARE(parte.desde, siguiente);
            QVERIFY(parte.leyenda.disposicion.alto <= (p == 0 ? 50 : 200));
            QCOMPARE(parte.leyenda.fuente, l.fuente);
            const QString problema = Problema(parte.leyenda, lista.mid(parte.desde, parte.leyenda.textos.size()), 300);
            QVERIFY2(problema.isEmpty(), qPrintable(problema));
            siguiente += int(parte.leyenda.textos.size());
        }
        QCOMPARE(siguiente, 150);
    }

    // Each entry takes its number in the list, names repeated in order; the
    // cost line, no scenario, none.
    void numeros()
    {
        const QStringList lista { "Norte", "Sur", "Norte", "Este" };
        QCOMPARE(
            charts::NumerosDeEntradas({ "Norte", "Norte", "Este", "Costo del N" }, lista), (QList<int> { 1, 3, 4, 0 }));
        QCOMPARE(charts::NumerosDeEntradas({ "Sur", "Norte" }, lista), (QList<int> { 2, 3 }));
        QCOMPARE(charts::NumerosDeEntradas({ "Oeste" }, lista), (QList<int> { 0 }));
    }
};

QTEST_MAIN(TestDisposicionLeyenda)
#include "tst_disposicionleyenda.moc"
