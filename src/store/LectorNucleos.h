#pragma once

#include "Error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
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

// Asks seguir, when there is one, and throws ImportacionCancelada when it says to stop.
inline void SeguirOCancelar(const std::function<bool()> &seguir)
{
    if (seguir && !seguir())
        throw ImportacionCancelada();
}

// One row as read: the asked columns in the asked order.
using CadaFila = std::function<void(const QVariantList &fila)>;

// Reads the tables of a nuclei database (nucleos.mdb). The file comes from
// elsewhere: an Access (Jet) file, read with mdbtools, or an SQLite file.
// Both readers give the same thing: the rows of one table, one at a time as
// they are read, in the table's order of reading, with the asked columns in
// the asked order. A value that the file holds as NULL comes as a null
// QVariant (the caller decides what NULL means for the column), a number as
// a qlonglong or a double, anything else as a QString. Neither gives a value
// longer than 16 KiB: the Access reader cuts it there (libmdb's buffer), the
// SQLite reader refuses it (LectorSqlite.h).
class LectorNucleos {
public:
    virtual ~LectorNucleos() = default;

    // Hands every row of the table to cadaFila as soon as it is read; what
    // cadaFila throws ends the reading and goes on to the caller. Throws
    // ErrorBD when the table or one of the columns is missing or a number is
    // unreadable, and ImportacionCancelada when the reading was stopped.
    virtual void recorrerTabla(const QString &tabla, const QStringList &columnas, const CadaFila &cadaFila) = 0;

    // The file as the messages name it.
    virtual QString nombre() const = 0;
};

// How a reading may be stopped.
struct ControlLectura {
    // Asked now and then while the file is read (also while a reader process
    // works); false stops the reading. It may let the event loop run.
    std::function<bool()> seguir;
    // A reader process that gives nothing for this long is taken for stuck
    // (damaged Access files can send libmdb round in circles) and ended.
    int sinAvanceMs = 20000;
    // A reader process that takes longer than this over one table (not
    // counting the time the import spends storing the rows it sent) is ended
    // too, however little it keeps sending: plazoBaseMs, and plazoPorMiBMs
    // for every MiB of the file. libmdb reads a table at tens of MiB a
    // second; the bound allows one MiB a second, for the slowest disk.
    int plazoBaseMs = 30000;
    int plazoPorMiBMs = 1000;
    // The reader program for Access files; empty: ProgramaLectorMdb().
    QString programa;
    // The file's name in messages; empty: the name it bears on disk.
    QString nombre;
};

// The program that reads Access files for the import, apart from the main
// program, so that a file which makes libmdb loop can be ended.
inline constexpr char kProgramaLectorMdb[] = "surcador-lector-mdb";

// kProgramaLectorMdb beside the running executable, unless another has been
// set (the tests put stand-ins that never answer, or flood, there).
QString ProgramaLectorMdb();
void setProgramaLectorMdb(const QString &programa);

// The address space the reader program may take, in bytes: a healthy file
// needs less than a hundred MiB, while a damaged one can make libmdb grow
// without end. 0 when no cap is put: AddressSanitizer reserves terabytes of
// address space at start, and a capped reader built with it would not start.
qint64 MemoriaMaximaLector();

enum class FormatoNucleos { Desconocido, Sqlite, Jet };

// The kind of database a file holds, told by its first bytes.
FormatoNucleos DetectarFormatoNucleos(const QByteArray &cabecera);

// Opens the file for reading with the reader its header asks for: SQLite
// files in this process (read-only, real tables only, within the bounds of
// LectorSqlite.h), Access files through
// the reader program. Throws ErrorBD when the file is missing or is no
// database either reader opens.
std::unique_ptr<LectorNucleos> AbrirLectorNucleos(const QString &archivo, ControlLectura control = {});

// The Access reader itself, in the calling process, as the reader program
// runs it. Numbers are read the same whatever the process's locale.
std::unique_ptr<LectorNucleos> AbrirLectorMdbDirecto(const QString &archivo);

// The message for a value that its column does not take, naming its place
// and then why (porque: "no es un número"). fila counts from 1 in the
// table's order of reading.
QString ValorRechazado(const QString &valor, const QString &porque, const QString &columna, qint64 fila,
    const QString &tabla, const QString &archivo);

// The same for a value too long to show, named by its place alone.
QString ValorRechazado(
    const QString &porque, const QString &columna, qint64 fila, const QString &tabla, const QString &archivo);

// The message for a value of a number column that is no number of the kind
// the column holds (entero: a whole number).
QString ValorQueNoEsNumero(const QString &valor, bool entero, const QString &columna, qint64 fila, const QString &tabla,
    const QString &archivo);

} // namespace store
