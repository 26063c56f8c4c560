// The chart window's sensitivity view: the sliders of the grain price and of
// the fertiliser cost, the "Graficar" switch, and the band of the cost of N
// and the scenarios' marginal-income areas drawn over the economic chart.
#include "UGrafico.h"

#include "Chart.h"
#include "charts/core/ModeloRespuesta.h"
#include "charts/core/Sensibilidad.h"
#include "ui/GuardarCambios.h"
#include "ui/Protegido.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPolygonF>
#include <QScopeGuard>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>

namespace {

const QColor kColorBandaCosto(0xC0, 0xC0, 0xC0);

QLabel *Rotulo(const QString &texto, QWidget *padre, Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *rotulo = new QLabel(texto, padre);
    rotulo->setAlignment(alineacion);
    return rotulo;
}

// The right panel's width as designed; it grows only where a number needs it.
constexpr int kAnchoPanelDerecho = 159;
// A box of the sensitivity view as designed; it grows with a longer number.
constexpr int kAnchoCaja = 40;

// The width a box needs to show its whole text: the text as the box's own
// font measures it, with the room the box keeps around it (its frame and
// margins as the style draws them, and the cursor's pixel), so that it is
// never scrolled out of sight.
int AnchoParaTexto(const QLineEdit *edit)
{
    QStyleOptionFrame opcion;
    opcion.initFrom(edit);
    opcion.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcion, edit) : 0;
    opcion.state |= QStyle::State_Sunken;
    if (edit->isReadOnly())
        opcion.state |= QStyle::State_ReadOnly;
    // What the style leaves around the text, measured on a box of any width.
    constexpr int kReferencia = 200;
    opcion.rect = QRect(0, 0, kReferencia, std::max(edit->height(), 20)).marginsRemoved(edit->contentsMargins());
    const QRect texto
        = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opcion, edit).marginsRemoved(edit->textMargins());
    constexpr int kMargenDelTexto = 2; // QLineEdit's own, at each side
    const int cursor = edit->style()->pixelMetric(QStyle::PM_TextCursorWidth, &opcion, edit);
    const int alrededor = kReferencia - texto.width() + 2 * kMargenDelTexto + 1 + cursor;
    return int(std::ceil(QFontMetricsF(edit->font()).horizontalAdvance(edit->text()))) + alrededor;
}

QLineEdit *EditPorcentaje(const char *nombre, const QString &texto, QWidget *padre)
{
    auto *edit = new QLineEdit(texto, padre);
    edit->setObjectName(QLatin1String(nombre));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(std::max(kAnchoCaja, AnchoParaTexto(edit)));
    return edit;
}

QSlider *Slider(const char *nombre, QWidget *padre)
{
    auto *slider = new QSlider(Qt::Vertical, padre);
    slider->setObjectName(QLatin1String(nombre));
    slider->setRange(0, charts::kSliderMaximo);
    slider->setSingleStep(1);
    slider->setPageStep(10);
    slider->setMinimumHeight(34);
    return slider;
}

// Values of the bottom and left axes to the chart's pixels, on the ranges as
// drawn. Taken once per polygon: each axis conversion lays the chart out and
// reads its range.
struct Escala {
    explicit Escala(charts::Chart *chart)
        : area(chart->plotArea()), xMin(chart->bottomAxis().rangoDibujado().first),
          xMax(chart->bottomAxis().rangoDibujado().second), yMin(chart->leftAxis().rangoDibujado().first),
          yMax(chart->leftAxis().rangoDibujado().second)
    {
    }
    QPointF pixel(const QPointF &valor) const
    {
        const double x = xMax == xMin ? area.left() : area.left() + (valor.x() - xMin) / (xMax - xMin) * area.width();
        const double y
            = yMax == yMin ? area.bottom() : area.bottom() - (valor.y() - yMin) / (yMax - yMin) * area.height();
        return QPointF(x, y);
    }
    QRectF area;
    double xMin, xMax, yMin, yMax;
};

