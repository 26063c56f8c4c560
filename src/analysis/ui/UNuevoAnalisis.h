#pragma once

#include "analysis/core/Analisis.h"
#include "analysis/core/ReferenciasEscenario.h"
#include "store/Consulta.h"
#include "store/Database.h"
#include "store/Estado.h"
#include "ui/SalidaDeCampos.h"

#include <QDialog>

class GrillaFilaActual;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TFEscenario;

namespace analisis {
struct Escenario;
} // namespace analisis

// The window of one analysis: its name and observations above the grid of its
// scenarios, which it adds, modifies and deletes through the scenario dialog,
// and the button that opens the chart window on it.
//
// Opened empty it is a new analysis (AnalisisID 0), which exists only here
// until its first scenario is stored: that stores the analysis row first.
// The list of analyses opens it on a stored one with EditarAnalisis(). Once
// the analysis is stored, either way, leaving the name or the observations
// stores a change, and so does closing the window with the focus in one.
class TFNuevoAnalisis : public QDialog {
    Q_OBJECT
public:
    TFNuevoAnalisis(store::Database &db, store::Estado &estado, QWidget *parent = nullptr);
    ~TFNuevoAnalisis() override;

    int AnalisisID = 0;
    // True while the analysis shown is stored and the window is open: leaving
    // the name or the observations then stores a change.
    bool Edicion = false;

    // Opens the window on a stored analysis: AnalisisID, Edicion and the two
    // fields. Call before exec().
    void EditarAnalisis(int analisisId, const QString &nombre, const QString &observaciones);

    QLabel *lblNombre = nullptr;
    QLineEdit *ENombreAnalisis = nullptr;
    QLabel *lblObservaciones = nullptr;
    QPlainTextEdit *MObservaciones = nullptr;
    QTableWidget *dbgEscenarios = nullptr;
    QPushButton *BGrafico = nullptr;
    QPushButton *BAgregar = nullptr;
    QPushButton *BModificar = nullptr;
    QPushButton *BBorrar = nullptr;
    QPushButton *BCancelar = nullptr; // "Salir"

    store::Consulta qryEscenarios; // the grid's rows, with their display texts

    // The grid's columns, in order; three are kept hidden.
    enum Columna {
        colNombre,
        colNucleo,
        colUnidadPaisaje,
        colSerie,
        colCultivar,
        colCondicionHidrica,
        colModEnfermedad,
        colModFosforo,
        colModAzufre,
        colModificadores,
        kColumnas
    };

    void FormShow();
    void ENombreAnalisisChange();
    void ENombreAnalisisExit();
    void MObservacionesExit();
    void AdvSmoothButton4Click(); // "Agregar Escenario"
    void AdvSmoothButton5Click(); // "Modificar Escenario"
    void AdvSmoothButton6Click(); // "Borrar Escenario"
    void BGraficoClick();
    void BCancelarClick(); // "Salir"

    // The scenario of the grid's current row; 0 when the grid is empty.
    int EscenarioActual() const;

    // Reads what the window shows before it opens: a store that cannot be
    // read (another program holds it) throws to the opener, which says so
    // once, and no empty window opens.
    int exec() override;

protected:
    void showEvent(QShowEvent *evento) override;
    void done(int resultado) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void construir();
    void AbrirEscenarios(int escenarioActual = 0);
    void AjustarColumnas();
    void MostrarObservaciones(const QString &observaciones);
    // A row the window showed was deleted elsewhere: says so, then shows the
    // stored scenarios, or closes when the analysis itself is gone.
    void AvisarBorrado(analisis::BorradoFuera::Fila fila, const QString &texto);
    // What the user is told of the row on the grid's current line, or of the analysis.
    QString TextoBorrado(analisis::BorradoFuera::Fila fila) const;
    // The same for the analysis, found gone while a field was left: told once
    // the click or key under way is over, and the window closes after it.
    void AvisarBorradoAlSalir(const QString &texto);

    store::Database &m_db;
    store::Estado &m_estado;
    GrillaFilaActual *m_filaActual = nullptr;
    ui::SalidaDeCampos m_campos { this }; // the name and the observations
    bool m_leida = false; // exec() has run FormShow for the showing to come
    // The name and observations (with their line ends) as last shown from the
    // store or stored: a field left with them holds nothing the user typed.
    QString m_nombreMostrado;
    QString m_observacionesMostradas;
};
