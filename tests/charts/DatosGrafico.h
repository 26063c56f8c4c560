#pragma once

// The smallest store on which the chart window has something to draw: one
// nucleus, one cultivar, soil series whose curves are complete, missing,
// incomplete or repeated by sowing date, the modifier tables, two fertilisers.

#include "charts/core/EjesAnalisis.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace datos {

// Series codes of the fixture, named by what their curves show.
inline constexpr int kSerieCompleta = 101; // P20, P80, Prom.
inline constexpr int kSerieSinCurvas = 102; // no curve at all
inline constexpr int kSerieSinP20 = 103; // P80 and Prom. only
inline constexpr int kSerieFechas = 104; // every label for two sowing dates

// Coefficients of the complete series (M is 1 without modifiers).
inline constexpr double kP20[3] = { 800, 40, -0.2 };
inline constexpr double kP80[3] = { 1200, 55, -0.2 };
inline constexpr double kProm[3] = { 1000, 50, -0.2 };

inline QString Referencias()
{
    return QStringLiteral(R"(
INSERT INTO Nucleos VALUES (1, 'Núcleo Sur', '');
INSERT INTO Cultivares VALUES (1, 'Baguette', 'Baguette 11');
INSERT INTO Series VALUES (1, 101, 'Completa', '', 1, 'A', 20, 0, 0, 0, 0, 0);
INSERT INTO Series VALUES (2, 101, 'Completa', '', 2, 'B', 40, 0, 0, 0, 0, 0);
INSERT INTO Series VALUES (3, 102, 'Desnuda', '', 1, 'A', 20, 0, 0, 0, 0, 0);
INSERT INTO Series VALUES (4, 103, 'Trunca', '', 1, 'A', 20, 0, 0, 0, 0, 0);
INSERT INTO Series VALUES (5, 104, 'Fechas', '', 1, 'A', 20, 0, 0, 0, 0, 0);
INSERT INTO DetalleModificadores VALUES (0, 0, 0, 'Sin modificadores');
INSERT INTO DetalleModificadores VALUES (0, 1, 0, 'Fósforo bajo');
INSERT INTO FOSFORO VALUES (0, 1);
INSERT INTO FOSFORO VALUES (1, 0.9);
INSERT INTO AZUFRE VALUES (0, 1);
INSERT INTO ENFERMEDAD VALUES (0, 1);
INSERT INTO Curvas VALUES (1, 'NÚCLEO SUR', 'BAGUETTE', 'Húm.', 'Completa', 'P20', 800, 40, -0.2, '');
INSERT INTO Curvas VALUES (2, 'NÚCLEO SUR', 'BAGUETTE', 'Húm.', 'Completa', 'P80', 1200, 55, -0.2, '');
INSERT INTO Curvas VALUES (3, 'NÚCLEO SUR', 'BAGUETTE', 'Húm.', 'Completa', 'Prom.', 1000, 50, -0.2, '');
INSERT INTO Curvas VALUES (4, 'NÚCLEO SUR', 'BAGUETTE', 'Húm.', 'Trunca', 'P80', 1300, 45, -0.15, '');
INSERT INTO Curvas VALUES (5, 'NÚCLEO SUR', 'BAGUETTE', 'Húm.', 'Trunca', 'Prom.', 1100, 42, -0.15, '');
INSERT INTO Curvas VALUES (6, 'NÚCLEO SUR', 'BAGUETTE', 'Húm.', 'Fechas', 'P20', 700, 30, -0.1, '15/06');
INSERT INTO Curvas VALUES (7, 'NÚCLEO SUR', 'BAGUETTE', 'Húm.', 'Fechas', 'P80', 1500, 35, -0.1, '15/06');
INSERT INTO Curvas VALUES (8, 'NÚCLEO SUR', 'BAGUETTE', 'Húm.', 'Fechas', 'Prom.', 1100, 33, -0.1, '15/06');
INSERT INTO Curvas VALUES (9, 'NÚCLEO SUR', 'BAGUETTE', 'Húm.', 'Fechas', 'P20', 600, 31, -0.1, '01/07');
INSERT INTO Curvas VALUES (10, 'NÚCLEO SUR', 'BAGUETTE', 'Húm.', 'Fechas', 'P80', 1400, 36, -0.1, '01/07');
INSERT INTO Curvas VALUES (11, 'NÚCLEO SUR', 'BAGUETTE', 'Húm.', 'Fechas', 'Prom.', 1000, 34, -0.1, '01/07');
INSERT INTO Fertilizantes VALUES (1, 'Urea', 46, 500);
INSERT INTO Fertilizantes VALUES (2, 'Yeso', 0, 300);
UPDATE Estado SET AnalisisId = 1, PrecioTrigo = 200;
)");
}

