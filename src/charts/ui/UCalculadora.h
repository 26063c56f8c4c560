#pragma once

#include "charts/core/Calculadora.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

// The pocket calculator: one window for the whole run, shown modally from the
// chart window; closing it only hides it, so the display and the running
// value are there again at the next showing.
class TFrmCalculadora : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCalculadora(QWidget *padre = nullptr);
    ~TFrmCalculadora() override;

    charts::Calculadora calculadora;

    QLineEdit *EdtDisplay = nullptr;
    QPushButton *BtnAC = nullptr, *BtnSqrt = nullptr, *BtnPow2 = nullptr, *BtnPow3 = nullptr;
    QPushButton *BtnPi = nullptr, *BtnSin = nullptr, *BtnCos = nullptr, *BtnTan = nullptr;
    QPushButton *BtnDigito[10] = {};
    QPushButton *BtnSuma = nullptr, *BtnResta = nullptr, *BtnMult = nullptr, *BtnDiv = nullptr;
    QPushButton *BtnP = nullptr, *BtnEqual = nullptr;

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void pulsar(const std::function<void()> &tecla);
    void FormKeyDown(QKeyEvent *evento);
};

extern TFrmCalculadora *FrmCalculadora;
