#pragma once

#include "store/BloqueoDeCopia.h"
#include "store/Database.h"
#include "store/Estado.h"

#include <QWidget>

class QLabel;
class QAction;
class QMenu;
class ZonaClic;

// The main window: the background picture with its four drawn buttons, the
// click areas over them, the system menu, and the one connection to the store
// that every other window works on.
class TFMain : public QWidget {
    Q_OBJECT
public:
    // carpeta: where surcador2.db lies; empty means the executable's folder.
    explicit TFMain(const QString &carpeta = {}, QWidget *padre = nullptr);
    ~TFMain() override;

    store::Database BDSurcador;
    store::Estado tabEstado { BDSurcador };

    QLabel *image = nullptr;
    ZonaClic *imgNuevo = nullptr;
    ZonaClic *imgAnteriores = nullptr;
    ZonaClic *imgImportar = nullptr;
    ZonaClic *imgSistema = nullptr;
    QMenu *menuSistema = nullptr;

    // Where the system menu opens: just below the drawn "Sistema" button, in
    // screen coordinates.
    QPoint posicionMenuSistema() const;

    void FormShow();
    void FormResize();
    void Button5Click();
    void AdvSmoothButton1Click(); // imgNuevo: a new analysis
    void AdvSmoothButton4Click(); // imgAnteriores: the list of analyses
    void Vermanual1Click();
    void Acercade1Click();

    QAction *Compactardatos1 = nullptr;
    QAction *Guardardatos1 = nullptr;
    QAction *Agregaraexistentes1 = nullptr;
    QAction *Reemplazartodoslosexistentes1 = nullptr;
    QAction *Vermanual1 = nullptr;
    QAction *Acercade1 = nullptr;

protected:
    void showEvent(QShowEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    // Connects, opens Estado and tells once of a store that can only be read,
    // or that another copy of the program has open. Throws ErrorBD;
    // store::BaseEnUso while another program holds the store.
    void Conectar();
    // Asks to try again or leave while another program holds the store.
    void PreguntarPorBaseEnUso(QString texto);

    QString m_carpeta;
    bool m_mostrada = false;
    // Held for the whole run by the copy of the program that changes the store.
    store::BloqueoDeCopia m_bloqueo;
};

// The one main window, made first at start-up.
extern TFMain *FMain;
