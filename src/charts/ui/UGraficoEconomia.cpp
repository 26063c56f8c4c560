// The chart window's economic inputs (fertiliser, its cost, the grain price,
// the reference available nitrogen) and the "Costo del N" line.
#include "UGrafico.h"

#include "Chart.h"
#include "UABMFertilizante.h"
#include "UGraficoAmpliadoAnalisis.h"
#include "charts/core/ModeloRespuesta.h"
#include "ui/Dialogos.h"
#include "ui/GuardarCambios.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

const QString kModificarFertilizantes = QStringLiteral("Modificar Fertilizantes");
const QString kCostoDelN = QStringLiteral("Costo del N");

const QString kCostoNoGuardado = QStringLiteral("El costo del fertilizante no se puede guardar.");
const QString kNDispNoGuardado = QStringLiteral("El N disponible de referencia no se puede guardar.");
const QString kNDispMinimo = QStringLiteral("El N disponible de referencia debe tener un valor mínimo de 40 kg/ha.");

// The reference level is where the margin is measured from; below 40 kg/ha
// the curves are not defined.
constexpr double kNDispRefMinimoKgHa = 40;

} // namespace

// --- the fertiliser list ---------------------------------------------------------

void TFGrafico::CargarComboFertilizantes()
{
    const QSignalBlocker bloqueo(CBFertilizantes);
    CBFertilizantes->clear();
    qryFertilizantes = charts::ListarFertilizantes(m_db);
    for (const charts::Fertilizante &f : qryFertilizantes)
        CBFertilizantes->addItem(f.nombre);
    CBFertilizantes->addItem(kModificarFertilizantes);
    CBFertilizantes->setCurrentIndex(-1);
}

std::optional<charts::Fertilizante> TFGrafico::fertilizantePorNombre(const QString &nombre) const
{
    for (const charts::Fertilizante &f : qryFertilizantes)
        if (f.nombre == nombre)
            return f;
    return std::nullopt;
}

std::optional<charts::Fertilizante> TFGrafico::fertilizanteElegido() const
{
    const int indice = CBFertilizantes->currentIndex();
    if (indice < 0 || indice >= CBFertilizantes->count() - 1)
        return std::nullopt;
    return fertilizantePorNombre(CBFertilizantes->itemText(indice));
}

void TFGrafico::seleccionarFertilizante(const QString &nombre, Qt::CaseSensitivity mayusculas)
{
    const QSignalBlocker bloqueo(CBFertilizantes);
    int elegido = -1;
    for (int i = 0; i < CBFertilizantes->count() - 1 && !nombre.isEmpty(); ++i)
        if (CBFertilizantes->itemText(i).compare(nombre, mayusculas) == 0) {
            elegido = i;
            break;
        }
    CBFertilizantes->setCurrentIndex(elegido);
}

void TFGrafico::CBFertilizantesClick()
{
    if (const auto f = fertilizantePorNombre(CBFertilizantes->currentText()))
        ECostoFert->setText(f->costo ? charts::NumeroGeneral(*f->costo) : QString());
}

void TFGrafico::CBFertilizantesChange()
{
    if (CBFertilizantes->currentIndex() == CBFertilizantes->count() - 1
        && CBFertilizantes->currentText() == kModificarFertilizantes) {
        QString nombre;
        {
            // The catalogue opens on the analysis's fertiliser: looked at and
            // left, it is the one the analysis keeps.
            TfrmFertilizante catalogo(
                m_db, m_fertilizanteAnalisis ? std::optional(m_fertilizanteAnalisis->id) : std::nullopt);
            catalogo.exec();
            nombre = catalogo.nombreActual();
        }
        CargarComboFertilizantes();
        seleccionarFertilizante(nombre, Qt::CaseInsensitive);
    }
    GraficarCostoN();
    const auto elegido = fertilizanteElegido();
    guardarAnalisis(QStringLiteral("AnalisisFertilizanteID"), elegido ? QVariant(elegido->id) : QVariant());
    FormShow();
}

// --- the cost of the fertiliser ------------------------------------------------------

