/*
 * Lets a store write go ahead only when the database is writable, and queues a warning for after
 * the click when it is not.
 */
#include "GuardarCambios.h"

#include "Dialogos.h"
#include "store/Database.h"

namespace ui {

bool PuedeGuardar(store::Database &db, const QString &frase)
{
    if (!db.soloLectura())
        return true;
    // The reason from motivoSinEscritura follows a blank line, ending in textoDeError's full stop.
    Dialogos::mensajeAlSoltar(QMessageBox::Warning, QStringLiteral("Atención"),
        QStringLiteral("%1\n\n%2")
            .arg(frase.isEmpty() ? QStringLiteral("Este cambio no se puede guardar.") : frase,
                Dialogos::textoDeError(db.motivoSinEscritura())));
    return false;
}

} // namespace ui
