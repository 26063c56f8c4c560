#pragma once

#include "Consulta.h"

#include <QVariantMap>

namespace store {

// A table opened by name with all its rows, whose current row can be changed.
// Each change is written at once, by the row's own rowid.
class Tabla : public Consulta {
public:
    Tabla(Database &db, const QString &nombre);

    const QString &nombre() const { return m_nombre; }

    void open(); // throws ErrorBD when the table does not exist
    // Only the rows whose column equals the value: a window that works on one
    // row of a large table reads that row alone. Changes work as above.
    void open(const QString &columna, const QVariant &valor);

    void setValue(const QString &columna, const QVariant &valor); // current row
    void setValues(const QVariantMap &valores); // current row, one statement
    qint64 append(const QVariantMap &valores); // new row; becomes current
    void deleteCurrent();

private:
    QString nombreReal() const;
    QString columnaReal(const QString &columna) const;

    QString m_nombre;
};

} // namespace store
