// The reference available-nitrogen calculator: the conversions of soil
// nitrate and fertiliser into kg N/ha, the chain of the dialog's fields, and
// its exchange with the chart window's analysis row.
#include "DatosGrafico.h"
#include "Fixture.h"
#include "Guion.h"
#include "Respondedor.h"
#include "VentanaGrafico.h"

#include "charts/core/Fertilizantes.h"
#include "charts/core/NDispReferencia.h"
#include "charts/ui/Chart.h"
#include "charts/ui/UABMFertilizante.h"
#include "charts/ui/UGrafico.h"
#include "charts/ui/UNDispReferencia.h"
#include "store/Tabla.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// The one message expected when the reference falls below 40 kg/ha; two tests compare the message
// boxes they catch against it word for word.
const QString kMensaje40 = QStringLiteral("El N disponible de referencia debe tener un valor mínimo de 40 kg/ha.");

// A chart window opened on an analysis with one scenario; every exchange test opens the calculator
// from it and reads back what was stored in its analysis row.
struct Ventana : VentanaGrafico {
    // The extra SQL runs after the fixture's own statements, so it can preset columns of the
    // analysis row or rename catalogue entries before the window loads them; each caller ends its
    // statements with ";\n".
    explicit Ventana(const QString &sql = {}) : VentanaGrafico(AnalisisConUnEscenario() + sql) { }
    // Reads a column of analysis 1 straight from the database, so the tests see what was stored
    // rather than what the window shows; only column names written in this file are passed in.
    QVariant columna(const QString &nombre)
    {
        return base.db.escalar(QStringLiteral("SELECT %1 FROM Analisis WHERE AnalisisID = 1").arg(nombre));
    }
};

// The texts of the soil fields, layer by layer: nitrate, N, density.
QStringList Suelo(const TFNDispReferencia *d)
{
    // The order is fixed: indices 0–2 are nitrates, 3–5 nitrogen and 6–8 densities, so later tests
    // can take the densities alone with mid(6).
    return { d->Nitratos0020->text(), d->Nitratos2040->text(), d->Nitratos4060->text(), d->N0020->text(),
        d->N2040->text(), d->N4060->text(), d->Densidad0020->text(), d->Densidad2040->text(), d->Densidad4060->text() };
}

// Replaces a field's contents as a user would, key by key, so the field reacts to each key just as
// it does when typed into.
void Escribir(QLineEdit *edit, const QString &texto)
{
    // Focus comes first so the keys reach this field, and so that focusing another field later
    // makes this one lose focus and judge its entry.
    edit->setFocus();
    // With the whole text selected, typed keys replace the old value instead of appending to it.
    edit->selectAll();
    // An empty text is sent as a Delete on the selection, since typing an empty string would press
    // no key and leave the old text in place.
    if (texto.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, texto);
}

} // namespace

class TestNDispReferencia : public QObject {
    Q_OBJECT

private slots:

    // --- conversions ----------------------------------------------------------------

    void nEnCapa_data()
    {
        // nPpm is nitrogen in ppm, not nitrate; the expected kg/ha is ppm · density · 20 / 10000,
        // for example 9 · 1300 · 20 / 10000 = 23.4.
        QTest::addColumn<double>("nPpm");
        QTest::addColumn<double>("densidad");
        QTest::addColumn<double>("kgHa");
        QTest::newRow("0-20 cm de 40 ppm de nitratos") << 9.0 << 1300.0 << 23.4;
        // Each lower layer holds half the nitrogen of the one above, so its kg/ha halves: 11.7,
        // then 5.85.
        QTest::newRow("20-40 cm") << 4.5 << 1300.0 << 11.7;
        QTest::newRow("40-60 cm") << 2.25 << 1300.0 << 5.85;
        // 10 · 1500 · 20 / 10000 = 30.
        QTest::newRow("densidad propia") << 10.0 << 1500.0 << 30.0;
        // A density typed as 0 is used as typed; only a stored 0 is loaded as 1300.
        QTest::newRow("densidad 0: nada") << 9.0 << 0.0 << 0.0;
        // A negative density gives nothing rather than a negative amount of nitrogen.
        QTest::newRow("densidad negativa: nada") << 9.0 << -5.0 << 0.0;
        QTest::newRow("sin nitrógeno") << 0.0 << 1300.0 << 0.0;
    }
    void nEnCapa()
    {
        QFETCH(double, nPpm);
        QFETCH(double, densidad);
        QFETCH(double, kgHa);
        // Cerca is used instead of QCOMPARE, since products such as 2.25 · 1300 · 20 / 10000 need
        // not come out exactly in binary floating point.
        QVERIFY(Cerca(charts::NEnCapaKgHa(nPpm, densidad), kgHa));
    }

