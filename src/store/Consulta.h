#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace store {

class Database;

// A query with a static cursor: open() reads every row, then the caller moves
// over them. Field names are matched without regard to case, and an empty
// (NULL) value reads as 0, as the empty text or as false.
class Consulta {
public:
    explicit Consulta(Database &db);
    virtual ~Consulta() = default;

    void setSql(const QString &sql, const QVariantList &valores = {});
    const QString &sql() const { return m_sql; }
    const QVariantList &valores() const { return m_valores; }

    void open(); // throws ErrorBD, also when the statement returns no rows
    void close();
    bool isOpen() const { return m_abierta; }
    void refresh(); // runs the same statement again and keeps the current row when it can

    int recordCount() const { return int(m_filas.size()); }
    bool isEmpty() const { return m_filas.isEmpty(); }
    bool eof() const { return m_actual >= m_filas.size() || m_filas.isEmpty(); }
    bool bof() const { return m_actual <= 0; }
    void first() { m_actual = 0; }
    void last() { m_actual = m_filas.isEmpty() ? 0 : m_filas.size() - 1; }
    void next();
    void prior();
    int recNo() const { return m_filas.isEmpty() ? 0 : int(m_actual) + 1; } // 1-based, 0 when empty
    void setRecNo(int recNo);

    // Moves to the first row whose column equals the value (texts compared
    // without regard to case when sinMayusculas); false leaves the
    // current row where it was.
    bool locate(const QString &columna, const QVariant &valor, bool sinMayusculas = false);

    QStringList fieldNames() const { return m_campos; }
    bool hasField(const QString &columna) const;
    int fieldIndex(const QString &columna) const;

    QVariant value(const QString &columna) const; // raw; null stays null
    QVariant value(int indice) const;
    bool isNull(const QString &columna) const;
    int asInt(const QString &columna) const;
    qint64 asInt64(const QString &columna) const;
    double asDouble(const QString &columna) const;
    QString asString(const QString &columna) const;
    bool asBool(const QString &columna) const;

    const QList<QVariantList> &rows() const { return m_filas; }

protected:
    Database &database() const { return m_db; }
    QVariantList &filaActual();

private:
    int indiceOError(const QString &columna) const;

    Database &m_db;
    QString m_sql;
    QVariantList m_valores;
    QStringList m_campos;
    QHash<QString, int> m_indice; // folded name -> column
    QList<QVariantList> m_filas;
    qsizetype m_actual = 0;
    bool m_abierta = false;
};

// Close the query, give it this one statement, open it on its first row.
void AbrirConsulta(Consulta &consulta, const QString &sql, const QVariantList &valores = {});

// The first line of a text: up to the first CR, LF or CR LF.
QString PrimeraLinea(const QString &texto);

// The executable's folder with its trailing separator; empty until the main
// window is first shown.
QString RutaAplicacion();
void setRutaAplicacion(const QString &ruta);

} // namespace store
