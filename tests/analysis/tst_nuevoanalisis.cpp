// The analysis editor with real widgets: name proposals, scenarios added,
// modified and deleted through the scenario dialog, the analysis row stored
// with its first scenario, edits of a stored analysis, and the chart button.

#include "DatosEscenarios.h"
#include "Fixture.h"
#include "Respondedor.h"
#include "analysis/ui/GrillaFilaActual.h"
#include "analysis/ui/GrupoOpciones.h"
#include "analysis/ui/UEscenario.h"
#include "analysis/ui/UEscenarioNucleo.h"
#include "analysis/ui/UEscenarioPaisaje.h"
#include "analysis/ui/UNuevoAnalisis.h"
#include "analysis/ui/mapimg.h"
#include "charts/ui/UGrafico.h"
#include "store/Consulta.h"
#include "store/Error.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

namespace {

// The message box text expected each time the scenario dialog refuses a name.
const QString kRepetido = QStringLiteral("El nombre del escenario no puede estar vacío o repetido.");

// Picks an item by keys, as a user would: Home goes to the first item, then Down is pressed indice
// times, so indice 0 presses only Home. The combo needs focus for the keys to reach it.
void Elegir(QComboBox *combo, int indice)
{
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < indice; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
}

// Moves to the point before clicking, so the map gets the move a real pointer would give before
// its press.
void ClicEnMapa(TMapImage *mapa, QPoint punto)
{
    QTest::mouseMove(mapa, punto);
    QTest::mouseClick(mapa, Qt::LeftButton, {}, punto);
}

// Completes the dialog through what the map windows hand back, then accepts.
void CompletarYAceptar(TFEscenario *d, int serie = 100)
{
    // Without opening the map windows, this sets nucleus 1 and the given series on toposequence
    // 10: position 0 for the default series 100, position 1 for any other. It then picks the first
    // cultivar and the first water condition, and Button2 accepts.
    d->TomarNucleo(1);
    d->TomarSerie(serie, 10, serie == 100 ? 0 : 1, QStringLiteral("Loma alta"));
    Elegir(d->CBCultivares, 0);
    Elegir(d->CBCondHidrica, 0);
    QTest::mouseClick(d->Button2, Qt::LeftButton);
}

// Returns the texts of one column, top to bottom; every row must have an item in that column.
QStringList Columna(const QTableWidget *g, int columna)
{
    QStringList textos;
    for (int f = 0; f < g->rowCount(); ++f)
        textos.append(g->item(f, columna)->text());
    return textos;
}

// Returns the first row of the query's result, or an empty list when there are no rows.
QVariantList Fila(store::Database &db, const QString &sql, const QVariantList &valores = {})
{
    store::Consulta q(db);
    store::AbrirConsulta(q, sql, valores);
    return q.isEmpty() ? QVariantList() : q.rows().first();
}

// Two stored analyses; the first has two scenarios, the newest one being
// "Escenario 2" (Sur, series Rojas at position 1, Baguette, dry, modifiers 1-2-1).
const QString kDosEscenarios = QStringLiteral(R"sql(
INSERT INTO Analisis (AnalisisID, AnalisisNombre, AnalisisObservaciones) VALUES
  (1, 'Lote 4', 'Primera línea' || char(13) || char(10) || 'segunda' || char(13) || char(10)),
  (2, 'Otro', NULL);
INSERT INTO Escenarios (EscenarioID, EscenarioAnalisisID, EscenarioNombre, EscenarioNucleoID, EscenarioCultivarID,
  EscenarioToposecuenciaID, EscenarioPosicionEnTopo, EscenarioSerieCodigo, EscenarioCondicionHidrica,
  EscenarioModEnfermedad, EscenarioModFosforo, EscenarioModAzufre, EscenarioFechaSiembra) VALUES
  (1, 1, 'Escenario 1', 1, 2, 10, 0, 100, 1, 0, 0, 0, '01/07'),
  (2, 1, 'Escenario 2', 2, 1, 10, 1, 200, 3, 1, 2, 1, '10/06'),
  (3, 2, 'Escenario X', 1, 2, 10, 0, 100, 0, 4, 0, 0, '');
)sql");

} // namespace

// Each test builds its own BaseDePrueba from the reference SQL plus its own rows. Modal windows
// are handled through Guion: luego<T> queues one callback per expected window of type T, in order.
// completo and inesperadas then tell whether each callback ran and which windows came with none
// queued. Respondedor collects each message box shown, with its text, title, icon and buttons;
// responder queues the answers to give.
class TestNuevoAnalisis : public QObject {
    Q_OBJECT

private slots:
    void nombrePropuesto_data();
    void nombrePropuesto();
    void primerEscenarioGuardaElAnalisis();
    void primerEscenarioQueFallaNoDejaElAnalisis();
    void sinIdentificadoresLibresSeInforma();
    void siguienteEscenarioCopiaElUltimo();
    void nombreRepetidoSeRechaza();
    void cancelarTrasElRechazoNoGuarda();
    void fechaElegidaSigueTrasElRechazo();
    void modificarEscenario();
    void borrarEscenario();
    void textosDeLaGrilla();
    void grillaSinTextosCortados();
    void filaActualResaltada();
    void edicionGuardaAlSalirDelCampo();
    void salirAunqueNoSePuedaGuardar_data();
    void salirAunqueNoSePuedaGuardar();
    void observacionesSinCambiosNoSeGuardan_data();
    void observacionesSinCambiosNoSeGuardan();
    void nuevoAnalisisGuardadoSeEdita();
    void graficoSinEscenarios();
    void graficoAbreLaVentana();
};

void TestNuevoAnalisis::nombrePropuesto_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("nombre");

    // An empty store proposes "Análisis 1".
    QTest::newRow("vacia") << QString() << "Análisis 1";
    // The proposal here is 5 even though a stored analysis already has that name: the number does
    // not skip past names in use.
    QTest::newRow("cuatro guardados")
        << "INSERT INTO Analisis (AnalisisNombre) VALUES ('a'), ('b'), ('Análisis 5'), ('d');"
        << "Análisis 5";
}

