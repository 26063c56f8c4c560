#pragma once

#include <QString>

namespace store {

class Database;
class Estado;

// The compacted copy is written beside the store under this name and takes
// the store's place only when it has been checked.
inline constexpr char kArchivoTemporalCompactacion[] = "surcador2temp.db";

// Compacts and checks the store file in place. The connection is closed,
// a compacted copy is written beside the file, checked (SQLite's integrity
// check, and every table keeps its number of rows), and put in the file's
// place in one atomic rename; then the connection and Estado are opened
// again. When any step fails the store file is left as it was, the copy is
// removed, the connection and Estado are opened again on the untouched
// file, and ErrorBD says what failed.
void CompactarBaseDeDatos(Database &db, Estado &estado);

} // namespace store
