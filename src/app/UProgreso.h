#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The small window that shows how far the nuclei import has gone. It is not
// modal: it stays up while the import runs and the other windows keep
// painting. Its one behaviour is "Cancelar", which the import asks about.
class TFProgreso : public QWidget {
    Q_OBJECT
public:
    explicit TFProgreso(QWidget *padre = nullptr);

    // The bar's step, which the progress bar itself does not keep.
    void setStep(int step) { m_step = step; }
    void StepIt();

    // Whether "Cancelar" has been pressed (or Escape).
    bool cancelado() const { return m_cancelado; }

    QLabel *Label1 = nullptr;
    QProgressBar *barra = nullptr;
    QPushButton *btnCancelar = nullptr;

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    int m_step = 1;
    bool m_cancelado = false;
};