void TestNuevoAnalisis::nombrePropuesto()
{
    QFETCH(QString, sql);
    QFETCH(QString, nombre);
    // The store holds only the reference data plus the row's inserts. The count is taken so the
    // cancel can be checked to store nothing.
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + sql);
    const int antes = Cantidad(base.db, QStringLiteral("Analisis"));

    TFNuevoAnalisis editor(base.db, base.estado);
    Guion guion;
    // exec below runs the dialog's own loop, so the checks and the cancel click happen from this
    // callback while the dialog is open.
    guion.luego<TFNuevoAnalisis>([&nombre](TFNuevoAnalisis *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("Análisis"));
        QCOMPARE(w->ENombreAnalisis->text(), nombre);
        // Focus can only be checked when the window is active, which the test platform may not
        // grant.
        QVERIFY(w->ENombreAnalisis->hasFocus() || !w->isActiveWindow());
        QCOMPARE(w->dbgEscenarios->rowCount(), 0);
        for (QPushButton *b : { w->BGrafico, w->BAgregar, w->BModificar, w->BBorrar })
            QVERIFY(b->isEnabled());
        QTest::mouseClick(w->BCancelar, Qt::LeftButton);
    });
    // Cancelling rejects the dialog, and AnalisisID stays 0 because nothing was stored.
    QCOMPARE(editor.exec(), int(QDialog::Rejected));
    QVERIFY(guion.completo());
    QCOMPARE(Cantidad(base.db, QStringLiteral("Analisis")), antes);
    QCOMPARE(editor.AnalisisID, 0);
}

void TestNuevoAnalisis::primerEscenarioGuardaElAnalisis()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias());
    CrearMapas(base.carpeta());
    Respondedor respuestas;
    TFNuevoAnalisis editor(base.db, base.estado);
    editor.show();
    const QString nombre = QStringLiteral("Lote \"La Ñata\"; 'sur'");
    // The name has quotes, a semicolon and Ñ, so the stored text can be checked to come back
    // unchanged.
    editor.ENombreAnalisis->setText(nombre);
    editor.MObservaciones->setPlainText(QStringLiteral("Suelo 'arcilloso'; \"húmedo\"\nsegunda línea"));

    Guion guion;
    // Callbacks are queued in the order the windows open: the scenario dialog, then the two map
    // windows its buttons open in turn. Each map window's callback runs while the dialog's click
    // on that button is still being handled.
    guion
        .luego<TFEscenario>([](TFEscenario *d) {
            QCOMPARE(d->ENombreEscenario->text(), QStringLiteral("Escenario 1"));
            QCOMPARE(d->NucleoID, 0);
            // Two cultivars are listed by name. "Alfa ciclo largo" (stored ID 2) comes first, so
            // index 1 later picks cultivar ID 1.
            QCOMPARE(d->CBCultivares->count(), 2);
            QCOMPARE(d->CBCultivares->itemText(0), QStringLiteral("Alfa ciclo largo")); // by CultivarNombre
            QCOMPARE(d->CBCultivares->currentIndex(), -1);
            QCOMPARE(d->CBCondHidrica->currentIndex(), -1);
            QTest::mouseClick(d->Button3, Qt::LeftButton); // the region map
            QTest::mouseClick(d->BSeleccionarSerie, Qt::LeftButton); // the nucleus map
            // Index 1 of each list gives cultivar ID 1, water condition code 2 and date "01/07".
            // The radio groups give disease 2, phosphorus 1 and sulphur 1, as the stored row below
            // shows.
            Elegir(d->CBCultivares, 1);
            Elegir(d->CBCondHidrica, 1);
            Elegir(d->cbFecha, 1);
            d->RGEnfermedades->boton(2)->click();
            d->RGFosforo->boton(1)->click();
            d->RGAzufre->boton(1)->click();
            QTest::mouseClick(d->Button2, Qt::LeftButton);
        })
        .luego<TFEscenarioNucleo>([](TFEscenarioNucleo *w) {
            // Clicking (50,50) here and on the landscape maps gives nucleus 1, then series 100 on
            // toposequence 10 at position 0.
            ClicEnMapa(w->imgMapa, { 50, 50 });
        })
        .luego<TFEscenarioPaisaje>([](TFEscenarioPaisaje *w) {
            ClicEnMapa(w->mapa, { 50, 50 });
            ClicEnMapa(w->mapaPerfil, { 50, 50 });
            QTest::mouseClick(w->Button2, Qt::LeftButton);
        });
    QTest::mouseClick(editor.BAgregar, Qt::LeftButton);
    // inesperadas lists windows that opened with no callback queued; their names are joined into
    // the failure message.
    QVERIFY2(guion.completo() && guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));
    // No message box was shown along the way.
    QVERIFY(respuestas.pedidos().isEmpty());

    QCOMPARE(Cantidad(base.db, QStringLiteral("Analisis")), 1);
    const QVariantList analisis
        = Fila(base.db, QStringLiteral("SELECT AnalisisID, AnalisisNombre, AnalisisObservaciones FROM Analisis"));
    QCOMPARE(editor.AnalisisID, analisis.at(0).toInt());
    QCOMPARE(analisis.at(1).toString(), nombre);
    // Line ends are stored as CR LF and a final CR LF is added: the memo's "\n" becomes "\r\n",
    // and one more follows "línea".
    QCOMPARE(analisis.at(2).toString(), QStringLiteral("Suelo 'arcilloso'; \"húmedo\"\r\nsegunda línea\r\n"));

    const QVariantList e = Fila(base.db,
        QStringLiteral(
            "SELECT EscenarioAnalisisID, EscenarioNombre, EscenarioNucleoID, EscenarioSerieCodigo, "
            "EscenarioToposecuenciaID, EscenarioPosicionEnTopo, EscenarioCultivarID, EscenarioCondicionHidrica, "
            "EscenarioModEnfermedad, EscenarioModFosforo, EscenarioModAzufre, EscenarioFechaSiembra FROM Escenarios"));
    // EscenarioAnalisisID is the ID just given to the analysis, which the window now holds in
    // AnalisisID.
    QCOMPARE(e,
        (QVariantList {
            editor.AnalisisID, QStringLiteral("Escenario 1"), 1, 100, 10, 0, 1, 2, 2, 1, 1, QStringLiteral("01/07") }));
    QVERIFY(editor.Edicion); // stored: edited from now on as a stored analysis

    // The grid shows texts, not codes: nucleus 1 as "Norte", cultivar 1 as "Baguette 11" and water
    // code 2 as "Moderadamente húmedo".
    QCOMPARE(editor.dbgEscenarios->rowCount(), 1);
    QStringList fila;
    for (int c : { TFNuevoAnalisis::colNombre, TFNuevoAnalisis::colNucleo, TFNuevoAnalisis::colUnidadPaisaje,
             TFNuevoAnalisis::colSerie, TFNuevoAnalisis::colCultivar, TFNuevoAnalisis::colCondicionHidrica })
        fila.append(editor.dbgEscenarios->item(0, c)->text());
    QCOMPARE(fila,
        (QStringList { "Escenario 1", "Norte", "Loma alta", "Pergamino", "Baguette 11", "Moderadamente húmedo" }));
}

