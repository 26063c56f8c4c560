#include "LectorNucleos.h"

#include "Error.h"
#include "LectorMdb.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace store {

namespace {

QString TextoError(const QSqlError &error)
{
    QString texto = error.databaseText().trimmed();
    return texto.isEmpty() ? error.text().trimmed() : texto;
}

// Table and column names come from the program's own list, never from the
// file; quoting them only guards against names that are SQL words.
QString Identificador(const QString &nombre)
{
    QString n = nombre;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString FaltaTabla(const QString &archivo, const QString &tabla)
{
    return lector::TextoFalloMdb(lector::FalloMdb::FaltaTabla, {}, tabla, archivo);
}

QString FaltaColumna(const QString &archivo, const QString &tabla, const QString &columna)
{
    return lector::TextoFalloMdb(lector::FalloMdb::FaltaColumna, columna, tabla, archivo);
}

// ---------------------------------------------------------------- SQLite

class LectorSqlite : public LectorNucleos {
public:
    LectorSqlite(const QString &archivo, const ControlLectura &control)
        : m_nombre(control.nombre), m_control(control),
          m_conexion(QStringLiteral("nucleos-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QString fallo;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_conexion);
            db.setDatabaseName(archivo);
            // Only read: the archive's database is never changed.
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (!db.open()) {
                fallo = QStringLiteral("No se pudo abrir %1: %2").arg(m_nombre, TextoError(db.lastError()));
            } else {
                // The driver opens lazily; a damaged file shows itself at the first read.
                QSqlQuery prueba(db);
                if (!prueba.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
                    fallo = QStringLiteral("%1 no es una base de datos válida: %2")
                                .arg(m_nombre, TextoError(prueba.lastError()));
            }
        }
        if (!fallo.isEmpty()) {
            cerrar();
            throw ErrorBD(fallo);
        }
    }

    ~LectorSqlite() override { cerrar(); }

    void cerrar()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_conexion, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_conexion);
    }

    QString nombre() const override { return m_nombre; }

    void recorrerTabla(const QString &tabla, const QStringList &columnas, const CadaFila &cadaFila) override
    {
        QSqlDatabase db = QSqlDatabase::database(m_conexion, false);
        // Only a stored table is read. A view is a query that the file's
        // author wrote, and may run for ever (a recursive one fills the disk
        // with its temporary rows); a virtual table runs a module's code.
        QSqlQuery tipo(db);
        tipo.prepare(QStringLiteral("SELECT type, sql FROM sqlite_master WHERE name = ? COLLATE NOCASE"));
        tipo.addBindValue(tabla);
        if (!tipo.exec())
            throw ErrorBD(QStringLiteral("No se pudo leer %1: %2").arg(m_nombre, TextoError(tipo.lastError())));
        if (tipo.next()
            && (tipo.value(0).toString() != QLatin1String("table")
                || tipo.value(1).toString().simplified().startsWith(
                    QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive)))
            throw ErrorBD(
                QStringLiteral("%1 de %2 no es una tabla sino una consulta (%3); el programa solo lee tablas.")
                    .arg(tabla, m_nombre, tipo.value(0).toString()));
        tipo.finish();
        QSqlQuery info(db);
        info.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        info.addBindValue(tabla);
        if (!info.exec())
            throw ErrorBD(QStringLiteral("No se pudo leer %1: %2").arg(m_nombre, TextoError(info.lastError())));
        QStringList presentes;
        while (info.next())
            presentes.append(info.value(0).toString());
        if (presentes.isEmpty())
            throw ErrorBD(FaltaTabla(m_nombre, tabla));
        QStringList lista;
        for (const QString &c : columnas) {
            if (!presentes.contains(c, Qt::CaseInsensitive))
                throw ErrorBD(FaltaColumna(m_nombre, tabla, c));
            lista.append(Identificador(c));
        }

        // rowid order is the order the rows were stored in, as a table scan reads them.
        QSqlQuery q(db);
        q.setForwardOnly(true);
        const QString sql
            = QStringLiteral("SELECT %1 FROM %2").arg(lista.join(QStringLiteral(", ")), Identificador(tabla));
        if (!q.exec(sql + QStringLiteral(" ORDER BY rowid")) && !q.exec(sql))
            throw ErrorBD(QStringLiteral("No se pudo leer la tabla %1 de %2: %3")
                              .arg(tabla, m_nombre, TextoError(q.lastError())));
        QVariantList fila;
        qint64 filas = 0;
        while (q.next()) {
            fila.clear();
            for (int i = 0; i < columnas.size(); ++i)
                fila.append(q.value(i));
            cadaFila(fila);
            if (++filas % 4096 == 0)
                SeguirOCancelar(m_control.seguir);
        }
        if (q.lastError().isValid())
            throw ErrorBD(QStringLiteral("No se pudo leer la tabla %1 de %2: %3")
                              .arg(tabla, m_nombre, TextoError(q.lastError())));
    }

private:
    QString m_nombre;
    ControlLectura m_control;
    QString m_conexion;
};

// ---------------------------------------------------------------- Access

// The reader program's reading, in this process.
class LectorMdbDirecto : public LectorNucleos {
public:
    explicit LectorMdbDirecto(const QString &archivo) : m_archivo(archivo), m_nombre(QFileInfo(archivo).fileName()) { }

