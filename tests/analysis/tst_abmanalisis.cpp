// The list of analyses with real widgets, and how the main window opens it and
// the editor.

#include "DatosEscenarios.h"
#include "Fixture.h"
#include "Respondedor.h"
#include "analysis/ui/UABMAnalisis.h"
#include "analysis/ui/UEscenario.h"
#include "analysis/ui/UNuevoAnalisis.h"
#include "app/UMain.h"
#include "app/ZonaClic.h"
#include "charts/ui/UGrafico.h"
#include "store/Error.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// The confirmation that Button5 must ask before deleting, compared with what respuestas.textos()
// records.
const QString kPregunta = QStringLiteral("¿Realmente desea borrar el análisis seleccionado?");

// Three analyses listed as "Álamos", "Lote 4", "zona"; "Lote 4" has two
// scenarios, "zona" one, "Álamos" none.
const QString kTresAnalisis = QStringLiteral(R"sql(
INSERT INTO Analisis (AnalisisID, AnalisisNombre, AnalisisObservaciones) VALUES
  (1, 'Lote 4', 'Primera línea' || char(13) || char(10) || 'segunda'),
  (2, 'zona', 'una' || char(10) || 'dos'),
  (3, 'Álamos', NULL);
INSERT INTO Escenarios (EscenarioID, EscenarioAnalisisID, EscenarioNombre, EscenarioNucleoID, EscenarioCultivarID,
  EscenarioSerieCodigo, EscenarioCondicionHidrica) VALUES
  (1, 1, 'E1', 1, 2, 100, 1), (2, 1, 'E2', 1, 2, 100, 1), (3, 2, 'E3', 1, 2, 100, 1);
)sql");

// Gathers the text of one column, top row first; every row must have an item in that column, as
// item() is dereferenced directly.
QStringList Columna(const QTableWidget *g, int columna)
{
    QStringList textos;
    for (int f = 0; f < g->rowCount(); ++f)
        textos.append(g->item(f, columna)->text());
    return textos;
}

// count(*) queries give a row count; for a plain SELECT of one column the first value is read,
// e.g. the analysis id stored in Estado.
int Contar(store::Database &db, const QString &sql, const QVariantList &valores = {})
{
    return db.escalar(sql, valores).toInt();
}

// What another copy of the program, or the sqlite3 tool, does to the store
// while a window shows it.
void OtroProgramaEjecuta(const QString &archivo, const QStringList &sentencias)
{
    // A second connection of its own on the same file, so the window's connection learns of the
    // change only when it reads the store again.
    store::Database otro;
    otro.setArchivo(archivo);
    for (const QString &sql : sentencias)
        otro.EjecutarConsulta(sql);
}

// Removes "Lote 4" (id 1) with its two scenarios E1 and E2, scenarios first, leaving "Álamos" and
// "zona".
const QStringList kBorrarLote4 = { QStringLiteral("DELETE FROM Escenarios WHERE EscenarioAnalisisID = 1"),
    QStringLiteral("DELETE FROM Analisis WHERE AnalisisID = 1") };

// Shared tail of every warning about an analysis or scenario deleted from outside; the tests
// prepend what was deleted, e.g. "El análisis \"Lote 4\" ".
const QString kBorradoFuera = QStringLiteral(
    "ya no está en la base de datos: se borró fuera de esta ventana, desde otra copia de Surcador u otro programa.");

void SeleccionarFila(TFABMAnalisis &lista, const QString &nombre)
{
    // indexOf gives -1 for a name not listed, which fails the check; the cell chosen is in the
    // observations column, so a row is made current whatever column the user clicked.
    const int fila = int(Columna(lista.dbgAnalisis, TFABMAnalisis::colNombre).indexOf(nombre));
    QVERIFY(fila >= 0);
    lista.dbgAnalisis->setCurrentCell(fila, TFABMAnalisis::colObservaciones);
}

} // namespace

