// The analysis editor's name and observations once the analysis is stored
// (opened from the list, or new and stored with its first scenario): each is
// stored when its field is left, the name also on Enter, and when the window
// closes with the focus still in it, by Esc or by the close box, as a click
// on "Salir" stores it.
#include "CuadroDeCierre.h"
#include "DatosEscenarios.h"
#include "Fixture.h"
#include "OtroPrograma.h"
#include "Respondedor.h"
#include "analysis/ui/UEscenario.h"
#include "analysis/ui/UNuevoAnalisis.h"
#include "store/Consulta.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

const QString kLote4 = QStringLiteral(
    "INSERT INTO Analisis (AnalisisID, AnalisisNombre, AnalisisObservaciones) VALUES (1, 'Lote 4', 'uno' || char(13) "
    "|| char(10));");

// Types the text key by key; a line break is Enter, and a letter the test's
// keyboard table lacks goes with its text.
void Teclear(QWidget *campo, const QString &texto)
{
    for (const QChar c : texto) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(campo, Qt::Key_Return);
        else if (c.unicode() < 0x80)
            QTest::keyClick(campo, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// What the field holds replaced by the text, typed.
void Reemplazar(QWidget *campo, const QString &texto)
{
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(campo, Qt::Key_Delete);
    Teclear(campo, texto);
}

// The first scenario of a new analysis accepted in the scenario dialog: the
// analysis is stored with it.
void GuardarPrimerEscenario(TFNuevoAnalisis &editor)
{
    Guion guion;
    guion.luego<TFEscenario>([](TFEscenario *d) {
        d->TomarNucleo(1);
        d->TomarSerie(100, 10, 0, QStringLiteral("Loma alta"));
        for (QComboBox *lista : { d->CBCultivares, d->CBCondHidrica }) {
            lista->setFocus();
            QTest::keyClick(lista, Qt::Key_Home);
        }
        QTest::mouseClick(d->Button2, Qt::LeftButton);
    });
    QTest::mouseClick(editor.BAgregar, Qt::LeftButton);
    QVERIFY(guion.completo());
    editor.activateWindow(); // again, once the dialog is gone
    QVERIFY(QTest::qWaitForWindowActive(&editor));
}

QVariantList Guardado(store::Database &db, int id)
{
    store::Consulta q(db);
    store::AbrirConsulta(
        q, QStringLiteral("SELECT AnalisisNombre, AnalisisObservaciones FROM Analisis WHERE AnalisisID = ?"), { id });
    return q.isEmpty() ? QVariantList() : q.rows().first();
}

enum Cierre { Esc, Caja };

// How the field is left in an analysis deleted elsewhere meanwhile.
enum Salida { PorEsc, PorCaja, PorSalir, PorBotonDeEscenario, PorOtroCampo };

// A click where the user clicks: on the window, so that the focus moves first.
void Clic(TFNuevoAnalisis &editor, QWidget *destino)
{
    QTest::mouseClick(editor.windowHandle(), Qt::LeftButton, {}, destino->mapTo(&editor, destino->rect().center()));
}

} // namespace

class TstCamposAnalisis : public QObject {
    Q_OBJECT

private slots:
    void cerrarGuardaElCampo_data();
    void cerrarGuardaElCampo();
    void nuevoGuardadoGuardaAlSalirDelCampo();
    void campoDeUnAnalisisBorradoFuera_data();
    void campoDeUnAnalisisBorradoFuera();
    void campoSinCambiosNoLeeLaBase();
    void enterGuardaElNombre();
};

void TstCamposAnalisis::cerrarGuardaElCampo_data()
{
    QTest::addColumn<bool>("nuevo"); // new in this window, stored with its first scenario
    QTest::addColumn<bool>("observaciones"); // the field typed in: the name or the observations
    QTest::addColumn<int>("cierre");
    for (const bool nuevo : { false, true })
        for (const bool observaciones : { false, true })
            for (const Cierre cierre : { Esc, Caja })
                QTest::addRow("%s, %s, %s", nuevo ? "nuevo" : "guardado", observaciones ? "observaciones" : "nombre",
                    cierre == Esc ? "Esc" : "cuadro de cierre")
                    << nuevo << observaciones << int(cierre);
}

void TstCamposAnalisis::cerrarGuardaElCampo()
{
    QFETCH(bool, nuevo);
    QFETCH(bool, observaciones);
    QFETCH(int, cierre);
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kLote4);
    Respondedor respondedor;
    TFNuevoAnalisis editor(base.db, base.estado);
    if (!nuevo)
        editor.EditarAnalisis(1, QStringLiteral("Lote 4"), QStringLiteral("uno\r\n"));
    editor.show();
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    if (nuevo)
        GuardarPrimerEscenario(editor);
    const int id = editor.AnalisisID;
    QVERIFY(id != 0);
    const QVariantList antes = Guardado(base.db, id);

    QWidget *campo = observaciones ? static_cast<QWidget *>(editor.MObservaciones) : editor.ENombreAnalisis;
    Reemplazar(
        campo, observaciones ? QStringLiteral("Siembra directa\nsobre soja") : QStringLiteral("Lote 7 — trigo 2027"));
    QCOMPARE(Guardado(base.db, id), antes); // not while it is typed
    if (cierre == Esc)
        QTest::keyClick(campo, Qt::Key_Escape);
    else
        CuadroDeCierre(&editor);

    QVERIFY(!editor.isVisible());
    QCOMPARE(editor.result(), int(QDialog::Rejected));
    QVERIFY(respondedor.pedidos().isEmpty());
    const QVariantList ahora = Guardado(base.db, id);
    if (observaciones) {
        QCOMPARE(ahora.at(0), antes.at(0));
        QCOMPARE(ahora.at(1).toString(), QStringLiteral("Siembra directa\r\nsobre soja\r\n"));
    } else {
        QCOMPARE(ahora.at(0).toString(), QStringLiteral("Lote 7 — trigo 2027"));
        QCOMPARE(ahora.at(1), antes.at(1));
    }
}

