// The memory the nuclei import takes on hostile archives: the program's peak
// resident size, and the Access reader's, each case in a fresh process (the
// peak of a process only grows), its archive made beforehand by another
// process, so that making it weighs nothing in the figure. The cases: a
// healthy archive of 100,000 curves; an archive of 3 million nearly empty
// rows; one whose nucleus name is 100 MB of text, and one of 200 MB; one whose
// catalogue holds 12 MB of view definitions; one whose header asks SQLite for
// a page cache larger than the file, with 400 MB of text in a column before
// the ones read; an Access reader that grows without end (as libmdb on some
// damaged files), one that floods rows, and one that trickles a byte at a
// time. The readers are this very program, started as the import starts
// surcador-lector-mdb. Prints each figure with its target; run by hand,
// never by ctest.
//
//   bench_importacion_memoria                    every case
//   bench_importacion_memoria CASO...            the cases named
//   bench_importacion_memoria --preparar CASO CARPETA, --medir CASO CARPETA
//                                                the two halves of a case

#include "Medir.h"
#include "TablasDeNucleos.h"
#include "store/Database.h"
#include "store/Estado.h"
#include "store/Guion.h"
#include "store/ImportacionNucleos.h"
#include "store/LectorMdb.h"
#include "store/LectorNucleos.h"
#include "store/NumerosEnPantalla.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace {

// Set for the reader processes: which stand-in this program plays.
constexpr char kLector[] = "BENCH_IMPORTACION_LECTOR";

constexpr double kObjetivoMiB = 300;

// ---------------------------------------------------------------- stand-in readers

void Escribir(const QByteArray &bytes)
{
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()))
        std::exit(3); // the import has gone away
    std::fflush(stdout);
}

int LectorSimulado(const QByteArray &modo)
{
    using namespace store::lector;
    if (modo == "crece") {
        // Allocates and touches 80 MB a second and sends nothing.
        std::vector<std::unique_ptr<char[]>> bloques;
        for (;;) {
            bloques.emplace_back(new char[8 << 20]);
            std::memset(bloques.back().get(), 1, 8 << 20);
            usleep(100000);
        }
    }
    if (modo == "inunda") {
        // Rows of Nucleos without end, each with its own key, as fast as the pipe takes them.
        QByteArray lote;
        for (qint64 id = 1;; ++id) {
            AgregarFila(lote,
                { { ClaseValor::Entero, QByteArray::number(id) }, { ClaseValor::Texto, "Núcleo de prueba" },
                    { ClaseValor::Texto, "nucleo350" } });
            if (lote.size() >= (64 << 10)) {
                Escribir(lote);
                lote.clear();
            }
        }
    }
    if (modo == "gotea") {
        // A record begun, then one byte every half second.
        Escribir(QByteArray("\x01\xff\xff\xff\x00", 5));
        for (;;) {
            Escribir("x");
            usleep(500000);
        }
    }
    return 2;
}

// ---------------------------------------------------------------- archives

const QString kEsquema = QLatin1String(bench::kTablasDeNucleos) + QStringLiteral(R"sql(
INSERT INTO Nucleos VALUES (1, 'Tres Arroyos', 'tres350');
)sql");

QString CurvasSanas(int curvas)
{
    return QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO Curvas SELECT i, 'Núcleo ' || (i % 40), 'Cultivar ' || (i % 20), 'Húm.', 'Serie ' || (i % 100), "
        "CASE i % 3 WHEN 0 THEN 'P80' WHEN 1 THEN 'Prom.' ELSE 'P20' END, 1500.5 + i % 1000, 30.25, -0.1 FROM n;")
        .arg(curvas);
}

// Rows with their key and nothing else: the least a row can take in the
// archive, the most it costs a reader that holds it.
QString FilasVacias(int filas)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                          "INSERT INTO Curvas (CurvaID) SELECT i FROM n;")
        .arg(filas);
}

// One nucleus whose name is that many megabytes of hexadecimal digits: text
// that compresses to half, as the user's archive did, well within the
// archive's limits.
QString NombreDeMegas(int megas)
{
    return QLatin1String(bench::kTablasDeNucleos)
        + QStringLiteral("INSERT INTO Nucleos VALUES (1, hex(randomblob(%1)), 'tres350');").arg(megas * 500000);
}

