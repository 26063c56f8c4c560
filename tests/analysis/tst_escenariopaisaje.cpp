// The choice of landscape unit, profile position and soil series, driven by
// the pointer on the nucleus map and on the profile.
#include "Fixture.h"
#include "MapasDePrueba.h"
#include "Respondedor.h"
#include "analysis/ui/UEscenarioPaisaje.h"
#include "analysis/ui/mapimg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// Drives the landscape dialog TFEscenarioPaisaje with clicks and pointer moves on its nucleus map
// (mapa) and its profile (mapaPerfil), then checks the chosen unit, position and series fields,
// the labels, the series combo and both grids. Before each test, init builds a fresh database from
// kDatos and writes the map and picture files the dialog reads. Each test opens the dialog through
// abrir with a stored unit, position and series, then acts on it. A click on a unit reloads the
// profile and clears position and series, a click on a profile position reloads the series list,
// and hovering fills only the temporary labels and the floating hint.
const QString kLoma = QStringLiteral("Loma d'Arriba; sur");
const QString kBajo = QStringLiteral("Bajo \"grande\" áéíóú");

// Nucleus 1 has units 11 and 12; nucleus 2 has a unit named like 11.
// Unit 11: position 0 has series 1, position 1 has series 1 and 2, position 2
// has none. Unit 12: position 0 has series 3.
const QString kDatos = QStringLiteral(R"sql(
INSERT INTO Nucleos VALUES (1, 'Uno', 'n1'), (2, 'Dos', 'n2');
INSERT INTO Toposecuencias VALUES (11, 1, 'Loma d''Arriba; sur', 't11'), (12, 1, 'Bajo "grande" áéíóú', 't12'),
                                  (13, 2, 'Loma d''Arriba; sur', 't13');
INSERT INTO Series (SerieCodigo, SerieNombre, SerieClasificacion, SerieOrden, SerieHorizonte, SerieProfundidad,
                    SerieArena, SerieArcilla, SerieLimo, SeriePh, SerieMO) VALUES
  (1, 'Serie Uno', 'Argiudol', 2, 'Bt', 60, 10, 35, 55, 6.5, 1.25),
  (1, 'Serie Uno', 'Argiudol', 1, 'A', 25, 12.5, 22, 65.5, 6, 0),
  (2, 'Serie Dos', 'Natracuol', 1, 'A', 20, 20, 20, 60, 7.5, 2),
  (3, 'Serie Tres', 'Hapludol', 1, 'A', 30, 40, 15, 45, 6.2, 2.5);
INSERT INTO SeriesXToposecuencia VALUES (1, 11, 0, 1), (2, 11, 1, 2), (3, 11, 1, 1), (4, 12, 0, 3), (5, 13, 0, 2);
INSERT INTO UnidadesCartograficas VALUES
  (2, 11, 'L2', 'Lomas', 'Serie Uno y otras', 40, 'Media loma', 'Erosión'),
  (1, 11, 'L1', 'Lomas', 'Serie Uno', 60, 'Loma', 'Ninguna'),
  (3, 12, 'B1', 'Bajos', 'Serie Tres', 100, 'Bajo', 'Anegamiento');
)sql");

// Builds descriptions of 129 and 130 characters, one on each side of the length at which the hover
// label stops showing the text whole.
QString Larga(int largo)
{
    return QString(largo, QLatin1Char('x'));
}

// The platform drops a move to where the pointer already is.
void Mover(QWidget *w, QPoint p)
{
    // Stepping to p + (1, 1) first makes the move to p differ from the last position, so the hover
    // handlers run even when a test repeats a point.
    QTest::mouseMove(w, p + QPoint(1, 1));
    QTest::mouseMove(w, p);
}

void Clic(QWidget *w, QPoint p)
{
    // Left button, no modifiers, with p in the widget's own coordinates.
    QTest::mouseClick(w, Qt::LeftButton, {}, p);
}

} // namespace