    QString nombre() const override { return m_nombre; }

    void recorrerTabla(const QString &tabla, const QStringList &columnas, const CadaFila &cadaFila) override
    {
        QVariantList fila;
        qint64 filas = 0;
        try {
            lector::RecorrerMdb(m_archivo, tabla, columnas, [&](const lector::Crudos &crudos) {
                lector::FilaDeMdb(crudos, columnas, ++filas, tabla, m_nombre, fila);
                cadaFila(fila);
            });
        } catch (const lector::ErrorMdb &e) {
            throw ErrorBD(lector::TextoFalloMdb(e.fallo, e.detalle, tabla, m_nombre));
        }
    }

private:
    QString m_archivo;
    QString m_nombre;
};

} // namespace

QString ValorRechazado(const QString &valor, const QString &porque, const QString &columna, qint64 fila,
    const QString &tabla, const QString &archivo)
{
    return QStringLiteral("El valor \"%1\" de la columna %2 en la fila %3 de la tabla %4 de %5 %6.")
        .arg(valor, columna, QString::number(fila), tabla, archivo, porque);
}

QString ValorQueNoEsNumero(const QString &valor, bool entero, const QString &columna, qint64 fila, const QString &tabla,
    const QString &archivo)
{
    return ValorRechazado(valor, entero ? QStringLiteral("no es un número entero") : QStringLiteral("no es un número"),
        columna, fila, tabla, archivo);
}

FormatoNucleos DetectarFormatoNucleos(const QByteArray &cabecera)
{
    static const QByteArray sqlite("SQLite format 3\0", 16);
    if (cabecera.startsWith(sqlite))
        return FormatoNucleos::Sqlite;
    // Jet 3/4 files (and their ACE successor) name their engine at byte 4.
    const QByteArray firma = cabecera.mid(4, 15);
    if (firma == "Standard Jet DB" || firma == "Standard ACE DB")
        return FormatoNucleos::Jet;
    return FormatoNucleos::Desconocido;
}

namespace {
QString &ProgramaElegido()
{
    static QString programa;
    return programa;
}
} // namespace

QString ProgramaLectorMdb()
{
    if (!ProgramaElegido().isEmpty())
        return ProgramaElegido();
    const QString carpeta = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return carpeta.isEmpty() ? QLatin1String(kProgramaLectorMdb)
                             : carpeta + QLatin1Char('/') + QLatin1String(kProgramaLectorMdb);
}

void setProgramaLectorMdb(const QString &programa)
{
    ProgramaElegido() = programa;
}

std::unique_ptr<LectorNucleos> AbrirLectorMdbDirecto(const QString &archivo)
{
    return std::make_unique<LectorMdbDirecto>(archivo);
}

std::unique_ptr<LectorNucleos> AbrirLectorNucleos(const QString &archivo, ControlLectura control)
{
    if (control.nombre.isEmpty())
        control.nombre = QFileInfo(archivo).fileName();
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorBD(QStringLiteral("No se pudo leer %1.").arg(control.nombre));
    const QByteArray cabecera = f.read(32);
    f.close();
    switch (DetectarFormatoNucleos(cabecera)) {
    case FormatoNucleos::Sqlite:
        return std::make_unique<LectorSqlite>(archivo, control);
    case FormatoNucleos::Jet:
        return lector::AbrirLectorMdbEnProceso(archivo, control);
    case FormatoNucleos::Desconocido:
        break;
    }
    throw ErrorBD(QStringLiteral("%1 no es una base de datos de núcleos.").arg(control.nombre));
}

} // namespace store
