// The titles of the chart window's charts: the built-in ones for an analysis
// without its own, the titles dialog, and what it stores.
#include "DatosGrafico.h"
#include "Fixture.h"
#include "Guion.h"
#include "Respondedor.h"
#include "VentanaGrafico.h"

#include "charts/core/TitulosAnalisis.h"
#include "charts/ui/Chart.h"
#include "charts/ui/UCambioTitulo.h"
#include "charts/ui/UGrafico.h"
#include "store/Error.h"
#include "store/Tabla.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using charts::TitulosAnalisis;

namespace {

const QString kDerechoRendimiento = QStringLiteral("Incremento del rendimiento por kg de N agregado (kg/ha)");
const QString kDerechoEconomico = QStringLiteral("Margen respecto de la situación de referencia (u$s/ha)");

const QStringList kPorDefecto { QStringLiteral("Rendimiento de trigo en función del N disponible"),
    QStringLiteral("Rendimiento (Kg/ha) 14 % HR"), QStringLiteral("Nitrógeno Disponible (Kg/ha)"),
    QStringLiteral("Óptimo económico para la fertilización"), QStringLiteral("Ingreso costo marginal (U$$/ha)"),
    QStringLiteral("Nitrógeno Disponible (Kg/ha)") };

const QStringList kColumnas { QStringLiteral("AnalisisTituloGrafico"), QStringLiteral("AnalisisTituloEjeX"),
    QStringLiteral("AnalisisTituloEjeY"), QStringLiteral("AnalisisTituloEjeYSecundario"),
    QStringLiteral("AnalisisTituloGrafico2"), QStringLiteral("AnalisisTituloEjeX2"),
    QStringLiteral("AnalisisTituloEjeY2"), QStringLiteral("AnalisisTituloEjeY2Secundario") };

struct Ventana : VentanaGrafico {
    explicit Ventana(const QString &sql = {}) : VentanaGrafico(AnalisisConUnEscenario() + sql) { }
    // The six titles the charts show, in the order chart, left, bottom of each.
    QStringList titulos() const
    {
        return { w->Grafico->title(), w->Grafico->leftAxis().title(), w->Grafico->bottomAxis().title(),
            w->Grafico2->title(), w->Grafico2->leftAxis().title(), w->Grafico2->bottomAxis().title() };
    }
    QVariantList columnas()
    {
        QVariantList v;
        for (const QString &c : kColumnas)
            v.append(base.db.escalar(QStringLiteral("SELECT %1 FROM Analisis WHERE AnalisisID = 1").arg(c)));
        return v;
    }
};

QString SqlTitulos(const QStringList &titulos)
{
    QStringList asignaciones;
    for (int i = 0; i < kColumnas.size(); ++i)
        asignaciones.append(QStringLiteral("%1 = '%2'").arg(kColumnas[i], titulos[i]));
    return QStringLiteral("UPDATE Analisis SET %1;\n").arg(asignaciones.join(QStringLiteral(", ")));
}

} // namespace

class TestTitulos : public QObject {
    Q_OBJECT

private slots:
    // --- core ---------------------------------------------------------------------

    void titulosAMostrar()
    {
        TitulosAnalisis guardados;
        guardados.ejeY = QStringLiteral("Rinde");
        guardados.grafico2 = QStringLiteral("  "); // blanks are a title
        guardados.ejeYSecundario = QString();
        const TitulosAnalisis t = charts::TitulosAMostrar(guardados);
        QCOMPARE(t.grafico, kPorDefecto[0]);
        QCOMPARE(t.ejeY, QStringLiteral("Rinde"));
        QCOMPARE(t.ejeX, kPorDefecto[2]);
        QCOMPARE(t.grafico2, QStringLiteral("  "));
        QCOMPARE(t.ejeY2, kPorDefecto[4]);
        QCOMPARE(t.ejeX2, kPorDefecto[5]);
        QCOMPARE(t.ejeYSecundario, QString()); // shown on no axis: no default
    }

    void guardarRecortaAlAnchoDeLaColumna()
    {
        BaseDePrueba base(BaseDePrueba::Contenido::Vacia, datos::Analisis(1, QStringLiteral("Trigo")));
        store::Tabla tabla(base.db, QStringLiteral("Analisis"));
        tabla.open();
        QVERIFY(charts::LeerTitulos(tabla) == TitulosAnalisis {});
        TitulosAnalisis t;
        t.grafico = QString(130, QLatin1Char('a'));
        t.ejeYSecundario = QString(70, QLatin1Char('b'));
        t.ejeX2 = QStringLiteral("Nitrógeno");
        charts::GuardarTitulos(tabla, t);
        tabla.open();
        const TitulosAnalisis leidos = charts::LeerTitulos(tabla);
        QCOMPARE(leidos.grafico, QString(100, QLatin1Char('a')));
        QCOMPARE(leidos.ejeYSecundario, QString(50, QLatin1Char('b')));
        QCOMPARE(leidos.ejeX2, QStringLiteral("Nitrógeno"));
        QVERIFY(leidos == charts::RecortarTitulos(t));
    }