    void conversiones()
    {
        // 40 ppm of nitrate is 9 ppm of nitrogen, a factor of 0.225 that every nitrogen field
        // below is checked against.
        QVERIFY(Cerca(charts::NitratoANitrogenoPpm(40), 9));
        // The layer below is given half the nitrate of the one above.
        QVERIFY(Cerca(charts::NitratoCapaInferiorPpm(40), 20));
        // Kilograms of fertiliser times its percentage over 100: 100 kg at 46 % is 46 kg N, and a
        // fertiliser at 0 % adds none.
        QVERIFY(Cerca(charts::NEnFertilizanteKgHa(100, 46), 46));
        QVERIFY(Cerca(charts::NEnFertilizanteKgHa(100, 0), 0));
        // The bound is inclusive: 40 passes and 39.99 does not.
        QVERIFY(charts::NDispAceptable(40));
        QVERIFY(!charts::NDispAceptable(39.99));
        // 11.375 is exact in binary, so the tiny excess puts the value just above the half and the
        // expected 11.38 does not rest on how an exact half is rounded.
        QCOMPARE(charts::RedondearCentesimos(11.375000001), 11.38);
        // A density of 0 stands for the default 1300 kg/m³; any other value is kept as it is.
        QCOMPARE(charts::DensidadEfectivaKgM3(0), 1300.0);
        QCOMPARE(charts::DensidadEfectivaKgM3(1250), 1250.0);
    }

