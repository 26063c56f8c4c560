#pragma once

#include "analysis/core/Analisis.h"
#include "store/Database.h"
#include "store/Estado.h"

#include <QDialog>

class GrillaFilaActual;
class QPushButton;
class QTableWidget;

// The list of stored analyses, by name, with the first line of their
// observations: the user charts, adds, modifies or deletes one here.
class TFABMAnalisis : public QDialog {
    Q_OBJECT
public:
    TFABMAnalisis(store::Database &db, store::Estado &estado, QWidget *parent = nullptr);
    ~TFABMAnalisis() override;

    QTableWidget *dbgAnalisis = nullptr;
    QPushButton *btnGrafico = nullptr;
    QPushButton *Button3 = nullptr; // "Agregar Análisis"
    QPushButton *Button4 = nullptr; // "Modificar Análisis"
    QPushButton *Button5 = nullptr; // "Borrar Análisis"
    QPushButton *Button1 = nullptr; // "Salir"

    QList<analisis::DatosAnalisis> analisisListados; // the grid's rows, by name

    enum Columna { colNombre, colObservaciones, kColumnas };

    void FormShow();
    void AdvSmoothButton4Click(); // "Agregar Análisis"
    void AdvSmoothButton5Click(); // "Modificar Análisis"
    void AdvSmoothButton6Click(); // "Borrar Análisis"
    void btnGraficoClick();
    void Button1Click(); // "Salir"

    // The analysis of the grid's current row; 0 when the list is empty.
    int AnalisisActual() const;

    // Reads the list before the window opens: a store that cannot be read
    // (another program holds it) throws to the opener, which says so once,
    // and no empty list opens.
    int exec() override;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void construir();
    void AbrirAnalisis(int analisisActual = 0);
    // Whether the analysis is still stored; if not, says so and reads the list again.
    bool AnalisisGuardado(int id);
    void MostrarFila(int fila, int id, const QString &nombre, const QString &observaciones);

    store::Database &m_db;
    store::Estado &m_estado;
    GrillaFilaActual *m_filaActual = nullptr;
    bool m_leida = false; // exec() has run FormShow for the showing to come
};
