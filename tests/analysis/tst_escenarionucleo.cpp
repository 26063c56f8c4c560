// The nucleus choice on the region map, driven by the pointer.
#include "CuadroDeCierre.h"
#include "Fixture.h"
#include "MapasDePrueba.h"
#include "Respondedor.h"
#include "analysis/ui/UEscenarioNucleo.h"
#include "analysis/ui/mapimg.h"
#include "app/Aplicacion.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

const QString kDatos = QStringLiteral(R"sql(
INSERT INTO Regiones VALUES (1, 'Norte', 'reg_norte'), (2, 'Sur', 'reg_sur'), (3, 'Oeste', 'reg_oeste');
INSERT INTO Nucleos VALUES (1, 'Pergamino', 'n_perg'), (2, 'Loma d''Arriba; "Sur"', 'n_loma'), (3, 'Balcarce', 'n_balc');
)sql");

// Region Norte: a square, a circle, a shape naming no nucleus and two
// overlapping rectangles.
const QStringList kNorte {
    QStringLiteral("p,0,0,100,0,100,100,0,100,Pergamino"),
    QStringLiteral("c,150,0,250,Loma d'Arriba; \"Sur\""),
    QStringLiteral("r,200,150,300,250,Desconocido"),
    QStringLiteral("r,300,0,400,100,Pergamino"),
    QStringLiteral("r,350,0,450,100,Balcarce"),
};

// The platform drops a move to where the pointer already is, so each move
// passes by a neighbouring pixel first.
void Mover(QWidget *w, QPoint p)
{
    QTest::mouseMove(w, p + QPoint(1, 1));
    QTest::mouseMove(w, p);
}

} // namespace

class TstEscenarioNucleo : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void muestraLaRegionGuardada_data();
    void muestraLaRegionGuardada();
    void hoverMuestraElNucleo();
    void clicEligeElNucleo_data();
    void clicEligeElNucleo();
    void clicFueraNoCierra();
    void clicEnFormaSinNucleoCierraSinElegir();
    void cerrarSinClicNoElige_data();
    void cerrarSinClicNoElige();
    void cadaCierreGuardaLaRegion();
    void regionSinArchivos_data();
    void regionSinArchivos();
    void cierraAunqueNoSePuedaGuardarLaRegion_data();
    void cierraAunqueNoSePuedaGuardarLaRegion();

private:
    std::unique_ptr<TFEscenarioNucleo> abrir(int regionId);

    std::unique_ptr<BaseDePrueba> m_base;
    std::unique_ptr<Respondedor> m_respondedor;
};

void TstEscenarioNucleo::init()
{
    m_respondedor = std::make_unique<Respondedor>();
    m_base = std::make_unique<BaseDePrueba>(BaseDePrueba::Contenido::Vacia, kDatos);
    const QString c = m_base->carpeta();
    EscribirMapaDePrueba(c, QStringLiteral("reg_norte"), kNorte);
    EscribirImagenDePrueba(c, QStringLiteral("reg_norte"), QStringLiteral(".png"), QSize(500, 300));
    EscribirMapaDePrueba(c, QStringLiteral("reg_sur"), { QStringLiteral("r,0,0,100,100,Balcarce") });
    EscribirImagenDePrueba(c, QStringLiteral("reg_sur"), QStringLiteral(".png"), QSize(200, 200));
    for (const char *n : { "n_perg", "n_loma", "n_balc" })
        EscribirImagenDePrueba(c, QString::fromLatin1(n), QStringLiteral(".png"), QSize(350, 350), Qt::darkGreen);
}

void TstEscenarioNucleo::cleanup()
{
    m_base.reset();
    m_respondedor.reset();
}

std::unique_ptr<TFEscenarioNucleo> TstEscenarioNucleo::abrir(int regionId)
{
    if (regionId < 0)
        m_base->estado.escribir(QStringLiteral("RegionId"), QVariant()); // never chosen
    else
        m_base->estado.setRegionId(regionId);
    auto w = std::make_unique<TFEscenarioNucleo>(m_base->db, m_base->estado);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        return nullptr;
    return w;
}

void TstEscenarioNucleo::muestraLaRegionGuardada_data()
{
    QTest::addColumn<int>("regionId");
    QTest::addColumn<int>("mostrada");
    QTest::addColumn<QSize>("tamanio");
    QTest::newRow("la guardada") << 2 << 2 << QSize(200, 200);
    QTest::newRow("otra guardada") << 1 << 1 << QSize(500, 300);
    QTest::newRow("inexistente: la primera") << 77 << 1 << QSize(500, 300);
    QTest::newRow("nula: la primera") << -1 << 1 << QSize(500, 300);
}

