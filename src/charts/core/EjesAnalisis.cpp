/*
 * Builds the column names of the six analysis axes, reads and stores them on the current analysis
 * row, and checks the dialog's typed values. ColumnasEje joins a fixed prefix to a per-axis
 * suffix, and LeerEjes and GuardarEjes both go through it, so they use the same eighteen columns.
 * RevisarEjes returns the first fault it finds and fills the axes only when every value passes.
 */
#include "EjesAnalisis.h"

#include "ModeloRespuesta.h"
#include "store/Tabla.h"

#include <QVariantMap>
#include <cmath>
#include <limits>

namespace charts {

namespace {

// Suffixes in IndiceEje order, one per axis; the array is sized by kCantidadEjes.
const char *const kSufijos[kCantidadEjes] = { "EjeX", "EjeY", "EjeX2", "EjeY2", "EjeY3", "EjeY4" };

bool CabeEnColumna(double valor)
{
    // Compared as doubles against the int limits, so 3e9 fails here and is reported as Grande.
    return valor >= std::numeric_limits<int>::min() && valor <= std::numeric_limits<int>::max();
}

// A whole number; empty otherwise (whether the columns hold it is asked apart).
std::optional<double> LeerEntero(const QString &texto, const QLocale &locale)
{
    const std::optional<double> valor = LeerNumero(texto, locale);
    // A value with decimals (2.5, whose floor is 2) or an infinite value is refused; a missing
    // number passes through as empty.
    if (!valor || !std::isfinite(*valor) || *valor != std::floor(*valor))
        return std::nullopt;
    return valor;
}

} // namespace

std::array<QString, 3> ColumnasEje(IndiceEje eje)
{
    const QString sufijo = QLatin1String(kSufijos[eje]);
    return { QStringLiteral("AnalisisGraficoMinimo") + sufijo, QStringLiteral("AnalisisGraficoMaximo") + sufijo,
        QStringLiteral("AnalisisGraficoLimite") + sufijo };
}

EjesAnalisis LeerEjes(const store::Consulta &analisis)
{
    EjesAnalisis ejes;
    for (int i = 0; i < kCantidadEjes; ++i) {
        const auto columnas = ColumnasEje(IndiceEje(i));
        ejes.ejes[i]
            = { analisis.asDouble(columnas[0]), analisis.asDouble(columnas[1]), analisis.asDouble(columnas[2]) };
    }
    return ejes;
}

void GuardarEjes(store::Tabla &analisis, const EjesAnalisis &ejes)
{
    QVariantMap valores;
    for (int i = 0; i < kCantidadEjes; ++i) {
        const auto columnas = ColumnasEje(IndiceEje(i));
        const RangoEje &r = ejes.ejes[i];
        // qRound64 turns each value into a whole number; the values RevisarEjes returns are
        // already whole.
        valores.insert(columnas[0], qRound64(r.minimo));
        valores.insert(columnas[1], qRound64(r.maximo));
        valores.insert(columnas[2], qRound64(r.intervalo));
    }
    analisis.setValues(valores);
}

store::Admitido AdmitidoEnEje(IndiceEje eje, int valor)
{
    // An interval is always taken as a whole number; for a minimum or maximum it depends on the
    // axis.
    if (valor == 2 || eje == EjeX || eje == EjeX2)
        return store::Admitido::Entero;
    return store::Admitido::Real;
}

RevisionEjes RevisarEjes(const TextosEjes &textos, const QLocale &locale)
{
    RevisionEjes r;
    bool todoCero = true;
    // Only the first four axes (twelve values) decide SinCambios; EjeY3 and EjeY4 are not looked
    // at.
    for (int i = EjeX; i <= EjeY2; ++i)
        for (const QString &t : textos[i])
            todoCero = todoCero && t == QLatin1String("0");
    if (todoCero)
        return r;

    // The ranges first, axis by axis, read as real numbers: a minimum above its
    // maximum is what the user is told of before a value with decimals.
    for (int i = 0; i < kCantidadEjes; ++i) {
        std::array<double, 2> extremos {};
        for (int j = 0; j < 2; ++j) {
            const std::optional<double> v = LeerNumero(textos[i][j], locale);
            if (!v) {
                r.resultado = RevisionEjes::Resultado::NoEntero;
                r.eje = i;
                r.valor = j;
                return r;
            }
            extremos[j] = *v;
        }
        // Equal ends pass, for example 5 and 5.
        if (extremos[0] > extremos[1]) {
            r.resultado = RevisionEjes::Resultado::MinimoMayor;
            r.eje = i;
            r.valor = 0;
            return r;
        }
    }

    // Every value is checked before anything is applied, so a refused entry
    // never leaves the charts showing scales that were not stored.
    for (int i = 0; i < kCantidadEjes; ++i) {
        std::array<double, 3> valores {};
        for (int j = 0; j < 3; ++j) {
            const std::optional<double> v = LeerEntero(textos[i][j], locale);
            if (!v || !CabeEnColumna(*v)) {
                // A whole number that is too large gives Grande. An empty value, no number, or one
                // with decimals gives NoEntero.
                r.resultado = v ? RevisionEjes::Resultado::Grande : RevisionEjes::Resultado::NoEntero;
                r.eje = i;
                r.valor = j;
                return r;
            }
            valores[j] = *v;
        }
        r.ejes.ejes[i] = { valores[0], valores[1], valores[2] };
    }
    r.resultado = RevisionEjes::Resultado::Valido;
    return r;
}

} // namespace charts
