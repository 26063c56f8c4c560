/*
 * A dialog for choosing, on a nucleus map, a landscape unit, then a position on that unit's
 * profile, then a soil series found at that position. A click on `mapa` runs mapaMouseDown. It
 * resets every earlier choice, finds the unit by the shape's description and NucleoID, fills the
 * cartographic-unit grid from qryUC and loads the profile into `mapaPerfil`. A click on the
 * profile runs RefrescarCBySeries, which lists that position's series from qrySeriesXTopo in the
 * combo. RefrescarSeries then sets SerieCodigo from the combo's text and fills the horizon grid
 * from qrySeries. The public fields ToposecuenciaID, SerieCodigo and PosicionEnTopo hold the
 * choice; m_cambiandoSeries keeps combo changes made by the code from refreshing the series twice.
 */
#include "UEscenarioPaisaje.h"

#include "mapimg.h"
#include "store/Error.h"
#include "ui/Protegido.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// Builds the path of a data file from the application path, the "data/" folder, a base name and an
// extension; for example base "x" with ".png" gives RutaAplicacion() + "data/x.png".
QString RutaDatos(const QString &base, const QString &extension)
{
    return store::RutaAplicacion() + QStringLiteral("data/") + base + extension;
}

// The grids' display formats: "0.#;; " (one optional decimal) and "0.0;; "
// (one decimal always); a zero shows as an empty cell.
QString Decimal(double valor, bool decimalFijo)
{
    // Only an exact zero (or -0.0) is blanked; 0.04 still rounds to "0.0", which shows as "0" when
    // the decimal is optional.
    if (valor == 0)
        return {};
    // The current locale picks the decimal separator, so 12.0 becomes "12,0" in a comma locale and
    // "12.0" in a dot locale.
    QString texto = QLocale().toString(valor, 'f', 1);
    if (!decimalFijo) {
        // With an optional decimal, the locale's own trailing ",0" or ".0" is dropped: 12.0 gives
        // "12" while 6.5 stays "6,5" (or "6.5").
        const QString ceroFinal = QLocale().decimalPoint() + QLatin1Char('0');
        if (texto.endsWith(ceroFinal))
            texto.chop(ceroFinal.size());
    }
    return texto;
}

// Describes one grid column: its header text, the query field it reads, its width in pixels (a
// value of 0 or less keeps the default width) and how the field's value is turned into text.
struct Columna {
    const char *titulo;
    const char *campo;
    int ancho;
    // Texto reads the field as a string, Optativo and Fijo go through Decimal without and with the
    // fixed decimal, and General shows a null as an empty cell and any other value in the locale's
    // default number form.
    enum Formato { Texto, Optativo, Fijo, General } formato;
};

// Sets the column count, the centred headers and the widths from the column list; this must run
// before LlenarGrilla, which writes one item per listed column.
void PrepararGrilla(QTableWidget *grilla, const QList<Columna> &columnas)
{
    grilla->setColumnCount(int(columnas.size()));
    for (int i = 0; i < columnas.size(); ++i) {
        auto *titulo = new QTableWidgetItem(QString::fromUtf8(columnas[i].titulo));
        titulo->setTextAlignment(Qt::AlignCenter);
        grilla->setHorizontalHeaderItem(i, titulo);
        if (columnas[i].ancho > 0)
            grilla->setColumnWidth(i, columnas[i].ancho);
    }
    // The grids are read-only: no cell can be edited, a click selects the whole row, and rows are
    // 18 pixels high.
    grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    grilla->verticalHeader()->setDefaultSectionSize(18);
}

