/*
 * Builds and runs the chart window of one analysis: its layout, the design defaults of both
 * charts, and the wiring of every widget to its handler. The window's state is rebuilt each time
 * it is shown, not kept between shows. FormShow does this rebuild. It reads the analysis row and
 * the fertiliser catalogue, fills the inputs, and draws each scenario's curves inside one
 * transaction. It then lays out the grid, titles and axes, and draws the cost line last.
 * FormResize places the three middle panels by hand on every resize of the window or the middle
 * area. done and FormClose decide whether closing may go ahead and release the queries and series.
 */
#include "UGrafico.h"

#include "Chart.h"
#include "UGraficoAmpliado.h"
#include "UGraficoAmpliadoAnalisis.h"
#include "charts/core/ModeloRespuesta.h"
#include "store/Database.h"
#include "ui/GuardarCambios.h"
#include "ui/Protegido.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QTableWidget>
#include <QVBoxLayout>

// Set by the opener; the destructor clears it only while it still points at the window being
// destroyed, so a newer window stored here is kept.
TFGrafico *FGrafico = nullptr;

namespace {

// Fixed height, in pixels, of the top bar with the analysis selector.
constexpr int kAltoBarra = 41;

// A word-wrapped label owned by padre, bold when negrita is set.
QLabel *Etiqueta(const QString &texto, QWidget *padre, bool negrita = false)
{
    auto *etiqueta = new QLabel(texto, padre);
    etiqueta->setWordWrap(true);
    if (negrita) {
        QFont fuente = etiqueta->font();
        fuente.setBold(true);
        etiqueta->setFont(fuente);
    }
    return etiqueta;
}

} // namespace

// cuatroGraficos dereferences both enlarged windows without a check, so they must exist before
// FormShow can run.
TFGrafico::TFGrafico(store::Database &db, store::Estado &estado, QWidget *parent)
    : QDialog(parent), qryGrilla(db), tabAnalisis(db, QStringLiteral("Analisis")), m_db(db), m_estado(estado)
{
    // The enlarged charts are made at start-up; a window opened without them
    // (a test, a tool) makes them, so that every series has its copy.
    if (!frmGraficoAmpliado)
        frmGraficoAmpliado = new TfrmGraficoAmpliado;
    if (!frmGraficoAnalisis)
        frmGraficoAnalisis = new TfrmGraficoAnalisis;

    // Only indices 1 to 10 are filled; index 0 of the array keeps a default-constructed colour.
    for (int i = 1; i <= 10; ++i)
        ColoresEscenario[i] = charts::ColorEscenarioPorDefecto(i);
    construir();
    // Only a change to the PrecioTrigo column, matched case-insensitively, refreshes the price
    // edit; changes to other Estado columns are ignored here.
    connect(&m_estado, &store::Estado::cambiado, this, ui::Protegido([this](const QString &columna) {
        if (columna.compare(QStringLiteral("PrecioTrigo"), Qt::CaseInsensitive) == 0)
            mostrarPrecio();
    }));
}

TFGrafico::~TFGrafico()
{
    if (FGrafico == this)
        FGrafico = nullptr;
}

