#pragma once

#include <QString>

namespace store {

// Runs a text of several SQL statements on a database file, making the file
// when it does not exist. Only the build tools and the tests make databases:
// the program itself never creates a table. Throws ErrorBD.
void EjecutarGuion(const QString &archivo, const QString &guion);

// Reads a UTF-8 text file whole; throws ErrorBD when it cannot.
QString LeerTexto(const QString &archivo);

} // namespace store
