#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

class Database;
struct FallaMotor;

// One statement prepared once on the store's connection and run many times
// with its values bound by position, straight through SQLite. The restores
// and the nuclei import run tens of thousands of inserts; preparing each
// anew, and binding through QtSql, costs more than the inserts themselves.
// Runs inside whatever transaction the connection holds.
class Sentencia {
public:
    // Throws ErrorBD when the statement does not compile.
    Sentencia(Database &db, const QString &sql);
    ~Sentencia();
    Sentencia(const Sentencia &) = delete;
    Sentencia &operator=(const Sentencia &) = delete;

    // Runs it with these values: a null QVariant binds NULL, whole numbers
    // and booleans an integer, a double a real, anything else its text.
    // Returns the first column of the first row, or an invalid QVariant when
    // there is none. Throws ErrorBD with the cause in the user's words (an
    // identifier repeated names the table and the value bound), BaseEnUso
    // while another program holds the store.
    QVariant ejecutar(const QVariantList &valores);

private:
    FallaMotor fallaDe(const QVariantList &valores) const;

    sqlite3 *m_db = nullptr;
    QString m_archivo;
    sqlite3_stmt *m_st = nullptr;
};

} // namespace store