void TFGrafico::construir()
{
    setObjectName(QStringLiteral("FGrafico"));
    setWindowTitle(QStringLiteral("ZENA - Ombuverde :: Surcador 2"));
    resize(1045, 684);
    // The window opens maximized; resize sets the size it returns to when restored.
    setWindowState(Qt::WindowMaximized);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 4);
    columna->setSpacing(0);

    // Top bar: the analysis selector and the copy of a chart.
    auto *barra = new QWidget(this);
    barra->setFixedHeight(kAltoBarra);
    auto *filaBarra = new QHBoxLayout(barra);
    filaBarra->setContentsMargins(8, 0, 8, 0);
    filaBarra->addWidget(Etiqueta(QStringLiteral("Análisis"), barra, true));
    dbComboAnalisis = new ComboBusqueda(barra);
    dbComboAnalisis->setObjectName(QStringLiteral("dbComboAnalisis"));
    dbComboAnalisis->setMinimumWidth(260);
    filaBarra->addWidget(dbComboAnalisis);
    filaBarra->addSpacing(12);
    btnCopiarGrafico = new QPushButton(QStringLiteral("Copiar gráfico"), barra);
    btnCopiarGrafico->setObjectName(QStringLiteral("btnCopiarGrafico"));
    btnCopiarGrafico->setAutoDefault(false);
    filaBarra->addWidget(btnCopiarGrafico);
    filaBarra->addStretch(1);
    columna->addWidget(barra);
    construirSalidas();

    menuCopia = new QMenu(this);
    menuCopia->setObjectName(QStringLiteral("menuCopia"));
    Rendimiento1 = menuCopia->addAction(QStringLiteral("Rendimiento"));
    Rendimiento1->setObjectName(QStringLiteral("Rendimiento1"));
    Econmico1 = menuCopia->addAction(QStringLiteral("Económico"));
    Econmico1->setObjectName(QStringLiteral("Econmico1"));

    // Middle area: both charts and the inputs; the widths follow FormResize.
    auto *medio = new QWidget(this);
    medio->setObjectName(QStringLiteral("medio"));
    // The panels inside this widget have no layout, so each resize of it is caught in eventFilter
    // to rerun FormResize.
    medio->installEventFilter(this);
    columna->addWidget(medio, 1);

    // Panel5, Panel6 and sPanel1 are children of medio with no layout; FormResize sets their
    // geometry.
    Panel5 = new QWidget(medio);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    auto *l5 = new QVBoxLayout(Panel5);
    l5->setContentsMargins(2, 2, 1, 2);
    Grafico = new charts::Chart(Panel5);
    Grafico->setObjectName(QStringLiteral("Grafico"));
    l5->addWidget(Grafico);

    Panel6 = new QWidget(medio);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    auto *l6 = new QVBoxLayout(Panel6);
    l6->setContentsMargins(1, 2, 2, 2);
    Grafico2 = new charts::Chart(Panel6);
    Grafico2->setObjectName(QStringLiteral("Grafico2"));
    l6->addWidget(Grafico2);

    sPanel1 = new QWidget(medio);
    sPanel1->setObjectName(QStringLiteral("sPanel1"));
    auto *derecha = new QVBoxLayout(sPanel1);
    derecha->setContentsMargins(6, 4, 6, 4);
    derecha->setSpacing(3);
    derecha->addWidget(Etiqueta(QStringLiteral("Fertilizantes"), sPanel1));
    CBFertilizantes = new QComboBox(sPanel1);
    CBFertilizantes->setObjectName(QStringLiteral("CBFertilizantes"));
    derecha->addWidget(CBFertilizantes);
    derecha->addSpacing(3);
    derecha->addWidget(Etiqueta(QStringLiteral("Costo fertilizante u$s/tn"), sPanel1));
    ECostoFert = new QLineEdit(sPanel1);
    ECostoFert->setObjectName(QStringLiteral("ECostoFert"));
    derecha->addWidget(ECostoFert);
    derecha->addSpacing(3);
    derecha->addWidget(Etiqueta(QStringLiteral("Precio neto del grano u$s/tn"), sPanel1));
    EPrecio = new QLineEdit(sPanel1);
    EPrecio->setObjectName(QStringLiteral("EPrecio"));
    derecha->addWidget(EPrecio);
    derecha->addSpacing(3);
    derecha->addWidget(Etiqueta(QStringLiteral("N disp. de referencia kg/ha"), sPanel1));
    ENDispRef = new QLineEdit(sPanel1);
    ENDispRef->setObjectName(QStringLiteral("ENDispRef"));
    ENDispRef->setToolTip(QStringLiteral("Nivel de N según restricción o manejo típico del productor o grupo\n"
                                         "(N para referencia)"));
    derecha->addWidget(ENDispRef);
    derecha->addStretch(1);

    // Each input takes whatever is typed; leaving it, Enter, or closing the
    // window with the focus in it judges the whole entry (UGraficoEconomia.cpp).
    ECostoFert->setAlignment(Qt::AlignRight);
    ENDispRef->setAlignment(Qt::AlignRight);
    // Leaving each input or pressing Enter in it runs the paired handler; a handler returning
    // false keeps the entry refused.
    m_campos.vigilar(ECostoFert, this, &TFGrafico::ECostoFertExit, &TFGrafico::ECostoFertKeyPress);
    m_campos.vigilar(EPrecio, this, &TFGrafico::EPrecioExit, &TFGrafico::EPrecioKeyPress);
    m_campos.vigilar(ENDispRef, this, &TFGrafico::EdtMargenExit, &TFGrafico::ENDispRefKeyPress);
    m_campos.guarda(ECostoFert, { .texto = QStringLiteral("el costo del fertilizante") });
    m_campos.guarda(EPrecio, { .texto = QStringLiteral("el precio del grano") });
    m_campos.guarda(ENDispRef, { .texto = QStringLiteral("el N disponible de referencia") });

    // Bottom area: the scenario grid and its buttons.
    prepararGrilla();
    columna->addWidget(grilla);

    auto *botones = new QHBoxLayout;
    botones->setContentsMargins(6, 4, 6, 0);
    Button6 = new QPushButton(QStringLiteral("Cambiar color escenario"), this);
    Button6->setObjectName(QStringLiteral("Button6"));
    Button8 = new QPushButton(QStringLiteral("Cambiar color gráfico"), this);
    Button8->setObjectName(QStringLiteral("Button8"));
    Button1 = new QPushButton(QStringLiteral("Salir"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Without this, a dialog's auto-default button would be pressed by Enter typed in an input,
    // instead of that input's own Enter handler.
    for (QPushButton *b : { btnCopiarGrafico, Button6, Button8, Button1 })
        b->setAutoDefault(false);
    botones->addWidget(Button6);
    botones->addWidget(Button8);
    botones->addStretch(1);
    botones->addWidget(Button1);
    columna->addLayout(botones);

    // The charts as designed; the analysis's own axes and titles replace these.
    Grafico->setTitle(QStringLiteral("Rendimiento de trigo en función del N disponible"));
    Grafico->bottomAxis().setMinMax(0, 200);
    Grafico->bottomAxis().setIncrement(40);
    Grafico->bottomAxis().setTitle(QStringLiteral("Nitrógeno Disponible (Kg/ha)"));
    Grafico->leftAxis().setMinMax(0, 9000);
    Grafico->leftAxis().setIncrement(1000);
    Grafico->leftAxis().setLineVisible(false);
    Grafico->leftAxis().setTitle(QStringLiteral("Rendimiento (kg/ha) 14 % HR"));
    Grafico->rightAxis().setAutomatic(true);
    Grafico->rightAxis().setIncrement(5);
    Grafico->rightAxis().setGridVisible(false);
    Grafico->rightAxis().setTitle(QStringLiteral("Incremento del rendimiento por kg de N agregado (kg/ha)"));

    Grafico2->setTitle(QStringLiteral("Óptimo económico para la fertilización"));
    Grafico2->bottomAxis().setMinMax(0, 200);
    Grafico2->bottomAxis().setIncrement(40);
    Grafico2->bottomAxis().setTitle(QStringLiteral("Nitrógeno disponible (kg N/ha)"));
    Grafico2->leftAxis().setMinMax(0, 10);
    Grafico2->leftAxis().setIncrement(2);
    Grafico2->leftAxis().setTitle(QStringLiteral("Ingreso costo marginal (u$s/ha)"));
    Grafico2->rightAxis().setAutomatic(false);
    Grafico2->rightAxis().setIncrement(10);
    Grafico2->rightAxis().setGridVisible(false);
    Grafico2->rightAxis().setTitle(QStringLiteral("Margen respecto de la situación de referencia (u$s/ha)"));
    // These build the rest of the window's widgets; ordenarBarra must come after all of them,
    // because it places the buttons they create.
    construirAjustes();
    construirSensibilidad();
    construirEscenarios();
    ordenarBarra();

    connect(dbComboAnalisis, &ComboBusqueda::elegido, this, ui::Protegido([this] { dbComboAnalisisClick(); }));
    connect(btnCopiarGrafico, &QPushButton::clicked, this, ui::Protegido(this, &TFGrafico::btnCopiarGraficoClick));
    connect(Rendimiento1, &QAction::triggered, this, ui::Protegido(this, &TFGrafico::Rendimiento1Click));
    connect(Econmico1, &QAction::triggered, this, ui::Protegido(this, &TFGrafico::Econmico1Click));
    connect(grilla, &QTableWidget::cellClicked, this, ui::Protegido(this, &TFGrafico::ClicEnCelda));
    // Moving to another column of the same row keeps the current scenario, so only a change of row
    // reloads it.
    connect(grilla, &QTableWidget::currentCellChanged, this, ui::Protegido([this](int fila, int, int anterior, int) {
        if (fila != anterior)
            irAFila(fila);
    }));
    connect(Button6, &QPushButton::clicked, this, ui::Protegido(this, &TFGrafico::Button6Click));
    connect(Button8, &QPushButton::clicked, this, ui::Protegido(this, &TFGrafico::Button8Click));
    connect(Button1, &QPushButton::clicked, this, ui::Protegido(this, &TFGrafico::Button1Click));
    // activated is emitted only for picks made by the user, so filling or selecting the list from
    // code does not run these handlers.
    connect(CBFertilizantes, &QComboBox::activated, this, ui::Protegido([this] {
        // A pick by the user: the click first, then the change.
        CBFertilizantesClick();
        CBFertilizantesChange();
    }));
}

// --- lifecycle ----------------------------------------------------------------

void TFGrafico::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Spontaneous show events, such as restoring from minimized, do not rebuild; only a show
    // requested by the program does.
    if (!evento->spontaneous()) {
        FormResize();
        FormShow();
    }
}