    // --- the show handler ------------------------------------------------------------

    void sinTitulosMuestraLosPorDefecto()
    {
        Ventana v;
        QCOMPARE(v.titulos(), kPorDefecto);
        v.w->FormShow();
        QCOMPARE(v.titulos(), kPorDefecto);
        QCOMPARE(v.w->Grafico->rightAxis().title(), kDerechoRendimiento);
        QCOMPARE(v.w->Grafico2->rightAxis().title(), kDerechoEconomico);
    }

    void titulosGuardadosAlMostrar()
    {
        Ventana v(SqlTitulos({ "Trigo 2026", "N (kg/ha)", "Rinde", "Sec 1", "Economía", "N2", "Ingreso", "Sec 2" }));
        QCOMPARE(v.titulos(), (QStringList { "Trigo 2026", "Rinde", "N (kg/ha)", "Economía", "Ingreso", "N2" }));
        // The secondary titles are kept only: the right axes keep their own.
        QCOMPARE(v.w->Grafico->rightAxis().title(), kDerechoRendimiento);
        QCOMPARE(v.w->Grafico2->rightAxis().title(), kDerechoEconomico);
    }

    // --- the dialog ------------------------------------------------------------------

    void dialogoVacioEnUnAnalisisSinTitulos()
    {
        Ventana v;
        QStringList textos;
        QString titulo;
        Guion guion;
        guion.luego<TfrmCambioTitulo>([&](TfrmCambioTitulo *d) {
            titulo = d->windowTitle();
            const TitulosAnalisis t = d->titulos();
            textos = { t.grafico, t.ejeX, t.ejeY, t.ejeYSecundario, t.grafico2, t.ejeX2, t.ejeY2, t.ejeY2Secundario };
            d->Button1->click();
        });
        v.w->btnCamibarTitulo->click();
        QVERIFY(guion.completo() && guion.inesperadas().isEmpty());
        QCOMPARE(titulo, QStringLiteral("Cambio de títulos de ejes y del gráfico"));
        QCOMPARE(textos, QStringList(8, QString()));
    }

    void aceptarAplicaYGuarda()
    {
        Ventana v(SqlTitulos({ "Trigo 2026", "N (kg/ha)", "Rinde", "", "Economía", "N2", "Ingreso", "" }));
        bool cerrado = false;
        QString cargado;
        // One script at a time: the first one would close the second's dialog.
        auto guion = std::make_unique<Guion>();
        guion->luego<TfrmCambioTitulo>([&](TfrmCambioTitulo *d) {
            cargado = d->edtEjey->text();
            d->edtGrafico->clear();
            d->edtEjey->setText(QStringLiteral("Rendimiento"));
            d->edtEjeYSecundario->setText(QStringLiteral("Incremento"));
            d->edtEjey2->setText(QStringLiteral("u$s"));
            d->btnAceptar->click();
            cerrado = !d->isVisible();
        });
        v.w->btnCamibarTitulo->click();
        QVERIFY(guion->completo() && guion->inesperadas().isEmpty());
        guion.reset();
        QVERIFY(cerrado);
        QCOMPARE(cargado, QStringLiteral("Rinde"));
        // An emptied title is empty on the chart until the next rebuild.
        QCOMPARE(v.titulos(), (QStringList { "", "Rendimiento", "N (kg/ha)", "Economía", "u$s", "N2" }));
        QCOMPARE(
            v.columnas(), (QVariantList { "", "N (kg/ha)", "Rendimiento", "Incremento", "Economía", "N2", "u$s", "" }));
        QCOMPARE(v.w->Grafico->rightAxis().title(), kDerechoRendimiento);
        v.w->FormShow();
        QCOMPARE(v.titulos(), (QStringList { kPorDefecto[0], "Rendimiento", "N (kg/ha)", "Economía", "u$s", "N2" }));

        // The secondary title comes back in the dialog.
        QString secundario;
        Guion otra;
        otra.luego<TfrmCambioTitulo>([&](TfrmCambioTitulo *d) {
            secundario = d->edtEjeYSecundario->text();
            d->Button1->click();
        });
        v.w->btnCamibarTitulo->click();
        QVERIFY(otra.completo());
        QCOMPARE(secundario, QStringLiteral("Incremento"));
    }

