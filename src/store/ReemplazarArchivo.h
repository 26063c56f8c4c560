#pragma once

#include <QString>

namespace store {

// Puts the finished file temporal in destino's place with one rename(), so
// that at every moment destino is either the file it was or the whole new
// one, never a part of it. temporal must lie in destino's folder: a rename
// does not cross file systems. The new file takes the permissions of the one
// it replaces. False when the rename fails, with the system's reason in
// *motivo; temporal is then removed and destino stays as it was.
[[nodiscard]] bool ReemplazarArchivo(const QString &temporal, const QString &destino, QString *motivo = nullptr);

} // namespace store