// Twelve views, each a list of 500,000 one-digit numbers, written straight
// into the catalogue: SQLite parses every definition when it opens the file,
// and keeps each as a tree some forty times the size of its text.
QString CatalogoEnorme()
{
    return kEsquema + QStringLiteral(R"sql(
PRAGMA writable_schema = ON;
WITH RECURSIVE v(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM v WHERE i < 12),
  n(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM n WHERE j < 500000)
INSERT INTO sqlite_master SELECT 'view', 'v' || i, 'v' || i, 0,
  'CREATE VIEW v' || i || ' AS SELECT 1 FROM Nucleos WHERE NucleoID IN ('
  || (SELECT group_concat(abs(random()) % 10) FROM n) || ')' FROM v;
PRAGMA writable_schema = OFF;
)sql");
}

// The header asks for a page cache of 4 GB, and every Nucleos row keeps a
// megabyte of text before the columns read, which SQLite walks through to
// reach them: 400 MB of pages pass through the cache.
QString CacheSinLimite()
{
    QString tablas = QLatin1String(bench::kTablasDeNucleos);
    tablas.replace(QStringLiteral("CREATE TABLE Nucleos (NucleoID"),
        QStringLiteral("CREATE TABLE Nucleos (Relleno TEXT, NucleoID"));
    return QStringLiteral("PRAGMA default_cache_size = 1000000;") + tablas + QStringLiteral(R"sql(
WITH RECURSIVE f(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM f WHERE i < 400),
  p(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM p WHERE j < 20000)
INSERT INTO Nucleos SELECT
  (SELECT group_concat(printf('%05d', abs(random()) % 100000) || '.............................................', '')
     FROM p), i, 'Núcleo ' || i, 'n350' FROM f;
)sql");
}