// An analysis with Urea at 500 u$s/t and a reference N of 40 kg/ha unless told.
inline QString Analisis(int id, const QString &nombre, const QString &fertilizanteId = QStringLiteral("1"),
    const QString &costo = QStringLiteral("500"), const QString &nRef = QStringLiteral("40"),
    const QString &color = QStringLiteral("NULL"))
{
    return QStringLiteral("INSERT INTO Analisis (AnalisisID, AnalisisNombre, AnalisisFertilizanteID, "
                          "AnalisisCostoFertTn, AnalisisNDispRef, AnalisisColor) VALUES (%1, '%2', %3, %4, %5, %6);\n")
        .arg(id)
        .arg(nombre, fertilizanteId, costo, nRef, color);
}

struct Escenario {
    int id = 1;
    int analisis = 1;
    QString nombre;
    int serie = kSerieCompleta;
    bool p80 = true;
    bool prom = true;
    bool p20 = true;
    bool incremento = false;
    bool margen = false;
    int color = 0;
    QString indice = QStringLiteral("NULL");
    QString fecha;
    int fosforo = 0;
};

inline QString Sql(const Escenario &e)
{
    auto b = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    return QStringLiteral("INSERT INTO Escenarios (EscenarioID, EscenarioAnalisisID, EscenarioNombre, "
                          "EscenarioNucleoID, EscenarioCultivarID, EscenarioSerieCodigo, EscenarioCondicionHidrica, "
                          "EscenarioModEnfermedad, EscenarioModFosforo, EscenarioModAzufre, EscenarioP80, "
                          "EscenarioProm, EscenarioP20, EscenarioIncremento, EscenarioMargen, EscenarioColor, "
                          "EscenarioIndice, EscenarioFechaSiembra) VALUES "
                          "(%1, %2, '%3', 1, 1, %4, 1, 0, %5, 0, %6, %7, %8, %9, %10, %11, %12, '%13');\n")
        .arg(e.id)
        .arg(e.analisis)
        .arg(e.nombre.isEmpty() ? QStringLiteral("Escenario %1").arg(e.id) : e.nombre)
        .arg(e.serie)
        .arg(e.fosforo)
        .arg(b(e.p80), b(e.prom), b(e.p20), b(e.incremento), b(e.margen))
        .arg(e.color)
        .arg(e.indice, e.fecha);
}

// The axes of analysis 1 as SQL: the triples (minimum, maximum, increment) of
// X, Y, X2, Y2, Y3 and Y4 in turn, as many as given.
inline QString SqlEjes(const QList<QList<qint64>> &triples)
{
    QStringList asignaciones;
    for (int i = 0; i < triples.size(); ++i) {
        const auto columnas = charts::ColumnasEje(charts::IndiceEje(i));
        for (int j = 0; j < 3; ++j)
            asignaciones.append(QStringLiteral("%1 = %2").arg(columnas[j]).arg(triples[i][j]));
    }
    return QStringLiteral("UPDATE Analisis SET %1 WHERE AnalisisID = 1;\n")
        .arg(asignaciones.join(QStringLiteral(", ")));
}

} // namespace datos
