// The titles of the chart window's charts: the built-in ones for an analysis
// without its own, the titles dialog, and what it stores.
#include "DatosGrafico.h"
#include "Fixture.h"
#include "Guion.h"
#include "Respondedor.h"
#include "VentanaGrafico.h"

#include "charts/core/TitulosAnalisis.h"
#include "charts/ui/Chart.h"
#include "charts/ui/UCambioTitulo.h"
#include "charts/ui/UGrafico.h"
#include "charts/ui/UGraficoAmpliado.h"
#include "charts/ui/UGraficoAmpliadoAnalisis.h"
#include "store/Error.h"
#include "store/Tabla.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using charts::Chart;
using charts::TitulosAnalisis;

namespace {

// The right axis title of the yield chart. The window keeps it whatever secondary title is stored,
// so the tests compare the right axis against this constant and never against a saved one.
const QString kDerechoRendimiento = QStringLiteral("Incremento del rendimiento por kg de N agregado (kg/ha)");
const QString kDerechoEconomico = QStringLiteral("Margen respecto de la situación de referencia (u$s/ha)");

// The six built-in titles in the order Ventana::titulos reads them: the chart title, left (Y) axis
// and bottom (X) axis of the yield chart, then the same three of the economic chart. Index 1 is
// therefore the Y default and index 2 the X default.
const QStringList kPorDefecto { QStringLiteral("Rendimiento de trigo en función del N disponible"),
    QStringLiteral("Rendimiento (Kg/ha) 14 % HR"), QStringLiteral("Nitrógeno Disponible (Kg/ha)"),
    QStringLiteral("Óptimo económico para la fertilización"), QStringLiteral("Ingreso costo marginal (U$$/ha)"),
    QStringLiteral("Nitrógeno Disponible (Kg/ha)") };

// The eight title columns of Analisis. Each chart's group runs title, X axis, Y axis, secondary Y,
// so X comes before Y here while Ventana::titulos shows Y before X. SqlTitulos and
// Ventana::columnas both index by this list, so a list of eight titles maps onto it position by
// position.
const QStringList kColumnas { QStringLiteral("AnalisisTituloGrafico"), QStringLiteral("AnalisisTituloEjeX"),
    QStringLiteral("AnalisisTituloEjeY"), QStringLiteral("AnalisisTituloEjeYSecundario"),
    QStringLiteral("AnalisisTituloGrafico2"), QStringLiteral("AnalisisTituloEjeX2"),
    QStringLiteral("AnalisisTituloEjeY2"), QStringLiteral("AnalisisTituloEjeY2Secundario") };

// A chart window over an analysis with one scenario. The optional SQL, usually a SqlTitulos
// update, is appended after that script.
struct Ventana : VentanaGrafico {
    explicit Ventana(const QString &sql = {}) : VentanaGrafico(AnalisisConUnEscenario() + sql) { }
    // The six titles the charts show, in the order chart, left, bottom of each.
    QStringList titulos() const
    {
        return { w->Grafico->title(), w->Grafico->leftAxis().title(), w->Grafico->bottomAxis().title(),
            w->Grafico2->title(), w->Grafico2->leftAxis().title(), w->Grafico2->bottomAxis().title() };
    }
    // Reads each title column of analysis 1 with one query apiece, in kColumnas order. Index 0 is
    // the yield chart's title and index 7 the economic chart's secondary Y title.
    QVariantList columnas()
    {
        QVariantList v;
        for (const QString &c : kColumnas)
            v.append(base.db.escalar(QStringLiteral("SELECT %1 FROM Analisis WHERE AnalisisID = 1").arg(c)));
        return v;
    }
};

// What is wrong with the titles as the chart draws them: a title whose
// lines do not give its text, a line wider than its room (the chart, or the
// side of the plot along its axis), a title past the chart or over the plot,
// two titles or a title and the legend over each other.
QStringList FallasDeTitulos(Chart *chart)
{
    const QRectF area = chart->plotArea();
    // The chart's own rectangle with its origin at (0, 0). The drawn title boxes are checked
    // against it, so they are taken to be in the chart's coordinates.
    const QRectF todo(QPointF(0, 0), QSizeF(chart->size()));
    // Each title's room. The chart title may be as wide as the chart and the X title as wide as
    // the plot. The Y and right titles run along vertical axes, so their room is the plot's
    // height.
    const struct {
        const char *nombre;
        Chart::TituloDibujado dibujado;
        QString titulo;
        double largo;
    } titulos[] = { { "gráfico", chart->tituloDibujado(), chart->title(), todo.width() },
        { "eje X", chart->tituloDibujado(chart->bottomAxis()), chart->bottomAxis().title(), area.width() },
        { "eje Y", chart->tituloDibujado(chart->leftAxis()), chart->leftAxis().title(), area.height() },
        { "eje derecho", chart->tituloDibujado(chart->rightAxis()), chart->rightAxis().title(), area.height() } };
    QStringList fallas;
    const QRectF leyenda = chart->leyenda()->rect();
    for (const auto &t : titulos) {
        const QString nombre = QLatin1String(t.nombre);
        // A title without text is not drawn. Skipping it here, and through the
        // !otro.titulo.isEmpty() test below, leaves its empty box out of every check.
        if (t.titulo.isEmpty())
            continue;
        // Blanks are removed from both sides because breaking a title into lines may drop the
        // blank where a line ends. For example, "Nitrogeno disponible" drawn as
        // "Nitrogeno|disponible" joins to "Nitrogenodisponible", which equals the title without
        // its blank.
        if (t.dibujado.lineas.join(QString()).remove(QLatin1Char(' ')) != QString(t.titulo).remove(QLatin1Char(' ')))
            fallas.append(nombre + QStringLiteral(": ") + t.dibujado.lineas.join(QLatin1Char('|')));
        // Widths are measured in the font the title is drawn with. A line passes only if its
        // advance is no more than the length of its side.
        const QFontMetricsF medida(t.dibujado.fuente);
        for (const QString &linea : t.dibujado.lineas)
            if (medida.horizontalAdvance(linea) > t.largo)
                fallas.append(nombre + QStringLiteral(" más ancha que su lugar: ") + linea);
        if (!todo.contains(t.dibujado.caja))
            fallas.append(nombre + QStringLiteral(" fuera del gráfico"));
        // The plot is shrunk by one pixel on every side. A title box that only touches the plot's
        // edge then does not count as lying over the curves.
        if (t.dibujado.caja.intersects(area.adjusted(1, 1, -1, -1)))
            fallas.append(nombre + QStringLiteral(" sobre las curvas"));
        // An empty legend rectangle is taken as no legend, so it is not checked.
        if (!leyenda.isEmpty() && t.dibujado.caja.intersects(leyenda))
            fallas.append(nombre + QStringLiteral(" sobre la leyenda"));
        // Every pair is tested from both sides, so one overlap of two titles shows up twice, once
        // under each name.
        for (const auto &otro : titulos)
            if (&otro != &t && !otro.titulo.isEmpty() && t.dibujado.caja.intersects(otro.dibujado.caja))
                fallas.append(nombre + QStringLiteral(" sobre ") + QLatin1String(otro.nombre));
    }
    return fallas;
}

// Builds one UPDATE that sets all eight title columns, titulos[i] into kColumnas[i]; the list must
// have at least eight entries. There is no WHERE, so every row of Analisis gets the titles. Each
// text goes between single quotes as it is.
QString SqlTitulos(const QStringList &titulos)
{
    QStringList asignaciones;
    for (int i = 0; i < kColumnas.size(); ++i)
        asignaciones.append(QStringLiteral("%1 = '%2'").arg(kColumnas[i], titulos[i]));
    return QStringLiteral("UPDATE Analisis SET %1;\n").arg(asignaciones.join(QStringLiteral(", ")));
}

} // namespace