void TestNuevoAnalisis::primerEscenarioQueFallaNoDejaElAnalisis()
{
    // The store takes the analysis row, then refuses the scenario row: the
    // two are stored together or not at all.
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + QStringLiteral(R"sql(
CREATE TRIGGER sin_lugar BEFORE INSERT ON Escenarios BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;
)sql"));
    CrearMapas(base.carpeta());
    Respondedor respuestas;
    TFNuevoAnalisis editor(base.db, base.estado);
    editor.show();
    {
        Guion guion;
        guion.luego<TFEscenario>([](TFEscenario *d) { CompletarYAceptar(d); });
        // The add handler is called directly, not through a click, so the store::ErrorBD it throws
        // reaches QVERIFY_THROWS_EXCEPTION here.
        QVERIFY_THROWS_EXCEPTION(store::ErrorBD, editor.AdvSmoothButton4Click());
        QVERIFY2(guion.completo() && guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));
    }
    // Neither row is left, and the window keeps no ID and no grid row from the failed attempt.
    QCOMPARE(Cantidad(base.db, QStringLiteral("Analisis")), 0);
    QCOMPARE(Cantidad(base.db, QStringLiteral("Escenarios")), 0);
    QCOMPARE(editor.AnalisisID, 0);
    QCOMPARE(editor.dbgEscenarios->rowCount(), 0);

    // Once the store takes it, the same window stores both.
    base.db.EjecutarConsulta(QStringLiteral("DROP TRIGGER sin_lugar"));
    Guion otra;
    otra.luego<TFEscenario>([](TFEscenario *d) { CompletarYAceptar(d); });
    // The same window and handler now store the analysis and its scenario, and the window takes
    // the new ID.
    editor.AdvSmoothButton4Click();
    QVERIFY(otra.completo());
    QCOMPARE(Cantidad(base.db, QStringLiteral("Analisis")), 1);
    QCOMPARE(Cantidad(base.db, QStringLiteral("Escenarios")), 1);
    QVERIFY(editor.AnalisisID != 0);
}

void TestNuevoAnalisis::sinIdentificadoresLibresSeInforma()
{
    // A store that has given out every number the windows hold: the new
    // analysis would be 2147483648, read back as -2147483648. The user hears
    // why, and nothing is stored.
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia,
        SqlReferencias() + QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES ('Analisis', 2147483647);"));
    CrearMapas(base.carpeta());
    Respondedor respuestas;
    TFNuevoAnalisis editor(base.db, base.estado);
    editor.show();
    Guion guion;
    guion.luego<TFEscenario>([](TFEscenario *d) { CompletarYAceptar(d); });
    QTest::mouseClick(editor.BAgregar, Qt::LeftButton);
    QVERIFY2(guion.completo() && guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));
    // Exactly one message is shown: critical, naming the ID and saying no more analyses are
    // accepted.
    QCOMPARE(respuestas.pedidos().size(), 1);
    const ui::Pedido &error = respuestas.pedidos().first();
    QCOMPARE(error.icono, QMessageBox::Critical);
    QVERIFY2(error.texto.contains(QStringLiteral("no admite más análisis"))
            && error.texto.contains(QStringLiteral("2147483648")),
        qPrintable(error.texto));
    // Nothing is stored and the window's ID is unchanged.
    QCOMPARE(Cantidad(base.db, QStringLiteral("Analisis")), 0);
    QCOMPARE(Cantidad(base.db, QStringLiteral("Escenarios")), 0);
    QCOMPARE(editor.AnalisisID, 0);
}

void TestNuevoAnalisis::siguienteEscenarioCopiaElUltimo()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kDosEscenarios);
    TFNuevoAnalisis editor(base.db, base.estado);
    // Loads stored analysis 1 with its two scenarios into the grid; the empty third argument is
    // the observations.
    editor.EditarAnalisis(1, QStringLiteral("Lote 4"), {});
    editor.show();
    QCOMPARE(Columna(editor.dbgEscenarios, TFNuevoAnalisis::colNombre), (QStringList { "Escenario 1", "Escenario 2" }));

    Guion guion;
    guion.luego<TFEscenario>([](TFEscenario *d) {
        // The dialog is preset from the last scenario, "Escenario 2", except for its date. The
        // proposed name takes the next number, 3, after two rows.
        QCOMPARE(d->ENombreEscenario->text(), QStringLiteral("Escenario 3"));
        QCOMPARE(d->NucleoID, 2);
        QCOMPARE(d->SerieCodigo, 200);
        QCOMPARE(d->ToposecuenciaID, 10);
        QCOMPARE(d->PosicionEnTopo, 1);
        QCOMPARE(d->CBCultivares->currentText(), QStringLiteral("Baguette 11"));
        QCOMPARE(d->CBCondHidrica->currentText(), QStringLiteral("Seco"));
        QCOMPARE(d->RGEnfermedades->itemIndex(), 1);
        QCOMPARE(d->RGFosforo->itemIndex(), 2);
        QCOMPARE(d->RGAzufre->itemIndex(), 1);
        QCOMPARE(d->cbFecha->currentIndex(), -1); // the date is not copied
        // The series is shown by name in the panel title.
        QCOMPARE(d->panSerie->title(), QStringLiteral("Serie: Rojas"));
        // Button1 cancels, so the store keeps its three scenarios.
        QTest::mouseClick(d->Button1, Qt::LeftButton);
    });
    QTest::mouseClick(editor.BAgregar, Qt::LeftButton);
    QVERIFY(guion.completo());
    QCOMPARE(Cantidad(base.db, QStringLiteral("Escenarios")), 3);
}