class TstEscenarioPaisaje : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void abrirConUnidadExistente();
    void abrirSinUnidad();
    void clicEnUnidad_data();
    void clicEnUnidad();
    void clicEnOtraUnidadReiniciaSerieYPosicion();
    void clicFueraDeUnidadNoCambiaNada_data();
    void clicFueraDeUnidadNoCambiaNada();
    void unidadSinPerfilQuedaElegidaSinPerfil();
    void clicEnPosicion_data();
    void clicEnPosicion();
    void clicFueraDelPerfilNoCambiaNada();
    void elegirYEscribirSerie();
    void hoverEnElMapa();
    void hoverDescripcionLarga_data();
    void hoverDescripcionLarga();
    void pistaFlotante();
    void hoverEnElPerfil();
    void aceptarSiempreCierra();

private:
    // Opens a dialog on nucleus 1 with the given unit, position and series; zero for all three
    // gives a dialog with nothing chosen.
    std::unique_ptr<TFEscenarioPaisaje> abrir(int topo = 0, int posicion = 0, int serie = 0);

    // Holds db and estado, from which every dialog is built, and carpeta, the folder the map and
    // picture files go into.
    std::unique_ptr<BaseDePrueba> m_base;
    std::unique_ptr<Respondedor> m_respondedor;
};

void TstEscenarioPaisaje::init()
{
    // The Respondedor is created before the database, and cleanup releases the two in the opposite
    // order.
    m_respondedor = std::make_unique<Respondedor>();
    m_base = std::make_unique<BaseDePrueba>(BaseDePrueba::Contenido::Vacia, kDatos);
    // The files are named after the image columns of kDatos (n1, t11, t12), which is how the
    // dialog finds them for each nucleus and unit.
    const QString c = m_base->carpeta();
    // Nucleus map: unit 11 on the left, unit 12 on the right, a unit that the
    // database does not have, a hint and a long-named shape.
    EscribirMapaDePrueba(c, QStringLiteral("n1"),
        { QStringLiteral("p,0,0,170,0,170,200,0,200,") + kLoma, QStringLiteral("r,180,0,350,200,") + kBajo,
            QStringLiteral("r,0,250,100,350,Unidad sin fila"), QStringLiteral("c,90,10,130,*0123456789"),
            QStringLiteral("r,200,250,260,350,") + Larga(129), QStringLiteral("r,270,250,350,350,") + Larga(130) });
    // 350 by 350, the size abrirConUnidadExistente expects of mapa.
    EscribirImagenDePrueba(c, QStringLiteral("n1"), QStringLiteral(".png"), QSize(350, 350));
    // Three shapes 100 pixels wide give unit 11's positions 0, 1 and 2 from left to right, so x =
    // 50, 150 and 250 pick them in clicEnPosicion.
    EscribirMapaDePrueba(c, QStringLiteral("t11"),
        { QStringLiteral("r,0,0,100,100,Loma"), QStringLiteral("r,100,0,200,100,Media loma"),
            QStringLiteral("r,200,0,300,100,Bajo") });
    // The picture is 140 high while the shapes stop at 100, leaving the strip below them that
    // clicFueraDelPerfilNoCambiaNada clicks at y = 120.
    EscribirImagenDePrueba(c, QStringLiteral("t11"), QStringLiteral(".bmp"), QSize(300, 140));
    // A single shape, so any point inside unit 12's profile, such as (50, 50), is position 0.
    EscribirMapaDePrueba(c, QStringLiteral("t12"), { QStringLiteral("p,0,0,300,0,300,100,0,100,Bajo tendido") });
    EscribirImagenDePrueba(c, QStringLiteral("t12"), QStringLiteral(".bmp"), QSize(300, 140));
    // t13 has no files.
}

void TstEscenarioPaisaje::cleanup()
{
    m_base.reset();
    m_respondedor.reset();
}

std::unique_ptr<TFEscenarioPaisaje> TstEscenarioPaisaje::abrir(int topo, int posicion, int serie)
{
    // The fields are set before CargarNucleo and CargarUnidad so that loading finds the stored
    // position and series; abrirConUnidadExistente sees Media loma and Serie Uno already selected.
    auto w = std::make_unique<TFEscenarioPaisaje>(m_base->db, m_base->estado);
    w->NucleoID = 1;
    w->ToposecuenciaID = topo;
    w->PosicionEnTopo = posicion;
    w->SerieCodigo = serie;
    w->CargarNucleo(QStringLiteral("Uno"), QStringLiteral("n1"));
    // With topo 0 no unit is loaded, so the profile, grids and series combo stay empty.
    if (topo != 0)
        w->CargarUnidad(topo);
    w->show();
    // Null when the window is never exposed, which every caller catches with QVERIFY before using
    // the dialog.
    if (!QTest::qWaitForWindowExposed(w.get()))
        return nullptr;
    return w;
}