void TFGrafico::closeEvent(QCloseEvent *evento)
{
    QDialog::closeEvent(evento);
}

// If the input being left is refused, the dialog stays open and FormClose does not run.
void TFGrafico::done(int resultado)
{
    // Esc and the close box leave the input being typed in as a click on
    // "Salir" does: stored, or refused with the window left open.
    if (!m_campos.dejarAlCerrar())
        return;
    FormClose();
    QDialog::done(resultado);
}

// Closes both data sets and empties the enlarged charts' series and the block index. The next
// FormShow reopens and rebuilds all of them.
void TFGrafico::FormClose()
{
    // The analysis picked in the selector is already in Estado, and every
    // switch was written when it was made: nothing is left pending here.
    qryGrilla.close();
    tabAnalisis.close();
    if (frmGraficoAmpliado)
        frmGraficoAmpliado->graficoRendimiento->clearSeries();
    if (frmGraficoAnalisis)
        frmGraficoAnalisis->graficoAnalisis->clearSeries();
    m_bloques.clear();
}

void TFGrafico::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    FormResize();
}

// Splits the width left of the right panel between the two charts. For example, width 1045 and a
// right panel of 200 give a yield chart 422 wide, an economic chart 423 wide starting at x 422,
// and the panel starting at x 845. std::max keeps the widths from going below zero when the window
// is narrower than the panel.
void TFGrafico::FormResize()
{
    QWidget *medio = Panel5->parentWidget();
    const int ancho = width();
    const int alto = medio->height();
    const int derecho = anchoPanelDerecho();
    const int anchoRendimiento = std::max(0, (ancho - derecho) / 2);
    Panel5->setGeometry(0, 0, anchoRendimiento, alto);
    Panel6->setGeometry(anchoRendimiento, 0, std::max(0, ancho - derecho - anchoRendimiento), alto);
    sPanel1->setGeometry(ancho - derecho, 0, derecho, alto);
}

