#pragma once

#include <QDialog>

class QLabel;

// The about box: a borderless picture that closes on a click or on Esc.
// Made once at start-up and shown modally from "Acerca de".
class TfrmAcercaDe : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAcercaDe(QWidget *padre = nullptr);
    ~TfrmAcercaDe() override;

    QLabel *Image1 = nullptr;

    void Image1Click();

    static QImage Dibujo();

protected:
    void keyPressEvent(QKeyEvent *evento) override; // FormKeyDown
    void mousePressEvent(QMouseEvent *evento) override;
};

extern TfrmAcercaDe *frmAcercaDe;