namespace {
QStringList Items(const QComboBox *cb)
{
    QStringList items;
    for (int i = 0; i < cb->count(); ++i)
        items.append(cb->itemText(i));
    return items;
}

QStringList Columna(const QTableWidget *t, int columna)
{
    QStringList textos;
    for (int f = 0; f < t->rowCount(); ++f)
        textos.append(t->item(f, columna) ? t->item(f, columna)->text() : QString());
    return textos;
}
} // namespace

void TstEscenarioPaisaje::abrirConUnidadExistente()
{
    auto w = abrir(11, 1, 1);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Seleccionar unidad de paisaje y serie"));
    QCOMPARE(w->panNucleo->title(), QStringLiteral("Uno"));
    QCOMPARE(w->mapa->size(), QSize(350, 350));
    QCOMPARE(w->mapaPerfil->Map().size(), 3);
    QVERIFY(w->mapaPerfil->hasPicture());
    QCOMPARE(w->lblUnidadSeleccionada->text(), kLoma);
    QCOMPARE(w->UnidadSeleccionada(), kLoma);
    QCOMPARE(w->lblPosicionSeleccionada->text(), QStringLiteral("Media loma"));
    // The cartographic units in ID order.
    QCOMPARE(Columna(w->dbgEscenarios, 0), (QStringList { QStringLiteral("L1"), QStringLiteral("L2") }));
    // Both series of the position, the stored one selected.
    QCOMPARE(Items(w->CBSerieSuelos), (QStringList { QStringLiteral("Serie Uno"), QStringLiteral("Serie Dos") }));
    QVERIFY(w->CBSerieSuelos->isEnabled());
    QCOMPARE(w->CBSerieSuelos->currentText(), QStringLiteral("Serie Uno"));
    QCOMPARE(w->SerieCodigo, 1);
    // Its horizons by SerieOrden, zero as an empty cell.
    QCOMPARE(Columna(w->dbgSeries, 0), (QStringList { QStringLiteral("A"), QStringLiteral("Bt") }));
    const QLocale l;
    // Sand 12.5 keeps one decimal while 10 shows as a whole number; the default QLocale builds the
    // same decimal separator the widget uses.
    QCOMPARE(Columna(w->dbgSeries, 2), (QStringList { l.toString(12.5, 'f', 1), l.toString(10) }));
    // Horizon A stores 0 organic matter and shows an empty cell; Bt's 1.25 shows as one decimal.
    QCOMPARE(Columna(w->dbgSeries, 6), (QStringList { QString(), l.toString(1.25, 'f', 1) }));
    // The pH column always shows one decimal, so a stored 6 reads as 6.0 in the locale's form.
    QCOMPARE(Columna(w->dbgSeries, 5), (QStringList { l.toString(6.0, 'f', 1), l.toString(6.5, 'f', 1) }));
    QCOMPARE(w->ToposecuenciaID, 11);
    QCOMPARE(w->PosicionEnTopo, 1);
}

