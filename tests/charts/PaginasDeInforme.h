#pragma once

// What every report page must hold to: nothing past the printable area, and
// every text whole in its box without running into another.

#include "LetrasEnCajas.h"

#include "charts/core/Informe.h"

#include <QString>

// Nothing reaches past the printable area of the page it was laid out for.
inline QString FueraDeLaPagina(const charts::Documento &doc)
{
    const QRectF util(QPointF(0, 0), charts::AreaUtil(doc.disposicion));
    for (int p = 0; p < doc.paginas.size(); ++p)
        for (const charts::ObjetoPagina &o : doc.paginas[p].objetos)
            if (o.rect.left() < -0.01 || o.rect.top() < -0.01 || o.rect.right() > util.right() + 0.01
                || o.rect.bottom() > util.bottom() + 0.01)
                return QStringLiteral("página %1: «%2» en (%3, %4, %5, %6) fuera de %7 x %8")
                    .arg(p + 1)
                    .arg(o.tipo == charts::ObjetoPagina::Tipo::Imagen ? QStringLiteral("gráfico") : o.texto)
                    .arg(o.rect.x())
                    .arg(o.rect.y())
                    .arg(o.rect.width())
                    .arg(o.rect.height())
                    .arg(util.width())
                    .arg(util.height());
    return {};
}

// Every text's box holds all its lines as a printer draws them, nothing of a
// text is left out, and no text runs into another.
inline QString TextoCortado(const charts::Documento &doc)
{
    const QString fuera = letras::LetrasFueraDeSuCaja(doc);
    if (!fuera.isEmpty())
        return fuera;
    for (int p = 0; p < doc.paginas.size(); ++p) {
        QList<charts::ObjetoPagina> textos;
        for (const charts::ObjetoPagina &o : doc.paginas[p].objetos)
            if (o.tipo == charts::ObjetoPagina::Tipo::Texto && !o.texto.isEmpty())
                textos.append(o);
        for (int i = 0; i < textos.size(); ++i) {
            const charts::ObjetoPagina &o = textos[i];
            // Nothing is left out (a word longer than its box is broken where it must).
            if (QString(o.lineas.join(QString())).remove(QLatin1Char(' ')) != QString(o.texto).remove(QLatin1Char(' ')))
                return QStringLiteral("página %1: «%2» se dibuja como «%3»")
                    .arg(p + 1)
                    .arg(o.texto, o.lineas.join('|'));
            for (int j = i + 1; j < textos.size(); ++j) {
                const QRectF comun = o.rect.intersected(textos[j].rect);
                if (comun.width() > 0.5 && comun.height() > 0.5)
                    return QStringLiteral("página %1: «%2» se monta sobre «%3»")
                        .arg(p + 1)
                        .arg(o.texto, textos[j].texto);
            }
        }
    }
    return {};
}
