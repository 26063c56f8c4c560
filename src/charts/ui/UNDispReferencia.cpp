/*
 * This is a dialog that works out a reference figure for available nitrogen from soil nitrate
 * readings and fertiliser amounts the user types in. EditNumerico reads and writes its text as a
 * non-negative number with at most two decimals. It also keeps the last accepted text so that a
 * refused entry can be put back. TFNDispReferencia builds its widgets in code and connects each
 * field's textChanged to a change rule, so an edit flows through the form: a layer's nitrate
 * updates the layer below and that layer's mineral N, which updates NEnSuelo and then NDisp, while
 * a list or amount updates NEnFert and then NDisp. m_programa marks list changes made by the
 * program so that the list rule skips them. Cargar feeds stored inputs through the same chain, and
 * Calculo reads them back.
 */
#include "UNDispReferencia.h"

#include "UABMFertilizante.h"
#include "charts/core/ModeloRespuesta.h"
#include "ui/Protegido.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QVBoxLayout>

// --- EditNumerico ------------------------------------------------------------

EditNumerico::EditNumerico(QWidget *padre) : QLineEdit(padre)
{
    setAlignment(Qt::AlignRight);
}

std::optional<double> EditNumerico::valor() const
{
    const store::NumeroTecleado n = ui::LeerCampo(this, store::Admitido::SinSigno);
    // Only a refused text gives no value; an empty field and a valid number both go on to return
    // n.valor.
    if (n.estado == store::NumeroTecleado::Estado::NoValido)
        return std::nullopt;
    return n.valor;
}

bool EditNumerico::juzgarEntrada()
{
    const store::NumeroTecleado n = ui::LeerCampo(this, store::Admitido::SinSigno);
    if (n.estado != store::NumeroTecleado::Estado::NoValido) {
        // An accepted entry becomes the text to go back to, stored in the program's own format,
        // and an empty field is remembered as empty.
        m_anterior = n.estado == store::NumeroTecleado::Estado::Vacio ? QString() : Texto(n.valor);
        return true;
    }
    // Through its change rule: what was computed from the refused text while
    // it was typed is computed again from the text the field goes back to.
    setText(m_anterior);
    ui::RechazarEntrada(this, n.mensaje);
    return false;
}

void EditNumerico::focusInEvent(QFocusEvent *evento)
{
    QLineEdit::focusInEvent(evento);
    // Focus that returns from window activation or a closed popup is not a new visit, so the saved
    // text is kept. A field that is still modified also keeps it, so unjudged typing never becomes
    // the text a later refusal restores.
    if (evento->reason() != Qt::ActiveWindowFocusReason && evento->reason() != Qt::PopupFocusReason && !isModified())
        m_anterior = text();
}

double EditNumerico::value() const
{
    // A refused text counts as 0 here, unlike in valor(), so the sums that use value() add nothing
    // for it.
    return valor().value_or(0);
}

QString EditNumerico::Texto(double valor)
{
    const double redondeado = charts::RedondearCentesimos(valor);
    // A value that rounds to zero, such as 0.004, is written as an empty field.
    if (redondeado == 0)
        return QString();
    QLocale locale;
    // Without group separators a thousand is written "1000", so the text reads back as one number.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString texto = locale.toString(redondeado, 'f', 2);
    const QString separador = locale.decimalPoint();
    // With a comma separator, 2.5 is first "2,50" and becomes "2,5", 3 goes from "3,00" to "3",
    // and 0.5 goes from "0,50" to "0,5" and then ",5".
    if (texto.endsWith(separador + QStringLiteral("00")))
        texto.chop(2 + separador.size());
    else if (texto.endsWith(QLatin1Char('0')))
        texto.chop(1);
    // The calculator's display format writes a fraction without its leading
    // zero (",5"); the text still reads back as the same value.
    const QString ceroYSeparador = locale.zeroDigit() + separador;
    if (texto.startsWith(ceroYSeparador))
        texto.remove(0, locale.zeroDigit().size());
    return texto;
}

void EditNumerico::setValue(double valor)
{
    const QString texto = Texto(valor);
    // The saved text follows the program's value even when the text is unchanged, so a later
    // refusal returns to this value.
    m_anterior = texto;
    if (texto != text()) // the same text is no change: its rule does not run
        setText(texto);
}

void EditNumerico::focusOutEvent(QFocusEvent *evento)
{
    QLineEdit::focusOutEvent(evento);
    // A refused text is left as it is for juzgarEntrada to judge; a valid one typed as "2,50" is
    // rewritten as "2,5".
    if (const std::optional<double> v = valor(); v && Texto(*v) != text()) {
        const QSignalBlocker sinRegla(this);
        setText(Texto(*v));
    }
}

