#include "UNuevoAnalisis.h"

#include "GrillaFilaActual.h"
#include "GrupoOpciones.h"
#include "UEscenario.h"
#include "analysis/core/Analisis.h"
#include "analysis/core/Escenarios.h"
#include "charts/ui/UGrafico.h"
#include "ui/Dialogos.h"
#include "ui/GuardarCambios.h"
#include "ui/Protegido.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace {
const QString kAtencion = QStringLiteral("Atención");
} // namespace

TFNuevoAnalisis::TFNuevoAnalisis(store::Database &db, store::Estado &estado, QWidget *parent)
    : QDialog(parent), qryEscenarios(db), m_db(db), m_estado(estado)
{
    setObjectName(QStringLiteral("FNuevoAnalisis"));
    construir();
}

TFNuevoAnalisis::~TFNuevoAnalisis() = default;

void TFNuevoAnalisis::construir()
{
    setWindowTitle(QStringLiteral("Análisis"));
    // Room for the scenario grid's texts, within the screen.
    const QRect pantalla = screen()->availableGeometry();
    setFixedSize(qMin(1100, pantalla.width() - 20), qMin(540, pantalla.height() - 40));

    lblNombre = new QLabel(QStringLiteral("Nombre"), this);
    ENombreAnalisis = new QLineEdit(this);
    ENombreAnalisis->setObjectName(QStringLiteral("ENombreAnalisis"));
    ENombreAnalisis->setMaxLength(150);
    lblNombre->setBuddy(ENombreAnalisis);
    lblObservaciones = new QLabel(QStringLiteral("Observaciones"), this);
    MObservaciones = new QPlainTextEdit(this);
    MObservaciones->setObjectName(QStringLiteral("MObservaciones"));
    MObservaciones->setTabChangesFocus(true);
    MObservaciones->setFixedHeight(72);
    lblObservaciones->setBuddy(MObservaciones);

    dbgEscenarios = new QTableWidget(0, kColumnas, this);
    dbgEscenarios->setObjectName(QStringLiteral("dbgEscenarios"));
    dbgEscenarios->setHorizontalHeaderLabels({ QStringLiteral("Nombre"), QStringLiteral("Núcleo"),
        QStringLiteral("Unidad de paisaje"), QStringLiteral("Serie"), QStringLiteral("Cultivar"),
        QStringLiteral("Condicion hídrica"), QStringLiteral("Mod. Enfermedad"), QStringLiteral("Mod. Fósforo"),
        QStringLiteral("Mod. Azufre"), QStringLiteral("Modificadores") });
    dbgEscenarios->setColumnHidden(colModEnfermedad, true);
    dbgEscenarios->setColumnHidden(colModFosforo, true);
    dbgEscenarios->setColumnHidden(colModAzufre, true);
    m_filaActual = GrillaFilaActual::Aplicar(dbgEscenarios);
    // Every column within the grid (AjustarColumnas), and long texts (a
    // cultivar's description, the modifiers' detail) wrap onto more lines of
    // their row instead of being cut.
    dbgEscenarios->setWordWrap(true);
    dbgEscenarios->setTextElideMode(Qt::ElideNone);
    dbgEscenarios->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    dbgEscenarios->installEventFilter(this);
    connect(dbgEscenarios, &QTableWidget::currentCellChanged, this,
        ui::Protegido([this](int fila) { qryEscenarios.setRecNo(fila + 1); }));

    BGrafico = new QPushButton(QStringLiteral("Grafico"), this);
    BGrafico->setObjectName(QStringLiteral("BGrafico"));
    BAgregar = new QPushButton(QStringLiteral("Agregar Escenario"), this);
    BAgregar->setObjectName(QStringLiteral("BAgregar"));
    BModificar = new QPushButton(QStringLiteral("Modificar Escenario"), this);
    BModificar->setObjectName(QStringLiteral("BModificar"));
    BBorrar = new QPushButton(QStringLiteral("Borrar Escenario"), this);
    BBorrar->setObjectName(QStringLiteral("BBorrar"));
    BCancelar = new QPushButton(QStringLiteral("Salir"), this);
    BCancelar->setObjectName(QStringLiteral("BCancelar"));
    for (QPushButton *b : { BGrafico, BAgregar, BModificar, BBorrar, BCancelar }) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    for (QPushButton *b : { BGrafico, BAgregar, BModificar, BBorrar })
        b->setEnabled(false);

    auto *datos = new QGridLayout;
    datos->addWidget(lblNombre, 0, 0);
    datos->addWidget(ENombreAnalisis, 0, 1);
    datos->addWidget(lblObservaciones, 1, 0, Qt::AlignTop);
    datos->addWidget(MObservaciones, 1, 1);
    datos->setColumnStretch(1, 1);

    auto *botones = new QHBoxLayout;
    for (QPushButton *b : { BGrafico, BAgregar, BModificar, BBorrar })
        botones->addWidget(b);
    botones->addStretch();
    botones->addWidget(BCancelar);

    auto *principal = new QVBoxLayout(this);
    principal->addLayout(datos);
    principal->addWidget(dbgEscenarios, 1);
    principal->addLayout(botones);

    m_campos.vigilar(ENombreAnalisis, this, &TFNuevoAnalisis::ENombreAnalisisExit);
    m_campos.vigilar(MObservaciones, this, &TFNuevoAnalisis::MObservacionesExit);
    m_campos.guarda(ENombreAnalisis, { .texto = QStringLiteral("el nombre del análisis") });
    m_campos.guarda(MObservaciones, { .texto = QStringLiteral("las observaciones"), .femenino = true, .plural = true });
    connect(
        ENombreAnalisis, &QLineEdit::textChanged, this, ui::Protegido(this, &TFNuevoAnalisis::ENombreAnalisisChange));
    connect(BAgregar, &QPushButton::clicked, this, ui::Protegido(this, &TFNuevoAnalisis::AdvSmoothButton4Click));
    connect(BModificar, &QPushButton::clicked, this, ui::Protegido(this, &TFNuevoAnalisis::AdvSmoothButton5Click));
    connect(BBorrar, &QPushButton::clicked, this, ui::Protegido(this, &TFNuevoAnalisis::AdvSmoothButton6Click));
    connect(BGrafico, &QPushButton::clicked, this, ui::Protegido(this, &TFNuevoAnalisis::BGraficoClick));
    connect(BCancelar, &QPushButton::clicked, this, ui::Protegido(this, &TFNuevoAnalisis::BCancelarClick));
}

