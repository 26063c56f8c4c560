/*
 * Edits minimum, maximum and interval for each axis of both charts, as a 3×3 grid of edits per
 * chart. Each edit is kept in m_edits by axis and column (0 minimum, 1 maximum, 2 interval).
 * m_campos judges a field through salirDe when it is left. FormShow fills the edits and the
 * m_guardados copy from the stored analysis. "Aceptar" reviews every text with RevisarEjes, points
 * at the first fault it reports, checks that the store can be written, applies the axes to the
 * chart window, stores them, and closes.
 */
#include "UEjes.h"

#include "UGrafico.h"
#include "ui/Dialogos.h"
#include "ui/GuardarCambios.h"
#include "ui/Protegido.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using charts::IndiceEje;

namespace {

const QString kMensajeMinimos = QStringLiteral("Los valores mínimos deben ser menores que los valores máximos");
const QString kMensajeEnteros = QStringLiteral("Los valores de los ejes deben ser números enteros.");
const QString kMensajeGrande
    = QStringLiteral("El valor es demasiado grande: los ejes admiten números enteros entre -2147483648 y 2147483647.");

} // namespace

TfrmEjes::TfrmEjes(TFGrafico &grafico, QWidget *parent) : QDialog(parent), m_grafico(grafico)
{
    construir();
}

