/*
 * Packs scenario colours to and from stored integers, gives a scenario's default colour by grid
 * row, and reads and writes the ESCENARIOS rows the chart window shows. AbrirGrillaEscenarios
 * opens the grid query, GuardarEscenario writes a chosen set of its columns back, and
 * LeerColorEscenario reads the stored colour, where 0 falls back to
 * ColorEscenarioPorDefecto(IndiceColorDeFila(row)). Curve rows are sorted into three label slots
 * by matching their label text.
 */
#include "GrillaEscenarios.h"

#include "store/Consulta.h"
#include "store/Database.h"
#include "store/Error.h"

#include <QSet>

namespace charts {

QColor ColorDesdeValor(qint64 valor)
{
    // Bits above 23 are dropped; for example, 0x123456 gives red 0x56, green 0x34 and blue 0x12.
    return QColor(int(valor & 0xFF), int((valor >> 8) & 0xFF), int((valor >> 16) & 0xFF));
}

qint64 ValorDesdeColor(const QColor &color)
{
    return qint64(color.red()) | (qint64(color.green()) << 8) | (qint64(color.blue()) << 16);
}

QColor ColorEscenarioPorDefecto(int indice)
{
    static const qint64 kColores[10]
        = { 0x800000, 0x0000FF, 0x008000, 0xFFFF00, 0x000080, 0x800080, 0x00FF00, 0xC0C0C0, 0xFF0000, 0x000000 };
    // Any index outside 1 to 10 gives an invalid QColor rather than reading past the table.
    if (indice < 1 || indice > 10)
        return QColor();
    return ColorDesdeValor(kColores[indice - 1]);
}

int IndiceColorDeFila(int fila)
{
    // Row 0 gives 1, row 9 gives 10 and row 10 wraps back to 1.
    return fila % 10 + 1;
}

void AbrirGrillaEscenarios(store::Consulta &grilla, qint64 analisisId)
{
    // The comma joins are inner joins, so a scenario missing any joined row drops out. The
    // subquery takes the first series by SERIEORDEN, then SERIEID, when a code has several rows.
    // Any water condition other than 1 or 2 reads as 'Seco'.
    store::AbrirConsulta(grilla,
        QStringLiteral(
            "SELECT ES.ESCENARIOID, ES.ESCENARIONOMBRE, ES.ESCENARIOP80, ES.ESCENARIOPROM, ES.ESCENARIOP20, "
            "ES.ESCENARIOINCREMENTO, ES.ESCENARIOMARGEN, ES.ESCENARIOINDICE, ES.ESCENARIONUCLEOID, "
            "ES.ESCENARIOCULTIVARID, ES.ESCENARIOSERIECODIGO, ES.ESCENARIOTOPOSECUENCIAID, "
            "ES.ESCENARIOPOSICIONENTOPO, ES.ESCENARIOMODENFERMEDAD, ES.ESCENARIOMODFOSFORO, "
            "ES.ESCENARIOMODAZUFRE, ES.ESCENARIOCONDICIONHIDRICA, ES.ESCENARIOFECHASIEMBRA, NU.NUCLEONOMBRE, "
            "CUL.CULTIVARNOMBRE, CUL.CULTIVARDESCRIPCION, "
            "(SELECT SERIENOMBRE FROM SERIES WHERE SERIECODIGO = ES.ESCENARIOSERIECODIGO "
            "ORDER BY SERIEORDEN, SERIEID LIMIT 1) AS NOMBRESERIE, "
            "CASE ES.ESCENARIOCONDICIONHIDRICA WHEN 1 THEN 'Húmedo' WHEN 2 THEN 'Moderadamente Húmedo' "
            "ELSE 'Seco' END AS CONDICIONHIDRICA, "
            "ES.ESCENARIOP80VALORA, ES.ESCENARIOP80VALORB, ES.ESCENARIOP80VALORC, ES.ESCENARIOPROMVALORA, "
            "ES.ESCENARIOPROMVALORB, ES.ESCENARIOPROMVALORC, ES.ESCENARIOP20VALORA, ES.ESCENARIOP20VALORB, "
            "ES.ESCENARIOP20VALORC, ES.ESCENARIOP80FUNCION, ES.ESCENARIOPROMFUNCION, ES.ESCENARIOP20FUNCION, "
            "DM.DESCRIPCION "
            "FROM ESCENARIOS ES, NUCLEOS NU, CULTIVARES CUL, ANALISIS ANA, DETALLEMODIFICADORES DM "
            "WHERE ES.ESCENARIONUCLEOID = NU.NUCLEOID AND ES.ESCENARIOCULTIVARID = CUL.CULTIVARID "
            "AND ES.ESCENARIOANALISISID = ANA.ANALISISID AND ES.ESCENARIOMODFOSFORO = DM.CODIGOFOSFORO "
            "AND ES.ESCENARIOMODAZUFRE = DM.CODIGOAZUFRE AND ES.ESCENARIOMODENFERMEDAD = DM.CODIGOENFERMEDAD "
            "AND ANA.ANALISISID = ? ORDER BY ES.ESCENARIOID"),
        { analisisId });
}

void GuardarEscenario(store::Database &db, qint64 escenarioId, const QVariantMap &valores)
{
    // Column names cannot be bound: only these are ever put into the statement.
    static const QSet<QString> kColumnas = {
        QStringLiteral("ESCENARIOP80"),
        QStringLiteral("ESCENARIOPROM"),
        QStringLiteral("ESCENARIOP20"),
        QStringLiteral("ESCENARIOINCREMENTO"),
        QStringLiteral("ESCENARIOMARGEN"),
        QStringLiteral("ESCENARIOINDICE"),
        QStringLiteral("ESCENARIOP80VALORA"),
        QStringLiteral("ESCENARIOP80VALORB"),
        QStringLiteral("ESCENARIOP80VALORC"),
        QStringLiteral("ESCENARIOPROMVALORA"),
        QStringLiteral("ESCENARIOPROMVALORB"),
        QStringLiteral("ESCENARIOPROMVALORC"),
        QStringLiteral("ESCENARIOP20VALORA"),
        QStringLiteral("ESCENARIOP20VALORB"),
        QStringLiteral("ESCENARIOP20VALORC"),
        QStringLiteral("ESCENARIOP80FUNCION"),
        QStringLiteral("ESCENARIOPROMFUNCION"),
        QStringLiteral("ESCENARIOP20FUNCION"),
        QStringLiteral("ESCENARIOCOLOR"),
    };
    // With no columns there is no statement to run, since an empty SET list would not be valid
    // SQL.
    if (valores.isEmpty())
        return;
    QStringList asignaciones;
    QVariantList parametros;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        // Keys are matched without regard to case; the error still quotes the key as it was given.
        const QString columna = it.key().toUpper();
        // The check runs before anything is written, so an unknown key leaves the row untouched.
        if (!kColumnas.contains(columna))
            throw store::ErrorBD(QStringLiteral("Columna desconocida: %1").arg(it.key()));
        asignaciones.append(columna + QStringLiteral(" = ?"));
        parametros.append(it.value());
    }
    // The ID goes last because its placeholder follows all of the SET placeholders; both lists are
    // filled in the same loop, so each value lines up with its column.
    parametros.append(escenarioId);
    db.EjecutarConsulta(QStringLiteral("UPDATE ESCENARIOS SET ") + asignaciones.join(QStringLiteral(", "))
            + QStringLiteral(" WHERE ESCENARIOID = ?"),
        parametros);
}

