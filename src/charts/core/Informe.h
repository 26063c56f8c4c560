#pragma once

#include "DisposicionLeyenda.h"

#include <QColor>
#include <QDate>
#include <QImage>
#include <QList>
#include <QLocale>
#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QPagedPaintDevice;
class QPainter;

namespace store {
class Consulta;
class Database;
} // namespace store

// The two printed outputs of the chart window: "Imprimir gráficos" (both
// charts, one per landscape page) and "Informe" (the scenarios of the
// analysis with the yield chart, then the economic chart with the prices).
// A report is laid out into a Documento, a plain list of pages and what
// stands on them, for the page in force, and then drawn onto any paged
// device: the print preview's printer or a PDF file. When the user sets up
// another page, the report is laid out again for it.
namespace charts {

inline const QString kTituloSurcador = QStringLiteral("ZENA - Ombuverde :: Surcador 2");

// Positions and sizes are in report units, 96 to the inch, from the top left
// corner inside the page margins.
inline constexpr double kUnidadesPorMm = 96.0 / 25.4;

struct ObjetoPagina {
    enum class Tipo { Texto, Imagen, Linea, Caja };
    Tipo tipo = Tipo::Texto;
    QRectF rect; // a line runs from the top left to the top right of its rect
    QString texto;
    // The text broken into the lines that fit the width of rect, which is as
    // high as they are: a text is never cut.
    QStringList lineas;
    // Where each line is drawn: the left end of its baseline, from the top
    // left of rect. The lines were measured with the font that draws them,
    // the ink of their letters included, so each lies whole inside rect.
    QList<QPointF> origenes;
    int alturaFuente = 12; // the font's height in report units (Arial)
    bool negrita = false;
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignTop;
    QImage imagen; // drawn centred in rect at its own shape, never larger than rect
    QColor relleno; // boxes
    QColor borde; // boxes
    Qt::PenStyle estiloLinea = Qt::SolidLine;
};

struct Pagina {
    QList<ObjetoPagina> objetos;
    QStringList textos() const; // the texts on the page, in drawing order
    QList<QImage> imagenes() const;
};

struct Documento {
    QString titulo;
    QPageLayout disposicion; // the page it was laid out for
    QList<Pagina> paginas;
};

// A report ready to be laid out for any page: the preview lays it out for the
// page it starts with and again whenever the user sets up another one.
struct Reporte {
    QString titulo;
    QPageLayout disposicion; // the page it starts with
    std::function<Documento(const QPageLayout &pagina)> maquetar;
    Documento documento() const { return maquetar(disposicion); }
};

// The width and height inside the margins of a page, in report units.
QSizeF AreaUtil(const QPageLayout &pagina);

// --- "Imprimir gráficos" -----------------------------------------------------------

// The charts' pictures are drawn without their legends: the page names every
// entry of each legend under its chart (in columns and smaller type where
// rows do not fit, continued on the next page where the page does not hold
// it), in the report's own type.
struct DatosImpresionGraficos {
    QDate fecha;
    QImage grafico; // the yield chart
    QImage grafico2; // the economic chart
    QList<EntradaLeyenda> leyenda; // of the yield chart
    QList<EntradaLeyenda> leyenda2; // of the economic chart
    QLocale locale;
};
// The box each chart's picture is drawn into, in report units.
inline constexpr double kAnchoImagenImpresion = 1046.92981;
inline constexpr double kAltoImagenImpresion = 627.40;
// The size each chart is laid out at for its page: the box in whole units,
// halves to the even one (1047 x 627), whatever the chart's size on screen,
// so that the chart fills its landscape page.
QSize TamanioImagenImpresion();
// The same for a chart with this legend under it, on its page (0: the yield
// chart's, 1: the economic chart's) of the page set-up it starts with: as
// wide, and lower where the legend needs the room.
QSize TamanioImagenImpresion(const QList<EntradaLeyenda> &leyenda, int pagina);

// A4 landscape with 10 mm margins.
QPageLayout DisposicionImpresionGraficos();
// Each chart on a page of its own, as large as the page lets it be up to its
// box, with its legend under it: the chart a little lower where that lets the
// legend fit, else the legend on the next pages.
Documento DocumentoImpresionGraficos(
    const DatosImpresionGraficos &datos, const QPageLayout &pagina = DisposicionImpresionGraficos());
Reporte ReporteImpresionGraficos(const DatosImpresionGraficos &datos);

// --- "Informe" ---------------------------------------------------------------------------

struct EscenarioInforme {
    QString nombre; // ESCENARIONOMBRE
    QString nucleo; // NUCLEONOMBRE
    QString cultivar; // CULTIVARDESCRIPCION
    QString serie; // NOMBRESERIE
    QString condicionHidrica; // CONDICIONHIDRICA
    QString modificadores; // DESCRIPCION of DetalleModificadores
    QString funcionP80; // empty for a curve that is off
    QString funcionProm;
    QString funcionP20;
};

// The scenarios of the analysis that show at least one curve, in grid order,
// with the function texts the chart window stored. Throws store::ErrorBD.
QList<EscenarioInforme> EscenariosDelInforme(store::Database &db, qint64 analisisId);
// The same from the rows of a grid opened by AbrirGrillaEscenarios, with the
// function texts they hold: the chart window's own, which it keeps in memory
// where the store can only be read.
QList<EscenarioInforme> EscenariosDelInforme(const store::Consulta &grilla);

struct DatosInforme {
    QString analisis; // the name shown in the analysis selector
    double precioGranoUsdTn = 0;
    double costoNitrogenoUsdTn = 0; // u$s per tonne of N
    QString referencia; // the reference-N edit's text
    QDate fecha;
    QList<EscenarioInforme> escenarios;
    QImage grafico; // yield chart, 548 high
    QImage grafico2; // economic chart, 548 high
    QList<EntradaLeyenda> leyenda; // of the yield chart, numbered as the scenarios are listed
    QList<EntradaLeyenda> leyenda2; // of the economic chart
    QLocale locale;
};

// The height of the chart pictures of the report, in report units.
inline constexpr int kAltoImagenInforme = 548;
// The picture of a chart of this size: 548 high and as wide as the chart's
// shape gives, rounded to the nearest whole number, halves to the even one.
QSize TamanioImagenInforme(const QSize &grafico);

// A value of the report as "%2.2f" prints it, with the locale's decimal separator.
QString ValorInforme(double valor, const QLocale &locale = QLocale());

// A4 portrait with 10 mm margins.
QPageLayout DisposicionInforme();
// The scenario bands, numbered, grow with their texts and never run over a
// page's end; the charts keep their size where the page lets them and shrink
// to it where not, or to leave their legends the room; a legend the page
// does not hold goes on over the next pages.
Documento DocumentoInforme(const DatosInforme &datos, const QPageLayout &pagina = DisposicionInforme());
Reporte ReporteInforme(const DatosInforme &datos);

// --- drawing -------------------------------------------------------------------------------

// Draws every page onto the device, starting a new device page for each page
// after the first. The painter must be active on the device.
void DibujarDocumento(const Documento &documento, QPagedPaintDevice &dispositivo, QPainter &painter);
// Draws one page with the painter as it stands, taken to be in report units
// from the top left corner inside the margins.
void DibujarPagina(const Pagina &pagina, QPainter &painter);

// Writes the document as a PDF file, replacing the file only once the whole
// document is written; a file that is there keeps its permissions, and one
// that is read-only is not replaced. False, with the reason in *error, when
// it could not be written.
bool ExportarPdf(const Documento &documento, const QString &archivo, QString *error);

} // namespace charts