void TstEscenarioPaisaje::abrirSinUnidad()
{
    auto w = std::make_unique<TFEscenarioPaisaje>(m_base->db, m_base->estado);
    w->SerieCodigo = 2;
    // There is no row 999: CargarUnidad returns false, the unit stays 0 and the series set just
    // before stays 2.
    QVERIFY(!w->CargarUnidad(999));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->dbgSeries->rowCount(), 0);
    QCOMPARE(w->dbgEscenarios->rowCount(), 0);
    QVERIFY(w->mapaPerfil->Map().isEmpty());
    QVERIFY(!w->CBSerieSuelos->isEnabled());
    QCOMPARE(w->SerieCodigo, 2);
    QCOMPARE(w->ToposecuenciaID, 0);
    // The grids' columns, in order, with their widths.
    const auto titulos = [](const QTableWidget *t) {
        QStringList r;
        for (int c = 0; c < t->columnCount(); ++c)
            r.append(t->horizontalHeaderItem(c)->text() + QLatin1Char('/') + QString::number(t->columnWidth(c)));
        return r;
    };
    QCOMPARE(titulos(w->dbgSeries),
        (QStringList { QStringLiteral("Horizonte/56"), QStringLiteral("Prof. cm/52"), QStringLiteral("Arena %/50"),
            QStringLiteral("Arcilla%/50"), QStringLiteral("Limo %/50"), QStringLiteral("pH/50"),
            QStringLiteral("M.O. %/50") }));
    QStringList uc = titulos(w->dbgEscenarios);
    uc[3] = uc[3].section(QLatin1Char('/'), 0, 0); // width left to the grid
    QCOMPARE(uc,
        (QStringList { QStringLiteral("Símbolo/80"), QStringLiteral("Paisaje/180"), QStringLiteral("Suelo/140"),
            QStringLiteral("Porcentaje"), QStringLiteral("Posición/160"), QStringLiteral("Limitantes/160") }));
    // The hover label sits on the buttons' highlight colour.
    QCOMPARE(w->lblUnidadTemp->backgroundRole(), QPalette::Light);
}

void TstEscenarioPaisaje::clicEnUnidad_data()
{
    QTest::addColumn<QPoint>("punto");
    QTest::addColumn<int>("unidad");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<int>("lineasPerfil");
    QTest::addColumn<int>("unidadesCartograficas");
    // Unit 13 has the same name in another nucleus: the nucleus decides.
    QTest::newRow("apostrofo y punto y coma") << QPoint(50, 50) << 11 << kLoma << 3 << 2;
    QTest::newRow("comillas y acentos") << QPoint(250, 50) << 12 << kBajo << 1 << 1;
    // A shape with no matching row still puts its name on the label, but leaves unit 0, no profile
    // and no cartographic units.
    QTest::newRow("nombre sin fila") << QPoint(50, 300) << 0 << QStringLiteral("Unidad sin fila") << 0 << 0;
}

void TstEscenarioPaisaje::clicEnUnidad()
{
    QFETCH(QPoint, punto);
    QFETCH(int, unidad);
    QFETCH(QString, nombre);
    QFETCH(int, lineasPerfil);
    QFETCH(int, unidadesCartograficas);
    auto w = abrir();
    QVERIFY(w);
    Clic(w->mapa, punto);
    QCOMPARE(w->ToposecuenciaID, unidad);
    QCOMPARE(w->lblUnidadSeleccionada->text(), nombre);
    QCOMPARE(w->mapaPerfil->Map().size(), lineasPerfil);
    QCOMPARE(w->mapaPerfil->hasPicture(), lineasPerfil > 0);
    QCOMPARE(w->dbgEscenarios->rowCount(), unidadesCartograficas);
    // After a unit click the combo stays empty and disabled until a position on the new profile is
    // clicked.
    QCOMPARE(w->CBSerieSuelos->count(), 0);
    QVERIFY(!w->CBSerieSuelos->isEnabled());
}

void TstEscenarioPaisaje::clicEnOtraUnidadReiniciaSerieYPosicion()
{
    // Series 2 lies at position 1 of unit 11, so the stored choice is a valid one before the
    // switch.
    auto w = abrir(11, 1, 2);
    QVERIFY(w);
    QCOMPARE(w->SerieCodigo, 2);
    Clic(w->mapa, QPoint(250, 50));
    QCOMPARE(w->ToposecuenciaID, 12);
    // The series and position belonged to the former unit's profile.
    QCOMPARE(w->SerieCodigo, 0);
    QCOMPARE(w->PosicionEnTopo, 0);
    QVERIFY(w->lblPosicionSeleccionada->text().isEmpty());
    QCOMPARE(w->dbgSeries->rowCount(), 0);
    // A unit that the database lacks leaves no unit, series or profile chosen.
    Clic(w->mapaPerfil, QPoint(50, 50));
    // Position 0 of unit 12 holds only series 3, which gives the next click a series to clear.
    QCOMPARE(w->SerieCodigo, 3);
    Clic(w->mapa, QPoint(50, 300));
    QCOMPARE(w->ToposecuenciaID, 0);
    QCOMPARE(w->SerieCodigo, 0);
    QVERIFY(w->mapaPerfil->Map().isEmpty());
    QVERIFY(!w->mapaPerfil->hasPicture());
}

