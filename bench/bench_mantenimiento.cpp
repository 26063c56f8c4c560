// The maintenance commands at the sizes users reach: a backup of 10,000
// analyses with 3 scenarios each, the adding and the replacing restore of
// that archive, and a nuclei import of 100,000 curves. Prints each time with
// its target; run by hand, never by ctest.
#include "TablasDeNucleos.h"
#include "store/Database.h"
#include "store/Estado.h"
#include "store/Guion.h"
#include "store/ImportacionNucleos.h"
#include "store/Respaldo.h"
#include "store/Restauracion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <zip.h>

namespace {

// One stream over standard output for every report; Informar flushes it after each line, so each
// figure shows as soon as its step ends.
QTextStream salida(stdout);

void Informar(const char *que, qint64 ms, double objetivoMs, const QString &nota = {})
{
    // A time equal to the target counts as met. The note goes straight after the closing
    // parenthesis, so a caller that passes one supplies its own leading separator, as the adding
    // restore does with ", ".
    salida << que << ": " << ms << " ms (target <= " << objetivoMs << " ms" << (ms <= objetivoMs ? ", met" : ", MISSED")
           << ")" << nota << "\n";
    salida.flush();
}

// Analyses with their texts, settings and results filled in as the chart
// window leaves them, and three scenarios each with their curves.
QString DatosUsuario(int analisis)
{
    // Each recursive counter makes one row per value of i. Analyses take the IDs 1 to %1. The %2 =
    // 3 × %1 scenarios go three to each analysis through 1 + (i - 1) / 3, so i = 1, 2 and 3 belong
    // to analysis 1 and i = 4 to analysis 2; (i - 1) % 3 gives each its index 0 to 2. For the
    // default 10,000 analyses that makes 30,000 scenarios.
    return QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO Analisis (AnalisisID, AnalisisNombre, AnalisisObservaciones, AnalisisTituloGrafico, "
        "AnalisisTituloEjeX, AnalisisTituloEjeY, AnalisisGraficoMinimoEjeX, AnalisisGraficoMaximoEjeX, "
        "AnalisisFertilizanteID, AnalisisCostoFertTn, AnalisisNDispRef, AnalisisNDispRefNitratos0020, "
        "AnalisisNDispRefDensidad0020, AnalisisColor, AnalisisMinimoGrano, AnalisisMaximoGrano) "
        "SELECT i, 'Análisis ' || i, 'Lote ' || i || ' del campo \"La Esperanza\"' || char(13, 10) || 'Siembra "
        "directa; antecesor soja.', 'Respuesta a N', 'N disponible (kg/ha)', 'Rendimiento (kg/ha)', 40, 190, "
        "1 + i % 5, 650.5 + i / 7.0, 62.5, 12.25, 1.2, 16777215, -20, 20 FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
        "INSERT INTO Escenarios (EscenarioAnalisisID, EscenarioNombre, EscenarioNucleoID, EscenarioCultivarID, "
        "EscenarioToposecuenciaID, EscenarioPosicionEnTopo, EscenarioSerieCodigo, EscenarioCondicionHidrica, "
        "EscenarioModEnfermedad, EscenarioModFosforo, EscenarioModAzufre, EscenarioP80, EscenarioProm, "
        "EscenarioP20, EscenarioIncremento, EscenarioMargen, EscenarioIndice, EscenarioP80ValorA, "
        "EscenarioP80ValorB, EscenarioP80ValorC, EscenarioPromValorA, EscenarioPromValorB, EscenarioPromValorc, "
        "EscenarioP20ValorA, EscenarioP20ValorB, EscenarioP20Valorc, EscenarioP80Funcion, EscenarioPromFuncion, "
        "EscenarioP20Funcion, EscenarioColor) "
        "SELECT 1 + (i - 1) / 3, 'Escenario ' || (1 + (i - 1) % 3), 2, 5, 30, 1, 104, 1 + i % 3, 0, 1, 1, 1, 1, "
        "1, 0, 0, (i - 1) % 3, 2500.25, 12.5, -0.05, 2400, 11, -0.045, 2300, 10, -0.04, "
        "'y = 2500,25 + 12,5x - 0,05x²', 'y = 2400 + 11x - 0,045x²', 'y = 2300 + 10x - 0,04x²', 255 FROM n;"
        "INSERT INTO Estado (AnalisisId, PrecioTrigo, RegionId) VALUES (17, 180.5, 2);")
        .arg(analisis)
        .arg(analisis * 3);
}

QString NucleosConCurvas(int curvas)
{
    // Adds to the nuclei tables two nuclei, fixed sets of series, topo-sequences and map units,
    // and %1 curves whose kind cycles P80, Prom. and P20 with i % 3.
    return QLatin1String(bench::kTablasDeNucleos)
        + QStringLiteral(R"sql(
INSERT INTO Nucleos VALUES (1, 'Tres Arroyos', 'tres350'), (2, 'Balcarce', 'balcarce350');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)
INSERT INTO Series SELECT i, 100 + i / 4, 'Serie ' || (i / 4), 'Argiudol típico', i % 4, 'Ap', 18.5, 10, 25.25,
  64.75, 6.1, 3.4 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
INSERT INTO Curvas SELECT i, 'Núcleo ' || (i % 40), 'Cultivar ' || (i % 20), 'Húm.', 'Serie ' || (i % 100),
  CASE i % 3 WHEN 0 THEN 'P80' WHEN 1 THEN 'Prom.' ELSE 'P20' END, 1500.5 + i % 1000, 30.25, -0.1 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)
INSERT INTO SeriesXToposecuencia SELECT i, i / 5, i % 5, 100 + i / 3 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)
INSERT INTO Toposecuencias SELECT i, 1 + i % 2, 'Loma ' || i, 'topo' || i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)
INSERT INTO UnidadesCartograficas SELECT i, i / 5, 'Ra' || i, 'Loma plana', 'Ramallo', 70, 'Loma', 'Ninguna' FROM n;
)sql")
              .arg(curvas);
}

