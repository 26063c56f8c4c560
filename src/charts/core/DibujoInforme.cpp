// Report pages drawn onto a paged device (the preview's printer, a PDF file),
// each text with the font and at the dots it was measured in.
#include "ArchivosDeSalida.h"
#include "Informe.h"
#include "ObjetosInforme.h"

#include <QDir>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace charts {

using informe::Fuente;
using informe::kPuntosPorUnidad;

// Pages are laid out in units of 96 per inch and scaled to the device's logical resolution: at
// 1200 dpi each unit becomes 12.5 dots. newPage comes only between pages, because the device
// already stands on its first page.
void DibujarDocumento(const Documento &documento, QPagedPaintDevice &dispositivo, QPainter &painter)
{
    const double escalaX = dispositivo.logicalDpiX() / 96.0;
    const double escalaY = dispositivo.logicalDpiY() / 96.0;
    for (int p = 0; p < documento.paginas.size(); ++p) {
        if (p > 0)
            dispositivo.newPage();
        // Saved and restored per page so that the scale does not compound from one page to the
        // next.
        painter.save();
        painter.scale(escalaX, escalaY);
        DibujarPagina(documento.paginas[p], painter);
        painter.restore();
    }
}

void DibujarPagina(const Pagina &pagina, QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const ObjetoPagina &o : pagina.objetos) {
        switch (o.tipo) {
        case ObjetoPagina::Tipo::Texto: {
            // Each line where it was measured, with the font that measured
            // it, in the dots it was measured in.
            painter.save();
            painter.translate(o.rect.topLeft());
            // The painter shrinks by kPuntosPorUnidad while each origin grows by it, so positions
            // stay in page units and the font draws in the finer dots the lines were measured in.
            painter.scale(1.0 / kPuntosPorUnidad, 1.0 / kPuntosPorUnidad);
            painter.setPen(Qt::black);
            painter.setFont(Fuente(o.alturaFuente, o.negrita));
            // A line without an origin is not drawn.
            for (int i = 0; i < o.lineas.size() && i < o.origenes.size(); ++i)
                painter.drawText(o.origenes[i] * kPuntosPorUnidad, o.lineas[i]);
            painter.restore();
            break;
        }
        case ObjetoPagina::Tipo::Linea: {
            // Flat ends: the line stops where the page's printable area does.
            QPen lapiz(Qt::black, 1, o.estiloLinea, Qt::FlatCap);
            painter.setPen(lapiz);
            painter.drawLine(o.rect.topLeft(), o.rect.topRight());
            break;
        }
        case ObjetoPagina::Tipo::Caja:
            painter.setPen(o.borde.isValid() ? QPen(o.borde) : QPen(Qt::NoPen));
            painter.setBrush(o.relleno.isValid() ? QBrush(o.relleno) : QBrush(Qt::NoBrush));
            painter.drawRect(o.rect);
            // Cleared so that a later object does not take this box's fill.
            painter.setBrush(Qt::NoBrush);
            break;
        case ObjetoPagina::Tipo::Imagen: {
            if (o.imagen.isNull())
                break;
            // Centred at its own shape, shrunk to the box when larger.
            QSizeF tamanio = o.imagen.deviceIndependentSize();
            // The image only shrinks: a 300×100 image in a 150×150 box becomes 150×50 and is
            // centred, while a smaller image keeps its own size.
            if (tamanio.width() > o.rect.width() || tamanio.height() > o.rect.height())
                tamanio.scale(o.rect.size(), Qt::KeepAspectRatio);
            QRectF destino(QPointF(0, 0), tamanio);
            destino.moveCenter(o.rect.center());
            painter.drawImage(destino, o.imagen);
            break;
        }
        }
    }
    painter.restore();
}

bool ExportarPdf(const Documento &documento, const QString &archivo, QString *error)
{
    auto fallar = [error](const QString &texto) {
        if (error)
            *error = texto;
        return false;
    };
    // Checked first so that a read-only file is reported in its own words rather than as a failed
    // save.
    if (EsSoloLectura(archivo))
        return fallar(TextoSoloLectura(archivo));
    // QSaveFile writes elsewhere and replaces the target only at commit, so a failure on the way
    // leaves any existing file as it was.
    QSaveFile salida(archivo);
    if (!salida.open(QIODevice::WriteOnly))
        return fallar(QStringLiteral("No se pudo crear el archivo %1: %2")
                          .arg(QDir::toNativeSeparators(archivo), salida.errorString()));
    {
        QPdfWriter pdf(&salida);
        pdf.setPageLayout(documento.disposicion);
        pdf.setTitle(documento.titulo);
        pdf.setCreator(QStringLiteral("Surcador"));
        QPainter painter;
        // Returning here leaves the save uncommitted, so the target is not replaced.
        if (!painter.begin(&pdf))
            return fallar(QStringLiteral("No se pudo escribir el archivo %1.").arg(QDir::toNativeSeparators(archivo)));
        DibujarDocumento(documento, pdf, painter);
        painter.end();
    }
    if (!salida.commit())
        return fallar(QStringLiteral("No se pudo guardar el archivo %1: %2")
                          .arg(QDir::toNativeSeparators(archivo), salida.errorString()));
    return true;
}

} // namespace charts
