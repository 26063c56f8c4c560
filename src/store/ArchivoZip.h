#pragma once

#include <QString>
#include <QStringList>

namespace store {

// Small zip archives through libzip, for the backup and its restores.

// Writes a new archive holding the given files under their bare names, in
// the given order. An archive of that name is replaced whole, so that it
// holds these files and nothing older; until the new one is complete the
// old one stays as it was. Throws ErrorBD.
void CrearZip(const QString &archivoZip, const QStringList &archivos);

// Writes into carpeta the members whose bare name (without the folders kept
// in the archive, compared without regard to case) is one of nombres, under
// that name, replacing files of that name; no other member is written. A
// later member of the same bare name replaces an earlier one. Returns the
// names written. Throws ErrorBD when the file is no zip archive or a wanted
// member is damaged.
QStringList ExtraerDeZip(const QString &archivoZip, const QStringList &nombres, const QString &carpeta);

} // namespace store