void TfrmEjes::construir()
{
    setObjectName(QStringLiteral("frmEjes"));
    setWindowTitle(QStringLiteral("Cambio de ejes"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // Every edit starts as a right-aligned "0" until FormShow fills it.
    const auto nuevo = [&](const char *nombre, QWidget *padre) {
        auto *e = new QLineEdit(QStringLiteral("0"), padre);
        e->setObjectName(QLatin1String(nombre));
        e->setAlignment(Qt::AlignRight);
        return e;
    };

    // Each chart's group: rows X, Y and secondary Y of minimum, maximum, interval.
    struct Fila {
        IndiceEje eje;
        const char *nombres[3];
        QString etiquetas[3];
        QLineEdit **edits[3];
    };
    const QString intervalo = QStringLiteral("Intervalo");
    const QString intevalo = QStringLiteral("Intevalo");
    const QString minY2 = QStringLiteral("Mínimo y secundario");
    const QString maxY2 = QStringLiteral("Máximo y secundario");
    const Fila rendimiento[3] = {
        { charts::EjeX, { "edtMinimoEjeX", "edtMaximoEjeX", "edtLimiteX" },
            { QStringLiteral("Mínimo X"), QStringLiteral("Máximo X"), intervalo },
            { &edtMinimoEjeX, &edtMaximoEjeX, &edtLimiteX } },
        { charts::EjeY, { "edtMinimoEjeY", "edtMaximoEjeY", "edtLimiteY" },
            { QStringLiteral("Mínimo Y"), QStringLiteral("Máximo y"), intevalo },
            { &edtMinimoEjeY, &edtMaximoEjeY, &edtLimiteY } },
        { charts::EjeY3, { "edtMinimoEjeY3", "edtmaximoEjeY3", "edtLimiteEjeY3" }, { minY2, maxY2, intevalo },
            { &edtMinimoEjeY3, &edtmaximoEjeY3, &edtLimiteEjeY3 } },
    };
    const Fila economico[3] = {
        { charts::EjeX2, { "edtMinimoEjeX2", "edtMaximoEjeX2", "edtLimiteX2" },
            { QStringLiteral("Mínimo X"), QStringLiteral("Máximo X"), intervalo },
            { &edtMinimoEjeX2, &edtMaximoEjeX2, &edtLimiteX2 } },
        { charts::EjeY2, { "edtMinimoEjeY2", "edtMaximoEjeY2", "edtLimiteY2" },
            { QStringLiteral("Mínimo Y"), QStringLiteral("Máximo y"), intevalo },
            { &edtMinimoEjeY2, &edtMaximoEjeY2, &edtLimiteY2 } },
        { charts::EjeY4, { "edtminimoEjeY4", "edtmaximoEjeY4", "edtLimiteEjeY4" }, { minY2, maxY2, intevalo },
            { &edtminimoEjeY4, &edtmaximoEjeY4, &edtLimiteEjeY4 } },
    };

    auto *columna = new QVBoxLayout(this);
    auto *grupos = new QHBoxLayout;
    // Each axis takes two grid rows, labels above edits; for example, secondary Y (f = 2) has its
    // labels in row 4 and its edits in row 5.
    const auto grupo = [&](const QString &titulo, const Fila(&filas)[3]) {
        auto *caja = new QGroupBox(titulo, this);
        auto *grilla = new QGridLayout(caja);
        for (int f = 0; f < 3; ++f) {
            const Fila &fila = filas[f];
            for (int c = 0; c < 3; ++c) {
                grilla->addWidget(new QLabel(fila.etiquetas[c], caja), f * 2, c);
                QLineEdit *e = nuevo(fila.nombres[c], caja);
                grilla->addWidget(e, f * 2 + 1, c);
                *fila.edits[c] = e;
                // FormShow, textos and salirDe reach the edits only through this table, never
                // through the named members.
                m_edits[fila.eje][c] = e;
                // The lambda holds the axis and column by value, so each edit judges only its own
                // cell.
                m_campos.vigilar(e, [this, eje = fila.eje, c] { return salirDe(eje, c); });
            }
        }
        grupos->addWidget(caja);
    };
    grupo(QStringLiteral("Gráfico rendimiento"), rendimiento);
    grupo(QStringLiteral("Gráfico económico"), economico);
    columna->addLayout(grupos);
    // This minimum still shows its stored value and is still read by textos, but it cannot be
    // typed over.
    edtminimoEjeY4->setEnabled(false);

    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    btnCambiarX = new QPushButton(QStringLiteral("Aceptar"), this);
    btnCambiarX->setObjectName(QStringLiteral("btnCambiarX"));
    Button1 = new QPushButton(QStringLiteral("Cancelar"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    botones->addWidget(btnCambiarX);
    botones->addWidget(Button1);
    columna->addLayout(botones);
    columna->setSizeConstraint(QLayout::SetFixedSize);
    // "Cancelar" throws the values away: leaving a field for it judges nothing.
    m_campos.sinJuzgarHacia(Button1);

    connect(btnCambiarX, &QPushButton::clicked, this, ui::Protegido(this, &TfrmEjes::btnCambiarXClick));
    connect(Button1, &QPushButton::clicked, this, ui::Protegido(this, &TfrmEjes::Button1Click));
}

void TfrmEjes::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

void TfrmEjes::FormShow()
{
    // An analysis never given axes holds empty columns: they show as 0, which
    // is what they mean, so that "Aceptar" can store them (the minimum of the
    // margin axis cannot be typed over).
    const charts::EjesAnalisis ejes = m_grafico.tabAnalisis.isOpen() && !m_grafico.tabAnalisis.isEmpty()
        ? charts::LeerEjes(m_grafico.tabAnalisis)
        : charts::EjesAnalisis {};
    for (int i = 0; i < charts::kCantidadEjes; ++i) {
        const charts::RangoEje &r = ejes.ejes[i];
        const double valores[3] = { r.minimo, r.maximo, r.intervalo };
        for (int j = 0; j < 3; ++j) {
            // The stored values become whole numbers by truncation: 12.7 shows as "12" and -3.5 as
            // "-3". That text is kept in m_guardados so a refused entry can be put back.
            m_guardados[i][j] = QString::number(qint64(valores[j]));
            m_edits[i][j]->setText(m_guardados[i][j]);
        }
    }
}

charts::TextosEjes TfrmEjes::textos() const
{
    charts::TextosEjes t;
    for (int i = 0; i < charts::kCantidadEjes; ++i)
        for (int j = 0; j < 3; ++j)
            t[i][j] = m_edits[i][j]->text();
    return t;
}

// valor is the column (0 minimum, 1 maximum, 2 interval). The result is true when the text left in
// the field is accepted, false when it is refused.
bool TfrmEjes::salirDe(IndiceEje eje, int valor)
{
    QLineEdit *edit = m_edits[eje][valor];
    // AdmitidoEnEje decides, per axis and column, what kind of number LeerCampo accepts.
    const store::Admitido admitido = charts::AdmitidoEnEje(eje, valor);
    const store::NumeroTecleado n = ui::LeerCampo(edit, admitido);
    if (n.estado == store::NumeroTecleado::Estado::NoValido) {
        // Back to the stored value: no scale on screen is one that cannot be used.
        edit->setText(m_guardados[eje][valor]);
        ui::RechazarEntrada(edit, n.mensaje);
        return false;
    }
    // A Y value left empty is asked for where it is; an empty X value or
    // interval is told of on "Aceptar".
    if (n.estado == store::NumeroTecleado::Estado::Vacio && admitido == store::Admitido::Real) {
        // The focus goes back to the field without any message.
        ui::DevolverFoco(edit);
        return false;
    }
    return true;
}

void TfrmEjes::btnCambiarXClick()
{
    using R = charts::RevisionEjes::Resultado;
    const charts::RevisionEjes revision = charts::RevisarEjes(textos());
    switch (revision.resultado) {
    case R::SinCambios:
        // With nothing changed, the dialog stays open and shows no message.
        return;
    case R::NoEntero:
    case R::Grande:
    case R::MinimoMayor: {
        // The message follows the fault: MinimoMayor and Grande have their own, and NoEntero gets
        // the integers message.
        ui::Dialogos::mensaje(this, QMessageBox::Information, QStringLiteral("Atención"),
            revision.resultado == R::MinimoMayor  ? kMensajeMinimos
                : revision.resultado == R::Grande ? kMensajeGrande
                                                  : kMensajeEnteros);
        QLineEdit *e = m_edits[revision.eje][revision.valor];
        // When the faulty cell is the disabled minimum, the focus goes to the same axis's maximum.
        if (!e->isEnabled())
            e = m_edits[revision.eje][1];
        e->setFocus(Qt::OtherFocusReason);
        // The whole text is selected so the next typing replaces it.
        e->selectAll();
        return;
    }
    case R::Valido:
        break;
    }
    // Axes that cannot be stored are not applied either: the dialog stays,
    // showing the stored values, for the user to leave with "Cancelar".
    if (!ui::PuedeGuardar(m_grafico.baseDatos())) {
        // FormShow puts the stored values back in both the edits and m_guardados.
        FormShow();
        return;
    }

    // Applied by the chart window's own rules, so that the charts show now
    // what every rebuild will show from the stored values.
    const charts::EjesAnalisis &ejes = revision.ejes;
    m_grafico.AplicarEjesSecundarios(ejes);
    m_grafico.AplicarEjesPrincipales(ejes);

    // The write happens only when an analysis row exists; otherwise the axes are applied to the
    // charts alone.
    if (m_grafico.tabAnalisis.isOpen() && !m_grafico.tabAnalisis.isEmpty())
        charts::GuardarEjes(m_grafico.tabAnalisis, ejes);
    accept();
}

void TfrmEjes::Button1Click()
{
    reject();
}