void TestNuevoAnalisis::nombreRepetidoSeRechaza()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kDosEscenarios);
    Respondedor respuestas;
    TFNuevoAnalisis editor(base.db, base.estado);
    editor.EditarAnalisis(1, QStringLiteral("Lote 4"), {});
    editor.show();
    // Row 0 is made current so the delete takes "Escenario 1".
    editor.dbgEscenarios->setCurrentCell(0, 0);
    QTest::mouseClick(editor.BBorrar, Qt::LeftButton); // "Escenario 1" goes
    QCOMPARE(Columna(editor.dbgEscenarios, 0), QStringList { "Escenario 2" });

    int mostrado = 0;
    Guion guion;
    guion
        .luego<TFEscenario>([&mostrado](TFEscenario *d) {
            ++mostrado;
            QCOMPARE(d->ENombreEscenario->text(), QStringLiteral("Escenario 2"));
            QTest::mouseClick(d->Button2, Qt::LeftButton);
        })
        .luego<TFEscenario>([&mostrado](TFEscenario *d) {
            ++mostrado;
            // Names are compared without regard to case, so this is refused too.
            d->ENombreEscenario->setText(QStringLiteral("escenario 2")); // still the same name
            QTest::mouseClick(d->Button2, Qt::LeftButton);
        })
        .luego<TFEscenario>([&mostrado](TFEscenario *d) {
            ++mostrado;
            // An empty name is refused with the same message.
            d->ENombreEscenario->clear();
            QTest::mouseClick(d->Button2, Qt::LeftButton);
        })
        .luego<TFEscenario>([&mostrado](TFEscenario *d) {
            ++mostrado;
            // A name differing in one character is accepted, and no further dialog opens.
            d->ENombreEscenario->setText(QStringLiteral("Escenario_2"));
            QTest::mouseClick(d->Button2, Qt::LeftButton);
        });
    QTest::mouseClick(editor.BAgregar, Qt::LeftButton);
    QVERIFY2(guion.completo() && guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));
    QCOMPARE(mostrado, 4);
    // The first text is the delete's confirmation, followed by one refusal per rejected name.
    QCOMPARE(respuestas.textos(),
        (QStringList {
            QStringLiteral("¿Realmente desea borrar el escenario seleccionado?"), kRepetido, kRepetido, kRepetido }));
    QCOMPARE(respuestas.pedidos().at(1).titulo, QStringLiteral("Atención"));
    QCOMPARE(respuestas.pedidos().at(1).icono, QMessageBox::Information);
    QCOMPARE(Columna(editor.dbgEscenarios, 0), (QStringList { "Escenario 2", "Escenario_2" }));
    // The added row becomes the current one.
    QCOMPARE(editor.dbgEscenarios->currentRow(), 1); // on the new row
}

void TestNuevoAnalisis::cancelarTrasElRechazoNoGuarda()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kDosEscenarios);
    Respondedor respuestas;
    TFNuevoAnalisis editor(base.db, base.estado);
    editor.EditarAnalisis(1, QStringLiteral("Lote 4"), {});
    editor.show();
    Guion guion;
    guion
        .luego<TFEscenario>([](TFEscenario *d) {
            // This is the name of an existing scenario of the same analysis, so it is refused and
            // the dialog reopens.
            d->ENombreEscenario->setText(QStringLiteral("Escenario 1"));
            QTest::mouseClick(d->Button2, Qt::LeftButton);
        })
        .luego<TFEscenario>([](TFEscenario *d) { QTest::keyClick(d->ENombreEscenario, Qt::Key_Escape); });
    QTest::mouseClick(editor.BAgregar, Qt::LeftButton);
    QVERIFY(guion.completo());
    QCOMPARE(respuestas.textos(), QStringList { kRepetido });
    QCOMPARE(Cantidad(base.db, QStringLiteral("Escenarios")), 3);
}

void TestNuevoAnalisis::fechaElegidaSigueTrasElRechazo()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kDosEscenarios);
    Respondedor respuestas;
    TFNuevoAnalisis editor(base.db, base.estado);
    // Analysis 2 holds only "Escenario X", which presets the dialog.
    editor.EditarAnalisis(2, QStringLiteral("Otro"), {});
    editor.show();
    QString fechaAlVolver;
    Guion guion;
    guion
        .luego<TFEscenario>([](TFEscenario *d) {
            // Preset from "Escenario X" (Norte, Pergamino), which has no date.
            QCOMPARE(d->cbFecha->currentIndex(), -1);
            Elegir(d->cbFecha, 1);
            // The preset's water condition 0 is outside the list, so one is picked here.
            Elegir(d->CBCondHidrica, 0);
            d->ENombreEscenario->setText(QStringLiteral("Escenario X")); // refused: repeated
            QTest::mouseClick(d->Button2, Qt::LeftButton);
        })
        .luego<TFEscenario>([&fechaAlVolver](TFEscenario *d) {
            // The date is read in the reopened dialog before anything else is changed there.
            fechaAlVolver = d->cbFecha->currentText();
            d->ENombreEscenario->setText(QStringLiteral("Escenario Y")); // only the name is mended
            QTest::mouseClick(d->Button2, Qt::LeftButton);
        });
    QTest::mouseClick(editor.BAgregar, Qt::LeftButton);
    QVERIFY2(guion.completo() && guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));
    QCOMPARE(respuestas.textos(), QStringList { kRepetido });
    // The reopened dialog keeps the date chosen before the refusal, item 1 ("01/07"), rather than
    // the preset's empty date, and that date is stored with the new name.
    QCOMPARE(fechaAlVolver, QStringLiteral("01/07"));
    QCOMPARE(Fila(base.db, QStringLiteral("SELECT EscenarioFechaSiembra FROM Escenarios WHERE EscenarioNombre = ?"),
                 { QStringLiteral("Escenario Y") }),
        QVariantList { QStringLiteral("01/07") });
}