// Each slot builds its own store from SQL and its own windows, so no test depends on another.
class TestABMAnalisis : public QObject {
    Q_OBJECT

private slots:
    void listaPorNombreConPrimeraLinea();
    void listaVacia();
    void borrar();
    void borrarEsTodoONada();
    void agregar();
    void agregarSinEscenarioNoCambiaLaLista();
    void modificar();
    void graficoSinEscenariosNoHaceNada();
    void graficoAbreLaVentana();
    void analisisBorradoFueraEnLaLista_data();
    void analisisBorradoFueraEnLaLista();
    void editorDeUnAnalisisBorradoFuera_data();
    void editorDeUnAnalisisBorradoFuera();
    void ventanaPrincipalAbreElEditor();
    void ventanaPrincipalAbreLaLista();
};

void TestABMAnalisis::listaPorNombreConPrimeraLinea()
{
    // An empty store plus the reference rows and the three analyses; nothing else is listed.
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kTresAnalisis);
    TFABMAnalisis lista(base.db, base.estado);
    lista.show();
    QCOMPARE(lista.windowTitle(), QStringLiteral("Análisis"));
    QCOMPARE(lista.dbgAnalisis->horizontalHeaderItem(0)->text(), QStringLiteral("Nombre"));
    QCOMPARE(lista.dbgAnalisis->horizontalHeaderItem(1)->text(), QStringLiteral("Observaciones"));
    // Expected name order as the data states it: "Álamos", then "Lote 4", then lowercase "zona"
    // last.
    QCOMPARE(Columna(lista.dbgAnalisis, TFABMAnalisis::colNombre), (QStringList { "Álamos", "Lote 4", "zona" }));
    // Only the first line of the observations is shown: "Primera línea\r\nsegunda" gives "Primera
    // línea", and NULL gives an empty cell.
    QCOMPARE(Columna(lista.dbgAnalisis, TFABMAnalisis::colObservaciones), (QStringList { "", "Primera línea", "una" }));
    QCOMPARE(lista.dbgAnalisis->currentRow(), 0);
    // The first row is current on opening, so the current analysis is "Álamos", whose id is 3.
    QCOMPARE(lista.AnalisisActual(), 3);
    QCOMPARE(lista.dbgAnalisis->editTriggers(), QAbstractItemView::NoEditTriggers);
    for (QPushButton *b : { lista.btnGrafico, lista.Button3, lista.Button4, lista.Button5, lista.Button1 })
        QVERIFY(b->isEnabled());
    QCOMPARE(lista.btnGrafico->text(), QStringLiteral("Gráfico"));
    QCOMPARE(lista.Button3->text(), QStringLiteral("Agregar Análisis"));
    QCOMPARE(lista.Button4->text(), QStringLiteral("Modificar Análisis"));
    QCOMPARE(lista.Button5->text(), QStringLiteral("Borrar Análisis"));
    QCOMPARE(lista.Button1->text(), QStringLiteral("Salir"));

    // The current row is tinted apart from its current cell.
    lista.dbgAnalisis->setCurrentCell(1, TFABMAnalisis::colObservaciones);
    const QImage imagen = lista.dbgAnalisis->viewport()->grab().toImage();
    const QRect celda = lista.dbgAnalisis->visualRect(lista.dbgAnalisis->model()->index(1, 0));
    // The pixel is read just inside the cell's corner, away from grid lines and text.
    QCOMPARE(QColor(imagen.pixel(celda.topLeft() + QPoint(3, 3))), QColor(0xA6, 0xCA, 0xF0));

    // Esc on the grid closes the whole list.
    QTest::keyClick(lista.dbgAnalisis, Qt::Key_Escape);
    QVERIFY(!lista.isVisible());
}

// With no analyses, modifying, deleting and the chart do nothing at all: no message, no window,
// and the state keeps no analysis (0).
void TestABMAnalisis::listaVacia()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias());
    Respondedor respuestas;
    TFABMAnalisis lista(base.db, base.estado);
    lista.show();
    QCOMPARE(lista.dbgAnalisis->rowCount(), 0);
    Guion guion; // nothing may open
    QTest::mouseClick(lista.Button4, Qt::LeftButton);
    QTest::mouseClick(lista.Button5, Qt::LeftButton);
    QTest::mouseClick(lista.btnGrafico, Qt::LeftButton);
    QVERIFY(respuestas.pedidos().isEmpty());
    QVERIFY(guion.inesperadas().isEmpty());
    QCOMPARE(base.estado.analisisId(), 0);
}

