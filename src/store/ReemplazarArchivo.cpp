/*
 * Replaces a file with a finished temporary through one rename, after following symbolic links so
 * that the link itself stays a link. When rename fails with EXDEV, the two paths lie on different
 * file systems: the temporary is copied through ArchivoSalida beside the target, and that copy is
 * renamed instead. Every failing path removes the temporary and leaves a reason in *motivo when
 * one is asked for.
 */
#include "ReemplazarArchivo.h"

#include "ArchivoSalida.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <cstdio>

namespace store {

namespace {

bool Renombrar(const QString &desde, const QString &hasta)
{
    // std::rename leaves errno set on failure, which ReemplazarArchivo reads to tell EXDEV apart
    // from other errors.
    return std::rename(QFile::encodeName(desde).constData(), QFile::encodeName(hasta).constData()) == 0;
}

// A copy of temporal beside destino, written whole and forced to the disk.
QString CopiaAlLado(const QString &temporal, const QString &destino)
{
    const QString copia = TemporalAlLado(destino);
    QFile origen(temporal);
    if (!origen.open(QIODevice::ReadOnly))
        throw ErrorArchivo(origen.errorString(), origen.errorString());
    ArchivoSalida salida(copia, destino);
    char bloque[65536];
    qint64 leidos;
    while ((leidos = origen.read(bloque, sizeof bloque)) > 0)
        salida.escribir(bloque, leidos);
    if (leidos < 0)
        throw ErrorArchivo(origen.errorString(), origen.errorString());
    salida.cerrar();
    QFile::setPermissions(copia, QFile::permissions(temporal));
    return copia;
}

} // namespace

QString TemporalAlLado(const QString &archivo)
{
    const QFileInfo info(archivo);
    // Id128 gives 32 hex digits without braces or dashes; the first 12 go into the name, as in
    // "/dir/.datos.csv.<12 hex digits>.tmp".
    return info.absoluteDir().filePath(
        QStringLiteral(".%1.%2.tmp").arg(info.fileName(), QUuid::createUuid().toString(QUuid::Id128).left(12)));
}

QString DestinoReal(const QString &destino)
{
    QString ruta = QFileInfo(destino).absoluteFilePath();
    // As many links as the system itself follows; a loop of them names no file.
    for (int i = 0; i < 40; ++i) {
        const QFileInfo info(ruta);
        if (!info.isSymLink())
            return ruta;
        ruta = info.symLinkTarget();
    }
    // After forty links without reaching a file, destino's own absolute path is returned,
    // unresolved.
    return QFileInfo(destino).absoluteFilePath();
}

bool ReemplazarArchivo(const QString &temporal, const QString &destino, QString *motivo)
{
    const QString real = DestinoReal(destino);
    // Whoever made the file readable to others, or not, still wants it so.
    if (QFileInfo(real).isFile())
        QFile::setPermissions(temporal, QFile::permissions(real));
    if (Renombrar(temporal, real))
        return true;
    // Saved at once, because the calls that follow may overwrite errno.
    int error = errno;
    if (error == EXDEV) {
        try {
            const QString copia = CopiaAlLado(temporal, real);
            if (Renombrar(copia, real)) {
                QFile::remove(temporal);
                return true;
            }
            error = errno;
            QFile::remove(copia);
        } catch (const ErrorArchivo &e) {
            QFile::remove(temporal);
            if (motivo)
                *motivo = e.motivo();
            return false;
        }
    }
    // Reached on any error other than EXDEV, and also when the rename of the copy failed.
    QFile::remove(temporal);
    if (motivo)
        *motivo = TextoErrorSistema(error);
    return false;
}

} // namespace store
