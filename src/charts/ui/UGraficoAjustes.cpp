// The chart window's axes, titles and reference-N calculator: the buttons
// that open their dialogs and the steps of the show handler that put the
// analysis's stored axes and titles on the charts.
#include "UGrafico.h"

#include "Chart.h"
#include "UCambioTitulo.h"
#include "UEjes.h"
#include "UNDispReferencia.h"
#include "charts/core/EjesAnalisis.h"
#include "charts/core/NDispReferencia.h"
#include "charts/core/TitulosAnalisis.h"
#include "ui/Dialogos.h"
#include "ui/GuardarCambios.h"
#include "ui/Protegido.h"
#include "ui/TemaDeAyuda.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The scales the charts are designed with. A main axis whose stored values
// are all 0 (never set) keeps its scale: a range of 0 to 0 would show no curve.
const charts::RangoEje kDisenioX { 0, 200, 40 };
const charts::RangoEje kDisenioY { 0, 9000, 1000 };
const charts::RangoEje kDisenioY2 { 0, 10, 2 };

const QString kMensajeNDispMinimo
    = QStringLiteral("El N disponible de referencia debe tener un valor mínimo de 40 kg/ha.");

void AplicarRango(charts::Axis &eje, const charts::RangoEje &rango)
{
    eje.setAutomatic(false);
    eje.setMinMax(rango.minimo, rango.maximo);
    eje.setIncrement(rango.intervalo);
}

void AplicarPrincipal(charts::Axis &eje, const charts::RangoEje &rango, const charts::RangoEje &disenio)
{
    AplicarRango(eje, rango.sinFijar() ? disenio : rango);
}

// A right axis never set follows its curves.
void AplicarSecundario(charts::Axis &eje, const charts::RangoEje &rango)
{
    if (rango.sinFijar())
        eje.setAutomatic(true);
    else
        AplicarRango(eje, rango);
}

} // namespace

void TFGrafico::construirAjustes()
{
    // "Cambiar títulos" and "Ajustar ejes" lead the top bar's buttons.
    auto *barra = qobject_cast<QBoxLayout *>(dbComboAnalisis->parentWidget()->layout());
    int posicion = barra->indexOf(dbComboAnalisis) + 1;
    while (posicion < barra->count() && barra->itemAt(posicion)->spacerItem())
        ++posicion;
    btnCamibarTitulo = new QPushButton(QStringLiteral("Cambiar títulos"), dbComboAnalisis->parentWidget());
    btnCamibarTitulo->setObjectName(QStringLiteral("btnCamibarTitulo"));
    btnAjustesEjes = new QPushButton(QStringLiteral("Ajustar ejes"), dbComboAnalisis->parentWidget());
    btnAjustesEjes->setObjectName(QStringLiteral("btnAjustesEjes"));
    barra->insertWidget(posicion, btnCamibarTitulo);
    barra->insertWidget(posicion + 1, btnAjustesEjes);

    // "Calcular" beside the reference-N edit.
    auto *derecha = qobject_cast<QBoxLayout *>(sPanel1->layout());
    const int i = derecha->indexOf(ENDispRef);
    auto *fila = new QHBoxLayout;
    fila->setSpacing(3);
    derecha->removeWidget(ENDispRef);
    fila->addWidget(ENDispRef, 1);
    Button2 = new QPushButton(QStringLiteral("Calcular"), sPanel1);
    Button2->setObjectName(QStringLiteral("Button2"));
    fila->addWidget(Button2);
    derecha->insertLayout(i, fila);

    for (QPushButton *b : { btnCamibarTitulo, btnAjustesEjes, Button2 })
        b->setAutoDefault(false);
    connect(btnCamibarTitulo, &QPushButton::clicked, this, ui::Protegido(this, &TFGrafico::btnCamibarTituloClick));
    connect(btnAjustesEjes, &QPushButton::clicked, this, ui::Protegido(this, &TFGrafico::btnAjustesEjesClick));
    connect(Button2, &QPushButton::clicked, this, ui::Protegido(this, &TFGrafico::Button2Click));
}

