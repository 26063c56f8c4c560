// What the user meets when another program takes the store while Surcador
// runs: each window or command that needs it says once, within about a
// second, that the store is in use; no window opens empty, the store stays
// connected, and the same click works once that program lets go. A window
// closed with what the user typed still to store asks before losing it.
#include "../charts/DatosGrafico.h"
#include "CuadroDeCierre.h"
#include "Fixture.h"
#include "Guion.h"
#include "OtroPrograma.h"
#include "Respondedor.h"
#include "analysis/ui/UABMAnalisis.h"
#include "analysis/ui/UNuevoAnalisis.h"
#include "app/Aplicacion.h"
#include "app/UMain.h"
#include "app/ZonaClic.h"
#include "charts/ui/UGrafico.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <memory>
#include <optional>

namespace {

const QString kUnAnalisis
    = QStringLiteral("INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES (1, 'Lote 4');"
                     "INSERT INTO Escenarios (EscenarioID, EscenarioAnalisisID, EscenarioNombre) VALUES (1, 1, 'E1');");

QString EnUso(const QString &archivo, const QString &que)
{
    return QStringLiteral("Otro programa está usando la base de datos \"%1\" y Surcador no puede %2 ahora. Cierre ese "
                          "programa, o espere a que termine lo que está haciendo, y vuelva a intentarlo.")
        .arg(archivo, que);
}

// The one box that said so, the default report of a failure, once the
// action is over.
void UnAvisoDeEnUso(const Respondedor &respondedor, const QString &texto)
{
    QTRY_COMPARE(respondedor.textos(), QStringList { texto });
    QTest::qWait(50);
    QCOMPARE(respondedor.textos().size(), 1);
    QCOMPARE(respondedor.pedidos().first().icono, QMessageBox::Critical);
    QCOMPARE(respondedor.pedidos().first().titulo, QStringLiteral("Surcador"));
}

// The fields the analysis editor and the chart window store when they are
// left, or when the window closes with the focus in one.
struct CampoGuardado {
    const char *nombre;
    bool grafico; // in the chart window, else in the analysis editor
    const char *campo; // the field's object name
    const char *tecleado;
    const char *consulta; // what is stored
    const char *guardado; // what it stores, as text
    const char *pregunta; // asked when it cannot be stored as the window closes
};

const CampoGuardado kCamposGuardados[] = {
    { "nombre", false, "ENombreAnalisis", "Lote 7", "SELECT AnalisisNombre FROM Analisis WHERE AnalisisID = 1",
        "Lote 7", "No se pudo guardar el nombre del análisis. ¿Cerrar de todos modos y perderlo?" },
    { "observaciones", false, "MObservaciones", "Siembra directa",
        "SELECT AnalisisObservaciones FROM Analisis WHERE AnalisisID = 1", "Siembra directa\r\n",
        "No se pudieron guardar las observaciones. ¿Cerrar de todos modos y perderlas?" },
    { "costo", true, "ECostoFert", "450", "SELECT AnalisisCostoFertTn FROM Analisis WHERE AnalisisID = 1", "450",
        "No se pudo guardar el costo del fertilizante. ¿Cerrar de todos modos y perderlo?" },
    { "precio", true, "EPrecio", "212,5", "SELECT PrecioTrigo FROM Estado", "212.5",
        "No se pudo guardar el precio del grano. ¿Cerrar de todos modos y perderlo?" },
    { "N de referencia", true, "ENDispRef", "85", "SELECT AnalisisNDispRef FROM Analisis WHERE AnalisisID = 1", "85",
        "No se pudo guardar el N disponible de referencia. ¿Cerrar de todos modos y perderlo?" },
};

enum Cierre { Salir, Esc, Caja };
const char *const kCierres[] = { "Salir", "Esc", "cuadro de cierre" };

// The editor or the chart window on analysis 1, shown and active.
struct VentanaConCampos {
    explicit VentanaConCampos(bool grafico)
        : base(BaseDePrueba::Contenido::Vacia,
            datos::Referencias() + datos::Analisis(1, QStringLiteral("Trigo")) + datos::Sql(datos::Escenario {}))
    {
        if (grafico) {
            auto g = std::make_unique<TFGrafico>(base.db, base.estado);
            g->dbComboAnalisis->setKeyValue(1);
            salir = g->Button1;
            ventana = std::move(g);
        } else {
            auto e = std::make_unique<TFNuevoAnalisis>(base.db, base.estado);
            e->EditarAnalisis(1, QStringLiteral("Trigo"), QString());
            salir = e->BCancelar;
            ventana = std::move(e);
        }
        ventana->show();
        ventana->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(ventana.get()));
    }
    ~VentanaConCampos()
    {
        // A test that failed half-way leaves it open: closed, whatever is asked.
        if (ventana->isVisible()) {
            Respondedor cierre;
            ventana->close();
        }
    }

