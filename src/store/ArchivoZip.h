#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

namespace store {

// Zip archives through libzip, for the backup, its restores and the nuclei
// import. Archives come from elsewhere, so a member is read as a stream and
// never trusted for its size: it is refused when it grows past a limit, or
// expands far more than ordinary data does (a "zip bomb").
struct LimitesMiembro {
    qint64 maximoBytes;
    // Members larger than this must expand at most relacionMaxima times
    // their compressed size. Small members are let be: a page of blanks
    // compresses a thousandfold and harms nobody.
    qint64 desdeBytes;
    qint64 relacionMaxima;
};

// Backup members: 10,000 analyses with their scenarios take some 15 MB, and
// a member is read whole into memory, where its text takes several times that.
inline constexpr LimitesMiembro kLimitesRespaldo { 64LL << 20, 8LL << 20, 250 };
// A nuclei database: a few megabytes of tables.
inline constexpr LimitesMiembro kLimitesNucleos { 1LL << 30, 8LL << 20, 250 };

// Writes a new archive holding the given members (bare name, bytes) in the
// given order. The archive is written under a temporary name beside its
// place and renamed over it only when complete, so an archive of that name
// stays as it was until then; the new one keeps the old one's permissions.
// Throws ErrorBD.
void CrearZip(const QString &archivoZip, const QList<QPair<QString, QByteArray>> &miembros);

// The same, each file under its bare name.
void CrearZip(const QString &archivoZip, const QStringList &archivos);

// The members whose bare name (without the folders kept in the archive,
// compared without regard to case) is one of nombres, read into memory,
// keyed by the name as given in nombres; a later member of the same bare
// name replaces an earlier one. Throws ErrorBD when the file is no zip
// archive, a wanted member is damaged or goes beyond the limits.
QMap<QString, QByteArray> LeerDeZip(
    const QString &archivoZip, const QStringList &nombres, const LimitesMiembro &limites);

// Writes into carpeta the members whose bare name is one of nombres, under
// that name, replacing files of that name; no other member is written.
// Returns the names written. Throws as LeerDeZip.
QStringList ExtraerDeZip(const QString &archivoZip, const QStringList &nombres, const QString &carpeta,
    const LimitesMiembro &limites = kLimitesRespaldo);

// Writes the member of the given bare name into the file destino (which must
// not exist yet), streaming it, after checking that the disk has room for
// it. Returns false when the archive holds no such member; destino is then
// not made. Throws as LeerDeZip, and when the disk has no room; a partly
// written destino is removed.
bool ExtraerMiembro(
    const QString &archivoZip, const QString &nombre, const QString &destino, const LimitesMiembro &limites);

} // namespace store
