// A click on a chart of the chart window shows its enlarged copy modally:
// caption, legend, axes and titles copied from the chart clicked, closed by
// "Salir" or Esc, and opened again with what the chart shows then.
#include "DatosGrafico.h"
#include "Fixture.h"
#include "Guion.h"
#include "Respondedor.h"
#include "VentanaGrafico.h"

#include "charts/ui/Chart.h"
#include "charts/ui/UGrafico.h"
#include "charts/ui/UGraficoAmpliado.h"
#include "charts/ui/UGraficoAmpliadoAnalisis.h"

#include <QChartView>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <memory>

using charts::Axis;
using charts::Chart;

namespace {

// Takes every constructor of VentanaGrafico as it stands and adds nothing.
struct Ventana : VentanaGrafico {
    using VentanaGrafico::VentanaGrafico;
};

// Clicks the centre of the chart's QChartView viewport, which is where a click opens the enlarged
// copy. A failed QVERIFY here returns only from this helper.
void Clic(Chart *chart)
{
    auto *vista = chart->findChild<QChartView *>();
    QVERIFY(vista);
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->viewport()->rect().center());
}

// An axis's minimum, maximum and increment. The defaulted == lets one QCOMPARE check all three at
// once.
struct Rango {
    double minimo, maximo, intervalo;
    bool operator==(const Rango &) const = default;
};
Rango De(const Axis &eje)
{
    return { eje.minimum(), eje.maximum(), eje.increment() };
}
// Automatic scaling is switched off first, so the fixed range set next is the one the axis keeps.
void Poner(Axis &eje, const Rango &r)
{
    eje.setAutomatic(false);
    eje.setMinMax(r.minimo, r.maximo);
    eje.setIncrement(r.intervalo);
}
// QCOMPARE finds this through argument lookup to print a Rango that fails to match. For example,
// {0, 260, 20} prints as "0..260 /20". QTest frees the qstrdup copy.
char *toString(const Rango &r)
{
    return qstrdup(QStringLiteral("%1..%2 /%3").arg(r.minimo).arg(r.maximo).arg(r.intervalo).toUtf8().constData());
}

// What the enlarged window showed while it was up.
struct Visto {
    QString caption;
    Qt::Alignment leyenda;
    bool leyendaVisible = false;
    Rango inferior {}, izquierdo {}, derecho {};
    QString titulo, tituloIzquierdo, tituloInferior, tituloDerecho;
    int series = 0;
    bool modal = false;
};

// Meant to run while the enlarged window is up. The caption comes from the window and everything
// else from the chart given. modal is true only when that window is the application's active modal
// widget.
Visto Ver(VentanaAmpliada *ventana, Chart *chart)
{
    Visto v;
    v.caption = ventana->windowTitle();
    v.leyenda = chart->legendAlignment();
    v.leyendaVisible = chart->legendVisible();
    v.inferior = De(chart->bottomAxis());
    v.izquierdo = De(chart->leftAxis());
    v.derecho = De(chart->rightAxis());
    v.titulo = chart->title();
    v.tituloIzquierdo = chart->leftAxis().title();
    v.tituloInferior = chart->bottomAxis().title();
    v.tituloDerecho = chart->rightAxis().title();
    v.series = chart->seriesCount();
    v.modal = QApplication::activeModalWidget() == ventana;
    return v;
}

} // namespace

class TestAmpliado : public QObject {
    Q_OBJECT

private slots:

    void clicCopiaElGrafico_data();
    void clicCopiaElGrafico();
    void salirYEscCierranYSeReabre_data();
    void salirYEscCierranYSeReabre();
    void areasDeSensibilidadEnElEconomico();
    void cerrarLaVentanaVaciaLosAmpliados();
};

// Each row clicks one chart: the yield chart for "rendimiento", the economic chart for
// "económico".
void TestAmpliado::clicCopiaElGrafico_data()
{
    QTest::addColumn<bool>("economico");
    QTest::newRow("rendimiento") << false;
    QTest::newRow("económico") << true;
}