// Once "Nuevo análisis" has stored the analysis with its first scenario, its
// name and observations are those of a stored analysis: each is stored when
// its field is left with a changed, non-empty text.
void TstCamposAnalisis::nuevoGuardadoGuardaAlSalirDelCampo()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias());
    TFNuevoAnalisis editor(base.db, base.estado);
    editor.show();
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    QCOMPARE(editor.ENombreAnalisis->text(), QStringLiteral("Análisis 1"));
    GuardarPrimerEscenario(editor);
    const int id = editor.AnalisisID;
    QCOMPARE(Guardado(base.db, id), (QVariantList { QStringLiteral("Análisis 1"), QString() }));

    Reemplazar(editor.ENombreAnalisis, QStringLiteral("Lote 7 — trigo 2027"));
    QTest::keyClick(editor.ENombreAnalisis, Qt::Key_Tab); // on to the observations
    QVERIFY(editor.MObservaciones->hasFocus());
    QCOMPARE(Guardado(base.db, id), (QVariantList { QStringLiteral("Lote 7 — trigo 2027"), QString() }));

    Teclear(editor.MObservaciones, QStringLiteral("Antecesor soja"));
    QTest::keyClick(editor.MObservaciones, Qt::Key_Tab);
    QCOMPARE(Guardado(base.db, id),
        (QVariantList { QStringLiteral("Lote 7 — trigo 2027"), QStringLiteral("Antecesor soja\r\n") }));

    // An emptied name is not stored, and the window shows the empty field.
    Reemplazar(editor.ENombreAnalisis, QString());
    QVERIFY(!editor.BAgregar->isEnabled());
    QTest::mouseClick(
        editor.windowHandle(), Qt::LeftButton, {}, editor.BCancelar->mapTo(&editor, editor.BCancelar->rect().center()));
    QVERIFY(!editor.isVisible());
    QCOMPARE(Guardado(base.db, id),
        (QVariantList { QStringLiteral("Lote 7 — trigo 2027"), QStringLiteral("Antecesor soja\r\n") }));
    QCOMPARE(Cantidad(base.db, QStringLiteral("Analisis")), 1);
}

void TstCamposAnalisis::campoDeUnAnalisisBorradoFuera_data()
{
    QTest::addColumn<bool>("observaciones");
    QTest::addColumn<int>("salida");
    const char *const nombres[] = { "Esc", "cuadro de cierre", "Salir", "Agregar Escenario", "el otro campo" };
    for (const bool observaciones : { false, true })
        for (const Salida salida : { PorEsc, PorCaja, PorSalir, PorBotonDeEscenario, PorOtroCampo })
            QTest::addRow("%s, %s", observaciones ? "observaciones" : "nombre", nombres[salida])
                << observaciones << int(salida);
}