void DibujarPoligono(QPainter &painter, charts::Chart *chart, const std::array<QPointF, 4> &esquinas,
    const QColor &color, charts::Trama trama)
{
    const Escala escala(chart);
    QPolygonF poligono;
    for (const QPointF &p : esquinas)
        poligono << escala.pixel(p);
    // Corners far beyond any pixel (a price of 1E300) overflow the painter's
    // fixed-point coordinates and draw lines across the window: the polygon
    // is cut to the plot first. The chart clips what is drawn over it to the
    // plot in any case: a band or an area that reached past it would cover
    // the chart's title, labels and legend.
    const QRectF marco = escala.area.adjusted(-2, -2, 2, 2);
    const bool lejos = std::any_of(poligono.cbegin(), poligono.cend(), [](const QPointF &p) {
        return !std::isfinite(p.x()) || !std::isfinite(p.y()) || std::abs(p.x()) > 1e6 || std::abs(p.y()) > 1e6;
    });
    if (lejos)
        poligono = charts::RecortarPoligono(poligono, marco);
    painter.save();
    // The hatch as lines over a transparent background, crisp as the outline;
    // the chart shows between them.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawLines(charts::LineasDeTrama(poligono, trama, marco));
    painter.drawPolygon(poligono);
    painter.restore();
}

} // namespace

