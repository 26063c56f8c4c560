// The chart window's scenario buttons on real widgets: what the scenario
// dialog is preset with, the name test, what is stored, how the charts follow,
// and the pocket calculator button.
#include "DatosGrafico.h"
#include "Fixture.h"
#include "Guion.h"
#include "OtroPrograma.h"
#include "Respondedor.h"
#include "VentanaGrafico.h"

#include "analysis/ui/GrupoOpciones.h"
#include "analysis/ui/UEscenario.h"
#include "charts/ui/Chart.h"
#include "charts/ui/UCalculadora.h"
#include "charts/ui/UGrafico.h"
#include "charts/ui/UGraficoAmpliado.h"
#include "charts/ui/UGraficoAmpliadoAnalisis.h"
#include "store/Consulta.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>
#include <optional>

using datos::Escenario;

namespace {

struct Ventana : VentanaGrafico {
    using VentanaGrafico::VentanaGrafico;

    // Reads one column of one scenario row by its id. The column name is pasted into the SQL text,
    // so it must be a real column of Escenarios, while the id is bound as a parameter. The tests
    // read a deleted row, or a NULL column, as a null QVariant.
    QVariant columna(int escenario, const QString &nombre)
    {
        return base.db.escalar(
            QStringLiteral("SELECT %1 FROM Escenarios WHERE EscenarioID = ?").arg(nombre), { escenario });
    }
    // Counts scenario rows across every analysis unless a condition is given. The default "1 = 1"
    // keeps the WHERE clause always true. A given condition is pasted in as raw SQL, so text
    // values in it need their own quotes.
    int contar(const QString &donde = QStringLiteral("1 = 1"))
    {
        return base.db.escalar(QStringLiteral("SELECT count(*) FROM Escenarios WHERE ") + donde).toInt();
    }
    // Names as the grid shows them, top to bottom, taken from its name column. This can differ
    // from the Escenarios table, because scenarios the grid does not list (phosphorus 2) are still
    // stored.
    QStringList nombresEnGrilla() const
    {
        QStringList nombres;
        for (int f = 0; f < w->grilla->rowCount(); ++f)
            nombres.append(w->grilla->item(f, TFGrafico::colNombre)->text());
        return nombres;
    }
    // Selects a row the way a user would, with a real click on the centre of its name cell.
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
    // table widget. After the click, qryGrilla stands on that row.
    void elegirFila(int fila)
    {
        // Column colNombre is used so the click lands on a cell the grid always fills.
        const QRect celda = w->grilla->visualRect(w->grilla->model()->index(fila, TFGrafico::colNombre));
        QTest::mouseClick(w->grilla->viewport(), Qt::LeftButton, {}, celda.center());
    }
};

// Joins the SQL of each scenario into one text, which is added after the analyses' SQL to build
// the store. An empty list gives an empty text, leaving the analysis without scenarios.
QString Escenarios(const QList<Escenario> &lista)
{
    QString sql;
    for (const Escenario &e : lista)
        sql += datos::Sql(e);
    return sql;
}

// The choices of a complete scenario, then "OK" (the dialog's own checks of
// the maps are not what these tests are about).
void Completar(TFEscenario *d, const QString &nombre, int serie = datos::kSerieCompleta)
{
    // NucleoID 1 and the zero topo fields are set directly because the map choices are not widgets
    // here. Index 0 of the cultivar and water-condition boxes is stored as 1, as
    // agregarEnAnalisisSinEscenarios reads back.
    d->NucleoID = 1;
    d->SerieCodigo = serie;
    d->ToposecuenciaID = 0;
    d->PosicionEnTopo = 0;
    d->ENombreEscenario->setText(nombre);
    d->CBCultivares->setCurrentIndex(0);
    d->CBCondHidrica->setCurrentIndex(0);
    d->RGEnfermedades->setItemIndex(0);
    d->RGFosforo->setItemIndex(0);
    d->RGAzufre->setItemIndex(0);
    // accept() hands control to the window's own checks. A refused name brings the same dialog
    // back as the script's next step.
    d->accept();
}

// Used as a script step by function pointer. Rejecting closes the dialog without any check, so
// nothing is stored.
void Cancelar(TFEscenario *d)
{
    d->reject();
}

// Passes only when every step of the script ran and no unexpected window came up. On failure it
// prints the unexpected ones, separated by commas.
#define GUION_CUMPLIDO(guion)                                                                                          \
    QVERIFY2((guion).completo() && (guion).inesperadas().isEmpty(), qPrintable((guion).inesperadas().join(',')))

// The one text shown for an empty name and for a duplicate one alike. The tests compare it in
// full, so a change here must follow any change in the window.
const QString kRepetido = QStringLiteral("El nombre del escenario no puede estar vacío o repetido.");

} // namespace

