#pragma once

// The analyses the chart benchmarks open: n scenarios of the wet condition,
// every curve and both secondary measures switched on, Urea at 560 u$s/t and a
// reference N of 60 kg/ha, over the nucleus, cultivar and soil series of the
// store that have curves, in turn; and the chart window they are shown in.

#include "charts/ui/UGrafico.h"
#include "store/Consulta.h"
#include "store/Database.h"
#include "store/Estado.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QList>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>

namespace bench {

// A copy of the store origen that the benchmark may change, surcador2.db in
// carpeta; the empty text, said on standard error, when it cannot be made.
inline QString CopiaParaMedir(const QString &origen, const QTemporaryDir &carpeta)
{
    const QString archivo = carpeta.filePath(QStringLiteral("surcador2.db"));
    if (!QFile::copy(origen, archivo)) {
        std::fprintf(stderr, "No se puede copiar %s\n", qPrintable(origen));
        return QString();
    }
    QFile(archivo).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return archivo;
}

// Connects db to archivo and opens its Estado row with the benchmarks' grain
// price, 180 u$s/t.
inline void AbrirParaMedir(store::Database &db, store::Estado &estado, const QString &archivo)
{
    db.setArchivo(archivo);
    db.conectar();
    estado.open();
    estado.setPrecioTrigo(180);
}

struct Combinacion {
    qint64 nucleo, cultivar, serie;
};

// Nucleus, cultivar and soil series that have curves for the wet condition;
// the empty list, said on standard error, when the store has none.
inline QList<Combinacion> CombinacionesConCurvas(store::Database &db)
{
    store::Consulta q(db);
    store::AbrirConsulta(q,
        QStringLiteral("SELECT DISTINCT N.NucleoID, CUL.CultivarID, S.SerieCodigo FROM Curvas C "
                       "JOIN Nucleos N ON C.CurvaNucleo = N.NucleoNombre "
                       "JOIN Cultivares CUL ON C.CurvaCultivar = CUL.CultivarNombre "
                       "JOIN Series S ON C.CurvaSerie = S.SerieNombre "
                       "WHERE C.CurvaCondicionHidrica = ? ORDER BY 1, 2, 3"),
        { QStringLiteral("Húm.") });
    QList<Combinacion> lista;
    for (q.first(); !q.eof(); q.next())
        lista.append({ q.asInt64(QStringLiteral("NucleoID")), q.asInt64(QStringLiteral("CultivarID")),
            q.asInt64(QStringLiteral("SerieCodigo")) });
    if (lista.isEmpty())
        std::fprintf(stderr, "La base no tiene curvas\n");
    return lista;
}

// The new analysis's identifier.
inline qint64 CrearAnalisis(store::Database &db, int escenarios, const QList<Combinacion> &combinaciones)
{
    db.EjecutarConsulta(QStringLiteral("INSERT INTO Analisis (AnalisisNombre, AnalisisFertilizanteID, "
                                       "AnalisisCostoFertTn, AnalisisNDispRef) VALUES (?, 1, 560, 60)"),
        { QStringLiteral("Banco %1").arg(escenarios) });
    const qint64 analisis = db.ultimoId();
    for (int i = 0; i < escenarios; ++i) {
        const Combinacion &c = combinaciones[i % combinaciones.size()];
        db.EjecutarConsulta(
            QStringLiteral("INSERT INTO Escenarios (EscenarioAnalisisID, EscenarioNombre, EscenarioNucleoID, "
                           "EscenarioCultivarID, EscenarioSerieCodigo, EscenarioCondicionHidrica, "
                           "EscenarioModEnfermedad, EscenarioModFosforo, EscenarioModAzufre, EscenarioP80, "
                           "EscenarioProm, EscenarioP20, EscenarioIncremento, EscenarioMargen, EscenarioColor, "
                           "EscenarioFechaSiembra) VALUES (?, ?, ?, ?, ?, 1, 0, 0, 0, 1, 1, 1, 1, 1, 0, '')"),
            { analisis, QStringLiteral("Escenario %1").arg(i + 1), c.nucleo, c.cultivar, c.serie });
    }
    return analisis;
}

// The chart window's design size: the same plot areas in every run, whatever
// screen the platform offers.
inline const QSize kVentanaDeDiseno(1045, 684);

// Shows the chart window on the analysis, not maximised, at tamanio, and turns
// the event loop once: the show handler runs and the charts are painted.
inline void MostrarVentana(TFGrafico &ventana, qint64 analisis, const QSize &tamanio = kVentanaDeDiseno)
{
    ventana.dbComboAnalisis->setKeyValue(analisis);
    ventana.setWindowState(Qt::WindowNoState);
    ventana.resize(tamanio);
    ventana.show();
    QCoreApplication::processEvents();
}

// A price or a fertiliser cost typed into the chart window and the edit left,
// as the user does: the value is stored and the window rebuilds.
inline void Escribir(TFGrafico &ventana, QLineEdit *edit, const QString &texto)
{
    edit->setText(texto);
    edit->setModified(true);
    if (edit == ventana.EPrecio)
        ventana.EPrecioExit();
    else
        ventana.ECostoFertExit();
}

// Prices and costs far beyond any real one, whose marginal-income and margin
// curves run far outside the economic chart's plot: each must draw about as
// fast as a price of 200. Two values each, so that every measured change
// changes something; the value the analysis goes back to afterwards.
struct CasoExtremo {
    const char *nombre;
    bool precio; // the grain price, else the fertiliser cost
    const char *valores[2];
    const char *normal;
};
inline const CasoExtremo kCasosExtremos[] = { { "price-1e6", true, { "1000000", "1100000" }, "180" },
    { "cost-1e7", false, { "10000000", "11000000" }, "560" } };

} // namespace bench