bool TFGrafico::ECostoFertExit()
{
    ++m_salidasCosto;
    const store::NumeroTecleado costo = store::LeerNumeroTecleado(ECostoFert->text(), store::Admitido::SinSigno);
    // An empty edit asks for a cost where it is: nothing stored, nothing redrawn.
    if (costo.estado == store::NumeroTecleado::Estado::Vacio) {
        ui::DevolverFoco(ECostoFert);
        return false;
    }
    if (!costo.valido()) {
        ECostoFert->setText(textoAnalisis(QStringLiteral("AnalisisCostoFertTn")));
        ui::RechazarEntrada(ECostoFert, costo.mensaje);
        return false;
    }
    // A cost the store refuses is not shown either: the stored one comes back.
    if (guardarAnalisis(QStringLiteral("AnalisisCostoFertTn"), costo.valor, kCostoNoGuardado)) {
        GraficarCostoN();
        ReiniciarAreas();
    }
    FormShow();
    return true;
}

bool TFGrafico::ECostoFertKeyPress()
{
    const store::NumeroTecleado costo = store::LeerNumeroTecleado(ECostoFert->text(), store::Admitido::SinSigno);
    // Refused before the cost line moves: the charts keep the stored cost.
    if (costo.estado == store::NumeroTecleado::Estado::NoValido)
        return ECostoFertExit();
    GraficarCostoN();
    if (!costo.valido()) {
        ui::DevolverFoco(ECostoFert);
        return false;
    }
    if (!guardarAnalisis(QStringLiteral("AnalisisCostoFertTn"), costo.valor, kCostoNoGuardado)) {
        FormShow();
        return true;
    }
    GraficarCostoN();
    // Moving on to the price leaves the cost edit, which stores and rebuilds.
    const int antes = m_salidasCosto;
    EPrecio->setFocus(Qt::TabFocusReason);
    if (m_salidasCosto == antes)
        ECostoFertExit();
    EPrecio->selectAll();
    return true;
}

// --- the grain price ---------------------------------------------------------------

void TFGrafico::mostrarPrecio()
{
    // The edit shows the Estado row's price unless the user is typing one.
    if (EPrecio->isModified() || !m_estado.isOpen())
        return;
    // An empty price stays empty, so that leaving it asks for one.
    EPrecio->setText(
        m_estado.esNulo(QStringLiteral("PrecioTrigo")) ? QString() : charts::NumeroGeneral(m_estado.precioTrigo()));
}

bool TFGrafico::rechazarPrecioIlegible()
{
    if (!EPrecio->isModified())
        return false;
    const store::NumeroTecleado precio = store::LeerNumeroTecleado(EPrecio->text());
    if (precio.estado != store::NumeroTecleado::Estado::NoValido)
        return false;
    // A sign or an exponent without its digits, or the other decimal
    // separator, is refused with a word ("200.5" must not become 2005), and
    // the window goes on showing the price it works with.
    EPrecio->setModified(false);
    mostrarPrecio();
    ui::RechazarEntrada(EPrecio, precio.mensaje);
    return true;
}

TFGrafico::Precio TFGrafico::escribirPrecio()
{
    if (!EPrecio->isModified())
        return Precio::Escrito;
    if (rechazarPrecioIlegible())
        return Precio::NoEsNumero;
    const store::NumeroTecleado precio = store::LeerNumeroTecleado(EPrecio->text());
    const bool vacio = precio.estado == store::NumeroTecleado::Estado::Vacio;
    const bool sinPrecio = m_estado.esNulo(QStringLiteral("PrecioTrigo"));
    const bool igual = vacio ? sinPrecio : !sinPrecio && precio.valor == m_estado.precioTrigo();
    // The price typed again, or a price the store cannot keep: the edit shows
    // the stored one.
    const bool rechazado
        = !igual && !ui::PuedeGuardar(m_db, QStringLiteral("El precio del grano no se puede guardar."));
    if (igual || rechazado) {
        EPrecio->setModified(false);
        mostrarPrecio();
        return rechazado ? Precio::Rechazado : Precio::Escrito;
    }
    if (vacio)
        m_estado.escribir(QStringLiteral("PrecioTrigo"), QVariant());
    else
        m_estado.setPrecioTrigo(precio.valor);
    EPrecio->setModified(false);
    return Precio::Escrito;
}

