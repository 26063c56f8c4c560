/*
 * Moves the eight titles of an analysis between its row and TitulosAnalisis. LeerTitulos copies
 * them as stored. GuardarTitulos first cuts them with RecortarTitulos, then writes all eight in
 * one setValues call. TitulosAMostrar fills the empty main titles with built-in ones, only for
 * display. Reading and saving never apply the built-in titles.
 */
#include "TitulosAnalisis.h"

#include "store/Tabla.h"

#include <QVariantMap>

namespace charts {

TitulosAnalisis LeerTitulos(const store::Consulta &analisis)
{
    TitulosAnalisis t;
    t.grafico = analisis.asString(QStringLiteral("AnalisisTituloGrafico"));
    t.ejeX = analisis.asString(QStringLiteral("AnalisisTituloEjeX"));
    t.ejeY = analisis.asString(QStringLiteral("AnalisisTituloEjeY"));
    t.ejeYSecundario = analisis.asString(QStringLiteral("AnalisisTituloEjeYSecundario"));
    t.grafico2 = analisis.asString(QStringLiteral("AnalisisTituloGrafico2"));
    t.ejeX2 = analisis.asString(QStringLiteral("AnalisisTituloEjeX2"));
    t.ejeY2 = analisis.asString(QStringLiteral("AnalisisTituloEjeY2"));
    t.ejeY2Secundario = analisis.asString(QStringLiteral("AnalisisTituloEjeY2Secundario"));
    return t;
}

TitulosAnalisis RecortarTitulos(const TitulosAnalisis &titulos)
{
    TitulosAnalisis t = titulos;
    // truncate only shortens, so a 120-character title keeps its first 100 characters and a
    // 30-character one is unchanged.
    for (QString *s : { &t.grafico, &t.ejeX, &t.ejeY, &t.grafico2, &t.ejeX2, &t.ejeY2 })
        s->truncate(kLargoTitulo);
    // The secondary titles have the narrower limit, so a 70-character one keeps its first 50
    // characters.
    for (QString *s : { &t.ejeYSecundario, &t.ejeY2Secundario })
        s->truncate(kLargoTituloSecundario);
    return t;
}

void GuardarTitulos(store::Tabla &analisis, const TitulosAnalisis &titulos)
{
    // The cut is applied inside GuardarTitulos, so callers may pass titles of any length.
    const TitulosAnalisis t = RecortarTitulos(titulos);
    analisis.setValues({
        { QStringLiteral("AnalisisTituloGrafico"), t.grafico },
        { QStringLiteral("AnalisisTituloEjeY"), t.ejeY },
        { QStringLiteral("AnalisisTituloEjeX"), t.ejeX },
        { QStringLiteral("AnalisisTituloEjeYSecundario"), t.ejeYSecundario },
        { QStringLiteral("AnalisisTituloGrafico2"), t.grafico2 },
        { QStringLiteral("AnalisisTituloEjeY2"), t.ejeY2 },
        { QStringLiteral("AnalisisTituloEjeX2"), t.ejeX2 },
        { QStringLiteral("AnalisisTituloEjeY2Secundario"), t.ejeY2Secundario },
    });
}

TitulosAnalisis TitulosAMostrar(const TitulosAnalisis &guardados)
{
    TitulosAnalisis t = guardados;
    const auto o = [](QString &titulo, const QString &porDefecto) {
        if (titulo.isEmpty())
            titulo = porDefecto;
    };
    o(t.grafico, kTituloGraficoPorDefecto);
    o(t.ejeY, kTituloEjeYPorDefecto);
    o(t.ejeX, kTituloEjeXPorDefecto);
    o(t.grafico2, kTituloGrafico2PorDefecto);
    o(t.ejeY2, kTituloEjeY2PorDefecto);
    o(t.ejeX2, kTituloEjeX2PorDefecto);
    return t;
}

} // namespace charts
