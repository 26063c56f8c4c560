#pragma once

#include <QWidget>

// An invisible area laid over a button drawn in a picture.
class ZonaClic : public QWidget {
    Q_OBJECT
public:
    ZonaClic(int ancho, int alto, QWidget *padre);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *evento) override;
};
