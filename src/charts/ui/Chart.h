#pragma once

#include "ChartAxis.h"
#include "ChartLegend.h"
#include "ChartSeries.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

class QChart;
class QChartView;
class QLineSeries;
class QPainter;
class QValueAxis;

// The chart layer of the windows: charts that hold an ordered list of line
// series and three value axes, as the chart window and the enlarged charts talk
// about them (series by position, Active, ShowInLegend, Tag, left or right
// axis). Qt Charts draws them, but only this layer knows it.
//
// Every change is kept here first and handed to Qt Charts in one pass
// (sincronizar), when the chart is on screen and the event loop runs, or when
// it is drawn into an image or asked for pixel positions. Qt Charts spends its
// time per series on geometry, so its series are kept and reused, their points
// replaced in one call and only when they differ, after the axes and the
// legend, into a chart already laid out. A chart shown hands nothing over until
// its first paint, when the window's size is settled; a hidden chart is not
// laid out at all until it is shown. Closing a chart of hundreds of series
// takes Qt's legend markers out of their group first (see ~Chart).
//
// Axes keep the values they are given; what Qt draws is derived from them:
// equal ends widened to a span (rangoDibujado), labels no closer than a dozen
// per axis (pasoEtiquetas) and no closer than their texts need, written short
// in the program's locale without group separators, the label interval
// handed to Qt before the range, so that no number typed can make Qt lay out
// millions of ticks or cut a label.
//
// The titles and the legend are the layer's own, drawn in bands it keeps
// around the plot: every title is broken into lines to read whole, and the
// legend lists every scenario in as many rows as it needs. The bands are laid
// out for the size the chart has; before it takes another they are dropped,
// so that at any size the chart fits its view, laid out as one made at that
// size. Nothing drawn over the picture leaves the plot area. The texts over
// the background (titles, labels, the legend's names) keep their colours
// where those read on it, and are drawn black or white where they would not
// (ColorDeTexto).
//
// The layer's files, by concern: Chart.cpp (the chart, its series list and
// properties), ChartSeries.cpp, ChartAxis.cpp (axes, ticks and labels),
// ChartText.cpp (titles and the bands around the plot), ChartLegend.cpp,
// ChartSync.cpp (handing everything over to Qt Charts), ChartView.cpp (the Qt
// Charts view: mouse, and the paint over the curves), ChartPaint.cpp
// (pictures of the chart).
namespace charts {

class Rotulo;

class Chart : public QWidget {
    Q_OBJECT
public:
    explicit Chart(QWidget *padre = nullptr);
    ~Chart() override;

    // --- series, in drawing order ---
    int seriesCount() const { return int(m_series.size()); }
    LineSeries *series(int indice) const; // nullptr outside the list
    const QList<LineSeries *> &seriesList() const { return m_series; }
    LineSeries *addSeries(); // a new series at the end, owned by the chart
    void removeSeries(int indice); // destroyed: no longer drawn, no more mouse events
    void removeLast();
    void clearSeries();
    // The titles listed in the legend, in series order.
    QStringList legendEntries() const;
    // The legend as drawn (its entries, what each shows, its scrolling).
    const LeyendaGrafico *leyenda() const { return m_leyenda; }
    LeyendaGrafico *leyenda() { return m_leyenda; }
    // The legend's entries, in series order: each listed series' title and colour.
    QList<EntradaLeyenda> entradasLeyenda() const;

    // --- axes ---
    Axis &bottomAxis() { return m_inferior; }
    Axis &leftAxis() { return m_izquierdo; }
    Axis &rightAxis() { return m_derecho; }
    const Axis &bottomAxis() const { return m_inferior; }
    const Axis &leftAxis() const { return m_izquierdo; }
    const Axis &rightAxis() const { return m_derecho; }

    // --- the rest of the picture ---
    QString title() const { return m_title; }
    void setTitle(const QString &titulo);
    QColor backgroundColor() const { return m_fondo; }
    void setBackgroundColor(const QColor &color);
    bool legendVisible() const { return m_leyendaVisible; }
    void setLegendVisible(bool visible);
    Qt::Alignment legendAlignment() const { return m_leyendaAlineacion; }
    void setLegendAlignment(Qt::Alignment alineacion);

    // The area inside the axes, in the chart's pixels (laid out first when needed).
    QRectF plotArea();
    // A title as drawn: its lines, their font, and its box in the chart's
    // pixels (laid out first when needed).
    struct TituloDibujado {
        QStringList lineas;
        QFont fuente;
        QRectF caja;
        QColor color;
    };
    TituloDibujado tituloDibujado();
    TituloDibujado tituloDibujado(const Axis &eje);

    // Draws the chart, with what is drawn after the curves, into any painter
    // (a printer, a PDF, an image), scaled to the target rectangle. A picture
    // cannot scroll: its legend names every entry, in columns and smaller
    // type where its rows do not fit, and where even that does not fit a
    // picture's share of the chart, the chart is laid out taller for it.
    void render(QPainter &painter, const QRectF &destino);
    // The chart as a picture of the given size (scaled to it, as render
    // draws); when empty, at the size the chart is laid out at for it: the
    // widget's, taller where the legend needs more than a picture's share of
    // it to name every entry. `numeros`: the number each legend entry is known
    // by (see LeyendaGrafico::setNumeros).
    QImage toImage(const QSize &tamanio = {}, const QList<int> &numeros = {});

