#pragma once

#include <QString>

namespace store {
class Database;
} // namespace store

namespace ui {

// Whether a change the user asked for (a price, a switch, an axis) may be
// stored. On a store that can only be read it may not: the user is told, in
// one box per action, once the event that asked for it is over and the mouse
// button up (the click that left a field still lands where it was aimed), and
// the caller leaves everything as stored. frase: the box's first sentence,
// naming what was not stored where the box may come after the click ("El
// precio del grano no se puede guardar."); by default "Este cambio no se puede
// guardar.".
bool PuedeGuardar(store::Database &db, const QString &frase = {});

} // namespace ui
