#pragma once

#include "store/Error.h"

#include <QList>
#include <QString>

namespace store {
class Consulta;
class Database;
class Estado;
} // namespace store

// The analyses: one row of Analisis each, with the scenarios that name it.
namespace analisis {

struct DatosAnalisis {
    int id = 0;
    QString nombre;
    QString observaciones;
};

// "Análisis N": one more than the analyses stored. Names are not unique, so the
// proposal may repeat an existing one after a deletion.
QString NombrePropuestoAnalisis(store::Database &db);
QString NombreAnalisisNumero(int numero);

// Every analysis, by name as a reader orders it (case and accents do not put
// "álamo" after "Zona"), then by key.
QList<DatosAnalisis> ListaAnalisis(store::Database &db);

// The stored row; id 0 in the result when there is none.
DatosAnalisis LeerAnalisis(store::Database &db, int analisisId);

// Inserts the row of a new analysis and returns its key.
int InsertarAnalisis(store::Database &db, const QString &nombre, const QString &observaciones);
// Both throw BorradoFuera, storing nothing, when the analysis is no longer stored.
void CambiarNombreAnalisis(store::Database &db, int analisisId, const QString &nombre);
void CambiarObservacionesAnalisis(store::Database &db, int analisisId, const QString &observaciones);

// Removes the analysis and all its scenarios together: either both go or, on
// an error, neither. When the state row named it, it is set to 0 so that the
// chart window never opens on a missing analysis.
void BorrarAnalisis(store::Database &db, store::Estado &estado, int analisisId);

// Whether the analysis has at least one scenario.
bool TieneEscenarios(store::Database &db, int analisisId);

// Whether the analysis is stored. A window may show one that was deleted
// after it read it: by another copy of the program before that copy took
// the store, by the sqlite3 tool, or in a store edited by hand.
bool ExisteAnalisis(store::Database &db, int analisisId);

// A row a window showed that is no longer stored, found when the window went
// to store a change of it; nothing was stored. Its text says so to the user.
class BorradoFuera : public store::ErrorBD {
public:
    enum class Fila { Analisis, Escenario };
    BorradoFuera(Fila fila, const QString &nombre);
    Fila fila() const { return m_fila; }

private:
    Fila m_fila;
};

// What the user is told of such a row; nombre may be empty when the window
// does not know it.
QString TextoBorradoFuera(BorradoFuera::Fila fila, const QString &nombre = {});

// The observations as the memo keeps them: each line followed by CR LF, the
// line ends of the platform the data came from.
QString TextoConLineas(const QString &texto);
// The same lines joined by CR LF, with no break after the last one.
QString TextoUnido(const QString &texto);

} // namespace analisis
