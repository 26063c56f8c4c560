/*
 * Tests the fertiliser catalogue dialog TfrmFertilizante. Most cases build a BaseDePrueba from
 * kCatalogo, or leave it empty, and many also create a Respondedor whose textos() and pedidos()
 * record the message boxes raised. Each case then drives the shown window with real clicks and
 * keystrokes and checks the stored table through Tabla, the grid through Nombres and FilaMarcada,
 * the edits, and the dialog's mode. The last case calls the parsing functions
 * LeerPorcentajeNitrogeno and LeerCosto directly, with no window.
 */
#include "Fixture.h"
#include "Respondedor.h"
#include "charts/core/Fertilizantes.h"
#include "charts/ui/UABMFertilizante.h"
#include "store/Consulta.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// QTest data columns and QFETCH need a registered metatype, so std::optional<qint64> is declared
// here for abreEnElFertilizanteDado_data.
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// Stored by ID in an order other than the names', with accents and case mixed.
const char *const kCatalogo = R"SQL(
INSERT INTO Fertilizantes (ID, Nombre, PorcentajeNitrogeno, Costo) VALUES
  (1, 'Urea', 46, 500),
  (2, 'Fosfato diamónico', 18, 600),
  (3, 'amoníaco anhidro', 82, 700),
  (4, 'Nitrato de amonio', 34, 450.5);
)SQL";

// Compared verbatim with what the Respondedor recorded, so they must match the dialog's text
// character for character.
const QString kMensajeRango = QStringLiteral("El porcentaje no puede ser menor a 0 ni mayor a 100");
const QString kMensajeNombre = QStringLiteral("El nombre del fertilizante no puede estar vacio");
// The highlight FilaMarcada expects on every visible cell of the current row.
const QColor kCeleste(0xA6, 0xCA, 0xF0);

// The whole table as text, to show that a refused change stored nothing.
QString Tabla(store::Database &db)
{
    // Rows are read in ID order, so the result does not depend on the grid's name order. Numbers
    // go through QString::number, which always writes '.', and NULL is spelled out. For example,
    // ID 4 gives "4|Nitrato de amonio|34|450.5".
    store::Consulta q(db);
    store::AbrirConsulta(
        q, QStringLiteral("SELECT ID, Nombre, PorcentajeNitrogeno, Costo FROM Fertilizantes ORDER BY ID"));
    QStringList filas;
    for (q.first(); !q.eof(); q.next())
        filas.append(QStringList { q.asString(QStringLiteral("ID")), q.asString(QStringLiteral("Nombre")),
            q.isNull(QStringLiteral("PorcentajeNitrogeno"))
                ? QStringLiteral("NULL")
                : QString::number(q.asDouble(QStringLiteral("PorcentajeNitrogeno"))),
            q.isNull(QStringLiteral("Costo")) ? QStringLiteral("NULL")
                                              : QString::number(q.asDouble(QStringLiteral("Costo"))) }
                         .join(QLatin1Char('|')));
    return filas.join(QLatin1Char('\n'));
}

// Reads column 1 of each row from top to bottom, so the list is in display order. Column 0 is the
// hidden ID. Every row must have an item in column 1.
QStringList Nombres(const TfrmFertilizante &w)
{
    QStringList n;
    for (int f = 0; f < w.SMDBGrid1->rowCount(); ++f)
        n.append(w.SMDBGrid1->item(f, 1)->text());
    return n;
}

// Clears the edit and then types key by key, so the edit gets keystrokes as it would from a user.
// An empty texto leaves it empty.
void Escribir(QLineEdit *edit, const QString &texto)
{
    edit->clear();
    QTest::keyClicks(edit, texto);
}

void Clic(QPushButton *boton)
{
    QTest::mouseClick(boton, Qt::LeftButton);
}

// Column 0 is skipped because it is hidden. A cell fails if its colour differs or if its brush has
// no fill, which also catches a brush that carries the colour but paints nothing. Every column of
// fila must hold an item.
bool FilaMarcada(const TfrmFertilizante &w, int fila)
{
    for (int c = 1; c < w.SMDBGrid1->columnCount(); ++c)
        if (w.SMDBGrid1->item(fila, c)->background().color() != kCeleste
            || w.SMDBGrid1->item(fila, c)->background().style() == Qt::NoBrush)
            return false;
    return true;
}

