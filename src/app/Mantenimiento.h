#pragma once

class QWidget;

namespace store {
class Database;
class Estado;
} // namespace store

// The maintenance commands of the main window's system menu that back the
// analyses up and bring a backup back. padre: the window the dialogs belong to.

// "Guardar datos": asks for the archive's name and writes the backup; says
// nothing when it ends, unless it left rows out (store::ResultadoRespaldo),
// which it names. An error is reported as the default handler does.
void Guardardatos1Click(QWidget *padre, store::Database &db, store::Estado &estado);

// "Recuperar datos" / "Agregar a existentes": adds a backup's analyses to the
// stored ones, after asking.
void Agregaraexistentes1Click(QWidget *padre, store::Database &db, store::Estado &estado);

// "Recuperar datos" / "Reemplazar todos los existentes": replaces the stored
// analyses by a backup's, after asking.
void Reemplazartodoslosexistentes1Click(QWidget *padre, store::Database &db, store::Estado &estado);
