// The hover notes of the charts: which scenario and curve is under the mouse
// and what the chart reads at the cursor.
#include "UGraficoHints.h"

#include "Chart.h"
#include "UGrafico.h"
#include "UGraficoAmpliado.h"
#include "UGraficoAmpliadoAnalisis.h"
#include "charts/core/TextoHint.h"
#include "ui/Protegido.h"

#include <QFontMetrics>
#include <QPlainTextEdit>

// EntrarSerieHint raises this flag and SalirSerieHint lowers it; every mouse-move handler checks
// it first, so moves off a curve never rewrite the hidden note.
bool SobreSerie = false;
QString TextoSerie;
bool SobreSerieAmpliado = false;
QString TextoSerieAmpliado;

QPlainTextEdit *CrearNotaHint(QWidget *padre, int alto)
{
    auto *nota = new QPlainTextEdit(padre);
    nota->setObjectName(QStringLiteral("labHint"));
    nota->setReadOnly(true);
    nota->setFrameShape(QFrame::NoFrame);
    // Lines are never broken: moverGraficoRendimiento sizes the note's width to its longest line
    // on each move, so wrapping or scrollbars would only hide text.
    nota->setLineWrapMode(QPlainTextEdit::NoWrap);
    nota->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    nota->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    nota->setAttribute(Qt::WA_TransparentForMouseEvents);
    nota->setFocusPolicy(Qt::NoFocus);
    nota->document()->setDocumentMargin(2);
    QFont fuente(QStringLiteral("Tahoma"));
    fuente.setPointSize(8);
    fuente.setBold(true);
    nota->setFont(fuente);
    QPalette paleta = nota->palette();
    paleta.setColor(QPalette::Base, QColor(0xFF, 0xFB, 0xF0));
    // The text takes the palette's WindowText colour, the one plain labels use.
    paleta.setColor(QPalette::Text, paleta.color(QPalette::WindowText));
    nota->setPalette(paleta);
    // Only the width changes later: moverGraficoRendimiento passes the note's own height() back to
    // setGeometry.
    nota->setFixedHeight(alto);
    nota->hide();
    return nota;
}

void EntrarSerieHint(const charts::LineSeries *serie, bool &sobreSerie, QString &textoSerie, QWidget *nota)
{
    sobreSerie = true;
    // With a null series the flag still goes up, but the text keeps the last series entered.
    if (serie)
        textoSerie = charts::TextoSerieHint(serie->title(), serie->tag());
    if (nota) {
        // The note shares its parent with the charts; raising it keeps it from being drawn under
        // them.
        nota->raise();
        nota->show();
    }
}

void SalirSerieHint(bool &sobreSerie, QWidget *nota)
{
    sobreSerie = false;
    if (nota)
        nota->hide();
}

// --- the chart window's handlers ----------------------------------------------------

void TFGrafico::construirHints()
{
    // The note's parent is the panel that holds both charts, so this one note serves both Grafico
    // and Grafico2; its height stays fixed at 86 pixels, and only its width and position change
    // with each move.
    labHint = CrearNotaHint(Panel5->parentWidget(), 86);
    connect(Grafico, &charts::Chart::seriesMouseEnter, this, ui::Protegido(this, &TFGrafico::ManejadorEntraSerie));
    connect(Grafico, &charts::Chart::seriesMouseLeave, this, ui::Protegido(this, &TFGrafico::ManejadorSaleSerie));
    connect(Grafico2, &charts::Chart::seriesMouseEnter, this,
        ui::Protegido(this, &TFGrafico::ManejadorEntraSerieEconomico));
    connect(
        Grafico2, &charts::Chart::seriesMouseLeave, this, ui::Protegido(this, &TFGrafico::ManejadorSaleSerieEconomico));
    connect(Grafico, &charts::Chart::mouseMoved, this, ui::Protegido(this, &TFGrafico::GraficoMouseMove));
    connect(Grafico2, &charts::Chart::mouseMoved, this, ui::Protegido(this, &TFGrafico::Grafico2MouseMove));
    // Enlarged windows that do not exist yet at this call get no move handler here.
    conectarHintsAmpliados();
}