void TFGrafico::ordenarBarra()
{
    // Each part of the window adds its buttons where it is built; the bar
    // shows them in one order, after the analysis selector.
    auto *barra = qobject_cast<QBoxLayout *>(dbComboAnalisis->parentWidget()->layout());
    const QList<QPushButton *> orden { btnCamibarTitulo, btnAjustesEjes, btnInforme, btnImprimirGrafico,
        btnCopiarGrafico, btnCalculadora, Button7 };
    int posicion = barra->indexOf(btnCamibarTitulo);
    for (QPushButton *boton : orden)
        posicion = std::min(posicion, barra->indexOf(boton));
    for (QPushButton *boton : orden)
        barra->removeWidget(boton);
    for (QPushButton *boton : orden)
        barra->insertWidget(posicion++, boton);
}

// --- titles -------------------------------------------------------------------

void TFGrafico::AplicarTitulos(const charts::TitulosAnalisis &t)
{
    // The right axes keep the window's own titles.
    Grafico->setTitle(t.grafico);
    Grafico->leftAxis().setTitle(t.ejeY);
    Grafico->bottomAxis().setTitle(t.ejeX);
    Grafico2->setTitle(t.grafico2);
    Grafico2->leftAxis().setTitle(t.ejeY2);
    Grafico2->bottomAxis().setTitle(t.ejeX2);
}

void TFGrafico::SetearTitulos()
{
    const charts::TitulosAnalisis guardados
        = analisisPosicionado() ? charts::LeerTitulos(tabAnalisis) : charts::TitulosAnalisis {};
    AplicarTitulos(charts::TitulosAMostrar(guardados));
}

void TFGrafico::btnCamibarTituloClick()
{
    if (!analisisPosicionado())
        return;
    TfrmCambioTitulo dialogo(*this, this);
    dialogo.exec();
}

// --- axes ------------------------------------------------------------------------

void TFGrafico::AplicarEjesPrincipales(const charts::EjesAnalisis &ejes)
{
    AplicarPrincipal(Grafico->bottomAxis(), ejes[charts::EjeX], kDisenioX);
    AplicarPrincipal(Grafico->leftAxis(), ejes[charts::EjeY], kDisenioY);
    AplicarPrincipal(Grafico2->bottomAxis(), ejes[charts::EjeX2], kDisenioX);
    AplicarPrincipal(Grafico2->leftAxis(), ejes[charts::EjeY2], kDisenioY2);
}

void TFGrafico::AplicarEjesSecundarios(const charts::EjesAnalisis &ejes)
{
    AplicarSecundario(Grafico->rightAxis(), ejes[charts::EjeY3]);
    AplicarSecundario(Grafico2->rightAxis(), ejes[charts::EjeY4]);
}

void TFGrafico::SetearEjesPrincipales()
{
    AplicarEjesPrincipales(analisisPosicionado() ? charts::LeerEjes(tabAnalisis) : charts::EjesAnalisis {});
}

void TFGrafico::SetearEjesYSecundarios()
{
    AplicarEjesSecundarios(analisisPosicionado() ? charts::LeerEjes(tabAnalisis) : charts::EjesAnalisis {});
}

void TFGrafico::btnAjustesEjesClick()
{
    if (!analisisPosicionado())
        return;
    TfrmEjes dialogo(*this, this);
    dialogo.exec();
}

// --- reference available nitrogen ---------------------------------------------------

void TFGrafico::Button2Click()
{
    if (!analisisPosicionado())
        return;
    TFNDispReferencia dialogo(m_db, this);
    dialogo.Cargar(charts::LeerCalculoNDisp(tabAnalisis));
    while (dialogo.exec() == QDialog::Accepted) {
        const double nDisp = dialogo.NDisp->value();
        if (!charts::NDispAceptable(nDisp)) {
            // The calculation's result is refused: its section tells why.
            const ui::TemaDeAyuda delCalculo("TFNDispReferencia");
            ui::Dialogos::mensaje(this, QMessageBox::Information, QStringLiteral("Atención"), kMensajeNDispMinimo);
            continue;
        }
        const bool iguales = dialogo.Calculo() == charts::LeerCalculoNDisp(tabAnalisis)
            && !tabAnalisis.isNull(QStringLiteral("AnalisisNDispRef"))
            && tabAnalisis.asDouble(QStringLiteral("AnalisisNDispRef")) == nDisp;
        if (!iguales) {
            // Refused, the calculator stays up with the user's figures.
            if (!ui::PuedeGuardar(m_db))
                continue;
            charts::GuardarCalculoNDisp(tabAnalisis, dialogo.Calculo(), nDisp);
        }
        ENDispRef->setText(dialogo.NDisp->text());
        FormShow();
        return;
    }
}
