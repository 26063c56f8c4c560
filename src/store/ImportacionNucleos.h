#pragma once

#include "LectorNucleos.h"

#include <QList>
#include <QString>
#include <functional>

namespace store {

class Database;

// The import of a nuclei archive: a zip file (normally "*.dat") holding the
// database nucleos.mdb, whose six reference tables replace the store's.

enum class ClaseDato { Entero, Real, Texto };

struct ColumnaImportada {
    QString nombre;
    ClaseDato clase;
};

struct TablaImportada {
    QString nombre;
    QList<ColumnaImportada> columnas;
};

// The tables an archive replaces, in the order they are copied, each with the
// columns copied. Curvas.curvafechasiembra is not among them on purpose:
// imported curves carry no sowing date.
const QList<TablaImportada> &TablasNucleos();

// The member of the archive that holds the tables.
inline constexpr char kMiembroNucleos[] = "nucleos.mdb";

// Told as the import goes on, so that a window can show progress and keep
// painting. abierto: once, when the archive's database has been opened.
// paso: once when a table has been emptied and once when it has been filled,
// twelve times in all. fila: after each row copied. seguir: asked now and
// then, also while a table is read; false cancels the import, which then
// throws ImportacionCancelada and changes nothing.
struct AvanceImportacion {
    std::function<void()> abierto;
    std::function<void()> paso;
    std::function<void()> fila;
    std::function<bool()> seguir;
};

// Writes the archive's nucleos.mdb into carpeta under a name of its own
// (so that no file there is replaced) and returns its full path; the caller
// removes it. The member is found by its name alone, whatever folder the
// archive keeps it in, streamed within kLimitesNucleos after checking the
// free space. Nothing else of the archive is written. Throws ErrorBD when the
// file is no zip archive, is damaged, holds no nucleos.mdb, or the member is
// too large for the limits or the disk.
QString ExtraerNucleos(const QString &archivo, const QString &carpeta);

// The whole import: extracts nucleos.mdb into carpeta, reads it (an Access
// file through the reader program, under the control's bounds), copies its
// tables, and removes the extracted file, whatever happened. Messages name
// the archive the user chose. Throws ErrorBD (ImportacionCancelada when
// cancelled); the store is then as it was.
void ImportarNucleos(Database &db, const QString &archivo, const QString &carpeta, const AvanceImportacion &avance = {},
    ControlLectura control = {});

// Replaces the rows of the six tables by the reader's, keys included, each
// row stored as it is read, in one transaction: either all six tables hold
// the archive's rows afterwards, or, on any error, none of them has changed.
// A NULL reads as 0 in a number column and as the empty text in a text
// column. A value that is no number of the column's kind ("nan", "inf",
// 104.6 for a whole number, a whole number beyond 32 bits) is refused with
// the table, the row and the column. Throws ErrorBD.
void CopiarTablasNucleos(Database &db, LectorNucleos &lector, const AvanceImportacion &avance = {});

// Removes from carpeta the copies of nucleos.mdb that imports extracted and
// could not remove (the program was ended during one), with SQLite's files
// beside them; a copy that an import is reading is left alone. Nothing else
// is touched: not the nucleos.mdb that older versions left there. Called
// once at start-up; failures are silent.
void BorrarSobrantesDeImportacion(const QString &carpeta);

} // namespace store