void LlenarGrilla(QTableWidget *grilla, store::Consulta &consulta, const QList<Columna> &columnas, bool centrar)
{
    // The old rows go first, so a closed query leaves an empty grid rather than stale data.
    grilla->setRowCount(0);
    if (!consulta.isOpen())
        return;
    // The row count comes from recordCount before the loop, and each record is written to the row
    // with the same index, starting at 0.
    grilla->setRowCount(consulta.recordCount());
    // The walk moves the query's record pointer; the position saved here is restored afterwards,
    // so code that reads the current record (locate, asInt) finds the same record as before the
    // grid was filled.
    const int actual = consulta.recNo();
    int fila = 0;
    for (consulta.first(); !consulta.eof(); consulta.next(), ++fila) {
        for (int c = 0; c < columnas.size(); ++c) {
            const QString campo = QString::fromLatin1(columnas[c].campo);
            QString texto;
            switch (columnas[c].formato) {
            case Columna::Texto:
                texto = consulta.asString(campo);
                break;
            case Columna::Optativo:
                texto = Decimal(consulta.asDouble(campo), false);
                break;
            case Columna::Fijo:
                texto = Decimal(consulta.asDouble(campo), true);
                break;
            case Columna::General:
                // A null is checked before the read, so a missing percentage shows as an empty
                // cell rather than "0".
                texto = consulta.isNull(campo) ? QString() : QLocale().toString(consulta.asDouble(campo));
                break;
            }
            auto *item = new QTableWidgetItem(texto);
            if (centrar)
                item->setTextAlignment(Qt::AlignCenter);
            grilla->setItem(fila, c, item);
        }
    }
    // Puts the record pointer back where it was before the walk.
    consulta.setRecNo(actual);
}

const QList<Columna> kColumnasSeries {
    { "Horizonte", "SerieHorizonte", 56, Columna::Texto },
    { "Prof. cm", "SerieProfundidad", 52, Columna::Optativo },
    { "Arena %", "SerieArena", 50, Columna::Optativo },
    { "Arcilla%", "SerieArcilla", 50, Columna::Optativo },
    { "Limo %", "SerieLimo", 50, Columna::Optativo },
    { "pH", "SeriePh", 50, Columna::Fijo },
    { "M.O. %", "SerieMO", 50, Columna::Fijo },
};

const QList<Columna> kColumnasUC {
    { "Símbolo", "Simbolo", 80, Columna::Texto },
    { "Paisaje", "Paisaje", 180, Columna::Texto },
    { "Suelo", "Suelo", 140, Columna::Texto },
    { "Porcentaje", "Porcentaje", 70, Columna::General },
    { "Posición", "Posicion", 160, Columna::Texto },
    { "Limitantes", "Limitantes", 160, Columna::Texto },
};

// These two queries filter on the code -1 and reset qrySeries and qryUC whenever a choice starts
// over; the grids keep their columns and show whatever those filters return.
const QString kSinSeries = QStringLiteral("select * from Series where SerieCodigo = -1 order by SerieOrden");
const QString kSinUnidades
    = QStringLiteral("select * from UnidadesCartograficas where ToposecuenciaID = -1 order by id");

// From this length on a unit's name does not fit the hover label: it is shown
// shortened there and whole in the label's tip. The label of the chosen unit
// only ever shows the unit chosen, since the scenario takes its name from it.
constexpr int kLargoHover = 130;

} // namespace