void TstEscenarioPaisaje::clicFueraDeUnidadNoCambiaNada_data()
{
    QTest::addColumn<QPoint>("punto");
    // (175, 220) lies in the gap between the two units' shapes and above the lower row of shapes.
    QTest::newRow("mapa vacio") << QPoint(175, 220);
    // (110, 30) falls on the hint shape, whose description starts with '*'.
    QTest::newRow("pista") << QPoint(110, 30);
    // Another point in the gap, reached with the right button instead.
    QTest::newRow("boton derecho tambien") << QPoint(175, 221);
}

void TstEscenarioPaisaje::clicFueraDeUnidadNoCambiaNada()
{
    QFETCH(QPoint, punto);
    auto w = abrir(11, 1, 2);
    QVERIFY(w);
    // Only this row uses the right button, so the data tag picks the button.
    if (QTest::currentDataTag() == QByteArray("boton derecho tambien"))
        QTest::mouseClick(w->mapa, Qt::RightButton, {}, punto);
    else
        Clic(w->mapa, punto);
    QCOMPARE(w->ToposecuenciaID, 11);
    QCOMPARE(w->SerieCodigo, 2);
    QCOMPARE(w->PosicionEnTopo, 1);
    QCOMPARE(w->lblUnidadSeleccionada->text(), kLoma);
    QCOMPARE(w->lblPosicionSeleccionada->text(), QStringLiteral("Media loma"));
    QVERIFY(w->CBSerieSuelos->isEnabled());
    QCOMPARE(w->mapaPerfil->Map().size(), 3);
}

void TstEscenarioPaisaje::unidadSinPerfilQuedaElegidaSinPerfil()
{
    // Unit 13's files are missing: it is chosen, with an empty profile rather
    // than the former unit's.
    m_base->db.EjecutarConsulta(
        QStringLiteral("UPDATE Toposecuencias SET ToposecuenciaNucleoID = 1 WHERE ToposecuenciaID = 13"));
    m_base->db.EjecutarConsulta(
        QStringLiteral("UPDATE Toposecuencias SET ToposecuenciaNombre = ? WHERE ToposecuenciaID = 13"), { kBajo });
    // With 12 gone, 13 is the only unit of nucleus 1 under that name, so a click on the second
    // shape resolves to it.
    m_base->db.EjecutarConsulta(QStringLiteral("DELETE FROM Toposecuencias WHERE ToposecuenciaID = 12"));
    auto w = abrir(11, 0, 1);
    QVERIFY(w);
    Clic(w->mapa, QPoint(250, 50));
    QCOMPARE(w->ToposecuenciaID, 13);
    QVERIFY(w->mapaPerfil->Map().isEmpty());
    QVERIFY(!w->mapaPerfil->hasPicture());
    QCOMPARE(w->dbgEscenarios->rowCount(), 0);
    // The missing map and picture files leave pedidos() of m_respondedor empty.
    QVERIFY(m_respondedor->pedidos().isEmpty());
}

void TstEscenarioPaisaje::clicEnPosicion_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("posicion");
    QTest::addColumn<QStringList>("series");
    QTest::addColumn<bool>("habilitada");
    QTest::addColumn<int>("serie");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("horizontes");
    // Each row clicks at x on the profile of unit 11 and gives the position found, the listed
    // series, whether the combo is enabled, the series chosen, the position label and the number
    // of horizon rows.
    QTest::newRow("una serie") << 50 << 0 << QStringList { QStringLiteral("Serie Uno") } << false << 1 << "Loma" << 2;
    QTest::newRow("dos series") << 150 << 1 << QStringList { QStringLiteral("Serie Uno"), QStringLiteral("Serie Dos") }
                                << true << 1 << "Media loma" << 2;
    // No series there: no series is chosen, as after a new unit; the former
    // one does not lie at this position.
    QTest::newRow("sin series") << 250 << 2 << QStringList {} << false << 0 << "" << 0;
}

