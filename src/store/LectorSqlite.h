#pragma once

// The SQLite side of the nuclei reader, and what it lets such a file make the
// program hold. The file is read in the program's own process, so everything
// SQLite or the reader would keep of it is bounded before it is read: the
// definitions SQLite parses when it opens the file, the pages it caches, and
// each value and row.

#include "LectorNucleos.h"

#include <QString>
#include <memory>

namespace store {

// The longest value taken, in bytes as the file stores it. No column of the
// six tables holds more than 255 characters, at most 1020 bytes of UTF-8,
// and the Access reader gives no value longer than libmdb's 16 KiB buffer: a
// longer value is no name, code or number.
inline constexpr qint64 kMaximoValorNucleos = 16 << 10;

// The longest row taken, its values together. A row of the widest table
// (UnidadesCartograficas, five texts of up to 255 characters) takes a few KiB.
inline constexpr qint64 kMaximoFilaNucleos = 64 << 10;

// The largest catalogue taken: the tables, views, indices and triggers the
// file defines, and the bytes of their definitions. A nuclei database defines
// a few dozen; SQLite parses each definition when it opens the file and
// keeps it as a tree some forty times the size of its text.
inline constexpr qint64 kMaximoEntradasCatalogo = 10000;
inline constexpr qint64 kMaximoBytesCatalogo = 1 << 20;

// Opens an SQLite nuclei database for reading, read-only, within the bounds
// above. Throws ErrorBD, naming the file as control.nombre does, when it is
// no database SQLite opens or its catalogue goes beyond the bounds.
std::unique_ptr<LectorNucleos> AbrirLectorSqlite(const QString &archivo, const ControlLectura &control);

} // namespace store