void TestNuevoAnalisis::modificarEscenario()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kDosEscenarios);
    Respondedor respuestas;
    TFNuevoAnalisis editor(base.db, base.estado);
    editor.EditarAnalisis(1, QStringLiteral("Lote 4"), {});
    editor.show();
    // Row 0 is current, so the dialog edits EscenarioID 1.
    editor.dbgEscenarios->setCurrentCell(0, 0);

    Guion guion;
    guion
        .luego<TFEscenario>([](TFEscenario *d) {
            QCOMPARE(d->ENombreEscenario->text(), QStringLiteral("Escenario 1"));
            // Both the dialog's fecha field and the date list show the stored date.
            QCOMPARE(d->fecha, QStringLiteral("01/07"));
            QCOMPARE(d->cbFecha->currentText(), QStringLiteral("01/07"));
            QCOMPARE(d->CBCultivares->currentText(), QStringLiteral("Alfa ciclo largo"));
            // Stored water condition 1 shows as index 0, because the list index is the code minus
            // 1.
            QCOMPARE(d->CBCondHidrica->currentIndex(), 0);
            // Renamed to a name of another scenario of the analysis: refused.
            d->ENombreEscenario->setText(QStringLiteral("ESCENARIO 2"));
            // "ESCENARIO 2" matches the other row's name when case is ignored, so it is refused.
            QTest::mouseClick(d->Button2, Qt::LeftButton);
        })
        .luego<TFEscenario>([](TFEscenario *d) {
            // The name of a scenario of another analysis is free here.
            d->ENombreEscenario->setText(QStringLiteral("Escenario X"));
            // Water index 2 gives code 3 and date index 0 gives "15/06", as the stored row below
            // shows.
            Elegir(d->CBCondHidrica, 2);
            d->RGAzufre->boton(1)->click();
            Elegir(d->cbFecha, 0);
            QTest::mouseClick(d->Button2, Qt::LeftButton);
        })
        .luego<TFEscenario>([](TFEscenario *d) {
            // Kept its own name: accepted.
            QCOMPARE(d->ENombreEscenario->text(), QStringLiteral("Escenario X"));
            QTest::mouseClick(d->Button2, Qt::LeftButton);
        });
    // The first click runs the first two callbacks: the refused dialog and its reopened copy. The
    // second click, on the same row, runs the third.
    QTest::mouseClick(editor.BModificar, Qt::LeftButton);
    QTest::mouseClick(editor.BModificar, Qt::LeftButton);
    QVERIFY2(guion.completo() && guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));
    QCOMPARE(respuestas.textos(), QStringList { kRepetido });

    const QVariantList e = Fila(base.db,
        QStringLiteral("SELECT EscenarioAnalisisID, EscenarioNombre, EscenarioCondicionHidrica, EscenarioModAzufre, "
                       "EscenarioFechaSiembra, EscenarioCultivarID FROM Escenarios WHERE EscenarioID = 1"));
    // Cultivar 2 is kept because it was not touched.
    QCOMPARE(e, (QVariantList { 1, QStringLiteral("Escenario X"), 3, 1, QStringLiteral("15/06"), 2 }));
    QCOMPARE(Columna(editor.dbgEscenarios, 0), (QStringList { "Escenario X", "Escenario 2" }));
    QCOMPARE(editor.dbgEscenarios->currentRow(), 0);
    // Water code 3 reads "Seco" in the grid.
    QCOMPARE(editor.dbgEscenarios->item(0, TFNuevoAnalisis::colCondicionHidrica)->text(), QStringLiteral("Seco"));
}

void TestNuevoAnalisis::borrarEscenario()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kDosEscenarios);
    Respondedor respuestas;
    // Answers are used in order: No for the first delete, Yes for the second.
    respuestas.responder(QMessageBox::No);
    respuestas.responder(QMessageBox::Yes);
    TFNuevoAnalisis editor(base.db, base.estado);
    editor.EditarAnalisis(1, QStringLiteral("Lote 4"), {});
    editor.show();
    // Row 1 is current: EscenarioID 2, "Escenario 2".
    editor.dbgEscenarios->setCurrentCell(1, 0);

    QTest::mouseClick(editor.BBorrar, Qt::LeftButton);
    // The first delete was answered No, so nothing was deleted.
    QCOMPARE(Cantidad(base.db, QStringLiteral("Escenarios")), 3);
    QCOMPARE(respuestas.pedidos().at(0).icono, QMessageBox::Question);
    QCOMPARE(respuestas.pedidos().at(0).titulo, QStringLiteral("Atención"));
    QCOMPARE(respuestas.pedidos().at(0).botones, QMessageBox::Yes | QMessageBox::No);

    QTest::mouseClick(editor.BBorrar, Qt::LeftButton);
    QCOMPARE(Columna(editor.dbgEscenarios, 0), QStringList { "Escenario 1" });
    // Only the chosen scenario goes; analysis 2's scenario and both analyses remain.
    QVERIFY(!base.db.escalar(QStringLiteral("SELECT 1 FROM Escenarios WHERE EscenarioID = 2")).isValid());
    QVERIFY(base.db.escalar(QStringLiteral("SELECT 1 FROM Escenarios WHERE EscenarioID = 3")).isValid());
    QCOMPARE(Cantidad(base.db, QStringLiteral("Analisis")), 2);

    // With no scenario left the button asks nothing.
    respuestas.limpiar();
    // The first of these clicks still deletes "Escenario 1" after one question. The second finds
    // the grid empty and asks nothing.
    QTest::mouseClick(editor.BBorrar, Qt::LeftButton);
    QTest::mouseClick(editor.BBorrar, Qt::LeftButton);
    QCOMPARE(respuestas.pedidos().size(), 1);
    QCOMPARE(editor.dbgEscenarios->rowCount(), 0);
}

void TestNuevoAnalisis::textosDeLaGrilla()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kDosEscenarios);
    TFNuevoAnalisis editor(base.db, base.estado);
    // Analysis 2 has one scenario, "Escenario X", whose water condition 0 and disease 4 are
    // outside their lists.
    editor.EditarAnalisis(2, QStringLiteral("Otro"), {});
    editor.show();
    QTableWidget *g = editor.dbgEscenarios;
    QStringList titulos, visibles;
    for (int c = 0; c < g->columnCount(); ++c) {
        // All ten headers are read, including hidden columns.
        titulos.append(g->horizontalHeaderItem(c)->text());
        if (!g->isColumnHidden(c))
            visibles.append(titulos.last());
    }
    QCOMPARE(titulos,
        (QStringList { "Nombre", "Núcleo", "Unidad de paisaje", "Serie", "Cultivar", "Condicion hídrica",
            "Mod. Enfermedad", "Mod. Fósforo", "Mod. Azufre", "Modificadores" }));
    // The three single-modifier columns are hidden, and "Modificadores" shows the three together.
    QCOMPARE(visibles,
        (QStringList {
            "Nombre", "Núcleo", "Unidad de paisaje", "Serie", "Cultivar", "Condicion hídrica", "Modificadores" }));
    QCOMPARE(g->rowCount(), 1);
    // Water condition 0 and disease 4 are outside their sets: empty texts.
    QCOMPARE(g->item(0, TFNuevoAnalisis::colCondicionHidrica)->text(), QString());
    QCOMPARE(g->item(0, TFNuevoAnalisis::colModEnfermedad)->text(), QString());
    // Phosphorus code 0 has its own text.
    QCOMPARE(g->item(0, TFNuevoAnalisis::colModFosforo)->text(), QStringLiteral("mayor a 15 ppm"));
    QCOMPARE(g->item(0, TFNuevoAnalisis::colModificadores)->text(), QString());
    QCOMPARE(g->item(0, TFNuevoAnalisis::colSerie)->text(), QStringLiteral("Pergamino"));

    TFNuevoAnalisis otro(base.db, base.estado);
    otro.EditarAnalisis(1, QStringLiteral("Lote 4"), {});
    otro.show();
    // Escenario 2's modifiers 1, 2 and 1 read as one text, and its nucleus 2 reads "Sur".
    QCOMPARE(otro.dbgEscenarios->item(1, TFNuevoAnalisis::colModificadores)->text(),
        QStringLiteral("Leves, P bajo, S deteriorado"));
    QCOMPARE(otro.dbgEscenarios->item(1, TFNuevoAnalisis::colNucleo)->text(), QStringLiteral("Sur"));
}

