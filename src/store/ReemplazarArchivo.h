#pragma once

#include <QString>

namespace store {

// The file that writing to destino reaches: destino itself, or, when it is a
// symbolic link (or a chain of them), the file the last one points to, which
// need not exist yet. A finished copy is made beside this file and renamed
// over it, so that the user's link stays a link.
QString DestinoReal(const QString &destino);

// A name for a temporary file in the folder of archivo, hidden and used by
// no other: ".name.xxxxxxxxxxxx.tmp".
QString TemporalAlLado(const QString &archivo);

// Puts the finished file temporal in the place of the file that destino
// names (DestinoReal: through a symbolic link, the file it points to) with
// one rename(), so that at every moment that file is either what it was or
// the whole new one, never a part of it. temporal should lie in that file's
// folder; when it lies on another file system (the link points elsewhere), it
// is first copied beside the file, and forced to the disk. The new file takes
// the permissions of the one it replaces. False when that fails, with the
// reason in *motivo (a Spanish phrase); temporal is then removed and the file
// stays as it was.
[[nodiscard]] bool ReemplazarArchivo(const QString &temporal, const QString &destino, QString *motivo = nullptr);

} // namespace store