void TFGrafico::construirSensibilidad()
{
    auto *derecha = qobject_cast<QBoxLayout *>(sPanel1->layout());
    // Under the economic inputs, before the panel's closing stretch.
    int posicion = derecha->count();
    if (posicion > 0 && derecha->itemAt(posicion - 1)->spacerItem())
        --posicion;

    auto *Shape1 = new QFrame(sPanel1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::HLine);
    Shape1->setFrameShadow(QFrame::Sunken);
    derecha->insertWidget(posicion++, Shape1);
    auto *titulo = Rotulo(QStringLiteral("Análisis de sensibilidad"), sPanel1, Qt::AlignCenter);
    QFont negrita = titulo->font();
    negrita.setBold(true);
    titulo->setFont(negrita);
    titulo->setWordWrap(true); // the panel is narrower than the bold heading
    derecha->insertWidget(posicion++, titulo);

    // The column headings share the panel's width between them: "Fertilizante"
    // is wider than its column of edits.
    auto *encabezados = new QHBoxLayout;
    encabezados->setSpacing(0);
    encabezados->addWidget(Rotulo(QStringLiteral("Grano"), sPanel1, Qt::AlignRight | Qt::AlignVCenter), 1);
    encabezados->addSpacing(8);
    encabezados->addWidget(Rotulo(QStringLiteral("Fertilizante"), sPanel1, Qt::AlignRight | Qt::AlignVCenter), 1);
    derecha->insertLayout(posicion++, encabezados);

    auto *bloque = new QGridLayout;
    bloque->setHorizontalSpacing(2);
    bloque->setVerticalSpacing(1);
    bloque->addWidget(Rotulo(QStringLiteral("Max"), sPanel1), 0, 0);
    bloque->addWidget(Rotulo(QStringLiteral("Min"), sPanel1), 4, 0);

    edtMax1 = EditPorcentaje("edtMax1", charts::kMaximoInicial, sPanel1);
    edtMed1 = EditPorcentaje("edtMed1", QString(), sPanel1);
    edtMin1 = EditPorcentaje("edtMin1", charts::kMinimoInicial, sPanel1);
    edtMax2 = EditPorcentaje("edtMax2", charts::kMaximoInicial, sPanel1);
    edtMed2 = EditPorcentaje("edtMed2", QString(), sPanel1);
    edtMin2 = EditPorcentaje("edtMin2", charts::kMinimoInicial, sPanel1);
    rxSMax1 = Slider("rxSMax1", sPanel1);
    rxSMin1 = Slider("rxSMin1", sPanel1);
    rxSMax2 = Slider("rxSMax2", sPanel1);
    rxSMin2 = Slider("rxSMin2", sPanel1);

    const struct {
        QLineEdit *max, *med, *min;
        QSlider *sMax, *sMin;
        int columna;
    } columnas[2]
        = { { edtMax1, edtMed1, edtMin1, rxSMax1, rxSMin1, 1 }, { edtMax2, edtMed2, edtMin2, rxSMax2, rxSMin2, 3 } };
    for (const auto &c : columnas) {
        bloque->addWidget(c.max, 0, c.columna);
        bloque->addWidget(Rotulo(QStringLiteral("%"), sPanel1), 0, c.columna + 1);
        bloque->addWidget(c.sMax, 1, c.columna, Qt::AlignHCenter);
        // The current price or cost may be longer than a percentage: its
        // box reaches over the "%" column beside it, empty on its row.
        bloque->addWidget(c.med, 2, c.columna, 1, 2);
        bloque->addWidget(c.sMin, 3, c.columna, Qt::AlignHCenter);
        bloque->addWidget(c.min, 4, c.columna);
        bloque->addWidget(Rotulo(QStringLiteral("%"), sPanel1), 4, c.columna + 1);
    }
    // The sliders take what height the panel has left.
    bloque->setRowStretch(1, 1);
    bloque->setRowStretch(3, 1);
    derecha->insertLayout(posicion++, bloque, 3);

    chkarea = new QCheckBox(QStringLiteral("Graficar"), sPanel1);
    chkarea->setObjectName(QStringLiteral("chkarea"));
    chkarea->setChecked(false);
    derecha->insertWidget(posicion++, chkarea);

    // As designed: the grain sliders disabled, the fertiliser ones enabled,
    // until the switch's handler sets all four.
    rxSMax1->setEnabled(false);
    rxSMin1->setEnabled(false);

    PrimerCambioMin1 = true;

    for (QSlider *slider : { rxSMax1, rxSMin1, rxSMax2, rxSMin2 })
        slider->installEventFilter(this);

    // Every box shows its whole number: one that needs more room than it was
    // given takes it, and the panel grows with it.
    for (QLineEdit *edit : { edtMax1, edtMed1, edtMin1, edtMax2, edtMed2, edtMin2 })
        connect(edit, &QLineEdit::textChanged, this, [this, edit] {
            edit->setFixedWidth(std::max(kAnchoCaja, AnchoParaTexto(edit)));
            ajustarPanelDerecho();
        });
    for (QLineEdit *edit : { ECostoFert, EPrecio, ENDispRef }) {
        const auto ajustar = [this, edit] {
            edit->setMinimumWidth(AnchoParaTexto(edit));
            ajustarPanelDerecho();
        };
        connect(edit, &QLineEdit::textChanged, this, ajustar);
        ajustar();
    }

    connect(chkarea, &QCheckBox::toggled, this, ui::Protegido([this] { chkareaClick(); }));
    connect(rxSMax1, &QSlider::valueChanged, this, ui::Protegido(this, &TFGrafico::rxSMax1Change));
    connect(rxSMin1, &QSlider::valueChanged, this, ui::Protegido(this, &TFGrafico::rxSMin1Change));
    connect(rxSMax2, &QSlider::valueChanged, this, ui::Protegido(this, &TFGrafico::rxSMax2Change));
    connect(rxSMin2, &QSlider::valueChanged, this, ui::Protegido(this, &TFGrafico::rxSMin2Change));
    connect(Grafico2, &charts::Chart::afterDraw, this, ui::Protegido(this, &TFGrafico::Grafico2AfterDraw));
    connect(ECostoFert, &QLineEdit::textChanged, this, ui::Protegido(this, &TFGrafico::ECostoFertChange));
    connect(EPrecio, &QLineEdit::textChanged, this, ui::Protegido(this, &TFGrafico::EPrecioChange));

    construirHints();
}

// --- the panel's room ---------------------------------------------------------------

int TFGrafico::anchoPanelDerecho() const
{
    return std::max(kAnchoPanelDerecho, sPanel1->minimumSizeHint().width());
}