class TestTitulos : public QObject {
    Q_OBJECT

private slots:
    // --- core ---------------------------------------------------------------------

    void titulosAMostrar()
    {
        // A null field takes its built-in title, while a field of blanks counts as a title and is
        // kept. The secondary Y title has no default, because no axis shows it.
        TitulosAnalisis guardados;
        guardados.ejeY = QStringLiteral("Rinde");
        guardados.grafico2 = QStringLiteral("  "); // blanks are a title
        guardados.ejeYSecundario = QString();
        const TitulosAnalisis t = charts::TitulosAMostrar(guardados);
        QCOMPARE(t.grafico, kPorDefecto[0]);
        QCOMPARE(t.ejeY, QStringLiteral("Rinde"));
        QCOMPARE(t.ejeX, kPorDefecto[2]);
        QCOMPARE(t.grafico2, QStringLiteral("  "));
        QCOMPARE(t.ejeY2, kPorDefecto[4]);
        QCOMPARE(t.ejeX2, kPorDefecto[5]);
        QCOMPARE(t.ejeYSecundario, QString()); // shown on no axis: no default
    }

    void guardarRecortaAlAnchoDeLaColumna()
    {
        // A store holding only analysis 1 with no titles, so reading it gives a default
        // TitulosAnalisis.
        BaseDePrueba base(BaseDePrueba::Contenido::Vacia, datos::Analisis(1, QStringLiteral("Trigo")));
        store::Tabla tabla(base.db, QStringLiteral("Analisis"));
        tabla.open();
        QVERIFY(charts::LeerTitulos(tabla) == TitulosAnalisis {});
        TitulosAnalisis t;
        // Worked limits: 130 letters in the chart title are stored as 100, and 70 in the secondary
        // Y title as 50. A short title is stored whole.
        t.grafico = QString(130, QLatin1Char('a'));
        t.ejeYSecundario = QString(70, QLatin1Char('b'));
        t.ejeX2 = QStringLiteral("Nitrógeno");
        charts::GuardarTitulos(tabla, t);
        // Reopened so that the values checked are read back from the store, not the ones the table
        // holds in memory.
        tabla.open();
        const TitulosAnalisis leidos = charts::LeerTitulos(tabla);
        QCOMPARE(leidos.grafico, QString(100, QLatin1Char('a')));
        QCOMPARE(leidos.ejeYSecundario, QString(50, QLatin1Char('b')));
        QCOMPARE(leidos.ejeX2, QStringLiteral("Nitrógeno"));
        QVERIFY(leidos == charts::RecortarTitulos(t));
    }

