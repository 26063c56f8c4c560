#pragma once

#include "charts/core/DisposicionLeyenda.h"

#include <QColor>
#include <QFont>
#include <QGraphicsObject>
#include <QList>
#include <QString>

class QGraphicsProxyWidget;
class QScrollBar;

namespace charts {

// The legend of a chart, drawn in the chart's own picture in the band the
// chart keeps for it: one entry per series listed, its colour and its whole
// name, in as many rows as the names need. Rows beyond the band scroll (a
// scroll bar at its right, and the mouse wheel); a name wider than the whole
// band is shortened and gives the whole name on hover. In a picture nothing
// scrolls and nothing hovers: every entry is drawn in the band, in columns
// and smaller type where rows do not fit (AjustarLeyenda), and a name that
// must be cut shows its number first.
class LeyendaGrafico : public QGraphicsObject {
    Q_OBJECT
public:
    explicit LeyendaGrafico(QGraphicsItem *padre = nullptr);
    ~LeyendaGrafico() override;

    const QFont &fuente() const { return m_fuente; }
    void setFuente(const QFont &fuente);
    const QList<EntradaLeyenda> &entradas() const { return m_entradas; }
    void setEntradas(const QList<EntradaLeyenda> &entradas);

    // The height all the entries need in a band this wide; in a picture, the
    // height they take in a band at most altoMaximo high, more where even the
    // smallest type does not fit it.
    double altoNecesario(double ancho, double altoMaximo = 0) const;
    // The band, in the chart's pixels; rows beyond its height scroll.
    QRectF rect() const { return m_rect; }
    void setRect(const QRectF &rect);

    // What each entry shows: the name as drawn (whole, or shortened ending in
    // "…"), the note on hover (the whole name when shortened, else nothing),
    // and its box among all rows, from the band's corner before scrolling.
    QString textoMostrado(int indice) const;
    QString ayuda(int indice) const;
    QRectF rectanguloEntrada(int indice) const;
    // In a picture nothing scrolls: no scroll bar, every entry in the band.
    void setEnImagen(bool enImagen);
    // The number each entry is known by in a picture (0: none), written
    // before a name the picture must cut.
    void setNumeros(const QList<int> &numeros);
    // The type the entries are drawn in: the legend's own on screen, maybe
    // smaller in a picture.
    const QFont &fuenteDibujada() const { return m_fuenteDibujada; }
    // How much higher than the band the entries are (pictures).
    double exceso() const;
    // Whether rows lie beyond the band, and scrolling an entry into view.
    bool desplazable() const;
    void mostrarEntrada(int indice);
    // The part of the rows shown, from the band's corner before scrolling.
    QRectF vista() const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *opcion, QWidget *widget) override;

protected:
    void wheelEvent(QGraphicsSceneWheelEvent *evento) override;

private:
    class Entrada;
    MedidasLeyenda medidas() const;
    QList<double> anchosNombres() const;
    LeyendaAjustada enImagen(double ancho, double altoMaximo) const;
    void disponer();
    void desplazar(int desplazamiento);
    double anchoEntradas() const;

    QFont m_fuente;
    QFont m_fuenteDibujada;
    QList<EntradaLeyenda> m_entradas;
    QList<int> m_numeros;
    QList<Entrada *> m_items;
    QGraphicsRectItem *m_contenido = nullptr; // the entries, moved up as the rows scroll
    QGraphicsProxyWidget *m_proxy = nullptr;
    QScrollBar *m_barra = nullptr;
    DisposicionLeyenda m_disposicion;
    QRectF m_rect;
    int m_desplazamiento = 0;
    bool m_enImagen = false;
};

} // namespace charts
