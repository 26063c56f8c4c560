#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace store {

class Database;
class LectorNucleos;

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

// Told as the copy goes on, so that a window can show progress and keep
// painting. paso: once when a table has been emptied and once when it has
// been filled, twelve times in all. fila: after each row copied.
struct AvanceImportacion {
    std::function<void()> paso;
    std::function<void()> fila;
};

// Writes the archive's nucleos.mdb into carpeta (replacing a file of that
// name) and returns its full path. The member is found by its name alone,
// whatever folder the archive keeps it in. Nothing else of the archive is
// written. Throws ErrorBD when the file is no zip archive, is damaged, or
// holds no nucleos.mdb; an earlier nucleos.mdb in carpeta is then never
// taken for the archive's.
QString ExtraerNucleos(const QString &archivo, const QString &carpeta);

// Replaces the rows of the six tables by the reader's, keys included, in
// one transaction: either all six tables hold the archive's rows afterwards,
// or, on any error, none of them has changed. A NULL reads as 0 in a number
// column and as the empty text in a text column. Throws ErrorBD.
void CopiarTablasNucleos(Database &db, LectorNucleos &lector, const AvanceImportacion &avance = {});

} // namespace store