    void cerrar(QWidget *campo, Cierre cierre)
    {
        switch (cierre) {
        case Salir: // clicked where the user clicks, so that the focus moves first
            QTest::mouseClick(
                ventana->windowHandle(), Qt::LeftButton, {}, salir->mapTo(ventana.get(), salir->rect().center()));
            break;
        case Esc:
            QTest::keyClick(campo, Qt::Key_Escape);
            break;
        case Caja:
            CuadroDeCierre(ventana.get());
            break;
        }
    }

    BaseDePrueba base;
    std::unique_ptr<QDialog> ventana;
    QPushButton *salir = nullptr;
};

QString Texto(const QWidget *campo)
{
    if (const auto *texto = qobject_cast<const QPlainTextEdit *>(campo))
        return texto->toPlainText();
    return qobject_cast<const QLineEdit *>(campo)->text();
}

} // namespace

class TstBaseEnUso : public QObject {
    Q_OBJECT

private slots:
    void botonesDeLaVentanaPrincipal_data();
    void botonesDeLaVentanaPrincipal();
    void graficoDeUnAnalisis_data();
    void graficoDeUnAnalisis();
    void compactar_data();
    void compactar();
    void cerrarSinPoderGuardar_data();
    void cerrarSinPoderGuardar();
    void cerrarSinTeclear_data();
    void cerrarSinTeclear();
};

void TstBaseEnUso::botonesDeLaVentanaPrincipal_data()
{
    QTest::addColumn<bool>("nuevo"); // "Nuevo análisis"; else "Análisis anteriores"
    QTest::newRow("Nuevo análisis") << true;
    QTest::newRow("Análisis anteriores") << false;
}

// "Nuevo análisis" and "Análisis anteriores" read the store before their
// window opens: held by another program, the user is told once and stays on
// the main window; a click once it lets go opens the window as usual.
void TstBaseEnUso::botonesDeLaVentanaPrincipal()
{
    QFETCH(bool, nuevo);
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, kUnAnalisis);
    Respondedor respondedor;
    TFMain principal(base.carpeta());
    principal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principal));
    ZonaClic *zona = nuevo ? principal.imgNuevo : principal.imgAnteriores;
    Guion guion;

    OtroPrograma otro(base.archivo());
    QTest::mouseClick(zona, Qt::LeftButton);
    UnAvisoDeEnUso(respondedor, EnUso(base.archivo(), QStringLiteral("leer sus datos")));
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));
    QVERIFY(principal.BDSurcador.conectado());
    QVERIFY(principal.tabEstado.isOpen());

    otro.soltar();
    respondedor.limpiar();
    QString nombre;
    int filas = -1;
    bool agregar = false;
    if (nuevo)
        guion.luego<TFNuevoAnalisis>([&](TFNuevoAnalisis *editor) {
            nombre = editor->ENombreAnalisis->text();
            agregar = editor->BAgregar->isEnabled();
            QTest::mouseClick(editor->BCancelar, Qt::LeftButton);
        });
    else
        guion.luego<TFABMAnalisis>([&](TFABMAnalisis *lista) {
            filas = lista->dbgAnalisis->rowCount();
            QTest::mouseClick(lista->Button1, Qt::LeftButton);
        });
    QTest::mouseClick(zona, Qt::LeftButton);
    QVERIFY2(guion.completo() && guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));
    QVERIFY(respondedor.pedidos().isEmpty());
    if (nuevo) {
        QCOMPARE(nombre, QStringLiteral("Análisis 2"));
        QVERIFY(agregar);
    } else {
        QCOMPARE(filas, 1);
    }
}

