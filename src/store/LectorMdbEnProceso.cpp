// The import's side of the Access reader: the reader program started per
// table, its rows taken as they come through the pipe, and the bounds that
// end it when a damaged file sends libmdb astray.

#include "LectorMdb.h"

#include "Error.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QScopeGuard>
#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define SURCADOR_CON_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SURCADOR_CON_ASAN 1
#endif
#endif

namespace store {

qint64 MemoriaMaximaLector()
{
#ifdef SURCADOR_CON_ASAN
    return 0;
#else
    return 256LL << 20;
#endif
}

namespace lector {

namespace {

// Runs in the reader's process between fork and exec: system calls only.
void PrepararProcesoLector(pid_t programa, qint64 memoria)
{
    // The reader ends with the program, however the program ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != programa)
        _exit(127); // the program ended before the line above
    if (memoria > 0) {
        const rlimit limite { rlim_t(memoria), rlim_t(memoria) };
        setrlimit(RLIMIT_AS, &limite);
    }
    // A reader that a damaged file makes crash leaves no core file behind.
    const rlimit sinVolcado { 0, 0 };
    setrlimit(RLIMIT_CORE, &sinVolcado);
}

// What is taken from the pipe at a time: the rows of one piece are stored
// before the next is read, and the reader waits on a full pipe meanwhile.
constexpr qint64 kPedazo = 256 << 10;

class LectorMdbEnProceso : public LectorNucleos {
public:
    LectorMdbEnProceso(const QString &archivo, const ControlLectura &control)
        : m_archivo(archivo), m_nombre(control.nombre), m_control(control)
    {
        if (m_control.programa.isEmpty())
            m_control.programa = ProgramaLectorMdb();
        const qint64 bytes = QFileInfo(archivo).size();
        // Every row of an Access table takes at least five bytes of its
        // page (its place in the page's row list and its column count and
        // null flags): a reader that gives more rows than half the file's
        // bytes is going round in circles.
        m_maximoFilas = qMax<qint64>(bytes / 2, 1024);
        m_plazoMs = m_control.plazoBaseMs + qint64(m_control.plazoPorMiBMs) * ((bytes + (1 << 20) - 1) >> 20);
    }

    QString nombre() const override { return m_nombre; }

    void recorrerTabla(const QString &tabla, const QStringList &columnas, const CadaFila &cadaFila) override
    {
        QProcess proceso;
        proceso.setProgram(m_control.programa);
        proceso.setArguments(QStringList { m_archivo, tabla } + columnas);
        // libmdb complains on stderr about damaged pages, at times without end.
        proceso.setStandardErrorFile(QProcess::nullDevice());
        const pid_t programa = getpid();
        const qint64 memoria = MemoriaMaximaLector();
        proceso.setChildProcessModifier([programa, memoria] { PrepararProcesoLector(programa, memoria); });
        proceso.start(QIODevice::ReadOnly);
        if (!proceso.waitForStarted(10000))
            throw ErrorBD(QStringLiteral("No se pudo iniciar el lector de archivos de Access (%1): %2")
                              .arg(QDir::toNativeSeparators(m_control.programa), proceso.errorString()));
        // From here on the process is ended whenever this ends, an error in
        // storing a row included.
        const auto terminar = qScopeGuard([&proceso] {
            if (proceso.state() != QProcess::NotRunning) {
                proceso.kill();
                proceso.waitForFinished(5000);
            }
        });

        const QString dano = QStringLiteral("La lectura de la tabla %1 de %2 se interrumpió; el archivo parece dañado.")
                                 .arg(tabla, m_nombre);
        LectorRegistros registros;
        Crudos crudos;
        QVariantList fila;
        qint64 filas = 0;
        QElapsedTimer sinAvance;
        sinAvance.start();
        // The reader's own time: what is spent here storing the rows it sent
        // (while it waits on a full pipe) is not counted against it.
        QElapsedTimer total;
        total.start();
        qint64 almacenandoMs = 0;
        for (;;) {
            // Told before reading: a process found ended has left all it wrote to be read.
            const bool termino = proceso.state() == QProcess::NotRunning;
            if (!termino)
                proceso.waitForReadyRead(25);
            const QByteArray nuevo = proceso.read(kPedazo);
            if (!nuevo.isEmpty()) {
                registros.agregar(nuevo);
                sinAvance.restart();
            }
            TipoRegistro tipo;
            QByteArray contenido;
            QElapsedTimer almacenando;
            almacenando.start();
            while (registros.siguiente(tipo, contenido, dano)) {
                if (tipo == TipoRegistro::Fin)
                    return;
                if (tipo == TipoRegistro::Error) {
                    if (contenido.isEmpty())
                        throw ErrorBD(dano);
                    throw ErrorBD(TextoFalloMdb(
                        FalloMdb(quint8(contenido[0])), QString::fromUtf8(contenido.mid(1)), tabla, m_nombre));
                }
                if (!DecodificarFila(contenido, columnas.size(), crudos))
                    throw ErrorBD(dano);
                if (++filas > m_maximoFilas)
                    throw ErrorBD(QStringLiteral("La tabla %1 de %2 no termina: da más filas de las que el archivo "
                                                 "puede guardar. El archivo parece dañado.")
                                      .arg(tabla, m_nombre));
                FilaDeMdb(crudos, columnas, filas, tabla, m_nombre, fila);
                cadaFila(fila);
                if (filas % 1024 == 0)
                    SeguirOCancelar(m_control.seguir);
            }
            almacenandoMs += almacenando.elapsed();
            if (termino && nuevo.isEmpty()) {
                if (proceso.exitStatus() != QProcess::NormalExit)
                    throw ErrorBD(
                        QStringLiteral("El lector de archivos de Access se detuvo de forma anormal al leer la tabla "
                                       "%1 de %2: el archivo parece dañado.")
                            .arg(tabla, m_nombre));
                throw ErrorBD(dano);
            }
            SeguirOCancelar(m_control.seguir);
            if (sinAvance.elapsed() > m_control.sinAvanceMs)
                throw ErrorBD(QStringLiteral("La lectura de la tabla %1 de %2 no avanzó en %3 segundos y se detuvo: "
                                             "el archivo parece dañado.")
                                  .arg(tabla, m_nombre, QLocale().toString(m_control.sinAvanceMs / 1000.0)));
            // However little a damaged file makes the reader send, and however
            // often, it ends here.
            if (total.elapsed() - almacenandoMs > m_plazoMs)
                throw ErrorBD(QStringLiteral("La lectura de la tabla %1 de %2 no terminó en %3 segundos y se detuvo: "
                                             "el archivo parece dañado.")
                                  .arg(tabla, m_nombre, QLocale().toString(m_plazoMs / 1000.0)));
        }
    }

private:
    QString m_archivo;
    QString m_nombre;
    ControlLectura m_control;
    qint64 m_maximoFilas = 0;
    qint64 m_plazoMs = 0;
};

} // namespace

std::unique_ptr<LectorNucleos> AbrirLectorMdbEnProceso(const QString &archivo, const ControlLectura &control)
{
    return std::make_unique<LectorMdbEnProceso>(archivo, control);
}

} // namespace lector
} // namespace store