void TFNuevoAnalisis::EditarAnalisis(int analisisId, const QString &nombre, const QString &observaciones)
{
    AnalisisID = analisisId;
    Edicion = true;
    ENombreAnalisis->setText(nombre);
    m_nombreMostrado = nombre;
    MostrarObservaciones(observaciones);
}

void TFNuevoAnalisis::MostrarObservaciones(const QString &observaciones)
{
    // The memo shows the lines; a break after the last one is no line of its
    // own. It stays when dropping it would lose a blank last line, so that
    // leaving the memo unchanged finds the same lines and stores nothing.
    QString texto = observaciones;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (texto.endsWith(QLatin1Char('\n'))
        && analisis::TextoConLineas(texto.chopped(1)) == analisis::TextoConLineas(texto))
        texto.chop(1);
    MObservaciones->setPlainText(texto);
    m_observacionesMostradas = analisis::TextoConLineas(texto);
}

int TFNuevoAnalisis::exec()
{
    FormShow();
    m_leida = true;
    return QDialog::exec();
}

void TFNuevoAnalisis::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (evento->spontaneous())
        return;
    if (std::exchange(m_leida, false))
        ENombreAnalisis->setFocus();
    else
        FormShow();
}

void TFNuevoAnalisis::AjustarColumnas()
{
    // A share of the grid's width for each column, never less than its longest
    // word needs; the modifiers' detail, the longest text, takes the rest.
    struct Parte {
        int columna;
        double parte;
        int minimo;
    };
    const Parte partes[] = {
        { colNombre, 0.11, 80 },
        { colNucleo, 0.09, 80 },
        { colUnidadPaisaje, 0.13, 100 },
        { colSerie, 0.09, 80 },
        { colCultivar, 0.16, 110 },
        { colCondicionHidrica, 0.13, 115 },
    };
    // Room is kept for the vertical scroll bar, which comes and goes with the
    // rows, so that no column is ever pushed out of sight.
    const int disponible = dbgEscenarios->maximumViewportSize().width() - dbgEscenarios->verticalHeader()->width()
        - dbgEscenarios->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, dbgEscenarios);
    int usado = 0;
    for (const Parte &p : partes) {
        const int ancho = qMax(p.minimo, qRound(p.parte * disponible));
        dbgEscenarios->setColumnWidth(p.columna, ancho);
        usado += ancho;
    }
    dbgEscenarios->setColumnWidth(colModificadores, qMax(150, disponible - usado));
}

