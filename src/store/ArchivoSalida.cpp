/*
 * Writes a new file through raw POSIX descriptors and turns every failure into an ErrorArchivo
 * whose sentence names the file and gives a Spanish reason from TextoErrorSistema. The constructor
 * creates the file, escribir pushes bytes until all are taken, and cerrar syncs and closes it. Any
 * failure on that path goes through fallar, which closes the file, removes it and throws. Only a
 * successful cerrar sets m_terminado; the destructor removes the file otherwise, so an exception
 * between making the file and closing it leaves nothing behind.
 */
#include "ArchivoSalida.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace store {

QString TextoErrorSistema(int codigo)
{
    switch (codigo) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("el disco está lleno");
    case EACCES:
    case EPERM:
        return QStringLiteral("no tiene permiso para escribir en esa carpeta");
    case EROFS:
        return QStringLiteral("la carpeta está en un disco de sólo lectura");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("la carpeta no existe");
    case EEXIST:
        return QStringLiteral("ya existe un archivo de ese nombre");
    case EISDIR:
    case ENOTEMPTY:
        return QStringLiteral("hay una carpeta de ese nombre");
    case EFBIG:
        return QStringLiteral("el archivo es más grande de lo que el disco admite");
    case EIO:
        return QStringLiteral("falló la escritura en el disco");
    case ENAMETOOLONG:
        return QStringLiteral("el nombre es demasiado largo");
    default:
        break;
    }
    // Codes outside the switch fall back to the system's own text, decoded from the local 8-bit
    // encoding.
    return QString::fromLocal8Bit(std::strerror(codigo));
}

namespace {

// The whole sentence and the reason alone, naming the file as the user knows it.
ErrorArchivo Fallo(const QString &nombre, const QString &accion, int codigo)
{
    const QString motivo = TextoErrorSistema(codigo);
    return ErrorArchivo(QStringLiteral("No se puede %1 el archivo \"%2\": %3.").arg(accion, nombre, motivo), motivo);
}

} // namespace

ArchivoSalida::ArchivoSalida(const QString &ruta, const QString &nombre)
    : m_ruta(ruta), m_nombre(QDir::toNativeSeparators(nombre.isEmpty() ? ruta : nombre))
{
    // O_EXCL makes an existing file fail with EEXIST, reported as "ya existe un archivo de ese
    // nombre"; the open is retried while a signal interrupts it.
    do
        m_fd = ::open(QFile::encodeName(ruta).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0)
        throw Fallo(m_nombre, QStringLiteral("crear"), errno);
}

ArchivoSalida::~ArchivoSalida()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_terminado)
        QFile::remove(m_ruta);
}

void ArchivoSalida::fallar(int codigo)
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Cleared so that the destructor, which still runs afterwards, does not close the descriptor
    // again.
    m_fd = -1;
    QFile::remove(m_ruta);
    throw Fallo(m_nombre, QStringLiteral("escribir"), codigo);
}

void ArchivoSalida::escribir(const char *datos, qint64 largo)
{
    while (largo > 0) {
        const ssize_t escritos = ::write(m_fd, datos, size_t(largo));
        if (escritos < 0) {
            if (errno == EINTR)
                continue;
            fallar(errno);
        }
        // A write that takes nothing cannot go on: the disk gave no error but no room.
        if (escritos == 0)
            fallar(ENOSPC);
        // A short write moves on past what was taken: of 100 bytes with 60 written, the next call
        // writes 40 from datos + 60.
        datos += escritos;
        largo -= escritos;
    }
}

void ArchivoSalida::cerrar()
{
    // A full disk may show only when the data reaches it.
    if (::fsync(m_fd) != 0 && errno != EINVAL)
        fallar(errno);
    const int fd = m_fd;
    // Cleared before closing, so that neither fallar nor the destructor closes this descriptor a
    // second time.
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        fallar(errno);
    m_terminado = true;
}

} // namespace store