// This is not the negation of EdicionesDeshabilitadas: when the three edits are mixed, both return
// false.
bool EdicionesHabilitadas(const TfrmFertilizante &w)
{
    return w.dbeDescripcion->isEnabled() && w.dbePorcentaje->isEnabled() && w.dbeCosto->isEnabled();
}

bool EdicionesDeshabilitadas(const TfrmFertilizante &w)
{
    return !w.dbeDescripcion->isEnabled() && !w.dbePorcentaje->isEnabled() && !w.dbeCosto->isEnabled();
}

} // namespace

// QtTest runs each private slot as a case. A slot with a _data partner runs once per row that the
// partner adds.
class TstABMFertilizante : public QObject {
    Q_OBJECT

private slots:
    void muestraElCatalogoPorNombre();
    void nuevoGuardaElFertilizante();
    void nuevoSinNombreNoGuarda_data();
    void nuevoSinNombreNoGuarda();
    void porcentajeRechazado_data();
    void porcentajeRechazado();
    void porcentajeEnLosLimites_data();
    void porcentajeEnLosLimites();
    void porcentajeYCostoVacios();
    void modificarEnCatalogoVacioAgrega();
    void entradaQueNoEsNumero_data();
    void entradaQueNoEsNumero();
    void abreEnElFertilizanteDado_data();
    void abreEnElFertilizanteDado();
    void modificarGuardaLosCambios();
    void confirmarSinCambioNoGuarda();
    void eliminar_data();
    void eliminar();
    void eliminarEnCatalogoVacio();
    void marcaLaFilaActual();
    void salirConCambioPendiente();
    void escCierra();
    void leerValoresIngresados_data();
    void leerValoresIngresados();
};

void TstABMFertilizante::muestraElCatalogoPorNombre()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kCatalogo));
    TfrmFertilizante w(base.db);
    w.show();

    QCOMPARE(w.windowTitle(), QStringLiteral("Fertilizantes"));
    // The lowercase "amoníaco" comes first, so a byte-order sort, which puts uppercase first,
    // would fail this.
    QCOMPARE(Nombres(w),
        (QStringList { QStringLiteral("amoníaco anhidro"), QStringLiteral("Fosfato diamónico"),
            QStringLiteral("Nitrato de amonio"), QStringLiteral("Urea") }));
    QVERIFY(w.SMDBGrid1->isColumnHidden(0));
    QCOMPARE(w.SMDBGrid1->horizontalHeaderItem(1)->text(), QStringLiteral("Descripción "));
    QCOMPARE(w.SMDBGrid1->horizontalHeaderItem(2)->text(), QStringLiteral("Porcentaje Nitrógeno"));
    QCOMPARE(w.SMDBGrid1->horizontalHeaderItem(3)->text(), QStringLiteral("Costo"));
    // The stored 450.5 is shown with a decimal comma. Row 2 in name order is Nitrato de amonio.
    QCOMPARE(w.SMDBGrid1->item(2, 3)->text(), QStringLiteral("450,5"));
    // The dialog opens on the first row by name, whose ID is 3 rather than the lowest ID.
    QCOMPARE(w.SMDBGrid1->currentRow(), 0);
    QVERIFY(EdicionesDeshabilitadas(w));
    QCOMPARE(w.dbeDescripcion->text(), QStringLiteral("amoníaco anhidro"));
    QCOMPARE(w.dbePorcentaje->text(), QStringLiteral("82"));
    QCOMPARE(w.dbeCosto->text(), QStringLiteral("700"));
    QCOMPARE(w.fertilizanteActual()->id, 3);
}

