#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace store {

// Reads the tables of a nuclei database (nucleos.mdb). The file comes from
// elsewhere: an Access (Jet) file, read with mdbtools, or an SQLite file.
// Both readers give the same thing: the rows of one table, in the table's
// order of reading, with the asked columns in the asked order. A value that
// the file holds as NULL comes back as a null QVariant; the caller decides
// what NULL means for the column.
class LectorNucleos {
public:
    virtual ~LectorNucleos() = default;

    // Throws ErrorBD when the table or one of the columns is missing.
    virtual QList<QVariantList> leerTabla(const QString &tabla, const QStringList &columnas) = 0;
};

enum class FormatoNucleos { Desconocido, Sqlite, Jet };

// The kind of database a file holds, told by its first bytes.
FormatoNucleos DetectarFormatoNucleos(const QByteArray &cabecera);

// Opens the file for reading with the reader its header asks for.
// Throws ErrorBD when the file is missing or is no database either reader opens.
std::unique_ptr<LectorNucleos> AbrirLectorNucleos(const QString &archivo);

} // namespace store
