/*
 * Builds a fixed-size frameless window with a caption, a bar that shows no text and a Cancelar
 * button above the bar's end, centred on the parent's screen or else on the primary screen. The
 * import sets the step with setStep, advances the bar with StepIt and polls cancelado(). Cancelar,
 * or Escape while it is enabled, sets that flag, disables the button and changes the caption, so a
 * second Escape goes on to QWidget.
 */
#include "UProgreso.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

TFProgreso::TFProgreso(QWidget *padre) : QWidget(padre, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FProgreso"));
    setWindowTitle(QStringLiteral("Progreso")); // never seen: the window has no border
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(425, 76);

    Label1 = new QLabel(QStringLiteral("Importando Núcleos ..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(24, 16);
    Label1->adjustSize();

    barra = new QProgressBar(this);
    barra->setObjectName(QStringLiteral("barra"));
    barra->setGeometry(24, 40, 369, 16);
    barra->setTextVisible(false);

    // Beside the caption, above the bar's end: the window keeps its size.
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setGeometry(318, 10, 75, 25);
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        m_cancelado = true;
        btnCancelar->setEnabled(false);
        Label1->setText(QStringLiteral("Cancelando ..."));
        Label1->adjustSize();
    });

    if (const QScreen *pantalla = padre ? padre->screen() : QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
}

void TFProgreso::StepIt()
{
    // Held at the maximum, so extra steps leave the bar full: value 95, step 10, maximum 100 gives
    // 100.
    barra->setValue(qMin(barra->maximum(), barra->value() + m_step));
}

void TFProgreso::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape && btnCancelar->isEnabled())
        btnCancelar->click();
    else
        QWidget::keyPressEvent(evento);
}