void TstABMFertilizante::nuevoGuardaElFertilizante()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kCatalogo));
    Respondedor r;
    TfrmFertilizante w(base.db);
    w.show();

    Clic(w.btnNuevo);
    QVERIFY(EdicionesHabilitadas(w));
    // While "Nuevo" is pending the grid holds a fifth row.
    QCOMPARE(w.SMDBGrid1->rowCount(), 5);
    QCOMPARE(w.dbeDescripcion->text(), QString());
    QCOMPARE(w.dbePorcentaje->text(), QString());
    // Nothing else may start while the new fertiliser is pending.
    QVERIFY(!w.btnNuevo->isEnabled());
    QVERIFY(!w.btnEliminar->isEnabled());
    QVERIFY(!w.SMDBGrid1->isEnabled());

    Escribir(w.dbeDescripcion, QStringLiteral("Sulfato 'granulado'"));
    Escribir(w.dbePorcentaje, QStringLiteral("21,5"));
    Escribir(w.dbeCosto, QStringLiteral("380"));
    Clic(w.btnAceptar);

    QCOMPARE(r.textos(), QStringList());
    QVERIFY(EdicionesDeshabilitadas(w));
    QVERIFY(w.btnNuevo->isEnabled());
    QVERIFY(w.SMDBGrid1->isEnabled());
    // The new row gets ID 5. Its quotes survive storage, and the typed "21,5" is stored as 21.5.
    QCOMPARE(Tabla(base.db).split(QLatin1Char('\n')).last(), QStringLiteral("5|Sulfato 'granulado'|21.5|380"));
    // In name order "Sulfato" lands at index 3, which pushes "Urea" down to index 4.
    QCOMPARE(Nombres(w).at(4), QStringLiteral("Urea"));
    QCOMPARE(Nombres(w).at(3), QStringLiteral("Sulfato 'granulado'"));
    QCOMPARE(w.SMDBGrid1->currentRow(), 3);
    QCOMPARE(w.SMDBGrid1->item(3, 2)->text(), QStringLiteral("21,5"));
    QCOMPARE(w.fertilizanteActual()->id, 5);
    QCOMPARE(w.nombreActual(), QStringLiteral("Sulfato 'granulado'"));
    QVERIFY(FilaMarcada(w, 3));
}

void TstABMFertilizante::nuevoSinNombreNoGuarda_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("   ");
}

// Both an empty name and one made only of blanks are refused with the name message.
void TstABMFertilizante::nuevoSinNombreNoGuarda()
{
    QFETCH(QString, nombre);
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kCatalogo));
    Respondedor r;
    TfrmFertilizante w(base.db);
    w.show();
    const QString antes = Tabla(base.db);

    Clic(w.btnNuevo);
    Escribir(w.dbeDescripcion, nombre);
    Escribir(w.dbePorcentaje, QStringLiteral("46"));
    Clic(w.btnAceptar);

    QCOMPARE(r.textos(), QStringList { kMensajeNombre });
    QCOMPARE(r.pedidos().first().titulo, QStringLiteral("Atención"));
    QCOMPARE(r.pedidos().first().icono, QMessageBox::Information);
    QCOMPARE(Tabla(base.db), antes);
    // The pending row is removed and the four stored rows remain.
    QCOMPARE(w.SMDBGrid1->rowCount(), 4);
    QVERIFY(EdicionesDeshabilitadas(w));
    QCOMPARE(w.modo(), TfrmFertilizante::Modo::Consulta);
    // Back on the fertiliser that was current before "Nuevo".
    QCOMPARE(w.dbeDescripcion->text(), QStringLiteral("amoníaco anhidro"));
}

void TstABMFertilizante::porcentajeRechazado_data()
{
    QTest::addColumn<bool>("nuevo");
    QTest::addColumn<QString>("porcentaje");
    QTest::addColumn<QString>("mensaje");

    // Every bound runs once for "Nuevo" and once for "Modificar". "100,5" checks that anything
    // just past 100 is refused.
    for (const bool nuevo : { true, false }) {
        const char *modo = nuevo ? "new" : "modify";
        QTest::addRow("%s, above 100", modo) << nuevo << QStringLiteral("150") << kMensajeRango;
        QTest::addRow("%s, just above 100", modo) << nuevo << QStringLiteral("100,5") << kMensajeRango;
        QTest::addRow("%s, below 0", modo) << nuevo << QStringLiteral("-1") << kMensajeRango;
    }
}

