/*
 * A dialog that composes one scenario from a nucleus chosen on a map (TFEscenarioNucleo), a series
 * chosen on the landscape profile (TFEscenarioPaisaje), a sowing date, a cultivar, a water
 * condition and three modifiers. The public fields NucleoID, SerieCodigo, ToposecuenciaID,
 * PosicionEnTopo and fecha hold the choices; FormShow turns them into the picture, horizon grid
 * and date list, and TomarNucleo and TomarSerie change them. qrySeries holds the horizon rows and
 * is used by the grid, by the date query (for the series name) and by the acceptance check. The
 * caller first runs PrepararAlta or PrepararModificacion, then PedirYGuardar, which runs exec
 * again until the name is valid and the save succeeds.
 */
#include "UEscenario.h"

#include "GrupoOpciones.h"
#include "UEscenarioNucleo.h"
#include "UEscenarioPaisaje.h"
#include "analysis/core/Escenarios.h"
#include "analysis/core/ReferenciasEscenario.h"
#include "store/Error.h"
#include "ui/Dialogos.h"
#include "ui/Protegido.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

namespace {

// One column of the horizon grid: header text, the field read from qrySeries, its designed width
// in pixels and how its value is written.
struct ColumnaHorizonte {
    const char *titulo;
    const char *campo;
    int ancho;
    // Texto shows the field as read; the other two formats go through TextoHorizonte, and
    // UnDecimal forces exactly one decimal.
    enum { Texto, UnDecimalOpcional, UnDecimal } formato;
};

const ColumnaHorizonte kColumnasHorizonte[] = {
    { "Horizonte", "SerieHorizonte", 56, ColumnaHorizonte::Texto },
    { "Prof. cm", "SerieProfundidad", 52, ColumnaHorizonte::UnDecimalOpcional },
    { "Arena %", "SerieArena", 50, ColumnaHorizonte::UnDecimalOpcional },
    { "Arcilla%", "SerieArcilla", 50, ColumnaHorizonte::UnDecimalOpcional },
    { "Limo %", "SerieLimo", 50, ColumnaHorizonte::UnDecimalOpcional },
    { "pH", "SeriePh", 50, ColumnaHorizonte::UnDecimal },
    { "M.O. %", "SerieMO", 50, ColumnaHorizonte::UnDecimal },
};

// The horizon rows alternate between two pale tones.
const QColor kColoresHorizonte[] = { QColor(0xE3, 0xE3, 0xAC), QColor(0xEB, 0xEA, 0xC5) };

// A list the user must choose from: filling it selects nothing.
void SinSeleccionAlLlenar(QComboBox *combo)
{
    // The inserted range covers every row only when the list was empty before, e.g. three items
    // added to an empty list give primera 0, ultima 2 and count 3. That undoes QComboBox's
    // selection of the first item; items added to a non-empty list leave the choice alone.
    QObject::connect(combo->model(), &QAbstractItemModel::rowsInserted, combo,
        ui::Protegido([combo](const QModelIndex &, int primera, int ultima) {
            if (combo->count() == ultima - primera + 1)
                combo->setCurrentIndex(-1);
        }));
}

} // namespace

TFEscenario::TFEscenario(store::Database &db, store::Estado &estado, QWidget *parent)
    : QDialog(parent), qrySeries(db), m_db(db), m_estado(estado)
{
    setObjectName(QStringLiteral("FEscenario"));
    construir();
}

TFEscenario::~TFEscenario() = default;