bool TFGrafico::EPrecioExit()
{
    ++m_salidasPrecio;
    const Precio precio = escribirPrecio();
    if (precio == Precio::NoEsNumero)
        return false;
    // The price is asked for again when left empty, unless the store could
    // not keep one anyway.
    if (EPrecio->text().trimmed().isEmpty() && !m_db.soloLectura()) {
        ui::DevolverFoco(EPrecio);
        return false;
    }
    FormShow();
    // A refused price changes nothing the user sees.
    if (precio != Precio::Rechazado)
        ReiniciarAreas();
    return true;
}

bool TFGrafico::EPrecioKeyPress()
{
    if (rechazarPrecioIlegible())
        return false;
    FormShow();
    if (EPrecio->text().trimmed().isEmpty()) {
        ui::DevolverFoco(EPrecio);
        return false;
    }
    FormShow();
    // Moving on to the reference nitrogen leaves the price edit, which
    // writes the typed price and rebuilds with it.
    const int antes = m_salidasPrecio;
    ENDispRef->setFocus(Qt::TabFocusReason);
    if (m_salidasPrecio == antes)
        EPrecioExit();
    ENDispRef->selectAll();
    return true;
}

// --- the reference available nitrogen -------------------------------------------------

bool TFGrafico::EdtMargenExit()
{
    const store::NumeroTecleado nRef = store::LeerNumeroTecleado(ENDispRef->text(), store::Admitido::SinSigno);
    if (nRef.valido() && nRef.valor >= kNDispRefMinimoKgHa) {
        // Refused, the rebuild shows the stored value again.
        guardarAnalisis(QStringLiteral("AnalisisNDispRef"), nRef.valor, kNDispNoGuardado);
        FormShow();
        return true;
    }
    // Where nothing can be stored, whatever the edit holds gives way to the
    // stored value.
    if (m_db.soloLectura()) {
        if (ENDispRef->text() != textoAnalisis(QStringLiteral("AnalisisNDispRef")))
            ui::PuedeGuardar(m_db, kNDispNoGuardado);
        FormShow();
        return true;
    }
    // No number, or below the floor (also empty: the margin needs a reference
    // level). The edit shows the level the margins are drawn from.
    ENDispRef->setText(textoAnalisis(QStringLiteral("AnalisisNDispRef")));
    if (nRef.estado == store::NumeroTecleado::Estado::NoValido) {
        ui::RechazarEntrada(ENDispRef, nRef.mensaje);
    } else {
        ui::Dialogos::mensajeAlSoltar(QMessageBox::Information, QStringLiteral("Atención"), kNDispMinimo);
        ui::DevolverFoco(ENDispRef);
    }
    return false;
}

bool TFGrafico::ENDispRefKeyPress()
{
    return EdtMargenExit();
}

// --- the cost line -------------------------------------------------------------------

void TFGrafico::GraficarCostoN()
{
    charts::Chart *economicos[2] = { Grafico2, frmGraficoAnalisis->graficoAnalisis };
    // Whatever ran before, each economic chart keeps at most one cost line.
    for (int g = 0; g < 2; ++g) {
        if (m_costoN[g]) {
            charts::Chart *chart = economicos[g];
            chart->removeSeries(int(chart->seriesList().indexOf(m_costoN[g].data())));
        }
        m_costoN[g].clear();
    }
    const auto fertilizante = fertilizanteElegido();
    if (!fertilizante || ECostoFert->text().trimmed().isEmpty())
        return;
    const std::optional<double> costo = charts::LeerNumero(ECostoFert->text());
    if (!costo)
        return;
    // A fertiliser without nitrogen has no cost per kilogram of it: no line.
    const std::optional<double> costoNKg = charts::CostoNKg(*costo, fertilizante->porcentajeNitrogeno);
    if (!costoNKg)
        return;
    QList<QPointF> puntos;
    puntos.reserve(201);
    for (int x = 0; x <= 200; ++x)
        puntos.append(QPointF(x, *costoNKg));
    for (int g = 0; g < 2; ++g) {
        charts::LineSeries *serie = economicos[g]->addSeries();
        serie->setTitle(kCostoDelN);
        serie->setColor(Qt::black);
        serie->setPenWidth(3);
        serie->setTag(0);
        serie->setShowInLegend(true);
        serie->setActive(true);
        serie->replace(puntos);
        m_costoN[g] = serie;
    }
}