// Zips the file as the archive's nucleos.mdb, reading it from the disk.
bool Zip(const QString &archivo, const QString &mdb)
{
    int codigo = 0;
    zip_t *zip = zip_open(QFile::encodeName(archivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    if (!zip)
        return false;
    zip_source_t *fuente = zip_source_file(zip, QFile::encodeName(mdb).constData(), 0, -1);
    if (!fuente || zip_file_add(zip, "nucleos.mdb", fuente, 0) < 0) {
        zip_source_free(fuente);
        zip_discard(zip);
        return false;
    }
    return zip_close(zip) == 0;
}

// A file that bears the Jet signature and is otherwise blank: the import
// hands it to the reader program, here one of the stand-ins.
void Jet(const QString &ruta, qint64 bytes)
{
    QByteArray contenido(bytes, '\0');
    contenido.replace(0, 19, QByteArray("\0\x01\0\0Standard Jet DB", 19));
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(contenido);
}

// ---------------------------------------------------------------- one case

struct Caso {
    const char *nombre;
    const char *que;
    QString (*guion)(); // the SQLite file's; none: an Access stand-in reader
};

const Caso kCasos[] = {
    { "sano", "Healthy archive of 100,000 curves (SQLite)", [] { return kEsquema + CurvasSanas(100000); } },
    { "vacias", "Archive of 3 million nearly empty rows (SQLite)", [] { return kEsquema + FilasVacias(3000000); } },
    { "texto100", "A nucleus name of 100 MB (SQLite)", [] { return NombreDeMegas(100); } },
    { "texto200", "A nucleus name of 200 MB (SQLite)", [] { return NombreDeMegas(200); } },
    { "catalogo", "A catalogue of 12 MB of view definitions (SQLite)", CatalogoEnorme },
    { "cache", "A 4 GB page cache asked for, 400 MB walked through (SQLite)", CacheSinLimite },
    { "crece", "Access reader that grows without end", nullptr },
    { "inunda", "Access reader that floods rows", nullptr },
    { "gotea", "Access reader that trickles a byte every 0.5 s", nullptr },
};

const Caso *BuscarCaso(const QString &nombre)
{
    for (const Caso &c : kCasos)
        if (nombre == QLatin1String(c.nombre))
            return &c;
    return nullptr;
}

// Makes the store and the archive nucleos.dat of the case in carpeta.
int Preparar(const Caso &caso, const QString &carpeta)
{
    const QDir dir(carpeta);
    store::EjecutarGuion(
        dir.filePath(QStringLiteral("surcador2.db")), store::LeerTexto(QStringLiteral(SURCADOR_SCHEMA)));
    const QString mdb = dir.filePath(QStringLiteral("fuente.mdb"));
    if (caso.guion)
        store::EjecutarGuion(mdb, caso.guion());
    else
        Jet(mdb, 4 << 20);
    const bool hecho = Zip(dir.filePath(QStringLiteral("nucleos.dat")), mdb);
    QFile::remove(mdb);
    return hecho ? 0 : 1;
}

double MiB(long kib)
{
    return kib / 1024.0;
}

// Imports the case's archive, then prints the peaks of this process and of
// its readers (KiB), the time (ms), the archive's size and the outcome.
int Medir(const Caso &caso, const QString &carpeta)
{
    const QDir dir(carpeta);
    store::ControlLectura control;
    if (!caso.guion) {
        control.programa = QCoreApplication::applicationFilePath();
        qputenv(kLector, caso.nombre);
    }
    const QString dat = dir.filePath(QStringLiteral("nucleos.dat"));
    store::Database db;
    db.setArchivo(dir.filePath(QStringLiteral("surcador2.db")));
    db.conectar();
    QElapsedTimer reloj;
    reloj.start();
    QString resultado = QStringLiteral("imported");
    try {
        store::ImportarNucleos(db, dat, carpeta, {}, control);
    } catch (const store::ErrorBD &e) {
        resultado = e.texto();
    }
    const qint64 ms = reloj.elapsed();
    rusage propio {};
    rusage hijos {};
    getrusage(RUSAGE_SELF, &propio);
    getrusage(RUSAGE_CHILDREN, &hijos);
    std::printf("%ld %ld %lld %lld %s\n", propio.ru_maxrss, hijos.ru_maxrss, static_cast<long long>(ms),
        static_cast<long long>(QFileInfo(dat).size()), resultado.simplified().toUtf8().constData());
    return 0;
}

// Both halves of the case, each in a process of its own; false when the
// target is not met.
bool Correr(const Caso &caso)
{
    QTemporaryDir carpeta;
    QProcess proceso;
    proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proceso.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--preparar"), QLatin1String(caso.nombre), carpeta.path() });
    proceso.waitForFinished(-1);
    if (proceso.exitStatus() != QProcess::NormalExit || proceso.exitCode() != 0) {
        std::printf("%s: the archive could not be made\n", caso.que);
        return false;
    }
    proceso.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--medir"), QLatin1String(caso.nombre), carpeta.path() });
    proceso.waitForFinished(-1);
    const QList<QByteArray> partes = proceso.readAllStandardOutput().trimmed().split(' ');
    if (partes.size() < 5) {
        std::printf("%s: the case did not finish\n", caso.que);
        return false;
    }
    const QByteArray resultado = partes.mid(4).join(' ');
    std::printf("%s: archive %.1f MB, %.1f s, %s\n", caso.que, partes[3].toDouble() / 1e6, partes[2].toDouble() / 1000,
        resultado.left(200).constData());
    const bool cumplido
        = bench::Informar("  program's peak resident size", MiB(partes[0].toLong()), "MiB", "<", kObjetivoMiB);
    if (partes[1].toLong() > 0)
        std::printf("  reader's peak resident size: %.1f MiB\n", MiB(partes[1].toLong()));
    return cumplido;
}

} // namespace

int main(int argc, char **argv)
{
    if (const QByteArray modo = qgetenv(kLector); !modo.isEmpty())
        return LectorSimulado(modo);
    QCoreApplication app(argc, argv);
    // The outcome reads as the program's message would.
    store::UsarLocaleDelPrograma();
    const QStringList argumentos = app.arguments().mid(1);
    if (argumentos.size() == 3 && argumentos[0].startsWith(QLatin1String("--"))) {
        const Caso *caso = BuscarCaso(argumentos[1]);
        if (!caso)
            return 2;
        return argumentos[0] == QLatin1String("--preparar") ? Preparar(*caso, argumentos[2])
                                                            : Medir(*caso, argumentos[2]);
    }

    std::printf("Reader's address-space cap: %.0f MiB\n", store::MemoriaMaximaLector() / 1048576.0);
    bool cumplido = true;
    for (const Caso &c : kCasos) {
        if (!argumentos.isEmpty() && !argumentos.contains(QLatin1String(c.nombre)))
            continue;
        cumplido &= Correr(c);
    }
    return cumplido ? 0 : 1;
}
