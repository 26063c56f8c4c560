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
// never trusted for the sizes its headers declare: it is refused when it
// grows past a limit, or expands far more than ordinary data does (a "zip
// bomb"), measured against the bytes of the archive really read for it.
struct LimitesMiembro {
    qint64 maximoBytes;
    // Members larger than this must expand at most relacionMaxima times
    // the bytes read for them. Small members are let be: a page of blanks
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
// given order. The archive is made in memory, written under a temporary name
// beside its place, forced to the disk and renamed over it only when
// complete, so an archive of that name stays as it was until then; the new
// one keeps the old one's permissions. Through a symbolic link, the file it
// points to is replaced, and the link stays. Throws ErrorBD, in Spanish also
// for a full disk or a folder that cannot be written.
void CrearZip(const QString &archivoZip, const QList<QPair<QString, QByteArray>> &miembros);

// The same, each file under its bare name.
void CrearZip(const QString &archivoZip, const QStringList &archivos);

// The members whose bare name (without the folders kept in the archive,
// compared without regard to case) is one of nombres, read into memory,
// keyed by the name as given in nombres. Throws ErrorBD when the file is no
// zip archive, a wanted member is damaged or goes beyond the limits, or two
// members bear the same wanted name (which one was meant cannot be told).
QMap<QString, QByteArray> LeerDeZip(
    const QString &archivoZip, const QStringList &nombres, const LimitesMiembro &limites);

// Writes the member of the given bare name into the file destino (which must
// not exist yet), streaming it, after checking that the disk has room for
// the size it declares, and again as it is written, every few megabytes, for
// what it really takes. Returns false when the archive holds no such member;
// destino is then not made. Throws as LeerDeZip, and when the disk has no
// room; a partly written destino is removed.
bool ExtraerMiembro(
    const QString &archivoZip, const QString &nombre, const QString &destino, const LimitesMiembro &limites);

} // namespace store