void TFGrafico::ajustarPanelDerecho()
{
    // The middle area is never lower than the inputs need at the panel's
    // width, its labels broken into lines as they are there: below that the
    // panel's controls would cover each other and the charts have no room,
    // so that is the smallest the window can be made.
    QLayout *disposicion = sPanel1->layout();
    // A box that has just grown is measured now, not at the next turn of the
    // event loop.
    disposicion->activate();
    const int alto = disposicion->hasHeightForWidth() ? disposicion->totalMinimumHeightForWidth(anchoPanelDerecho())
                                                      : sPanel1->minimumSizeHint().height();
    Panel5->parentWidget()->setMinimumHeight(std::max(alto, sPanel1->minimumSizeHint().height()));
    FormResize();
}

// --- the show handler's steps ------------------------------------------------------

void TFGrafico::MostrarSensibilidad()
{
    // A percentage never stored shows the edit's initial value.
    auto texto = [this](const QString &columna, const QString &inicial) {
        const QString t = textoAnalisis(columna);
        return t.isEmpty() ? inicial : t;
    };
    m_coeficientesArea.clear();
    m_coeficientesLeidos = false;
    m_colocandoSliders = true;
    const auto fin = qScopeGuard([this] { m_colocandoSliders = false; });

    edtMin1->setText(texto(QStringLiteral("ANALISISMINIMOGRANO"), charts::kMinimoInicial));
    edtMax1->setText(texto(QStringLiteral("ANALISISMAXIMOGRANO"), charts::kMaximoInicial));
    rxSMin1->setValue(charts::PosicionDeMinimo(edtMin1->text()));
    rxSMax1->setValue(charts::PosicionDeMaximo(edtMax1->text()));
    edtMed1->setText(EPrecio->text());

    edtMin2->setText(texto(QStringLiteral("ANALISISMINIMOFERT"), charts::kMinimoInicial));
    edtMax2->setText(texto(QStringLiteral("ANALISISMAXIMOFERT"), charts::kMaximoInicial));
    rxSMin2->setValue(charts::PosicionDeMinimo(edtMin2->text()));
    rxSMax2->setValue(charts::PosicionDeMaximo(edtMax2->text()));
    edtMed2->setText(ECostoFert->text());
}

void TFGrafico::ECostoFertChange()
{
    edtMed2->setText(ECostoFert->text().isEmpty() ? QStringLiteral("0") : ECostoFert->text());
}

void TFGrafico::EPrecioChange()
{
    edtMed1->setText(EPrecio->text().isEmpty() ? QStringLiteral("0") : EPrecio->text());
}

// --- the sliders ---------------------------------------------------------------------

bool TFGrafico::sliderSinCambios(QSlider *slider, QEvent *evento)
{
    // The percentages are stored as the sliders move: where they cannot be,
    // a press, a wheel turn or a key that would move a slider is refused.
    if (!m_db.soloLectura() || !slider->isEnabled())
        return false;
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        break;
    case QEvent::KeyPress:
        switch (static_cast<QKeyEvent *>(evento)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            break;
        default:
            return false;
        }
        break;
    default:
        return false;
    }
    ui::PuedeGuardar(m_db, QStringLiteral("Los porcentajes del análisis de sensibilidad no se pueden guardar."));
    return true;
}

void TFGrafico::GuardarPorcentaje(store::Tabla &tabla, QLineEdit *edit, const QString &columna)
{
    // The columns keep whole numbers; the edits only ever hold what a slider
    // or the stored row gave them. On a store that can only be read the user
    // cannot move a slider (eventFilter), and the show handler's placing of
    // them stores nothing.
    if (&tabla != &tabAnalisis || !analisisPosicionado() || m_db.soloLectura())
        return;
    const std::optional<double> valor = charts::LeerNumero(edit->text());
    if (!valor)
        return;
    tabla.setValue(columna, qRound(*valor));
}

