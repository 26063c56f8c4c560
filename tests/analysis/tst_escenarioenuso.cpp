// The scenario dialog of the analysis editor accepted while another program
// holds the store: the choices the user made, the nucleus and series picked
// on the maps included, come back in the dialog to be accepted again.

#include "DatosEscenarios.h"
#include "Fixture.h"
#include "OtroPrograma.h"
#include "Respondedor.h"
#include "analysis/ui/UEscenario.h"
#include "analysis/ui/UNuevoAnalisis.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <optional>

namespace {

// An analysis with two scenarios, the newest one preset in a new one.
const QString kLote4 = QStringLiteral(R"sql(
INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES (1, 'Lote 4');
INSERT INTO Escenarios (EscenarioID, EscenarioAnalisisID, EscenarioNombre, EscenarioNucleoID, EscenarioCultivarID,
  EscenarioToposecuenciaID, EscenarioPosicionEnTopo, EscenarioSerieCodigo, EscenarioCondicionHidrica) VALUES
  (1, 1, 'Escenario 1', 1, 2, 10, 0, 100, 1),
  (2, 1, 'Escenario 2', 2, 1, 10, 1, 200, 3);
)sql");

void Elegir(QComboBox *combo, int indice)
{
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < indice; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
}

} // namespace

class TestEscenarioEnUso : public QObject {
    Q_OBJECT

private slots:
    void baseEnUsoVuelveAlDialogo_data();
    void baseEnUsoVuelveAlDialogo();
};

void TestEscenarioEnUso::baseEnUsoVuelveAlDialogo_data()
{
    QTest::addColumn<bool>("modificar"); // "Modificar Escenario", else "Agregar Escenario"
    QTest::addColumn<QByteArray>("comienzo"); // how the other program holds the store
    for (const bool modificar : { false, true }) {
        // Not even read (the name is checked first), or read but not changed.
        QTest::addRow("%s, sin lectura", modificar ? "modificar" : "agregar")
            << modificar << QByteArray("BEGIN EXCLUSIVE");
        QTest::addRow("%s, sin escritura", modificar ? "modificar" : "agregar")
            << modificar << QByteArray("BEGIN IMMEDIATE");
    }
}

// Told once; the dialog comes back with what was chosen and stores it when
// accepted again once the store is free.
void TestEscenarioEnUso::baseEnUsoVuelveAlDialogo()
{
    QFETCH(bool, modificar);
    QFETCH(QByteArray, comienzo);
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kLote4);
    Respondedor respuestas;
    TFNuevoAnalisis editor(base.db, base.estado);
    editor.EditarAnalisis(1, QStringLiteral("Lote 4"), {});
    editor.show();
    editor.dbgEscenarios->setCurrentCell(0, 0);

    std::optional<OtroPrograma> otro;
    Guion guion;
    guion
        .luego<TFEscenario>([&](TFEscenario *d) {
            d->ENombreEscenario->setText(QStringLiteral("Con el mapa"));
            d->TomarNucleo(1);
            d->TomarSerie(100, 10, 0, QStringLiteral("Loma alta"));
            Elegir(d->CBCultivares, 1);
            Elegir(d->CBCondHidrica, 2);
            otro.emplace(base.archivo(), comienzo.constData());
            QTest::mouseClick(d->Button2, Qt::LeftButton);
        })
        .luego<TFEscenario>([&](TFEscenario *d) {
            QCOMPARE(d->ENombreEscenario->text(), QStringLiteral("Con el mapa"));
            QCOMPARE(d->NucleoID, 1);
            QCOMPARE(d->SerieCodigo, 100);
            QCOMPARE(d->CBCultivares->currentIndex(), 1);
            QCOMPARE(d->CBCondHidrica->currentIndex(), 2);
            otro->soltar();
            QTest::mouseClick(d->Button2, Qt::LeftButton);
        });
    QTest::mouseClick(modificar ? editor.BModificar : editor.BAgregar, Qt::LeftButton);
    QVERIFY2(guion.completo() && guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));
    QCOMPARE(respuestas.textos().size(), 1);
    QVERIFY2(respuestas.ultimoTexto().startsWith(QStringLiteral("Otro programa está usando la base de datos")),
        qPrintable(respuestas.ultimoTexto()));
    const QVariant id = base.db.escalar(
        QStringLiteral("SELECT EscenarioID FROM Escenarios WHERE EscenarioNombre = ? AND EscenarioAnalisisID = 1 "
                       "AND EscenarioNucleoID = 1 AND EscenarioSerieCodigo = 100 AND EscenarioCondicionHidrica = 3"),
        { QStringLiteral("Con el mapa") });
    QCOMPARE(id.toInt(), modificar ? 1 : 3);
    QCOMPARE(Cantidad(base.db, QStringLiteral("Escenarios")), modificar ? 2 : 3);
    QVERIFY(editor.dbgEscenarios->findItems(QStringLiteral("Con el mapa"), Qt::MatchExactly).size() == 1);
}

QTEST_MAIN(TestEscenarioEnUso)
#include "tst_escenarioenuso.moc"