    // --- the show handler ------------------------------------------------------------

    void sinTitulosMuestraLosPorDefecto()
    {
        Ventana v;
        QCOMPARE(v.titulos(), kPorDefecto);
        // Running the show handler again leaves the built-in titles as they were.
        v.w->FormShow();
        QCOMPARE(v.titulos(), kPorDefecto);
        QCOMPARE(v.w->Grafico->rightAxis().title(), kDerechoRendimiento);
        QCOMPARE(v.w->Grafico2->rightAxis().title(), kDerechoEconomico);
    }

    void titulosGuardadosAlMostrar()
    {
        // Eight values in kColumnas order. Because titulos() reads left before bottom, "Rinde" and
        // "N (kg/ha)" swap places in the expected list, and "Sec 1" and "Sec 2" show on no chart.
        Ventana v(SqlTitulos({ "Trigo 2026", "N (kg/ha)", "Rinde", "Sec 1", "Economía", "N2", "Ingreso", "Sec 2" }));
        QCOMPARE(v.titulos(), (QStringList { "Trigo 2026", "Rinde", "N (kg/ha)", "Economía", "Ingreso", "N2" }));
        // The secondary titles are kept only: the right axes keep their own.
        QCOMPARE(v.w->Grafico->rightAxis().title(), kDerechoRendimiento);
        QCOMPARE(v.w->Grafico2->rightAxis().title(), kDerechoEconomico);
    }

    // --- the dialog ------------------------------------------------------------------