bool TFGrafico::eventFilter(QObject *objeto, QEvent *evento)
{
    // Panel5 is checked for null because the filter is installed on medio before the panels exist.
    // Returning false lets medio handle its own resize as well.
    if (Panel5 && objeto == Panel5->parentWidget() && evento->type() == QEvent::Resize) {
        FormResize();
        return false;
    }
    // Any slider event that sliderSinCambios claims is swallowed; every other event goes on to the
    // base filter.
    if (auto *slider = qobject_cast<QSlider *>(objeto))
        return sliderSinCambios(slider, evento) || QDialog::eventFilter(objeto, evento);
    return QDialog::eventFilter(objeto, evento);
}

void TFGrafico::Button1Click()
{
    // Closing goes through the dialog's close handling to done, so the check on the input being
    // typed in applies to this button too.
    close();
}

// --- the show handler -------------------------------------------------------------

QList<charts::Chart *> TFGrafico::cuatroGraficos() const
{
    // Order: main yield chart, main economic chart, enlarged yield chart, enlarged analysis chart.
    return { Grafico, Grafico2, frmGraficoAmpliado->graficoRendimiento, frmGraficoAnalisis->graficoAnalisis };
}

void TFGrafico::LimpiarGraficos()
{
    for (charts::Chart *chart : cuatroGraficos())
        chart->clearSeries();
    m_bloques.clear();
}

