/*
 * Edits the eight titles of the analysis: chart, X, Y and secondary Y for the yield chart and for
 * the economic chart. Each edit is capped at its column's length and has a live count under it.
 * Each program-driven show reloads the edits from the open analysis row. "Aceptar" prepares the
 * titles with RecortarTitulos, applies them to the chart window, and writes them to the row only
 * when they differ from what is stored, with one retry after a store error; then it closes the
 * dialog.
 */
#include "UCambioTitulo.h"

#include "UGrafico.h"
#include "store/Error.h"
#include "ui/GuardarCambios.h"
#include "ui/Protegido.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Worked example: largo 5 and maximo 40 give "5 de 40 caracteres"; largo 40 adds the note that the
// title takes no more.
QString TextoDeLargo(qsizetype largo, int maximo)
{
    const QString cuenta = QStringLiteral("%1 de %2 caracteres").arg(largo).arg(maximo);
    return largo < maximo ? cuenta : cuenta + QStringLiteral(": el título no admite más");
}

} // namespace

TfrmCambioTitulo::TfrmCambioTitulo(TFGrafico &grafico, QWidget *parent) : QDialog(parent), m_grafico(grafico)
{
    construir();
}

void TfrmCambioTitulo::construir()
{
    setObjectName(QStringLiteral("frmCambioTitulo"));
    setWindowTitle(QStringLiteral("Cambio de títulos de ejes y del gráfico"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *columna = new QVBoxLayout(this);
    auto *grupos = new QHBoxLayout;
    // edit points at the member to fill, so each named field ends up holding the widget built for
    // it.
    struct Campo {
        const char *nombre;
        QString etiqueta;
        QLineEdit **edit;
        int largo;
    };
    const auto grupo = [&](const QString &titulo, std::initializer_list<Campo> campos) {
        auto *caja = new QGroupBox(titulo, this);
        auto *lista = new QVBoxLayout(caja);
        for (const Campo &c : campos) {
            lista->addWidget(new QLabel(c.etiqueta, caja));
            auto *e = new QLineEdit(caja);
            e->setObjectName(QLatin1String(c.nombre));
            // The column holds no more: what cannot be stored is not typed,
            // and the count under the field says so while the user types.
            e->setMaxLength(c.largo);
            e->setMinimumWidth(300);
            lista->addWidget(e);
            auto *cuenta = new QLabel(caja);
            cuenta->setObjectName(QLatin1String(c.nombre) + QStringLiteral("Largo"));
            cuenta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            QFont chica = cuenta->font();
            // The count is drawn at 85% of the label's normal point size.
            chica.setPointSizeF(chica.pointSizeF() * 0.85);
            cuenta->setFont(chica);
            lista->addWidget(cuenta);
            const auto contar = [e, cuenta] { cuenta->setText(TextoDeLargo(e->text().size(), e->maxLength())); };
            connect(e, &QLineEdit::textChanged, cuenta, contar);
            // Called once right away, so the count shows "0 de N" before any typing; later setText
            // calls in FormShow update it through textChanged.
            contar();
            *c.edit = e;
        }
        grupos->addWidget(caja);
    };
    const QString titulo = QStringLiteral("Título del gráfico");
    const QString ejeX = QStringLiteral("Título eje X");
    const QString ejeY = QStringLiteral("Título eje Y");
    const QString secundario = QStringLiteral("Título eje Y secundario");
    grupo(QStringLiteral("Gráfico rendimiento"),
        { { "edtGrafico", titulo, &edtGrafico, charts::kLargoTitulo },
            { "edtEjex", ejeX, &edtEjex, charts::kLargoTitulo }, { "edtEjey", ejeY, &edtEjey, charts::kLargoTitulo },
            { "edtEjeYSecundario", secundario, &edtEjeYSecundario, charts::kLargoTituloSecundario } });
    grupo(QStringLiteral("Gráfico económico"),
        { { "edtGrafico2", titulo, &edtGrafico2, charts::kLargoTitulo },
            { "edtEjex2", ejeX, &edtEjex2, charts::kLargoTitulo },
            { "edtEjey2", ejeY, &edtEjey2, charts::kLargoTitulo },
            { "edtEjeY2Secundario", secundario, &edtEjeY2Secundario, charts::kLargoTituloSecundario } });
    columna->addLayout(grupos);

    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    btnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    Button1 = new QPushButton(QStringLiteral("Cancelar"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    botones->addWidget(btnAceptar);
    botones->addWidget(Button1);
    columna->addLayout(botones);
    // The window takes the layout's size and cannot be resized.
    columna->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnAceptar, &QPushButton::clicked, this, ui::Protegido(this, &TfrmCambioTitulo::btnAceptarClick));
    connect(Button1, &QPushButton::clicked, this, ui::Protegido(this, &TfrmCambioTitulo::Button1Click));
}

void TfrmCambioTitulo::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Spontaneous show events come from the window system, for example on restore; only a show
    // done by the program reloads the edits, so typed text is not overwritten.
    if (!evento->spontaneous())
        FormShow();
}

void TfrmCambioTitulo::FormShow()
{
    // The titles as stored: an empty one stays empty here (the charts show
    // the built-in title for it).
    const charts::TitulosAnalisis t = m_grafico.tabAnalisis.isOpen() && !m_grafico.tabAnalisis.isEmpty()
        ? charts::LeerTitulos(m_grafico.tabAnalisis)
        : charts::TitulosAnalisis {};
    edtGrafico->setText(t.grafico);
    edtEjex->setText(t.ejeX);
    edtEjey->setText(t.ejeY);
    edtEjeYSecundario->setText(t.ejeYSecundario);
    edtGrafico2->setText(t.grafico2);
    edtEjex2->setText(t.ejeX2);
    edtEjey2->setText(t.ejeY2);
    edtEjeY2Secundario->setText(t.ejeY2Secundario);
}

charts::TitulosAnalisis TfrmCambioTitulo::titulos() const
{
    // The fields go in the same order FormShow reads them from t, so the round trip keeps each
    // title in its place.
    return { edtGrafico->text(), edtEjex->text(), edtEjey->text(), edtEjeYSecundario->text(), edtGrafico2->text(),
        edtEjex2->text(), edtEjey2->text(), edtEjeY2Secundario->text() };
}

void TfrmCambioTitulo::btnAceptarClick()
{
    // As typed: an emptied title leaves its chart or axis without one until
    // the next rebuild shows the built-in title.
    const charts::TitulosAnalisis t = charts::RecortarTitulos(titulos());
    const bool hayAnalisis = m_grafico.tabAnalisis.isOpen() && !m_grafico.tabAnalisis.isEmpty();
    // Without an analysis, iguales is false and hayAnalisis gates everything else, so the titles
    // go on the charts only, with no store check and no write.
    const bool iguales = hayAnalisis && charts::LeerTitulos(m_grafico.tabAnalisis) == t;
    // Titles that cannot be stored are not applied either: the dialog stays,
    // for the user to leave with "Cancelar".
    if (hayAnalisis && !iguales && !ui::PuedeGuardar(m_grafico.baseDatos()))
        return;
    // The charts take the new titles before the write, so if the retry also throws, the charts
    // already show them while the dialog stays open.
    m_grafico.AplicarTitulos(t);
    if (hayAnalisis && !iguales) {
        try {
            charts::GuardarTitulos(m_grafico.tabAnalisis, t);
        } catch (const store::ErrorBD &) {
            // A store that is busy for a moment is tried once more; a second
            // failure is reported by the default handler and the dialog stays.
            charts::GuardarTitulos(m_grafico.tabAnalisis, t);
        }
    }
    accept();
}

void TfrmCambioTitulo::Button1Click()
{
    reject();
}