// --- TFNDispReferencia ----------------------------------------------------------

TFNDispReferencia::TFNDispReferencia(store::Database &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    construir();
    // FormCreate only reads the catalogue; the lists get their entries when CargarFertilizantes
    // runs, as it does from Cargar.
    FormCreate();
}

void TFNDispReferencia::FormCreate()
{
    m_fertilizantes = charts::ListarFertilizantes(m_db);
}

void TFNDispReferencia::construir()
{
    setObjectName(QStringLiteral("FNDispReferencia"));
    setWindowTitle(QStringLiteral("Calculo de N"));
    resize(692, 276);

    const auto edit = [](const char *nombre, QWidget *padre) {
        auto *e = new EditNumerico(padre);
        e->setObjectName(QLatin1String(nombre));
        return e;
    };
    const auto etiqueta = [](const QString &texto, QWidget *padre) {
        auto *l = new QLabel(texto, padre);
        l->setWordWrap(true);
        return l;
    };

    auto *columna = new QVBoxLayout(this);
    auto *fila = new QHBoxLayout;
    columna->addLayout(fila);

    // Soils: one row per layer.
    auto *suelos = new QGroupBox(QStringLiteral("Suelos"), this);
    auto *gs = new QGridLayout(suelos);
    gs->addWidget(etiqueta(QStringLiteral("Concentración de nitratos\nppm NO₃"), suelos), 0, 1);
    gs->addWidget(etiqueta(QStringLiteral("Concentración de N mineral\nppm N"), suelos), 0, 2);
    gs->addWidget(etiqueta(QStringLiteral("Densidad aparente\nkg/m³"), suelos), 0, 3);
    const QString capas[3] = { QStringLiteral("0-20 cm"), QStringLiteral("20-40 cm"), QStringLiteral("40-60 cm") };
    // These are pointers to the member pointers, so the loop below fills the dialog's own fields.
    EditNumerico **nitratos[3] = { &Nitratos0020, &Nitratos2040, &Nitratos4060 };
    EditNumerico **nitrogeno[3] = { &N0020, &N2040, &N4060 };
    EditNumerico **densidades[3] = { &Densidad0020, &Densidad2040, &Densidad4060 };
    const char *nombres[3][3] = { { "Nitratos0020", "N0020", "Densidad0020" },
        { "Nitratos2040", "N2040", "Densidad2040" }, { "Nitratos4060", "N4060", "Densidad4060" } };
    for (int i = 0; i < 3; ++i) {
        gs->addWidget(etiqueta(capas[i], suelos), i + 1, 0);
        *nitratos[i] = edit(nombres[i][0], suelos);
        *nitrogeno[i] = edit(nombres[i][1], suelos);
        *densidades[i] = edit(nombres[i][2], suelos);
        (*nitrogeno[i])->setEnabled(false);
        (*densidades[i])->setValue(charts::kDensidadPorDefectoKgM3);
        gs->addWidget(*nitratos[i], i + 1, 1);
        gs->addWidget(*nitrogeno[i], i + 1, 2);
        gs->addWidget(*densidades[i], i + 1, 3);
    }
    gs->addWidget(etiqueta(QStringLiteral("N mineral en suelo"), suelos), 4, 2);
    NEnSuelo = edit("NEnSuelo", suelos);
    gs->addWidget(NEnSuelo, 4, 3);
    gs->addWidget(etiqueta(QStringLiteral("kg/ha"), suelos), 4, 4);
    fila->addWidget(suelos, 3);

    // Fertilisers: two lists that also take a typed name, and their amounts.
    auto *fertilizantes = new QGroupBox(QStringLiteral("Fertilizantes"), this);
    auto *gf = new QGridLayout(fertilizantes);
    gf->addWidget(etiqueta(QStringLiteral("Kg Agregados"), fertilizantes), 0, 1);
    const auto lista = [fertilizantes](const char *nombre) {
        auto *cb = new QComboBox(fertilizantes);
        cb->setObjectName(QLatin1String(nombre));
        cb->setEditable(true);
        // A typed name is not added to the list; it counts only if it matches a catalogue name in
        // FertilizantePorNombre.
        cb->setInsertPolicy(QComboBox::NoInsert);
        cb->setMinimumWidth(140);
        return cb;
    };
    gf->addWidget(etiqueta(QStringLiteral("Fertilizante 1"), fertilizantes), 1, 0);
    CBFertilizante1 = lista("CBFertilizante1");
    gf->addWidget(CBFertilizante1, 2, 0);
    KgAgregados1 = edit("KgAgregados1", fertilizantes);
    gf->addWidget(KgAgregados1, 2, 1);
    gf->addWidget(etiqueta(QStringLiteral("kg/ha"), fertilizantes), 2, 2);
    gf->addWidget(etiqueta(QStringLiteral("Fertilizante 2"), fertilizantes), 3, 0);
    CBFertilizante2 = lista("CBFertilizante2");
    gf->addWidget(CBFertilizante2, 4, 0);
    KgAgregados2 = edit("KgAgregados2", fertilizantes);
    gf->addWidget(KgAgregados2, 4, 1);
    gf->addWidget(etiqueta(QStringLiteral("kg/ha"), fertilizantes), 4, 2);
    gf->addWidget(etiqueta(QStringLiteral("N en fertilizante"), fertilizantes), 5, 0, Qt::AlignRight);
    NEnFert = edit("NEnFert", fertilizantes);
    gf->addWidget(NEnFert, 5, 1);
    gf->addWidget(etiqueta(QStringLiteral("kg/ha"), fertilizantes), 5, 2);
    fila->addWidget(fertilizantes, 2);

    // The result and the buttons.
    auto *abajo = new QHBoxLayout;
    abajo->addWidget(etiqueta(QStringLiteral("N alcanzado"), this));
    NDisp = edit("NDisp", this);
    abajo->addWidget(NDisp);
    abajo->addWidget(etiqueta(QStringLiteral("kg/ha"), this));
    abajo->addStretch(1);
    btnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    // Without auto-default neither button becomes the dialog's default, so Enter in a field does
    // not press Aceptar.
    for (QPushButton *b : { btnAceptar, btnCancelar })
        b->setAutoDefault(false);
    abajo->addWidget(btnAceptar);
    abajo->addWidget(btnCancelar);
    columna->addLayout(abajo);

    connect(btnAceptar, &QPushButton::clicked, this, ui::Protegido(this, &TFNDispReferencia::btnAceptarClick));
    connect(btnCancelar, &QPushButton::clicked, this, ui::Protegido(this, &QDialog::reject));

    // Each field the user types into is judged as it is left; "Cancelar"
    // throws the figures away, so leaving a field for it judges nothing.
    m_editables = { Nitratos0020, Nitratos2040, Nitratos4060, Densidad0020, Densidad2040, Densidad4060, NEnSuelo,
        KgAgregados1, KgAgregados2, NEnFert, NDisp };
    for (EditNumerico *e : std::as_const(m_editables))
        m_campos.vigilar(e, [e] { return e->juzgarEntrada(); });
    m_campos.sinJuzgarHacia(btnCancelar);

    connect(Nitratos0020, &QLineEdit::textChanged, this, ui::Protegido(this, &TFNDispReferencia::Nitratos0020Change));
    connect(Nitratos2040, &QLineEdit::textChanged, this, ui::Protegido(this, &TFNDispReferencia::Nitratos2040Change));
    connect(Nitratos4060, &QLineEdit::textChanged, this, ui::Protegido(this, &TFNDispReferencia::Nitratos4060Change));
    // The soil total depends on all three layers' mineral N and densities, so all six fields share
    // one rule.
    for (EditNumerico *e : { N0020, N2040, N4060, Densidad0020, Densidad2040, Densidad4060 })
        connect(e, &QLineEdit::textChanged, this, ui::Protegido(this, &TFNDispReferencia::N0020Change));
    for (EditNumerico *e : { NEnSuelo, NEnFert })
        connect(e, &QLineEdit::textChanged, this, ui::Protegido(this, &TFNDispReferencia::NEnSueloChange));
    connect(KgAgregados1, &QLineEdit::textChanged, this, ui::Protegido(this, &TFNDispReferencia::KgAgregados1Change));
    connect(KgAgregados2, &QLineEdit::textChanged, this, ui::Protegido(this, &TFNDispReferencia::KgAgregados2Change));
    for (QComboBox *cb : { CBFertilizante1, CBFertilizante2 })
        connect(cb, &QComboBox::currentTextChanged, this, ui::Protegido([this, cb] {
            // The list's last real choice is remembered even during programmatic changes, so the
            // catalogue can open on it after "Nuevo Fertilizante" is picked.
            if (cb->currentText() != kNuevoFertilizante)
                m_anterior[cb == CBFertilizante1 ? 0 : 1] = cb->currentText();
            // While seleccionar or CargarFertilizantes fill a list, its rule is skipped; they or
            // their callers recompute NEnFert themselves.
            if (!m_programa)
                CBFertilizante1Change(cb);
        }));
}