class TestEscenariosGrafico : public QObject {
    Q_OBJECT

private slots:

    void botonesEnSuLugar();
    void agregarEnAnalisisSinEscenarios();
    void agregarProponeYCopiaElMasNuevo();
    void cancelarNoGuardaNada();
    void nombreRechazado_data();
    void nombreRechazado();
    void nombreAceptado_data();
    void nombreAceptado();
    void modificarGuardaYRedibuja();
    void modificarAUnoSinCurvasNoDejaDatosViejos();
    void modificarConservaSuNombreYRechazaElDeOtro();
    void borrarPreguntaYRedibuja();
    void borrarElUltimoDejaLaGrillaVacia();
    void analisisBorradoFuera_data();
    void analisisBorradoFuera();
    void baseEnUsoVuelveAlDialogo_data();
    void baseEnUsoVuelveAlDialogo();
    void calculadoraModal();
};

// The check on texts covers three of the bottom buttons. The strict "<" between a right edge and
// the next left edge also proves that no two buttons overlap.
void TestEscenariosGrafico::botonesEnSuLugar()
{
    Ventana v(datos::Analisis(1, QStringLiteral("Trigo")));
    const QList<QPushButton *> abajo { v.w->Button3, v.w->Button4, v.w->Button5, v.w->Button6 };
    QCOMPARE(v.w->Button3->text(), QStringLiteral("Agregar Escenario"));
    QCOMPARE(v.w->Button4->text(), QStringLiteral("Modificar Escenario"));
    QCOMPARE(v.w->Button5->text(), QStringLiteral("Borrar Escenario"));
    QCOMPARE(v.w->btnCalculadora->text(), QStringLiteral("Calculadora"));
    for (int i = 1; i < abajo.size(); ++i)
        QVERIFY(abajo[i - 1]->geometry().right() < abajo[i]->geometry().left());
    // The delete button's bottom edge lies below the grid's, so the row of buttons sits under the
    // grid.
    QVERIFY(v.w->Button5->geometry().bottom() > v.w->grilla->geometry().bottom());
    // Top bar: "Copiar gráfico", then "Calculadora", then "Exportar Excel".
    QVERIFY(v.w->btnCopiarGrafico->geometry().right() < v.w->btnCalculadora->geometry().left());
    QVERIFY(v.w->btnCalculadora->geometry().right() < v.w->Button7->geometry().left());
}

void TestEscenariosGrafico::agregarEnAnalisisSinEscenarios()
{
    // A scenario of another analysis is neither counted nor copied.
    Escenario otro;
    otro.id = 7;
    otro.analisis = 2;
    otro.fosforo = 1;
    Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + datos::Analisis(2, QStringLiteral("Otro"))
        + Escenarios({ otro }));
    QCOMPARE(v.w->grilla->rowCount(), 0);
    Respondedor respuestas;

    Guion guion;
    // With no scenario in analysis 1, the proposal is "Escenario 1", and zero núcleo and series
    // mean nothing chosen. Index -1 in the combo boxes leaves the choice to the user.
    guion.luego<TFEscenario>([](TFEscenario *d) {
        QCOMPARE(d->ENombreEscenario->text(), QStringLiteral("Escenario 1"));
        QCOMPARE(d->NucleoID, 0);
        QCOMPARE(d->SerieCodigo, 0);
        QCOMPARE(d->CBCultivares->count(), 1);
        QCOMPARE(d->CBCultivares->currentIndex(), -1);
        QCOMPARE(d->CBCondHidrica->currentIndex(), -1);
        QCOMPARE(d->RGFosforo->itemIndex(), 0); // the dialog's own default
        Completar(d, QStringLiteral("Escenario 1"));
    });
    QTest::mouseClick(v.w->Button3, Qt::LeftButton);
    GUION_CUMPLIDO(guion);
    // A complete scenario with a free name raises no message box at all.
    QVERIFY(respuestas.pedidos().isEmpty());

    QCOMPARE(v.contar(QStringLiteral("EscenarioAnalisisID = 1")), 1);
    // The id is read back from the store, since the store assigns it to the new row.
    const int id
        = v.base.db.escalar(QStringLiteral("SELECT EscenarioID FROM Escenarios WHERE EscenarioAnalisisID = 1")).toInt();
    QCOMPARE(v.columna(id, QStringLiteral("EscenarioNombre")).toString(), QStringLiteral("Escenario 1"));
    QCOMPARE(v.columna(id, QStringLiteral("EscenarioSerieCodigo")).toInt(), datos::kSerieCompleta);
    QCOMPARE(v.columna(id, QStringLiteral("EscenarioCultivarID")).toInt(), 1);
    QCOMPARE(v.columna(id, QStringLiteral("EscenarioCondicionHidrica")).toInt(), 1);
    // Shown at once: the grid row, six series per chart, and the rebuild's writes.
    QCOMPARE(v.nombresEnGrilla(), QStringList { QStringLiteral("Escenario 1") });
    // Each scenario adds a block of six series, the same in the main chart and in the enlarged
    // one.
    QCOMPARE(v.w->Grafico->seriesCount(), 6);
    QCOMPARE(frmGraficoAmpliado->graficoRendimiento->seriesCount(), 6);
    // The first block starts at series 0. The rebuild also writes the curve coefficients, here the
    // P80 constant term.
    QCOMPARE(v.columna(id, QStringLiteral("EscenarioIndice")).toInt(), 0);
    QCOMPARE(v.columna(id, QStringLiteral("EscenarioP80ValorA")).toDouble(), datos::kP80[0]);
}

