#pragma once

#include "charts/core/Fertilizantes.h"
#include "ui/SalidaDeCampos.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace store {
class Database;
} // namespace store

// The fertiliser catalogue: lists the fertilisers with their nitrogen content
// and cost, and adds, modifies and deletes them. Modal; the window that opens
// it reads, once it is closed, the fertiliser on which the list stands.
class TfrmFertilizante : public QDialog {
    Q_OBJECT
public:
    // fertilizante: the opener's own, on which the list opens (the first
    // fertiliser when it is none or no longer in the catalogue), so that
    // looking at the catalogue and leaving it changes nothing for the opener.
    explicit TfrmFertilizante(
        store::Database &db, std::optional<qint64> fertilizante = std::nullopt, QWidget *parent = nullptr);

    // The fertiliser of the current row as stored; empty when the catalogue is
    // empty or a new one is being entered.
    std::optional<charts::Fertilizante> fertilizanteActual() const;
    // The name of the current fertiliser as the name edit shows it, pending
    // changes included: what the caller looks for in its own list.
    QString nombreActual() const;

    enum class Modo { Consulta, Alta, Modificacion };
    Modo modo() const { return m_modo; }

    // Handlers, public so that the opener and the tests can drive them.
    void FormShow();
    void btnNuevoClick();
    void btnModificarClick();
    void btnAceptarClick();
    void btnEliminarClick();
    void btnSalirClick();
    // The percentage and the cost, judged as they are left: true when what
    // the field holds is empty or a number (the percentage's range is checked
    // on "Confirmar cambios"). Otherwise it is refused with a word: the field
    // shows the stored value again (nothing for a new fertiliser) and keeps
    // the focus, and everything else typed stays as it is.
    bool dbePorcentajeExit();
    bool dbeCostoExit();

    QTableWidget *SMDBGrid1 = nullptr;
    QLineEdit *dbeDescripcion = nullptr;
    QLineEdit *dbePorcentaje = nullptr;
    QLineEdit *dbeCosto = nullptr;
    QPushButton *btnAceptar = nullptr;
    QPushButton *btnNuevo = nullptr;
    QPushButton *btnModificar = nullptr;
    QPushButton *btnEliminar = nullptr;
    QPushButton *btnSalir = nullptr;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void construir();
    void cargar(std::optional<qint64> seleccionar);
    void irAFila(int fila);
    void mostrarFila(int fila);
    void marcarFilaActual(int fila, int anterior);
    void habilitarEdiciones(bool habilitar);
    void cancelarCambio();
    int filaActual() const;

    store::Database &m_db;
    std::optional<qint64> m_inicial; // the opener's fertiliser
    QList<charts::Fertilizante> m_filas;
    Modo m_modo = Modo::Consulta;
    int m_filaMarcada = -1;
    int m_filaAntesDeAlta = -1;
    bool m_abierta = false;
    // The percentage and the cost; closing, like "Salir", throws a pending
    // change away unjudged.
    ui::SalidaDeCampos m_campos { this };
};
