/*
 * Shows a pixmap at its natural size from the widget's top-left corner and tests points against
 * the shapes of a mapimg::MapaFormas, so widget coordinates are picture pixels. The pointer
 * changes between the map and no-map cursors as the hit test finds a shape or none. Each mouse
 * move tests once and sets m_inMove, so the first getmap or GetMapAtCursorPos made by a mouseMoved
 * handler reuses that hit. EnEvento makes GetMapAtCursorPos read the position of the mouse event
 * being handled instead of the live pointer.
 */
#include "mapimg.h"

#include "store/Error.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

TMapImage::TMapImage(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true); // moves without a button pressed must reach the hit test
    setCursor(m_noMapCursor);
}

TMapImage::~TMapImage() = default;

void TMapImage::LoadPicture(const QString &archivo)
{
    // The reader is kept as a variable so that its errorString can explain a failed read; throwing
    // before setPicture leaves the former picture in place.
    QImageReader lector(archivo);
    const QImage imagen = lector.read();
    if (imagen.isNull())
        throw store::ErrorBD(
            QStringLiteral("No se puede leer la imagen \"%1\": %2.").arg(archivo, lector.errorString()));
    setPicture(QPixmap::fromImage(imagen));
}

void TMapImage::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    ajustarTamanio();
    update();
}

void TMapImage::clearPicture()
{
    setPicture(QPixmap());
}

void TMapImage::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    ajustarTamanio();
}

void TMapImage::ajustarTamanio()
{
    // With AutoSize on and no picture, neither branch runs and any earlier fixed size stays;
    // turning AutoSize off lifts that fixed size by resetting both limits.
    if (m_autoSize && !m_picture.isNull()) {
        setFixedSize(m_picture.deviceIndependentSize().toSize());
    } else if (!m_autoSize) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    updateGeometry();
}

QSize TMapImage::sizeHint() const
{
    // With no picture, the widget asks for 100 by 100.
    return m_picture.isNull() ? QSize(100, 100) : m_picture.deviceIndependentSize().toSize();
}

void TMapImage::setMap(const QStringList &lineas)
{
    m_mapa.setLineas(lineas);
    // Hit indices of the old lines may not exist in the new ones, so the cache and the last hit
    // are dropped.
    m_inMove = false;
    m_actMap = -1;
}

void TMapImage::LoadMap(const QString &archivo)
{
    setMap(mapimg::LeerArchivoMapa(archivo));
}

void TMapImage::SetDescription(int indice, const QString &valor)
{
    m_mapa.SetDescription(indice, valor);
}

void TMapImage::OffsetMap(int indice, qint32 dX, qint32 dY)
{
    m_mapa.OffsetMap(indice, dX, dY);
}

int TMapImage::getmap(int x, int y)
{
    // A pending move hit is handed out once, whatever x and y are, and later calls test again.
    if (m_inMove) {
        m_inMove = false;
        return m_actMap;
    }
    m_actMap = m_mapa.getmap(x, y);
    return m_actMap;
}

int TMapImage::GetMapAtCursorPos()
{
    // Inside a mouse handler the event's own position is used; elsewhere the global pointer is
    // mapped into widget coordinates.
    const QPoint p = m_enEvento ? m_posEvento : mapFromGlobal(QCursor::pos());
    return getmap(p.x(), p.y());
}

void TMapImage::actualizarCursor(int hit)
{
    setCursor(hit < 0 ? m_noMapCursor : m_mapCursor);
}

void TMapImage::setMapCursor(const QCursor &cursor)
{
    m_mapCursor = cursor;
    // Clears any pending move hit so that the cursor reflects a fresh test.
    m_inMove = false;
    actualizarCursor(GetMapAtCursorPos());
}

void TMapImage::setNoMapCursor(const QCursor &cursor)
{
    m_noMapCursor = cursor;
    m_inMove = false;
    actualizarCursor(GetMapAtCursorPos());
}

void TMapImage::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter pintor(this);
    pintor.drawPixmap(0, 0, m_picture);
}

namespace {
// Marks a mouse event as being handled, so that the pointer's position is the
// event's own while its handlers run.
class EnEvento {
public:
    // The previous flag is kept so that an event handled inside another handler's call restores
    // the outer state instead of clearing it.
    EnEvento(bool &bandera, QPoint &pos, QPoint valor) : m_bandera(bandera), m_anterior(bandera)
    {
        m_bandera = true;
        pos = valor;
    }
    ~EnEvento() { m_bandera = m_anterior; }
    EnEvento(const EnEvento &) = delete;
    EnEvento &operator=(const EnEvento &) = delete;

private:
    bool &m_bandera;
    bool m_anterior;
};
} // namespace

void TMapImage::mouseMoveEvent(QMouseEvent *evento)
{
    const QPoint pos = evento->position().toPoint();
    EnEvento en(m_enEvento, m_posEvento, pos);
    // Forces a real test rather than a hit left from an earlier move.
    m_inMove = false;
    const int hit = getmap(pos.x(), pos.y());
    actualizarCursor(hit);
    // Set only after this move's own test, so that a handler's first getmap returns that hit.
    m_inMove = true;
    emit mouseMoved(evento->modifiers(), pos);
    // A hit that no handler asked for is not handed to a later, unrelated call.
    m_inMove = false;
}

void TMapImage::mousePressEvent(QMouseEvent *evento)
{
    const QPoint pos = evento->position().toPoint();
    EnEvento en(m_enEvento, m_posEvento, pos);
    m_presionado = evento->button() == Qt::LeftButton;
    emit mouseDown(evento->button(), evento->modifiers(), pos);
}

void TMapImage::mouseReleaseEvent(QMouseEvent *evento)
{
    const QPoint pos = evento->position().toPoint();
    EnEvento en(m_enEvento, m_posEvento, pos);
    // A release outside the widget cancels the click: pressing at (10,10) and releasing at (-5,3)
    // emits nothing.
    const bool clic = m_presionado && evento->button() == Qt::LeftButton && rect().contains(pos);
    m_presionado = false;
    if (clic)
        emit clicked();
}

void TMapImage::leaveEvent(QEvent *evento)
{
    QWidget::leaveEvent(evento);
    emit mouseLeft();
}
