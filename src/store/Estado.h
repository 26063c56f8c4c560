#pragma once

#include "Tabla.h"

#include <QHash>
#include <QObject>

namespace store {

// The one row of Estado (the Parts' tabEstado with its data source dtsEstado):
// opened when the main window connects and kept open. Windows bound to one of
// its columns listen to cambiado() to show the stored value.
class Estado : public QObject {
    Q_OBJECT
public:
    explicit Estado(Database &db, QObject *parent = nullptr);

    void open(); // throws ErrorBD; reads the row anew, values kept by recordar() included
    void close();
    bool isOpen() const { return m_tabla.isOpen(); }

    int analisisId() const { return leer(QStringLiteral("AnalisisId")).toInt(); }
    double precioTrigo() const { return leer(QStringLiteral("PrecioTrigo")).toDouble(); }
    int regionId() const { return leer(QStringLiteral("RegionId")).toInt(); }

    // Where the user is (the analysis the chart window opens with, the region
    // the map shows) is recorded, never asked for: see recordar.
    void setAnalisisId(int id) { recordar(QStringLiteral("AnalisisId"), id); }
    void setRegionId(int id) { recordar(QStringLiteral("RegionId"), id); }
    // The grain price is the user's own input: stored, or ErrorBD.
    void setPrecioTrigo(double usdTn) { escribir(QStringLiteral("PrecioTrigo"), usdTn); }

    QVariant leer(const QString &columna) const; // throws ErrorBD when closed; NULL reads as 0
    bool esNulo(const QString &columna) const; // the column holds no value (NULL); throws ErrorBD when closed
    // Stores the value; throws ErrorBD when the store refuses it.
    void escribir(const QString &columna, const QVariant &valor);
    // Stores the value when the store takes it. On a store that can only be
    // read, or that refuses the change, the value is kept here for the rest of
    // the session and nothing is reported: what only records where the user
    // is must never stop them. An unchanged value writes nothing. Throws
    // ErrorBD only when the row is closed.
    void recordar(const QString &columna, const QVariant &valor);

signals:
    void cambiado(const QString &columna);

private:
    QVariant valorActual(const QString &columna) const;

    Database &m_db;
    Tabla m_tabla;
    QHash<QString, QVariant> m_recordados; // by folded column name: values the store did not take
};

} // namespace store
