#pragma once

#include "store/Database.h"
#include "store/Estado.h"

#include <QTemporaryDir>

// A store in a temporary folder, connected, with Estado open.
// Vacia: the schema only, with the Estado row (AnalisisId 0, PrecioTrigo 0, RegionId 1).
// Muestra: a copy of the database that the build installs.
class BaseDePrueba {
public:
    enum class Contenido { Vacia, Muestra };
    explicit BaseDePrueba(Contenido contenido = Contenido::Vacia, const QString &sqlExtra = {});

    QString carpeta() const { return m_dir.path() + QLatin1Char('/'); }
    QString archivo() const { return m_archivo; }

    store::Database db;
    store::Estado estado { db };

private:
    QTemporaryDir m_dir;
    QString m_archivo;
};

// The database file that the build installs beside the program.
QString BaseInstalada();

// How many rows the table holds.
int Cantidad(store::Database &db, const QString &tabla);

// Relative compare for doubles: |a - b| <= tol * max(1, |b|).
bool Cerca(double a, double b, double tol = 1e-9);