void TestABMAnalisis::borrar()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kTresAnalisis);
    // The state names "Lote 4", so deleting it must clear the state.
    base.estado.setAnalisisId(1);
    Respondedor respuestas;
    // The first question is answered No.
    respuestas.responder(QMessageBox::No);
    TFABMAnalisis lista(base.db, base.estado);
    lista.show();
    SeleccionarFila(lista, QStringLiteral("Lote 4"));

    // Answered No: the question is asked once with the expected caption, icon and buttons, and
    // neither the list nor the scenarios change.
    QTest::mouseClick(lista.Button5, Qt::LeftButton);
    QCOMPARE(respuestas.textos(), QStringList { kPregunta });
    QCOMPARE(respuestas.pedidos().first().titulo, QStringLiteral("Atención"));
    QCOMPARE(respuestas.pedidos().first().icono, QMessageBox::Question);
    QCOMPARE(respuestas.pedidos().first().botones, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(lista.dbgAnalisis->rowCount(), 3);
    QCOMPARE(Contar(base.db, QStringLiteral("SELECT count(*) FROM Escenarios")), 3);

    QTest::mouseClick(lista.Button5, Qt::LeftButton); // Yes
    QCOMPARE(Columna(lista.dbgAnalisis, TFABMAnalisis::colNombre), (QStringList { "Álamos", "zona" }));
    // The analysis and its two scenarios are gone, while "zona"'s one scenario stays.
    QCOMPARE(Contar(base.db, QStringLiteral("SELECT count(*) FROM Analisis WHERE AnalisisID = 1")), 0);
    QCOMPARE(Contar(base.db, QStringLiteral("SELECT count(*) FROM Escenarios WHERE EscenarioAnalisisID = 1")), 0);
    QCOMPARE(Contar(base.db, QStringLiteral("SELECT count(*) FROM Escenarios WHERE EscenarioAnalisisID = 2")), 1);
    // The state no longer names the deleted analysis.
    QCOMPARE(base.estado.analisisId(), 0);
    // Cleared in the stored Estado row as well, not just in memory.
    QCOMPARE(Contar(base.db, QStringLiteral("SELECT AnalisisId FROM Estado")), 0);

    // Deleting another analysis leaves the state as it is.
    base.estado.setAnalisisId(2);
    SeleccionarFila(lista, QStringLiteral("Álamos"));
    QTest::mouseClick(lista.Button5, Qt::LeftButton);
    QCOMPARE(Columna(lista.dbgAnalisis, TFABMAnalisis::colNombre), QStringList { "zona" });
    QCOMPARE(base.estado.analisisId(), 2);
}

// A trigger aborts deleting the "Lote 4" row, so the delete fails midway.
void TestABMAnalisis::borrarEsTodoONada()
{
    // The trigger raises only for the Analisis row, yet the scenario count is checked too: the
    // delete must leave both tables as they were.
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kTresAnalisis + QStringLiteral(R"sql(
CREATE TRIGGER NoBorrar BEFORE DELETE ON Analisis WHEN old.AnalisisNombre = 'Lote 4'
BEGIN SELECT RAISE(ABORT, 'no se puede'); END;
)sql"));
    Respondedor respuestas;
    TFABMAnalisis lista(base.db, base.estado);
    lista.show();
    SeleccionarFila(lista, QStringLiteral("Lote 4"));
    // The error goes on to the application's handler; nothing is half deleted.
    QVERIFY_THROWS_EXCEPTION(store::ErrorBD, lista.AdvSmoothButton6Click());
    QCOMPARE(Contar(base.db, QStringLiteral("SELECT count(*) FROM Escenarios WHERE EscenarioAnalisisID = 1")), 2);
    QCOMPARE(Contar(base.db, QStringLiteral("SELECT count(*) FROM Analisis")), 3);
}