void TestAmpliado::clicCopiaElGrafico()
{
    QFETCH(bool, economico);
    datos::Escenario a;
    // The doubled quotes in the name must appear as single quotes in the caption, as the check on
    // visto.caption expects: Lote 'Sur'.
    Ventana v(datos::Analisis(1, QStringLiteral("Lote ''Sur''")) + datos::Sql(a));
    Chart *origen = economico ? v.w->Grafico2 : v.w->Grafico;
    // The enlarged window and its chart are chosen to match the chart that is clicked.
    VentanaAmpliada *ventana = economico ? static_cast<VentanaAmpliada *>(frmGraficoAnalisis)
                                         : static_cast<VentanaAmpliada *>(frmGraficoAmpliado);
    Chart *destino = economico ? frmGraficoAnalisis->graficoAnalisis : frmGraficoAmpliado->graficoRendimiento;

    // Ranges wholly above what the enlarged chart held (0 to 0 before the
    // first showing), a bottom axis that does not start at 0, and the right
    // axes of the two charts told apart.
    Poner(origen->bottomAxis(), { 40, 260, 20 });
    Poner(origen->leftAxis(), { 12000, 30000, 3000 });
    Poner(origen->rightAxis(), economico ? Rango { 500, 900, 50 } : Rango { 100, 140, 8 });
    // The other chart's right axis gets a negative range, so copying the wrong chart's right axis
    // would fail the check on derecho.
    Poner(economico ? v.w->Grafico->rightAxis() : v.w->Grafico2->rightAxis(), { -7, -3, 1 });
    origen->setTitle(QStringLiteral("Título propio"));
    origen->leftAxis().setTitle(QStringLiteral("Eje izquierdo propio"));
    origen->bottomAxis().setTitle(QStringLiteral("Eje inferior propio"));
    origen->rightAxis().setTitle(QStringLiteral("Eje derecho propio"));

    // Any requests it collects while the window opens and closes must be none.
    Respondedor respuestas;
    Visto visto;
    Guion guion;
    // The callback records what the window shows and then clicks Salir, so the click in Clic can
    // return.
    guion.luego<VentanaAmpliada>([&](VentanaAmpliada *w) {
        visto = Ver(w, destino);
        w->btnSalir->click();
    });
    Clic(origen);
    // The script must have run fully, with no unexpected window. The names of any unexpected ones
    // form the failure message.
    QVERIFY2(guion.completo() && guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));
    QVERIFY(respuestas.pedidos().isEmpty());

    QVERIFY(visto.modal);
    QCOMPARE(visto.caption,
        (economico ? QStringLiteral("Gráfico Análisis Económico - ") : QStringLiteral("Gráfico Rendimiento - "))
            + QStringLiteral("Lote 'Sur'"));
    QCOMPARE(visto.leyenda, Qt::Alignment(Qt::AlignBottom));
    QVERIFY(visto.leyendaVisible);
    // The bottom axis was set to 40..260 but is expected as 0..260: the copy starts it at zero and
    // keeps the maximum and increment.
    QCOMPARE(visto.inferior, (Rango { 0, 260, 20 }));
    QCOMPARE(visto.izquierdo, (Rango { 12000, 30000, 3000 }));
    QCOMPARE(visto.derecho, (economico ? Rango { 500, 900, 50 } : Rango { 100, 140, 8 }));
    QCOMPARE(visto.titulo, QStringLiteral("Título propio"));
    QCOMPARE(visto.tituloIzquierdo, QStringLiteral("Eje izquierdo propio"));
    QCOMPARE(visto.tituloInferior, QStringLiteral("Eje inferior propio"));
    // The right-axis title is expected empty even though the right-axis range is copied.
    QVERIFY(visto.tituloDerecho.isEmpty());
    QCOMPARE(visto.series, origen->seriesCount());
    // After Salir only the enlarged window is hidden; the chart window stays shown.
    QVERIFY(!ventana->isVisible());
    QVERIFY(v.w->isVisible());
}

void TestAmpliado::salirYEscCierranYSeReabre_data()
{
    QTest::addColumn<bool>("economico");
    QTest::addColumn<bool>("conEsc");
    QTest::newRow("rendimiento, Esc") << false << true;
    QTest::newRow("rendimiento, Salir") << false << false;
    QTest::newRow("económico, Esc") << true << true;
    QTest::newRow("económico, Salir") << true << false;
}

