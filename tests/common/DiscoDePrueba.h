#pragma once

// A disk of its own for a test: a tmpfs of a few kilobytes mounted on a
// temporary folder, which a test fills up or makes read-only. Root ignores
// file permissions, so a folder the program may not write is made this way,
// not by chmod. Mounting needs the right to (root, with CAP_SYS_ADMIN); where
// the machine does not give it, valido() is false and the test skips.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <sys/mount.h>

class DiscoDePrueba {
public:
    explicit DiscoDePrueba(qint64 bytes)
    {
        if (!m_dir.isValid())
            return;
        const QByteArray opciones = "size=" + QByteArray::number(bytes) + ",mode=0755";
        m_montado
            = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, opciones.constData()) == 0;
    }
    ~DiscoDePrueba()
    {
        if (m_montado)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    DiscoDePrueba(const DiscoDePrueba &) = delete;
    DiscoDePrueba &operator=(const DiscoDePrueba &) = delete;

    bool valido() const { return m_montado; }
    QString carpeta() const { return m_dir.path() + QLatin1Char('/'); }

    // From now on nothing on it can be written, not even by root.
    bool soloLectura()
    {
        return ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr)
            == 0;
    }

    // Fills what is left with one file, so that the next write finds no room.
    bool llenar()
    {
        QFile relleno(carpeta() + QStringLiteral("relleno"));
        if (!relleno.open(QIODevice::WriteOnly))
            return false;
        const QByteArray bloque(4096, 'x');
        while (relleno.write(bloque) == bloque.size() && relleno.flush())
            ;
        relleno.close();
        return true;
    }

private:
    QTemporaryDir m_dir;
    bool m_montado = false;
};
