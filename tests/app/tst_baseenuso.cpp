// What the user meets when another program takes the store while Surcador
// runs: each window or command that needs it says once, within about a
// second, that the store is in use; no window opens empty, the store stays
// connected, and the same click works once that program lets go.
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
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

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

// The program's application object: what escapes a window's event handlers
// is reported by it, as in the program, and the window goes on.
int main(int argc, char *argv[])
{
    Aplicacion app(argc, argv);
    TstBaseEnUso prueba;
    return QTest::qExec(&prueba, argc, argv);
}
#include "tst_baseenuso.moc"
