#pragma once

// The Access side of the nuclei reader: the table read with libmdb, and the
// records in which the reader program hands its rows to the import through
// a pipe. Each record is a kind byte, a 32-bit little-endian length and that
// many bytes; a row is its values one after another, each a class byte, a
// 32-bit little-endian length and its text. Numbers travel as the text that
// libmdb writes under the C locale ("." decimal, no group separator), and the
// import reads them strictly, whatever either process's locale.

#include "LectorNucleos.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace store::lector {

enum class ClaseValor : quint8 { Nulo = 0, Entero = 1, Real = 2, Texto = 3 };

enum class TipoRegistro : quint8 { Fila = 1, Fin = 2, Error = 3 };

// What the reader can fail at, sent as a code so that the import words the
// message itself, naming the user's archive rather than the extracted copy.
enum class FalloMdb : quint8 { NoAbre = 1, SinCatalogo = 2, FaltaTabla = 3, SinColumnas = 4, FaltaColumna = 5 };

// More than any row of the tables read: a value is at most libmdb's bind
// buffer (16 KiB). A longer record can only be damage.
inline constexpr qint64 kMaximoRegistro = 16LL << 20;

struct ValorCrudo {
    ClaseValor clase = ClaseValor::Nulo;
    QByteArrayView texto;
};

using Crudos = std::vector<ValorCrudo>;

class ErrorMdb {
public:
    ErrorMdb(FalloMdb fallo, const QString &detalle = {}) : fallo(fallo), detalle(detalle) { }
    FalloMdb fallo;
    QString detalle; // the missing column
};

// Reads the table with libmdb in this process and hands the raw values of
// every row to cadaFila, which may throw to stop. Throws ErrorMdb.
void RecorrerMdb(const QString &archivo, const QString &tabla, const QStringList &columnas,
    const std::function<void(const Crudos &)> &cadaFila);

// The user's message for a failure of the reader, naming the file as archivo.
QString TextoFalloMdb(FalloMdb fallo, const QString &detalle, const QString &tabla, const QString &archivo);

// The raw values of the row numbered fila (from 1) as the import takes them,
// into valores: each a number strictly read (throws ErrorBD naming the
// value's place when it is none), a text, or NULL.
void FilaDeMdb(const Crudos &crudos, const QStringList &columnas, qint64 fila, const QString &tabla,
    const QString &archivo, QVariantList &valores);

// A record, and a row record of these values, added at the end of destino.
void AgregarRegistro(QByteArray &destino, TipoRegistro tipo, const QByteArray &contenido);
void AgregarFila(QByteArray &destino, const Crudos &valores);

// What the reader program does: streams every row of one table of an Access
// file into salida as records, then an end record, or an error record.
// Returns the program's exit code.
int LeerMdbHacia(const QString &archivo, const QString &tabla, const QStringList &columnas, FILE *salida);

// The records out of the bytes that come through the pipe, in whatever
// pieces they come. Holds only the bytes of the record not yet complete.
class LectorRegistros {
public:
    void agregar(const QByteArray &bytes);

    // Takes the next complete record; false when its bytes have not all
    // come yet. Throws ErrorBD (with dano's text) when a record is of no
    // known kind or longer than kMaximoRegistro.
    bool siguiente(TipoRegistro &tipo, QByteArray &contenido, const QString &dano);

    // Bytes taken but not yet in a complete record.
    qsizetype pendientes() const { return m_datos.size() - m_inicio; }

private:
    QByteArray m_datos;
    qsizetype m_inicio = 0;
};

// The values of a row record; false when it does not hold exactly that many
// well-formed values. The values point into contenido.
bool DecodificarFila(const QByteArray &contenido, qsizetype columnas, Crudos &valores);

// The Access reader through the reader program, under the control's bounds;
// messages name the file as control.nombre does.
std::unique_ptr<LectorNucleos> AbrirLectorMdbEnProceso(const QString &archivo, const ControlLectura &control);

} // namespace store::lector