bool TFNuevoAnalisis::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == dbgEscenarios && evento->type() == QEvent::Resize)
        AjustarColumnas();
    return QDialog::eventFilter(objeto, evento);
}

void TFNuevoAnalisis::FormShow()
{
    ENombreAnalisis->setFocus();
    AbrirEscenarios();
    if (!Edicion)
        ENombreAnalisis->setText(analisis::NombrePropuestoAnalisis(m_db));
}

void TFNuevoAnalisis::AbrirEscenarios(int escenarioActual)
{
    const int filaAnterior = dbgEscenarios->currentRow();
    analisis::AbrirEscenariosDeAnalisis(qryEscenarios, AnalisisID);

    const QSignalBlocker bloqueo(dbgEscenarios);
    dbgEscenarios->clearContents();
    dbgEscenarios->setRowCount(qryEscenarios.recordCount());
    int fila = 0;
    int filaActual = -1;
    for (qryEscenarios.first(); !qryEscenarios.eof(); qryEscenarios.next(), ++fila) {
        const analisis::Escenario e = analisis::EscenarioDeFila(qryEscenarios);
        if (e.id == escenarioActual)
            filaActual = fila;
        const QString textos[kColumnas] = {
            e.nombre,
            qryEscenarios.asString(QStringLiteral("NombreNucleo")),
            qryEscenarios.asString(QStringLiteral("NombreUnidadPaisaje")),
            qryEscenarios.asString(QStringLiteral("NombreSerie")),
            qryEscenarios.asString(QStringLiteral("NombreCultivar")),
            analisis::TextoCondicionHidrica(e.condicionHidrica),
            analisis::TextoModEnfermedad(e.modEnfermedad),
            analisis::TextoModFosforo(e.modFosforo),
            analisis::TextoModAzufre(e.modAzufre),
            qryEscenarios.asString(QStringLiteral("DetalleModificadores")),
        };
        for (int c = 0; c < kColumnas; ++c) {
            auto *celda = new QTableWidgetItem(textos[c]);
            if (c == colNombre)
                celda->setData(Qt::UserRole, e.id);
            dbgEscenarios->setItem(fila, c, celda);
        }
    }
    if (filaActual < 0 && dbgEscenarios->rowCount() > 0)
        filaActual = qBound(0, filaAnterior, dbgEscenarios->rowCount() - 1);
    if (filaActual >= 0)
        dbgEscenarios->setCurrentCell(filaActual, colNombre);
    qryEscenarios.setRecNo(filaActual + 1);
    m_filaActual->actualizarMarca();
}

int TFNuevoAnalisis::EscenarioActual() const
{
    const int fila = dbgEscenarios->currentRow();
    if (fila < 0 || !dbgEscenarios->item(fila, colNombre))
        return 0;
    return dbgEscenarios->item(fila, colNombre)->data(Qt::UserRole).toInt();
}

void TFNuevoAnalisis::ENombreAnalisisChange()
{
    const bool hayNombre = !ENombreAnalisis->text().isEmpty();
    for (QPushButton *b : { BAgregar, BModificar, BBorrar, BGrafico })
        b->setEnabled(hayNombre);
}

void TFNuevoAnalisis::ENombreAnalisisExit()
{
    // A field left as the window showed it has nothing to store: no need to
    // look at the store, which another program may hold or have emptied.
    if (!Edicion || ENombreAnalisis->text().isEmpty() || ENombreAnalisis->text() == m_nombreMostrado)
        return;
    const QString guardado = analisis::LeerAnalisis(m_db, AnalisisID).nombre;
    if (ENombreAnalisis->text() == guardado)
        return;
    // On a store that can only be read the field shows the stored name again.
    if (!ui::PuedeGuardar(m_db, QStringLiteral("El nombre del análisis no se puede guardar."))) {
        ENombreAnalisis->setText(guardado);
        m_nombreMostrado = guardado;
        return;
    }
    // A store that refuses the change throws on to the field's leave handling,
    // which tells it after the click that took the focus away (on "Salir",
    // say) and, when the window closes, asks before the name is lost.
    try {
        analisis::CambiarNombreAnalisis(m_db, AnalisisID, ENombreAnalisis->text());
        m_nombreMostrado = ENombreAnalisis->text();
    } catch (const analisis::BorradoFuera &e) {
        AvisarBorradoAlSalir(e.texto());
    }
}

