#pragma once

#include "store/Consulta.h"
#include "store/Database.h"
#include "store/Estado.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;
class TMapImage;

// The choice of landscape unit, profile position and soil series on the
// nucleus map. A click on a unit of the nucleus map shows its profile and its
// cartographic units; a click on a position of the profile lists the series
// found there; the chosen series' horizons fill the grid. Shapes described
// with a leading "*" are hints and are never chosen.
//
// Opener (the scenario dialog):
//   TFEscenarioPaisaje w(db, estado, this);
//   w.NucleoID = ...; w.SerieCodigo = ...; w.ToposecuenciaID = ...; w.PosicionEnTopo = ...;
//   w.CargarNucleo(NucleoNombre, NucleoImg350);   // nucleus map and caption
//   w.CargarUnidad(ToposecuenciaID);              // profile, units, series; false when no such unit
//   if (w.exec() == QDialog::Accepted) read SerieCodigo, ToposecuenciaID,
//       PosicionEnTopo and UnidadSeleccionada().
class TFEscenarioPaisaje : public QDialog {
    Q_OBJECT
public:
    TFEscenarioPaisaje(store::Database &db, store::Estado &estado, QWidget *parent = nullptr);
    ~TFEscenarioPaisaje() override;

    int NucleoID = 0;
    int SerieCodigo = 0;
    int ToposecuenciaID = 0;
    int PosicionEnTopo = 0;

    // Loads the nucleus map (data/<img350>.png and .map) and sets the caption
    // of panNucleo. Throws store::ErrorBD when a file cannot be read.
    void CargarNucleo(const QString &nucleoNombre, const QString &img350);
    // Shows the landscape unit as the opener presets it: its profile, name,
    // cartographic units, the series at PosicionEnTopo with SerieCodigo
    // selected when it lies there. False, with nothing changed, when the unit
    // does not exist. Missing profile files throw store::ErrorBD.
    bool CargarUnidad(int toposecuenciaID);
    // The name of the chosen landscape unit (the caption of lblUnidadSeleccionada).
    QString UnidadSeleccionada() const;

    void RefrescarCBySeries(int nMapa);
    void RefrescarSeries();

    // Event handlers.
    void FormShow();
    void mapaMouseDown();
    void mapaMouseMove(QPoint pos);
    void mapaMouseLeave();
    void mapaPerfilMouseDown();
    void mapaPerfilMouseMove();
    void mapaPerfilMouseLeave();
    void CBSerieSuelosChange();

    QGroupBox *panNucleo = nullptr;
    TMapImage *mapa = nullptr;
    QLabel *lblUnidadTemp = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *lblUnidadSeleccionada = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *lblPosicionSeleccionada = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *CBSerieSuelos = nullptr;
    QTableWidget *dbgSeries = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QWidget *Shape1 = nullptr;
    TMapImage *mapaPerfil = nullptr;
    QLabel *lblPosicionTemp = nullptr;
    QWidget *TabSheet2 = nullptr;
    QTableWidget *dbgEscenarios = nullptr;
    QLabel *labhint = nullptr;
    QPushButton *Button2 = nullptr; // "Aceptar"
    QPushButton *Button1 = nullptr; // "Cancelar"

    store::Consulta qrySeries;
    store::Consulta qrySeriesXTopo;
    store::Consulta qryUC;
    store::Consulta qryAux;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void MostrarSeries(); // qrySeries into dbgSeries
    void MostrarUnidades(); // qryUC into dbgEscenarios
    void CargarPerfil(const QString &imagen);
    void LimpiarPerfil();
    void VaciarSeries();
    void SeleccionarSerie(int indice); // by code, raising no change

    store::Database &m_db;
    store::Estado &m_estado;
    bool m_cambiandoSeries = false;
};