void TstBaseEnUso::graficoDeUnAnalisis_data()
{
    QTest::addColumn<bool>("editor"); // the editor's "Grafico"; else the list's "Gráfico"
    QTest::newRow("editor") << true;
    QTest::newRow("lista") << false;
}

// The chart button does not open the chart window on a store it cannot
// read: said once, the analysis stays current where it was, and the window
// that asked stays as it was.
void TstBaseEnUso::graficoDeUnAnalisis()
{
    QFETCH(bool, editor);
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, kUnAnalisis);
    Respondedor respondedor;
    TFNuevoAnalisis ventanaEditor(base.db, base.estado);
    TFABMAnalisis ventanaLista(base.db, base.estado);
    QDialog &ventana = editor ? static_cast<QDialog &>(ventanaEditor) : ventanaLista;
    if (editor)
        ventanaEditor.EditarAnalisis(1, QStringLiteral("Lote 4"), QString());
    ventana.show();
    QVERIFY(QTest::qWaitForWindowActive(&ventana));
    // The click leaves the name field, which reads the store too.
    if (editor)
        QTRY_VERIFY(ventanaEditor.ENombreAnalisis->hasFocus());
    QPushButton *grafico = editor ? ventanaEditor.BGrafico : ventanaLista.btnGrafico;
    Guion guion;

    OtroPrograma otro(base.archivo());
    QTest::mouseClick(grafico, Qt::LeftButton);
    UnAvisoDeEnUso(respondedor, EnUso(base.archivo(), QStringLiteral("leer sus datos")));
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));
    QVERIFY(ventana.isVisible());
    QCOMPARE(base.estado.analisisId(), 0);

    otro.soltar();
    respondedor.limpiar();
    guion.luego<TFGrafico>([](TFGrafico *g) { g->reject(); });
    QTest::mouseClick(grafico, Qt::LeftButton);
    QVERIFY2(guion.completo() && guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(',')));
    QCOMPARE(base.estado.analisisId(), 1);
}

void TstBaseEnUso::compactar_data()
{
    QTest::addColumn<QByteArray>("comienzo");
    QTest::newRow("sin dejar leer") << QByteArray("BEGIN EXCLUSIVE");
    // Its changes would go to a file no longer the store's.
    QTest::newRow("cambiándola") << QByteArray("BEGIN IMMEDIATE");
}

// The compaction, which lets the store go while its copy takes its place,
// asks first: held by another program, nothing is let go and the user is
// told once.
void TstBaseEnUso::compactar()
{
    QFETCH(QByteArray, comienzo);
    BaseDePrueba base;
    Respondedor respondedor;
    TFMain principal(base.carpeta());
    principal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principal));

    OtroPrograma otro(base.archivo(), comienzo.constData());
    principal.Compactardatos1->trigger();
    UnAvisoDeEnUso(respondedor, EnUso(base.archivo(), QStringLiteral("guardar los cambios")));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(principal.BDSurcador.conectado());
    QVERIFY(principal.tabEstado.isOpen());
    QCOMPARE(principal.tabEstado.regionId(), 1);

    otro.soltar();
    respondedor.limpiar();
    principal.Compactardatos1->trigger();
    QCOMPARE(respondedor.textos(), QStringList { "La base de datos ha sido exitosamente reparada y compactada." });
}

void TstBaseEnUso::cerrarSinPoderGuardar_data()
{
    QTest::addColumn<int>("campo"); // in kCamposGuardados
    QTest::addColumn<int>("cierre");
    QTest::addColumn<bool>("cerrar"); // the answer to the question
    for (int campo = 0; campo < int(std::size(kCamposGuardados)); ++campo)
        for (const Cierre cierre : { Salir, Esc, Caja })
            for (const bool cerrar : { false, true })
                QTest::addRow("%s, %s, %s", kCamposGuardados[campo].nombre, kCierres[cierre], cerrar ? "Sí" : "No")
                    << campo << int(cierre) << cerrar;
}

