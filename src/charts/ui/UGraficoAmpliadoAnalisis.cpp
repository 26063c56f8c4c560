#include "UGraficoAmpliadoAnalisis.h"

#include "Chart.h"

#include <QPushButton>
#include <QVBoxLayout>

TfrmGraficoAnalisis *frmGraficoAnalisis = nullptr;

namespace {
constexpr int kAltoPanel = 41;
}

TfrmGraficoAnalisis::TfrmGraficoAnalisis(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGraficoAnalisis"));
    setWindowTitle(QStringLiteral("Gráfico Análisis Económico"));
    resize(492, 470);
    setWindowState(Qt::WindowMaximized);

    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    graficoAnalisis = new charts::Chart(this);
    graficoAnalisis->setObjectName(QStringLiteral("graficoAnalisis"));
    graficoAnalisis->setLegendAlignment(Qt::AlignBottom);
    graficoAnalisis->rightAxis().setGridVisible(false);
    columna->addWidget(graficoAnalisis, 1);

    panel1 = new QWidget(this);
    panel1->setObjectName(QStringLiteral("panel1"));
    panel1->setFixedHeight(kAltoPanel);
    columna->addWidget(panel1);

    btnSalir = new QPushButton(QStringLiteral("Salir"), panel1);
    btnSalir->setObjectName(QStringLiteral("btnSalir"));
    btnSalir->resize(89, 25);
    btnSalir->setAutoDefault(false);
    // No handler of its own: as the window's cancel button it closes it.
    connect(btnSalir, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmGraficoAnalisis::~TfrmGraficoAnalisis()
{
    if (frmGraficoAnalisis == this)
        frmGraficoAnalisis = nullptr;
}

void TfrmGraficoAnalisis::FormActivate()
{
    btnSalir->move(panel1->width() - btnSalir->width(), (kAltoPanel - btnSalir->height()) / 2);
}

void TfrmGraficoAnalisis::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    FormActivate();
}

void TfrmGraficoAnalisis::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    FormActivate();
}