void TstABMFertilizante::porcentajeRechazado()
{
    QFETCH(bool, nuevo);
    QFETCH(QString, porcentaje);
    QFETCH(QString, mensaje);

    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kCatalogo));
    Respondedor r;
    TfrmFertilizante w(base.db);
    w.show();
    // Row 3 in name order is Urea, ID 1.
    w.SMDBGrid1->setCurrentCell(3, 1); // Urea
    const QString antes = Tabla(base.db);

    Clic(nuevo ? w.btnNuevo : w.btnModificar);
    // An empty name too: a refused percentage discards the change before the
    // name is looked at.
    Escribir(w.dbeDescripcion, nuevo ? QString() : QStringLiteral("Urea perlada"));
    Escribir(w.dbePorcentaje, porcentaje);
    Clic(w.btnAceptar);

    // Only the range message appears, so the percentage is checked before the empty name of the
    // "new" rows.
    QCOMPARE(r.textos(), QStringList { mensaje });
    QCOMPARE(r.pedidos().first().titulo, QStringLiteral("Atención"));
    QCOMPARE(r.pedidos().first().botones, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(Tabla(base.db), antes);
    QCOMPARE(w.SMDBGrid1->rowCount(), 4);
    QCOMPARE(w.dbePorcentaje->text(), QString());
    QVERIFY(EdicionesDeshabilitadas(w));
    QCOMPARE(w.modo(), TfrmFertilizante::Modo::Consulta);
    // The current row and its name stay as stored, even though "Urea perlada" was typed.
    QCOMPARE(w.SMDBGrid1->currentRow(), 3);
    QCOMPARE(w.dbeDescripcion->text(), QStringLiteral("Urea"));
    QCOMPARE(w.SMDBGrid1->item(3, 1)->text(), QStringLiteral("Urea"));
}

void TstABMFertilizante::porcentajeEnLosLimites_data()
{
    QTest::addColumn<QString>("porcentaje");
    QTest::addColumn<double>("guardado");
    // The rows "0" and "100" show that both bounds are inclusive.
    QTest::newRow("0") << QStringLiteral("0") << 0.0;
    QTest::newRow("100") << QStringLiteral("100") << 100.0;
    QTest::newRow("comma decimal") << QStringLiteral("46,25") << 46.25;
}

void TstABMFertilizante::porcentajeEnLosLimites()
{
    QFETCH(QString, porcentaje);
    QFETCH(double, guardado);

    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kCatalogo));
    Respondedor r;
    TfrmFertilizante w(base.db);
    w.show();
    w.SMDBGrid1->setCurrentCell(1, 1); // Fosfato diamónico, ID 2

    Clic(w.btnModificar);
    Escribir(w.dbePorcentaje, porcentaje);
    Clic(w.btnAceptar);

    QCOMPARE(r.textos(), QStringList());
    // The value is read back from the database, not from the grid. The name and cost must be
    // untouched.
    const std::optional<charts::Fertilizante> f = charts::BuscarFertilizante(base.db, 2);
    QVERIFY(f && f->porcentajeNitrogeno);
    QCOMPARE(*f->porcentajeNitrogeno, guardado);
    QCOMPARE(f->nombre, QStringLiteral("Fosfato diamónico"));
    QCOMPARE(*f->costo, 600.0);
}

void TstABMFertilizante::porcentajeYCostoVacios()
{
    // The empty database means the new fertiliser gets ID 1.
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia);
    Respondedor r;
    TfrmFertilizante w(base.db);
    w.show();

    Clic(w.btnNuevo);
    Escribir(w.dbeDescripcion, QStringLiteral("Abono sin datos"));
    Clic(w.btnAceptar);

    QCOMPARE(r.textos(), QStringList());
    // A blank percentage and a blank cost are stored as NULL, not as 0.
    QCOMPARE(Tabla(base.db), QStringLiteral("1|Abono sin datos|NULL|NULL"));
    QCOMPARE(w.SMDBGrid1->rowCount(), 1);
}

void TstABMFertilizante::modificarEnCatalogoVacioAgrega()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia);
    Respondedor r;
    TfrmFertilizante w(base.db);
    w.show();

    // With nothing to modify the user enters the first fertiliser.
    Clic(w.btnModificar);
    // With nothing to modify, "Modificar" switches to Alta.
    QCOMPARE(w.modo(), TfrmFertilizante::Modo::Alta);
    Escribir(w.dbeDescripcion, QStringLiteral("Urea"));
    Escribir(w.dbePorcentaje, QStringLiteral("200"));
    Clic(w.btnAceptar);
    QCOMPARE(r.textos(), QStringList { kMensajeRango });
    // The refused entry leaves the grid empty with no current row, -1.
    QCOMPARE(w.SMDBGrid1->rowCount(), 0);
    QCOMPARE(w.SMDBGrid1->currentRow(), -1);

    Clic(w.btnModificar);
    Escribir(w.dbeDescripcion, QStringLiteral("Urea"));
    Escribir(w.dbePorcentaje, QStringLiteral("46"));
    Clic(w.btnAceptar);
    // The second attempt stores ID 1, and the cost field left blank becomes NULL.
    QCOMPARE(Tabla(base.db), QStringLiteral("1|Urea|46|NULL"));
    QCOMPARE(w.SMDBGrid1->currentRow(), 0);
    QVERIFY(FilaMarcada(w, 0));
}

