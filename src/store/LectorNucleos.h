#pragma once

#include "Error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdio>
#include <functional>
#include <memory>

namespace store {

// The user stopped the import: nothing has changed.
class ImportacionCancelada : public ErrorBD {
public:
    ImportacionCancelada()
        : ErrorBD(QStringLiteral("Se canceló la importación de núcleos; los datos quedan como estaban."))
    {
    }
};

// Reads the tables of a nuclei database (nucleos.mdb). The file comes from
// elsewhere: an Access (Jet) file, read with mdbtools, or an SQLite file.
// Both readers give the same thing: the rows of one table, in the table's
// order of reading, with the asked columns in the asked order. A value that
// the file holds as NULL comes back as a null QVariant; the caller decides
// what NULL means for the column.
class LectorNucleos {
public:
    virtual ~LectorNucleos() = default;

    // Throws ErrorBD when the table or one of the columns is missing, and
    // ImportacionCancelada when the reading was stopped.
    virtual QList<QVariantList> leerTabla(const QString &tabla, const QStringList &columnas) = 0;
};

// How a reading may be stopped.
struct ControlLectura {
    // Asked now and then while the file is read (also while a reader process
    // works); false stops the reading. It may let the event loop run.
    std::function<bool()> seguir;
    // A reader process that gives nothing for this long is taken for stuck
    // (damaged Access files can send libmdb round in circles) and ended.
    int sinAvanceMs = 20000;
    // The reader program for Access files; empty: ProgramaLectorMdb().
    QString programa;
    // The file's name in messages; empty: the name it bears on disk.
    QString nombre;
};

// The program that reads Access files for the import, apart from the main
// program, so that a file which makes libmdb loop can be ended.
inline constexpr char kProgramaLectorMdb[] = "surcador-lector-mdb";

// kProgramaLectorMdb beside the running executable, unless another has been
// set (the tests put a stand-in that never answers there).
QString ProgramaLectorMdb();
void setProgramaLectorMdb(const QString &programa);

enum class FormatoNucleos { Desconocido, Sqlite, Jet };

// The kind of database a file holds, told by its first bytes.
FormatoNucleos DetectarFormatoNucleos(const QByteArray &cabecera);

// Opens the file for reading with the reader its header asks for: SQLite
// files in this process (read-only, real tables only), Access files through
// the reader program. Throws ErrorBD when the file is missing or is no
// database either reader opens.
std::unique_ptr<LectorNucleos> AbrirLectorNucleos(const QString &archivo, const ControlLectura &control = {});

// The Access reader itself, in the calling process: what the reader program
// runs. Numbers are read the same whatever the process's locale.
std::unique_ptr<LectorNucleos> AbrirLectorMdbDirecto(const QString &archivo);

// Streams every row of one table of an Access file into salida, as the
// reader program hands them to the import. Returns the program's exit code.
int LeerMdbHacia(const QString &archivo, const QString &tabla, const QStringList &columnas, FILE *salida);

} // namespace store