// Button3 opens the editor for a new analysis; with three stored it proposes "Análisis 4", with
// none "Análisis 1".
void TestABMAnalisis::agregar()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kTresAnalisis);
    TFABMAnalisis lista(base.db, base.estado);
    lista.show();
    Guion guion;
    // The steps run in order as windows open: BAgregar opens the scenario dialog, the second step
    // fills it and accepts with Button2, and only then does BCancelar close the editor.
    guion
        .luego<TFNuevoAnalisis>([](TFNuevoAnalisis *e) {
            QVERIFY(!e->Edicion);
            QCOMPARE(e->AnalisisID, 0);
            QCOMPARE(e->ENombreAnalisis->text(), QStringLiteral("Análisis 4"));
            e->ENombreAnalisis->setText(QStringLiteral("Médanos"));
            QTest::mouseClick(e->BAgregar, Qt::LeftButton);
            QTest::mouseClick(e->BCancelar, Qt::LeftButton);
        })
        .luego<TFEscenario>([](TFEscenario *d) {
            // The dialog is given the nucleus, the series at position 0 of "Loma alta", the first
            // cultivar and the first water condition, enough for a scenario to be stored.
            d->TomarNucleo(1);
            d->TomarSerie(100, 10, 0, QStringLiteral("Loma alta"));
            d->CBCultivares->setCurrentIndex(0);
            d->CBCondHidrica->setCurrentIndex(0);
            QTest::mouseClick(d->Button2, Qt::LeftButton);
        });
    QTest::mouseClick(lista.Button3, Qt::LeftButton);
    // The message lists the unexpected windows so a failure shows what opened.
    QVERIFY2(guion.completo() && guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));
    QCOMPARE(
        Columna(lista.dbgAnalisis, TFABMAnalisis::colNombre), (QStringList { "Álamos", "Lote 4", "Médanos", "zona" }));
    // The new analysis becomes current, at row 2 in name order.
    QCOMPARE(lista.dbgAnalisis->currentRow(), 2);
    // One scenario is stored under the id of the new analysis.
    QCOMPARE(Contar(base.db, QStringLiteral("SELECT count(*) FROM Escenarios WHERE EscenarioAnalisisID = ?"),
                 { lista.AnalisisActual() }),
        1);
}

// Cancelling the new editor before any scenario stores nothing, and the row chosen before ("zona",
// id 2) stays current.
void TestABMAnalisis::agregarSinEscenarioNoCambiaLaLista()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kTresAnalisis);
    TFABMAnalisis lista(base.db, base.estado);
    lista.show();
    SeleccionarFila(lista, QStringLiteral("zona"));
    Guion guion;
    guion.luego<TFNuevoAnalisis>([](TFNuevoAnalisis *e) { QTest::mouseClick(e->BCancelar, Qt::LeftButton); });
    QTest::mouseClick(lista.Button3, Qt::LeftButton);
    QVERIFY(guion.completo());
    QCOMPARE(Columna(lista.dbgAnalisis, TFABMAnalisis::colNombre), (QStringList { "Álamos", "Lote 4", "zona" }));
    QCOMPARE(lista.AnalisisActual(), 2);
    QCOMPARE(Contar(base.db, QStringLiteral("SELECT count(*) FROM Analisis")), 3);
}

