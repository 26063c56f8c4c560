/*
 * Lists the fertilisers from the database in a grid and edits one at a time through three fields
 * above it. Its mode drives everything. In Consulta, moving in the grid fills the fields. Nuevo
 * and Modificar switch to Alta or Modificacion, which disable the grid and the other commands
 * until Confirmar cambios either stores the change or discards it, and then the mode returns to
 * Consulta. m_filas holds the grid's rows in order, except for the blank row that Alta appends.
 * cargar rebuilds both from the database and chooses the current row. The two number fields are
 * checked when the user leaves them and again on confirming.
 */
#include "UABMFertilizante.h"

#include "ui/FilaActual.h"

#include "charts/core/ModeloRespuesta.h"
#include "ui/Dialogos.h"
#include "ui/GuardarCambios.h"
#include "ui/Protegido.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// colCantidad is the column count, not a column: it sizes the grid and bounds the loops over
// columns.
enum Columna { colID = 0, colNombre, colPorcentaje, colCosto, colCantidad };

const QString kMensajePorcentaje = QStringLiteral("El porcentaje no puede ser menor a 0 ni mayor a 100");
const QString kMensajeNombre = QStringLiteral("El nombre del fertilizante no puede estar vacio");
const QString kPreguntaEliminar = QStringLiteral("Se eliminar el fertilizante seleccionado. ¿Está seguro?");

// An absent value shows as an empty cell or field.
QString Texto(const std::optional<double> &valor)
{
    return valor ? charts::NumeroGeneral(*valor) : QString();
}

