#pragma once

#include <QString>
#include <QVariantList>

namespace store {

// What SQLite reported of a failure: its result code (the extended one, which
// tells a folder that refuses the journal from a file that refuses the
// change), its own English text, and the statement with the values bound to
// it, from which a repeated identifier is named.
struct FallaMotor {
    int codigo = 0;
    QString mensaje;
    QString sql;
    QVariantList valores;
};

// What the program was doing on the store when the engine failed.
enum class Operacion { Abrir, Leer, Guardar };

// Another program holds the store (the engine's busy and locked codes).
bool EnUso(int codigo);

// The cause in the user's words, for the failures a user meets: the store in
// use by another program, one that can only be read, a full disk, a disk
// that fails, a damaged file, an identifier repeated in a table. The
// engine's own words stay only where no Spanish ones fit.
QString CausaDeFalla(const FallaMotor &falla, const QString &archivo, Operacion operacion);

// One sentence naming the store and what could not be done, with the cause.
QString TextoDeFalla(const FallaMotor &falla, const QString &archivo, Operacion operacion);

// Throws the failure as TextoDeFalla says it: BaseEnUso while another program
// holds the store, ErrorBD otherwise.
[[noreturn]] void FallarEnLaBase(const FallaMotor &falla, const QString &archivo, Operacion operacion);

// Throws the cause alone, for callers that say themselves what failed (a row
// of an import, a statement run many times): BaseEnUso or ErrorBD.
[[noreturn]] void FallarConCausa(const FallaMotor &falla, const QString &archivo, Operacion operacion);

} // namespace store