// Writes the bytes as the single entry nombre of a new zip at archivo, truncating any file already
// there; returns false if opening, adding or closing fails.
bool Zip(const QString &archivo, const QString &nombre, const QByteArray &bytes)
{
    int codigo = 0;
    zip_t *zip = zip_open(QFile::encodeName(archivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    if (!zip)
        return false;
    // With 0 as the last argument libzip does not free the buffer and reads it only at zip_close,
    // so the bytes must stay alive until the close below.
    zip_source_t *fuente = zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    if (!fuente || zip_file_add(zip, nombre.toUtf8().constData(), fuente, 0) < 0) {
        // A source that could not be added still belongs to this code, and discarding the archive
        // leaves no half-written file.
        zip_source_free(fuente);
        zip_discard(zip);
        return false;
    }
    return zip_close(zip) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A missing argument gives the default, while text that is not a number gives 0.
    const int analisis = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const int curvas = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 100000;

    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath(QStringLiteral("surcador2.db"));
    // The schema and the generated rows run as one script into a fresh file in the temporary
    // folder, which goes away when carpeta is destroyed.
    store::EjecutarGuion(archivo, store::LeerTexto(QStringLiteral(SURCADOR_SCHEMA)) + DatosUsuario(analisis));
    store::Database db;
    db.setArchivo(archivo);
    db.conectar();
    store::Estado estado(db);
    estado.open();

    const QString zip = carpeta.filePath(QStringLiteral("respaldo.zip"));
    QElapsedTimer reloj;
    reloj.start();
    store::GuardarRespaldo(db, zip);
    Informar(
        qPrintable(QStringLiteral("Backup of %1 analyses, 3 scenarios each").arg(analisis)), reloj.elapsed(), 2500);

    reloj.restart();
    // It restores the archive just written, and its time becomes the baseline for the adding
    // restore's target.
    const store::ResultadoRestauracion reemplazo = store::RestaurarReemplazando(db, estado, zip);
    const qint64 msReemplazo = reloj.elapsed();
    Informar("Replacing restore of that archive", msReemplazo, 3900, reemplazo.completa ? QString() : reemplazo.error);

    reloj.restart();
    const store::ResultadoRestauracion agregado = store::RestaurarAgregando(db, estado, zip);
    const qint64 msAgregado = reloj.elapsed();
    // The target is the smaller of 8,300 ms and 1.5 times the replacing restore's time. With 3,000
    // ms and 4,200 ms it is 4,500 ms and the note reads ", 1.40x the replacing one, target <=
    // 1.5x". The qMax keeps the ratio from dividing by zero when the replacing restore took 0 ms.
    Informar("Adding restore of that archive (beside the stored ones)", msAgregado, qMin(8300.0, 1.5 * msReemplazo),
        QStringLiteral(", %1x the replacing one, target <= 1.5x%2")
            .arg(double(msAgregado) / qMax<qint64>(msReemplazo, 1), 0, 'f', 2)
            .arg(agregado.completa ? QString() : QStringLiteral("; ") + agregado.error));

    // The nuclei source is built as a database file, read back whole and zipped as the entry
    // nucleos.mdb into nucleos.dat; none of this is timed, only the import.
    const QString mdb = carpeta.filePath(QStringLiteral("fuente.mdb"));
    store::EjecutarGuion(mdb, NucleosConCurvas(curvas));
    QFile f(mdb);
    f.open(QIODevice::ReadOnly);
    const QString dat = carpeta.filePath(QStringLiteral("nucleos.dat"));
    Zip(dat, QStringLiteral("nucleos.mdb"), f.readAll());
    reloj.restart();
    store::ImportarNucleos(db, dat, carpeta.path());
    Informar(qPrintable(QStringLiteral("Nuclei import of %1 curves").arg(curvas)), reloj.elapsed(), 1000);
    return 0;
}