void TestNuevoAnalisis::grillaSinTextosCortados()
{
    // The longest texts of the installed data: a cultivar's description and
    // the modifiers' detail.
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kDosEscenarios + QStringLiteral(R"sql(
UPDATE Cultivares SET CultivarDescripcion = 'Tero 17 - ciclo corto, alta calidad panadera' WHERE CultivarID = 1;
UPDATE DetalleModificadores SET Descripcion =
  'Ataques leves de enfermedades; fósforo menor a 10 ppm; azufre con deterioro' WHERE CodigoEnfermedad = 1;
)sql"));
    TFNuevoAnalisis editor(base.db, base.estado);
    editor.EditarAnalisis(1, QStringLiteral("Lote 4"), {});
    editor.show();
    // Column widths and row heights are final only once the window is laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTableWidget *g = editor.dbgEscenarios;
    QCOMPARE(g->item(1, TFNuevoAnalisis::colCultivar)->text(),
        QStringLiteral("Tero 17 - ciclo corto, alta calidad panadera"));
    // Every shown column within the grid, "Modificadores" included.
    int ancho = 0;
    // Adds up the widths of the shown columns. The sum must fit the viewport, which leaves the
    // horizontal scroll bar with nothing to scroll.
    for (int c = 0; c < TFNuevoAnalisis::kColumnas; ++c)
        if (!g->isColumnHidden(c))
            ancho += g->columnWidth(c);
    QVERIFY2(
        ancho <= g->viewport()->width(), qPrintable(QStringLiteral("%1 > %2").arg(ancho).arg(g->viewport()->width())));
    QCOMPARE(g->horizontalScrollBar()->maximum(), 0);
    // Each text fits its cell: a long one takes more lines of its row.
    const QFontMetrics letra(g->font());
    for (int f = 0; f < g->rowCount(); ++f)
        for (int c = 0; c < TFNuevoAnalisis::kColumnas; ++c) {
            if (g->isColumnHidden(c))
                continue;
            // The cell's width less 8 for margins, and a height large enough not to limit the
            // wrapped text.
            const QRect celda(0, 0, g->columnWidth(c) - 8, 10000);
            // With TextWordWrap, boundingRect wraps the text to the cell's width and reports the
            // width and height it needs.
            const QRect necesita = letra.boundingRect(celda, Qt::TextWordWrap, g->item(f, c)->text());
            QVERIFY2(necesita.width() <= celda.width() && necesita.height() <= g->rowHeight(f),
                qPrintable(QStringLiteral("%1: %2x%3 en %4x%5")
                               .arg(g->item(f, c)->text())
                               .arg(necesita.width())
                               .arg(necesita.height())
                               .arg(celda.width())
                               .arg(g->rowHeight(f))));
        }
    // The window itself fits the screen's available width.
    QVERIFY(editor.width() <= editor.screen()->availableGeometry().width());
}

void TestNuevoAnalisis::filaActualResaltada()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kDosEscenarios);
    TFNuevoAnalisis editor(base.db, base.estado);
    editor.EditarAnalisis(1, QStringLiteral("Lote 4"), {});
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor)); // laid out: the last column takes the grid's width
    QTableWidget *g = editor.dbgEscenarios;
    // Row 1 is current, with the name column as the current cell.
    g->setCurrentCell(1, TFNuevoAnalisis::colNombre);

    auto colorEn = [g](int fila, int columna) {
        const QImage imagen = g->viewport()->grab().toImage();
        const QRect celda = g->visualRect(g->model()->index(fila, columna));
        // Samples 3 pixels in from the cell's top-left corner, inside the cell's fill.
        return QColor(imagen.pixel(celda.topLeft() + QPoint(3, 3)));
    };
    // The rest of the current row is filled with this colour, up to "Modificadores" at the right.
    QCOMPARE(colorEn(1, TFNuevoAnalisis::colNucleo), QColor(0xA6, 0xCA, 0xF0));
    QCOMPARE(colorEn(1, TFNuevoAnalisis::colModificadores), QColor(0xA6, 0xCA, 0xF0));
    QVERIFY(colorEn(0, TFNuevoAnalisis::colNucleo) != QColor(0xA6, 0xCA, 0xF0));
    // The current cell itself is drawn highlighted.
    QVERIFY(colorEn(1, TFNuevoAnalisis::colNombre) != QColor(0xA6, 0xCA, 0xF0));
    // The vertical header marks the current row with a triangle and leaves the other rows blank.
    QCOMPARE(g->verticalHeaderItem(1)->text(), QStringLiteral("\u25B6"));
    QCOMPARE(g->verticalHeaderItem(0)->text(), QString());

    g->setCurrentCell(0, TFNuevoAnalisis::colSerie);
    // Moving the current cell to row 0 moves the fill. Row 0's name cell, no longer the current
    // cell, now has the row colour.
    QCOMPARE(colorEn(0, TFNuevoAnalisis::colNombre), QColor(0xA6, 0xCA, 0xF0));
    QVERIFY(colorEn(1, TFNuevoAnalisis::colNucleo) != QColor(0xA6, 0xCA, 0xF0));
    // Row 0 holds EscenarioID 1.
    QCOMPARE(editor.EscenarioActual(), 1);
}