// Editing changes the listed row in place from what the editor stored.
void TestABMAnalisis::modificar()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kTresAnalisis);
    TFABMAnalisis lista(base.db, base.estado);
    lista.show();
    SeleccionarFila(lista, QStringLiteral("Lote 4"));
    Guion guion;
    guion.luego<TFNuevoAnalisis>([](TFNuevoAnalisis *e) {
        QVERIFY(e->Edicion);
        QCOMPARE(e->AnalisisID, 1);
        QCOMPARE(e->ENombreAnalisis->text(), QStringLiteral("Lote 4"));
        // The CRLF kept in the store comes back in the memo as a plain newline.
        QCOMPARE(e->MObservaciones->toPlainText(), QStringLiteral("Primera línea\nsegunda"));
        QCOMPARE(e->dbgEscenarios->rowCount(), 2);
        // The name is typed while the field has the focus, so moving the focus to the memo is what
        // stores it.
        e->ENombreAnalisis->setFocus();
        e->ENombreAnalisis->setText(QStringLiteral("Zapallar"));
        e->MObservaciones->setFocus(); // leaving the name stores it
        e->MObservaciones->setPlainText(QStringLiteral("Otra nota"));
        e->BCancelar->setFocus(); // as the click on "Salir" does, leaving the memo
        QTest::mouseClick(e->BCancelar, Qt::LeftButton);
    });
    QTest::mouseClick(lista.Button4, Qt::LeftButton);
    QVERIFY(guion.completo());
    // The same row shows the new values; it moves to its place when the list is read again.
    QCOMPARE(Columna(lista.dbgAnalisis, TFABMAnalisis::colNombre), (QStringList { "Álamos", "Zapallar", "zona" }));
    QCOMPARE(lista.dbgAnalisis->item(1, TFABMAnalisis::colObservaciones)->text(), QStringLiteral("Otra nota"));
    // Reading the list again keeps the order, as "Zapallar" falls between the same neighbours.
    lista.FormShow();
    QCOMPARE(Columna(lista.dbgAnalisis, TFABMAnalisis::colNombre), (QStringList { "Álamos", "Zapallar", "zona" }));
}

// "Álamos" has no scenarios: the chart button shows nothing and leaves the state naming "zona"
// (2).
void TestABMAnalisis::graficoSinEscenariosNoHaceNada()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kTresAnalisis);
    base.estado.setAnalisisId(2);
    Respondedor respuestas;
    TFABMAnalisis lista(base.db, base.estado);
    lista.show();
    SeleccionarFila(lista, QStringLiteral("Álamos"));
    Guion guion;
    QTest::mouseClick(lista.btnGrafico, Qt::LeftButton);
    QVERIFY(respuestas.pedidos().isEmpty());
    QVERIFY(guion.inesperadas().isEmpty());
    QCOMPARE(base.estado.analisisId(), 2);
}

// The chart opens on the selected analysis: the global FGrafico is that window, and the state and
// its combo both name "zona" (2).
void TestABMAnalisis::graficoAbreLaVentana()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kTresAnalisis);
    Respondedor respuestas;
    TFABMAnalisis lista(base.db, base.estado);
    lista.show();
    SeleccionarFila(lista, QStringLiteral("zona"));
    Guion guion;
    guion.luego<TFGrafico>([&base](TFGrafico *g) {
        QCOMPARE(FGrafico, g);
        QCOMPARE(base.estado.analisisId(), 2);
        QCOMPARE(g->dbComboAnalisis->keyValue().toInt(), 2);
        g->close();
    });
    QTest::mouseClick(lista.btnGrafico, Qt::LeftButton);
    QVERIFY2(guion.completo() && guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));
    // Closing the chart window clears FGrafico.
    QVERIFY(!FGrafico);
}

// Buttons are named by objectName and looked up with findChild, one row per button of the list.
void TestABMAnalisis::analisisBorradoFueraEnLaLista_data()
{
    QTest::addColumn<QString>("boton");
    QTest::newRow("modificar") << "Button4";
    QTest::newRow("grafico") << "btnGrafico";
    QTest::newRow("borrar") << "Button5";
}

void TestABMAnalisis::analisisBorradoFueraEnLaLista()
{
    // The analysis listed was deleted since the list was read: no empty
    // editor and no empty chart window open on it, no question about deleting
    // it; the user is told, and the list shows what is stored.
    QFETCH(QString, boton);
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kTresAnalisis);
    Respondedor respuestas;
    TFABMAnalisis lista(base.db, base.estado);
    lista.show();
    SeleccionarFila(lista, QStringLiteral("Lote 4"));
    // Deleted behind the list, after it was read and the row selected.
    OtroProgramaEjecuta(base.archivo(), kBorrarLote4);
    Guion guion; // nothing may open
    QTest::mouseClick(lista.findChild<QPushButton *>(boton), Qt::LeftButton);
    QVERIFY2(guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));
    QCOMPARE(respuestas.textos(),
        QStringList { QStringLiteral("El análisis \"Lote 4\" ") + kBorradoFuera
            + QStringLiteral(" La lista muestra ahora los análisis guardados.") });
    QCOMPARE(respuestas.pedidos().first().titulo, QStringLiteral("Atención"));
    QCOMPARE(Columna(lista.dbgAnalisis, TFABMAnalisis::colNombre), (QStringList { "Álamos", "zona" }));
    // The state, which named the deleted analysis through the selection, is cleared.
    QCOMPARE(base.estado.analisisId(), 0);
    QVERIFY(!FGrafico);
}

