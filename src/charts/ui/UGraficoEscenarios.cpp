// The chart window's scenario buttons: add, modify and delete a scenario of the
// analysis shown through the scenario dialog, then rebuild the whole window
// from the store. Also the pocket calculator button.
#include "UGrafico.h"

#include "UCalculadora.h"
#include "analysis/core/Analisis.h"
#include "analysis/core/Escenarios.h"
#include "analysis/core/ReferenciasEscenario.h"
#include "analysis/ui/UEscenario.h"
#include "charts/core/GrillaEscenarios.h"
#include "ui/Dialogos.h"
#include "ui/GuardarCambios.h"
#include "ui/Protegido.h"

#include <QBoxLayout>
#include <QPushButton>

namespace {

const QString kAtencion = QStringLiteral("Atención");

// The columns the rebuild derives from the scenario's choices: its place in
// the charts, the coefficients and the function texts.
const char *const kColumnasDerivadas[] = {
    "ESCENARIOINDICE",
    "ESCENARIOP80VALORA",
    "ESCENARIOP80VALORB",
    "ESCENARIOP80VALORC",
    "ESCENARIOPROMVALORA",
    "ESCENARIOPROMVALORB",
    "ESCENARIOPROMVALORC",
    "ESCENARIOP20VALORA",
    "ESCENARIOP20VALORB",
    "ESCENARIOP20VALORC",
    "ESCENARIOP80FUNCION",
    "ESCENARIOPROMFUNCION",
    "ESCENARIOP20FUNCION",
};

// What the user is told of the scenario on the grid's current row, or of the
// analysis shown, deleted elsewhere.
QString TextoBorrado(const TFGrafico &ventana, analisis::BorradoFuera::Fila fila)
{
    return analisis::TextoBorradoFuera(fila,
        fila == analisis::BorradoFuera::Fila::Escenario
            ? ventana.qryGrilla.asString(QStringLiteral("ESCENARIONOMBRE"))
            : ventana.tabAnalisis.asString(QStringLiteral("ANALISISNOMBRE")));
}

} // namespace