void TstABMFertilizante::entradaQueNoEsNumero_data()
{
    QTest::addColumn<bool>("nuevo");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("corregido");
    QTest::addColumn<QString>("mensaje");

    // The separator hint is appended only in the rows whose typed text holds a point, "1.500" and
    // "12.5".
    const QString separador = QStringLiteral(" El separador decimal es \",\".");
    // Builds the "not a valid number" message with the typed text quoted.
    const auto no
        = [](const char *t) { return QStringLiteral("\"%1\" no es un número válido.").arg(QLatin1String(t)); };
    for (const bool nuevo : { true, false }) {
        const char *modo = nuevo ? "new" : "modify";
        // Each row holds the edit's object name, for findChild, the text typed, the correction
        // that is later accepted, and the message expected.
        QTest::addRow("%s, cost with a thousands point", modo) << nuevo << "dbeCosto"
                                                               << "1.500"
                                                               << "1500" << no("1.500") + separador;
        QTest::addRow("%s, cost as a word", modo) << nuevo << "dbeCosto"
                                                  << "caro"
                                                  << "700" << no("caro");
        QTest::addRow("%s, percentage with a decimal point", modo) << nuevo << "dbePorcentaje"
                                                                   << "12.5"
                                                                   << "12,5" << no("12.5") + separador;
        QTest::addRow("%s, percentage as text", modo) << nuevo << "dbePorcentaje"
                                                      << "abc"
                                                      << "46" << no("abc");
        QTest::addRow("%s, percentage with two commas", modo) << nuevo << "dbePorcentaje"
                                                              << "4,6,5"
                                                              << "46,5" << no("4,6,5");
    }
}

// A percentage or cost that is no number is refused as the field is left, and
// on "Confirmar cambios" as the click leaves it, naming the decimal separator:
// the field shows the stored value again (nothing for a new fertiliser), the
// click does nothing else, and whatever else was typed stays, so the user
// corrects that one field and confirms.
void TstABMFertilizante::entradaQueNoEsNumero()
{
    QFETCH(bool, nuevo);
    QFETCH(QString, campo);
    QFETCH(QString, tecleado);
    QFETCH(QString, corregido);
    QFETCH(QString, mensaje);

    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kCatalogo));
    Respondedor r;
    TfrmFertilizante w(base.db);
    w.show();
    // Focus moves and Tab only take effect in the active window, so the case waits for activation
    // first.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QString antes = Tabla(base.db);
    auto *edit = w.findChild<QLineEdit *>(campo);

    Clic(nuevo ? w.btnNuevo : w.btnModificar);
    // As stored: amoníaco anhidro, 82 %, 700.
    const QString guardado = nuevo ? QString() : campo == QLatin1String("dbeCosto") ? "700" : "82";
    Escribir(w.dbeDescripcion, QStringLiteral("Sulfato de amonio"));
    Escribir(w.dbePorcentaje, QStringLiteral("21"));
    Escribir(w.dbeCosto, QStringLiteral("380"));
    edit->setFocus();
    Escribir(edit, tecleado);
    QCOMPARE(edit->text(), tecleado);
    QTest::keyClick(edit, Qt::Key_Tab);
    // QTRY_COMPARE retries until the message appears, in case the box is raised after the key
    // event returns.
    QTRY_COMPARE(r.textos(), QStringList { mensaje });
    QCOMPARE(w.focusWidget(), edit);
    // The refused edit keeps the focus, shows the stored value again and has it selected, ready to
    // overwrite.
    QCOMPARE(edit->text(), guardado);
    QCOMPARE(edit->selectedText(), guardado);

    r.limpiar();
    Escribir(edit, tecleado);
    // The click goes through the window rather than straight to the button, so the press takes the
    // focus off the edit as a real click does. That is what makes the edit's check run.
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, w.btnAceptar->mapTo(&w, w.btnAceptar->rect().center()));
    QTRY_COMPARE(r.textos(), QStringList { mensaje });
    // The click stores nothing and the dialog stays in the same mode. The name typed earlier is
    // kept and the focus returns to the edit.
    QCOMPARE(Tabla(base.db), antes);
    QVERIFY(EdicionesHabilitadas(w));
    QCOMPARE(w.modo(), nuevo ? TfrmFertilizante::Modo::Alta : TfrmFertilizante::Modo::Modificacion);
    QCOMPARE(w.dbeDescripcion->text(), QStringLiteral("Sulfato de amonio"));
    QCOMPARE(edit->text(), guardado);
    QCOMPARE(w.focusWidget(), edit);

    // Corrected, the fertiliser is stored with everything typed.
    r.limpiar();
    Escribir(edit, corregido);
    Clic(w.btnAceptar);
    // This lets queued events run, so a late message would still show in pedidos().
    QTest::qWait(20);
    QVERIFY(r.pedidos().isEmpty());
    const std::optional<charts::Fertilizante> f = w.fertilizanteActual();
    QVERIFY(f);
    QCOMPARE(f->nombre, QStringLiteral("Sulfato de amonio"));
    // The corrected text is parsed with the default locale, which the test expects to read "12,5"
    // as 12.5.
    const double valor = QLocale().toDouble(corregido);
    // The corrected field holds its parsed value, and the other numeric field keeps what was typed
    // before: percentage 21, cost 380.
    QCOMPARE(campo == QLatin1String("dbeCosto") ? *f->costo : *f->porcentajeNitrogeno, valor);
    QCOMPARE(campo == QLatin1String("dbeCosto") ? *f->porcentajeNitrogeno : *f->costo,
        campo == QLatin1String("dbeCosto") ? 21.0 : 380.0);
    // Only a new fertiliser adds a row: four become five.
    QCOMPARE(charts::ListarFertilizantes(base.db).size(), nuevo ? 5 : 4);
}

