// The scenario dialog with real widgets: what a showing works out from the
// identity, when "Aceptar" closes it, and the two map windows it opens.

#include "DatosEscenarios.h"
#include "Fixture.h"
#include "Rafagas.h"
#include "Respondedor.h"
#include "analysis/ui/GrupoOpciones.h"
#include "analysis/ui/UEscenario.h"
#include "analysis/ui/UEscenarioNucleo.h"
#include "analysis/ui/UEscenarioPaisaje.h"
#include "analysis/ui/mapimg.h"
#include "app/Aplicacion.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

namespace {

// The user picks an item of a drop-down list from the keyboard.
void Elegir(QComboBox *combo, int indice)
{
    // Focus first so the key clicks reach this list. Home goes to item 0 and each Down moves one
    // item on, so for indice 2 the keys are Home, Down, Down, ending on item 2.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < indice; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    // Checks that the keyboard walk landed on the wanted item, not only that the keys were sent.
    QCOMPARE(combo->currentIndex(), indice);
}

void LlenarCultivares(TFEscenario &d)
{
    // Two cultivars with no current item, so a test that uses this list must still pick one, as
    // dialogoVacio shows with count 2 and index -1.
    d.CBCultivares->addItems({ QStringLiteral("Alfa ciclo largo"), QStringLiteral("Baguette 11") });
}

// A click on the map control, after the pointer moved there, as a hand does.
void ClicEnMapa(TMapImage *mapa, QPoint punto)
{
    // The move comes first so the map control has its hover state at this point before the press.
    QTest::mouseMove(mapa, punto);
    // Press and release at the same point with no modifiers, in the map control's own coordinates.
    QTest::mouseClick(mapa, Qt::LeftButton, {}, punto);
}

// Item texts in list order, so whole lists, duplicates included, can be compared in one QCOMPARE.
QStringList Items(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

} // namespace

// QtTest runs each private slot as a test and calls init before each one. Each slot ending in
// _data supplies the rows that the slot of the same name reads with QFETCH.
class TestEscenario : public QObject {
    Q_OBJECT

private slots:
    void init();
    void dialogoVacio();
    void aceptacion_data();
    void aceptacion();
    void presetCompletoAceptaEnseguida();
    void enterNoAcepta();
    void escCancela();
    void miniaturaDelNucleo();
    void grillaDeHorizontes();
    void fechasDeSiembra_data();
    void fechasDeSiembra();
    void restaurarLaVentanaNoEsOtraMuestra();
    void eleccionDeNucleoEnElMapa();
    void nuevoNucleoVuelveIncompleto();
    void salirDelMapaDeNucleos();
    void eleccionDeSerieEnElMapa();
    void cancelarElMapaDeSeriesNoCambiaNada();
    void serieCeroNoSeAcepta();
    void textosSinCortar();
    void rafagaEnSeleccionarNucleoNoEligeSinVer_data();
    void rafagaEnSeleccionarNucleoNoEligeSinVer();
    void rafagaEnUnNucleoNoLlegaAlDialogo_data();
    void rafagaEnUnNucleoNoLlegaAlDialogo();

private:
    // Replaced by init, so each test starts from a new store and the old one is destroyed.
    std::unique_ptr<BaseDePrueba> m_base;
};

void TestEscenario::init()
{
    // An empty store filled only with the reference rows of SqlReferencias. Scenario ids such as
    // nucleus 1 or series 100 below refer to these rows.
    m_base = std::make_unique<BaseDePrueba>(BaseDePrueba::Contenido::Vacia, SqlReferencias());
    // The map files go into the store's own folder so the dialog and its map windows find them for
    // every test.
    CrearMapas(m_base->carpeta());
}

// Nothing is preset: no nucleus, series, cultivar or hydric condition.
void TestEscenario::dialogoVacio()
{
    Respondedor respuestas;
    TFEscenario d(m_base->db, m_base->estado);
    LlenarCultivares(d);
    d.show();

    QCOMPARE(d.windowTitle(), QStringLiteral("Escenario"));
    // The designed size. textosSinCortar allows the dialog to grow up to 1000 wide but never below
    // 709.
    QCOMPARE(d.size(), QSize(709, 527));
    QCOMPARE(d.panNucleo->title(), QStringLiteral("Núcleo"));
    QCOMPARE(d.panSerie->title(), QStringLiteral("Serie"));
    QCOMPARE(d.lblUnidad->text(), QStringLiteral("Unidad de paisaje:"));
    QVERIFY(d.imgNucleo->pixmap().isNull());
    QCOMPARE(d.dbgSeries->rowCount(), 0);
    // With no nucleus there is no landscape to choose a series from, so its button stays off,
    // while the nucleus button (Button3) is on.
    QVERIFY(!d.BSeleccionarSerie->isEnabled());
    QVERIFY(d.Button3->isEnabled());
    QCOMPARE(d.RGEnfermedades->itemIndex(), 0);
    QCOMPARE(d.RGFosforo->itemIndex(), 0);
    QCOMPARE(d.RGAzufre->itemIndex(), 0);
    QCOMPARE(d.CBCondHidrica->count(), 3);
    // Index -1 means nothing chosen. Aceptable below needs a real choice, not just a filled list.
    QCOMPARE(d.CBCondHidrica->currentIndex(), -1);
    QCOMPARE(d.CBCultivares->count(), 2);
    QCOMPARE(d.CBCultivares->currentIndex(), -1);
    QCOMPARE(d.cbFecha->currentText(), QString());
    QVERIFY(!d.Aceptable());

    // "Aceptar" on an incomplete scenario keeps the dialog open with result Rejected. It shows
    // exactly one information box with only OK.
    QTest::mouseClick(d.Button2, Qt::LeftButton);
    QVERIFY(d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(respuestas.pedidos().size(), 1);
    const ui::Pedido &pedido = respuestas.pedidos().first();
    QCOMPARE(pedido.texto, QStringLiteral("Faltan completar datos."));
    QCOMPARE(pedido.titulo, QStringLiteral("Atención"));
    QCOMPARE(pedido.icono, QMessageBox::Information);
    QCOMPARE(pedido.botones, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void TestEscenario::aceptacion_data()
{
    // Each row leaves out one piece of a complete scenario. A series code of 0 means none was
    // chosen; 999 is a series that has no horizons.
    QTest::addColumn<bool>("cultivar");
    QTest::addColumn<bool>("condicion");
    QTest::addColumn<int>("serie");
    QTest::addColumn<bool>("acepta");

    QTest::newRow("completo") << true << true << 100 << true;
    QTest::newRow("sin cultivar") << false << true << 100 << false;
    QTest::newRow("sin condicion hidrica") << true << false << 100 << false;
    QTest::newRow("sin serie") << true << true << 0 << false;
    QTest::newRow("serie sin horizontes") << true << true << 999 << false;
}

void TestEscenario::aceptacion()
{
    QFETCH(bool, cultivar);
    QFETCH(bool, condicion);
    QFETCH(int, serie);
    QFETCH(bool, acepta);

    Respondedor respuestas;
    TFEscenario d(m_base->db, m_base->estado);
    LlenarCultivares(d);
    // Identity is set before show because the showing works out the panels and grid from it.
    d.NucleoID = 1;
    d.SerieCodigo = serie;
    d.show();
    // Even with nucleus and series set, the two lists start unchosen, so no row is acceptable yet.
    QVERIFY(!d.Aceptable());
    if (cultivar)
        Elegir(d.CBCultivares, 1);
    if (condicion)
        Elegir(d.CBCondHidrica, 2);
    QCOMPARE(d.Aceptable(), acepta);

    QTest::mouseClick(d.Button2, Qt::LeftButton);
    // An accepted dialog hides and reports Accepted. A refused one stays visible, keeps Rejected
    // and shows the one "missing data" message.
    QCOMPARE(d.isVisible(), !acepta);
    QCOMPARE(d.result(), acepta ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(respuestas.textos(), acepta ? QStringList() : QStringList { QStringLiteral("Faltan completar datos.") });
}

void TestEscenario::presetCompletoAceptaEnseguida()
{
    Respondedor respuestas;
    TFEscenario d(m_base->db, m_base->estado);
    LlenarCultivares(d);
    // An empty name does not block acceptance, so only the other fields decide the result.
    d.ENombreEscenario->clear(); // the dialog does not test the name
    d.NucleoID = 1;
    d.SerieCodigo = 100;
    // Choices made in code before show, as an opener presets them, must survive the showing.
    d.CBCultivares->setCurrentIndex(0);
    d.CBCondHidrica->setCurrentIndex(0);
    d.show();
    QVERIFY(d.Aceptable());
    QTest::mouseClick(d.Button2, Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(respuestas.pedidos().isEmpty());
}

void TestEscenario::enterNoAcepta()
{
    TFEscenario d(m_base->db, m_base->estado);
    LlenarCultivares(d);
    d.NucleoID = 1;
    d.SerieCodigo = 100;
    d.CBCultivares->setCurrentIndex(0);
    d.CBCondHidrica->setCurrentIndex(0);
    d.show();
    // Return in the name field does not press a default button. The result stays at its initial
    // Rejected (0) and the dialog stays open.
    QTest::keyClick(d.ENombreEscenario, Qt::Key_Return);
    QVERIFY(d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
}

void TestEscenario::escCancela()
{
    TFEscenario d(m_base->db, m_base->estado);
    d.show();
    // The result is set to -1 first, so the later Rejected (0) proves Escape set it rather than
    // the default value.
    d.setResult(-1);
    QTest::keyClick(d.ENombreEscenario, Qt::Key_Escape);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
}

void TestEscenario::miniaturaDelNucleo()
{
    {
        TFEscenario d(m_base->db, m_base->estado);
        // Nucleus 1 with unit 10 is expected to give the title "Norte" and the unit name "Loma
        // alta".
        d.NucleoID = 1;
        d.ToposecuenciaID = 10;
        d.show();
        QCOMPARE(d.panNucleo->title(), QStringLiteral("Norte"));
        // The picture keeps its 350 x 350 size and the label is held at 200 x 200.
        QCOMPARE(d.imgNucleo->pixmap().size(), QSize(350, 350)); // stretched into the 200 x 200 frame
        QCOMPARE(d.imgNucleo->size(), QSize(200, 200));
        QVERIFY(d.BSeleccionarSerie->isEnabled());
        QCOMPARE(d.lblUnidad->text(), QStringLiteral("Loma alta"));
    }
    // Nucleus 3 exists without a picture and 99 does not exist. Both fall back to the default
    // title and a disabled series button, and the unit label stays empty although ToposecuenciaID
    // is 77.
    for (int nucleo : { 3, 99 }) { // no picture; no such nucleus
        TFEscenario d(m_base->db, m_base->estado);
        d.NucleoID = nucleo;
        d.ToposecuenciaID = 77;
        d.show();
        QCOMPARE(d.panNucleo->title(), QStringLiteral("Núcleo"));
        QVERIFY(d.imgNucleo->pixmap().isNull());
        QVERIFY(!d.BSeleccionarSerie->isEnabled());
        QCOMPARE(d.lblUnidad->text(), QString());
    }
}

void TestEscenario::grillaDeHorizontes()
{
    TFEscenario d(m_base->db, m_base->estado);
    d.NucleoID = 1;
    d.SerieCodigo = 100;
    d.show();

    // The series name is appended to the panel title as "Serie: <name>".
    QCOMPARE(d.panSerie->title(), QStringLiteral("Serie: Pergamino"));
    QTableWidget *g = d.dbgSeries;
    QStringList titulos;
    for (int c = 0; c < g->columnCount(); ++c)
        titulos.append(g->horizontalHeaderItem(c)->text());
    QCOMPARE(titulos, (QStringList { "Horizonte", "Prof. cm", "Arena %", "Arcilla%", "Limo %", "pH", "M.O. %" }));
    // Three horizons of series 100, one per row.
    QCOMPARE(g->rowCount(), 3);
    auto fila = [g](int f) {
        QStringList textos;
        for (int c = 0; c < g->columnCount(); ++c)
            textos.append(g->item(f, c)->text());
        return textos;
    };
    // Horizon order, not row order; zero shows as an empty cell.
    QCOMPARE(fila(0), (QStringList { "A", "20", "10,3", "20", "70", "6,0", "3,3" }));
    QCOMPARE(fila(1), (QStringList { "Bt", "45", "", "35", "55", "6,5", "" }));
    // A negative value (-2,5) is shown, not blanked; only zero becomes an empty cell. Decimals use
    // a comma.
    QCOMPARE(fila(2), (QStringList { "C", "120", "-2,5", "", "", "7,0", "" }));
    // Only column 1 (depth) is checked for centring.
    QCOMPARE(g->item(0, 1)->textAlignment(), int(Qt::AlignCenter));
    // Row backgrounds alternate: rows 0 and 2 share one colour and row 1 has the other.
    QCOMPARE(g->item(0, 0)->background().color(), QColor(0xE3, 0xE3, 0xAC));
    QCOMPARE(g->item(1, 0)->background().color(), QColor(0xEB, 0xEA, 0xC5));
    QCOMPARE(g->item(2, 0)->background().color(), QColor(0xE3, 0xE3, 0xAC));
}

void TestEscenario::fechasDeSiembra_data()
{
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<int>("indice");

    // The stored date selects its item if it is listed. A date not in the list, or no date, leaves
    // nothing selected and the shown text empty.
    QTest::newRow("fecha listada") << "01/07" << 1;
    QTest::newRow("fecha no listada") << "31/12" << -1;
    QTest::newRow("sin fecha") << "" << -1;
}

void TestEscenario::fechasDeSiembra()
{
    QFETCH(QString, fecha);
    QFETCH(int, indice);

    TFEscenario d(m_base->db, m_base->estado);
    d.NucleoID = 1;
    d.SerieCodigo = 100;
    d.fecha = fecha;
    d.show();
    // Curves of Pergamino in Norte, in curve order: 15/06, 15/06, 01/07, 15/06.
    QCOMPARE(Items(d.cbFecha), (QStringList { "15/06", "01/07", "15/06" }));
    QCOMPARE(d.cbFecha->currentIndex(), indice);
    QCOMPARE(d.cbFecha->currentText(), indice < 0 ? QString() : fecha);
}

void TestEscenario::restaurarLaVentanaNoEsOtraMuestra()
{
    TFEscenario d(m_base->db, m_base->estado);
    LlenarCultivares(d);
    d.NucleoID = 1;
    d.SerieCodigo = 100;
    d.show();
    // Item 1 is 01/07. Together with the two lists this makes the scenario acceptable.
    Elegir(d.cbFecha, 1);
    Elegir(d.CBCultivares, 1);
    Elegir(d.CBCondHidrica, 0);
    QVERIFY(d.Aceptable());

    // The window system shows it again (restored after being minimised).
    QShowEvent restaurada;
    // Marks the show event as coming from the window system, which the dialog treats differently
    // from a show by the program.
    QSpontaneKeyEvent::setSpontaneous(&restaurada);
    static_cast<QObject &>(d).event(&restaurada); // sendEvent() would drop the flag
    // A restore must not recompute the dates and lose the user's pick.
    QCOMPARE(d.cbFecha->currentText(), QStringLiteral("01/07"));
    QVERIFY(d.Aceptable());

    // Shown again by the opener (after refusing the name), the date the user
    // picked stays.
    d.hide();
    // A hide and show by code is also expected to keep the picked date.
    d.show();
    QCOMPARE(d.cbFecha->currentText(), QStringLiteral("01/07"));
}

void TestEscenario::eleccionDeNucleoEnElMapa()
{
    TFEscenario d(m_base->db, m_base->estado);
    d.show();
    // The script runs its handler when a TFEscenarioNucleo window appears. The click on Button3
    // opens that window, and control returns only after the handler has closed it.
    Guion guion;
    guion.luego<TFEscenarioNucleo>([](TFEscenarioNucleo *w) { ClicEnMapa(w->imgMapa, { 200, 50 }); });
    QTest::mouseClick(d.Button3, Qt::LeftButton);
    // completo() says the handler ran; inesperadas() lists any window the script did not expect,
    // and is printed on failure.
    QVERIFY2(guion.completo() && guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));

    // Point (200, 50) on the region map is nucleus 2, "Sur". The dialog refreshes its title,
    // thumbnail and series button from it.
    QCOMPARE(d.NucleoID, 2);
    QCOMPARE(d.panNucleo->title(), QStringLiteral("Sur"));
    QVERIFY(!d.imgNucleo->pixmap().isNull());
    QVERIFY(d.BSeleccionarSerie->isEnabled());
    // The map window writes the region it showed into the shared estado, which outlives the
    // window.
    QCOMPARE(m_base->estado.regionId(), 1); // the map window remembers the region shown
}

void TestEscenario::nuevoNucleoVuelveIncompleto()
{
    Respondedor respuestas;
    TFEscenario d(m_base->db, m_base->estado);
    LlenarCultivares(d);
    d.NucleoID = 1;
    d.SerieCodigo = 100;
    d.ToposecuenciaID = 10;
    d.PosicionEnTopo = 0;
    d.CBCultivares->setCurrentIndex(0);
    d.CBCondHidrica->setCurrentIndex(0);
    d.show();
    QVERIFY(d.Aceptable());
    // The date list before the nucleus changes, compared below to show that a new nucleus does not
    // rebuild it.
    const QStringList fechas = Items(d.cbFecha);

    Guion guion;
    guion.luego<TFEscenarioNucleo>([](TFEscenarioNucleo *w) { ClicEnMapa(w->imgMapa, { 200, 50 }); });
    QTest::mouseClick(d.Button3, Qt::LeftButton);
    QVERIFY(guion.completo());

    QCOMPARE(d.NucleoID, 2);
    // The series, unit and position belonged to the old nucleus, so all three return to 0 along
    // with the grid, title and unit label.
    QCOMPARE(d.SerieCodigo, 0);
    QCOMPARE(d.ToposecuenciaID, 0);
    QCOMPARE(d.PosicionEnTopo, 0);
    QCOMPARE(d.dbgSeries->rowCount(), 0);
    QCOMPARE(d.panSerie->title(), QStringLiteral("Serie"));
    QCOMPARE(d.lblUnidad->text(), QString());
    QCOMPARE(Items(d.cbFecha), fechas);
    // The series went with the old nucleus: the scenario is incomplete again.
    QVERIFY(!d.Aceptable());
    QTest::mouseClick(d.Button2, Qt::LeftButton);
    QVERIFY(d.isVisible());
    QCOMPARE(respuestas.textos(), QStringList { QStringLiteral("Faltan completar datos.") });
}

void TestEscenario::salirDelMapaDeNucleos()
{
    // Nucleus 0 has no series and nucleus 1 has series 100. Both are expected to survive leaving
    // the map.
    for (int nucleo : { 0, 1 }) {
        TFEscenario d(m_base->db, m_base->estado);
        d.NucleoID = nucleo;
        d.SerieCodigo = nucleo ? 100 : 0;
        d.show();
        Guion guion;
        guion.luego<TFEscenarioNucleo>([](TFEscenarioNucleo *w) {
            QTest::mouseMove(w->imgMapa, { 50, 50 }); // a preview chooses nothing
            // Button1 is "Salir": it closes the map without a choice.
            QTest::mouseClick(w->Button1, Qt::LeftButton);
        });
        QTest::mouseClick(d.Button3, Qt::LeftButton);
        QVERIFY(guion.completo());
        QCOMPARE(d.NucleoID, nucleo);
        QCOMPARE(d.SerieCodigo, nucleo ? 100 : 0);
        // Nucleus 1 keeps its three horizon rows; nucleus 0 keeps an empty grid and a disabled
        // series button.
        QCOMPARE(d.dbgSeries->rowCount(), nucleo ? 3 : 0);
        QCOMPARE(d.BSeleccionarSerie->isEnabled(), nucleo != 0);
    }
}

void TestEscenario::eleccionDeSerieEnElMapa()
{
    TFEscenario d(m_base->db, m_base->estado);
    LlenarCultivares(d);
    d.NucleoID = 1;
    d.show();
    QVERIFY(d.BSeleccionarSerie->isEnabled());

    Guion guion;
    guion.luego<TFEscenarioPaisaje>([](TFEscenarioPaisaje *w) {
        // The series window receives the dialog's nucleus before it shows.
        QCOMPARE(w->NucleoID, 1);
        ClicEnMapa(w->mapa, { 50, 50 }); // the landscape unit
        ClicEnMapa(w->mapaPerfil, { 150, 50 }); // its second position
        // Button2 accepts the series window, handing its unit, position and series back to the
        // dialog.
        QTest::mouseClick(w->Button2, Qt::LeftButton);
    });
    QTest::mouseClick(d.BSeleccionarSerie, Qt::LeftButton);
    QVERIFY2(guion.completo() && guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));

    // The second position of unit 10 holds series 200, "Rojas", with one horizon and one date.
    QCOMPARE(d.SerieCodigo, 200);
    QCOMPARE(d.ToposecuenciaID, 10);
    QCOMPARE(d.PosicionEnTopo, 1);
    QCOMPARE(d.panSerie->title(), QStringLiteral("Serie: Rojas"));
    QCOMPARE(d.lblUnidad->text(), QStringLiteral("Loma alta"));
    QCOMPARE(d.dbgSeries->rowCount(), 1);
    QCOMPARE(Items(d.cbFecha), QStringList { "10/06" });
    // The new date list has no selection, and the date is not needed: Aceptable turns true once
    // cultivar and condition are chosen.
    QCOMPARE(d.cbFecha->currentIndex(), -1);

    QVERIFY(!d.Aceptable());
    Elegir(d.CBCultivares, 0);
    QVERIFY(!d.Aceptable());
    Elegir(d.CBCondHidrica, 2);
    QVERIFY(d.Aceptable());
    Elegir(d.cbFecha, 0);
    QTest::mouseClick(d.Button2, Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // Accepting keeps the date chosen just before.
    QCOMPARE(d.cbFecha->currentText(), QStringLiteral("10/06"));
}

void TestEscenario::cancelarElMapaDeSeriesNoCambiaNada()
{
    TFEscenario d(m_base->db, m_base->estado);
    d.NucleoID = 1;
    d.SerieCodigo = 100;
    d.ToposecuenciaID = 10;
    d.PosicionEnTopo = 0;
    d.show();

    Guion guion;
    guion.luego<TFEscenarioPaisaje>([](TFEscenarioPaisaje *w) {
        // Opened on the stored unit, position and series.
        QCOMPARE(w->ToposecuenciaID, 10);
        QCOMPARE(w->SerieCodigo, 100);
        ClicEnMapa(w->mapaPerfil, { 150, 50 });
        // The click changes the series window's own choice to 200, but Button1 cancels, so the
        // dialog keeps 100 at position 0 with its three rows.
        QCOMPARE(w->SerieCodigo, 200);
        QTest::mouseClick(w->Button1, Qt::LeftButton);
    });
    QTest::mouseClick(d.BSeleccionarSerie, Qt::LeftButton);
    QVERIFY(guion.completo());
    QCOMPARE(d.SerieCodigo, 100);
    QCOMPARE(d.PosicionEnTopo, 0);
    QCOMPARE(d.panSerie->title(), QStringLiteral("Serie: Pergamino"));
    QCOMPARE(d.dbgSeries->rowCount(), 3);
}

void TestEscenario::serieCeroNoSeAcepta()
{
    // A new landscape unit resets the series in the map window; accepted so,
    // the dialog shows what it now holds: the unit, no series, no horizons,
    // no dates, and why it cannot be accepted.
    Respondedor respuestas;
    TFEscenario d(m_base->db, m_base->estado);
    LlenarCultivares(d);
    d.NucleoID = 1;
    d.SerieCodigo = 100;
    d.ToposecuenciaID = 10;
    d.CBCultivares->setCurrentIndex(0);
    d.CBCondHidrica->setCurrentIndex(0);
    d.show();
    QVERIFY(d.Aceptable());
    QCOMPARE(d.dbgSeries->rowCount(), 3);
    Guion guion;
    guion.luego<TFEscenarioPaisaje>([](TFEscenarioPaisaje *w) {
        ClicEnMapa(w->mapa, { 50, 50 }); // the unit again: the position and series start over
        QCOMPARE(w->SerieCodigo, 0);
        QTest::mouseClick(w->Button2, Qt::LeftButton);
    });
    QTest::mouseClick(d.BSeleccionarSerie, Qt::LeftButton);
    QVERIFY2(guion.completo() && guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));
    // Series 0 is taken as given: the unit 10 and its name stay, while the grid, the title suffix
    // and the dates go.
    QCOMPARE(d.SerieCodigo, 0);
    QCOMPARE(d.ToposecuenciaID, 10);
    QCOMPARE(d.dbgSeries->rowCount(), 0);
    QCOMPARE(d.panSerie->title(), QStringLiteral("Serie"));
    QCOMPARE(d.lblUnidad->text(), QStringLiteral("Loma alta"));
    QCOMPARE(Items(d.cbFecha), QStringList());
    QVERIFY(!d.Aceptable());
    QTest::mouseClick(d.Button2, Qt::LeftButton);
    QVERIFY(d.isVisible());
    QCOMPARE(respuestas.textos(), QStringList { QStringLiteral("Faltan completar datos.") });
}

void TestEscenario::textosSinCortar()
{
    TFEscenario d(m_base->db, m_base->estado);
    // Each cultivar is given an id and two texts. The checks below only need every item to fit its
    // list.
    d.LlenarCultivares({ { 1, QStringLiteral("Hornero 21"), QStringLiteral("Hornero 21 - ciclo intermedio a largo") },
        { 2, QStringLiteral("Tero 17"), QStringLiteral("Tero 17 - ciclo corto, alta calidad panadera") } });
    d.show();
    // The layout has real geometry only once the window is exposed, so widths are measured after
    // that.
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Each list shows its longest item whole.
    for (QComboBox *lista : { d.CBCultivares, d.CBCondHidrica }) {
        QStyleOptionComboBox opcion;
        opcion.initFrom(lista);
        opcion.editable = lista->isEditable();
        const int espacio
            = lista->style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, lista).width();
        for (int i = 0; i < lista->count(); ++i)
            QVERIFY2(
                lista->fontMetrics().horizontalAdvance(lista->itemText(i)) <= espacio, qPrintable(lista->itemText(i)));
    }
    // The modifiers keep their texts, and the dialog its designed size or more.
    for (GrupoOpciones *grupo : { d.RGEnfermedades, d.RGFosforo, d.RGAzufre })
        for (int i = 0; i < grupo->count(); ++i)
            QVERIFY2(
                grupo->boton(i)->width() >= grupo->boton(i)->sizeHint().width(), qPrintable(grupo->boton(i)->text()));
    QVERIFY(d.width() >= 709);
    QVERIFY(d.width() <= 1000);
}

void TestEscenario::rafagaEnSeleccionarNucleoNoEligeSinVer_data()
{
    // Number of presses in one burst; the first opens the map and the rest arrive before it is
    // seen.
    QTest::addColumn<int>("presiones");
    QTest::newRow("doble clic") << 2;
    QTest::newRow("triple clic") << 3;
    QTest::newRow("cinco presiones") << 5;
}

// The first click of the burst opens the region map under the pointer; the
// rest lands there before the user has seen it.
void TestEscenario::rafagaEnSeleccionarNucleoNoEligeSinVer()
{
    QFETCH(int, presiones);
    TFEscenario d(m_base->db, m_base->estado);
    d.NucleoID = 1;
    d.SerieCodigo = 100;
    d.ToposecuenciaID = 10;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // The dialog is moved so that Button3's centre is at screen point (400, 400).
    PonerBajo(d.Button3, d.Button3->rect().center(), { 400, 400 }); // room for the map on its left
    // The one screen point all presses of the burst use.
    const QPoint puntero = d.Button3->mapToGlobal(d.Button3->rect().center());
    // All presses of the burst share this clock start t, which makes them one burst.
    const int t = RelojNuevo();
    bool sigueAbierto = false;
    Guion guion;
    guion.luego<TFEscenarioNucleo>([&](TFEscenarioNucleo *w) {
        // The map is moved so that "Sur" at (200, 50) lies under the same screen point.
        PonerBajo(w->imgMapa, { 200, 50 }, puntero); // "Sur"
        // The presses after the first (from index 1 up to presiones) land on the map while it is
        // new.
        Rafaga(w, puntero, t, 1, presiones);
        QTest::qWait(10);
        // After 10 ms the map must still be open and must have chosen no nucleus from the burst.
        sigueAbierto = w->isVisible() && w->NucleoID == 0;
        // A new clock before "Salir" makes that click the user's own, not part of the burst.
        RelojNuevo();
        QTest::mouseClick(w->Button1, Qt::LeftButton);
    });
    // Press 0 of the burst on Button3 opens the map.
    Rafaga(&d, puntero, t, 0, 1);
    QVERIFY2(guion.completo() && guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));
    QVERIFY(sigueAbierto);
    // Nothing from the burst reached the dialog: nucleus 1, series 100, unit 10 and three rows
    // remain.
    QCOMPARE(d.NucleoID, 1);
    QCOMPARE(d.SerieCodigo, 100);
    QCOMPARE(d.ToposecuenciaID, 10);
    QCOMPARE(d.dbgSeries->rowCount(), 3);
}

void TestEscenario::rafagaEnUnNucleoNoLlegaAlDialogo_data()
{
    QTest::addColumn<bool>("salir"); // the first click on "Salir", else on a nucleus
    QTest::addColumn<int>("nucleo");
    QTest::addColumn<int>("presiones");
    // For each burst size, one row clicks "Sur" (nucleus 2 expected) and one clicks "Salir"
    // (nucleus 0 expected).
    for (int presiones : { 2, 3, 5 }) {
        QTest::addRow("en un núcleo, %d presiones", presiones) << false << 2 << presiones;
        QTest::addRow("en Salir, %d presiones", presiones) << true << 0 << presiones;
    }
}

// The first click of the burst closes the region map; the rest would land
// on the scenario dialog below, on the disease option under the pointer.
void TestEscenario::rafagaEnUnNucleoNoLlegaAlDialogo()
{
    QFETCH(bool, salir);
    QFETCH(int, nucleo);
    QFETCH(int, presiones);
    TFEscenario d(m_base->db, m_base->estado);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Option 3 of the disease group, "Ataques severos", is the target the later presses would hit.
    QRadioButton *severos = d.RGEnfermedades->boton(3);
    if (salir) // room for the map window on its left and above, "Salir" being at its bottom right
        PonerBajo(severos, severos->rect().center(), { 790, 580 });
    const QPoint puntero = severos->mapToGlobal(severos->rect().center());
    bool cerrado = false;
    Guion guion;
    guion.luego<TFEscenarioNucleo>([&](TFEscenarioNucleo *w) {
        // "Sur" (or "Salir") lies over "Ataques severos" of the dialog below.
        if (salir)
            PonerBajo(w->Button1, w->Button1->rect().center(), puntero);
        else
            PonerBajo(w->imgMapa, { 200, 50 }, puntero);
        const int t = RelojNuevo();
        // Press 0 on the map, on "Sur" or "Salir", closes it.
        Rafaga(w, puntero, t, 0, 1);
        cerrado = !w->isVisible();
        // The remaining presses, on the same clock, go to the dialog under the pointer. They must
        // not change the disease option.
        Rafaga(&d, puntero, t, 1, presiones);
    });
    QTest::mouseClick(d.Button3, Qt::LeftButton);
    QVERIFY2(guion.completo() && guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));
    QVERIFY(cerrado);
    QCOMPARE(d.NucleoID, nucleo);
    // Option 0 is kept: the burst's later presses were not taken as the user's.
    QCOMPARE(d.RGEnfermedades->itemIndex(), 0);
    // After a pause, the next click is the user's own again.
    Rafaga(&d, puntero, RelojNuevo(), 0, 1);
    // With a new clock the same single click selects option 3.
    QCOMPARE(d.RGEnfermedades->itemIndex(), 3);
}

// The program's own application: its watch over bursts of clicks is in place.
int main(int argc, char *argv[])
{
    // The application object is built before any widget. qExec then runs the slots in declaration
    // order.
    Aplicacion app(argc, argv);
    TestEscenario prueba;
    return QTest::qExec(&prueba, argc, argv);
}
#include "tst_escenario.moc"