void TestEscenariosGrafico::agregarProponeYCopiaElMasNuevo()
{
    // Three scenarios stored, the newest of which the grid does not list (no
    // modifier text for phosphorus 2); a newer one of another analysis.
    Escenario a, b, oculto, otro;
    a.id = 1;
    b.id = 2;
    oculto.id = 3;
    oculto.fosforo = 2;
    oculto.serie = datos::kSerieSinP20;
    otro.id = 9;
    otro.analisis = 2;
    Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + datos::Analisis(2, QStringLiteral("Otro"))
        + Escenarios({ a, b, oculto, otro }));
    // Only two rows are listed, because the hidden scenario has no grid text.
    QCOMPARE(v.w->grilla->rowCount(), 2);

    Guion guion;
    guion.luego<TFEscenario>([](TFEscenario *d) {
        // The proposed name follows the three stored in analysis 1, hidden one included.
        QCOMPARE(d->ENombreEscenario->text(), QStringLiteral("Escenario 4"));
        // The copied choices are those of the hidden scenario (id 3), the newest in analysis 1.
        // Scenario 9 is newer but belongs to analysis 2.
        QCOMPARE(d->NucleoID, 1);
        QCOMPARE(d->SerieCodigo, datos::kSerieSinP20);
        QCOMPARE(d->CBCultivares->currentText(), QStringLiteral("Baguette 11"));
        QCOMPARE(d->CBCondHidrica->currentIndex(), 0);
        QCOMPARE(d->RGFosforo->itemIndex(), 2);
        QCOMPARE(d->cbFecha->currentIndex(), -1); // the sowing date is not copied
        Completar(d, d->ENombreEscenario->text());
    });
    QTest::mouseClick(v.w->Button3, Qt::LeftButton);
    GUION_CUMPLIDO(guion);
    QCOMPARE(v.contar(QStringLiteral("EscenarioAnalisisID = 1")), 4);
    QCOMPARE(v.nombresEnGrilla(),
        (QStringList { QStringLiteral("Escenario 1"), QStringLiteral("Escenario 2"), QStringLiteral("Escenario 4") }));
    // 18 = three listed scenarios × six series each.
    QCOMPARE(v.w->Grafico->seriesCount(), 18);
}

void TestEscenariosGrafico::cancelarNoGuardaNada()
{
    Escenario a;
    Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ a }));
    Respondedor respuestas;
    // Cancelled at once, and cancelled after the refusal.
    for (bool trasRechazo : { false, true }) {
        Guion guion;
        if (trasRechazo)
            guion.luego<TFEscenario>([](TFEscenario *d) { Completar(d, QStringLiteral("escenario 1")); });
        guion.luego<TFEscenario>(Cancelar);
        QTest::mouseClick(v.w->Button3, Qt::LeftButton);
        GUION_CUMPLIDO(guion);
    }
    // Only the second round raises the duplicate message, so exactly one text is recorded.
    QCOMPARE(respuestas.textos(), QStringList { kRepetido });
    QCOMPARE(v.contar(), 1);
    QCOMPARE(v.w->Grafico->seriesCount(), 6);
}