qint64 LeerColorEscenario(store::Database &db, qint64 escenarioId)
{
    // A NULL column converts to 0 here, which callers read as "use the row's default colour".
    return db.escalar(QStringLiteral("SELECT ESCENARIOCOLOR FROM ESCENARIOS WHERE ESCENARIOID = ?"), { escenarioId })
        .toLongLong();
}

// The comparison is exact and case-sensitive; any other text gives no label.
std::optional<Etiqueta> EtiquetaDeCurva(const QString &curva)
{
    if (curva == kCurvaP20)
        return Etiqueta::P20;
    if (curva == kCurvaP80)
        return Etiqueta::P80;
    if (curva == kCurvaProm)
        return Etiqueta::Prom;
    return std::nullopt;
}

QString TextoEtiqueta(Etiqueta etiqueta)
{
    switch (etiqueta) {
    case Etiqueta::P20:
        return kCurvaP20;
    case Etiqueta::P80:
        return kCurvaP80;
    case Etiqueta::Prom:
        return kCurvaProm;
    }
    // Reached only for a value outside the three enumerators.
    return QString();
}

CurvasEscenario CurvasPorEtiqueta(const QList<FilaCurva> &filas)
{
    CurvasEscenario resultado;
    // A later row of the same label overwrites an earlier one, so the last row wins.
    for (const FilaCurva &fila : filas)
        if (const auto etiqueta = EtiquetaDeCurva(fila.curva))
            resultado.curvas[int(*etiqueta)] = fila;
    return resultado;
}

} // namespace charts