// Another copy of the program deletes the analysis while its name or its
// observations are being typed: leaving the field, however, stores nothing
// and says so once; the window, with nothing left to act on, closes, and the
// click that left the field does nothing more.
void TstCamposAnalisis::campoDeUnAnalisisBorradoFuera()
{
    QFETCH(bool, observaciones);
    QFETCH(int, salida);
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kLote4);
    Respondedor respondedor;
    TFNuevoAnalisis editor(base.db, base.estado);
    editor.EditarAnalisis(1, QStringLiteral("Lote 4"), QStringLiteral("uno\r\n"));
    editor.show();
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));

    QWidget *campo = observaciones ? static_cast<QWidget *>(editor.MObservaciones) : editor.ENombreAnalisis;
    Reemplazar(campo, QStringLiteral("Lote 7"));
    {
        store::Database otra;
        otra.setArchivo(base.archivo());
        otra.EjecutarConsulta(QStringLiteral("DELETE FROM Analisis WHERE AnalisisID = 1"));
    }
    Guion guion; // no scenario dialog may open
    switch (Salida(salida)) {
    case PorEsc:
        QTest::keyClick(campo, Qt::Key_Escape);
        break;
    case PorCaja:
        CuadroDeCierre(&editor);
        break;
    case PorSalir:
        Clic(editor, editor.BCancelar);
        break;
    case PorBotonDeEscenario:
        Clic(editor, editor.BAgregar);
        break;
    case PorOtroCampo:
        Clic(editor, observaciones ? static_cast<QWidget *>(editor.ENombreAnalisis) : editor.MObservaciones);
        break;
    }
    QTRY_VERIFY(!editor.isVisible());
    QTRY_COMPARE(respondedor.pedidos().size(), 1);
    QTest::qWait(20);
    QVERIFY2(guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));
    QCOMPARE(respondedor.textos(),
        QStringList { QStringLiteral("El análisis ya no está en la base de datos: se borró fuera de esta ventana, "
                                     "desde otra copia de Surcador u otro programa. No se guardó nada.") });
    QCOMPARE(respondedor.pedidos().first().titulo, QStringLiteral("Atención"));
    QCOMPARE(Cantidad(base.db, QStringLiteral("Analisis")), 0);
    QCOMPARE(Cantidad(base.db, QStringLiteral("Escenarios")), 0);
}

// A field left as the window showed it holds nothing to store: leaving it
// while another program holds the store says nothing and waits for nothing.
void TstCamposAnalisis::campoSinCambiosNoLeeLaBase()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kLote4);
    Respondedor respondedor;
    TFNuevoAnalisis editor(base.db, base.estado);
    editor.EditarAnalisis(1, QStringLiteral("Lote 4"), QStringLiteral("uno\r\n"));
    editor.show();
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    editor.ENombreAnalisis->setFocus();

    OtroPrograma otro(base.archivo());
    Clic(editor, editor.MObservaciones);
    Clic(editor, editor.ENombreAnalisis);
    QTest::keyClick(editor.ENombreAnalisis, Qt::Key_Escape);
    QVERIFY(!editor.isVisible());
    QTest::qWait(20);
    QVERIFY(respondedor.pedidos().isEmpty());
}

// Enter in the name leaves it as Tab does: the name is stored, the window
// stays open with the focus in the name; in the observations Enter is a line
// break, stored with the rest when they are left.
void TstCamposAnalisis::enterGuardaElNombre()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, SqlReferencias() + kLote4);
    Respondedor respondedor;
    TFNuevoAnalisis editor(base.db, base.estado);
    editor.EditarAnalisis(1, QStringLiteral("Lote 4"), QStringLiteral("uno\r\n"));
    editor.show();
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));

    Reemplazar(editor.ENombreAnalisis, QStringLiteral("Lote 9"));
    QTest::keyClick(editor.ENombreAnalisis, Qt::Key_Return);
    QCOMPARE(Guardado(base.db, 1), (QVariantList { QStringLiteral("Lote 9"), QStringLiteral("uno\r\n") }));
    QVERIFY(editor.isVisible());
    QVERIFY(editor.ENombreAnalisis->hasFocus());

    Reemplazar(editor.MObservaciones, QStringLiteral("dos\ntres"));
    QCOMPARE(Guardado(base.db, 1), (QVariantList { QStringLiteral("Lote 9"), QStringLiteral("uno\r\n") }));
    QTest::keyClick(editor.MObservaciones, Qt::Key_Tab);
    QCOMPARE(Guardado(base.db, 1), (QVariantList { QStringLiteral("Lote 9"), QStringLiteral("dos\r\ntres\r\n") }));
    QVERIFY(respondedor.pedidos().isEmpty());
}

QTEST_MAIN(TstCamposAnalisis)
#include "tst_camposanalisis.moc"