QLabel *Etiqueta(const QString &texto, QWidget *padre)
{
    auto *l = new QLabel(texto, padre);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TfrmFertilizante::TfrmFertilizante(store::Database &db, std::optional<qint64> fertilizante, QWidget *parent)
    : QDialog(parent), m_db(db), m_inicial(fertilizante)
{
    construir();
}

void TfrmFertilizante::construir()
{
    setWindowTitle(QStringLiteral("Fertilizantes"));
    setFixedSize(548, 252);

    SMDBGrid1 = new QTableWidget(0, colCantidad, this);
    SMDBGrid1->setObjectName(QStringLiteral("SMDBGrid1"));
    SMDBGrid1->setHorizontalHeaderLabels({ QStringLiteral("ID"), QStringLiteral("Descripción "),
        QStringLiteral("Porcentaje Nitrógeno"), QStringLiteral("Costo") });
    // The hidden ID column only shows each id as text. Ids are always read from m_filas.
    SMDBGrid1->setColumnHidden(colID, true);
    // The nitrogen column as designed, or as wide as its title needs in the
    // desktop's font, taken from the names so that the cost stays in view.
    const int anchoPorcentaje = qMax(125, SMDBGrid1->horizontalHeader()->sectionSizeHint(colPorcentaje));
    SMDBGrid1->setColumnWidth(colNombre, 306 - (anchoPorcentaje - 125));
    SMDBGrid1->setColumnWidth(colPorcentaje, anchoPorcentaje);
    SMDBGrid1->horizontalHeaderItem(colNombre)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SMDBGrid1->horizontalHeaderItem(colCosto)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SMDBGrid1->horizontalHeader()->setFixedHeight(24);
    SMDBGrid1->verticalHeader()->setDefaultSectionSize(17);
    SMDBGrid1->verticalHeader()->setMinimumSectionSize(17);
    SMDBGrid1->verticalHeader()->hide();
    SMDBGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SMDBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Cells are never edited in place; the fields above the grid do the editing.
    SMDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SMDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    SMDBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Only the new and previous rows are used. The fields follow the grid only in Consulta, so
    // text typed during an edit is not overwritten.
    connect(SMDBGrid1, &QTableWidget::currentCellChanged, this, ui::Protegido([this](int fila, int, int anterior, int) {
        marcarFilaActual(fila, anterior);
        if (m_modo == Modo::Consulta)
            mostrarFila(fila);
    }));

    dbeDescripcion = new QLineEdit(this);
    dbeDescripcion->setObjectName(QStringLiteral("dbeDescripcion"));
    dbeDescripcion->setMaxLength(100);
    dbePorcentaje = new QLineEdit(this);
    dbePorcentaje->setObjectName(QStringLiteral("dbePorcentaje"));
    dbeCosto = new QLineEdit(this);
    dbeCosto->setObjectName(QStringLiteral("dbeCosto"));

    btnAceptar = new QPushButton(QStringLiteral("Confirmar cambios"), this);
    btnNuevo = new QPushButton(QStringLiteral("Nuevo"), this);
    btnModificar = new QPushButton(QStringLiteral("Modificar"), this);
    btnEliminar = new QPushButton(QStringLiteral("Eliminar"), this);
    btnSalir = new QPushButton(QStringLiteral("Salir"), this);
    // With autoDefault off, pressing Enter in a field presses no button.
    for (QPushButton *b : { btnAceptar, btnNuevo, btnModificar, btnEliminar, btnSalir })
        b->setAutoDefault(false);

    auto *ediciones = new QGridLayout;
    ediciones->addWidget(Etiqueta(QStringLiteral("Nombre"), this), 0, 0);
    ediciones->addWidget(Etiqueta(QStringLiteral("Porcentaje nitrógeno"), this), 0, 1);
    ediciones->addWidget(Etiqueta(QStringLiteral("Costo"), this), 0, 2);
    ediciones->addWidget(dbeDescripcion, 1, 0);
    ediciones->addWidget(dbePorcentaje, 1, 1);
    ediciones->addWidget(dbeCosto, 1, 2);
    ediciones->addWidget(btnAceptar, 1, 3);
    // Spare width goes 3:1:1, so the name field grows three times as fast as each number field.
    ediciones->setColumnStretch(0, 3);
    ediciones->setColumnStretch(1, 1);
    ediciones->setColumnStretch(2, 1);

    auto *botones = new QHBoxLayout;
    botones->addWidget(btnNuevo);
    botones->addWidget(btnModificar);
    botones->addWidget(btnEliminar);
    botones->addStretch();
    botones->addWidget(btnSalir);

    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(8, 8, 8, 8);
    principal->setSpacing(6);
    principal->addLayout(ediciones);
    principal->addWidget(SMDBGrid1, 1);
    principal->addLayout(botones);

    connect(btnNuevo, &QPushButton::clicked, this, ui::Protegido(this, &TfrmFertilizante::btnNuevoClick));
    connect(btnModificar, &QPushButton::clicked, this, ui::Protegido(this, &TfrmFertilizante::btnModificarClick));
    connect(btnAceptar, &QPushButton::clicked, this, ui::Protegido(this, &TfrmFertilizante::btnAceptarClick));
    connect(btnEliminar, &QPushButton::clicked, this, ui::Protegido(this, &TfrmFertilizante::btnEliminarClick));
    connect(btnSalir, &QPushButton::clicked, this, ui::Protegido(this, &TfrmFertilizante::btnSalirClick));

    // "Salir" stores nothing: leaving a field for it judges nothing either.
    m_campos.vigilar(dbePorcentaje, this, &TfrmFertilizante::dbePorcentajeExit);
    m_campos.vigilar(dbeCosto, this, &TfrmFertilizante::dbeCostoExit);
    m_campos.sinJuzgarHacia(btnSalir);

    // Starts in Consulta: the fields are disabled and the grid and commands are usable.
    habilitarEdiciones(false);
}

void TfrmFertilizante::showEvent(QShowEvent *evento)
{
    // Centred on its own screen, or on the primary one when it has none yet.
    if (QScreen *pantalla = screen() ? screen() : QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    QDialog::showEvent(evento);
    // Runs after the base showEvent, so the dialog is already being shown when the list first
    // loads.
    FormShow();
}

void TfrmFertilizante::FormShow()
{
    // The window is shown once per opening; a second show keeps what the user
    // had on the way (a pending new fertiliser, the row chosen).
    if (m_abierta)
        return;
    // Set before cargar, so a show that comes during loading does not load again.
    m_abierta = true;
    cargar(m_inicial);
}

void TfrmFertilizante::cargar(std::optional<qint64> seleccionar)
{
    // Taken before the grid is emptied, so the user's place can be kept when no id is asked for.
    const int anterior = filaActual();
    m_filas = charts::ListarFertilizantes(m_db);
    // Any earlier mark referred to rows that are about to be replaced, so -1 says that no row is
    // marked now.
    m_filaMarcada = -1;
    {
        // Signals are blocked while refilling, so currentCellChanged never marks or shows a row of
        // a half-built grid. irAFila handles the current row once the grid is complete.
        const QSignalBlocker bloqueo(SMDBGrid1);
        SMDBGrid1->clearContents();
        SMDBGrid1->setRowCount(int(m_filas.size()));
        for (int f = 0; f < m_filas.size(); ++f) {
            const charts::Fertilizante &fert = m_filas[f];
            SMDBGrid1->setItem(f, colID, new QTableWidgetItem(QString::number(fert.id)));
            SMDBGrid1->setItem(f, colNombre, new QTableWidgetItem(fert.nombre));
            SMDBGrid1->setItem(f, colPorcentaje, new QTableWidgetItem(Texto(fert.porcentajeNitrogeno)));
            SMDBGrid1->setItem(f, colCosto, new QTableWidgetItem(Texto(fert.costo)));
        }
    }
    // Example: asking for id 7 when it is in row 2 goes to row 2, and an id that is not found
    // leaves row 0. With no id asked for, a former row 5 in a list now 3 rows long becomes row 2,
    // and no former row gives 0.
    int fila = 0;
    if (seleccionar) {
        for (int f = 0; f < m_filas.size(); ++f)
            if (m_filas[f].id == *seleccionar)
                fila = f;
    } else if (anterior >= 0) {
        fila = qMin(anterior, int(m_filas.size()) - 1);
    }
    // An empty list leaves no current row.
    irAFila(m_filas.isEmpty() ? -1 : fila);
}

void TfrmFertilizante::irAFila(int fila)
{
    const int actual = SMDBGrid1->currentRow();
    if (fila < 0) {
        SMDBGrid1->setCurrentCell(-1, -1);
    } else {
        // Keeps the user's column unless it is the hidden ID column or none (-1); in those cases
        // the name column is used.
        const int columna = SMDBGrid1->currentColumn() > colID ? SMDBGrid1->currentColumn() : int(colNombre);
        SMDBGrid1->setCurrentCell(fila, columna);
    }
    // Reloading may leave the grid on the same index with other contents.
    if (SMDBGrid1->currentRow() == actual) {
        // When the row index stays the same, the signal may not fire, so the row is marked and
        // shown here by hand.
        marcarFilaActual(SMDBGrid1->currentRow(), -1);
        if (m_modo == Modo::Consulta)
            mostrarFila(SMDBGrid1->currentRow());
    }
}

int TfrmFertilizante::filaActual() const
{
    return SMDBGrid1->currentRow();
}

void TfrmFertilizante::mostrarFila(int fila)
{
    // Out of range, including -1 and the blank Alta row past the end of m_filas, empties the
    // fields.
    if (fila < 0 || fila >= m_filas.size()) {
        dbeDescripcion->clear();
        dbePorcentaje->clear();
        dbeCosto->clear();
        return;
    }
    const charts::Fertilizante &f = m_filas[fila];
    dbeDescripcion->setText(f.nombre);
    dbePorcentaje->setText(Texto(f.porcentajeNitrogeno));
    dbeCosto->setText(Texto(f.costo));
}

void TfrmFertilizante::marcarFilaActual(int fila, int /*anterior*/)
{
    // What ui::MarcarFilaActual returns is kept as the marked row for its next call.
    m_filaMarcada = ui::MarcarFilaActual(SMDBGrid1, fila, m_filaMarcada);
}

void TfrmFertilizante::habilitarEdiciones(bool habilitar)
{
    dbeDescripcion->setEnabled(habilitar);
    dbePorcentaje->setEnabled(habilitar);
    dbeCosto->setEnabled(habilitar);
    // While a change is pending the list and the other commands wait for
    // "Confirmar cambios": moving away must not store what was not checked.
    SMDBGrid1->setEnabled(!habilitar);
    btnNuevo->setEnabled(!habilitar);
    btnModificar->setEnabled(!habilitar);
    btnEliminar->setEnabled(!habilitar);
}

void TfrmFertilizante::btnNuevoClick()
{
    // Works only from Consulta, and only when ui::PuedeGuardar allows it for this database.
    if (m_modo != Modo::Consulta || !ui::PuedeGuardar(m_db))
        return;
    // Remembered so that a cancelled addition returns to this row.
    m_filaAntesDeAlta = filaActual();
    m_modo = Modo::Alta;
    // In Consulta the grid has exactly m_filas.size() rows, so the new row's index is one past the
    // end of m_filas.
    const int fila = SMDBGrid1->rowCount();
    {
        const QSignalBlocker bloqueo(SMDBGrid1);
        // Blank items are added so that each cell of the new row exists.
        SMDBGrid1->insertRow(fila);
        for (int c = 0; c < colCantidad; ++c)
            SMDBGrid1->setItem(fila, c, new QTableWidgetItem);
    }
    // Not blocked: the new row gets marked. Because the mode is already Alta, the fields are left
    // alone, and the next line clears them.
    SMDBGrid1->setCurrentCell(fila, colNombre);
    mostrarFila(-1);
    habilitarEdiciones(true);
    dbeDescripcion->setFocus();
}

void TfrmFertilizante::btnModificarClick()
{
    if (m_modo != Modo::Consulta || !ui::PuedeGuardar(m_db))
        return;
    // With nothing to modify, the user is entering the first fertiliser.
    if (m_filas.isEmpty() || filaActual() < 0) {
        btnNuevoClick();
        return;
    }
    m_modo = Modo::Modificacion;
    mostrarFila(filaActual());
    habilitarEdiciones(true);
    dbeDescripcion->setFocus();
}

void TfrmFertilizante::cancelarCambio()
{
    // The mode is reset before irAFila runs, so that irAFila shows the row it returns to.
    const Modo modo = m_modo;
    m_modo = Modo::Consulta;
    if (modo == Modo::Alta) {
        // The last row is the blank one that Alta appended.
        const int nueva = SMDBGrid1->rowCount() - 1;
        {
            const QSignalBlocker bloqueo(SMDBGrid1);
            // A mark on the removed row is dropped, so the mark never names a row that no longer
            // exists.
            if (m_filaMarcada == nueva)
                m_filaMarcada = -1;
            SMDBGrid1->removeRow(nueva);
        }
        // Example: a m_filaAntesDeAlta of -1 goes to row 0, and 9 in a list of 4 goes to row 3.
        irAFila(m_filas.isEmpty() ? -1 : qBound(0, m_filaAntesDeAlta, int(m_filas.size()) - 1));
    }
    // In Modificacion this puts the stored values back over what was typed.
    mostrarFila(filaActual());
}

bool TfrmFertilizante::dbePorcentajeExit()
{
    const charts::ValorIngresado porcentaje = charts::LeerPorcentajeNitrogeno(dbePorcentaje->text());
    // Only NoNumero is refused here. An out-of-range percentage passes and is judged on
    // confirming.
    if (porcentaje.estado != charts::ValorIngresado::Estado::NoNumero)
        return true;
    const std::optional<charts::Fertilizante> f = fertilizanteActual();
    // The field goes back to the stored value, or is emptied for a new fertiliser.
    dbePorcentaje->setText(f ? Texto(f->porcentajeNitrogeno) : QString());
    ui::RechazarEntrada(dbePorcentaje, porcentaje.mensaje);
    // False tells btnAceptarClick that the field was refused.
    return false;
}

bool TfrmFertilizante::dbeCostoExit()
{
    const charts::ValorIngresado costo = charts::LeerCosto(dbeCosto->text());
    if (costo.estado != charts::ValorIngresado::Estado::NoNumero)
        return true;
    const std::optional<charts::Fertilizante> f = fertilizanteActual();
    dbeCosto->setText(f ? Texto(f->costo) : QString());
    ui::RechazarEntrada(dbeCosto, costo.mensaje);
    return false;
}

void TfrmFertilizante::btnAceptarClick()
{
    // A text that is no number is refused before anything else, and the
    // pending change stays: the user corrects that one field.
    if (!dbePorcentajeExit() || !dbeCostoExit())
        return;
    // Read again, because the exit checks only say whether the text is a number.
    const charts::ValorIngresado porcentaje = charts::LeerPorcentajeNitrogeno(dbePorcentaje->text());
    using Estado = charts::ValorIngresado::Estado;

    // A percentage out of range discards the whole pending change.
    if (porcentaje.estado == Estado::FueraDeRango) {
        ui::Dialogos::mensaje(this, QMessageBox::Information, QStringLiteral("Atención"), kMensajePorcentaje);
        cancelarCambio();
        // Cleared after cancelarCambio has put the stored values back, so only the percentage
        // field ends up empty.
        dbePorcentaje->clear();
    } else if (m_modo != Modo::Consulta) {
        const charts::ValorIngresado costo = charts::LeerCosto(dbeCosto->text());
        const QString nombre = dbeDescripcion->text().trimmed();
        // A blank or all-space name discards the whole pending change, as an out-of-range
        // percentage does.
        if (nombre.isEmpty()) {
            ui::Dialogos::mensaje(this, QMessageBox::Information, QStringLiteral("Atención"), kMensajeNombre);
            cancelarCambio();
        } else {
            charts::Fertilizante f;
            f.nombre = nombre;
            f.porcentajeNitrogeno = porcentaje.valor;
            f.costo = costo.valor;
            if (m_modo == Modo::Alta) {
                // The new id is used by cargar to select the stored row.
                f.id = charts::AgregarFertilizante(m_db, f);
            } else {
                // The current row is still the edited one, because the grid stays disabled while
                // editing.
                f.id = m_filas[filaActual()].id;
                charts::ModificarFertilizante(m_db, f);
            }
            m_modo = Modo::Consulta;
            // The reload selects the stored fertiliser by its id.
            cargar(f.id);
        }
    }
    // Every path past the number checks ends here, including a discarded change and a click in
    // Consulta.
    habilitarEdiciones(false);
}

void TfrmFertilizante::btnEliminarClick()
{
    if (m_modo != Modo::Consulta || !ui::PuedeGuardar(m_db))
        return;
    const int fila = filaActual();
    // Also rules out the blank Alta row, which has no entry in m_filas.
    if (fila < 0 || fila >= m_filas.size())
        return;
    const QMessageBox::StandardButton respuesta = ui::Dialogos::mensaje(
        this, QMessageBox::Question, QStringLiteral("Confirm"), kPreguntaEliminar, QMessageBox::Yes | QMessageBox::No);
    if (respuesta != QMessageBox::Yes)
        return;
    charts::EliminarFertilizante(m_db, m_filas[fila].id);
    // Without an id, cargar keeps the same row index, clamped to the shorter list.
    cargar(std::nullopt);
}

void TfrmFertilizante::btnSalirClick()
{
    close();
}

std::optional<charts::Fertilizante> TfrmFertilizante::fertilizanteActual() const
{
    const int fila = filaActual();
    // The blank Alta row has no stored fertiliser, so callers fall back to empty text.
    if (m_modo == Modo::Alta || fila < 0 || fila >= m_filas.size())
        return std::nullopt;
    return m_filas[fila];
}

QString TfrmFertilizante::nombreActual() const
{
    // While editing, the name as typed; in Consulta, the stored name of the current row.
    if (m_modo != Modo::Consulta)
        return dbeDescripcion->text();
    const std::optional<charts::Fertilizante> f = fertilizanteActual();
    return f ? f->nombre : QString();
}