void TFNuevoAnalisis::MObservacionesExit()
{
    const QString texto = MObservaciones->toPlainText();
    if (!Edicion || texto.isEmpty())
        return;
    const QString observaciones = analisis::TextoConLineas(texto);
    if (observaciones == m_observacionesMostradas)
        return;
    const QString guardadas = analisis::LeerAnalisis(m_db, AnalisisID).observaciones;
    if (observaciones == analisis::TextoConLineas(guardadas))
        return;
    if (!ui::PuedeGuardar(m_db, QStringLiteral("Las observaciones del análisis no se pueden guardar."))) {
        MostrarObservaciones(guardadas);
        return;
    }
    try {
        analisis::CambiarObservacionesAnalisis(m_db, AnalisisID, observaciones);
        m_observacionesMostradas = observaciones;
    } catch (const analisis::BorradoFuera &e) {
        AvisarBorradoAlSalir(e.texto());
    }
}

void TFNuevoAnalisis::AdvSmoothButton4Click()
{
    // A new scenario has nothing to show until it is stored.
    if (!ui::PuedeGuardar(m_db))
        return;
    // Told before the user chooses a whole scenario for nothing.
    if (AnalisisID != 0 && !analisis::ExisteAnalisis(m_db, AnalisisID)) {
        AvisarBorrado(analisis::BorradoFuera::Fila::Analisis, TextoBorrado(analisis::BorradoFuera::Fila::Analisis));
        return;
    }
    TFEscenario dialogo(m_db, m_estado, this);
    dialogo.PrepararAlta(AnalisisID, qryEscenarios.isEmpty());

    int analisisId = AnalisisID;
    int nuevo = 0;
    try {
        const bool guardado = dialogo.PedirYGuardar(AnalisisID, 0, [&] {
            analisis::Escenario escenario = dialogo.EscenarioElegido();
            // A new analysis is stored with its first scenario, both or neither.
            store::Transaccion transaccion(m_db);
            analisisId = AnalisisID;
            if (analisisId == 0)
                analisisId = analisis::InsertarAnalisis(
                    m_db, ENombreAnalisis->text(), analisis::TextoConLineas(MObservaciones->toPlainText()));
            escenario.analisisId = analisisId;
            nuevo = analisis::InsertarEscenario(m_db, escenario);
            transaccion.confirmar();
        });
        if (!guardado)
            return;
    } catch (const analisis::BorradoFuera &e) {
        AvisarBorrado(e.fila(), e.texto());
        return;
    }
    // From here on the new analysis is a stored one: a name or observations
    // changed later are stored like those of an analysis opened to modify.
    if (AnalisisID == 0) {
        m_nombreMostrado = ENombreAnalisis->text();
        m_observacionesMostradas = analisis::TextoConLineas(MObservaciones->toPlainText());
    }
    AnalisisID = analisisId;
    Edicion = true;
    AbrirEscenarios(nuevo);
}

void TFNuevoAnalisis::AvisarBorrado(analisis::BorradoFuera::Fila fila, const QString &texto)
{
    ui::Dialogos::atencion(this, texto);
    if (fila == analisis::BorradoFuera::Fila::Escenario) {
        AbrirEscenarios();
        return;
    }
    // Nothing is left for the window to act on: its name and observations
    // are not stored either, and the list it came from reads itself again.
    Edicion = false;
    reject();
}

QString TFNuevoAnalisis::TextoBorrado(analisis::BorradoFuera::Fila fila) const
{
    return analisis::TextoBorradoFuera(fila,
        fila == analisis::BorradoFuera::Fila::Escenario
            ? dbgEscenarios->item(dbgEscenarios->currentRow(), colNombre)->text()
            : ENombreAnalisis->text());
}

