#pragma once

#include "analysis/core/MapaFormas.h"

#include <QCursor>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

// A picture with a map of shapes over it (the .map format of MapaFormas.h).
// The picture is drawn at its natural size from the top-left corner and never
// stretched, so map coordinates are picture pixels. The pointer is MapCursor
// over a shape and NoMapCursor elsewhere.
//
// Hit cache: each mouse move tests the map once; while the move's handlers run
// (mouseMoved), the first getmap / GetMapAtCursorPos returns that hit without
// testing again. The cache is dropped when the handlers return.
class TMapImage : public QWidget {
    Q_OBJECT
public:
    explicit TMapImage(QWidget *parent = nullptr);
    ~TMapImage() override;

    // Picture. With AutoSize (the default) the control takes the picture's
    // size; without it the control keeps its own and shows the picture from
    // its top-left corner. LoadPicture throws store::ErrorBD when the file
    // cannot be read, leaving the former picture.
    void LoadPicture(const QString &archivo);
    void setPicture(const QPixmap &picture);
    void clearPicture();
    const QPixmap &picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isNull(); }
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);
    bool Stretch() const { return false; }

    // Map. setMap replaces every line (AssignMap); LoadMap reads a .map file
    // and throws store::ErrorBD when it cannot, leaving the former lines.
    const QStringList &Map() const { return m_mapa.lineas(); }
    void setMap(const QStringList &lineas);
    void LoadMap(const QString &archivo);
    void clearMap() { setMap({}); }
    const mapimg::MapaFormas &mapa() const { return m_mapa; }

    // Pointers; setting either one updates the pointer at once.
    QCursor MapCursor() const { return m_mapCursor; }
    void setMapCursor(const QCursor &cursor);
    QCursor NoMapCursor() const { return m_noMapCursor; }
    void setNoMapCursor(const QCursor &cursor);

    // Index of the shape under (x, y) in control coordinates, -1 for none.
    int getmap(int x, int y);
    // getmap at the pointer: the position of the mouse event being handled,
    // otherwise the pointer's current position.
    int GetMapAtCursorPos();

    // Index errors throw std::out_of_range.
    QString GetDescription(int indice) const { return m_mapa.GetDescription(indice); }
    void SetDescription(int indice, const QString &valor);
    void OffsetMap(int indice, qint32 dX, qint32 dY);
    QPainterPath createregion(int indice) const { return m_mapa.createregion(indice); }

    // The last hit (factmap), -1 for none.
    int ultimoHit() const { return m_actMap; }

    QSize sizeHint() const override;

signals:
    // Any button pressed over the control, at (x, y) in control coordinates.
    void mouseDown(Qt::MouseButton boton, Qt::KeyboardModifiers teclas, QPoint pos);
    // Every pointer move over the control, after the hit test of the move.
    void mouseMoved(Qt::KeyboardModifiers teclas, QPoint pos);
    // The left button pressed and released over the control.
    void clicked();
    // The pointer left the control.
    void mouseLeft();

protected:
    void paintEvent(QPaintEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseReleaseEvent(QMouseEvent *evento) override;
    void mouseMoveEvent(QMouseEvent *evento) override;
    void leaveEvent(QEvent *evento) override;

private:
    void actualizarCursor(int hit);
    void ajustarTamanio();

    QPixmap m_picture;
    bool m_autoSize = true;
    mapimg::MapaFormas m_mapa;
    QCursor m_mapCursor { Qt::PointingHandCursor };
    QCursor m_noMapCursor { Qt::ArrowCursor };
    int m_actMap = -1; // factmap
    bool m_inMove = false; // finmove
    bool m_presionado = false;
    bool m_enEvento = false; // a mouse event is being handled at m_posEvento
    QPoint m_posEvento;
};
