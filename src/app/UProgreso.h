#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// The small window that shows how far the nuclei import has gone. It is not
// modal: it stays up while the import runs and the other windows keep
// painting. It has no behaviour of its own; the import drives it.
class TFProgreso : public QWidget {
    Q_OBJECT
public:
    explicit TFProgreso(QWidget *padre = nullptr);

    // The bar's step, which the progress bar itself does not keep.
    void setStep(int step) { m_step = step; }
    void StepIt();

    QLabel *Label1 = nullptr;
    QProgressBar *barra = nullptr;

private:
    int m_step = 1;
};
