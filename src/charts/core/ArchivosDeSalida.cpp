/*
 * Helpers for the chart window's output files: they turn a user's text into a usable file name,
 * add an extension only once, and detect a read-only target and word the message shown when it is
 * not replaced.
 */
#include "ArchivosDeSalida.h"

#include <QFileInfo>

namespace charts {

QString NombreDeArchivo(const QString &texto, const QString &siVacio)
{
    static const QString kProhibidos = QStringLiteral("/\\:*?\"<>|");
    QString nombre;
    for (const QChar ch : texto)
        nombre.append(kProhibidos.contains(ch) || ch.category() == QChar::Other_Control ? QChar('_') : ch);
    // A leading dot hides the file; Windows drops trailing dots and blanks.
    while (!nombre.isEmpty() && (nombre.front() == QLatin1Char('.') || nombre.front().isSpace()))
        nombre.remove(0, 1);
    while (!nombre.isEmpty() && (nombre.back() == QLatin1Char('.') || nombre.back().isSpace()))
        nombre.chop(1);
    // File systems hold 255 bytes a name; room is left for an extension.
    while (nombre.toUtf8().size() > 200) {
        nombre.chop(1);
        // Chopping one UTF-16 unit at a time can leave the first half of a surrogate pair, so that
        // half goes too.
        if (!nombre.isEmpty() && nombre.back().isHighSurrogate())
            nombre.chop(1);
    }
    // Trimmed again because the length cut can leave blanks at the end; a text made only of dots,
    // blanks or nothing ends empty and gives siVacio.
    nombre = nombre.trimmed();
    return nombre.isEmpty() ? siVacio : nombre;
}

QString ConExtension(const QString &archivo, const QString &extension)
{
    const QString sufijo = QLatin1Char('.') + extension;
    if (archivo.isEmpty() || archivo.endsWith(sufijo, Qt::CaseInsensitive))
        return archivo;
    return archivo + sufijo;
}

bool EsSoloLectura(const QString &archivo)
{
    const QFileInfo info(archivo);
    return info.exists() && info.isFile() && !info.permissions().testFlag(QFileDevice::WriteOwner);
}

QString TextoSoloLectura(const QString &archivo)
{
    return QStringLiteral("El archivo %1 es de solo lectura y no se reemplazó. Quítele la protección o elija otro "
                          "nombre y vuelva a intentarlo.")
        .arg(QFileInfo(archivo).fileName());
}

} // namespace charts