// Each row closes the enlarged window one way, then opens it again after a change to check that it
// shows the new range.
void TestAmpliado::salirYEscCierranYSeReabre()
{
    QFETCH(bool, economico);
    QFETCH(bool, conEsc);
    Ventana v(datos::Analisis(1, QStringLiteral("Trigo")));
    Chart *origen = economico ? v.w->Grafico2 : v.w->Grafico;
    Chart *destino = economico ? frmGraficoAnalisis->graficoAnalisis : frmGraficoAmpliado->graficoRendimiento;

    auto cerrar = [conEsc](VentanaAmpliada *w) {
        if (conEsc)
            QTest::keyClick(w, Qt::Key_Escape);
        else
            QTest::mouseClick(w->btnSalir, Qt::LeftButton);
    };
    Rango primera {}, segunda {};
    bool salirAlBorde = false;
    Poner(origen->leftAxis(), { 1000, 5000, 500 });
    {
        Guion guion;
        guion.luego<VentanaAmpliada>([&](VentanaAmpliada *w) {
            primera = De(destino->leftAxis());
            // right() equal to width - 1 means Salir ends on panel1's last pixel column, flush
            // with its right side.
            salirAlBorde = w->btnSalir->geometry().right() == w->panel1->width() - 1;
            cerrar(w);
        });
        Clic(origen);
        QVERIFY2(guion.completo() && guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));
    }
    QVERIFY(salirAlBorde);
    QCOMPARE(primera, (Rango { 1000, 5000, 500 }));

    // Opened again after a change, with a range wholly below the last one.
    Poner(origen->leftAxis(), { -300, -100, 50 });
    {
        Guion guion;
        guion.luego<VentanaAmpliada>([&](VentanaAmpliada *w) {
            // The second opening must show -300..-100 by 50, not the first 1000..5000, so the copy
            // is made again on every opening.
            segunda = De(destino->leftAxis());
            cerrar(w);
        });
        Clic(origen);
        QVERIFY2(guion.completo() && guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));
    }
    QCOMPARE(segunda, (Rango { -300, -100, 50 }));
    QVERIFY(v.w->isVisible());
}

// Toggling chkarea while the enlarged economic chart is up must change that chart's picture. The
// 600x400 renders with and without areas must differ.
void TestAmpliado::areasDeSensibilidadEnElEconomico()
{
    datos::Escenario a;
    Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + datos::Sql(a));
    Chart *destino = frmGraficoAnalisis->graficoAnalisis;
    QImage conAreas, sinAreas;
    Guion guion;
    guion.luego<VentanaAmpliada>([&](VentanaAmpliada *w) {
        // The box is toggled on the chart window while the enlarged window is open, so the copy
        // must follow it live.
        v.w->chkarea->setChecked(true);
        conAreas = destino->toImage(QSize(600, 400));
        v.w->chkarea->setChecked(false);
        sinAreas = destino->toImage(QSize(600, 400));
        w->btnSalir->click();
    });
    Clic(v.w->Grafico2);
    QVERIFY2(guion.completo() && guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));
    QVERIFY(!conAreas.isNull());
    QVERIFY(conAreas != sinAreas);
}

// The enlarged windows outlive Ventana v. Once Button1 is clicked and v is destroyed, both
// enlarged charts must hold no series.
void TestAmpliado::cerrarLaVentanaVaciaLosAmpliados()
{
    datos::Escenario a;
    {
        Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + datos::Sql(a));
        // Six series are already in the yield copy as soon as the window is built, before any
        // click.
        QCOMPARE(frmGraficoAmpliado->graficoRendimiento->seriesCount(), 6);
        QVERIFY(frmGraficoAnalisis->graficoAnalisis->seriesCount() > 0);
        v.w->Button1->click();
    }
    QCOMPARE(frmGraficoAmpliado->graficoRendimiento->seriesCount(), 0);
    QCOMPARE(frmGraficoAnalisis->graficoAnalisis->seriesCount(), 0);
}

// QTEST_MAIN creates the application and runs every private slot. The moc include supplies the
// Q_OBJECT code for the class defined in this file.
QTEST_MAIN(TestAmpliado)
#include "tst_ampliado.moc"