void TFEscenario::construir()
{
    setWindowTitle(QStringLiteral("Escenario"));

    Label1 = new QLabel(QStringLiteral("Nombre"), this);
    ENombreEscenario = new QLineEdit(this);
    ENombreEscenario->setObjectName(QStringLiteral("ENombreEscenario"));
    ENombreEscenario->setMaxLength(150);
    Label1->setBuddy(ENombreEscenario);

    panNucleo = new QGroupBox(QStringLiteral("Núcleo"), this);
    panNucleo->setObjectName(QStringLiteral("panNucleo"));
    imgNucleo = new QLabel(panNucleo);
    imgNucleo->setObjectName(QStringLiteral("imgNucleo"));
    imgNucleo->setFixedSize(200, 200);
    imgNucleo->setScaledContents(true);
    imgNucleo->setFrameShape(QFrame::StyledPanel);
    Button3 = new QPushButton(QStringLiteral("Seleccionar Núcleo"), panNucleo);
    Button3->setObjectName(QStringLiteral("Button3"));
    auto *columnaNucleo = new QVBoxLayout(panNucleo);
    columnaNucleo->setContentsMargins(6, 4, 6, 6);
    columnaNucleo->addWidget(imgNucleo, 0, Qt::AlignHCenter);
    columnaNucleo->addStretch();
    columnaNucleo->addWidget(Button3);

    panSerie = new QGroupBox(QStringLiteral("Serie"), this);
    panSerie->setObjectName(QStringLiteral("panSerie"));
    lblUnidad = new QLabel(QStringLiteral("Unidad de paisaje:"), panSerie);
    lblUnidad->setObjectName(QStringLiteral("lblUnidad"));
    lblUnidad->setWordWrap(true);
    lblUnidad->setFixedHeight(36);
    lblUnidad->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The column count comes from kColumnasHorizonte, so a row added to that table also adds a
    // column here.
    dbgSeries = new QTableWidget(0, int(std::size(kColumnasHorizonte)), panSerie);
    dbgSeries->setObjectName(QStringLiteral("dbgSeries"));
    QFont letraGrilla = dbgSeries->font();
    letraGrilla.setPointSize(10);
    dbgSeries->setFont(letraGrilla);
    dbgSeries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgSeries->setSelectionMode(QAbstractItemView::NoSelection);
    dbgSeries->setFocusPolicy(Qt::NoFocus);
    dbgSeries->verticalHeader()->hide();
    dbgSeries->verticalHeader()->setDefaultSectionSize(QFontMetrics(letraGrilla).height() + 6);
    QStringList titulos;
    for (int c = 0; c < int(std::size(kColumnasHorizonte)); ++c) {
        titulos.append(QString::fromUtf8(kColumnasHorizonte[c].titulo));
        // Each column gets its designed width plus 8 px.
        dbgSeries->setColumnWidth(c, kColumnasHorizonte[c].ancho + 8);
    }
    dbgSeries->setHorizontalHeaderLabels(titulos);
    dbgSeries->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    dbgSeries->horizontalHeader()->setStretchLastSection(true);
    BSeleccionarSerie = new QPushButton(QStringLiteral("Seleccionar Serie"), panSerie);
    BSeleccionarSerie->setObjectName(QStringLiteral("BSeleccionarSerie"));
    // Stays disabled until a nucleus is known, set by FormShow or TomarNucleo.
    BSeleccionarSerie->setEnabled(false);
    auto *columnaSerie = new QVBoxLayout(panSerie);
    columnaSerie->setContentsMargins(6, 4, 6, 6);
    columnaSerie->addWidget(lblUnidad);
    columnaSerie->addWidget(dbgSeries, 1);
    columnaSerie->addWidget(BSeleccionarSerie);

    auto enCaja = [this](const QString &titulo, QWidget *control) {
        auto *caja = new QGroupBox(titulo, this);
        auto *l = new QVBoxLayout(caja);
        l->setContentsMargins(6, 4, 6, 6);
        l->addWidget(control);
        return caja;
    };
    cbFecha = new QComboBox(this);
    cbFecha->setObjectName(QStringLiteral("cbFecha"));
    CBCultivares = new QComboBox(this);
    CBCultivares->setObjectName(QStringLiteral("CBCultivares"));
    CBCondHidrica = new QComboBox(this);
    CBCondHidrica->setObjectName(QStringLiteral("CBCondHidrica"));
    for (QComboBox *lista : { cbFecha, CBCultivares, CBCondHidrica }) {
        lista->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        lista->setMinimumContentsLength(10);
    }
    // Connected before the water condition items are added below, so that list starts with nothing
    // chosen.
    SinSeleccionAlLlenar(cbFecha);
    SinSeleccionAlLlenar(CBCultivares);
    SinSeleccionAlLlenar(CBCondHidrica);
    CBCondHidrica->addItems(analisis::TextosCondicionHidrica());

    auto *modificadores = new QGroupBox(QStringLiteral("Modificadores"), this);
    RGEnfermedades = new GrupoOpciones(QStringLiteral("Enfermedades"), analisis::TextosModEnfermedad(), modificadores);
    RGEnfermedades->setObjectName(QStringLiteral("RGEnfermedades"));
    RGFosforo = new GrupoOpciones(QStringLiteral("Fósforo"), analisis::TextosModFosforo(), modificadores);
    RGFosforo->setObjectName(QStringLiteral("RGFosforo"));
    RGAzufre = new GrupoOpciones(QStringLiteral("Azufre"), analisis::TextosModAzufre(), modificadores);
    RGAzufre->setObjectName(QStringLiteral("RGAzufre"));
    // Each modifier starts on its first option, the one EscenarioElegido also stores when none is
    // chosen.
    RGEnfermedades->setItemIndex(0);
    RGFosforo->setItemIndex(0);
    RGAzufre->setItemIndex(0);
    auto *filaModificadores = new QHBoxLayout(modificadores);
    filaModificadores->setContentsMargins(6, 4, 6, 6);
    filaModificadores->addWidget(RGEnfermedades);
    filaModificadores->addWidget(RGFosforo);
    filaModificadores->addWidget(RGAzufre);

    Button2 = new QPushButton(QStringLiteral("Aceptar"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button1 = new QPushButton(QStringLiteral("Cancelar"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Enter must not accept a half-composed scenario: no default button.
    for (QPushButton *b : { Button1, Button2, Button3, BSeleccionarSerie }) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto *filaNombre = new QHBoxLayout;
    filaNombre->addWidget(Label1);
    filaNombre->addWidget(ENombreEscenario, 1);

    auto *filaMapas = new QHBoxLayout;
    filaMapas->addWidget(panNucleo);
    filaMapas->addWidget(panSerie, 1);

    auto *columnaElecciones = new QVBoxLayout;
    columnaElecciones->addWidget(enCaja(QStringLiteral("Fecha"), cbFecha));
    columnaElecciones->addWidget(enCaja(QStringLiteral("Cultivar"), CBCultivares));
    columnaElecciones->addWidget(enCaja(QStringLiteral("Condición hídrica"), CBCondHidrica));
    // The lists keep one width, that of their longest text (LlenarCultivares),
    // so the modifiers never clip and no cultivar is cut.
    auto *elecciones = new QWidget(this);
    m_elecciones = elecciones;
    // 210 px until AjustarAnchos widens the column for longer texts.
    elecciones->setFixedWidth(210);
    elecciones->setLayout(columnaElecciones);
    columnaElecciones->setContentsMargins(0, 0, 0, 0);
    columnaElecciones->setSpacing(4);
    auto *filaElecciones = new QHBoxLayout;
    filaElecciones->addWidget(elecciones);
    filaElecciones->addWidget(modificadores, 1);

    auto *filaBotones = new QHBoxLayout;
    filaBotones->addStretch();
    filaBotones->addWidget(Button2);
    filaBotones->addWidget(Button1);

    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(8, 8, 8, 8);
    principal->setSpacing(6);
    principal->addLayout(filaNombre);
    principal->addLayout(filaMapas, 1);
    principal->addLayout(filaElecciones);
    principal->addLayout(filaBotones);

    // The size the users know, unless the platform's fonts need more room.
    setFixedSize(709, qMax(527, minimumSizeHint().height()));

    connect(Button3, &QPushButton::clicked, this, ui::Protegido(this, &TFEscenario::AdvSmoothButton4Click));
    connect(BSeleccionarSerie, &QPushButton::clicked, this, ui::Protegido(this, &TFEscenario::BSeleccionarSerieClick));
    connect(CBCultivares, &QComboBox::activated, this, ui::Protegido(this, &TFEscenario::CBCultivaresClick));
    // The date list shares the cultivar handler: either choice only recomputes acceptance.
    connect(cbFecha, &QComboBox::activated, this, ui::Protegido(this, &TFEscenario::CBCultivaresClick));
    connect(CBCondHidrica, &QComboBox::activated, this, ui::Protegido(this, &TFEscenario::CBCondHidricaClick));
    connect(Button2, &QPushButton::clicked, this, ui::Protegido(this, &TFEscenario::Button2Click));
    connect(Button1, &QPushButton::clicked, this, ui::Protegido(this, &QDialog::reject));
}

void TFEscenario::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // A window brought back from the task bar is no new showing: what the
    // user chose since stays. Nor is one shown again because the store was
    // found held: what is on view is the user's choice, and reading it again
    // would only wait for the store once more.
    if (!evento->spontaneous() && !std::exchange(m_volverSinLeer, false))
        FormShow();
}

void TFEscenario::FormShow()
{
    // A NucleoID of 0 leaves the nucleus panel as it is.
    if (NucleoID != 0) {
        const auto nucleo = analisis::BuscarNucleo(m_db, NucleoID);
        m_nucleoNombre = nucleo ? nucleo->nombre : QString();
        // A nucleus without a picture leaves the series button disabled.
        if (nucleo && !nucleo->img350.isEmpty()) {
            MostrarNucleo(nucleo->img350, nucleo->nombre);
            BSeleccionarSerie->setEnabled(true);
            // The grid is emptied here and filled again below when a series is set.
            VaciarSerie();
        } else {
            BSeleccionarSerie->setEnabled(false);
        }
    }
    if (ToposecuenciaID != 0)
        lblUnidad->setText(analisis::NombreToposecuencia(m_db, ToposecuenciaID));
    if (SerieCodigo != 0) {
        // Shown again after its name was refused, the dialog keeps the date
        // the user picked; at its first showing it selects the opener's.
        const QString elegida = m_mostrado ? cbFecha->currentText() : fecha;
        AbrirSerie(SerieCodigo);
        LlenarFechas();
        // findText returns -1 for a date that is not listed, which leaves no date chosen.
        cbFecha->setCurrentIndex(cbFecha->findText(elegida, Qt::MatchExactly | Qt::MatchCaseSensitive));
    } else {
        VaciarSerie();
    }
    m_mostrado = true;
    ActualizarAceptacion();
}

void TFEscenario::MostrarNucleo(const QString &img350, const QString &nombre)
{
    // A file that is missing gives a null pixmap, and the label then shows no picture.
    const QPixmap imagen(analisis::ArchivoDeDatos(img350, QStringLiteral(".png")));
    imgNucleo->setPixmap(imagen);
    panNucleo->setTitle(nombre);
}

void TFEscenario::AbrirSerie(int serieCodigo)
{
    analisis::AbrirHorizontes(qrySeries, serieCodigo);
    qrySeries.first();
    panSerie->setTitle(QStringLiteral("Serie: ") + qrySeries.asString(QStringLiteral("SerieNombre")));

    // The grid is sized from recordCount before the rows are filled.
    dbgSeries->setRowCount(qrySeries.recordCount());
    int fila = 0;
    for (qrySeries.first(); !qrySeries.eof(); qrySeries.next(), ++fila) {
        for (int c = 0; c < int(std::size(kColumnasHorizonte)); ++c) {
            const ColumnaHorizonte &columna = kColumnasHorizonte[c];
            const QString campo = QString::fromLatin1(columna.campo);
            QString texto;
            if (columna.formato == ColumnaHorizonte::Texto)
                texto = qrySeries.asString(campo);
            else
                texto = analisis::TextoHorizonte(
                    qrySeries.asDouble(campo), columna.formato == ColumnaHorizonte::UnDecimal);
            auto *celda = new QTableWidgetItem(texto);
            celda->setTextAlignment(Qt::AlignCenter);
            // Even rows take the first tone and odd rows the second.
            celda->setBackground(kColoresHorizonte[fila % 2]);
            dbgSeries->setItem(fila, c, celda);
        }
    }
    // Back on the first row, from which LlenarFechas reads the series name.
    qrySeries.first();
}

void TFEscenario::VaciarSerie()
{
    // Code 0 leaves the query open with no rows, so ActualizarAceptacion counts 0 horizons instead
    // of those of the former series.
    analisis::AbrirHorizontes(qrySeries, 0);
    dbgSeries->setRowCount(0);
}

void TFEscenario::LlenarFechas()
{
    qrySeries.first();
    const QString serie = qrySeries.asString(QStringLiteral("SerieNombre"));
    cbFecha->clear();
    cbFecha->addItems(analisis::FechasDeSiembra(m_db, serie, m_nucleoNombre));
    // The list shows no date until the user picks one or FormShow selects one.
    cbFecha->setCurrentIndex(-1);
}

void TFEscenario::ActualizarAceptacion()
{
    // A query that was never opened counts as 0 horizons.
    m_aceptable = analisis::DatosCompletos(CBCultivares->currentText(), CBCondHidrica->currentText(), SerieCodigo,
        qrySeries.isOpen() ? qrySeries.recordCount() : 0);
}

bool TFEscenario::Aceptable() const
{
    return m_aceptable;
}

void TFEscenario::AdvSmoothButton4Click()
{
    int elegido = 0;
    {
        TFEscenarioNucleo ventana(m_db, m_estado, this);
        ventana.exec();
        // The chosen nucleus is read once the map window's exec returns; 0 means none was chosen.
        elegido = ventana.NucleoID;
    }
    TomarNucleo(elegido);
}

void TFEscenario::TomarNucleo(int nucleoId)
{
    // A new nucleus resets the series, unit and position, which all belonged to the former one; 0
    // keeps every choice.
    if (nucleoId != 0) {
        NucleoID = nucleoId;
        SerieCodigo = 0;
        ToposecuenciaID = 0;
        PosicionEnTopo = 0;
        const auto nucleo = analisis::BuscarNucleo(m_db, NucleoID);
        m_nucleoNombre = nucleo ? nucleo->nombre : QString();
        if (nucleo)
            MostrarNucleo(nucleo->img350, nucleo->nombre);
        VaciarSerie();
        panSerie->setTitle(QStringLiteral("Serie"));
        lblUnidad->setText(QString());
    }
    BSeleccionarSerie->setEnabled(NucleoID != 0);
    ActualizarAceptacion();
}

void TFEscenario::BSeleccionarSerieClick()
{
    TFEscenarioPaisaje ventana(m_db, m_estado, this);
    // The map window receives the current choice, so it can start from it.
    ventana.NucleoID = NucleoID;
    ventana.SerieCodigo = SerieCodigo;
    ventana.ToposecuenciaID = ToposecuenciaID;
    ventana.PosicionEnTopo = PosicionEnTopo;
    try {
        if (const auto nucleo = analisis::BuscarNucleo(m_db, NucleoID))
            ventana.CargarNucleo(nucleo->nombre, nucleo->img350);
        ventana.CargarUnidad(ToposecuenciaID);
    } catch (const store::ErrorBD &e) {
        // A missing map leaves nothing to choose on; say so and stay as we were.
        ui::Dialogos::mensaje(this, QMessageBox::Critical, QStringLiteral("Surcador"), e.texto());
        return;
    }
    // Only an accepted map window changes the series; a cancelled one keeps what was chosen
    // before.
    if (ventana.exec() == QDialog::Accepted)
        TomarSerie(ventana.SerieCodigo, ventana.ToposecuenciaID, ventana.PosicionEnTopo, ventana.UnidadSeleccionada());
}

void TFEscenario::TomarSerie(int serieCodigo, int toposecuenciaId, int posicionEnTopo, const QString &unidad)
{
    SerieCodigo = serieCodigo;
    ToposecuenciaID = toposecuenciaId;
    PosicionEnTopo = posicionEnTopo;
    // The dialog shows what it holds: with no series (a new unit, or a
    // position where none lies) the former horizons and dates go, so that
    // "Faltan completar datos." has its reason in view.
    lblUnidad->setText(toposecuenciaId != 0 ? unidad : QString());
    if (serieCodigo != 0) {
        AbrirSerie(serieCodigo);
        LlenarFechas();
    } else {
        VaciarSerie();
        panSerie->setTitle(QStringLiteral("Serie"));
        // The dates belonged to the former series's curves, so they go as well.
        cbFecha->clear();
    }
    ActualizarAceptacion();
}

void TFEscenario::CBCultivaresClick()
{
    ActualizarAceptacion();
}

void TFEscenario::CBCondHidricaClick()
{
    ActualizarAceptacion();
}

void TFEscenario::Button2Click()
{
    // Recomputed here as well, so acceptance always reflects the lists as they are at the click.
    ActualizarAceptacion();
    if (m_aceptable) {
        accept();
        return;
    }
    ui::Dialogos::mensaje(
        this, QMessageBox::Information, QStringLiteral("Atención"), QStringLiteral("Faltan completar datos."));
}

void TFEscenario::LlenarCultivares(const QList<analisis::Cultivar> &cultivares)
{
    // Kept for CultivarPorId and CultivarPorDescripcion, which map between ids and the texts
    // shown.
    m_cultivares = cultivares;
    // The list shows descriptions; EscenarioElegido maps the text back to the first cultivar with
    // that description.
    for (const analisis::Cultivar &c : cultivares)
        CBCultivares->addItem(c.descripcion);
    AjustarAnchos();
}

void TFEscenario::AjustarAnchos()
{
    // The column of lists as wide as its longest text needs; the dialog grows
    // past its designed width only when that does not leave the modifiers room.
    int texto = 0;
    // The widest text found in any of the three lists sets the width of all of them.
    for (const QComboBox *lista : { cbFecha, CBCultivares, CBCondHidrica })
        for (int i = 0; i < lista->count(); ++i)
            texto = qMax(texto, lista->fontMetrics().horizontalAdvance(lista->itemText(i)));
    QStyleOptionComboBox opcion;
    opcion.initFrom(CBCultivares);
    const int lista
        = CBCultivares->style()->sizeFromContents(QStyle::CT_ComboBox, &opcion, QSize(texto, 1), CBCultivares).width();
    m_elecciones->setFixedWidth(qMax(210, lista + 14)); // the group box's margins
    // Activating the layout first makes minimumSizeHint account for the new column width.
    layout()->activate();
    // The height stays as construir set it; the width grows past 709 only when the layout's
    // minimum needs more room.
    setFixedSize(qMax(709, minimumSizeHint().width()), height());
}

void TFEscenario::PresetearDesde(const analisis::Escenario &e)
{
    NucleoID = e.nucleoId;
    SerieCodigo = e.serieCodigo;
    ToposecuenciaID = e.toposecuenciaId;
    PosicionEnTopo = e.posicionEnTopo;
    // A cultivar id that is not in the list leaves the choice as it was; a description the list
    // lacks gives index -1, which clears it.
    if (e.cultivarId)
        if (const auto cultivar = analisis::CultivarPorId(m_cultivares, *e.cultivarId))
            CBCultivares->setCurrentIndex(
                CBCultivares->findText(cultivar->descripcion, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Codes 1 to 3 map to list indices 0 to 2; any other code leaves nothing chosen.
    CBCondHidrica->setCurrentIndex(e.condicionHidrica >= 1 && e.condicionHidrica <= 3 ? e.condicionHidrica - 1 : -1);
    // setItemIndex turns a code past the last option into the last option and a negative code into
    // no choice.
    RGEnfermedades->setItemIndex(e.modEnfermedad);
    RGFosforo->setItemIndex(e.modFosforo);
    RGAzufre->setItemIndex(e.modAzufre);
}

analisis::Escenario TFEscenario::EscenarioElegido() const
{
    analisis::Escenario e;
    e.nombre = ENombreEscenario->text();
    e.nucleoId = NucleoID;
    e.serieCodigo = SerieCodigo;
    e.toposecuenciaId = ToposecuenciaID;
    // A negative position is stored as 0.
    e.posicionEnTopo = qMax(0, PosicionEnTopo);
    // With no matching description, cultivarId is left unset.
    if (const auto cultivar = analisis::CultivarPorDescripcion(m_cultivares, CBCultivares->currentText()))
        e.cultivarId = cultivar->id;
    // With nothing chosen, currentIndex is -1 and the stored code is 0.
    e.condicionHidrica = CBCondHidrica->currentIndex() + 1;
    // A group with no choice stores 0, the first option.
    e.modEnfermedad = qMax(0, RGEnfermedades->itemIndex());
    e.modFosforo = qMax(0, RGFosforo->itemIndex());
    e.modAzufre = qMax(0, RGAzufre->itemIndex());
    e.fechaSiembra = cbFecha->currentText();
    return e;
}

bool TFEscenario::PedirConNombreValido(int analisisId, int excluirId)
{
    // Each exec shows the dialog again and so runs showEvent; a rejection ends the loop, and the
    // function returns false.
    for (int resultado = exec(); resultado == QDialog::Accepted; resultado = exec()) {
        const QString nombre = ENombreEscenario->text();
        bool repetido = false;
        try {
            // An empty name is refused without querying the store.
            repetido = !nombre.isEmpty() && analisis::NombreEscenarioRepetido(m_db, analisisId, nombre, excluirId);
        } catch (const store::BaseEnUso &e) {
            // The choices made on the maps stay for another try.
            ui::Dialogos::fallo(parentWidget(), e.texto());
            m_volverSinLeer = true;
            // continue goes to the loop's increment, which runs exec again with the choices kept.
            continue;
        }
        if (!nombre.isEmpty() && !repetido)
            return true;
        // The message is parented to the opener because this dialog is hidden once exec returns.
        ui::Dialogos::mensaje(parentWidget(), QMessageBox::Information, QStringLiteral("Atención"),
            QStringLiteral("El nombre del escenario no puede estar vacío o repetido."));
    }
    return false;
}

bool TFEscenario::PedirYGuardar(int analisisId, int excluirId, const std::function<void()> &guardar)
{
    // Each retry checks the name again; only store::BaseEnUso is caught here, and any other
    // exception goes to the caller.
    while (PedirConNombreValido(analisisId, excluirId)) {
        try {
            guardar();
            return true;
        } catch (const store::BaseEnUso &e) {
            // Another program holds the store for a while: what the user
            // chose, nucleus and series on the maps included, is shown again
            // to be accepted once it lets go, or cancelled.
            ui::Dialogos::fallo(parentWidget(), e.texto());
            m_volverSinLeer = true;
        }
    }
    return false;
}

void TFEscenario::PrepararAlta(int analisisId, bool primero)
{
    // The cultivars are loaded before the presetting, which looks them up by id.
    LlenarCultivares(analisis::LeerCultivares(m_db));
    if (primero) {
        // The first scenario of an analysis gets the name for number 1 and the dialog's default
        // choices.
        ENombreEscenario->setText(analisis::NombreEscenarioNumero(1));
        return;
    }
    ENombreEscenario->setText(analisis::NombrePropuestoEscenario(m_db, analisisId));
    // A later scenario starts from the choices of the analysis's last scenario; the identity
    // fields are displayed by FormShow when the dialog is shown.
    if (const auto ultimo = analisis::UltimoEscenario(m_db, analisisId))
        PresetearDesde(*ultimo);
}

void TFEscenario::PrepararModificacion(const analisis::Escenario &escenario)
{
    LlenarCultivares(analisis::LeerCultivares(m_db));
    PresetearDesde(escenario);
    // The date is selected by FormShow at the first showing, once the date list has been filled.
    fecha = escenario.fechaSiembra;
    ENombreEscenario->setText(escenario.nombre);
}