// The catalogue opens on its opener's fertiliser; on the first one when the
// opener has none or it is no longer in the catalogue.
void TstABMFertilizante::abreEnElFertilizanteDado_data()
{
    // ID 99 is not in the catalogue, and an empty optional means no opener. Both fall back to the
    // first fertiliser by name.
    QTest::addColumn<std::optional<qint64>>("dado");
    QTest::addColumn<QString>("actual");
    QTest::newRow("Urea") << std::optional<qint64>(1) << QStringLiteral("Urea");
    QTest::newRow("Nitrato de amonio") << std::optional<qint64>(4) << QStringLiteral("Nitrato de amonio");
    QTest::newRow("ninguno") << std::optional<qint64>() << QStringLiteral("amoníaco anhidro");
    QTest::newRow("borrado") << std::optional<qint64>(99) << QStringLiteral("amoníaco anhidro");
}

void TstABMFertilizante::abreEnElFertilizanteDado()
{
    QFETCH(std::optional<qint64>, dado);
    QFETCH(QString, actual);
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kCatalogo));
    TfrmFertilizante w(base.db, dado);
    w.show();
    QCOMPARE(w.dbeDescripcion->text(), actual);
    QVERIFY(FilaMarcada(w, w.SMDBGrid1->currentRow()));
    // After the dialog closes, nombreActual still reports the fertiliser that was shown.
    Clic(w.btnSalir);
    QCOMPARE(w.nombreActual(), actual);
}

void TstABMFertilizante::modificarGuardaLosCambios()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kCatalogo));
    Respondedor r;
    TfrmFertilizante w(base.db);
    w.show();
    w.SMDBGrid1->setCurrentCell(3, 1); // Urea
    QCOMPARE(w.dbeDescripcion->text(), QStringLiteral("Urea"));

    Clic(w.btnModificar);
    QVERIFY(EdicionesHabilitadas(w));
    QCOMPARE(w.dbePorcentaje->text(), QStringLiteral("46"));
    Escribir(w.dbeDescripcion, QStringLiteral("Amida"));
    Escribir(w.dbePorcentaje, QStringLiteral("45,9"));
    Escribir(w.dbeCosto, QStringLiteral("512,75"));
    Clic(w.btnAceptar);

    QCOMPARE(r.textos(), QStringList());
    // Only ID 1 changes. The comma inputs are stored as 45.9 and 512.75.
    QCOMPARE(Tabla(base.db),
        QStringLiteral("1|Amida|45.9|512.75\n2|Fosfato diamónico|18|600\n"
                       "3|amoníaco anhidro|82|700\n4|Nitrato de amonio|34|450.5"));
    // The renamed fertiliser moves to its place in name order and stays current.
    QCOMPARE(Nombres(w).first(), QStringLiteral("Amida"));
    QCOMPARE(w.SMDBGrid1->currentRow(), 0);
    QCOMPARE(w.fertilizanteActual()->id, 1);
    QVERIFY(EdicionesDeshabilitadas(w));
}

