/*
 * Writes map text files and solid-colour pictures under <carpeta>/data/, making the folder first.
 * Paths are joined by plain concatenation, so carpeta must end with a separator. Map lines are
 * joined with CRLF and the file ends with one too.
 */
#pragma once

// Map files for window tests, written by the test into <carpeta>/data/.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>

inline void EscribirMapaDePrueba(const QString &carpeta, const QString &base, const QStringList &lineas)
{
    QDir().mkpath(carpeta + QStringLiteral("data"));
    QFile f(carpeta + QStringLiteral("data/") + base + QStringLiteral(".map"));
    if (f.open(QIODevice::WriteOnly))
        f.write(lineas.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
}

inline void EscribirImagenDePrueba(const QString &carpeta, const QString &base, const QString &extension, QSize tamanio,
    QColor color = QColor(0xee, 0xee, 0xdd))
{
    QDir().mkpath(carpeta + QStringLiteral("data"));
    QImage imagen(tamanio, QImage::Format_RGB32);
    imagen.fill(color);
    // QImage picks the file format from the suffix, so extension decides it, e.g. ".bmp" or
    // ".png".
    imagen.save(carpeta + QStringLiteral("data/") + base + extension);
}