void TstEscenarioNucleo::muestraLaRegionGuardada()
{
    QFETCH(int, regionId);
    QFETCH(int, mostrada);
    QFETCH(QSize, tamanio);
    auto w = abrir(regionId);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Selección del núcleo"));
    QCOMPARE(w->RegionMostrada(), mostrada);
    QCOMPARE(w->imgMapa->size(), tamanio);
    QCOMPARE(w->imgMapa->Map().size(), mostrada == 1 ? kNorte.size() : 1);
    QVERIFY(!w->sPanel2->isVisible());
    QVERIFY(w->panNucleo->isVisible());
    QCOMPARE(w->panNucleo->title(), QStringLiteral("Núcleo"));
    // Not an empty frame: it says what it is for, on a light ground of its own
    // that its title reads on, whatever the map shows beneath.
    QVERIFY(!w->imgNucleo->text().isEmpty());
    QVERIFY(w->panNucleo->autoFillBackground());
    QVERIFY(w->panNucleo->palette().color(QPalette::Window).lightness() > 200);
    QVERIFY(w->panNucleo->palette().color(QPalette::WindowText).lightness() < 80);
    // No name shown yet: "Salir" keeps the size of a button.
    QVERIFY(!w->lblNucleo->isVisible());
    QCOMPARE(w->Button1->text(), QStringLiteral("Salir"));
    QCOMPARE(w->Button1->width(), w->Button1->sizeHint().width());
}

void TstEscenarioNucleo::hoverMuestraElNucleo()
{
    auto w = abrir(1);
    QVERIFY(w);
    Mover(w->imgMapa, QPoint(200, 50));
    QTRY_COMPARE(w->lblNucleo->text(), QStringLiteral("Loma d'Arriba; \"Sur\""));
    QVERIFY(w->lblNucleo->isVisible());
    QVERIFY(w->panNucleo->isVisible());
    QCOMPARE(w->panNucleo->title(), QStringLiteral("Loma d'Arriba; \"Sur\""));
    QVERIFY(w->imgNucleo->pixmap().width() > 0);

    // Over empty map: name and thumbnail go.
    Mover(w->imgMapa, QPoint(120, 280));
    QTRY_VERIFY(w->lblNucleo->text().isEmpty());
    QVERIFY(!w->lblNucleo->isVisible());
    QVERIFY(!w->panNucleo->isVisible());

    // A shape naming no nucleus is previewed by name; the thumbnail stays hidden.
    Mover(w->imgMapa, QPoint(250, 200));
    QTRY_COMPARE(w->lblNucleo->text(), QStringLiteral("Desconocido"));
    QVERIFY(!w->panNucleo->isVisible());
    QCOMPARE(w->NucleoID, 0);
}

void TstEscenarioNucleo::clicEligeElNucleo_data()
{
    QTest::addColumn<QPoint>("punto");
    QTest::addColumn<int>("nucleo");
    QTest::newRow("poligono") << QPoint(50, 50) << 1;
    QTest::newRow("nombre con comillas y punto y coma") << QPoint(200, 50) << 2;
    QTest::newRow("solo la de abajo") << QPoint(320, 50) << 1;
    QTest::newRow("superpuestas: gana la ultima linea") << QPoint(375, 50) << 3;
}

void TstEscenarioNucleo::clicEligeElNucleo()
{
    QFETCH(QPoint, punto);
    QFETCH(int, nucleo);
    auto w = abrir(1);
    QVERIFY(w);
    Mover(w->imgMapa, punto);
    QTest::mouseClick(w->imgMapa, Qt::LeftButton, {}, punto);
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(w->NucleoID, nucleo);
}

void TstEscenarioNucleo::clicFueraNoCierra()
{
    auto w = abrir(1);
    QVERIFY(w);
    // Hover a nucleus first: only the click's own place counts.
    Mover(w->imgMapa, QPoint(50, 50));
    QTest::mouseClick(w->imgMapa, Qt::LeftButton, {}, QPoint(120, 280));
    QTest::qWait(20);
    QVERIFY(w->isVisible());
    QCOMPARE(w->NucleoID, 0);
}

void TstEscenarioNucleo::clicEnFormaSinNucleoCierraSinElegir()
{
    auto w = abrir(1);
    QVERIFY(w);
    QTest::mouseClick(w->imgMapa, Qt::LeftButton, {}, QPoint(250, 200));
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(w->NucleoID, 0);
    QCOMPARE(w->result(), int(QDialog::Rejected));
}

void TstEscenarioNucleo::cerrarSinClicNoElige_data()
{
    QTest::addColumn<int>("como");
    QTest::newRow("Salir") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("cuadro de cierre") << 2;
}