// The rows check that the comparison ignores case (accented letters included), tolerates a quote
// in the name, and looks at the store rather than the grid.
void TestEscenariosGrafico::nombreRechazado_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::newRow("vacío") << QString();
    QTest::newRow("el mismo") << QStringLiteral("Escenario 2");
    QTest::newRow("en mayúsculas") << QStringLiteral("LOTE NORTÉ");
    QTest::newRow("con comilla") << QStringLiteral("d'Oro");
    QTest::newRow("el de uno que la grilla no lista") << QStringLiteral("Oculto");
}

void TestEscenariosGrafico::nombreRechazado()
{
    QFETCH(QString, nombre);
    Escenario a, b, c, oculto, norte;
    a.id = 1;
    b.id = 2;
    c.id = 3;
    c.nombre = QStringLiteral("D''ORO"); // SQL text: stored as D'ORO
    oculto.id = 4;
    oculto.nombre = QStringLiteral("Oculto");
    oculto.fosforo = 2;
    norte.id = 5;
    norte.nombre = QStringLiteral("Lote Norté");
    Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ a, b, c, oculto, norte }));
    QCOMPARE(v.contar(), 5);
    Respondedor respuestas;

    // Refused, the same dialog comes back; a free name is then stored once.
    QPointer<TFEscenario> primero;
    Guion guion;
    guion
        .luego<TFEscenario>([&](TFEscenario *d) {
            primero = d;
            Completar(d, nombre);
        })
        .luego<TFEscenario>([&](TFEscenario *d) {
            QCOMPARE(d, primero.data());
            Completar(d, QStringLiteral("Libre"));
        });
    QTest::mouseClick(v.w->Button3, Qt::LeftButton);
    GUION_CUMPLIDO(guion);
    QCOMPARE(respuestas.textos(), QStringList { kRepetido });
    QCOMPARE(respuestas.pedidos().first().titulo, QStringLiteral("Atención"));
    // 6 = the five stored beforehand plus "Libre". The rejected attempt stored nothing.
    QCOMPARE(v.contar(), 6);
    QCOMPARE(v.contar(QStringLiteral("EscenarioNombre = 'Libre'")), 1);
}

void TestEscenariosGrafico::nombreAceptado_data()
{
    QTest::addColumn<QString>("nombre");
    // Wildcards are plain characters, and the same name in another analysis is free.
    QTest::newRow("guion bajo") << QStringLiteral("Escenario _");
    QTest::newRow("por ciento") << QStringLiteral("%");
    QTest::newRow("de otro análisis") << QStringLiteral("Ajeno");
}

// Scenario "Ajeno" belongs to analysis 2, so the grid shows only analysis 1's "Escenario 1"
// followed by the new name.
void TestEscenariosGrafico::nombreAceptado()
{
    QFETCH(QString, nombre);
    Escenario a, ajeno;
    a.id = 1;
    ajeno.id = 2;
    ajeno.analisis = 2;
    ajeno.nombre = QStringLiteral("Ajeno");
    Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + datos::Analisis(2, QStringLiteral("Otro"))
        + Escenarios({ a, ajeno }));
    Respondedor respuestas;
    Guion guion;
    guion.luego<TFEscenario>([&](TFEscenario *d) { Completar(d, nombre); });
    QTest::mouseClick(v.w->Button3, Qt::LeftButton);
    GUION_CUMPLIDO(guion);
    QVERIFY(respuestas.pedidos().isEmpty());
    QCOMPARE(v.nombresEnGrilla(), (QStringList { QStringLiteral("Escenario 1"), nombre }));
}