void TFGrafico::conectarHintsAmpliados()
{
    // Each enlarged window shows and hides its own note as the pointer enters
    // and leaves its series; what the note reads comes from this window, which
    // fills the enlarged charts and is the one that shows them. The enlarged
    // charts read their own axes.
    if (frmGraficoAmpliado) {
        charts::Chart *g = frmGraficoAmpliado->graficoRendimiento;
        connect(g, &charts::Chart::mouseMoved, this, ui::Protegido([this, g](QPoint p) {
            // The window pointer is checked again at each move, since the lambda outlives this
            // call.
            if (SobreSerieAmpliado && frmGraficoAmpliado)
                moverGraficoRendimiento(
                    frmGraficoAmpliado, frmGraficoAmpliado->labhint, g, p.x(), p.y(), 1, 2, TextoSerieAmpliado);
        }));
    }
    if (frmGraficoAnalisis) {
        charts::Chart *g = frmGraficoAnalisis->graficoAnalisis;
        connect(g, &charts::Chart::mouseMoved, this, ui::Protegido([this, g](QPoint p) {
            // The analysis chart shares the main window's flag and text and passes 2, so it reads
            // economic values.
            if (SobreSerie && frmGraficoAnalisis)
                moverGraficoRendimiento(
                    frmGraficoAnalisis, frmGraficoAnalisis->labhint, g, p.x(), p.y(), 2, 2, TextoSerie);
        }));
    }
}

void TFGrafico::ManejadorEntraSerie(charts::LineSeries *serie)
{
    EntrarSerieHint(serie, SobreSerie, TextoSerie, labHint);
}

void TFGrafico::ManejadorSaleSerie(charts::LineSeries *)
{
    SalirSerieHint(SobreSerie, labHint);
}

void TFGrafico::ManejadorEntraSerieEconomico(charts::LineSeries *serie)
{
    EntrarSerieHint(serie, SobreSerie, TextoSerie, labHint);
}

void TFGrafico::ManejadorSaleSerieEconomico(charts::LineSeries *)
{
    SalirSerieHint(SobreSerie, labHint);
}

void TFGrafico::GraficoMouseMove(QPoint posicion)
{
    // Passing 1 reads the yield chart; Grafico2MouseMove passes 2 for economic readings.
    if (SobreSerie)
        moverGraficoRendimiento(this, labHint, Grafico, posicion.x(), posicion.y(), 1, 1, TextoSerie);
}

void TFGrafico::Grafico2MouseMove(QPoint posicion)
{
    if (SobreSerie)
        moverGraficoRendimiento(this, labHint, Grafico2, posicion.x(), posicion.y(), 2, 1, TextoSerie);
}

void TFGrafico::moverGraficoRendimiento(QWidget *formu, QPlainTextEdit *rectHint, charts::Chart *grafico, int x, int y,
    int descripcion, int formulario, const QString &cadena)
{
    Q_UNUSED(formulario)
    if (!rectHint || !grafico)
        return;
    // x is read on the bottom axis, and y on both the left and the right axis, so the note can
    // give the value on each vertical scale.
    const charts::LecturaHint lectura { grafico->bottomAxis().calcPosPoint(x), grafico->leftAxis().calcPosPoint(y),
        grafico->rightAxis().calcPosPoint(y) };
    const QStringList lineas = charts::LineasHint(
        cadena, descripcion == 2 ? charts::GraficoHint::Economico : charts::GraficoHint::Rendimiento, lectura);
    rectHint->setPlainText(lineas.join(QLatin1Char('\n')));

    // The cursor in the note's parent (the panel under both charts, or the
    // enlarged chart itself), the note 20 pixels to its right, its top at the
    // cursor's height; near the parent's edge it is cut off, never moved.
    QWidget *padre = rectHint->parentWidget();
    const QPoint enPadre = padre && padre->isAncestorOf(grafico) ? grafico->mapTo(padre, QPoint(x, y)) : QPoint(x, y);
    QFont fuente = (formu ? formu : rectHint)->font();
    fuente.setPointSizeF(rectHint->font().pointSizeF());
    fuente.setBold(rectHint->font().bold());
    fuente.setItalic(rectHint->font().italic());
    // ObtenerLargoLinea reads back the text just set, so its index points into this same list of
    // lines.
    const QString &larga = lineas.at(ObtenerLargoLinea(rectHint));
    const int ancho = QFontMetrics(fuente).horizontalAdvance(larga) + 20;
    rectHint->setGeometry(enPadre.x() + 20, enPadre.y(), ancho, rectHint->height());
}

quint8 TFGrafico::ObtenerLargoLinea(QPlainTextEdit *control)
{
    // The note's current text is split on newlines, and LineaMasLarga gives the position of the
    // longest line.
    return quint8(charts::LineaMasLarga(control->toPlainText().split(QLatin1Char('\n'))));
}
