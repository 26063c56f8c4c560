#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace store {

// The one connection to surcador2.db (the Parts' BDSurcador). It is given its
// file, connected once, and every query of every window runs on it. When the
// file could not be opened, each later use tries again and fails with a
// clear message, so no window works on a half-open store.
class Database {
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    void setArchivo(const QString &archivo);
    QString archivo() const { return m_archivo; }

    void conectar(); // throws ErrorBD
    void desconectar();
    bool conectado() const;

    // Prepares and runs one statement with its values bound in order.
    // Throws ErrorBD with the engine's text when it fails.
    QSqlQuery ejecutar(const QString &sql, const QVariantList &valores = {});

    // Runs one statement that returns no rows (the Parts' qryAux).
    void EjecutarConsulta(const QString &sql, const QVariantList &valores = {});

    // First column of the first row, or an invalid QVariant when there is none.
    QVariant escalar(const QString &sql, const QVariantList &valores = {});

    qint64 ultimoId();

    // Whether changes can be stored: empty when they can, else why not (the
    // text of the failed try). The try writes nothing: it is undone at once.
    QString motivoSinEscritura();

    void comenzar();
    void confirmar();
    void deshacer();

    QSqlDatabase &conexion();

private:
    QString m_nombreConexion;
    QString m_archivo;
    QSqlDatabase m_db;
};

// Commits only when told; leaving the scope without commit rolls back, so an
// error half-way through never leaves half of a change stored.
class Transaccion {
public:
    explicit Transaccion(Database &db) : m_db(db) { m_db.comenzar(); }
    ~Transaccion()
    {
        if (!m_hecha)
            m_db.deshacer();
    }
    void confirmar()
    {
        m_db.confirmar();
        m_hecha = true;
    }
    Transaccion(const Transaccion &) = delete;
    Transaccion &operator=(const Transaccion &) = delete;

private:
    Database &m_db;
    bool m_hecha = false;
};

} // namespace store