void TestEscenariosGrafico::modificarGuardaYRedibuja()
{
    Escenario a, b;
    a.id = 1;
    b.id = 2;
    b.serie = datos::kSerieFechas;
    b.fecha = QStringLiteral("15/06");
    Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ a, b }));
    // Row 1 is the second scenario. The check on qryGrilla confirms the click moved the grid to id
    // 2.
    v.elegirFila(1);
    QCOMPARE(v.w->qryGrilla.asInt(QStringLiteral("ESCENARIOID")), 2);

    Guion guion;
    guion.luego<TFEscenario>([](TFEscenario *d) {
        // Preset from the selected row, its sowing date included.
        QCOMPARE(d->ENombreEscenario->text(), QStringLiteral("Escenario 2"));
        QCOMPARE(d->SerieCodigo, datos::kSerieFechas);
        QCOMPARE(d->fecha, QStringLiteral("15/06"));
        QCOMPARE(d->CBCultivares->currentText(), QStringLiteral("Baguette 11"));
        QCOMPARE(d->CBCondHidrica->currentIndex(), 0);
        // The step changes the series, the name and the phosphorus choice, and clears the date.
        // The checks below then read each of these changes back from the store.
        d->SerieCodigo = datos::kSerieCompleta;
        d->ENombreEscenario->setText(QStringLiteral("Renombrado"));
        d->RGFosforo->setItemIndex(1);
        d->cbFecha->setCurrentIndex(-1); // the complete series has curves for no date in particular
        d->accept();
    });
    QTest::mouseClick(v.w->Button4, Qt::LeftButton);
    GUION_CUMPLIDO(guion);

    QCOMPARE(v.contar(), 2);
    QCOMPARE(v.columna(2, QStringLiteral("EscenarioNombre")).toString(), QStringLiteral("Renombrado"));
    QCOMPARE(v.columna(2, QStringLiteral("EscenarioSerieCodigo")).toInt(), datos::kSerieCompleta);
    QCOMPARE(v.columna(2, QStringLiteral("EscenarioModFosforo")).toInt(), 1);
    QCOMPARE(v.columna(2, QStringLiteral("EscenarioAnalisisID")).toInt(), 1);
    // A cleared sowing date is stored as an empty text.
    QCOMPARE(v.columna(2, QStringLiteral("EscenarioFechaSiembra")).toString(), QString());
    QCOMPARE(v.nombresEnGrilla(), (QStringList { QStringLiteral("Escenario 1"), QStringLiteral("Renombrado") }));
    QCOMPARE(v.w->qryGrilla.asInt(QStringLiteral("ESCENARIOID")), 1); // the rebuild stands on the first row
    // The charts show the new curves at once: the P80 yield at 100 kg/ha is
    // scaled by the phosphorus factor 0.9.
    const charts::LineSeries *p80 = v.w->Grafico->series(6 + TFGrafico::kOffsetP80);
    QVERIFY(p80);
    QCOMPARE(p80->title(), QStringLiteral("Renombrado"));
    bool visto = false;
    // The x value is matched with qFuzzyCompare, and "visto" makes the test fail if no point at
    // 100 exists at all.
    for (const QPointF &p : p80->points())
        if (qFuzzyCompare(p.x(), 100.0)) {
            // The quadratic a + b·x + c·x² at x = 100 is multiplied by 0.9, the factor for
            // phosphorus choice 1.
            QVERIFY(Cerca(p.y(), 0.9 * (datos::kP80[0] + datos::kP80[1] * 100 + datos::kP80[2] * 100 * 100)));
            visto = true;
        }
    QVERIFY(visto);
    // The stored constant term stays unscaled, so the factor is applied only when the curves are
    // drawn.
    QCOMPARE(v.columna(2, QStringLiteral("EscenarioP80ValorA")).toDouble(), datos::kP80[0]);
}

void TestEscenariosGrafico::modificarAUnoSinCurvasNoDejaDatosViejos()
{
    Escenario a, b;
    a.id = 1;
    b.id = 2;
    Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ a, b }));
    // Before the change, scenario 1 has chart position 0 and a stored function text. Both must be
    // gone afterwards.
    QCOMPARE(v.columna(1, QStringLiteral("EscenarioIndice")).toInt(), 0);
    QVERIFY(!v.columna(1, QStringLiteral("EscenarioP80Funcion")).toString().isEmpty());
    v.elegirFila(0);

    Guion guion;
    guion.luego<TFEscenario>([](TFEscenario *d) {
        d->SerieCodigo = datos::kSerieSinCurvas;
        d->accept();
    });
    QTest::mouseClick(v.w->Button4, Qt::LeftButton);
    GUION_CUMPLIDO(guion);

    // No series, no chart position and no coefficients of the old curves left.
    QCOMPARE(v.w->IndiceSeries(1), -1);
    QCOMPARE(v.w->IndiceSeries(2), 0);
    QCOMPARE(v.w->Grafico->seriesCount(), 6);
    // The analysis chart and its copy in the enlarged window must hold the same number of series.
    QCOMPARE(frmGraficoAnalisis->graficoAnalisis->seriesCount(), v.w->Grafico2->seriesCount());
    for (const char *columna :
        { "EscenarioIndice", "EscenarioP80ValorA", "EscenarioPromValorB", "EscenarioP20Valorc", "EscenarioP80Funcion" })
        QVERIFY2(v.columna(1, QLatin1String(columna)).isNull(), columna);
    QCOMPARE(v.columna(2, QStringLiteral("EscenarioIndice")).toInt(), 0);
}