// True only when the current row of tabAnalisis is the analysis in the selector. For example, a
// selector key of 7 with the table on row 5 gives false, so nothing is read from or written to the
// wrong analysis.
bool TFGrafico::analisisPosicionado() const
{
    return tabAnalisis.isOpen() && !tabAnalisis.isEmpty() && dbComboAnalisis->keyValue().isValid()
        && tabAnalisis.asInt64(QStringLiteral("ANALISISID")) == dbComboAnalisis->keyValue().toLongLong();
}

// false when the table is closed, the selector has no key, or locate finds no row with that id.
bool TFGrafico::posicionarAnalisis()
{
    if (!tabAnalisis.isOpen() || !dbComboAnalisis->keyValue().isValid())
        return false;
    return tabAnalisis.locate(QStringLiteral("ANALISISID"), dbComboAnalisis->keyValue().toLongLong());
}

// With no positioned analysis there is nothing to store, and the call counts as taken. A value
// equal to the stored one, in both value and null-ness, is taken without asking. Otherwise
// PuedeGuardar decides: if it refuses, nothing is written and the call returns false.
bool TFGrafico::guardarAnalisis(const QString &columna, const QVariant &valor, const QString &frase)
{
    if (!analisisPosicionado())
        return true;
    const QVariant guardado = tabAnalisis.value(columna);
    if (guardado.isNull() == valor.isNull() && guardado == valor)
        return true;
    if (!ui::PuedeGuardar(m_db, frase))
        return false;
    tabAnalisis.setValue(columna, valor);
    return true;
}

void TFGrafico::FormShow()
{
    // Guards against re-entry, for example a selector change raised while FormShow is already
    // running. The scope guard re-enables the grid and clears the flag on every way out.
    if (m_enFormShow)
        return;
    m_enFormShow = true;
    const auto fin = qScopeGuard([this] {
        grilla->setEnabled(true);
        m_enFormShow = false;
    });

    setWindowTitle(QStringLiteral("ZENA - Ombuverde :: Surcador 2"));
    // The catalogue is read again on each show, so fertilisers added elsewhere are listed.
    qryFertilizantes = charts::ListarFertilizantes(m_db);
    LimpiarGraficos();

    if (!m_estado.isOpen())
        m_estado.open();
    // An empty selector takes the analysis stored in Estado.
    if (!dbComboAnalisis->keyValue().isValid())
        dbComboAnalisis->setKeyValue(m_estado.analisisId());
    // Only the analysis shown is read; the selector is filled again only when
    // analyses were added, removed or renamed.
    tabAnalisis.open(QStringLiteral("AnalisisID"), dbComboAnalisis->keyValue());
    if (m_selectorAnalisis.actualizar(m_db))
        dbComboAnalisis->setEntradas(m_selectorAnalisis.entradas());
    // Moving onto the analysis would redraw the cost line at once; here the
    // steps below set the fertiliser and the cost, and the line is drawn after
    // the scenarios, so that it never stands before their series.
    const bool hayAnalisis = posicionarAnalisis();

    CargarComboFertilizantes();
    mostrarFertilizanteYCosto();
    ENDispRef->setText(textoAnalisis(QStringLiteral("AnalisisNDispRef")));
    mostrarPrecio();

    // -1 is passed when no analysis row was found, so the grid query is opened for id -1.
    charts::AbrirGrillaEscenarios(qryGrilla, hayAnalisis ? dbComboAnalisis->keyValue().toLongLong() : -1);

    // The curves of every scenario are built and written back in one
    // transaction: the grid stays disabled meanwhile and the store writes once.
    grilla->setEnabled(false);
    {
        store::Transaccion transaccion(m_db);
        int fila = 0;
        // fila counts the rows from 0, alongside the query, to choose each scenario's colour by
        // its grid position.
        for (qryGrilla.first(); !qryGrilla.eof(); qryGrilla.next(), ++fila)
            GraficarEscenario(charts::IndiceColorDeFila(fila));
        transaccion.confirmar();
    }
    llenarGrilla();
    SetearTitulos();
    SetearEjesPrincipales();

    // The loop above leaves the query at eof. Rewinding makes the first row current; an empty grid
    // gets row -1.
    qryGrilla.first();
    irAFila(qryGrilla.isEmpty() ? -1 : 0);

    // The right axes are set only after the cost line is added.
    GraficarCostoN();
    SetearEjesYSecundarios();

    // An analysis whose colour was never chosen keeps white charts.
    const bool conColor = hayAnalisis && !tabAnalisis.isNull(QStringLiteral("ANALISISCOLOR"));
    const QColor fondo
        = conColor ? charts::ColorDesdeValor(tabAnalisis.asInt64(QStringLiteral("ANALISISCOLOR"))) : QColor(Qt::white);
    Grafico->setBackgroundColor(fondo);
    Grafico2->setBackgroundColor(fondo);

    MostrarSensibilidad();
}