    // Hands every pending change to Qt Charts now.
    void sincronizar();
    // Asks for the picture to be painted again (what is drawn after the curves
    // is drawn anew); asked while painting, it waits for the next paint.
    void redibujar();
    // How many times Qt Charts was given new points since the chart was made:
    // the measure of the layer's work (tests and benchmarks).
    int puntosEntregados() const { return m_entregas; }
    QChart *qchart() const;

signals:
    // Run after the curves, axes and legend are drawn, on the same painter, in
    // the chart's pixels: whatever is drawn over the picture (areas, bands).
    void afterDraw(QPainter &painter);
    void clicked(QPoint posicion);
    void mouseMoved(QPoint posicion);
    // The pointer came onto, or left, the drawn line of any of the chart's
    // series (besides the series' own signals, for whoever watches them all).
    void seriesMouseEnter(charts::LineSeries *serie);
    void seriesMouseLeave(charts::LineSeries *serie);

protected:
    void showEvent(QShowEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    friend class LineSeries;
    friend class Axis;
    class Vista;

    void marcar();
    void preparar(); // synchronises and lays out, also while hidden
    void primeraSincronizacion(); // at the first paint: laid out once, legend included
    void sincronizar(bool puntos);
    // Lays the chart out at the view's size, then the labels and titles again
    // by the plot that results, until they agree with it.
    void disponer();
    // Axes, titles and bands for a plot area: whether the layout must be made again.
    bool ajustar(const QRectF &area);
    // The room the labels of an axis have: the plot, the chart inside its
    // margins, and the widest a vertical axis may be.
    struct Espacio {
        QRectF area;
        double anchoContenido = 0;
        double altoContenido = 0;
        double anchoVertical = 0;
    };
    bool sincronizarEje(Axis &eje, QValueAxis *qeje, const Espacio &espacio);
    bool sincronizarMarco(const QRectF &area);
    void colocarMarco(); // titles and legend where the layout put the plot
    // Before Qt Charts' chart takes another size than the bands in its
    // margins were laid out for: they are dropped.
    void soltarBandas(const QSizeF &tamanio);
    bool leyendaAbajo() const;
    // The legend laid out for a picture (every entry named) or as on screen.
    void ponerEnImagen(bool enImagen);
    // The chart laid out for a picture, made taller where its legend needs
    // it (crecimientoDeImagen); and back as it was on screen.
    struct EnPantalla {
        QSize tamanio;
    };
    EnPantalla disponerImagen();
    void disponerPantalla(const EnPantalla &pantalla);
    // How much taller than the chart a picture must be for its legend to name
    // every entry (laid out for a picture): nothing while the legend fits its
    // share of the picture; else, under the plot, the height its entries need
    // in place of its band on screen, so that the plot keeps its room; at the
    // side, what the entries need beyond the band.
    double crecimientoDeImagen(double bandaEnPantalla) const;
    QImage pintar(const QSize &tamanio);
    QPair<double, double> rangoAutomatico(const Axis &eje) const;

    QList<LineSeries *> m_series;
    Axis m_inferior { this, Axis::Tipo::Inferior };
    Axis m_izquierdo { this, Axis::Tipo::Izquierdo };
    Axis m_derecho { this, Axis::Tipo::Derecho };
    QString m_title;
    QColor m_fondo = Qt::white;
    QColor m_colorEtiquetas; // the axis labels' own, drawn so on a background they read on
    bool m_leyendaVisible = true;
    Qt::Alignment m_leyendaAlineacion = Qt::AlignBottom;

    Vista *m_vista = nullptr;
    QChart *m_qchart = nullptr;
    QValueAxis *m_qinferior = nullptr;
    QValueAxis *m_qizquierdo = nullptr;
    QValueAxis *m_qderecho = nullptr;
    // Qt Charts series kept for reuse; the first seriesCount() stand for m_series.
    struct Espejo {
        QLineSeries *serie = nullptr;
        const LineSeries *de = nullptr;
        quint64 version = 0;
        LineSeries::Eje eje = LineSeries::Eje::Izquierdo; // the vertical axis it is attached to
        QRectF recorte; // the bounds its points were handed over within
    };
    QRectF limitesDeRecorte(const Axis &vertical) const;
    Rotulo *m_rotuloTitulo = nullptr;
    Rotulo *m_rotulos[3] = {}; // by Axis::Tipo: bottom, left, right
    LeyendaGrafico *m_leyenda = nullptr;
    double m_altoLeyenda = 0; // the band kept for the legend below the plot
    double m_anchoLeyenda = 0; // or at its right
    bool m_leyendaCompleta = false; // a picture: every row shown, none scrolled
    double m_altoLeyendaImagen = 0; // the band of a picture made taller for its legend
    // In a picture, the height the legend's entries need below the plot: more
    // than its band where the picture must be made taller for them.
    double m_altoLeyendaNecesario = 0;
    // The size of Qt Charts' chart that the bands in its margins were laid
    // out for (empty when they were laid out for none).
    QSizeF m_tamanioDeBandas;
    // The plot and size the labels and titles were last fitted to.
    bool m_ajustado = false;
    QRectF m_areaAjustada;
    QSizeF m_tamanioAjustado;
    QList<Espejo> m_espejos;
    bool m_sucio = true;
    bool m_pendiente = false;
    bool m_pintado = false; // painted once: its size is settled
    bool m_puntosPendientes = false; // points held back until the first paint
    int m_entregas = 0;
};

} // namespace charts