void TestEscenariosGrafico::modificarConservaSuNombreYRechazaElDeOtro()
{
    Escenario a, b;
    a.id = 1;
    b.id = 2;
    Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ a, b }));
    v.elegirFila(0);
    Respondedor respuestas;

    {
        Guion guion;
        guion
            .luego<TFEscenario>([](TFEscenario *d) {
                d->ENombreEscenario->setText(QStringLiteral("escenario 2"));
                d->accept();
            })
            .luego<TFEscenario>([](TFEscenario *d) {
                // The check excludes the scenario's own row, so a change of case alone is
                // accepted. Water-condition index 2 is stored as 3.
                d->ENombreEscenario->setText(QStringLiteral("ESCENARIO 1")); // its own, in capitals
                d->CBCondHidrica->setCurrentIndex(2);
                d->accept();
            });
        QTest::mouseClick(v.w->Button4, Qt::LeftButton);
        GUION_CUMPLIDO(guion);
    } // one script at a time
    QCOMPARE(respuestas.textos(), QStringList { kRepetido });
    QCOMPARE(v.columna(1, QStringLiteral("EscenarioNombre")).toString(), QStringLiteral("ESCENARIO 1"));
    QCOMPARE(v.columna(1, QStringLiteral("EscenarioCondicionHidrica")).toInt(), 3);
    QCOMPARE(v.columna(2, QStringLiteral("EscenarioNombre")).toString(), QStringLiteral("Escenario 2"));

    // Refused, then cancelled: the row stays as it was.
    respuestas.limpiar();
    v.elegirFila(0);
    Guion otro;
    otro.luego<TFEscenario>([](TFEscenario *d) {
            d->ENombreEscenario->clear();
            d->accept();
        })
        .luego<TFEscenario>(Cancelar);
    QTest::mouseClick(v.w->Button4, Qt::LeftButton);
    GUION_CUMPLIDO(otro);
    QCOMPARE(respuestas.textos(), QStringList { kRepetido });
    QCOMPARE(v.columna(1, QStringLiteral("EscenarioNombre")).toString(), QStringLiteral("ESCENARIO 1"));
}

void TestEscenariosGrafico::borrarPreguntaYRedibuja()
{
    Escenario a, b, c;
    a.id = 1;
    b.id = 2;
    c.id = 3;
    Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ a, b, c }));
    QCOMPARE(v.w->Grafico->seriesCount(), 18);
    v.elegirFila(1);
    Respondedor respuestas;

    // Answering No leaves the store and the charts untouched. The question is counted either way.
    respuestas.responder(QMessageBox::No);
    QTest::mouseClick(v.w->Button5, Qt::LeftButton);
    QCOMPARE(respuestas.textos(), QStringList { QStringLiteral("¿Realmente desea borrar el escenario seleccionado?") });
    QCOMPARE(respuestas.pedidos().first().titulo, QStringLiteral("Atención"));
    QCOMPARE(v.contar(), 3);
    QCOMPARE(v.w->Grafico->seriesCount(), 18);

    respuestas.responder(QMessageBox::Yes);
    QTest::mouseClick(v.w->Button5, Qt::LeftButton);
    QCOMPARE(v.contar(), 2);
    QVERIFY(v.columna(2, QStringLiteral("EscenarioID")).isNull());
    QCOMPARE(v.nombresEnGrilla(), (QStringList { QStringLiteral("Escenario 1"), QStringLiteral("Escenario 3") }));
    // Gone from all four charts; the scenario after it moves up a block.
    QCOMPARE(v.w->Grafico->seriesCount(), 12);
    QCOMPARE(frmGraficoAmpliado->graficoRendimiento->seriesCount(), 12);
    QCOMPARE(v.w->Grafico2->seriesCount(), frmGraficoAnalisis->graficoAnalisis->seriesCount());
    QCOMPARE(v.w->IndiceSeries(3), 6);
    QCOMPARE(v.columna(3, QStringLiteral("EscenarioIndice")).toInt(), 6);
    QCOMPARE(v.w->Grafico->series(6)->title(), QStringLiteral("Escenario 3"));
}