// --- change rules -------------------------------------------------------------

// A layer's nitrate proposes half of it for the layer below (set first, so the
// chain below runs before this layer's nitrogen changes) and gives the layer's
// mineral nitrogen. A text that is no number yet (a lone separator while
// typing) leaves both as they are.
void TFNDispReferencia::siguienteNitrato(EditNumerico *origen, EditNumerico *inferior, EditNumerico *nitrogeno)
{
    // Clearing sets the fields below to empty text, and their own rules pass this down: emptying
    // 0-20 empties 20-40 and then 40-60, along with each layer's mineral N.
    if (origen->text().isEmpty()) {
        if (inferior)
            inferior->clearValue();
        nitrogeno->clearValue();
        return;
    }
    const std::optional<double> ppm = origen->valor();
    // A half-typed text changes nothing until it becomes a number or is refused when the field is
    // left.
    if (!ppm)
        return;
    if (inferior)
        inferior->setValue(charts::NitratoCapaInferiorPpm(*ppm));
    nitrogeno->setValue(charts::NitratoANitrogenoPpm(*ppm));
}

void TFNDispReferencia::Nitratos0020Change()
{
    siguienteNitrato(Nitratos0020, Nitratos2040, N0020);
}

void TFNDispReferencia::Nitratos2040Change()
{
    siguienteNitrato(Nitratos2040, Nitratos4060, N2040);
}