    void textoDeLosCampos_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        // The field text uses a comma as the decimal separator, drops trailing zeros and the zero
        // before the comma, and shows zero as an empty field.
        QTest::newRow("cero vacío") << 0.0 << QString();
        QTest::newRow("entero") << 1300.0 << QStringLiteral("1300");
        QTest::newRow("un decimal") << 22.5 << QStringLiteral("22,5");
        QTest::newRow("dos decimales") << 40.95 << QStringLiteral("40,95");
        QTest::newRow("redondeo al centésimo") << 10.126 << QStringLiteral("10,13");
        // 0.004 rounds to 0 at hundredths, and zero is shown as nothing.
        QTest::newRow("menos de medio centésimo") << 0.004 << QString();
        QTest::newRow("fracción sin cero delante") << 0.5 << QStringLiteral(",5");
        // 0.045001 lies just above half a hundredth, so it rounds up to 0.05, written ",05".
        QTest::newRow("centésimos sin cero delante") << 0.045001 << QStringLiteral(",05");
    }
    void textoDeLosCampos()
    {
        QFETCH(double, valor);
        QFETCH(QString, texto);
        QCOMPARE(EditNumerico::Texto(valor), texto);
        // What the program writes reads back as the value it stands for.
        EditNumerico edit;
        edit.setValue(valor);
        QCOMPARE(edit.text(), texto);
        QCOMPARE(edit.value(), charts::RedondearCentesimos(valor));
    }

    // A poor soil: the fractions passed down the layers read back whole.
    void nitratoMenorQueUno()
    {
        // Each dialog test builds an empty database with the reference data, so the calculator
        // opens with no stored calculation.
        BaseDePrueba base(BaseDePrueba::Contenido::Vacia, datos::Referencias());
        TFNDispReferencia d(base.db);
        d.show();
        Escribir(d.Nitratos0020, QStringLiteral("1"));
        // Nitrate 1 halves to 0.5 and 0.25; nitrogen 0.225, 0.1125 and 0.05625 are shown rounded
        // as ,23, ,11 and ,06.
        QCOMPARE(Suelo(&d), (QStringList { "1", ",5", ",25", ",23", ",11", ",06", "1300", "1300", "1300" }));
        // (0.23 + 0.11 + 0.06) · 1300 · 20 / 10000
        QCOMPARE(d.NEnSuelo->text(), QStringLiteral("1,04"));
        // The soil total is taken from the rounded layer values: unrounded, 0.39375 · 2.6 would
        // give 1.02, not 1.04. With no fertiliser, the available N equals the soil N.
        QCOMPARE(d.NDisp->value(), 1.04);
    }

    void fertilizantePorNombre()
    {
        const QList<charts::Fertilizante> lista { { 3, QStringLiteral("Urea"), 46, 500 },
            { 1, QStringLiteral("Urea"), 40, 500 }, { 2, QStringLiteral("Yeso"), 0, 300 } };
        // Both entries are called "Urea", and the one first in the list wins, here id 3 and not id
        // 1.
        QCOMPARE(charts::FertilizantePorNombre(lista, QStringLiteral("Urea"))->id, 3);
        // Matching is case sensitive, and an empty name or the "new fertiliser" entry of the lists
        // finds nothing.
        QVERIFY(!charts::FertilizantePorNombre(lista, QStringLiteral("urea")));
        QVERIFY(!charts::FertilizantePorNombre(lista, QString()));
        QVERIFY(!charts::FertilizantePorNombre(lista, TFNDispReferencia::kNuevoFertilizante));
    }

    void columnasIdaYVuelta()
    {
        BaseDePrueba base(BaseDePrueba::Contenido::Vacia, datos::Analisis(1, QStringLiteral("Trigo")));
        // The helpers read and write the analysis row through a store::Tabla opened on the
        // Analisis table.
        store::Tabla tabla(base.db, QStringLiteral("Analisis"));
        tabla.open();
        // A fresh row without any calculation reads as zeros: a density of 0 and a fertiliser id
        // of 0.
        const charts::CalculoNDisp vacio = charts::LeerCalculoNDisp(tabla);
        QCOMPARE(vacio.densidadesKgM3[1], 0.0);
        QCOMPARE(vacio.fertilizante2Id, 0);
        charts::CalculoNDisp c;
        c.nitratosPpm = { 40, 20.5, 10.25 };
        c.densidadesKgM3 = { 1300, 1250, 1400 };
        c.fertilizante1Id = 2;
        c.fertilizante2KgHa = 80;
        // The third argument is the reference N, written to AnalisisNDispRef as checked below;
        // fields of c left unset are written as their defaults.
        charts::GuardarCalculoNDisp(tabla, c, 57.5);
        // The table is opened again so the values are read back through it rather than taken from
        // the struct just written.
        tabla.open();
        const charts::CalculoNDisp leido = charts::LeerCalculoNDisp(tabla);
        QCOMPARE(leido.nitratosPpm, c.nitratosPpm);
        QCOMPARE(leido.densidadesKgM3, c.densidadesKgM3);
        QCOMPARE(leido.fertilizante1Id, 2);
        QCOMPARE(leido.fertilizante2KgHa, 80.0);
        QCOMPARE(base.db.escalar(QStringLiteral("SELECT AnalisisNDispRef FROM Analisis")).toDouble(), 57.5);
    }

    // --- the chain of fields -------------------------------------------------------------

    void nitratoDeLaPrimeraCapa()
    {
        BaseDePrueba base(BaseDePrueba::Contenido::Vacia, datos::Referencias());
        TFNDispReferencia d(base.db);
        d.show();
        // Window title as the dialog sets it.
        QCOMPARE(d.windowTitle(), QStringLiteral("Calculo de N"));
        // An empty calculation shows the default density of 1300 in each layer.
        QCOMPARE(d.Densidad0020->text(), QStringLiteral("1300"));
        Escribir(d.Nitratos0020, QStringLiteral("40"));
        // Nitrate 40 fills the layers below with 20 and 10, nitrogen 9, 4.5 and 2.25, and soil N
        // (9 + 4.5 + 2.25) · 2.6 = 40.95.
        QCOMPARE(Suelo(&d), (QStringList { "40", "20", "10", "9", "4,5", "2,25", "1300", "1300", "1300" }));
        QCOMPARE(d.NEnSuelo->text(), QStringLiteral("40,95"));
        QCOMPARE(d.NDisp->text(), QStringLiteral("40,95"));

        // A lower layer typed over: only it and what follows from it change.
        Escribir(d.Nitratos2040, QStringLiteral("30"));
        // 30 in the middle layer gives 15 below it; nitrogen 6.75 and 3.375, shown as 3,38, while
        // the top layer keeps 40 and 9.
        QCOMPARE(Suelo(&d), (QStringList { "40", "30", "15", "9", "6,75", "3,38", "1300", "1300", "1300" }));
        // The last term is 3.38 · 2.6 = 8.788: the rounded field value, not 3.375, is used.
        QVERIFY(Cerca(d.NEnSuelo->value(), 23.4 + 17.55 + 8.79));

        // A density typed over.
        Escribir(d.Densidad0020, QStringLiteral("1000"));
        // A top-layer density of 1000 gives 9 · 1000 · 20 / 10000 = 18 in place of 23.4.
        QVERIFY(Cerca(d.NEnSuelo->value(), 18 + 17.55 + 8.79));
        // A density typed as 0, or left empty (which reads as 0), is used as
        // it stands and kept so: only a stored 0 is loaded as 1300.
        Escribir(d.Densidad0020, QStringLiteral("0"));
        QVERIFY(Cerca(d.NEnSuelo->value(), 17.55 + 8.79));
        // Calculo() returns what the dialog would store, and the typed 0 is kept rather than
        // replaced by 1300.
        QCOMPARE(d.Calculo().densidadesKgM3[0], 0.0);
        Escribir(d.Densidad0020, QString());
        QVERIFY(Cerca(d.NEnSuelo->value(), 17.55 + 8.79));
        Escribir(d.Densidad0020, QStringLiteral("1300"));
        QVERIFY(Cerca(d.NEnSuelo->value(), 23.4 + 17.55 + 8.79));

        // Emptying the first layer empties the nitrates and nitrogen below it.
        Escribir(d.Nitratos0020, QString());
        // The densities are left as they were: only the nitrates and nitrogen depend on the first
        // layer.
        QCOMPARE(Suelo(&d), (QStringList { "", "", "", "", "", "", "1300", "1300", "1300" }));
        QCOMPARE(d.NEnSuelo->text(), QString());
        QCOMPARE(d.NDisp->text(), QString());
    }

    // A lone separator while typing is no number yet: the fields that follow
    // keep their values, and no error is raised.
    void separadorSoloMientrasSeEscribe()
    {
        BaseDePrueba base(BaseDePrueba::Contenido::Vacia, datos::Referencias());
        // Catches the message boxes the dialog would show, so the test can check that none was
        // asked for.
        Respondedor respondedor;
        TFNDispReferencia d(base.db);
        d.show();
        d.activateWindow();
        // The window must be active for focus changes, and with them the checks made when a field
        // is left, to happen.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        Escribir(d.Nitratos0020, QStringLiteral("40"));
        // A lone comma replaces the 40.
        Escribir(d.Nitratos0020, QStringLiteral(","));
        QCOMPARE(d.Nitratos0020->text(), QStringLiteral(","));
        QCOMPARE(d.Nitratos2040->text(), QStringLiteral("20"));
        QCOMPARE(d.N0020->text(), QStringLiteral("9"));
        QTest::keyClick(d.Nitratos0020, Qt::Key_5);
        // With ",5", nitrogen 0.5 · 0.225 = 0.1125 is shown as ,11.
        QCOMPARE(d.N0020->text(), QStringLiteral(",11"));
        // A third decimal is typed as it stands and computed with.
        Escribir(d.Nitratos2040, QStringLiteral("1,234"));
        QCOMPARE(d.Nitratos2040->text(), QStringLiteral("1,234"));
        // 1.234 halves to 0.617, shown as ,62: the third decimal took part in the division.
        QCOMPARE(d.Nitratos4060->text(), QStringLiteral(",62"));

        // Leaving a field writes its value again as the program would, and
        // nothing that depends on it is computed again.
        Escribir(d.Nitratos4060, QStringLiteral("8,50"));
        // Focusing the 40–60 field made the 20–40 field lose focus, so it was written again
        // rounded to 1,23.
        QCOMPARE(d.Nitratos2040->text(), QStringLiteral("1,23"));
        // 8.5 · 0.225 = 1.9125, shown as 1,91.
        QCOMPARE(d.N4060->text(), QStringLiteral("1,91"));
        // setText changes the field without a key being typed, so leaving the nitrate field next
        // shows whether anything is computed again.
        d.N4060->setText(QStringLiteral("7"));
        d.Densidad0020->setFocus();
        // The nitrate field is rewritten as "8,5" when left, while N4060 keeps the 7 set by hand.
        QCOMPARE(d.Nitratos4060->text(), QStringLiteral("8,5"));
        QCOMPARE(d.N4060->text(), QStringLiteral("7"));
        // Gives any queued message box time to be asked for before the check that none was.
        QTest::qWait(20);
        QVERIFY(respondedor.pedidos().isEmpty());
    }

    void tecleadoEnElCalculo_data()
    {
        // Names the field by its object name, looked up with findChild in the test, so each row
        // must use a name the dialog's widgets carry.
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("mensaje"); // empty: taken
        QTest::addColumn<QString>("alSalir"); // the field's text once left
        QTest::addColumn<QString>("capa4060"); // the 40-60 cm nitrate then
        QTest::addColumn<QString>("nEnSuelo");
        const QString separador = QStringLiteral(" El separador decimal es \",\".");
        const QString sinSigno = QStringLiteral(" El número se escribe sin signo.");
        const auto no
            = [](const char *t) { return QStringLiteral("\"%1\" no es un número válido.").arg(QLatin1String(t)); };
        // The layers start at 40, 20 and 10 ppm: 40,95 kg/ha in the soil.
        QTest::newRow("nitrato con punto") << "Nitratos2040"
                                           << "12.5" << no("12.5") + separador << "20"
                                           << "10"
                                           << "40,95";
        // 12,5 gives 6.25 below it; nitrogen 2.8125 and 1.40625 are shown as 2,81 and 1,41, so the
        // soil holds 23.4 + 7.306 + 3.666 = 34.372, shown as 34,37.
        QTest::newRow("nitrato con coma") << "Nitratos2040"
                                          << "12,5" << QString() << "12,5"
                                          << "6,25"
                                          << "34,37";
        // A sign is refused, and both the field and the layer below go back to 20 and 10.
        QTest::newRow("nitrato negativo") << "Nitratos2040"
                                          << "-12" << no("-12") + sinSigno << "20"
                                          << "10"
                                          << "40,95";
        QTest::newRow("densidad con punto de miles") << "Densidad2040"
                                                     << "1.500" << no("1.500") + separador << "1300"
                                                     << "10"
                                                     << "40,95";
        // The field was empty before, so it goes back to empty.
        QTest::newRow("kilos con letras") << "KgAgregados1"
                                          << "100kg" << no("100kg") << ""
                                          << "10"
                                          << "40,95";
        // An exponent is accepted in the available-N field as 1500; the soil figures do not depend
        // on it.
        QTest::newRow("N alcanzado con exponente") << "NDisp"
                                                   << "1,5e3" << QString() << "1500"
                                                   << "10"
                                                   << "40,95";
        // Typed into the computed soil field itself, the value is taken and written back rounded
        // to 45,68.
        QTest::newRow("tercer decimal") << "NEnSuelo"
                                        << "45,678" << QString() << "45,68"
                                        << "10"
                                        << "45,68";
    }
    // Every key is taken as typed; the whole entry is judged when the field is
    // left, and is never read as another number (12.5 as 125, 1,5e3 as 1,53).
    // A refused one is said in one message; the field goes back to what it
    // held, and so does everything computed from it while it was typed, and
    // keeps the focus with its text selected.
    void tecleadoEnElCalculo()
    {
        QFETCH(QString, campo);
        QFETCH(QString, tecleado);
        QFETCH(QString, mensaje);
        QFETCH(QString, alSalir);
        QFETCH(QString, capa4060);
        QFETCH(QString, nEnSuelo);
        BaseDePrueba base(BaseDePrueba::Contenido::Vacia, datos::Referencias());
        Respondedor respondedor;
        TFNDispReferencia d(base.db);
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        Escribir(d.Nitratos0020, QStringLiteral("40"));
        // The field is found by its object name, given in the row's campo column.
        auto *e = d.findChild<EditNumerico *>(campo);
        Escribir(e, tecleado);
        // Nothing is refused while typing; the text stands exactly as typed until the field is
        // left.
        QCOMPARE(e->text(), tecleado);
        // Tab leaves the field, which is when the whole entry is judged.
        QTest::keyClick(e, Qt::Key_Tab);
        QTest::qWait(20);
        QCOMPARE(respondedor.textos(), mensaje.isEmpty() ? QStringList() : QStringList { mensaje });
        QCOMPARE(e->text(), alSalir);
        QCOMPARE(d.Nitratos4060->text(), capa4060);
        QCOMPARE(d.NEnSuelo->text(), nEnSuelo);
        // Focus stays in the field only when the entry was refused.
        QCOMPARE(d.focusWidget() == e, !mensaje.isEmpty());
        if (!mensaje.isEmpty())
            QCOMPARE(e->selectedText(), alSalir);
    }

    // --- the exchange with the chart window --------------------------------------------------

    void analisisSinCalculoYAceptarPorDebajoDe40()
    {
        // The chart window's analysis has no calculation stored, so the dialog opens with empty
        // fields and default densities.
        Ventana v;
        Respondedor respondedor;
        QStringList suelo;
        QString fert1, fert2, kg1, nDisp, nDispSegunda;
        // Each luego step handles the next window of that type to appear, in order, while the
        // button click runs.
        Guion guion;
        guion.luego<TFNDispReferencia>([&](TFNDispReferencia *d) {
            suelo = Suelo(d);
            fert1 = d->CBFertilizante1->currentText();
            fert2 = d->CBFertilizante2->currentText();
            kg1 = d->KgAgregados1->text();
            nDisp = d->NDisp->text();
            // Accepting with an empty available-N field, which reads as 0, is refused with the 40
            // kg/ha message.
            d->btnAceptar->click();
        });
        // The refusal leaves a dialog for a second step, which finds the field still empty and
        // cancels.
        guion.luego<TFNDispReferencia>([&](TFNDispReferencia *d) {
            nDispSegunda = d->NDisp->text();
            d->btnCancelar->click();
        });
        v.w->Button2->click();
        // Checks that every scripted step ran and that no window outside the script turned up.
        QVERIFY(guion.completo() && guion.inesperadas().isEmpty());
        QCOMPARE(suelo, (QStringList { "", "", "", "", "", "", "1300", "1300", "1300" }));
        QCOMPARE(fert1, QString());
        QCOMPARE(fert2, QString());
        QCOMPARE(kg1, QString());
        QCOMPARE(nDisp, QString());
        QCOMPARE(respondedor.textos(), QStringList { kMensaje40 });
        QCOMPARE(respondedor.pedidos().first().titulo, QStringLiteral("Atención"));
        QCOMPARE(respondedor.pedidos().first().icono, QMessageBox::Information);
        QCOMPARE(nDispSegunda, QString());
        // Nothing stored: the reference stays, the calculator's columns stay empty.
        QCOMPARE(v.columna(QStringLiteral("AnalisisNDispRef")).toDouble(), 40.0);
        QVERIFY(v.columna(QStringLiteral("AnalisisNDispRefDensidad0020")).isNull());
        QCOMPARE(v.w->ENDispRef->text(), QStringLiteral("40"));
    }

    void limiteDe40_data()
    {
        QTest::addColumn<QString>("nDisp");
        QTest::addColumn<bool>("aceptado");
        QTest::newRow("exactamente 40") << QStringLiteral("40") << true;
        QTest::newRow("39,99") << QStringLiteral("39,99") << false;
    }
    void limiteDe40()
    {
        QFETCH(QString, nDisp);
        QFETCH(bool, aceptado);
        // The row starts at 60, so an accepted 40 can be seen replacing it.
        Ventana v(QStringLiteral("UPDATE Analisis SET AnalisisNDispRef = 60;\n"));
        Respondedor respondedor;
        Guion guion;
        guion.luego<TFNDispReferencia>([&](TFNDispReferencia *d) {
            Escribir(d->NDisp, nDisp);
            d->btnAceptar->click();
        });
        if (!aceptado)
            guion.luego<TFNDispReferencia>([](TFNDispReferencia *d) { QTest::keyClick(d, Qt::Key_Escape); });
        v.w->Button2->click();
        QVERIFY(guion.completo() && guion.inesperadas().isEmpty());
        QCOMPARE(respondedor.textos(), aceptado ? QStringList() : QStringList { kMensaje40 });
        QCOMPARE(v.columna(QStringLiteral("AnalisisNDispRef")).toDouble(), aceptado ? 40.0 : 60.0);
        QCOMPARE(v.w->ENDispRef->text(), aceptado ? QStringLiteral("40") : QStringLiteral("60"));
    }

    void aceptarGuardaYRedibuja()
    {
        // A stored density of 0 means 1300: shown and stored as such.
        Ventana v(QStringLiteral("UPDATE Analisis SET AnalisisNDispRefDensidad0020 = 0, "
                                 "AnalisisNDispRefDensidad2040 = 1250;\n"));
        // Series 1 of the second chart is a margin curve, captured so the redraw can be checked.
        const QList<QPointF> antes = v.w->Grafico2->series(1)->points();
        QStringList suelo;
        Guion guion;
        guion.luego<TFNDispReferencia>([&](TFNDispReferencia *d) {
            suelo = Suelo(d);
            Escribir(d->Nitratos0020, QStringLiteral("40"));
            // Index 0 of the list is the fertiliser with id 1, at 46 % N, as the checks below rely
            // on.
            d->CBFertilizante1->setCurrentIndex(0);
            Escribir(d->KgAgregados1, QStringLiteral("50"));
            d->btnAceptar->click();
        });
        v.w->Button2->click();
        QVERIFY(guion.completo() && guion.inesperadas().isEmpty());
        QCOMPARE(suelo.mid(6), (QStringList { "1300", "1250", "1300" }));
        // 23.4 + 4.5 · 1250 · 20 / 10000 + 5.85 + 50 · 0.46
        const double esperado = 23.4 + 11.25 + 5.85 + 23;
        QVERIFY(Cerca(v.columna(QStringLiteral("AnalisisNDispRef")).toDouble(), esperado));
        QCOMPARE(v.w->ENDispRef->text(), QStringLiteral("63,5"));
        QCOMPARE(v.columna(QStringLiteral("AnalisisNDispRefNitratos0020")).toDouble(), 40.0);
        QCOMPARE(v.columna(QStringLiteral("AnalisisNDispRefNitratos2040")).toDouble(), 20.0);
        QCOMPARE(v.columna(QStringLiteral("AnalisisNDispRefNitratos4060")).toDouble(), 10.0);
        // The stored 0 was loaded as 1300 and is written back as 1300, not 0.
        QCOMPARE(v.columna(QStringLiteral("AnalisisNDispRefDensidad0020")).toDouble(), 1300.0);
        QCOMPARE(v.columna(QStringLiteral("AnalisisNDispRefDensidad2040")).toDouble(), 1250.0);
        QCOMPARE(v.columna(QStringLiteral("AnalisisNDispRefFert1ID")).toInt(), 1);
        // The second list was left empty, which is stored as id 0.
        QCOMPARE(v.columna(QStringLiteral("AnalisisNDispRefFert2ID")).toInt(), 0);
        QCOMPARE(v.columna(QStringLiteral("AnalisisNDispRefFert1Kg")).toDouble(), 50.0);
        // The margins are drawn again against the new reference: the first
        // point of a margin curve is the first whole X from 63.5 on.
        const QList<QPointF> despues = v.w->Grafico2->series(1)->points();
        QVERIFY(despues != antes);
        QVERIFY(!despues.isEmpty());
        // The margin curve now starts at 64, the first whole X at or above 63.5.
        QCOMPARE(despues.first().x(), 64.0);
    }

    // Stored by identifier: a fertiliser renamed in the catalogue is still chosen.
    void fertilizanteRenombrado()
    {
        // Fert2ID 1 with 100 kg is stored and the catalogue entry with id 1 is renamed afterwards,
        // so a lookup by name would no longer find it.
        Ventana v(QStringLiteral("UPDATE Analisis SET AnalisisNDispRefFert2ID = 1, AnalisisNDispRefFert2Kg = 100, "
                                 "AnalisisNDispRefNitratos0020 = 40, AnalisisNDispRefNitratos2040 = 20, "
                                 "AnalisisNDispRefNitratos4060 = 10;\n"
                                 "UPDATE Fertilizantes SET Nombre = 'Urea granulada' WHERE ID = 1;\n"));
        QString fert1, fert2, nEnFert, nDisp, nitratos;
        Guion guion;
        guion.luego<TFNDispReferencia>([&](TFNDispReferencia *d) {
            fert1 = d->CBFertilizante1->currentText();
            fert2 = d->CBFertilizante2->currentText();
            nEnFert = d->NEnFert->text();
            nDisp = d->NDisp->text();
            nitratos = d->Nitratos2040->text();
            d->btnCancelar->click();
        });
        v.w->Button2->click();
        QVERIFY(guion.completo() && guion.inesperadas().isEmpty());
        QCOMPARE(fert1, QString());
        QCOMPARE(fert2, QStringLiteral("Urea granulada"));
        // 100 kg at 46 % gives 46 kg N.
        QCOMPARE(nEnFert, QStringLiteral("46"));
        QCOMPARE(nitratos, QStringLiteral("20"));
        // 40.95 from the soil plus 46 from the fertiliser.
        QCOMPARE(nDisp, QStringLiteral("86,95"));
    }

    // "Nuevo Fertilizante" in the second list: the catalogue, then the second
    // list takes the catalogue's current fertiliser and the first keeps its own.
    // One added there is stored by its identifier.
    void nuevoFertilizanteEnLaSegundaLista()
    {
        Ventana v;
        QString fert1, fert2, nEnFert;
        int cantidad = 0;
        Guion guion;
        guion.luego<TFNDispReferencia>([&](TFNDispReferencia *d) {
            // Index 1 of the first list is the fertiliser with id 2, "Yeso", as stored below.
            d->CBFertilizante1->setCurrentIndex(1); // Yeso
            // The last entry of the list opens the catalogue; the second script step fills it in
            // before this call returns.
            d->CBFertilizante2->setCurrentIndex(d->CBFertilizante2->count() - 1);
            fert1 = d->CBFertilizante1->currentText();
            fert2 = d->CBFertilizante2->currentText();
            // Counted after the catalogue added one: the two fertilisers, the new one and the
            // entry that opens the catalogue.
            cantidad = d->CBFertilizante2->count();
            Escribir(d->KgAgregados2, QStringLiteral("100"));
            nEnFert = d->NEnFert->text();
            // The available N is typed over after the fertiliser figures, and that typed 45 is
            // what gets stored.
            Escribir(d->NDisp, QStringLiteral("45"));
            d->btnAceptar->click();
        });
        guion.luego<TfrmFertilizante>([&](TfrmFertilizante *catalogo) {
            catalogo->btnNuevoClick();
            catalogo->dbeDescripcion->setText(QStringLiteral("Nitrato de amonio"));
            catalogo->dbePorcentaje->setText(QStringLiteral("34"));
            catalogo->dbeCosto->setText(QStringLiteral("450"));
            catalogo->btnAceptarClick();
            catalogo->close();
        });
        v.w->Button2->click();
        QVERIFY(guion.completo() && guion.inesperadas().isEmpty());
        QCOMPARE(fert1, QStringLiteral("Yeso"));
        QCOMPARE(fert2, QStringLiteral("Nitrato de amonio"));
        QCOMPARE(cantidad, 4);
        QCOMPARE(nEnFert, QStringLiteral("34"));
        QCOMPARE(v.columna(QStringLiteral("AnalisisNDispRefFert1ID")).toInt(), 2);
        // The fertiliser added in the catalogue was given id 3 and is stored by it.
        QCOMPARE(v.columna(QStringLiteral("AnalisisNDispRefFert2ID")).toInt(), 3);
        QCOMPARE(v.columna(QStringLiteral("AnalisisNDispRef")).toDouble(), 45.0);
    }

    // "Aceptar" while a field holds what it refused: the click does nothing
    // but say so again; corrected, the figures are stored as typed.
    void aceptarConUnCampoRechazado()
    {
        Ventana v;
        Respondedor respondedor;
        QStringList primero, segundo;
        bool abierto = false;
        Guion guion;
        guion.luego<TFNDispReferencia>([&](TFNDispReferencia *d) {
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d));
            // Clicks through the window as a user would, so the field holding the text loses focus
            // and judges its entry before the button gets the click.
            const auto clic = [d](QWidget *w) {
                QTest::mouseClick(d->windowHandle(), Qt::LeftButton, {}, w->mapTo(d, w->rect().center()));
            };
            Escribir(d->Nitratos2040, QStringLiteral("12.5"));
            clic(d->btnAceptar);
            QTest::qWait(20);
            primero = respondedor.textos();
            // The dialog is still open after the refused accept.
            abierto = d->isVisible();
            Escribir(d->Nitratos2040, QStringLiteral("12,5"));
            Escribir(d->NDisp, QStringLiteral("45"));
            clic(d->btnAceptar);
            QTest::qWait(20);
            segundo = respondedor.textos();
        });
        v.w->Button2->click();
        QVERIFY(guion.completo() && guion.inesperadas().isEmpty());
        const QString mensaje = QStringLiteral("\"12.5\" no es un número válido. El separador decimal es \",\".");
        QCOMPARE(primero, QStringList { mensaje });
        QVERIFY(abierto);
        QCOMPARE(segundo, QStringList { mensaje });
        // The corrected 12,5 is stored, together with the 6.25 worked out from it for the layer
        // below.
        QCOMPARE(v.columna(QStringLiteral("AnalisisNDispRefNitratos2040")).toDouble(), 12.5);
        QCOMPARE(v.columna(QStringLiteral("AnalisisNDispRefNitratos4060")).toDouble(), 6.25);
        QCOMPARE(v.columna(QStringLiteral("AnalisisNDispRef")).toDouble(), 45.0);
        QCOMPARE(v.w->ENDispRef->text(), QStringLiteral("45"));
    }

    // "Cancelar" throws the figures away, a refused one too, without a word.
    void cancelarConUnCampoRechazado()
    {
        Ventana v;
        Respondedor respondedor;
        bool cerrado = false;
        Guion guion;
        guion.luego<TFNDispReferencia>([&](TFNDispReferencia *d) {
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d));
            // A thousands point in the density is refused when the field is left, as in
            // tecleadoEnElCalculo.
            Escribir(d->Densidad0020, QStringLiteral("1.300"));
            QTest::mouseClick(
                d->windowHandle(), Qt::LeftButton, {}, d->btnCancelar->mapTo(d, d->btnCancelar->rect().center()));
            // A mouse click on Cancel takes the focus from the refused field, yet the dialog
            // closes.
            cerrado = !d->isVisible();
        });
        v.w->Button2->click();
        QVERIFY(guion.completo() && guion.inesperadas().isEmpty());
        QVERIFY(cerrado);
        QTest::qWait(20);
        // No message was asked for, even after waiting for a queued one.
        QVERIFY(respondedor.pedidos().isEmpty());
        // The density column is still null: nothing was stored.
        QVERIFY(v.columna(QStringLiteral("AnalisisNDispRefDensidad0020")).isNull());
    }

    // "Nuevo Fertilizante" opens the catalogue on the fertiliser the list
    // held: looked at and left, the list keeps it.
    void catalogoAbreEnElFertilizanteDeLaLista()
    {
        // The stored fertiliser with id 2 is "Yeso", so the first list opens on it.
        Ventana v(QStringLiteral("UPDATE Analisis SET AnalisisNDispRefFert1ID = 2;\n"));
        QString alAbrir, fert1;
        Guion guion;
        guion.luego<TFNDispReferencia>([&](TFNDispReferencia *d) {
            d->CBFertilizante1->setCurrentIndex(d->CBFertilizante1->count() - 1);
            fert1 = d->CBFertilizante1->currentText();
            d->btnCancelar->click();
        });
        guion.luego<TfrmFertilizante>([&](TfrmFertilizante *catalogo) {
            alAbrir = catalogo->nombreActual();
            // Leaving the catalogue without adding anything sends the list back to the fertiliser
            // it held.
            catalogo->btnSalir->click();
        });
        v.w->Button2->click();
        QVERIFY(guion.completo() && guion.inesperadas().isEmpty());
        QCOMPARE(alAbrir, QStringLiteral("Yeso"));
        QCOMPARE(fert1, QStringLiteral("Yeso"));
    }
};

// QTEST_MAIN builds the application object that the widgets, dialogs and message boxes need before
// running the slots.
QTEST_MAIN(TestNDispReferencia)
#include "tst_ndispreferencia.moc"
