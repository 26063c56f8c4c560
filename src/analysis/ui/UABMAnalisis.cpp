/*
 * A dialog that lists the stored analyses in a grid. analisisListados is filled from
 * analisis::ListaAnalisis and kept in the same order as the grid's rows. Each button handler runs
 * inside ui::Protegido. The add, modify, delete and chart handlers take the analysis id stored in
 * the current row's name cell, check with AnalisisGuardado that it is still stored, and then open
 * the editor or chart and read the list again or update a single row. exec reads the list before
 * the window appears and sets m_leida, so the showEvent of that showing does not read it a second
 * time.
 */
#include "UABMAnalisis.h"

#include "GrillaFilaActual.h"
#include "UNuevoAnalisis.h"
#include "charts/ui/UGrafico.h"
#include "store/Consulta.h"
#include "ui/Dialogos.h"
#include "ui/GuardarCambios.h"
#include "ui/Protegido.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

TFABMAnalisis::TFABMAnalisis(store::Database &db, store::Estado &estado, QWidget *parent)
    : QDialog(parent), m_db(db), m_estado(estado)
{
    setObjectName(QStringLiteral("FABMAnalisis"));
    construir();
}

TFABMAnalisis::~TFABMAnalisis() = default;

void TFABMAnalisis::construir()
{
    setWindowTitle(QStringLiteral("Análisis"));
    setSizeGripEnabled(true);
    resize(720, 440);

    dbgAnalisis = new QTableWidget(0, kColumnas, this);
    dbgAnalisis->setObjectName(QStringLiteral("dbgAnalisis"));
    dbgAnalisis->setHorizontalHeaderLabels({ QStringLiteral("Nombre"), QStringLiteral("Observaciones") });
    dbgAnalisis->setColumnWidth(colNombre, 240);
    dbgAnalisis->setColumnWidth(colObservaciones, 420);
    dbgAnalisis->horizontalHeader()->setStretchLastSection(true);
    // The delegate draws the row tint; actualizarMarca has to run after each refill.
    m_filaActual = GrillaFilaActual::Aplicar(dbgAnalisis);

    btnGrafico = new QPushButton(QStringLiteral("Gráfico"), this);
    btnGrafico->setObjectName(QStringLiteral("btnGrafico"));
    Button3 = new QPushButton(QStringLiteral("Agregar Análisis"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button4 = new QPushButton(QStringLiteral("Modificar Análisis"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button5 = new QPushButton(QStringLiteral("Borrar Análisis"), this);
    Button5->setObjectName(QStringLiteral("Button5"));
    Button1 = new QPushButton(QStringLiteral("Salir"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // No button is default, so Enter pressed in the grid triggers no action.
    for (QPushButton *b : { btnGrafico, Button3, Button4, Button5, Button1 }) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto *botones = new QHBoxLayout;
    for (QPushButton *b : { btnGrafico, Button3, Button4, Button5 })
        botones->addWidget(b);
    botones->addStretch();
    botones->addWidget(Button1);

    auto *principal = new QVBoxLayout(this);
    principal->addWidget(dbgAnalisis, 1);
    principal->addLayout(botones);

    // Button3 runs AdvSmoothButton4Click, Button4 runs AdvSmoothButton5Click and Button5 runs
    // AdvSmoothButton6Click: the handler numbers are one higher than the button numbers.
    connect(Button3, &QPushButton::clicked, this, ui::Protegido(this, &TFABMAnalisis::AdvSmoothButton4Click));
    connect(Button4, &QPushButton::clicked, this, ui::Protegido(this, &TFABMAnalisis::AdvSmoothButton5Click));
    connect(Button5, &QPushButton::clicked, this, ui::Protegido(this, &TFABMAnalisis::AdvSmoothButton6Click));
    connect(btnGrafico, &QPushButton::clicked, this, ui::Protegido(this, &TFABMAnalisis::btnGraficoClick));
    connect(Button1, &QPushButton::clicked, this, ui::Protegido(this, &TFABMAnalisis::Button1Click));
}

int TFABMAnalisis::exec()
{
    // Reading the list before QDialog::exec lets a read failure throw out of exec before any
    // window is shown.
    FormShow();
    m_leida = true;
    return QDialog::exec();
}

void TFABMAnalisis::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // std::exchange clears m_leida and returns its former value. The showing that follows exec is
    // skipped because its list was already read; later showings read again. Spontaneous showings,
    // sent by the window system, never read.
    if (!evento->spontaneous() && !std::exchange(m_leida, false))
        FormShow();
}

void TFABMAnalisis::FormShow()
{
    AbrirAnalisis();
}

void TFABMAnalisis::AbrirAnalisis(int analisisActual)
{
    // Kept so the selection can stay at the same position when the refilled list has no requested
    // analysis.
    const int filaAnterior = dbgAnalisis->currentRow();
    analisisListados = analisis::ListaAnalisis(m_db);

    // Blocks currentCellChanged during the rebuild, which is why actualizarMarca is called
    // explicitly at the end.
    const QSignalBlocker bloqueo(dbgAnalisis);
    dbgAnalisis->clearContents();
    dbgAnalisis->setRowCount(int(analisisListados.size()));
    int filaActual = -1;
    for (int fila = 0; fila < int(analisisListados.size()); ++fila) {
        const analisis::DatosAnalisis &a = analisisListados.at(fila);
        if (a.id == analisisActual)
            filaActual = fila;
        MostrarFila(fila, a.id, a.nombre, a.observaciones);
    }
    // Example: the former row was 5 and the list now has 3 rows, so qBound gives 2; a former row
    // of -1 gives 0.
    if (filaActual < 0 && dbgAnalisis->rowCount() > 0)
        filaActual = qBound(0, filaAnterior, dbgAnalisis->rowCount() - 1);
    if (filaActual >= 0)
        dbgAnalisis->setCurrentCell(filaActual, colNombre);
    m_filaActual->actualizarMarca();
}

void TFABMAnalisis::MostrarFila(int fila, int id, const QString &nombre, const QString &observaciones)
{
    auto *celdaNombre = new QTableWidgetItem(nombre);
    // The id lives in the name cell's UserRole, where AnalisisActual reads it.
    celdaNombre->setData(Qt::UserRole, id);
    dbgAnalisis->setItem(fila, colNombre, celdaNombre);
    // Only the first line of the observations is shown in the grid.
    dbgAnalisis->setItem(fila, colObservaciones, new QTableWidgetItem(store::PrimeraLinea(observaciones)));
}

int TFABMAnalisis::AnalisisActual() const
{
    const int fila = dbgAnalisis->currentRow();
    // A row without a name cell counts as no analysis, the same as an empty list.
    if (fila < 0 || !dbgAnalisis->item(fila, colNombre))
        return 0;
    return dbgAnalisis->item(fila, colNombre)->data(Qt::UserRole).toInt();
}

void TFABMAnalisis::AdvSmoothButton4Click()
{
    int nuevo = 0;
    {
        // The editor lives in this block, so it is destroyed before the list is read again.
        TFNuevoAnalisis editor(m_db, m_estado, this);
        editor.exec();
        nuevo = editor.AnalisisID;
    }
    // An AnalisisID of 0 means the editor stored nothing; the analysis that was current stays
    // selected.
    AbrirAnalisis(nuevo != 0 ? nuevo : AnalisisActual());
}

bool TFABMAnalisis::AnalisisGuardado(int id)
{
    if (analisis::ExisteAnalisis(m_db, id))
        return true;
    // Deleted since the list was read: an editor or a chart window on it would
    // show nothing, or store rows that belong to no analysis.
    const int fila = dbgAnalisis->currentRow();
    // The name for the message comes from the list as it was read; a row outside it gives an empty
    // name.
    const QString nombre
        = fila >= 0 && fila < int(analisisListados.size()) ? analisisListados.at(fila).nombre : QString();
    ui::Dialogos::atencion(this,
        analisis::TextoBorradoFuera(analisis::BorradoFuera::Fila::Analisis, nombre)
            + QStringLiteral(" La lista muestra ahora los análisis guardados."));
    AbrirAnalisis();
    return false;
}

void TFABMAnalisis::AdvSmoothButton5Click()
{
    const int id = AnalisisActual();
    if (id == 0 || !AnalisisGuardado(id))
        return;
    // Captured before the editor runs; the grid is not refilled while the editor is open, so the
    // row still belongs to this analysis afterwards.
    const int fila = dbgAnalisis->currentRow();
    const analisis::DatosAnalisis datos = analisis::LeerAnalisis(m_db, id);
    {
        TFNuevoAnalisis editor(m_db, m_estado, this);
        editor.EditarAnalisis(id, datos.nombre, datos.observaciones);
        editor.exec();
    }
    // The row shows what the editor stored and keeps its place until the list
    // is read again; an analysis deleted meanwhile leaves the list.
    const analisis::DatosAnalisis guardado = analisis::LeerAnalisis(m_db, id);
    // An id of 0 from LeerAnalisis is taken to mean the analysis is no longer stored.
    if (guardado.id == 0) {
        AbrirAnalisis();
    } else if (fila < int(analisisListados.size())) {
        // Only this row is updated: the order by name may be out of date until the list is read
        // again.
        analisisListados[fila] = guardado;
        MostrarFila(fila, id, guardado.nombre, guardado.observaciones);
    }
}

void TFABMAnalisis::AdvSmoothButton6Click()
{
    const int id = AnalisisActual();
    // PuedeGuardar is checked first, then whether the analysis still exists, and only then is the
    // user asked to confirm.
    if (id == 0 || !ui::PuedeGuardar(m_db) || !AnalisisGuardado(id))
        return;
    if (!ui::Dialogos::preguntar(
            this, QStringLiteral("Atención"), QStringLiteral("¿Realmente desea borrar el análisis seleccionado?")))
        return;
    analisis::BorrarAnalisis(m_db, m_estado, id);
    AbrirAnalisis();
}

void TFABMAnalisis::btnGraficoClick()
{
    const int id = AnalisisActual();
    // An analysis with no scenarios opens no chart and shows no message.
    if (id == 0 || !AnalisisGuardado(id) || !analisis::TieneEscenarios(m_db, id))
        return;
    // The shared state holds the analysis before the chart window is built.
    m_estado.setAnalisisId(id);
    auto *grafico = new TFGrafico(m_db, m_estado);
    FGrafico = grafico;
    grafico->dbComboAnalisis->setKeyValue(id);
    grafico->exec();
    // FGrafico is cleared only while it still points at this chart.
    if (FGrafico == grafico)
        FGrafico = nullptr;
    // The chart has no parent and is deleted here once its exec returns.
    delete grafico;
}

void TFABMAnalisis::Button1Click()
{
    close();
}