void TstABMFertilizante::confirmarSinCambioNoGuarda()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kCatalogo));
    Respondedor r;
    TfrmFertilizante w(base.db);
    w.show();
    const QString antes = Tabla(base.db);

    // Confirming outside an edit raises no message and stores nothing.
    Clic(w.btnAceptar);

    QCOMPARE(r.textos(), QStringList());
    QCOMPARE(Tabla(base.db), antes);
    QVERIFY(EdicionesDeshabilitadas(w));
    QCOMPARE(w.dbePorcentaje->text(), QStringLiteral("82"));

    // A stored percentage out of range, shown on the current row, is refused
    // all the same: the message, the edit emptied, the row left as stored.
    base.db.EjecutarConsulta(QStringLiteral("UPDATE Fertilizantes SET PorcentajeNitrogeno = 150 WHERE ID = 3"));
    TfrmFertilizante otra(base.db);
    otra.show();
    const QString conFueraDeRango = Tabla(base.db);
    QCOMPARE(otra.dbePorcentaje->text(), QStringLiteral("150"));
    Clic(otra.btnAceptar);
    QCOMPARE(r.textos(), QStringList { kMensajeRango });
    QCOMPARE(otra.dbePorcentaje->text(), QString());
    QCOMPARE(Tabla(base.db), conFueraDeRango);
    QVERIFY(EdicionesDeshabilitadas(otra));
}

void TstABMFertilizante::eliminar_data()
{
    // respuesta is the button the Respondedor answers the confirmation with. quedan is the list of
    // names expected afterwards.
    QTest::addColumn<QMessageBox::StandardButton>("respuesta");
    QTest::addColumn<QStringList>("quedan");

    QTest::newRow("no") << QMessageBox::No
                        << QStringList { QStringLiteral("amoníaco anhidro"), QStringLiteral("Fosfato diamónico"),
                               QStringLiteral("Nitrato de amonio"), QStringLiteral("Urea") };
    QTest::newRow("yes") << QMessageBox::Yes
                         << QStringList { QStringLiteral("amoníaco anhidro"), QStringLiteral("Fosfato diamónico"),
                                QStringLiteral("Urea") };
}

void TstABMFertilizante::eliminar()
{
    QFETCH(QMessageBox::StandardButton, respuesta);
    QFETCH(QStringList, quedan);

    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kCatalogo));
    Respondedor r;
    // The answer is set before the click that raises the box.
    r.responder(respuesta);
    TfrmFertilizante w(base.db);
    w.show();
    w.SMDBGrid1->setCurrentCell(2, 1); // Nitrato de amonio

    Clic(w.btnEliminar);

    // There is exactly one confirmation, and its text, title, icon and buttons are compared
    // verbatim.
    QCOMPARE(r.pedidos().size(), 1);
    const ui::Pedido &p = r.pedidos().first();
    QCOMPARE(p.texto, QStringLiteral("Se eliminar el fertilizante seleccionado. ¿Está seguro?"));
    QCOMPARE(p.titulo, QStringLiteral("Confirm"));
    QCOMPARE(p.icono, QMessageBox::Question);
    QCOMPARE(p.botones, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(Nombres(w), quedan);
    QCOMPARE(charts::ListarFertilizantes(base.db).size(), quedan.size());
    // ID 4 survives only when the answer is No.
    QCOMPARE(charts::BuscarFertilizante(base.db, 4).has_value(), respuesta == QMessageBox::No);
    // The list shows the fertiliser that took the deleted one's place.
    QCOMPARE(w.SMDBGrid1->currentRow(), 2);
    // After a "yes", Urea moves into row 2. After a "no", Nitrato de amonio is still in row 2.
    QCOMPARE(w.dbeDescripcion->text(), quedan.at(2));
    QVERIFY(FilaMarcada(w, 2));
}

void TstABMFertilizante::eliminarEnCatalogoVacio()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia);
    Respondedor r;
    TfrmFertilizante w(base.db);
    w.show();

    Clic(w.btnEliminar);

    // With an empty catalogue there is nothing to confirm, so no box is raised.
    QCOMPARE(r.pedidos().size(), 0);
    QCOMPARE(w.SMDBGrid1->rowCount(), 0);
    QVERIFY(!w.fertilizanteActual().has_value());
    QCOMPARE(w.nombreActual(), QString());
}

