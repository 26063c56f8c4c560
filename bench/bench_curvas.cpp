// The curve lookup of a scenario on a curve table of the size the nuclei
// archives bring, and the points of one curve for the four charts. Prints the
// time per call; run by hand, never by ctest.
#include "charts/core/ModeloRespuesta.h"
#include "store/Database.h"
#include "store/Guion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int curvas = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50000;

    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath(QStringLiteral("bench.db"));
    QString guion = store::LeerTexto(QStringLiteral(SURCADOR_SCHEMA));
    guion += QStringLiteral("INSERT INTO Nucleos VALUES (1, 'Tres Arroyos', '');"
                            "INSERT INTO Cultivares VALUES (10, 'Baguette 10', '');");
    // A series has one row per soil horizon.
    for (int h = 0; h < 5; ++h)
        guion += QStringLiteral("INSERT INTO Series (SerieCodigo, SerieNombre) VALUES (100, 'Tandil');");
    guion += QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO Curvas (CurvaNucleo, CurvaCultivar, CurvaCondicionHidrica, CurvaSerie, CurvaCurva, "
        "CurvaValorA, CurvaValorB, CurvaValorC, curvafechasiembra) "
        "SELECT 'Núcleo ' || (i % 40), 'Cultivar ' || (i % 20), 'Húm.', 'Serie ' || (i % 100), 'P80', "
        "i, 1, -0.1, '15/06' FROM n;")
                 .arg(curvas);
    guion += QStringLiteral(
        "INSERT INTO Curvas (CurvaNucleo, CurvaCultivar, CurvaCondicionHidrica, CurvaSerie, CurvaCurva, "
        "CurvaValorA, CurvaValorB, CurvaValorC, curvafechasiembra) VALUES "
        "('TRES ARROYOS', 'baguette 10', 'Húm.', 'Tándil', 'P80', 2500, 45, -0.18, '15/06'),"
        "('Tres Arroyos', 'Baguette 10', 'Húm.', 'Tandil', 'Prom.', 2000, 40, -0.15, '15/06'),"
        "('Tres Arroyos', 'Baguette 10', 'Húm.', 'Tandil', 'P20', 1500, 30, -0.1, '15/06');");
    store::EjecutarGuion(archivo, guion);

    store::Database db;
    db.setArchivo(archivo);
    db.conectar();

    charts::ClaveCurvas clave;
    clave.nucleoId = 1;
    clave.cultivarId = 10;
    clave.serieCodigo = 100;
    clave.condicionHidrica = 1;
    QTextStream salida(stdout);
    for (const QString &fecha : { QStringLiteral("15/06"), QString() }) {
        clave.fechaSiembra = fecha;
        const int vueltas = 10;
        qsizetype filas = 0;
        QElapsedTimer reloj;
        reloj.start();
        for (int v = 0; v < vueltas; ++v)
            filas += charts::ObtenerCurvas(db, clave).size();
        salida << "ObtenerCurvas, " << curvas << " curves, sowing date '" << fecha
               << "': " << double(reloj.nsecsElapsed()) / 1e6 / vueltas << " ms per lookup (" << filas / vueltas
               << " rows)\n";
    }

    const charts::FilaCurva curva { charts::kCurvaProm, 1000, 50, -0.2 };
    const int vueltas = 10000;
    QElapsedTimer reloj;
    reloj.start();
    qsizetype puntos = 0;
    for (int v = 0; v < vueltas; ++v)
        puntos += charts::PuntosRendimiento(0.9, curva).size() + charts::PuntosIncremento(0.9, curva).size()
            + charts::PuntosIngresoMarginal(0.9, curva, 200).size()
            + charts::PuntosMargenReferencia(0.9, curva, 200, 1086.96, 40.0).size();
    salida << "Points of one curve for the four measures: " << double(reloj.nsecsElapsed()) / 1e3 / vueltas << " us ("
           << puntos / vueltas << " points)\n";
    return 0;
}