    void dialogoVacioEnUnAnalisisSinTitulos()
    {
        Ventana v;
        QStringList textos;
        QString titulo;
        Guion guion;
        // The script's step runs on the titles dialog while it is open, reads it, then closes it
        // with Button1, the button the Cancelar row below uses.
        guion.luego<TfrmCambioTitulo>([&](TfrmCambioTitulo *d) {
            titulo = d->windowTitle();
            const TitulosAnalisis t = d->titulos();
            textos = { t.grafico, t.ejeX, t.ejeY, t.ejeYSecundario, t.grafico2, t.ejeX2, t.ejeY2, t.ejeY2Secundario };
            d->Button1->click();
        });
        v.w->btnCamibarTitulo->click();
        QVERIFY(guion.completo() && guion.inesperadas().isEmpty());
        QCOMPARE(titulo, QStringLiteral("Cambio de títulos de ejes y del gráfico"));
        // With nothing stored, all eight fields start empty, not filled with the defaults the
        // charts show.
        QCOMPARE(textos, QStringList(8, QString()));
    }

    void aceptarAplicaYGuarda()
    {
        Ventana v(SqlTitulos({ "Trigo 2026", "N (kg/ha)", "Rinde", "", "Economía", "N2", "Ingreso", "" }));
        bool cerrado = false;
        QString cargado;
        // One script at a time: the first one would close the second's dialog.
        auto guion = std::make_unique<Guion>();
        // Worked case: the chart title is emptied, the Y title changed and a secondary title
        // typed. The chart then shows "" and column 0 holds "", yet after FormShow the title is
        // kPorDefecto[0]. An empty stored title therefore counts as none, unlike the blanks in
        // titulosAMostrar.
        guion->luego<TfrmCambioTitulo>([&](TfrmCambioTitulo *d) {
            cargado = d->edtEjey->text();
            d->edtGrafico->clear();
            d->edtEjey->setText(QStringLiteral("Rendimiento"));
            d->edtEjeYSecundario->setText(QStringLiteral("Incremento"));
            d->edtEjey2->setText(QStringLiteral("u$s"));
            d->btnAceptar->click();
            cerrado = !d->isVisible();
        });
        v.w->btnCamibarTitulo->click();
        QVERIFY(guion->completo() && guion->inesperadas().isEmpty());
        guion.reset();
        QVERIFY(cerrado);
        QCOMPARE(cargado, QStringLiteral("Rinde"));
        // An emptied title is empty on the chart until the next rebuild.
        QCOMPARE(v.titulos(), (QStringList { "", "Rendimiento", "N (kg/ha)", "Economía", "u$s", "N2" }));
        // In column order, "Rendimiento" is the Y title at index 2 and "Incremento" the secondary
        // at index 3. "u$s" goes to the economic Y column at index 6, and the economic secondary
        // stays "".
        QCOMPARE(
            v.columnas(), (QVariantList { "", "N (kg/ha)", "Rendimiento", "Incremento", "Economía", "N2", "u$s", "" }));
        // Storing a secondary title leaves the right axis with its own text.
        QCOMPARE(v.w->Grafico->rightAxis().title(), kDerechoRendimiento);
        v.w->FormShow();
        QCOMPARE(v.titulos(), (QStringList { kPorDefecto[0], "Rendimiento", "N (kg/ha)", "Economía", "u$s", "N2" }));

        // The secondary title comes back in the dialog.
        QString secundario;
        Guion otra;
        otra.luego<TfrmCambioTitulo>([&](TfrmCambioTitulo *d) {
            secundario = d->edtEjeYSecundario->text();
            d->Button1->click();
        });
        v.w->btnCamibarTitulo->click();
        QVERIFY(otra.completo());
        QCOMPARE(secundario, QStringLiteral("Incremento"));
    }

