#include "ReemplazarArchivo.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace store {

bool ReemplazarArchivo(const QString &temporal, const QString &destino, QString *motivo)
{
    // Whoever made the file readable to others, or not, still wants it so.
    if (QFileInfo(destino).isFile())
        QFile::setPermissions(temporal, QFile::permissions(destino));
    if (std::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(destino).constData()) == 0)
        return true;
    const int error = errno;
    QFile::remove(temporal);
    if (motivo)
        *motivo = QString::fromLocal8Bit(std::strerror(error));
    return false;
}

} // namespace store