// A value typed while another program holds the store, and the window closed:
// the failure is told, then the user is asked whether to close and lose it.
// "No" keeps the window open with the value in its field, and closing once
// the store is free stores it; "Sí" closes the window and stores nothing.
void TstBaseEnUso::cerrarSinPoderGuardar()
{
    QFETCH(int, campo);
    QFETCH(int, cierre);
    QFETCH(bool, cerrar);
    const CampoGuardado &c = kCamposGuardados[campo];
    const QString consulta = QString::fromLatin1(c.consulta);
    const QString tecleado = QString::fromUtf8(c.tecleado);
    VentanaConCampos v(c.grafico);
    if (QTest::currentTestFailed())
        return;
    auto *edit = v.ventana->findChild<QWidget *>(QString::fromLatin1(c.campo));
    QVERIFY(edit);
    const QVariant antes = v.base.db.escalar(consulta);
    edit->setFocus();
    Respondedor respondedor;
    respondedor.responder(QMessageBox::Ok);
    respondedor.responder(cerrar ? QMessageBox::Yes : QMessageBox::No);

    std::optional<OtroPrograma> otro(std::in_place, v.base.archivo());
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, tecleado);
    v.cerrar(edit, Cierre(cierre));
    QTRY_COMPARE(respondedor.textos().size(), 2);
    const QString fallo = respondedor.textos().first();
    QVERIFY2(
        fallo.startsWith(QStringLiteral("Otro programa está usando la base de datos \"%1\"").arg(v.base.archivo())),
        qPrintable(fallo));
    QCOMPARE(respondedor.pedidos().first().icono, QMessageBox::Critical);
    QCOMPARE(respondedor.textos().last(), QString::fromUtf8(c.pregunta));
    QCOMPARE(respondedor.pedidos().last().botones, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(respondedor.botonesDelRaton(), QList<Qt::MouseButtons>(2, Qt::NoButton));
    QTest::qWait(50);
    QCOMPARE(respondedor.pedidos().size(), 2);
    QCOMPARE(v.ventana->isVisible(), !cerrar);
    if (!cerrar) {
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(Texto(edit), tecleado);
    }

    otro->soltar();
    QCOMPARE(v.base.db.escalar(consulta), antes);
    if (cerrar)
        return;
    respondedor.limpiar();
    v.cerrar(edit, Cierre(cierre));
    QTRY_VERIFY(!v.ventana->isVisible());
    QCOMPARE(v.base.db.escalar(consulta).toString(), QString::fromUtf8(c.guardado).replace("\\r\\n", "\r\n"));
    QTest::qWait(50);
    QVERIFY(respondedor.pedidos().isEmpty());
}

void TstBaseEnUso::cerrarSinTeclear_data()
{
    QTest::addColumn<int>("campo");
    QTest::addColumn<int>("cierre");
    for (int campo = 0; campo < int(std::size(kCamposGuardados)); ++campo)
        for (const Cierre cierre : { Salir, Esc, Caja })
            QTest::addRow("%s, %s", kCamposGuardados[campo].nombre, kCierres[cierre]) << campo << int(cierre);
}

// A field the user did not type in holds nothing to lose: closing the window
// with the focus in it while another program holds the store says nothing.
void TstBaseEnUso::cerrarSinTeclear()
{
    QFETCH(int, campo);
    QFETCH(int, cierre);
    const CampoGuardado &c = kCamposGuardados[campo];
    VentanaConCampos v(c.grafico);
    if (QTest::currentTestFailed())
        return;
    auto *edit = v.ventana->findChild<QWidget *>(QString::fromLatin1(c.campo));
    QVERIFY(edit);
    edit->setFocus();
    Respondedor respondedor;

    OtroPrograma otro(v.base.archivo());
    v.cerrar(edit, Cierre(cierre));
    QTRY_VERIFY(!v.ventana->isVisible());
    QTest::qWait(50);
    QVERIFY2(respondedor.textos().isEmpty(), qPrintable(respondedor.textos().join('|')));
}

// The program's application object: what escapes a window's event handlers
// is reported by it, as in the program, and the window goes on.
int main(int argc, char *argv[])
{
    Aplicacion app(argc, argv);
    TstBaseEnUso prueba;
    return QTest::qExec(&prueba, argc, argv);
}
#include "tst_baseenuso.moc"
