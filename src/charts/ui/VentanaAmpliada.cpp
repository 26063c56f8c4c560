/*
 * Builds a maximized dialog whose column holds a chart that takes all the height left above a
 * fixed-height bottom bar, with a hover note made on the chart through CrearNotaHint and a "Salir"
 * button in the bar that rejects the dialog. The button sits in no layout, so FormActivate places
 * it by hand, and showEvent and resizeEvent call it each time, once the bar's width is known.
 */
#include "VentanaAmpliada.h"

#include "Chart.h"
#include "UGraficoHints.h"
#include "ui/Protegido.h"

#include <QPlainTextEdit>

#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kAltoPanel = 41;
}

VentanaAmpliada::VentanaAmpliada(const QString &nombre, const QString &titulo, const QString &nombreGrafico,
    Qt::Alignment leyenda, int altoHint, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    resize(492, 470);
    setWindowState(Qt::WindowMaximized);

    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    m_grafico = new charts::Chart(this);
    m_grafico->setObjectName(nombreGrafico);
    m_grafico->setLegendAlignment(leyenda);
    m_grafico->rightAxis().setGridVisible(false);
    // Stretch 1 gives the chart every pixel the fixed-height bar leaves free.
    columna->addWidget(m_grafico, 1);

    // The window carries its note from its making: the first series entered
    // shows it where and as it stands until the pointer moves.
    labhint = CrearNotaHint(m_grafico, altoHint);
    labhint->setObjectName(QStringLiteral("labhint"));
    labhint->resize(163, altoHint);
    labhint->setPlainText(QStringLiteral("labHint"));

    panel1 = new QWidget(this);
    panel1->setObjectName(QStringLiteral("panel1"));
    panel1->setFixedHeight(kAltoPanel);
    columna->addWidget(panel1);

    btnSalir = new QPushButton(QStringLiteral("Salir"), panel1);
    btnSalir->setObjectName(QStringLiteral("btnSalir"));
    btnSalir->resize(89, 25);
    // Not auto-default, so pressing Enter in the dialog does not trigger Salir.
    btnSalir->setAutoDefault(false);
    connect(btnSalir, &QPushButton::clicked, this, ui::Protegido(this, &QDialog::reject));
}

void VentanaAmpliada::FormActivate()
{
    // Right end of the bar, centred in its height: a bar 800 wide with the 89 by 25 button gives x
    // = 711 and y = (41 - 25) / 2 = 8.
    btnSalir->move(panel1->width() - btnSalir->width(), (kAltoPanel - btnSalir->height()) / 2);
}

void VentanaAmpliada::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    FormActivate();
}

void VentanaAmpliada::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    FormActivate();
}
