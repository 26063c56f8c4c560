#pragma once

#include <QString>

// The names and the replacing of the files the chart window writes (the
// Excel workbook, the PDF of a report).
namespace charts {

// A file name made from a text the user wrote, such as the analysis's name:
// the characters that a file name cannot hold here or on the desktops the
// file may travel to (/ \ : * ? " < > | and control characters) become "_",
// leading dots and blanks and trailing dots and blanks go, and the name is
// kept short enough for any file system. `siVacio` when nothing is left.
QString NombreDeArchivo(const QString &texto, const QString &siVacio);

// The name with ".extension" added, unless it already ends in it (whatever the
// case): "Lote 4.5" becomes "Lote 4.5.xlsx", "Lote.XLSX" stays.
QString ConExtension(const QString &archivo, const QString &extension);

// An existing file whose owner may not write it. Read from its permission
// bits, so that it holds also for an administrator, who may write anything.
bool EsSoloLectura(const QString &archivo);
// What the user is told when such a file is not replaced.
QString TextoSoloLectura(const QString &archivo);

} // namespace charts
