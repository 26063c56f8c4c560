/*
 * Paints the about box as one 500 x 500 picture at construction: a green frame, the shared logo,
 * the title, a description and the closing hints. The label showing it lets mouse presses through
 * to the dialog, where a left-button press or Esc closes it. The global pointer is cleared only
 * when the dialog it names is destroyed.
 */
#include "UAcercaDe.h"

#include "Fondo.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

// The destructor clears this only while it still names the dialog being destroyed.
TfrmAcercaDe *frmAcercaDe = nullptr;

TfrmAcercaDe::TfrmAcercaDe(QWidget *padre) : QDialog(padre, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAcercaDe"));
    setWindowTitle(QStringLiteral("Acerca de Surcador"));
    setFixedSize(499, 500);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 500, 500);
    Image1->setPixmap(QPixmap::fromImage(Dibujo()));
    // The picture takes the clicks of the whole window.
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);
}

TfrmAcercaDe::~TfrmAcercaDe()
{
    if (frmAcercaDe == this)
        frmAcercaDe = nullptr;
}

QImage TfrmAcercaDe::Dibujo()
{
    QImage imagen(500, 500, QImage::Format_RGB32);
    imagen.fill(QColor(0xf4, 0xf9, 0xee));
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x2e, 0x7d, 0x32), 3));
    // The 3-pixel pen is centred on its path, so the rectangle from 1.5 with side 497 keeps the
    // whole stroke inside the picture: from 1.5 - 1.5 = 0 to 498.5 + 1.5 = 500.
    p.drawRect(QRectF(1.5, 1.5, 497, 497));
    // With the logo about 220 pixels high around y 120, it spans roughly y 10 to 230, above the
    // title box that starts at 250.
    fondo::DibujarLogo(p, QPointF(250, 120));

    p.setPen(QColor(0x1e, 0x5a, 0x1e));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 26, QFont::Bold));
    p.drawText(QRect(0, 250, 500, 44), Qt::AlignCenter, QStringLiteral("Surcador 2"));

    p.setPen(QColor(0x33, 0x33, 0x33));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    p.drawText(QRect(40, 300, 420, 120), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
        QStringLiteral("Una ayuda para decidir la fertilización nitrogenada del trigo: las curvas de "
                       "respuesta del rendimiento al nitrógeno disponible de cada ambiente, ajustadas por "
                       "enfermedades, fósforo y azufre, con el óptimo económico según el precio del grano "
                       "y el costo del fertilizante."));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 9, QFont::Normal, true));
    p.setPen(QColor(0x55, 0x55, 0x55));
    p.drawText(QRect(0, 440, 500, 20), Qt::AlignCenter,
        QStringLiteral("Consultas y sugerencias: a través de su asesor técnico"));
    p.drawText(QRect(0, 462, 500, 20), Qt::AlignCenter, QStringLiteral("Haga clic o pulse Esc para cerrar"));
    return imagen;
}

void TfrmAcercaDe::Image1Click()
{
    close();
}

void TfrmAcercaDe::mousePressEvent(QMouseEvent *evento)
{
    // Other buttons do nothing; because the label is transparent to the mouse, the press reaches
    // this handler wherever it lands.
    if (evento->button() == Qt::LeftButton)
        Image1Click();
}

void TfrmAcercaDe::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape)
        close();
    // Every other key does nothing, Enter included.
}
