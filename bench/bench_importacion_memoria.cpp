// The memory the nuclei import takes on hostile archives: the program's peak
// resident size, and the Access reader's, each case in a fresh process (the
// peak of a process only grows). The cases: a healthy archive of 100,000
// curves; an archive of 3 million nearly empty rows; an Access reader that
// grows without end (as libmdb on some damaged files), one that floods rows,
// and one that trickles a byte at a time. The readers are this very program,
// started as the import starts surcador-lector-mdb. Prints each figure with
// its target; run by hand, never by ctest.
//
//   bench_importacion_memoria            every case
//   bench_importacion_memoria CASO       one case, in this process

#include "Medir.h"
#include "TablasDeNucleos.h"
#include "store/Database.h"
#include "store/Estado.h"
#include "store/Guion.h"
#include "store/ImportacionNucleos.h"
#include "store/LectorMdb.h"
#include "store/LectorNucleos.h"

#include <QCoreApplication>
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

bool Zip(const QString &archivo, const QByteArray &bytes)
{
    int codigo = 0;
    zip_t *zip = zip_open(QFile::encodeName(archivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    if (!zip)
        return false;
    zip_source_t *fuente = zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    if (!fuente || zip_file_add(zip, "nucleos.mdb", fuente, 0) < 0) {
        zip_source_free(fuente);
        zip_discard(zip);
        return false;
    }
    return zip_close(zip) == 0;
}

QByteArray Sqlite(const QString &carpeta, const QString &sql)
{
    const QString ruta = carpeta + QStringLiteral("/fuente.db");
    QFile::remove(ruta);
    store::EjecutarGuion(ruta, sql);
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A file that bears the Jet signature and is otherwise blank: the import
// hands it to the reader program, here one of the stand-ins.
QByteArray Jet(qint64 bytes)
{
    QByteArray contenido(bytes, '\0');
    contenido.replace(0, 19, QByteArray("\0\x01\0\0Standard Jet DB", 19));
    return contenido;
}

// ---------------------------------------------------------------- one case

double MiB(long kib)
{
    return kib / 1024.0;
}

int Caso(const QString &caso)
{
    QTemporaryDir carpeta;
    const QString almacen = carpeta.filePath(QStringLiteral("surcador2.db"));
    store::EjecutarGuion(almacen, store::LeerTexto(QStringLiteral(SURCADOR_SCHEMA)));
    QByteArray mdb;
    store::ControlLectura control;
    if (caso == QLatin1String("sano")) {
        mdb = Sqlite(carpeta.path(), kEsquema + CurvasSanas(100000));
    } else if (caso == QLatin1String("vacias")) {
        mdb = Sqlite(carpeta.path(), kEsquema + FilasVacias(3000000));
    } else {
        mdb = Jet(4 << 20);
        control.programa = QCoreApplication::applicationFilePath();
        qputenv(kLector, caso.toLatin1());
    }
    const QString dat = carpeta.filePath(QStringLiteral("nucleos.dat"));
    Zip(dat, mdb);
    mdb.clear();
    mdb.squeeze();

    store::Database db;
    db.setArchivo(almacen);
    db.conectar();
    QElapsedTimer reloj;
    reloj.start();
    QString resultado = QStringLiteral("imported");
    try {
        store::ImportarNucleos(db, dat, carpeta.path(), {}, control);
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

} // namespace

int main(int argc, char **argv)
{
    if (const QByteArray modo = qgetenv(kLector); !modo.isEmpty())
        return LectorSimulado(modo);
    QCoreApplication app(argc, argv);
    if (argc > 1)
        return Caso(QString::fromLocal8Bit(argv[1]));

    const struct {
        const char *caso;
        const char *que;
    } casos[] = {
        { "sano", "Healthy archive of 100,000 curves (SQLite)" },
        { "vacias", "Archive of 3 million nearly empty rows (SQLite)" },
        { "crece", "Access reader that grows without end" },
        { "inunda", "Access reader that floods rows" },
        { "gotea", "Access reader that trickles a byte every 0.5 s" },
    };
    std::printf("Reader's address-space cap: %.0f MiB\n", store::MemoriaMaximaLector() / 1048576.0);
    bool cumplido = true;
    for (const auto &c : casos) {
        QProcess proceso;
        proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proceso.start(QCoreApplication::applicationFilePath(), { QLatin1String(c.caso) });
        proceso.waitForFinished(-1);
        const QList<QByteArray> partes = proceso.readAllStandardOutput().trimmed().split(' ');
        if (partes.size() < 5) {
            std::printf("%s: the case did not finish\n", c.que);
            cumplido = false;
            continue;
        }
        const QByteArray resultado = partes.mid(4).join(' ');
        std::printf("%s: archive %.1f MB, %.1f s, %s\n", c.que, partes[3].toDouble() / 1e6, partes[2].toDouble() / 1000,
            resultado.left(160).constData());
        cumplido
            &= bench::Informar("  program's peak resident size", MiB(partes[0].toLong()), "MiB", "<", kObjetivoMiB);
        if (partes[1].toLong() > 0)
            std::printf("  reader's peak resident size: %.1f MiB\n", MiB(partes[1].toLong()));
    }
    return cumplido ? 0 : 1;
}
