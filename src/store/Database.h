#pragma once

#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

struct sqlite3;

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

    // Throws ErrorBD; BaseEnUso while another program holds the store. Here
    // as in every statement, one action of the user waits about a second in
    // all for another program to let the store go (see Espera).
    void conectar();
    void desconectar();
    bool conectado() const;

    // Prepares and runs one statement with its values bound in order.
    // Throws ErrorBD with the engine's text when it fails.
    QSqlQuery ejecutar(const QString &sql, const QVariantList &valores = {});

    // Runs one statement that returns no rows (the Parts' qryAux).
    void EjecutarConsulta(const QString &sql, const QVariantList &valores = {});

    // The row handed to recorrer: its columns by position, valid only during
    // the call. Texts come as UTF-8 bytes, so a caller can compare them
    // before making a QString.
    class FilaCruda {
    public:
        bool nulo(int columna) const;
        QByteArrayView bytes(int columna) const; // empty for NULL
        QString texto(int columna) const; // the empty text for NULL
        double numero(int columna) const; // 0 for NULL

    private:
        friend class Database;
        void *m_sentencia = nullptr;
    };
    // Runs a statement without parameters and hands every row to `fila`: the
    // quick way through a large table, without a QVariant per value. Throws
    // ErrorBD.
    void recorrer(const QString &sql, const std::function<void(const FilaCruda &)> &fila);

    // First column of the first row, or an invalid QVariant when there is none.
    QVariant escalar(const QString &sql, const QVariantList &valores = {});

    qint64 ultimoId();

    // Waits, within the action's second, until another program lets the
    // store be read (a window is about to show what it holds) or changed (a
    // command is about to replace it); throws BaseEnUso when it does not.
    void esperarLectura();
    void esperarEscritura();
    // A connection of the caller's own to the same file (the compaction's)
    // waits for other programs as this one does, within the same second.
    void compartirEspera(sqlite3 *otra);

    // Whether changes can be stored, found when the store connects by a real
    // change of the file that is undone at once: a file the user may only
    // read opens all the same, and so does one in a folder where SQLite cannot
    // write the journal every change needs. Empty when changes can be stored,
    // else why not, naming the file or the folder at fault.
    const QString &motivoSinEscritura() const
    {
        return m_motivoImpuesto.isEmpty() ? m_motivoSinEscritura : m_motivoImpuesto;
    }
    bool soloLectura() const { return !motivoSinEscritura().isEmpty(); }
    // The same try again (the permissions may have changed); the answer is kept.
    QString revisarEscritura();
    // Stores nothing for the rest of the run, whatever the file allows, for
    // the reason given (another copy of the program changes this store); it
    // holds across connections, so the compaction's reconnecting keeps it.
    void setSoloLectura(const QString &motivo) { m_motivoImpuesto = motivo; }

    void comenzar();
    void confirmar();
    void deshacer();

    QSqlDatabase &conexion();

    // A number that grows whenever the rows of one of these tables may have
    // changed: an insert, update or delete through this connection, a commit
    // by any other connection to the file (the sqlite3 tool included), a
    // rollback (also a ROLLBACK TO a savepoint), or a new connection. What a layer derives from a table and
    // keeps in memory stays good while the number stays the same. The watch
    // lives in the connection alone (temporary triggers): nothing of it is
    // written into the file.
    quint64 generacion(const QStringList &tablas);
    // The same for what touches these columns of the table: a row inserted or
    // deleted, or one of the columns updated.
    quint64 generacion(const QString &tabla, const QStringList &columnas);

    // One object of each type per store, made on first use and kept until the
    // store is destroyed: where the layers above keep what they derive from
    // the tables (see generacion).
    template <typename T> T &adjunto()
    {
        std::shared_ptr<void> &objeto = m_adjuntos[std::type_index(typeid(T))];
        if (!objeto)
            objeto = std::make_shared<T>();
        return *static_cast<T *>(objeto.get());
    }

    struct Cambios; // the watch behind generacion, one per connection
    struct Espera; // the wait for another program's lock, one per store

private:
    void olvidarCambios();
    QSqlError probarEscritura(); // no error when a change could be stored
    quint64 vigilar(const QList<QPair<QString, QStringList>> &vigiladas);

    QString m_nombreConexion;
    QString m_archivo;
    QString m_motivoSinEscritura;
    QString m_motivoImpuesto; // setSoloLectura's, before what the file allows
    QSqlDatabase m_db;
    std::shared_ptr<Cambios> m_cambios;
    std::shared_ptr<Espera> m_espera;
    quint64 m_reloj = 0; // the last number handed out; never goes back
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_adjuntos;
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