void TestNuevoAnalisis::edicionGuardaAlSalirDelCampo()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kDosEscenarios);
    TFNuevoAnalisis editor(base.db, base.estado);
    const QString obsGuardadas
        = Fila(base.db, QStringLiteral("SELECT AnalisisObservaciones FROM Analisis WHERE AnalisisID = 1"))
              .at(0)
              .toString();
    // Loaded with the stored observations, which end in CR LF. The memo shows them with "\n" and
    // no final line end.
    editor.EditarAnalisis(1, QStringLiteral("Lote 4"), obsGuardadas);
    editor.show();
    editor.activateWindow();
    // Focus changes, and the saves made on leaving a field, need the window to be active.
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    auto guardado = [&base](const char *columna) {
        return Fila(base.db, QStringLiteral("SELECT %1 FROM Analisis WHERE AnalisisID = 1").arg(QLatin1String(columna)))
            .at(0)
            .toString();
    };
    QCOMPARE(editor.ENombreAnalisis->text(), QStringLiteral("Lote 4"));
    QCOMPARE(editor.MObservaciones->toPlainText(), QStringLiteral("Primera línea\nsegunda"));

    // Leaving the fields unchanged writes nothing.
    editor.ENombreAnalisis->setFocus();
    editor.MObservaciones->setFocus();
    editor.dbgEscenarios->setFocus();
    // Leaving the memo unchanged does not rewrite the stored text, which keeps its CR LF ends.
    QCOMPARE(guardado("AnalisisObservaciones"), obsGuardadas);

    // An empty name disables the scenario and chart buttons and stores nothing.
    editor.ENombreAnalisis->setFocus();
    QTest::keyClick(editor.ENombreAnalisis, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor.ENombreAnalisis, Qt::Key_Delete);
    for (QPushButton *b : { editor.BGrafico, editor.BAgregar, editor.BModificar, editor.BBorrar })
        QVERIFY(!b->isEnabled());
    // Cancel stays enabled so the window can still be left.
    QVERIFY(editor.BCancelar->isEnabled());
    editor.MObservaciones->setFocus();
    // Leaving the emptied name stores nothing.
    QCOMPARE(guardado("AnalisisNombre"), QStringLiteral("Lote 4"));

    editor.ENombreAnalisis->setFocus();
    QTest::keyClicks(editor.ENombreAnalisis, QStringLiteral("Lote 4 'bis'; "));
    // The ñ is sent as a key event carrying the text, with Key_unknown as the key.
    QTest::sendKeyEvent(QTest::Click, editor.ENombreAnalisis, Qt::Key_unknown, QStringLiteral("ñ"), Qt::NoModifier);
    // A non-empty name enables the buttons again.
    QVERIFY(editor.BAgregar->isEnabled());
    QCOMPARE(guardado("AnalisisNombre"), QStringLiteral("Lote 4")); // not until the field is left
    editor.MObservaciones->setFocus();
    QCOMPARE(guardado("AnalisisNombre"), QStringLiteral("Lote 4 'bis'; ñ"));

    editor.MObservaciones->setPlainText(QStringLiteral("Nueva \"nota\";\notra"));
    editor.dbgEscenarios->setFocus();
    // The memo's text is stored with CR LF line ends plus a final CR LF.
    QCOMPARE(guardado("AnalisisObservaciones"), QStringLiteral("Nueva \"nota\";\r\notra\r\n"));

    // Emptied observations are not stored.
    editor.MObservaciones->setFocus();
    editor.MObservaciones->clear();
    editor.dbgEscenarios->setFocus();
    QCOMPARE(guardado("AnalisisObservaciones"), QStringLiteral("Nueva \"nota\";\r\notra\r\n"));

    // Esc leaves the field being typed in as "Salir" does; after that,
    // leaving a field stores nothing.
    editor.ENombreAnalisis->setFocus();
    editor.ENombreAnalisis->setText(QStringLiteral("Tarde"));
    QTest::keyClick(editor.ENombreAnalisis, Qt::Key_Escape);
    // Escape closes the window and ends edit mode.
    QVERIFY(!editor.Edicion);
    QVERIFY(!editor.isVisible());
    // The name typed before Escape was stored as the window closed.
    QCOMPARE(guardado("AnalisisNombre"), QStringLiteral("Tarde"));
    editor.ENombreAnalisis->setText(QStringLiteral("Después"));
    // With Edicion off, calling the exit handler directly stores nothing.
    editor.ENombreAnalisisExit();
    QCOMPARE(guardado("AnalisisNombre"), QStringLiteral("Tarde"));
}

void TestNuevoAnalisis::salirAunqueNoSePuedaGuardar_data()
{
    QTest::addColumn<bool>("observaciones"); // the field left: the name or the observations
    QTest::newRow("nombre") << false;
    QTest::newRow("observaciones") << true;
}

// A store the user may read but not write: the changed field is left by a
// click on "Salir", whose write fails. The failure is told after the button
// is up, never in its way, then the user is asked whether to close and lose
// what was typed: "Sí" closes the window.
void TestNuevoAnalisis::salirAunqueNoSePuedaGuardar()
{
    QFETCH(bool, observaciones);
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kDosEscenarios);
    Respondedor respondedor;
    TFNuevoAnalisis editor(base.db, base.estado);
    editor.EditarAnalisis(1, QStringLiteral("Lote 4"), QStringLiteral("uno"));
    editor.show();
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    // SQLite now refuses every write on this connection, while reads still work.
    base.db.EjecutarConsulta(QStringLiteral("PRAGMA query_only = ON"));
    QWidget *campo = observaciones ? static_cast<QWidget *>(editor.MObservaciones) : editor.ENombreAnalisis;
    campo->setFocus();
    // Selects the field's text so the typed keys replace it.
    QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(campo, observaciones ? QStringLiteral("otra nota") : QStringLiteral("Lote 5"));
    // The click goes through the window, so the press moves focus off the field and the field's
    // save runs during the click.
    QTest::mouseClick(
        editor.windowHandle(), Qt::LeftButton, {}, editor.BCancelar->mapTo(&editor, editor.BCancelar->rect().center()));
    QVERIFY(!editor.isVisible());
    QCOMPARE(editor.result(), int(QDialog::Rejected));
    // The messages come after the click is handled, so the test polls until both are there.
    QTRY_COMPARE(respondedor.textos().size(), 2);
    const QString texto = respondedor.textos().first();
    QVERIFY2(
        texto.startsWith(QStringLiteral("No se pudieron guardar los cambios en la base de datos")), qPrintable(texto));
    QCOMPARE(respondedor.textos().last(),
        observaciones
            ? QStringLiteral("No se pudieron guardar las observaciones. ¿Cerrar de todos modos y perderlas?")
            : QStringLiteral("No se pudo guardar el nombre del análisis. ¿Cerrar de todos modos y perderlo?"));
    // The pointer's buttons are recorded at each message. None were held, so neither box showed
    // during the click.
    QCOMPARE(respondedor.botonesDelRaton(), QList<Qt::MouseButtons>(2, Qt::NoButton));
    // The failed write left the stored name as it was.
    QCOMPARE(Fila(base.db, QStringLiteral("SELECT AnalisisNombre FROM Analisis WHERE AnalisisID = 1")),
        QVariantList { QStringLiteral("Lote 4") });
}