    void cancelarOEscapeNoGuardan_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancelar") << false;
        QTest::newRow("Esc") << true;
    }
    // Both ways of closing are checked after the chart title field was changed to "Otro". The
    // stored columns and the shown titles must equal those taken before the dialog opened.
    void cancelarOEscapeNoGuardan()
    {
        QFETCH(bool, escape);
        Ventana v(SqlTitulos({ "Trigo 2026", "N (kg/ha)", "Rinde", "", "Economía", "N2", "Ingreso", "" }));
        const QVariantList antes = v.columnas();
        const QStringList mostrados = v.titulos();
        bool cerrado = false;
        Guion guion;
        guion.luego<TfrmCambioTitulo>([&](TfrmCambioTitulo *d) {
            d->edtGrafico->setText(QStringLiteral("Otro"));
            if (escape)
                QTest::keyClick(d, Qt::Key_Escape);
            else
                d->Button1->click();
            cerrado = !d->isVisible();
        });
        v.w->btnCamibarTitulo->click();
        QVERIFY(guion.completo() && guion.inesperadas().isEmpty());
        QVERIFY(cerrado);
        QCOMPARE(v.columnas(), antes);
        QCOMPARE(v.titulos(), mostrados);
    }

    // A store that fails once is tried again and the dialog closes; one that
    // fails twice leaves the row as it was and the dialog open, the charts
    // keeping what "Aceptar" put on them.
    void almacenOcupado_data()
    {
        QTest::addColumn<int>("fallas");
        QTest::newRow("una vez") << 1;
        QTest::newRow("dos veces") << 2;
    }
    void almacenOcupado()
    {
        QFETCH(int, fallas);
        Ventana v(SqlTitulos({ "Trigo 2026", "N (kg/ha)", "Rinde", "", "Economía", "N2", "Ingreso", "" }));
        const QVariantList antes = v.columnas();
        // Each update of the analysis fails while the count lasts; RAISE(FAIL)
        // keeps the count's decrement.
        v.base.db.EjecutarConsulta(QStringLiteral("CREATE TABLE Fallas (n INTEGER)"));
        // The count is bound as a parameter. With 1, the first UPDATE fails, n drops to 0 and the
        // retry passes. With 2, both attempts fail and leave n at 0.
        v.base.db.EjecutarConsulta(QStringLiteral("INSERT INTO Fallas VALUES (?)"), { fallas });
        v.base.db.EjecutarConsulta(
            QStringLiteral("CREATE TRIGGER Ocupado BEFORE UPDATE ON Analisis WHEN (SELECT n FROM Fallas) > 0 BEGIN "
                           "UPDATE Fallas SET n = n - 1; SELECT RAISE(FAIL, 'ocupado'); END"));
        bool error = false, abierto = false;
        // One script at a time: the first one would close the second's dialog.
        auto guion = std::make_unique<Guion>();
        guion->luego<TfrmCambioTitulo>([&](TfrmCambioTitulo *d) {
            d->edtGrafico->setText(QStringLiteral("Trigo 2027"));
            try {
                // Called directly rather than through a click, so that an ErrorBD it lets out
                // reaches the catch below.
                d->btnAceptarClick();
            } catch (const store::ErrorBD &) {
                error = true;
            }
            // After two failures the dialog stays open. Button1 closes it so the script can
            // finish.
            abierto = d->isVisible();
            if (abierto)
                d->Button1->click();
        });
        v.w->btnCamibarTitulo->click();
        QVERIFY(guion->completo() && guion->inesperadas().isEmpty());
        guion.reset();
        // In both rows the chart shows the new title, even when storing it failed.
        QCOMPARE(v.w->Grafico->title(), QStringLiteral("Trigo 2027"));
        QCOMPARE(error, fallas == 2);
        QCOMPARE(abierto, fallas == 2);
        // Only the chart title column changes, and only when the retry succeeded.
        QVariantList esperadas = antes;
        if (fallas == 1)
            esperadas[0] = QStringLiteral("Trigo 2027");
        QCOMPARE(v.columnas(), esperadas);
        // The row in memory is what the store holds: the next dialog shows it.
        QString cargado;
        Guion otra;
        otra.luego<TfrmCambioTitulo>([&](TfrmCambioTitulo *d) {
            cargado = d->edtGrafico->text();
            d->Button1->click();
        });
        v.w->btnCamibarTitulo->click();
        QVERIFY(otra.completo());
        QCOMPARE(cargado, esperadas[0].toString());
    }

    // What the column cannot hold is never typed, so what the chart shows is
    // what is stored; the count under each field shows the limit as it is reached.
    void tituloLargoSeCorta()
    {
        Ventana v;
        int largo = 0;
        QStringList cuentas;
        Guion guion;
        guion.luego<TfrmCambioTitulo>([&](TfrmCambioTitulo *d) {
            // The count for a field is the QLabel named after the field plus "Largo". A missing or
            // hidden label gives a marker text, so the comparison fails visibly.
            const auto cuenta = [d](QLineEdit *e) {
                const auto *rotulo = d->findChild<QLabel *>(e->objectName() + QStringLiteral("Largo"));
                return rotulo && rotulo->isVisible() ? rotulo->text() : QStringLiteral("(sin cuenta)");
            };
            cuentas.append(cuenta(d->edtEjex));
            d->edtEjex->setFocus();
            QTest::keyClicks(d->edtEjex, QStringLiteral("Nitrogeno"));
            cuentas.append(cuenta(d->edtEjex));
            d->edtGrafico->setFocus();
            // 120 characters are typed, but the field keeps 100. The 60 typed below into the
            // secondary field stop at 50.
            QTest::keyClicks(d->edtGrafico, QString(120, QLatin1Char('x')));
            cuentas.append(cuenta(d->edtGrafico));
            QTest::keyClicks(d->edtEjeY2Secundario, QString(60, QLatin1Char('y')));
            cuentas.append(cuenta(d->edtEjeY2Secundario));
            largo = d->edtGrafico->text().size();
            d->btnAceptar->click();
        });
        v.w->btnCamibarTitulo->click();
        QVERIFY(guion.completo() && guion.inesperadas().isEmpty());
        QCOMPARE(largo, 100);
        QCOMPARE(cuentas,
            (QStringList { "0 de 100 caracteres", "9 de 100 caracteres",
                "100 de 100 caracteres: el título no admite más", "50 de 50 caracteres: el título no admite más" }));
        QCOMPARE(v.w->Grafico->title(), QString(100, QLatin1Char('x')));
        QCOMPARE(v.columnas().at(0).toString(), QString(100, QLatin1Char('x')));
        QCOMPARE(v.columnas().at(7).toString(), QString(50, QLatin1Char('y')));
    }

    // A long title, one word of 100 letters or words with blanks, is broken
    // into lines that each fit, in the chart window at its smallest and at
    // its design size and in the enlarged chart: none runs past the chart,
    // over the plot, another title or the legend.
    void tituloLargoSeLeeEntero_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QSize>("tamanio");
        // A 100-letter word without blanks, cycling through the 19 letters of
        // "NitrogenoDisponible": five whole repeats (95) plus "Nitro".
        QString palabra;
        for (int i = 0; palabra.size() < 100; ++i)
            palabra += QStringLiteral("NitrogenoDisponible").at(i % 19);
        QString conBlancos;
        // 120 characters with blanks, longer than the field takes, so the test also covers the cut
        // at 100.
        while (conBlancos.size() < 120)
            conBlancos += QStringLiteral("Nitrogeno disponible en el suelo ");
        conBlancos.truncate(120);
        // Each case runs at the window's smallest size, an empty QSize, and at 1045x684.
        for (const auto &[nombre, tamanio] :
            { std::pair { "mínimo", QSize(0, 0) }, { "1045x684", QSize(1045, 684) } }) {
            const QByteArray t(nombre);
            QTest::newRow(t + " palabra en el título") << "edtGrafico" << palabra << tamanio;
            QTest::newRow(t + " palabra en el eje Y") << "edtEjey" << palabra << tamanio;
            QTest::newRow(t + " palabra en el eje X") << "edtEjex" << palabra << tamanio;
            QTest::newRow(t + " palabra en el eje Y económico") << "edtEjey2" << palabra << tamanio;
            QTest::newRow(t + " 120 con blancos en el eje X") << "edtEjex" << conBlancos << tamanio;
            QTest::newRow(t + " 120 con blancos en el eje Y") << "edtEjey" << conBlancos << tamanio;
        }
    }
    void tituloLargoSeLeeEntero()
    {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QSize, tamanio);
        Ventana v(SqlTitulos({ "Trigo 2026", "N (kg/ha)", "Rinde", "", "Economía", "N2", "Ingreso", "" }));
        // The window is restored to its normal state before resizing, so that resize sets its
        // size.
        v.w->setWindowState(Qt::WindowNoState);
        v.w->resize(tamanio.isEmpty() ? v.w->minimumSizeHint() : tamanio);
        QApplication::processEvents();
        QString escrito;
        auto guion = std::make_unique<Guion>();
        guion->luego<TfrmCambioTitulo>([&](TfrmCambioTitulo *d) {
            auto *e = d->findChild<QLineEdit *>(campo);
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, texto);
            escrito = e->text();
            d->btnAceptar->click();
        });
        v.w->btnCamibarTitulo->click();
        QVERIFY(guion->completo() && guion->inesperadas().isEmpty());
        guion.reset();
        // What the field keeps: the first 100 characters. The word stays whole, and the
        // 120-character text loses its last 20.
        const QString guardado = texto.left(100);
        QCOMPARE(escrito, guardado);
        // Maps the field to its column. For example, "edtEjey" is at position 2 and gives
        // "AnalisisTituloEjeY", index 2 of kColumnas; "edtEjey2" is at position 5 and gives
        // "AnalisisTituloEjeY2", index 6.
        const int columna = kColumnas.indexOf(QStringLiteral("AnalisisTitulo")
            + QStringList { "Grafico", "EjeX", "EjeY", "Grafico2", "EjeX2", "EjeY2" }.at(
                QStringList { "edtGrafico", "edtEjex", "edtEjey", "edtGrafico2", "edtEjex2", "edtEjey2" }.indexOf(
                    campo)));
        QCOMPARE(v.columnas().at(columna).toString(), guardado);
        QVERIFY(v.titulos().contains(guardado));

        // Only the economic chart's fields end in '2', so the name picks which chart and which
        // enlarged dialog are checked.
        const bool economico = campo.endsWith(QLatin1Char('2'));
        Chart *chart = economico ? v.w->Grafico2 : v.w->Grafico;
        // Lets the chart lay out its new title before FallasDeTitulos measures it.
        QApplication::processEvents();
        QCOMPARE(FallasDeTitulos(chart), QStringList());
        Chart *ampliado = economico ? frmGraficoAnalisis->graficoAnalisis : frmGraficoAmpliado->graficoRendimiento;
        QStringList fallasAmpliado;
        Guion otra;
        // The enlarged dialog is given the window's size, checked once laid out, and then rejected
        // so the script ends and the test goes on.
        const auto revisar = [&](QDialog *d) {
            d->resize(v.w->size());
            QApplication::processEvents();
            fallasAmpliado = FallasDeTitulos(ampliado);
            d->reject();
        };
        if (economico) {
            otra.luego<TfrmGraficoAnalisis>(revisar);
            v.w->Grafico2Click();
        } else {
            otra.luego<TfrmGraficoAmpliado>(revisar);
            v.w->GraficoClick();
        }
        QVERIFY(otra.completo() && otra.inesperadas().isEmpty());
        QCOMPARE(fallasAmpliado, QStringList());
    }

    // The titles button leaves every curve as it was.
    void elBotonNoOcultaCurvas()
    {
        Ventana v;
        // At least one curve is needed. The first curve's active state is recorded before the
        // dialog and compared after it closes.
        QVERIFY(v.w->Grafico->seriesCount() > 0);
        const bool activa = v.w->Grafico->series(0)->active();
        Guion guion;
        guion.luego<TfrmCambioTitulo>([](TfrmCambioTitulo *d) { d->Button1->click(); });
        v.w->btnCamibarTitulo->click();
        QVERIFY(guion.completo());
        QCOMPARE(v.w->Grafico->series(0)->active(), activa);
    }
};

// QTEST_MAIN provides main, which creates the application and runs each private slot in turn.
QTEST_MAIN(TestTitulos)
#include "tst_titulos.moc"