void TFNuevoAnalisis::AvisarBorradoAlSalir(const QString &texto)
{
    // Nothing typed here can be stored any more, and the click that moved the
    // focus, on a scenario button say, finds it disabled. A box now would
    // swallow that click; closing at once would cut this handler short.
    Edicion = false;
    for (QPushButton *b : { BAgregar, BModificar, BBorrar, BGrafico })
        b->setEnabled(false);
    ui::Dialogos::mensajeAlSoltar(QMessageBox::Warning, kAtencion, texto);
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            reject();
    });
}

void TFNuevoAnalisis::AdvSmoothButton5Click()
{
    const int escenarioId = EscenarioActual();
    if (escenarioId == 0)
        return;
    const auto guardado = analisis::LeerEscenario(m_db, escenarioId);
    if (!guardado) {
        const auto fila = analisis::ExisteAnalisis(m_db, AnalisisID) ? analisis::BorradoFuera::Fila::Escenario
                                                                     : analisis::BorradoFuera::Fila::Analisis;
        AvisarBorrado(fila, TextoBorrado(fila));
        return;
    }
    const analisis::Escenario actual = *guardado;
    TFEscenario dialogo(m_db, m_estado, this);
    dialogo.PrepararModificacion(actual);

    bool cambiado = false;
    try {
        const bool aceptado = dialogo.PedirYGuardar(AnalisisID, actual.id, [&] {
            analisis::Escenario escenario = dialogo.EscenarioElegido();
            escenario.id = actual.id;
            escenario.analisisId = actual.analisisId;
            if (analisis::MismasElecciones(escenario, actual) || !ui::PuedeGuardar(m_db))
                return;
            analisis::ModificarEscenario(m_db, escenario);
            cambiado = true;
        });
        if (!aceptado)
            return;
    } catch (const analisis::BorradoFuera &e) {
        AvisarBorrado(e.fila(), e.texto());
        return;
    }
    if (cambiado)
        AbrirEscenarios(actual.id);
}

void TFNuevoAnalisis::AdvSmoothButton6Click()
{
    if (qryEscenarios.isEmpty() || !ui::PuedeGuardar(m_db))
        return;
    if (!ui::Dialogos::preguntar(this, kAtencion, QStringLiteral("¿Realmente desea borrar el escenario seleccionado?")))
        return;
    try {
        analisis::BorrarEscenario(m_db, AnalisisID, EscenarioActual());
    } catch (const analisis::BorradoFuera &e) {
        AvisarBorrado(e.fila(), TextoBorrado(e.fila()));
        return;
    }
    AbrirEscenarios();
}

void TFNuevoAnalisis::BGraficoClick()
{
    if (qryEscenarios.isEmpty()) {
        ui::Dialogos::mensaje(this, QMessageBox::Information, kAtencion,
            QStringLiteral("Debe tener un escenario seleccionado para ver su gráfico."));
        return;
    }
    // A store another program holds keeps the chart window closed: said once
    // here, within the action's second, instead of in an empty window.
    m_db.esperarLectura();
    if (!analisis::ExisteAnalisis(m_db, AnalisisID)) {
        AvisarBorrado(analisis::BorradoFuera::Fila::Analisis,
            analisis::TextoBorradoFuera(analisis::BorradoFuera::Fila::Analisis, ENombreAnalisis->text()));
        return;
    }
    m_estado.setAnalisisId(AnalisisID);
    const int actual = EscenarioActual();
    auto *grafico = new TFGrafico(m_db, m_estado);
    FGrafico = grafico;
    grafico->dbComboAnalisis->setKeyValue(AnalisisID);
    grafico->exec();
    if (FGrafico == grafico)
        FGrafico = nullptr;
    delete grafico;
    // The chart window adds, changes and deletes scenarios of its own.
    AbrirEscenarios(actual);
}

void TFNuevoAnalisis::BCancelarClick()
{
    reject();
}

void TFNuevoAnalisis::done(int resultado)
{
    // Esc and the close box leave the field being typed in as a click on
    // "Salir" does; from then on leaving a field stores nothing.
    if (!m_campos.dejarAlCerrar())
        return;
    Edicion = false;
    QDialog::done(resultado);
}