void TFGrafico::moverSlider(QLineEdit *edit, int porcentaje, const QString &columna)
{
    edit->setText(QString::number(porcentaje));
    Grafico2->redibujar();
    GuardarPorcentaje(tabAnalisis, edit, columna);
}

void TFGrafico::rxSMax1Change()
{
    moverSlider(edtMax1, rxSMax1->value(), QStringLiteral("AnalisisMaximoGrano"));
}

void TFGrafico::rxSMin1Change()
{
    // The first change after the window is made keeps the stored text: at the
    // show handler's first placing, a percentage the slider cannot show (out of
    // range, with decimals) is not rewritten by it; when that placing left the
    // slider where it was made (a stored 100 %), the user's first move keeps the
    // stored value too, as the grain minimum always has.
    const bool conservar = PrimerCambioMin1;
    PrimerCambioMin1 = false;
    if (conservar) {
        Grafico2->redibujar();
        GuardarPorcentaje(tabAnalisis, edtMin1, QStringLiteral("AnalisisMinimoGrano"));
        return;
    }
    moverSlider(edtMin1, charts::PorcentajeDeMinimo(rxSMin1->value()), QStringLiteral("AnalisisMinimoGrano"));
}

void TFGrafico::rxSMax2Change()
{
    moverSlider(edtMax2, rxSMax2->value(), QStringLiteral("AnalisisMaximoFert"));
}

void TFGrafico::rxSMin2Change()
{
    moverSlider(edtMin2, charts::PorcentajeDeMinimo(rxSMin2->value()), QStringLiteral("AnalisisMinimoFert"));
}

// --- the switch and the drawing ----------------------------------------------------------

void TFGrafico::chkareaClick()
{
    const bool activo = chkarea->isChecked();
    for (QSlider *slider : { rxSMin1, rxSMax1, rxSMin2, rxSMax2 })
        slider->setEnabled(activo);
    // The band and the areas are drawn as the last layer of the next paint.
    Grafico2->redibujar();
}

void TFGrafico::Grafico2AfterDraw(QPainter &painter)
{
    const bool activo = chkarea->isChecked();
    for (QSlider *slider : { rxSMin1, rxSMax1, rxSMin2, rxSMax2 })
        slider->setEnabled(activo);
    GraficarSensibilidad(Grafico2, painter);
}

void TFGrafico::GraficarSensibilidad(charts::Chart *chart, QPainter &painter)
{
    if (!chkarea->isChecked() || !chart)
        return;
    if (const auto costos = charts::RangoPorcentual(ECostoFert->text(), edtMin2->text(), edtMax2->text()))
        GraficarAreaCosto(chart, painter, costos->minimo, costos->maximo);
    if (const auto precios = charts::RangoPorcentual(EPrecio->text(), edtMin1->text(), edtMax1->text()))
        GraficarAreasEscenarios(chart, painter, precios->minimo, precios->maximo);
}

void TFGrafico::GraficarAreaCosto(charts::Chart *chart, QPainter &painter, double costo1, double costo2)
{
    // The fertiliser chosen in the list gives the %N; without one, or with
    // one without nitrogen, there is no cost of N and no band.
    const auto fertilizante = fertilizanteElegido();
    const auto esquinas
        = charts::EsquinasBandaCosto(costo1, costo2, fertilizante ? fertilizante->porcentajeNitrogeno : std::nullopt);
    if (esquinas)
        DibujarPoligono(painter, chart, *esquinas, kColorBandaCosto, charts::Trama::Vertical);
}