    void cancelarOEscapeNoGuardan_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancelar") << false;
        QTest::newRow("Esc") << true;
    }
    void cancelarOEscapeNoGuardan()
    {
        QFETCH(bool, escape);
        Ventana v(SqlTitulos({ "Trigo 2026", "N (kg/ha)", "Rinde", "", "Economía", "N2", "Ingreso", "" }));
        const QVariantList antes = v.columnas();
        const QStringList mostrados = v.titulos();
        bool cerrado = false;
        Guion guion;
        guion.luego<TfrmCambioTitulo>([&](TfrmCambioTitulo *d) {
            d->edtGrafico->setText(QStringLiteral("Otro"));
            if (escape)
                QTest::keyClick(d, Qt::Key_Escape);
            else
                d->Button1->click();
            cerrado = !d->isVisible();
        });
        v.w->btnCamibarTitulo->click();
        QVERIFY(guion.completo() && guion.inesperadas().isEmpty());
        QVERIFY(cerrado);
        QCOMPARE(v.columnas(), antes);
        QCOMPARE(v.titulos(), mostrados);
    }

    // A store that fails once is tried again and the dialog closes; one that
    // fails twice leaves the row as it was and the dialog open, the charts
    // keeping what "Aceptar" put on them.
    void almacenOcupado_data()
    {
        QTest::addColumn<int>("fallas");
        QTest::newRow("una vez") << 1;
        QTest::newRow("dos veces") << 2;
    }
    void almacenOcupado()
    {
        QFETCH(int, fallas);
        Ventana v(SqlTitulos({ "Trigo 2026", "N (kg/ha)", "Rinde", "", "Economía", "N2", "Ingreso", "" }));
        const QVariantList antes = v.columnas();
        // Each update of the analysis fails while the count lasts; RAISE(FAIL)
        // keeps the count's decrement.
        v.base.db.EjecutarConsulta(QStringLiteral("CREATE TABLE Fallas (n INTEGER)"));
        v.base.db.EjecutarConsulta(QStringLiteral("INSERT INTO Fallas VALUES (?)"), { fallas });
        v.base.db.EjecutarConsulta(
            QStringLiteral("CREATE TRIGGER Ocupado BEFORE UPDATE ON Analisis WHEN (SELECT n FROM Fallas) > 0 BEGIN "
                           "UPDATE Fallas SET n = n - 1; SELECT RAISE(FAIL, 'ocupado'); END"));
        bool error = false, abierto = false;
        // One script at a time: the first one would close the second's dialog.
        auto guion = std::make_unique<Guion>();
        guion->luego<TfrmCambioTitulo>([&](TfrmCambioTitulo *d) {
            d->edtGrafico->setText(QStringLiteral("Trigo 2027"));
            try {
                d->btnAceptarClick();
            } catch (const store::ErrorBD &) {
                error = true;
            }
            abierto = d->isVisible();
            if (abierto)
                d->Button1->click();
        });
        v.w->btnCamibarTitulo->click();
        QVERIFY(guion->completo() && guion->inesperadas().isEmpty());
        guion.reset();
        QCOMPARE(v.w->Grafico->title(), QStringLiteral("Trigo 2027"));
        QCOMPARE(error, fallas == 2);
        QCOMPARE(abierto, fallas == 2);
        QVariantList esperadas = antes;
        if (fallas == 1)
            esperadas[0] = QStringLiteral("Trigo 2027");
        QCOMPARE(v.columnas(), esperadas);
        // The row in memory is what the store holds: the next dialog shows it.
        QString cargado;
        Guion otra;
        otra.luego<TfrmCambioTitulo>([&](TfrmCambioTitulo *d) {
            cargado = d->edtGrafico->text();
            d->Button1->click();
        });
        v.w->btnCamibarTitulo->click();
        QVERIFY(otra.completo());
        QCOMPARE(cargado, esperadas[0].toString());
    }

    // What the column cannot hold is never typed, so what the chart shows is
    // what is stored.
    void tituloLargoSeCorta()
    {
        Ventana v;
        int largo = 0;
        Guion guion;
        guion.luego<TfrmCambioTitulo>([&](TfrmCambioTitulo *d) {
            d->edtGrafico->setFocus();
            QTest::keyClicks(d->edtGrafico, QString(120, QLatin1Char('x')));
            QTest::keyClicks(d->edtEjeY2Secundario, QString(60, QLatin1Char('y')));
            largo = d->edtGrafico->text().size();
            d->btnAceptar->click();
        });
        v.w->btnCamibarTitulo->click();
        QVERIFY(guion.completo() && guion.inesperadas().isEmpty());
        QCOMPARE(largo, 100);
        QCOMPARE(v.w->Grafico->title(), QString(100, QLatin1Char('x')));
        QCOMPARE(v.columnas().at(0).toString(), QString(100, QLatin1Char('x')));
        QCOMPARE(v.columnas().at(7).toString(), QString(50, QLatin1Char('y')));
    }

    // The titles button leaves every curve as it was.
    void elBotonNoOcultaCurvas()
    {
        Ventana v;
        QVERIFY(v.w->Grafico->seriesCount() > 0);
        const bool activa = v.w->Grafico->series(0)->active();
        Guion guion;
        guion.luego<TfrmCambioTitulo>([](TfrmCambioTitulo *d) { d->Button1->click(); });
        v.w->btnCamibarTitulo->click();
        QVERIFY(guion.completo());
        QCOMPARE(v.w->Grafico->series(0)->active(), activa);
    }
};

QTEST_MAIN(TestTitulos)
#include "tst_titulos.moc"