void TstABMFertilizante::marcaLaFilaActual()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kCatalogo));
    TfrmFertilizante w(base.db);
    w.show();
    QVERIFY(FilaMarcada(w, 0));

    // Changing the current cell moves the highlight and loads that row into the edits.
    w.SMDBGrid1->setCurrentCell(2, 2);
    QVERIFY(FilaMarcada(w, 2));
    QVERIFY(!FilaMarcada(w, 0));
    // The old row loses its brush altogether, rather than being repainted in another colour.
    QCOMPARE(w.SMDBGrid1->item(0, 1)->background().style(), Qt::NoBrush);
    QCOMPARE(w.dbeDescripcion->text(), QStringLiteral("Nitrato de amonio"));
    QCOMPARE(w.dbeCosto->text(), QStringLiteral("450,5"));
}

void TstABMFertilizante::salirConCambioPendiente()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kCatalogo));
    Respondedor r;
    TfrmFertilizante w(base.db);
    w.show();
    const QString antes = Tabla(base.db);
    w.SMDBGrid1->setCurrentCell(3, 1);
    QCOMPARE(w.nombreActual(), QStringLiteral("Urea"));

    Clic(w.btnNuevo);
    Escribir(w.dbeDescripcion, QStringLiteral("Abono foliar"));
    // Leaving with a "Nuevo" pending closes the dialog without asking and stores nothing.
    Clic(w.btnSalir);

    QVERIFY(!w.isVisible());
    QCOMPARE(Tabla(base.db), antes);
    QCOMPARE(r.pedidos().size(), 0);
    // The opener looks the pending name up in its own list and finds nothing.
    QCOMPARE(w.nombreActual(), QStringLiteral("Abono foliar"));
    QVERIFY(!w.fertilizanteActual().has_value());
}

void TstABMFertilizante::escCierra()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kCatalogo));
    TfrmFertilizante w(base.db);
    w.show();
    // The window must be exposed before key events reach its edits.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The slot is called directly to enter edit mode. Escape then closes the dialog as Rejected,
    // even with the edit pending.
    w.btnModificarClick();
    QTest::keyClick(w.dbeDescripcion, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Rejected));
}

void TstABMFertilizante::leerValoresIngresados_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("estadoPorcentaje");
    QTest::addColumn<int>("estadoCosto");

    using E = charts::ValorIngresado::Estado;
    QTest::newRow("empty") << QString() << int(E::Vacio) << int(E::Vacio);
    QTest::newRow("blanks") << QStringLiteral("  ") << int(E::Vacio) << int(E::Vacio);
    QTest::newRow("0") << QStringLiteral("0") << int(E::Valido) << int(E::Valido);
    QTest::newRow("100") << QStringLiteral("100") << int(E::Valido) << int(E::Valido);
    // The same text can be out of range as a percentage and still valid as a cost. "100,01" and
    // "-0,5" are the examples.
    QTest::newRow("above 100") << QStringLiteral("100,01") << int(E::FueraDeRango) << int(E::Valido);
    QTest::newRow("negative") << QStringLiteral("-0,5") << int(E::FueraDeRango) << int(E::Valido);
    QTest::newRow("text") << QStringLiteral("x") << int(E::NoNumero) << int(E::NoNumero);
    // A point read as a thousands separator makes the text no number for either reader.
    QTest::newRow("thousands separator") << QStringLiteral("1.000") << int(E::NoNumero) << int(E::NoNumero);
}

void TstABMFertilizante::leerValoresIngresados()
{
    QFETCH(QString, texto);
    QFETCH(int, estadoPorcentaje);
    QFETCH(int, estadoCosto);

    const charts::ValorIngresado p = charts::LeerPorcentajeNitrogeno(texto);
    const charts::ValorIngresado c = charts::LeerCosto(texto);
    QCOMPARE(int(p.estado), estadoPorcentaje);
    QCOMPARE(int(c.estado), estadoCosto);
    // A value is present exactly when the state is Valido, and never for Vacio, FueraDeRango or
    // NoNumero.
    QCOMPARE(p.valor.has_value(), p.estado == charts::ValorIngresado::Estado::Valido);
    QCOMPARE(c.valor.has_value(), c.estado == charts::ValorIngresado::Estado::Valido);
}

// QTEST_MAIN creates the application and runs every private slot. The .moc include is needed
// because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TstABMFertilizante)
#include "tst_abmfertilizante.moc"