void TstEscenarioNucleo::cerrarSinClicNoElige()
{
    QFETCH(int, como);
    auto w = abrir(1);
    QVERIFY(w);
    // A nucleus previewed, never clicked.
    Mover(w->imgMapa, QPoint(50, 50));
    QTRY_COMPARE(w->lblNucleo->text(), QStringLiteral("Pergamino"));
    if (como == 0)
        QTest::mouseClick(w->Button1, Qt::LeftButton);
    else if (como == 1)
        QTest::keyClick(w.get(), Qt::Key_Escape);
    else
        CuadroDeCierre(w.get());
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(w->NucleoID, 0);
    QCOMPARE(w->result(), int(QDialog::Rejected));
}

void TstEscenarioNucleo::cadaCierreGuardaLaRegion()
{
    {
        auto w = abrir(77);
        QVERIFY(w);
        w->close();
    }
    QCOMPARE(m_base->estado.regionId(), 1);
    QCOMPARE(m_base->db.escalar(QStringLiteral("SELECT RegionId FROM Estado")).toInt(), 1);
    {
        auto w = abrir(2);
        QVERIFY(w);
        QTest::mouseClick(w->imgMapa, Qt::LeftButton, {}, QPoint(50, 50));
        QTRY_VERIFY(!w->isVisible());
        QCOMPARE(w->NucleoID, 3);
    }
    QCOMPARE(m_base->db.escalar(QStringLiteral("SELECT RegionId FROM Estado")).toInt(), 2);
    QVERIFY(m_respondedor->pedidos().isEmpty());
}

// Region Oeste has its picture or its shapes missing: the show step's error
// reaches the application's report and the window stays, still writing the
// region back when it closes.
void TstEscenarioNucleo::regionSinArchivos_data()
{
    QTest::addColumn<bool>("conImagen");
    QTest::newRow("sin imagen") << false;
    QTest::newRow("sin formas") << true;
}

void TstEscenarioNucleo::regionSinArchivos()
{
    QFETCH(bool, conImagen);
    if (conImagen)
        EscribirImagenDePrueba(m_base->carpeta(), QStringLiteral("reg_oeste"), QStringLiteral(".png"), QSize(120, 80));
    auto w = abrir(3);
    QVERIFY(w);
    QCOMPARE(m_respondedor->pedidos().size(), 1);
    QCOMPARE(m_respondedor->pedidos().at(0).titulo, QStringLiteral("Surcador"));
    QVERIFY(w->isVisible());
    QVERIFY(w->imgMapa->Map().isEmpty());
    QCOMPARE(w->imgMapa->hasPicture(), conImagen);
    // Nothing to hover or click: the window stays until left.
    QTest::mouseClick(w->imgMapa, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(w->isVisible());
    m_base->estado.setRegionId(1);
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(w->NucleoID, 0);
    QCOMPARE(m_base->db.escalar(QStringLiteral("SELECT RegionId FROM Estado")).toInt(), 3);
}

// A store that refuses the change: every way out still closes the window, and
// nothing is said of a region that only records where the user was. It is
// kept for the session; the file keeps its own.
void TstEscenarioNucleo::cierraAunqueNoSePuedaGuardarLaRegion_data()
{
    QTest::addColumn<int>("como");
    QTest::addColumn<int>("nucleo");
    QTest::newRow("clic en un núcleo") << 0 << 1;
    QTest::newRow("Salir") << 1 << 0;
    QTest::newRow("Esc") << 2 << 0;
    QTest::newRow("cuadro de cierre") << 3 << 0;
}

void TstEscenarioNucleo::cierraAunqueNoSePuedaGuardarLaRegion()
{
    QFETCH(int, como);
    QFETCH(int, nucleo);
    auto w = abrir(77); // no such region: the first is shown, and recorded on closing
    QVERIFY(w);
    QCOMPARE(w->RegionMostrada(), 1);
    m_base->db.EjecutarConsulta(QStringLiteral("PRAGMA query_only = ON"));
    if (como == 0)
        QTest::mouseClick(w->imgMapa, Qt::LeftButton, {}, QPoint(50, 50));
    else if (como == 1)
        QTest::mouseClick(w->Button1, Qt::LeftButton);
    else if (como == 2)
        QTest::keyClick(w.get(), Qt::Key_Escape);
    else
        CuadroDeCierre(w.get());
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(w->NucleoID, nucleo);
    QTest::qWait(50);
    QVERIFY(m_respondedor->pedidos().isEmpty());
    QCOMPARE(m_base->estado.regionId(), 1);
    QCOMPARE(m_base->db.escalar(QStringLiteral("SELECT RegionId FROM Estado")).toInt(), 77);
}

// The application's own error report is in place, as in the program.
int main(int argc, char *argv[])
{
    Aplicacion app(argc, argv);
    TstEscenarioNucleo prueba;
    return QTest::qExec(&prueba, argc, argv);
}
#include "tst_escenarionucleo.moc"