void TstEscenarioPaisaje::clicEnPosicion()
{
    QFETCH(int, x);
    QFETCH(int, posicion);
    QFETCH(QStringList, series);
    QFETCH(bool, habilitada);
    QFETCH(int, serie);
    QFETCH(QString, texto);
    QFETCH(int, horizontes);
    // Every row starts from series 2 at position 1; in "dos series" series 2 is listed, yet the
    // first item, Serie Uno, is the one chosen.
    auto w = abrir(11, 1, 2);
    QVERIFY(w);
    QCOMPARE(w->SerieCodigo, 2);
    Clic(w->mapaPerfil, QPoint(x, 50));
    QCOMPARE(w->PosicionEnTopo, posicion);
    QCOMPARE(Items(w->CBSerieSuelos), series);
    QCOMPARE(w->CBSerieSuelos->isEnabled(), habilitada);
    // The first item is selected whenever the list has one, and the index is -1 when it is empty.
    QCOMPARE(w->CBSerieSuelos->currentIndex(), series.isEmpty() ? -1 : 0);
    QCOMPARE(w->SerieCodigo, serie);
    QCOMPARE(w->lblPosicionSeleccionada->text(), texto);
    QCOMPARE(w->dbgSeries->rowCount(), horizontes);
}

void TstEscenarioPaisaje::clicFueraDelPerfilNoCambiaNada()
{
    auto w = abrir(11, 1, 2);
    QVERIFY(w);
    // Beside the drawn profile and below its shapes.
    Clic(w->mapaPerfil, QPoint(500, 50));
    Clic(w->mapaPerfil, QPoint(50, 120));
    QCOMPARE(w->PosicionEnTopo, 1);
    QCOMPARE(w->SerieCodigo, 2);
    QCOMPARE(w->CBSerieSuelos->currentText(), QStringLiteral("Serie Dos"));
    QCOMPARE(w->lblPosicionSeleccionada->text(), QStringLiteral("Media loma"));
    // Series 2 has a single horizon in kDatos, so one row shows that it is still the one loaded.
    QCOMPARE(w->dbgSeries->rowCount(), 1);
}

void TstEscenarioPaisaje::elegirYEscribirSerie()
{
    auto w = abrir(11, 1, 1);
    QVERIFY(w);
    w->CBSerieSuelos->setCurrentIndex(1); // as a choice in the list does
    QCOMPARE(w->SerieCodigo, 2);
    // Serie Dos has only horizon A.
    QCOMPARE(Columna(w->dbgSeries, 0), QStringList { QStringLiteral("A") });
    // A typed name that is not listed keeps the series last located.
    w->CBSerieSuelos->lineEdit()->clear();
    QTest::keyClicks(w->CBSerieSuelos->lineEdit(), QStringLiteral("Otra"));
    QCOMPARE(w->SerieCodigo, 2);
    QCOMPARE(w->dbgSeries->rowCount(), 1);
    w->CBSerieSuelos->lineEdit()->clear();
    // Once the typed text equals a listed name, series 1 is located and its two horizons are
    // shown.
    QTest::keyClicks(w->CBSerieSuelos->lineEdit(), QStringLiteral("Serie Uno"));
    QCOMPARE(w->SerieCodigo, 1);
    QCOMPARE(w->dbgSeries->rowCount(), 2);
}