void TestEscenariosGrafico::borrarElUltimoDejaLaGrillaVacia()
{
    Escenario a;
    Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ a }));
    Respondedor respuestas;
    respuestas.responder(QMessageBox::Yes);
    // With a single row, the grid already stands on it, so no row is chosen before deleting.
    QTest::mouseClick(v.w->Button5, Qt::LeftButton);
    QCOMPARE(v.contar(), 0);
    QCOMPARE(v.w->grilla->rowCount(), 0);
    QCOMPARE(v.w->Grafico->seriesCount(), 0);
    QCOMPARE(frmGraficoAmpliado->graficoRendimiento->seriesCount(), 0);

    // With nothing selected, modifying and deleting do nothing at all.
    respuestas.limpiar();
    // A script without steps counts any dialog that opens as unexpected. qWait lets queued events
    // run before the check.
    Guion guion;
    QTest::mouseClick(v.w->Button4, Qt::LeftButton);
    QTest::mouseClick(v.w->Button5, Qt::LeftButton);
    QTest::qWait(20);
    QVERIFY(guion.inesperadas().isEmpty());
    QVERIFY(respuestas.pedidos().isEmpty());
}

void TestEscenariosGrafico::analisisBorradoFuera_data()
{
    QTest::addColumn<QString>("boton"); // "Agregar", "Modificar" or "Borrar Escenario"
    QTest::addColumn<bool>("antesDelDialogo"); // deleted before the button, else while the dialog is open
    QTest::newRow("agregar") << "Button3" << true;
    QTest::newRow("agregar con el dialogo abierto") << "Button3" << false;
    QTest::newRow("modificar con el dialogo abierto") << "Button4" << false;
    QTest::newRow("modificar") << "Button4" << true;
    QTest::newRow("borrar") << "Button5" << true;
}

void TestEscenariosGrafico::analisisBorradoFuera()
{
    // Another copy of the program deletes the analysis the window shows: the
    // window says so, stores nothing, and acts on it no more.
    QFETCH(QString, boton);
    QFETCH(bool, antesDelDialogo);
    const bool borrando = boton == QStringLiteral("Button5");
    Escenario a;
    a.id = 1;
    Ventana v(
        datos::Analisis(1, QStringLiteral("Trigo")) + datos::Analisis(2, QStringLiteral("Otro")) + Escenarios({ a }));
    QCOMPARE(v.nombresEnGrilla(), QStringList { QStringLiteral("Escenario 1") });
    // A second Database on the same file stands for another copy of the program. The window learns
    // of the deletion only through the store. Scenarios are deleted before the analysis they
    // belong to.
    const auto borrar = [&v] {
        store::Database otra;
        otra.setArchivo(v.base.archivo());
        otra.EjecutarConsulta(QStringLiteral("DELETE FROM Escenarios WHERE EscenarioAnalisisID = 1"));
        otra.EjecutarConsulta(QStringLiteral("DELETE FROM Analisis WHERE AnalisisID = 1"));
    };
    Respondedor respuestas;
    Guion guion;
    // While the dialog is open, the deletion happens inside the step, just before accept.
    if (!antesDelDialogo)
        guion.luego<TFEscenario>([&](TFEscenario *d) {
            borrar();
            Completar(d, QStringLiteral("Escenario 2"));
        });
    else
        borrar();
    // Buttons are found by object name, so each button's objectName must match the column's text.
    QTest::mouseClick(v.w->findChild<QPushButton *>(boton), Qt::LeftButton);
    GUION_CUMPLIDO(guion);
    // Deleting is asked first, as always.
    const int mensajes = borrando ? 2 : 1;
    QCOMPARE(respuestas.textos().size(), mensajes);
    // The message names the analysis when it was gone before the click, and does not name it when
    // it disappeared while the dialog was open.
    QVERIFY2(respuestas.ultimoTexto().startsWith(antesDelDialogo
                     ? QStringLiteral("El análisis \"Trigo\" ya no está en la base de datos")
                     : QStringLiteral("El análisis ya no está en la base de datos")),
        qPrintable(respuestas.ultimoTexto()));
    QCOMPARE(respuestas.pedidos().last().titulo, QStringLiteral("Atención"));
    // The scenario accepted in the dialog is not stored, and the window drops what it showed.
    QCOMPARE(v.contar(), 0);
    QCOMPARE(v.nombresEnGrilla(), QStringList());
    QCOMPARE(v.w->Grafico->seriesCount(), 0);

    // Nothing more is asked for it.
    QTest::mouseClick(v.w->Button3, Qt::LeftButton);
    QTest::mouseClick(v.w->Button4, Qt::LeftButton);
    QTest::mouseClick(v.w->Button5, Qt::LeftButton);
    QTest::qWait(20);
    // Checked again so that no dialog opened on the later clicks.
    GUION_CUMPLIDO(guion);
    QCOMPARE(respuestas.textos().size(), mensajes);
    QCOMPARE(v.contar(), 0);
}

