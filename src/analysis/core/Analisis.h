#pragma once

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
void CambiarNombreAnalisis(store::Database &db, int analisisId, const QString &nombre);
void CambiarObservacionesAnalisis(store::Database &db, int analisisId, const QString &observaciones);

// Removes the analysis and all its scenarios together: either both go or, on
// an error, neither. When the state row named it, it is set to 0 so that the
// chart window never opens on a missing analysis.
void BorrarAnalisis(store::Database &db, store::Estado &estado, int analisisId);

// Whether the analysis has at least one scenario.
bool TieneEscenarios(store::Database &db, int analisisId);

// The observations as the memo keeps them: each line followed by CR LF, the
// line ends of the platform the data came from.
QString TextoConLineas(const QString &texto);
// The same lines joined by CR LF, with no break after the last one.
QString TextoUnido(const QString &texto);

} // namespace analisis