// All four queries share the one database; qryAux is used for one-off lookups of a landscape unit
// and is reopened each time it is needed.
TFEscenarioPaisaje::TFEscenarioPaisaje(store::Database &db, store::Estado &estado, QWidget *parent)
    : QDialog(parent), qrySeries(db), qrySeriesXTopo(db), qryUC(db), qryAux(db), m_db(db), m_estado(estado)
{
    setObjectName(QStringLiteral("FEscenarioPaisaje"));
    setWindowTitle(QStringLiteral("Seleccionar unidad de paisaje y serie"));
    QFont fuente(QStringLiteral("Tahoma"));
    fuente.setPointSize(8);
    setFont(fuente);
    // Every child below is placed by absolute geometry and not by a layout, so the window's size
    // is fixed to match.
    setFixedSize(809, 675);
    QFont negrita = fuente;
    negrita.setBold(true);

    panNucleo = new QGroupBox(QStringLiteral("Núcleo"), this);
    panNucleo->setObjectName(QStringLiteral("panNucleo"));
    panNucleo->setGeometry(8, 4, 370, 420);
    mapa = new TMapImage(panNucleo);
    mapa->setObjectName(QStringLiteral("mapa"));
    mapa->setGeometry(10, 20, 350, 350);
    // The hand shows only over shapes.
    mapa->setNoMapCursor(QCursor(Qt::ArrowCursor));
    lblUnidadTemp = new QLabel(panNucleo);
    lblUnidadTemp->setObjectName(QStringLiteral("lblUnidadTemp"));
    lblUnidadTemp->setGeometry(10, 380, 350, 30);
    lblUnidadTemp->setFont(negrita);
    lblUnidadTemp->setWordWrap(true);
    lblUnidadTemp->setAutoFillBackground(true);
    lblUnidadTemp->setBackgroundRole(QPalette::Light); // the 3D highlight of buttons

    Label2 = new QLabel(QStringLiteral("Unidad de paisaje"), this);
    Label2->setFont(negrita);
    Label2->setGeometry(390, 8, 410, 16);
    lblUnidadSeleccionada = new QLabel(this);
    lblUnidadSeleccionada->setObjectName(QStringLiteral("lblUnidadSeleccionada"));
    lblUnidadSeleccionada->setGeometry(390, 26, 410, 89);
    lblUnidadSeleccionada->setWordWrap(true);
    lblUnidadSeleccionada->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblUnidadSeleccionada->setStyleSheet(QStringLiteral("color: blue;"));
    Label3 = new QLabel(QStringLiteral("Posición"), this);
    Label3->setFont(negrita);
    Label3->setGeometry(390, 118, 410, 16);
    lblPosicionSeleccionada = new QLabel(this);
    lblPosicionSeleccionada->setObjectName(QStringLiteral("lblPosicionSeleccionada"));
    lblPosicionSeleccionada->setGeometry(390, 136, 410, 29);
    lblPosicionSeleccionada->setWordWrap(true);
    lblPosicionSeleccionada->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblPosicionSeleccionada->setStyleSheet(QStringLiteral("color: blue;"));

    GroupBox1 = new QGroupBox(QStringLiteral("Serie de suelos"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(390, 170, 410, 254);
    Label1 = new QLabel(QStringLiteral("Serie:"), GroupBox1);
    Label1->setGeometry(10, 24, 40, 20);
    CBSerieSuelos = new QComboBox(GroupBox1);
    CBSerieSuelos->setObjectName(QStringLiteral("CBSerieSuelos"));
    // The combo is editable but never adds typed text to its list; a name typed that is not listed
    // is handled by RefrescarSeries.
    CBSerieSuelos->setEditable(true);
    CBSerieSuelos->setInsertPolicy(QComboBox::NoInsert);
    CBSerieSuelos->setGeometry(55, 22, 340, 22);
    // The combo stays disabled until a profile position with two or more series is chosen.
    CBSerieSuelos->setEnabled(false);
    dbgSeries = new QTableWidget(GroupBox1);
    dbgSeries->setObjectName(QStringLiteral("dbgSeries"));
    dbgSeries->setGeometry(10, 52, 390, 192);
    PrepararGrilla(dbgSeries, kColumnasSeries);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(8, 430, 793, 200);
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Toposecuencia"));
    // `Shape1` is a white backdrop behind the profile map and its label on the first tab.
    Shape1 = new QWidget(TabSheet1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(0, 0, 787, 174);
    Shape1->setStyleSheet(QStringLiteral("background: white;"));
    mapaPerfil = new TMapImage(TabSheet1);
    mapaPerfil->setObjectName(QStringLiteral("mapaPerfil"));
    mapaPerfil->setAutoSize(false);
    mapaPerfil->setGeometry(0, 0, 787, 145);
    lblPosicionTemp = new QLabel(TabSheet1);
    lblPosicionTemp->setObjectName(QStringLiteral("lblPosicionTemp"));
    lblPosicionTemp->setGeometry(4, 145, 779, 29);
    lblPosicionTemp->setFont(negrita);
    lblPosicionTemp->setWordWrap(true);
    lblPosicionTemp->setStyleSheet(QStringLiteral("background: white;"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Datos U.C."));
    dbgEscenarios = new QTableWidget(TabSheet2);
    dbgEscenarios->setObjectName(QStringLiteral("dbgEscenarios"));
    dbgEscenarios->setGeometry(0, 0, 787, 174);
    dbgEscenarios->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PrepararGrilla(dbgEscenarios, kColumnasUC);
    PageControl1->setCurrentIndex(0);

    labhint = new QLabel(this);
    labhint->setObjectName(QStringLiteral("labhint"));
    labhint->setFont(negrita);
    labhint->setFixedHeight(20);
    labhint->setWordWrap(false);
    labhint->setAutoFillBackground(true);
    labhint->setStyleSheet(QStringLiteral("background: #FFFBF0;"));
    // The hint label lets mouse events pass through to the map beneath it, so moves and clicks
    // still reach `mapa` while the hint is shown.
    labhint->setAttribute(Qt::WA_TransparentForMouseEvents);
    labhint->hide();

    Button2 = new QPushButton(QStringLiteral("Aceptar"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(630, 640, 80, 27);
    Button2->setAutoDefault(false);
    Button1 = new QPushButton(QStringLiteral("Cancelar"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(718, 640, 80, 27);
    Button1->setAutoDefault(false);
    connect(Button2, &QPushButton::clicked, this, ui::Protegido(this, &QDialog::accept));
    connect(Button1, &QPushButton::clicked, this, ui::Protegido(this, &QDialog::reject)); // Esc rejects as well

    // The click handlers ignore the signal's position and ask the map which shape is under the
    // cursor; only the hint placement uses the position given by mouseMoved.
    connect(mapa, &TMapImage::mouseDown, this, ui::Protegido([this] { mapaMouseDown(); }));
    connect(mapa, &TMapImage::mouseMoved, this,
        ui::Protegido([this](Qt::KeyboardModifiers, QPoint pos) { mapaMouseMove(pos); }));
    connect(mapa, &TMapImage::mouseLeft, this, ui::Protegido([this] { mapaMouseLeave(); }));
    connect(mapaPerfil, &TMapImage::mouseDown, this, ui::Protegido([this] { mapaPerfilMouseDown(); }));
    connect(mapaPerfil, &TMapImage::mouseMoved, this, ui::Protegido([this] { mapaPerfilMouseMove(); }));
    connect(mapaPerfil, &TMapImage::mouseLeft, this, ui::Protegido([this] { mapaPerfilMouseLeave(); }));
    connect(CBSerieSuelos, &QComboBox::currentTextChanged, this, ui::Protegido([this] { CBSerieSuelosChange(); }));
}

TFEscenarioPaisaje::~TFEscenarioPaisaje() = default;

void TFEscenarioPaisaje::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Shows caused by the window system, such as restoring a minimized window, do not run FormShow
    // again.
    if (!evento->spontaneous())
        FormShow();
}

void TFEscenarioPaisaje::FormShow()
{
    // What the opener opened stays.
    if (!qrySeries.isOpen()) {
        // Runs only when the opener has not already loaded a unit through CargarUnidad.
        store::AbrirConsulta(qrySeries, kSinSeries);
        MostrarSeries();
    }
    if (!qryUC.isOpen()) {
        store::AbrirConsulta(qryUC, kSinUnidades);
        MostrarUnidades();
    }
}

void TFEscenarioPaisaje::CargarNucleo(const QString &nucleoNombre, const QString &img350)
{
    // The nucleus picture and its shape map share one base name: data/<img350>.png and
    // data/<img350>.map.
    mapa->LoadPicture(RutaDatos(img350, QStringLiteral(".png")));
    mapa->LoadMap(RutaDatos(img350, QStringLiteral(".map")));
    panNucleo->setTitle(nucleoNombre);
}

bool TFEscenarioPaisaje::CargarUnidad(int toposecuenciaID)
{
    // A unit that does not exist returns false before any field, label or query other than qryAux
    // is touched.
    store::AbrirConsulta(qryAux,
        QStringLiteral("select * from Toposecuencias where ToposecuenciaID = ? "
                       "order by ToposecuenciaID"),
        { toposecuenciaID });
    if (qryAux.isEmpty())
        return false;
    ToposecuenciaID = toposecuenciaID;
    CargarPerfil(qryAux.asString(QStringLiteral("ToposecuenciaImg")));
    lblUnidadSeleccionada->setText(qryAux.asString(QStringLiteral("ToposecuenciaNombre")));
    store::AbrirConsulta(qryUC,
        QStringLiteral("select * from UnidadesCartograficas where ToposecuenciaID = ? order by id"),
        { ToposecuenciaID });
    MostrarUnidades();
    // The preset series code is saved here, because RefrescarCBySeries sets SerieCodigo to the
    // first series at the position, or to 0 when there is none.
    const int serie = SerieCodigo;
    RefrescarCBySeries(PosicionEnTopo);
    // When the preset series is among the position's series, its name is selected by exact,
    // case-sensitive match; otherwise the first listed series stays chosen.
    if (qrySeriesXTopo.locate(QStringLiteral("SerieCodigo"), serie))
        SeleccionarSerie(CBSerieSuelos->findText(
            qrySeriesXTopo.asString(QStringLiteral("SerieNombre")), Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Called again so that SerieCodigo and the horizon grid follow the series just selected, not
    // the first one.
    RefrescarSeries();
    return true;
}

QString TFEscenarioPaisaje::UnidadSeleccionada() const
{
    // This is the name shown in the label: either the unit's stored name set by CargarUnidad, or
    // the description of the shape clicked on the nucleus map.
    return lblUnidadSeleccionada->text();
}

void TFEscenarioPaisaje::CargarPerfil(const QString &imagen)
{
    // Clearing first means a profile that fails to load leaves nothing of the former profile
    // behind.
    LimpiarPerfil();
    mapaPerfil->LoadPicture(RutaDatos(imagen, QStringLiteral(".bmp")));
    mapaPerfil->LoadMap(RutaDatos(imagen, QStringLiteral(".map")));
}

void TFEscenarioPaisaje::LimpiarPerfil()
{
    mapaPerfil->clearPicture();
    mapaPerfil->clearMap();
    lblPosicionTemp->clear();
}

void TFEscenarioPaisaje::SeleccionarSerie(int indice)
{
    // The flag keeps currentTextChanged from calling RefrescarSeries in the middle of a change
    // made by the code; the callers call RefrescarSeries themselves once they are done.
    m_cambiandoSeries = true;
    CBSerieSuelos->setCurrentIndex(indice);
    m_cambiandoSeries = false;
}

void TFEscenarioPaisaje::VaciarSeries()
{
    m_cambiandoSeries = true;
    CBSerieSuelos->clear();
    m_cambiandoSeries = false;
}

void TFEscenarioPaisaje::MostrarSeries()
{
    LlenarGrilla(dbgSeries, qrySeries, kColumnasSeries, true);
}

void TFEscenarioPaisaje::MostrarUnidades()
{
    LlenarGrilla(dbgEscenarios, qryUC, kColumnasUC, false);
}

void TFEscenarioPaisaje::mapaMouseDown()
{
    // GetMapAtCursorPos gives the index of the shape under the cursor, or a negative value off
    // every shape.
    const int hit = mapa->GetMapAtCursorPos();
    try {
        // Empty map and the "*" hints choose nothing, and leave the unit chosen
        // before as it is: what the window shows is what it hands back.
        if (hit < 0)
            return;
        const QString descripcion = mapa->GetDescription(hit);
        if (descripcion.isEmpty() || descripcion.startsWith(QLatin1Char('*')))
            return;

        // Another unit: the position and the series chosen on the former
        // profile belong to it, so the choice starts over.
        lblUnidadSeleccionada->setText(descripcion);
        // The unit's label is set first, and the id, series and position are set to 0, so a unit
        // that cannot be found in the store still leaves a consistent empty choice.
        ToposecuenciaID = 0;
        SerieCodigo = 0;
        PosicionEnTopo = 0;
        VaciarSeries();
        CBSerieSuelos->setEnabled(false);
        lblPosicionSeleccionada->clear();
        LimpiarPerfil();
        store::AbrirConsulta(qrySeries, kSinSeries);
        MostrarSeries();
        store::AbrirConsulta(qryUC, kSinUnidades);
        MostrarUnidades();

        // The unit is matched by its description and by the opener's NucleoID, so a name shared by
        // units of different nuclei resolves to the one on this map.
        store::AbrirConsulta(qryAux,
            QStringLiteral("select Toposecuencias.* from Toposecuencias LEFT JOIN Nucleos ON "
                           "Toposecuencias.ToposecuenciaNucleoID = Nucleos.NucleoID where "
                           "Toposecuencias.ToposecuenciaNombre = ? and Nucleos.NucleoID = ? "
                           "order by Toposecuencias.ToposecuenciaID"),
            { descripcion, NucleoID });
        // With no match, the description stays as the chosen unit with ToposecuenciaID 0, no
        // profile and empty grids.
        if (qryAux.isEmpty())
            return;
        ToposecuenciaID = qryAux.asInt(QStringLiteral("ToposecuenciaID"));
        store::AbrirConsulta(qryUC,
            QStringLiteral("select * from UnidadesCartograficas where ToposecuenciaID = ? order by id"),
            { ToposecuenciaID });
        MostrarUnidades();
        CargarPerfil(qryAux.asString(QStringLiteral("ToposecuenciaImg")));
    } catch (const std::exception &) {
        // A missing profile leaves the new unit chosen with an empty profile.
    }
}

void TFEscenarioPaisaje::mapaMouseMove(QPoint pos)
{
    try {
        // Off every shape, the unit label and its tip are cleared; the hint label is hidden only
        // when the cursor reaches a shape that is not a hint.
        const int hit = mapa->GetMapAtCursorPos();
        if (hit < 0) {
            lblUnidadTemp->clear();
            lblUnidadTemp->setToolTip({});
            return;
        }
        const QString descripcion = mapa->GetDescription(hit);
        if (!descripcion.startsWith(QLatin1Char('*'))) {
            labhint->hide();
            if (descripcion.size() >= kLargoHover) {
                // A name of 130 characters or more shows its first 100 characters followed by "…";
                // for example, a 150-character name shows 100 characters plus the ellipsis.
                lblUnidadTemp->setText(descripcion.left(kLargoHover - 30) + QChar(0x2026));
                lblUnidadTemp->setToolTip(descripcion);
            } else {
                lblUnidadTemp->setText(descripcion);
                lblUnidadTemp->setToolTip({});
            }
            return;
        }
        // The hint is placed only when it is hidden, so it stays where it first appeared while the
        // cursor moves over hint shapes.
        if (labhint->isHidden()) {
            labhint->clear();
            labhint->move(pos.x() + 40, pos.y() + 20);
            // Drops the leading "*" and keeps at most 100 characters after it.
            labhint->setText(descripcion.mid(1, 100));
            // The width allows 7 pixels per character of the whole description, "*" included, plus
            // 7; "*Loma" gives 7*5+7 = 42 pixels.
            labhint->setFixedWidth(7 * int(descripcion.size()) + 7);
            labhint->show();
            labhint->raise();
        }
    } catch (const std::exception &) {
    }
}

void TFEscenarioPaisaje::mapaMouseLeave()
{
    lblUnidadTemp->clear();
    lblUnidadTemp->setToolTip({}); // the whole of a long name goes with its label
    lblPosicionTemp->clear();
}

void TFEscenarioPaisaje::mapaPerfilMouseDown()
{
    // Only a position is a choice: a click beside the profile keeps the
    // position, the series and their labels as they were.
    const int hit = mapaPerfil->GetMapAtCursorPos();
    if (hit < 0)
        return;
    // The position is the index of the shape on the profile map, and it is the value matched
    // against OrdenEnToposec.
    PosicionEnTopo = hit;
    RefrescarCBySeries(hit);
}

void TFEscenarioPaisaje::mapaPerfilMouseMove()
{
    try {
        const int hit = mapaPerfil->GetMapAtCursorPos();
        lblPosicionTemp->setText(hit < 0 ? QString() : mapaPerfil->GetDescription(hit));
    } catch (const std::exception &) {
        lblPosicionTemp->clear();
    }
}

void TFEscenarioPaisaje::mapaPerfilMouseLeave()
{
    lblPosicionTemp->clear();
}

void TFEscenarioPaisaje::RefrescarCBySeries(int nMapa)
{
    // The horizon grid is reset first, so a position with no series shows no horizons.
    store::AbrirConsulta(qrySeries, kSinSeries);
    MostrarSeries();
    // GROUP BY leaves one row per series even when a series is linked to the position more than
    // once; because of the LEFT JOIN, a code with no row in Series gives an empty name.
    store::AbrirConsulta(qrySeriesXTopo,
        QStringLiteral("select SeriesXToposecuencia.SerieCodigo, Series.SerieNombre from SeriesXToposecuencia "
                       "LEFT JOIN Series ON SeriesXToposecuencia.SerieCodigo = Series.SerieCodigo "
                       "where ToposecuenciaID = ? and OrdenEnToposec = ? "
                       "GROUP BY SeriesXToposecuencia.SerieCodigo, Series.SerieNombre "
                       "ORDER BY SeriesXToposecuencia.SerieCodigo, Series.SerieNombre"),
        { ToposecuenciaID, nMapa });
    VaciarSeries();
    if (qrySeriesXTopo.isEmpty()) {
        // The series chosen before does not lie here: a scenario must never
        // carry a series that is not at its position.
        SerieCodigo = 0;
        lblPosicionSeleccionada->clear();
    } else {
        try {
            // The position label shows the profile shape's description; if that read throws, the
            // label keeps its former text.
            lblPosicionSeleccionada->setText(mapaPerfil->GetDescription(nMapa));
        } catch (const std::exception &) {
        }
    }
    QStringList nombres;
    for (qrySeriesXTopo.first(); !qrySeriesXTopo.eof(); qrySeriesXTopo.next())
        nombres.append(qrySeriesXTopo.asString(QStringLiteral("SerieNombre")));
    // Goes back to the first record so that qrySeriesXTopo stands on the series matching combo
    // index 0.
    qrySeriesXTopo.first();
    m_cambiandoSeries = true;
    CBSerieSuelos->addItems(nombres);
    m_cambiandoSeries = false;
    // A single series is shown but cannot be changed.
    CBSerieSuelos->setEnabled(CBSerieSuelos->count() >= 2);
    // Index -1 leaves an empty combo with no current item.
    SeleccionarSerie(CBSerieSuelos->count() > 0 ? 0 : -1);
    // With no series, RefrescarSeries returns at once, so SerieCodigo stays 0 and qrySeries stays
    // on the reset filter.
    RefrescarSeries();
}

void TFEscenarioPaisaje::RefrescarSeries()
{
    // An empty combo leaves SerieCodigo and the horizon grid as they are.
    if (CBSerieSuelos->count() == 0)
        return;
    // A typed name that is not listed keeps the series last located.
    qrySeriesXTopo.locate(QStringLiteral("SerieNombre"), CBSerieSuelos->currentText());
    // The code is read from whichever record qrySeriesXTopo now stands on.
    SerieCodigo = qrySeriesXTopo.asInt(QStringLiteral("SerieCodigo"));
    store::AbrirConsulta(
        qrySeries, QStringLiteral("SELECT * FROM Series WHERE SerieCodigo = ? ORDER BY SerieOrden"), { SerieCodigo });
    MostrarSeries();
}

void TFEscenarioPaisaje::CBSerieSuelosChange()
{
    // Only changes made by the user, whether picking or typing, reach RefrescarSeries; changes
    // made by the code are skipped while the flag is set.
    if (!m_cambiandoSeries)
        RefrescarSeries();
}