void TFNDispReferencia::Nitratos4060Change()
{
    siguienteNitrato(Nitratos4060, nullptr, N4060);
}

void TFNDispReferencia::N0020Change()
{
    // Each layer's nitrogen comes from its mineral N and density; a refused or empty field counts
    // as 0 in this sum.
    NEnSuelo->setValue(charts::NEnCapaKgHa(N0020->value(), Densidad0020->value())
        + charts::NEnCapaKgHa(N2040->value(), Densidad2040->value())
        + charts::NEnCapaKgHa(N4060->value(), Densidad4060->value()));
}

void TFNDispReferencia::NEnSueloChange()
{
    // Soil and fertiliser nitrogen are both connected to this rule, so a change to either one
    // updates the total.
    NDisp->setValue(NEnSuelo->value() + NEnFert->value());
}

void TFNDispReferencia::KgAgregados1Change()
{
    CalcularNFertilizante();
}

void TFNDispReferencia::KgAgregados2Change()
{
    CalcularNFertilizante();
}

void TFNDispReferencia::CBFertilizante1Change(QComboBox *lista)
{
    // NEnFert is recomputed after the catalogue as well, because the list may now name a different
    // fertiliser.
    if (lista->currentText() == kNuevoFertilizante)
        nuevoFertilizante(lista);
    CalcularNFertilizante();
}

void TFNDispReferencia::CalcularNFertilizante()
{
    double kgHa = 0;
    const std::pair<QComboBox *, EditNumerico *> pares[2]
        = { { CBFertilizante1, KgAgregados1 }, { CBFertilizante2, KgAgregados2 } };
    // A list whose name matches no fertiliser adds nothing, and a fertiliser with no nitrogen
    // percentage adds 0.
    for (const auto &[lista, cantidad] : pares)
        if (const auto f = charts::FertilizantePorNombre(m_fertilizantes, lista->currentText()))
            kgHa += charts::NEnFertilizanteKgHa(cantidad->value(), f->porcentajeNitrogeno.value_or(0));
    NEnFert->setValue(kgHa);
}

// "Nuevo Fertilizante": the catalogue, then both lists again; the list that
// asked for it takes the fertiliser the catalogue was left on.
void TFNDispReferencia::nuevoFertilizante(QComboBox *lista)
{
    // The catalogue opens on the fertiliser the list held: looked at and
    // left, the list keeps it.
    const auto anterior = charts::FertilizantePorNombre(m_fertilizantes, m_anterior[lista == CBFertilizante1 ? 0 : 1]);
    TfrmFertilizante catalogo(m_db, anterior ? std::optional(anterior->id) : std::nullopt);
    catalogo.exec();
    // This is read after exec() returns, whichever way the catalogue was closed.
    const std::optional<charts::Fertilizante> actual = catalogo.fertilizanteActual();
    // The lists are reloaded so that a fertiliser added or renamed in the catalogue can be
    // selected; the list still showing "Nuevo Fertilizante" comes back empty and is then set
    // below.
    CargarFertilizantes();
    seleccionar(lista, actual ? actual->nombre : QString());
}

