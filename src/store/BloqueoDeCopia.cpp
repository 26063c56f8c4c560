#include "BloqueoDeCopia.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace store {

BloqueoDeCopia::~BloqueoDeCopia()
{
    soltar();
}

QString BloqueoDeCopia::ArchivoDeBloqueo(const QString &archivoBase)
{
    const QFileInfo info(archivoBase);
    const QString real = info.canonicalFilePath();
    return (real.isEmpty() ? info.absoluteFilePath() : real) + QStringLiteral(".bloqueo");
}

BloqueoDeCopia::Resultado BloqueoDeCopia::tomar(const QString &archivoBase)
{
    const QString archivo = ArchivoDeBloqueo(archivoBase);
    if (tomado() && archivo == m_archivo)
        return Resultado::Tomado;
    soltar();

    const QByteArray ruta = QFile::encodeName(archivo);
    int fd = ::open(ruta.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // A lock file made by another user may be readable only; a read is all
    // that flock needs.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(ruta.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Resultado::SinBloqueo;
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const bool otra = errno == EWOULDBLOCK;
        ::close(fd);
        return otra ? Resultado::OtraCopia : Resultado::SinBloqueo;
    }
    m_fd = fd;
    m_archivo = archivo;
    return Resultado::Tomado;
}

void BloqueoDeCopia::soltar()
{
    if (m_fd < 0)
        return;
    // Closing lets the lock go; the file stays for the next copy.
    ::close(m_fd);
    m_fd = -1;
    m_archivo.clear();
}

} // namespace store
