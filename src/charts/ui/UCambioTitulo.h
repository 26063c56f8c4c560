#pragma once

#include "charts/core/TitulosAnalisis.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TFGrafico;

// "Cambio de títulos de ejes y del gráfico": the titles of both charts of the
// chart window's analysis and of their axes. "Aceptar" puts them on the
// charts at once and stores them in the analysis row. Each field takes no
// more than its column holds, and a count under it (named after the field,
// with "Largo") shows how much of that it holds.
class TfrmCambioTitulo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCambioTitulo(TFGrafico &grafico, QWidget *parent = nullptr);

    void FormShow();
    void btnAceptarClick();
    void Button1Click();

    charts::TitulosAnalisis titulos() const; // as the edits hold them

    QLineEdit *edtGrafico = nullptr;
    QLineEdit *edtEjex = nullptr;
    QLineEdit *edtEjey = nullptr;
    QLineEdit *edtEjeYSecundario = nullptr;
    QLineEdit *edtGrafico2 = nullptr;
    QLineEdit *edtEjex2 = nullptr;
    QLineEdit *edtEjey2 = nullptr;
    QLineEdit *edtEjeY2Secundario = nullptr;
    QPushButton *btnAceptar = nullptr;
    QPushButton *Button1 = nullptr; // "Cancelar"

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void construir();

    TFGrafico &m_grafico;
};
