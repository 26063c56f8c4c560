#pragma once

#include "charts/core/Informe.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <cmath>
#include <cstring>
#include <memory>

// Whether every letter of a report page lies inside the box its text was laid
// out in, as a printer draws it: each text is drawn on its own at a printer's
// resolution and what Qt hands the device is checked against its box, twice:
// the text items (their ascent, descent and advance, and the ink of their
// letters as the font on that device measures it) and the inked pixels.

namespace letras {

// A printer's resolution: the print preview's (high resolution) and the PDF
// writer's.
inline constexpr int kPuntosPorPulgada = 1200;
// The ink is looked at on an office printer's, which is quicker to fill and
// still shows a tenth of a millimetre (a dot of antialiasing is let pass).
inline constexpr int kPuntosDeTinta = 600;

// A device at a printer's resolution that keeps what is drawn on it as text:
// where, in device dots, its line box (ascent over descent, its advance wide)
// and the ink of its letters fall.
class RegistroDeTexto : public QPaintDevice {
public:
    struct Trazo {
        QString texto;
        QRectF linea;
        QRectF tinta;
    };

    RegistroDeTexto() : m_motor(std::make_unique<Motor>(this)) { }
    QPaintEngine *paintEngine() const override { return m_motor.get(); }
    const QList<Trazo> &trazos() const { return m_trazos; }

protected:
    int metric(PaintDeviceMetric metrica) const override
    {
        switch (metrica) {
        case PdmWidth:
        case PdmHeight:
            return 100000;
        case PdmWidthMM:
        case PdmHeightMM:
            return int(100000 * 25.4 / kPuntosPorPulgada);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return kPuntosPorPulgada;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Motor : public QPaintEngine {
    public:
        explicit Motor(RegistroDeTexto *dispositivo) : QPaintEngine(AllFeatures), m_dispositivo(dispositivo) { }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState &estado) override
        {
            if (estado.state() & DirtyTransform)
                m_transformacion = estado.transform();
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            const QFontMetricsF medida(item.font(), m_dispositivo);
            Trazo t;
            t.texto = item.text();
            t.linea = m_transformacion.mapRect(
                QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
            t.tinta = m_transformacion.mapRect(medida.boundingRect(item.text()).translated(p));
            m_dispositivo->m_trazos.append(t);
        }

    private:
        RegistroDeTexto *m_dispositivo;
        QTransform m_transformacion;
    };

    std::unique_ptr<Motor> m_motor;
    QList<Trazo> m_trazos;
};

inline charts::Pagina Solo(const charts::ObjetoPagina &o)
{
    charts::Pagina p;
    p.objetos.append(o);
    return p;
}

inline QString Describir(int pagina, const charts::ObjetoPagina &o, const QString &falta)
{
    return QStringLiteral("página %1: «%2» %3").arg(pagina + 1).arg(o.texto.left(60), falta);
}

// What Qt draws of the text on a device at a printer's resolution, against
// its box. Empty when all of it lies inside.
inline QString TrazosFuera(int pagina, const charts::ObjetoPagina &o)
{
    constexpr double escala = kPuntosPorPulgada / 96.0;
    RegistroDeTexto registro;
    {
        QPainter painter(&registro);
        painter.scale(escala, escala);
        charts::DibujarPagina(Solo(o), painter);
    }
    if (registro.trazos().isEmpty() != o.texto.trimmed().isEmpty())
        return Describir(pagina, o, QStringLiteral("no se dibuja"));
    // Half a dot for the arithmetic of the transformations.
    const QRectF caja = QRectF(o.rect.topLeft() * escala, o.rect.size() * escala).adjusted(-0.5, -0.5, 0.5, 0.5);
    for (const RegistroDeTexto::Trazo &t : registro.trazos()) {
        auto fuera = [&](const QRectF &r, const QString &que) {
            if (caja.contains(r))
                return QString();
            return Describir(pagina, o,
                QStringLiteral("dibuja «%1» con su %2 en (%3, %4)–(%5, %6), fuera de su caja (%7, %8)–(%9, %10), "
                               "en puntos de %11 por pulgada")
                    .arg(t.texto.left(40), que)
                    .arg(r.left(), 0, 'f', 1)
                    .arg(r.top(), 0, 'f', 1)
                    .arg(r.right(), 0, 'f', 1)
                    .arg(r.bottom(), 0, 'f', 1)
                    .arg(caja.left(), 0, 'f', 1)
                    .arg(caja.top(), 0, 'f', 1)
                    .arg(caja.right(), 0, 'f', 1)
                    .arg(caja.bottom(), 0, 'f', 1)
                    .arg(kPuntosPorPulgada));
        };
        QString problema = fuera(t.linea, QStringLiteral("línea"));
        if (problema.isEmpty())
            problema = fuera(t.tinta, QStringLiteral("tinta"));
        if (!problema.isEmpty())
            return problema;
    }
    return {};
}

// The pixels the text inks when drawn alone at a printer's resolution, against
// its box. Empty when none lies outside (a dot of antialiasing at its edge aside).
inline QString TintaFuera(int pagina, const charts::ObjetoPagina &o)
{
    constexpr double escala = kPuntosDeTinta / 96.0;
    // Ink that strays from its box starts next to it; a line drawn wholly
    // elsewhere is told by its trace.
    constexpr double margen = 3;
    const QRectF zona = o.rect.adjusted(-margen, -margen, margen, margen);
    QImage imagen(
        QSize(int(std::ceil(zona.width() * escala)), int(std::ceil(zona.height() * escala))), QImage::Format_Alpha8);
    imagen.fill(0);
    {
        QPainter painter(&imagen);
        painter.scale(escala, escala);
        painter.translate(-zona.topLeft());
        charts::DibujarPagina(Solo(o), painter);
    }
    const QRectF caja
        = QRectF((o.rect.topLeft() - zona.topLeft()) * escala, o.rect.size() * escala).adjusted(-1, -1, 1, 1);
    // The pixels whose centre lies inside the box: columns [x0, x1), rows [y0, y1).
    const int x0 = int(std::ceil(caja.left() - 0.5));
    const int x1 = int(std::floor(caja.right() - 0.5)) + 1;
    const int y0 = int(std::ceil(caja.top() - 0.5));
    const int y1 = int(std::floor(caja.bottom() - 0.5)) + 1;
    const int ancho = imagen.width();
    const int alto = imagen.height();
    // The first inked pixel in [desde, hasta), eight at a time over the blank.
    auto primera = [](const uchar *desde, const uchar *hasta) -> const uchar * {
        for (; hasta - desde >= 8; desde += 8) {
            quint64 ocho;
            std::memcpy(&ocho, desde, 8);
            if (ocho != 0)
                break;
        }
        for (; desde < hasta; ++desde)
            if (*desde != 0)
                return desde;
        return nullptr;
    };
    bool tinta = false;
    for (int y = 0; y < alto; ++y) {
        const uchar *fila = imagen.constScanLine(y);
        const bool filaDentro = y >= y0 && y < y1;
        const uchar *suelta = nullptr;
        if (filaDentro) {
            tinta = tinta || primera(fila + std::max(0, x0), fila + std::min(ancho, x1)) != nullptr;
            suelta = primera(fila, fila + std::max(0, x0));
            if (!suelta)
                suelta = primera(fila + std::min(ancho, x1), fila + ancho);
        } else {
            suelta = primera(fila, fila + ancho);
        }
        if (suelta) {
            const int x = int(suelta - fila);
            return Describir(pagina, o,
                QStringLiteral("entinta (%1, %2), a %3 puntos de su caja de %4 por pulgada")
                    .arg(x)
                    .arg(y)
                    .arg(std::max({ caja.left() - x - 0.5, x + 0.5 - caja.right(), caja.top() - y - 0.5,
                             y + 0.5 - caja.bottom() }),
                        0, 'f', 1)
                    .arg(kPuntosDeTinta));
        }
    }
    if (tinta == o.texto.trimmed().isEmpty())
        return Describir(pagina, o, QStringLiteral("no se ve"));
    return {};
}

// Every text of the document, whole inside its box. Empty when so.
inline QString LetrasFueraDeSuCaja(const charts::Documento &doc)
{
    for (int p = 0; p < doc.paginas.size(); ++p)
        for (const charts::ObjetoPagina &o : doc.paginas[p].objetos) {
            if (o.tipo != charts::ObjetoPagina::Tipo::Texto)
                continue;
            QString problema = TrazosFuera(p, o);
            if (problema.isEmpty())
                problema = TintaFuera(p, o);
            if (!problema.isEmpty())
                return problema;
        }
    return {};
}

} // namespace letras