void TFGrafico::GraficarAreaEscenario(
    qint64 escenarioId, int codigo, charts::Chart *chart, QPainter &painter, double precio1, double precio2)
{
    // Only a curve drawn in the scenario's block has an area; the block's
    // position of the last build is used, never a stored index that may be stale.
    const int indice = IndiceSeries(escenarioId);
    const QString curva = charts::CurvaDeCodigo(codigo);
    if (indice < 0 || curva.isEmpty() || !TieneCurva(escenarioId, curva))
        return;
    const charts::LineSeries *serie = Grafico2->series(indice);
    if (!serie)
        return;
    // Read for all scenarios at once per build of the charts: every paint with
    // "Graficar" checked draws every area again, and a scenario's curves only
    // change through the show handler, which empties the cache.
    if (!m_coeficientesLeidos) {
        m_coeficientesArea = analisisPosicionado()
            ? charts::LeerCoeficientesAreas(m_db, tabAnalisis.asInt64(QStringLiteral("ANALISISID")))
            : QHash<QPair<qint64, int>, charts::CoeficientesArea>();
        coeficientesDeLaGrilla();
        m_coeficientesLeidos = true;
    }
    auto it = m_coeficientesArea.constFind({ escenarioId, codigo });
    if (it == m_coeficientesArea.constEnd())
        it = m_coeficientesArea.insert(
            { escenarioId, codigo }, charts::LeerCoeficientesArea(m_db, escenarioId, codigo));
    const charts::CoeficientesArea c = *it;
    DibujarPoligono(painter, chart, charts::EsquinasAreaEscenario(c.modificador, c.valorB, c.valorC, precio1, precio2),
        serie->color(), charts::Trama::DiagonalDescendente);
}

void TFGrafico::coeficientesDeLaGrilla()
{
    // The coefficients are the ones the grid holds, as the curves drawn: where
    // the store can only be read they were never written into it.
    const int id = qryGrilla.fieldIndex(QStringLiteral("ESCENARIOID"));
    const struct {
        int codigo;
        int b;
        int c;
    } curvas[] = {
        { charts::kCodigoP80, qryGrilla.fieldIndex(QStringLiteral("ESCENARIOP80VALORB")),
            qryGrilla.fieldIndex(QStringLiteral("ESCENARIOP80VALORC")) },
        { charts::kCodigoProm, qryGrilla.fieldIndex(QStringLiteral("ESCENARIOPROMVALORB")),
            qryGrilla.fieldIndex(QStringLiteral("ESCENARIOPROMVALORC")) },
        { charts::kCodigoP20, qryGrilla.fieldIndex(QStringLiteral("ESCENARIOP20VALORB")),
            qryGrilla.fieldIndex(QStringLiteral("ESCENARIOP20VALORC")) },
    };
    if (id < 0)
        return;
    for (const QVariantList &fila : qryGrilla.rows())
        for (const auto &curva : curvas) {
            const auto it = m_coeficientesArea.find({ fila.value(id).toLongLong(), curva.codigo });
            if (it == m_coeficientesArea.end() || curva.b < 0 || curva.c < 0)
                continue;
            it->valorB = fila.value(curva.b).toDouble();
            it->valorC = fila.value(curva.c).toDouble();
        }
}

void TFGrafico::GraficarAreasEscenarios(charts::Chart *chart, QPainter &painter, double precio1, double precio2)
{
    // The walk leaves the grid on the row the user had.
    if (!qryGrilla.isOpen())
        return;
    const int fila = qryGrilla.recNo();
    const auto volver = qScopeGuard([this, fila] {
        if (fila > 0)
            qryGrilla.setRecNo(fila);
    });
    for (qryGrilla.first(); !qryGrilla.eof(); qryGrilla.next()) {
        const qint64 id = qryGrilla.asInt64(QStringLiteral("ESCENARIOID"));
        if (qryGrilla.asBool(QStringLiteral("ESCENARIOP80")))
            GraficarAreaEscenario(id, charts::kCodigoP80, chart, painter, precio1, precio2);
        if (qryGrilla.asBool(QStringLiteral("ESCENARIOPROM")))
            GraficarAreaEscenario(id, charts::kCodigoProm, chart, painter, precio1, precio2);
        if (qryGrilla.asBool(QStringLiteral("ESCENARIOP20")))
            GraficarAreaEscenario(id, charts::kCodigoP20, chart, painter, precio1, precio2);
    }
}

void TFGrafico::ReiniciarAreas()
{
    chkarea->setChecked(false);
    chkarea->setChecked(true);
}