// Each row deletes either the whole of "Lote 4" or only its scenario E1, and gives the one warning
// expected.
void TestABMAnalisis::editorDeUnAnalisisBorradoFuera_data()
{
    QTest::addColumn<QString>("boton"); // of the editor
    QTest::addColumn<bool>("soloUnEscenario"); // "E1" deleted, else the whole analysis
    QTest::addColumn<QString>("aviso");
    QTest::addColumn<bool>("conElDialogo"); // deleted while the scenario dialog is open
    const QString analisis = QStringLiteral("El análisis \"Lote 4\" ") + kBorradoFuera;
    QTest::newRow("agregar escenario") << "BAgregar" << false << analisis << false;
    // Deleted while the scenario dialog is open, the warning does not name the analysis and adds
    // that nothing was stored.
    QTest::newRow("agregar escenario con el dialogo abierto")
        << "BAgregar" << false << QStringLiteral("El análisis ") + kBorradoFuera + QStringLiteral(" No se guardó nada.")
        << true;
    QTest::newRow("modificar escenario") << "BModificar" << false << analisis << false;
    QTest::newRow("grafico") << "BGrafico" << false << analisis << false;
    QTest::newRow("modificar un escenario borrado")
        << "BModificar" << true << QStringLiteral("El escenario \"E1\" ") + kBorradoFuera << false;
    QTest::newRow("borrar escenario") << "BBorrar" << false << analisis << false;
    QTest::newRow("borrar un escenario borrado")
        << "BBorrar" << true << QStringLiteral("El escenario \"E1\" ") + kBorradoFuera << false;
}

