#include "UGraficoAmpliado.h"

#include "Chart.h"

#include <QPushButton>
#include <QVBoxLayout>

TfrmGraficoAmpliado *frmGraficoAmpliado = nullptr;

namespace {
constexpr int kAltoPanel = 41;
}

TfrmGraficoAmpliado::TfrmGraficoAmpliado(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGraficoAmpliado"));
    setWindowTitle(QStringLiteral("Gráfico Rendimiento"));
    resize(492, 470);
    setWindowState(Qt::WindowMaximized);

    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    graficoRendimiento = new charts::Chart(this);
    graficoRendimiento->setObjectName(QStringLiteral("graficoRendimiento"));
    graficoRendimiento->setLegendAlignment(Qt::AlignRight);
    graficoRendimiento->rightAxis().setGridVisible(false);
    columna->addWidget(graficoRendimiento, 1);

    panel1 = new QWidget(this);
    panel1->setObjectName(QStringLiteral("panel1"));
    panel1->setFixedHeight(kAltoPanel);
    columna->addWidget(panel1);

    btnSalir = new QPushButton(QStringLiteral("Salir"), panel1);
    btnSalir->setObjectName(QStringLiteral("btnSalir"));
    btnSalir->resize(89, 25);
    btnSalir->setAutoDefault(false);
    connect(btnSalir, &QPushButton::clicked, this, &TfrmGraficoAmpliado::btnSalirClick);
}

TfrmGraficoAmpliado::~TfrmGraficoAmpliado()
{
    if (frmGraficoAmpliado == this)
        frmGraficoAmpliado = nullptr;
}

void TfrmGraficoAmpliado::FormActivate()
{
    btnSalir->move(panel1->width() - btnSalir->width(), (kAltoPanel - btnSalir->height()) / 2);
}

void TfrmGraficoAmpliado::btnSalirClick()
{
    reject();
}

void TfrmGraficoAmpliado::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    FormActivate();
}

void TfrmGraficoAmpliado::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    FormActivate();
}
