#pragma once

#include "Tabla.h"

#include <QObject>

namespace store {

// The one row of Estado (the Parts' tabEstado with its data source dtsEstado):
// opened when the main window connects and kept open. Windows bound to one of
// its columns listen to cambiado() to show the stored value.
class Estado : public QObject {
    Q_OBJECT
public:
    explicit Estado(Database &db, QObject *parent = nullptr);

    void open(); // throws ErrorBD
    void close();
    bool isOpen() const { return m_tabla.isOpen(); }

    int analisisId() const { return leer(QStringLiteral("AnalisisId")).toInt(); }
    double precioTrigo() const { return leer(QStringLiteral("PrecioTrigo")).toDouble(); }
    int regionId() const { return leer(QStringLiteral("RegionId")).toInt(); }

    void setAnalisisId(int id) { escribir(QStringLiteral("AnalisisId"), id); }
    void setPrecioTrigo(double usdTn) { escribir(QStringLiteral("PrecioTrigo"), usdTn); }
    void setRegionId(int id) { escribir(QStringLiteral("RegionId"), id); }

    QVariant leer(const QString &columna) const; // throws ErrorBD when closed; NULL reads as 0
    bool esNulo(const QString &columna) const; // the column holds no value (NULL); throws ErrorBD when closed
    void escribir(const QString &columna, const QVariant &valor);

signals:
    void cambiado(const QString &columna);

private:
    Tabla m_tabla;
};

} // namespace store