// Empty text when no analysis is positioned or the column is null; otherwise the stored number is
// formatted by NumeroGeneral.
QString TFGrafico::textoAnalisis(const QString &columna) const
{
    if (!analisisPosicionado() || tabAnalisis.isNull(columna))
        return QString();
    return charts::NumeroGeneral(tabAnalisis.asDouble(columna));
}

void TFGrafico::mostrarFertilizanteYCosto()
{
    // The analysis's fertiliser is selected in the list and gives the margins
    // their %N; its stored cost goes into the cost edit.
    m_fertilizanteAnalisis.reset();
    // A fertiliser id not found in the catalogue leaves m_fertilizanteAnalisis empty and the
    // list's selection as it was.
    if (analisisPosicionado() && !tabAnalisis.isNull(QStringLiteral("AnalisisFertilizanteID"))) {
        const qint64 id = tabAnalisis.asInt64(QStringLiteral("AnalisisFertilizanteID"));
        for (const charts::Fertilizante &f : qryFertilizantes)
            if (f.id == id) {
                m_fertilizanteAnalisis = f;
                seleccionarFertilizante(f.nombre, Qt::CaseSensitive);
                break;
            }
    }
    // The cost edit is filled even when no fertiliser matched; it is empty when the column is
    // null.
    ECostoFert->setText(textoAnalisis(QStringLiteral("AnalisisCostoFertTn")));
}

void TFGrafico::tabAnalisisAfterScroll()
{
    // The catalogue is read again only when the new row names a fertiliser, so that one newly
    // added can be matched by id.
    if (!tabAnalisis.isNull(QStringLiteral("AnalisisFertilizanteID")))
        qryFertilizantes = charts::ListarFertilizantes(m_db);
    mostrarFertilizanteYCosto();
    GraficarCostoN();
}

void TFGrafico::dbComboAnalisisClick()
{
    // The selector is bound to Estado.AnalisisId: the pick is the current analysis.
    m_estado.setAnalisisId(dbComboAnalisis->keyValue().toInt());
    FormShow();
}

// --- copy and calculator ------------------------------------------------------------

void TFGrafico::btnCopiarGraficoClick()
{
    // The copy menu opens 10 pixels below the mouse pointer.
    menuCopia->popup(QCursor::pos() + QPoint(0, 10));
}

void TFGrafico::Rendimiento1Click()
{
    // Rendimiento copies the yield chart and Económico copies the economic chart.
    copiarAlPortapapeles(Grafico);
}

void TFGrafico::Econmico1Click()
{
    copiarAlPortapapeles(Grafico2);
}

// Forwards the call unchanged to the charts library function.
double TFGrafico::ValorFuncionDerivada(double modificador, double valorB, double valorC, double valorX) const
{
    return charts::ValorFuncionDerivada(modificador, valorB, valorC, valorX);
}
