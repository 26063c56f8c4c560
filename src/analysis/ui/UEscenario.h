#pragma once

#include "analysis/core/Escenarios.h"
#include "analysis/core/ReferenciasEscenario.h"
#include "store/Consulta.h"
#include "store/Database.h"
#include "store/Estado.h"

#include <QDialog>
#include <functional>

class GrupoOpciones;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The scenario dialog: the user composes one scenario (name, nucleus,
// landscape unit, position and series, sowing date, cultivar, water condition
// and the three yield modifiers). It stores nothing: its openers preset the
// public fields and controls, exec() it, and on Accepted read them back.
//
// The identity of the scenario travels in NucleoID, SerieCodigo,
// ToposecuenciaID and PosicionEnTopo (0 = not chosen) and, on a modification,
// fecha (the stored sowing date). Every showing works out again what they
// mean, so an opener only sets them.
class TFEscenario : public QDialog {
    Q_OBJECT
public:
    TFEscenario(store::Database &db, store::Estado &estado, QWidget *parent = nullptr);
    ~TFEscenario() override;

    int NucleoID = 0;
    int SerieCodigo = 0;
    int ToposecuenciaID = 0;
    int PosicionEnTopo = 0;
    QString fecha;

    QLabel *Label1 = nullptr;
    QLineEdit *ENombreEscenario = nullptr;
    QGroupBox *panNucleo = nullptr;
    QLabel *imgNucleo = nullptr;
    QPushButton *Button3 = nullptr; // "Seleccionar Núcleo"
    QGroupBox *panSerie = nullptr;
    QTableWidget *dbgSeries = nullptr;
    QLabel *lblUnidad = nullptr;
    QPushButton *BSeleccionarSerie = nullptr;
    QComboBox *cbFecha = nullptr;
    QComboBox *CBCultivares = nullptr;
    QComboBox *CBCondHidrica = nullptr;
    GrupoOpciones *RGEnfermedades = nullptr;
    GrupoOpciones *RGFosforo = nullptr;
    GrupoOpciones *RGAzufre = nullptr;
    QPushButton *Button2 = nullptr; // "Aceptar"
    QPushButton *Button1 = nullptr; // "Cancelar"

    store::Consulta qrySeries; // horizon rows of the chosen series

    // Whether "Aceptar" closes the dialog now: a cultivar, a water condition
    // and a series with horizons are chosen.
    bool Aceptable() const;

    void FormShow();
    void AdvSmoothButton4Click(); // "Seleccionar Núcleo"
    void BSeleccionarSerieClick();
    void CBCultivaresClick();
    void CBCondHidricaClick();
    void Button2Click(); // "Aceptar"

    // What the map windows hand back, taken as the choice of the user. The
    // buttons open those windows and pass their result here.
    // A nucleus other than 0 replaces the nucleus and clears the series, unit
    // and position; 0 changes nothing.
    void TomarNucleo(int nucleoId);
    // The series, unit and position chosen on the nucleus map, with the name of
    // the unit as that window showed it.
    void TomarSerie(int serieCodigo, int toposecuenciaId, int posicionEnTopo, const QString &unidad);

    // The opener's side, the same for the analysis editor and the chart window.
    // The cultivars listed, by their descriptions.
    void LlenarCultivares(const QList<analisis::Cultivar> &cultivares);
    // The choices of a stored scenario; not its name, nor its sowing date (an
    // addition leaves it open, a modification sets fecha).
    void PresetearDesde(const analisis::Escenario &escenario);
    // The accepted choices as a scenario row, without id or analysis.
    analisis::Escenario EscenarioElegido() const;
    // Ready for a new scenario of the analysis: "Escenario 1" when it has none
    // yet, else the next proposed name with the choices of its newest scenario.
    void PrepararAlta(int analisisId, bool primero);
    // Ready to modify a stored scenario: its name, choices and sowing date.
    void PrepararModificacion(const analisis::Escenario &escenario);
    // Shows the dialog again until it is accepted with a name that is not
    // empty and no other scenario of the analysis has; false when cancelled.
    bool PedirConNombreValido(int analisisId, int excluirId);
    // The same, then guardar stores what was accepted. While another program
    // holds the store (BaseEnUso), the user is told and the dialog is shown
    // again with the choices made. false when cancelled.
    bool PedirYGuardar(int analisisId, int excluirId, const std::function<void()> &guardar);

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void construir();
    void MostrarNucleo(const QString &img350, const QString &nombre);
    void AbrirSerie(int serieCodigo);
    void VaciarSerie();
    void LlenarFechas();
    void ActualizarAceptacion();
    void AjustarAnchos();

    store::Database &m_db;
    store::Estado &m_estado;
    QString m_nucleoNombre; // the nucleus the sowing dates are read for
    QList<analisis::Cultivar> m_cultivares;
    bool m_aceptable = false;
    QWidget *m_elecciones = nullptr; // the column of the three lists
    bool m_mostrado = false; // shown before: the choices on view are the user's
    bool m_volverSinLeer = false; // shown again after the store was found held
};
