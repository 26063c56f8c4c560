#pragma once

#include "store/Consulta.h"
#include "store/Database.h"
#include "store/Estado.h"
#include "store/Tabla.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class TMapImage;

// The nucleus choice: the map of the region stored in Estado.RegionId, whose
// shapes are the nuclei. Hovering previews a nucleus, a click on it chooses it
// and closes the window. Every closing writes the shown region back.
//
// Opener: make it, exec(), read NucleoID whatever the result (0 = nothing
// chosen), delete it.
class TFEscenarioNucleo : public QDialog {
    Q_OBJECT
public:
    TFEscenarioNucleo(store::Database &db, store::Estado &estado, QWidget *parent = nullptr);
    ~TFEscenarioNucleo() override;

    int NucleoID = 0;

    QWidget *sPanel2 = nullptr; // region selector bar, never shown
    QLabel *Label1 = nullptr;
    QComboBox *cboRegion = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    TMapImage *imgMapa = nullptr;
    QGroupBox *panNucleo = nullptr;
    QLabel *imgNucleo = nullptr;
    QWidget *sPanel1 = nullptr;
    QLabel *lblNucleo = nullptr;
    QPushButton *Button1 = nullptr; // "Salir"

    store::Tabla tabNucleos;
    store::Tabla tabRegiones;

    void FormShow();
    void imgMapaMouseMove();
    void imgMapaClick();
    void AdvSmoothButton1Click();
    void cboRegionClick();

    // The REGIONID of the region shown, 0 while none.
    int RegionMostrada() const;

    void done(int resultado) override; // every closing: FormCloseQuery

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void MostrarNucleo(const QString &nombre);
    void CargarRegion();
    void llenarRegiones();

    store::Database &m_db;
    store::Estado &m_estado;
};