void TestNuevoAnalisis::observacionesSinCambiosNoSeGuardan_data()
{
    QTest::addColumn<QString>("guardadas");

    // Stored texts with and without a final line end, blank lines at either end, and LF-only line
    // ends.
    QTest::newRow("una linea") << "uno\r\n";
    QTest::newRow("sin salto final") << "uno";
    QTest::newRow("linea en blanco al final") << "uno\r\n\r\n";
    QTest::newRow("dos lineas en blanco al final") << "uno\r\n\r\n\r\n";
    QTest::newRow("linea en blanco al principio") << "\r\nuno\r\n";
    QTest::newRow("saltos de otra plataforma") << "uno\n\ndos\n";
}

void TestNuevoAnalisis::observacionesSinCambiosNoSeGuardan()
{
    QFETCH(QString, guardadas);
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kDosEscenarios);
    base.db.EjecutarConsulta(
        QStringLiteral("UPDATE Analisis SET AnalisisObservaciones = ? WHERE AnalisisID = 1"), { guardadas });
    TFNuevoAnalisis editor(base.db, base.estado);
    // The same text is passed to the window as its stored observations.
    editor.EditarAnalisis(1, QStringLiteral("Lote 4"), guardadas);
    editor.show();
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));

    // Entering and leaving the memo without typing keeps every blank line.
    editor.MObservaciones->setFocus();
    editor.dbgEscenarios->setFocus();
    // The stored value is compared exactly, line ends and blank lines included.
    QCOMPARE(Fila(base.db, QStringLiteral("SELECT AnalisisObservaciones FROM Analisis WHERE AnalisisID = 1")).at(0),
        QVariant(guardadas));
}

void TestNuevoAnalisis::nuevoAnalisisGuardadoSeEdita()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias());
    TFNuevoAnalisis editor(base.db, base.estado);
    // A new analysis, not opened with EditarAnalisis.
    editor.show();
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    {
        Guion guion;
        guion.luego<TFEscenario>([](TFEscenario *d) { CompletarYAceptar(d); });
        // The first scenario stores the analysis with the proposed name and no observations, which
        // read back as a null QString.
        QTest::mouseClick(editor.BAgregar, Qt::LeftButton);
        QVERIFY(guion.completo());
    }
    QVERIFY(editor.AnalisisID != 0);
    QCOMPARE(Fila(base.db, QStringLiteral("SELECT AnalisisNombre, AnalisisObservaciones FROM Analisis")),
        (QVariantList { QStringLiteral("Análisis 1"), QString() }));

    // Stored now, it is edited as an analysis opened to modify.
    QVERIFY(editor.Edicion);
    editor.activateWindow(); // again, once the dialog is gone
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    editor.ENombreAnalisis->setFocus();
    editor.ENombreAnalisis->setText(QStringLiteral("Cambiado"));
    // The name is stored when focus leaves it for the memo; the note is stored when focus returns
    // from the memo to the name.
    editor.MObservaciones->setFocus();
    editor.MObservaciones->setPlainText(QStringLiteral("nota"));
    editor.ENombreAnalisis->setFocus();
    // The note comes back as "nota\r\n", with a CR LF appended.
    QCOMPARE(Fila(base.db, QStringLiteral("SELECT AnalisisNombre, AnalisisObservaciones FROM Analisis")),
        (QVariantList { QStringLiteral("Cambiado"), QStringLiteral("nota\r\n") }));

    // The next scenario goes to the same analysis.
    Guion otro;
    otro.luego<TFEscenario>([](TFEscenario *d) {
        // With one scenario stored, the proposal is "Escenario 2".
        QCOMPARE(d->ENombreEscenario->text(), QStringLiteral("Escenario 2"));
        QTest::mouseClick(d->Button2, Qt::LeftButton);
    });
    QTest::mouseClick(editor.BAgregar, Qt::LeftButton);
    QVERIFY(otro.completo());
    // There is still one analysis, which now holds both scenarios.
    QCOMPARE(Cantidad(base.db, QStringLiteral("Analisis")), 1);
    QCOMPARE(base.db
                 .escalar(QStringLiteral("SELECT count(*) FROM Escenarios WHERE EscenarioAnalisisID = ?"),
                     { editor.AnalisisID })
                 .toInt(),
        2);
}

void TestNuevoAnalisis::graficoSinEscenarios()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kDosEscenarios);
    // The shared state names analysis 2, but the window was not opened with EditarAnalisis, so its
    // grid is empty.
    base.estado.setAnalisisId(2);
    Respondedor respuestas;
    TFNuevoAnalisis editor(base.db, base.estado);
    editor.show();
    // With no scenario selected the button only warns.
    QTest::mouseClick(editor.BGrafico, Qt::LeftButton);
    QCOMPARE(respuestas.textos(),
        QStringList { QStringLiteral("Debe tener un escenario seleccionado para ver su gráfico.") });
    QCOMPARE(respuestas.pedidos().first().titulo, QStringLiteral("Atención"));
    QCOMPARE(respuestas.pedidos().first().icono, QMessageBox::Information);
    QCOMPARE(base.estado.analisisId(), 2);
    // No chart window was made, so FGrafico stays null, and the state keeps analysis 2.
    QVERIFY(!FGrafico);
}

void TestNuevoAnalisis::graficoAbreLaVentana()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kDosEscenarios);
    Respondedor respuestas;
    TFNuevoAnalisis editor(base.db, base.estado);
    editor.EditarAnalisis(1, QStringLiteral("Lote 4"), {});
    editor.show();
    // Row 1 is current: scenario 2 of analysis 1.
    editor.dbgEscenarios->setCurrentCell(1, 0);

    Guion guion;
    // The chart window opens with both the state and its analysis combo set to analysis 1, and
    // FGrafico points to it while it is open.
    guion.luego<TFGrafico>([&base](TFGrafico *g) {
        QCOMPARE(FGrafico, g);
        QCOMPARE(base.estado.analisisId(), 1);
        QCOMPARE(g->dbComboAnalisis->keyValue().toInt(), 1);
        // What the chart window does to the scenarios shows in the grid afterwards.
        base.db.EjecutarConsulta(QStringLiteral("DELETE FROM Escenarios WHERE EscenarioID = 1"));
        // Closing ends the chart window, and FGrafico is null again.
        g->close();
    });
    QTest::mouseClick(editor.BGrafico, Qt::LeftButton);
    QVERIFY2(guion.completo() && guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));
    QVERIFY(!FGrafico);
    // The grid reloads after the chart window closes and shows only the scenario left.
    QCOMPARE(Columna(editor.dbgEscenarios, 0), QStringList { "Escenario 2" });
}

QTEST_MAIN(TestNuevoAnalisis)
#include "tst_nuevoanalisis.moc"