void TstEscenarioPaisaje::hoverEnElMapa()
{
    auto w = abrir(11, 0, 1);
    QVERIFY(w);
    // (250, 60) lies inside unit 12's shape.
    Mover(w->mapa, QPoint(250, 60));
    QTRY_COMPARE(w->lblUnidadTemp->text(), kBajo);
    QCOMPARE(w->mapa->cursor().shape(), Qt::PointingHandCursor);
    // (175, 225) is in the gap between shapes, where no unit answers.
    Mover(w->mapa, QPoint(175, 225));
    QTRY_VERIFY(w->lblUnidadTemp->text().isEmpty());
    QCOMPARE(w->mapa->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(w->lblUnidadSeleccionada->text(), kLoma);
}

void TstEscenarioPaisaje::hoverDescripcionLarga_data()
{
    QTest::addColumn<QPoint>("punto");
    QTest::addColumn<int>("largo");
    // The two long-named shapes sit side by side in the lower row, at x 200 to 260 and 270 to 350.
    QTest::newRow("129") << QPoint(230, 300) << 129;
    QTest::newRow("130") << QPoint(300, 300) << 130;
}

void TstEscenarioPaisaje::hoverDescripcionLarga()
{
    QFETCH(QPoint, punto);
    QFETCH(int, largo);
    auto w = abrir(11, 0, 1);
    QVERIFY(w);
    Mover(w->mapa, punto);
    QTRY_VERIFY(!w->lblUnidadTemp->text().isEmpty());
    if (largo < 130) {
        QCOMPARE(w->lblUnidadTemp->text(), Larga(largo));
    } else {
        // Too long for the hover label: cut there, whole in its tip.
        QVERIFY(w->lblUnidadTemp->text().size() < largo);
        QCOMPARE(w->lblUnidadTemp->toolTip(), Larga(largo));
    }
    // Passing over a shape never changes the unit chosen.
    QCOMPARE(w->lblUnidadSeleccionada->text(), kLoma);
    QCOMPARE(w->UnidadSeleccionada(), kLoma);
    // Leaving the map takes the label away, tip and all.
    QTest::mouseMove(w.get(), QPoint(600, 300));
    QTRY_VERIFY(w->lblUnidadTemp->text().isEmpty());
    QVERIFY(w->lblUnidadTemp->toolTip().isEmpty());
}

void TstEscenarioPaisaje::pistaFlotante()
{
    auto w = abrir();
    QVERIFY(w);
    QVERIFY(w->labhint->isHidden());
    // The first move goes to an empty point so that the move onto the hint is a real change.
    QTest::mouseMove(w->mapa, QPoint(175, 225));
    QTest::mouseMove(w->mapa, QPoint(100, 30));
    QTRY_VERIFY(w->labhint->isVisible());
    QCOMPARE(w->labhint->text(), QStringLiteral("0123456789"));
    QCOMPARE(w->labhint->pos(), QPoint(140, 50));
    QCOMPARE(w->labhint->width(), 7 * 11 + 7);
    // Moving within the hint leaves it where it is.
    Mover(w->mapa, QPoint(110, 35));
    // There is no change to wait for here, so a short wait lets any pending handling run before
    // the position is read.
    QTest::qWait(10);
    QCOMPARE(w->labhint->pos(), QPoint(140, 50));
    // Empty map leaves it; a unit hides it.
    Mover(w->mapa, QPoint(175, 225));
    QTest::qWait(10);
    QVERIFY(w->labhint->isVisible());
    // (50, 150) lies inside unit 11's shape.
    Mover(w->mapa, QPoint(50, 150));
    QTRY_VERIFY(w->labhint->isHidden());
}

void TstEscenarioPaisaje::hoverEnElPerfil()
{
    auto w = abrir(11, 0, 1);
    QVERIFY(w);
    // (150, 50) is in the middle profile shape, which is position 1.
    Mover(w->mapaPerfil, QPoint(150, 50));
    QTRY_COMPARE(w->lblPosicionTemp->text(), QStringLiteral("Media loma"));
    // x = 500 is past the 300-pixel profile, where no position answers.
    Mover(w->mapaPerfil, QPoint(500, 50));
    QTRY_VERIFY(w->lblPosicionTemp->text().isEmpty());
}

void TstEscenarioPaisaje::aceptarSiempreCierra()
{
    auto w = abrir();
    QVERIFY(w);
    // Button2 accepts and hides even with no unit chosen, as abrir() chooses none.
    QTest::mouseClick(w->Button2, Qt::LeftButton);
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QVERIFY(!w->isVisible());
    auto c = abrir(11, 1, 2);
    QVERIFY(c);
    // Escape rejects a dialog that has a unit, position and series chosen.
    QTest::keyClick(c.get(), Qt::Key_Escape);
    QCOMPARE(c->result(), int(QDialog::Rejected));
}

QTEST_MAIN(TstEscenarioPaisaje)
#include "tst_escenariopaisaje.moc"