// The editor is opened from the list with Button4 on "Lote 4", and its buttons are found by
// objectName.
void TestABMAnalisis::editorDeUnAnalisisBorradoFuera()
{
    // Two copies of the program on one store: in the first the analysis is
    // open in the editor, the second deletes it. The editor then stores no
    // scenario of it (no window could show one, and every backup would carry
    // it): it says so and closes, and the list drops the analysis.
    QFETCH(QString, boton);
    QFETCH(bool, soloUnEscenario);
    QFETCH(QString, aviso);
    QFETCH(bool, conElDialogo);
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kTresAnalisis);
    Respondedor respuestas;
    TFABMAnalisis lista(base.db, base.estado);
    lista.show();
    SeleccionarFila(lista, QStringLiteral("Lote 4"));
    Guion guion;
    guion.luego<TFNuevoAnalisis>([&](TFNuevoAnalisis *e) {
        QCOMPARE(e->dbgEscenarios->rowCount(), 2);
        // Without the dialog, the deletion happens before the button is clicked; with it, the
        // dialog's step deletes.
        if (!conElDialogo)
            OtroProgramaEjecuta(base.archivo(),
                soloUnEscenario ? QStringList { QStringLiteral("DELETE FROM Escenarios WHERE EscenarioID = 1") }
                                : kBorrarLote4);
        // Row 0 is E1, as removing it alone leaves only E2.
        e->dbgEscenarios->setCurrentCell(0, TFNuevoAnalisis::colNombre);
        QTest::mouseClick(e->findChild<QPushButton *>(boton), Qt::LeftButton);
        // The editor stays open only when just a scenario was deleted; a deleted analysis closes
        // it.
        QCOMPARE(e->isVisible(), soloUnEscenario);
        if (soloUnEscenario) {
            // The window goes on, showing what is stored.
            QCOMPARE(e->dbgEscenarios->rowCount(), 1);
            QCOMPARE(e->dbgEscenarios->item(0, TFNuevoAnalisis::colNombre)->text(), QStringLiteral("E2"));
            QTest::mouseClick(e->BCancelar, Qt::LeftButton);
        }
    });
    if (conElDialogo)
        guion.luego<TFEscenario>([&](TFEscenario *d) {
            OtroProgramaEjecuta(base.archivo(), kBorrarLote4);
            d->TomarNucleo(1);
            d->TomarSerie(100, 10, 0, QStringLiteral("Loma alta"));
            d->CBCultivares->setCurrentIndex(0);
            d->CBCondHidrica->setCurrentIndex(0);
            QTest::mouseClick(d->Button2, Qt::LeftButton);
        });
    QTest::mouseClick(lista.Button4, Qt::LeftButton);
    QVERIFY2(guion.completo() && guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));
    // Deleting is asked first, as always; nothing is deleted behind the answer.
    QStringList textos { aviso };
    // The delete button asks its question before it finds the row gone.
    if (boton == QStringLiteral("BBorrar"))
        textos.prepend(QStringLiteral("¿Realmente desea borrar el escenario seleccionado?"));
    QCOMPARE(respuestas.textos(), textos);
    // One scenario (E2) stays when only E1 was deleted, none when the analysis went.
    QCOMPARE(Contar(base.db, QStringLiteral("SELECT count(*) FROM Escenarios WHERE EscenarioAnalisisID = 1")),
        soloUnEscenario ? 1 : 0);
    // The list reads the store again, so "Lote 4" drops out only when the analysis itself was
    // deleted.
    const QStringList listados
        = soloUnEscenario ? QStringList { "Álamos", "Lote 4", "zona" } : QStringList { "Álamos", "zona" };
    QCOMPARE(Columna(lista.dbgAnalisis, TFABMAnalisis::colNombre), listados);
    QVERIFY(!FGrafico);
}

void TestABMAnalisis::ventanaPrincipalAbreElEditor()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias());
    // The test's connection is closed before the main window, given the store's folder, works on
    // the same store.
    base.db.desconectar();
    TFMain principal(base.carpeta());
    principal.show();
    Guion guion;
    guion.luego<TFNuevoAnalisis>([](TFNuevoAnalisis *e) {
        QCOMPARE(e->AnalisisID, 0);
        QVERIFY(!e->Edicion);
        // No analysis stored, so the proposed name is "Análisis 1" and the grid is empty.
        QCOMPARE(e->ENombreAnalisis->text(), QStringLiteral("Análisis 1"));
        QCOMPARE(e->dbgEscenarios->rowCount(), 0);
        QTest::mouseClick(e->BCancelar, Qt::LeftButton);
    });
    QTest::mouseClick(principal.imgNuevo, Qt::LeftButton);
    QVERIFY2(guion.completo() && guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));
    // No editor is left as a child of the main window once it closed.
    QVERIFY(principal.findChildren<TFNuevoAnalisis *>().isEmpty()); // freed when it closed
}

void TestABMAnalisis::ventanaPrincipalAbreLaLista()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kTresAnalisis);
    base.db.desconectar();
    TFMain principal(base.carpeta());
    principal.show();
    Guion guion;
    guion.luego<TFABMAnalisis>([](TFABMAnalisis *l) {
        QCOMPARE(Columna(l->dbgAnalisis, TFABMAnalisis::colNombre), (QStringList { "Álamos", "Lote 4", "zona" }));
        QTest::mouseClick(l->Button1, Qt::LeftButton);
    });
    QTest::mouseClick(principal.imgAnteriores, Qt::LeftButton);
    QVERIFY2(guion.completo() && guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));
    // Closing the list with Button1 leaves none of it among the main window's children.
    QVERIFY(principal.findChildren<TFABMAnalisis *>().isEmpty());
}

QTEST_MAIN(TestABMAnalisis)
#include "tst_abmanalisis.moc"