void TFGrafico::construirEscenarios()
{
    // "Agregar", "Modificar" and "Borrar Escenario" lead the buttons under the grid.
    QBoxLayout *fila = nullptr;
    const QList<QBoxLayout *> filas = findChildren<QBoxLayout *>();
    for (QBoxLayout *l : filas)
        if (l->indexOf(Button6) >= 0) {
            fila = l;
            break;
        }
    Button3 = new QPushButton(QStringLiteral("Agregar Escenario"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button4 = new QPushButton(QStringLiteral("Modificar Escenario"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button5 = new QPushButton(QStringLiteral("Borrar Escenario"), this);
    Button5->setObjectName(QStringLiteral("Button5"));
    int posicion = fila ? fila->indexOf(Button6) : 0;
    for (QPushButton *boton : { Button3, Button4, Button5 }) {
        boton->setAutoDefault(false);
        if (fila)
            fila->insertWidget(posicion++, boton);
    }

    // "Calculadora" right after "Copiar gráfico" in the top bar.
    QWidget *barra = btnCopiarGrafico->parentWidget();
    btnCalculadora = new QPushButton(QStringLiteral("Calculadora"), barra);
    btnCalculadora->setObjectName(QStringLiteral("btnCalculadora"));
    btnCalculadora->setAutoDefault(false);
    if (auto *superior = qobject_cast<QBoxLayout *>(barra->layout()))
        superior->insertWidget(superior->indexOf(btnCopiarGrafico) + 1, btnCalculadora);

    connect(Button3, &QPushButton::clicked, this, ui::Protegido(this, &TFGrafico::Button3Click));
    connect(Button4, &QPushButton::clicked, this, ui::Protegido(this, &TFGrafico::Button4Click));
    connect(Button5, &QPushButton::clicked, this, ui::Protegido(this, &TFGrafico::Button5Click));
    connect(btnCalculadora, &QPushButton::clicked, this, ui::Protegido(this, &TFGrafico::btnCalculadoraClick));
    conectarAmpliados();
}

int TFGrafico::AnalisisMostrado() const
{
    return analisisPosicionado() ? int(tabAnalisis.asInt64(QStringLiteral("ANALISISID"))) : 0;
}

void TFGrafico::Button3Click()
{
    // The count, the preset, the name test and the new row all use the one
    // analysis the window shows, so a name is never tested in one analysis
    // and stored in another. Without a stored analysis there is nothing to add to.
    const int analisisId = AnalisisMostrado();
    // A new scenario has nothing to show until it is stored.
    if (analisisId <= 0 || !ui::PuedeGuardar(m_db))
        return;
    // Told before the user chooses a whole scenario for nothing.
    if (!analisis::ExisteAnalisis(m_db, analisisId)) {
        ui::Dialogos::atencion(this, TextoBorrado(*this, analisis::BorradoFuera::Fila::Analisis));
        FormShow();
        return;
    }
    TFEscenario dialogo(m_db, m_estado, this);
    dialogo.PrepararAlta(analisisId, qryGrilla.isEmpty());

    try {
        const bool guardado = dialogo.PedirYGuardar(analisisId, 0, [&] {
            analisis::Escenario escenario = dialogo.EscenarioElegido();
            escenario.analisisId = analisisId;
            analisis::InsertarEscenario(m_db, escenario);
        });
        if (!guardado)
            return;
    } catch (const analisis::BorradoFuera &e) {
        // The rebuild finds no analysis: the window shows it no more and adds
        // nothing to it.
        ui::Dialogos::atencion(this, e.texto());
    }
    FormShow();
}

void TFGrafico::Button4Click()
{
    if (qryGrilla.isEmpty())
        return;
    const int analisisId = AnalisisMostrado();
    const auto guardado = analisis::LeerEscenario(m_db, int(qryGrilla.asInt64(QStringLiteral("ESCENARIOID"))));
    if (!guardado) {
        // Gone from the store since the grid was read: said, then what is there is shown.
        ui::Dialogos::atencion(this,
            TextoBorrado(*this,
                analisis::ExisteAnalisis(m_db, analisisId) ? analisis::BorradoFuera::Fila::Escenario
                                                           : analisis::BorradoFuera::Fila::Analisis));
        FormShow();
        return;
    }
    const analisis::Escenario actual = *guardado;
    TFEscenario dialogo(m_db, m_estado, this);
    dialogo.PrepararModificacion(actual);

    // What was derived from the old choices goes with them: the rebuild
    // writes the new curves, and a scenario left without curves keeps no
    // coefficients or chart position of the old ones.
    QVariantMap derivadas;
    for (const char *columna : kColumnasDerivadas)
        derivadas.insert(QLatin1String(columna), QVariant());
    bool cambiado = false;
    try {
        const bool aceptado = dialogo.PedirYGuardar(analisisId, actual.id, [&] {
            analisis::Escenario escenario = dialogo.EscenarioElegido();
            escenario.id = actual.id;
            escenario.analisisId = actual.analisisId;
            // Looked at and accepted as it was, nothing is stored.
            if (analisis::MismasElecciones(escenario, actual) || !ui::PuedeGuardar(m_db))
                return;
            store::Transaccion transaccion(m_db);
            analisis::ModificarEscenario(m_db, escenario);
            charts::GuardarEscenario(m_db, escenario.id, derivadas);
            transaccion.confirmar();
            cambiado = true;
        });
        if (!aceptado || !cambiado)
            return;
    } catch (const analisis::BorradoFuera &e) {
        ui::Dialogos::atencion(this, e.texto());
    }
    FormShow();
}

void TFGrafico::Button5Click()
{
    if (qryGrilla.isEmpty() || !ui::PuedeGuardar(m_db))
        return;
    const int escenarioId = int(qryGrilla.asInt64(QStringLiteral("ESCENARIOID")));
    if (!ui::Dialogos::preguntar(this, kAtencion, QStringLiteral("¿Realmente desea borrar el escenario seleccionado?")))
        return;
    try {
        analisis::BorrarEscenario(m_db, AnalisisMostrado(), escenarioId);
    } catch (const analisis::BorradoFuera &e) {
        // Deleted elsewhere, with its analysis or alone: said, then what is stored is shown.
        ui::Dialogos::atencion(this, TextoBorrado(*this, e.fila()));
    }
    // The rebuild drops the scenario's series from the four charts and gives
    // the scenarios after it their new chart positions.
    FormShow();
}

void TFGrafico::btnCalculadoraClick()
{
    // Made at start-up; a window opened without it (a tool) makes it here.
    if (!FrmCalculadora)
        FrmCalculadora = new TFrmCalculadora;
    FrmCalculadora->exec();
}
