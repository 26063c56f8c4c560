#pragma once

class QWidget;

namespace store {
class Database;
class Estado;
} // namespace store

// The main window's maintenance commands on the store's own data. Each takes
// the window it is called from and the main window's connection and Estado.

// The "Importar núcleos" button: asks for a nuclei archive ("*.dat") and
// replaces the nuclei, soil series, curves and landscape tables by its
// tables, showing a progress window meanwhile. An error (the file is no
// archive, holds no nucleos.mdb, lacks a table...) leaves the store as it was
// and is thrown as store::ErrorBD for the application's error report.
void Button3Click(QWidget *padre, store::Database &db, store::Estado &estado);

// The menu item "Compactar datos": compacts surcador2.db in place and opens
// the connection and Estado again. A failure leaves the file as it was and is
// thrown as store::ErrorBD.
void Compactardatos1Click(QWidget *padre, store::Database &db, store::Estado &estado);
