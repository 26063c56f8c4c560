#pragma once

#include "charts/core/EjesAnalisis.h"
#include "ui/SalidaDeCampos.h"

#include <QDialog>
#include <array>

class QLineEdit;
class QPushButton;
class TFGrafico;

// "Cambio de ejes": the scales of both charts of the chart window's analysis.
// "Aceptar" checks them, applies them to the charts at once and stores them in
// the analysis row.
class TfrmEjes : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEjes(TFGrafico &grafico, QWidget *parent = nullptr);

    void FormShow();
    void btnCambiarXClick();
    void Button1Click();

    // The edit of an axis's minimum (0), maximum (1) or interval (2).
    QLineEdit *edit(charts::IndiceEje eje, int valor) const { return m_edits[eje][valor]; }
    charts::TextosEjes textos() const;

    QLineEdit *edtMinimoEjeX = nullptr, *edtMaximoEjeX = nullptr, *edtLimiteX = nullptr;
    QLineEdit *edtMinimoEjeY = nullptr, *edtMaximoEjeY = nullptr, *edtLimiteY = nullptr;
    QLineEdit *edtMinimoEjeY3 = nullptr, *edtmaximoEjeY3 = nullptr, *edtLimiteEjeY3 = nullptr;
    QLineEdit *edtMinimoEjeX2 = nullptr, *edtMaximoEjeX2 = nullptr, *edtLimiteX2 = nullptr;
    QLineEdit *edtMinimoEjeY2 = nullptr, *edtMaximoEjeY2 = nullptr, *edtLimiteY2 = nullptr;
    QLineEdit *edtminimoEjeY4 = nullptr, *edtmaximoEjeY4 = nullptr, *edtLimiteEjeY4 = nullptr;
    QPushButton *btnCambiarX = nullptr; // "Aceptar"
    QPushButton *Button1 = nullptr; // "Cancelar"

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void construir();
    // Leaving an axis's edit: whether what it holds is taken (see
    // charts::AdmitidoEnEje); refused, the edit shows the stored value again.
    bool salirDe(charts::IndiceEje eje, int valor);

    TFGrafico &m_grafico;
    std::array<std::array<QLineEdit *, 3>, charts::kCantidadEjes> m_edits {};
    charts::TextosEjes m_guardados; // the stored values as FormShow put them
    // Every axis value; closing, like "Cancelar", throws them away unjudged.
    ui::SalidaDeCampos m_campos { this };
};