void TestEscenariosGrafico::baseEnUsoVuelveAlDialogo_data()
{
    QTest::addColumn<QString>("boton"); // "Agregar" or "Modificar Escenario"
    QTest::addColumn<QByteArray>("comienzo"); // how the other program holds the store
    // Four rows: each button with each way of holding the store.
    for (const char *boton : { "Button3", "Button4" })
        for (const char *comienzo : { "BEGIN EXCLUSIVE", "BEGIN IMMEDIATE" })
            QTest::addRow("%s, %s", boton, comienzo) << QString::fromLatin1(boton) << QByteArray(comienzo);
}

// Another program holds the store when the scenario dialog is accepted: told
// once, and the dialog comes back with the user's choices, stored when it is
// accepted again once the store is free.
void TestEscenariosGrafico::baseEnUsoVuelveAlDialogo()
{
    QFETCH(QString, boton);
    QFETCH(QByteArray, comienzo);
    Escenario a;
    a.id = 1;
    Ventana v(datos::Analisis(1, QStringLiteral("Trigo")) + Escenarios({ a }));
    Respondedor respuestas;
    // Kept in an optional so the other program starts only inside the first step, after the dialog
    // is filled. Its lock is then in place at the moment accept tries to write.
    std::optional<OtroPrograma> otro;
    Guion guion;
    guion
        .luego<TFEscenario>([&](TFEscenario *d) {
            d->NucleoID = 1;
            d->SerieCodigo = datos::kSerieFechas;
            d->ENombreEscenario->setText(QStringLiteral("Elegido"));
            d->CBCultivares->setCurrentIndex(0);
            d->CBCondHidrica->setCurrentIndex(2);
            otro.emplace(v.base.archivo(), comienzo.constData());
            d->accept();
        })
        .luego<TFEscenario>([&](TFEscenario *d) {
            QCOMPARE(d->ENombreEscenario->text(), QStringLiteral("Elegido"));
            QCOMPARE(d->SerieCodigo, datos::kSerieFechas);
            QCOMPARE(d->CBCondHidrica->currentIndex(), 2);
            // Releasing before the second accept lets the write go through. The choices checked
            // above prove the dialog kept what the user set.
            otro->soltar();
            d->accept();
        });
    QTest::mouseClick(v.w->findChild<QPushButton *>(boton), Qt::LeftButton);
    GUION_CUMPLIDO(guion);
    QCOMPARE(respuestas.textos().size(), 1);
    QVERIFY2(respuestas.ultimoTexto().startsWith(QStringLiteral("Otro programa está usando la base de datos")),
        qPrintable(respuestas.ultimoTexto()));
    QCOMPARE(v.contar(QStringLiteral("EscenarioNombre = 'Elegido' AND EscenarioSerieCodigo = 104 "
                                     "AND EscenarioCondicionHidrica = 3")),
        1);
    // Adding leaves two rows. Modifying changes the selected row, leaving one.
    QCOMPARE(v.contar(), boton == QStringLiteral("Button3") ? 2 : 1);
    QVERIFY(v.nombresEnGrilla().contains(QStringLiteral("Elegido")));
}

void TestEscenariosGrafico::calculadoraModal()
{
    // The calculator is a global form, created here if no earlier test made it.
    if (!FrmCalculadora)
        FrmCalculadora = new TFrmCalculadora;
    Ventana v(datos::Analisis(1, QStringLiteral("Trigo")));
    bool modal = false;
    Guion guion;
    guion.luego<TFrmCalculadora>([&](TFrmCalculadora *c) {
        // Checked inside the step, while the calculator is open. After close(), it is no longer
        // the active modal widget.
        modal = c == FrmCalculadora && QApplication::activeModalWidget() == c;
        c->close();
    });
    QTest::mouseClick(v.w->btnCalculadora, Qt::LeftButton);
    GUION_CUMPLIDO(guion);
    QVERIFY(modal);
    QVERIFY(!FrmCalculadora->isVisible());
    QVERIFY(v.w->isVisible());
}

QTEST_MAIN(TestEscenariosGrafico)
#include "tst_escenariosgrafico.moc"