void TFNDispReferencia::seleccionar(QComboBox *lista, const QString &nombre)
{
    // The rollback restores the previous flag on exit, so when this runs inside
    // CargarFertilizantes the flag stays set until the reload ends.
    const QScopedValueRollback programa(m_programa, true);
    const int i = nombre.isEmpty() ? -1 : lista->findText(nombre, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Index -1 selects no entry, and an empty edit text goes with it so that no leftover typed
    // name stays on screen.
    lista->setCurrentIndex(i);
    if (i < 0)
        lista->setEditText(QString());
}

void TFNDispReferencia::CargarFertilizantes()
{
    // The names are captured before clear(), which would otherwise lose each list's current text.
    const QString recordados[2] = { CBFertilizante1->currentText(), CBFertilizante2->currentText() };
    // The list rule is skipped for the whole reload, so NEnFert is not recomputed here; the
    // callers do that themselves.
    const QScopedValueRollback programa(m_programa, true);
    m_fertilizantes = charts::ListarFertilizantes(m_db);
    QStringList nombres;
    for (const charts::Fertilizante &f : m_fertilizantes)
        nombres.append(f.nombre);
    // "Nuevo Fertilizante" is always the last entry, after the catalogue's names.
    nombres.append(kNuevoFertilizante);
    QComboBox *listas[2] = { CBFertilizante1, CBFertilizante2 };
    for (int i = 0; i < 2; ++i) {
        listas[i]->clear();
        listas[i]->addItems(nombres);
        seleccionar(listas[i], recordados[i] == kNuevoFertilizante ? QString() : recordados[i]);
    }
}

void TFNDispReferencia::btnAceptarClick()
{
    // The fields are judged in order; the first refusal stops the loop, and accept() runs only
    // when every field passes.
    for (EditNumerico *e : std::as_const(m_editables))
        if (!e->juzgarEntrada())
            return;
    accept();
}

// --- exchange with the analysis row ---------------------------------------------

void TFNDispReferencia::Cargar(const charts::CalculoNDisp &c)
{
    EditNumerico *nitratos[3] = { Nitratos0020, Nitratos2040, Nitratos4060 };
    EditNumerico *densidades[3] = { Densidad0020, Densidad2040, Densidad4060 };
    // The layers are set from top to bottom: setting 0-20 proposes a value for 20-40, and the
    // stored 20-40 then replaces that proposal, and so on down.
    for (int i = 0; i < charts::kCapas; ++i)
        nitratos[i]->setValue(c.nitratosPpm[i]);
    for (int i = 0; i < charts::kCapas; ++i)
        densidades[i]->setValue(charts::DensidadEfectivaKgM3(c.densidadesKgM3[i]));
    // The lists are filled after the soil fields and with their rule skipped, so choosing the
    // stored fertilisers does not open the catalogue.
    CargarFertilizantes();
    const qint64 ids[2] = { c.fertilizante1Id, c.fertilizante2Id };
    QComboBox *listas[2] = { CBFertilizante1, CBFertilizante2 };
    for (int i = 0; i < 2; ++i) {
        QString nombre;
        // By identifier: a fertiliser renamed in the catalogue is still found.
        for (const charts::Fertilizante &f : m_fertilizantes)
            if (ids[i] != 0 && f.id == ids[i]) {
                nombre = f.nombre;
                break;
            }
        seleccionar(listas[i], nombre);
    }
    KgAgregados1->setValue(c.fertilizante1KgHa);
    KgAgregados2->setValue(c.fertilizante2KgHa);
    // This explicit call is needed because seleccionar skipped the list rule, and amounts whose
    // text did not change emit no textChanged.
    CalcularNFertilizante();
}

charts::CalculoNDisp TFNDispReferencia::Calculo() const
{
    charts::CalculoNDisp c;
    const EditNumerico *nitratos[3] = { Nitratos0020, Nitratos2040, Nitratos4060 };
    const EditNumerico *densidades[3] = { Densidad0020, Densidad2040, Densidad4060 };
    for (int i = 0; i < charts::kCapas; ++i) {
        // value() stores a refused or empty field as 0.
        c.nitratosPpm[i] = nitratos[i]->value();
        c.densidadesKgM3[i] = densidades[i]->value();
    }
    // The dialog's own catalogue, read again after "Nuevo Fertilizante", so a
    // fertiliser added there is stored by its identifier too.
    const auto id = [this](const QComboBox *lista) {
        const auto f = charts::FertilizantePorNombre(m_fertilizantes, lista->currentText());
        // A name typed by hand that is not in the catalogue is stored as 0.
        return f ? f->id : qint64(0);
    };
    c.fertilizante1Id = id(CBFertilizante1);
    c.fertilizante2Id = id(CBFertilizante2);
    c.fertilizante1KgHa = KgAgregados1->value();
    c.fertilizante2KgHa = KgAgregados2->value();
    return c;
}
