#include "LectorNucleos.h"

#include "Error.h"
#include "NumerosEnArchivos.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <mdbtools.h>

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
    return QStringLiteral("La tabla %1 no está en %2.").arg(tabla, archivo);
}

QString FaltaColumna(const QString &archivo, const QString &tabla, const QString &columna)
{
    return QStringLiteral("A la tabla %1 de %2 le falta la columna %3.").arg(tabla, archivo, columna);
}

// ---------------------------------------------------------------- SQLite

class LectorSqlite : public LectorNucleos {
public:
    LectorSqlite(const QString &archivo, const ControlLectura &control)
        : m_nombre(control.nombre.isEmpty() ? QFileInfo(archivo).fileName() : control.nombre), m_control(control),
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

    QList<QVariantList> leerTabla(const QString &tabla, const QStringList &columnas) override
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
        QList<QVariantList> filas;
        while (q.next()) {
            QVariantList fila;
            fila.reserve(columnas.size());
            for (int i = 0; i < columnas.size(); ++i)
                fila.append(q.value(i));
            filas.append(std::move(fila));
            if (filas.size() % 4096 == 0 && m_control.seguir && !m_control.seguir())
                throw ImportacionCancelada();
        }
        if (q.lastError().isValid())
            throw ErrorBD(QStringLiteral("No se pudo leer la tabla %1 de %2: %3")
                              .arg(tabla, m_nombre, TextoError(q.lastError())));
        return filas;
    }

private:
    QString m_nombre;
    ControlLectura m_control;
    QString m_conexion;
};

// ---------------------------------------------------------------- Access

// The text of a number as libmdb writes it under the C locale: "." as the
// decimal separator and never a group separator. A "," can only mean that
// the text was not written so, and is refused rather than guessed at.
QVariant NumeroMdb(const QString &texto, const QString &archivo, const QString &tabla)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double d = c.toDouble(texto.trimmed(), &ok);
    if (!ok)
        throw ErrorBD(
            QStringLiteral("El valor \"%1\" de la tabla %2 de %3 no es un número.").arg(texto, tabla, archivo));
    return d;
}

// Every libmdb call runs with the C locale in force on this thread: libmdb
// writes numbers with printf, which would follow a decimal-comma desktop.
class LectorMdb : public LectorNucleos {
public:
    explicit LectorMdb(const QString &archivo) : m_nombre(QFileInfo(archivo).fileName())
    {
        const QByteArray ruta = QFile::encodeName(archivo);
        const LocaleC localeC(LC_ALL_MASK);
        m_mdb = mdb_open(ruta.constData(), MDB_NOFLAGS);
        if (!m_mdb)
            throw ErrorBD(QStringLiteral("No se pudo abrir %1 como base de datos de Access.").arg(m_nombre));
        if (!mdb_read_catalog(m_mdb, MDB_TABLE)) {
            mdb_close(m_mdb);
            throw ErrorBD(QStringLiteral("No se pudo leer el catálogo de %1.").arg(m_nombre));
        }
    }

    ~LectorMdb() override { mdb_close(m_mdb); }

    QList<QVariantList> leerTabla(const QString &tabla, const QStringList &columnas) override
    {
        QList<QVariantList> filas;
        recorrer(tabla, columnas, [&filas](QVariantList &&fila) { filas.append(std::move(fila)); });
        return filas;
    }

    // Hands every row of the table to cadaFila as it is read.
    void recorrer(
        const QString &tabla, const QStringList &columnas, const std::function<void(QVariantList &&)> &cadaFila)
    {
        const LocaleC localeC(LC_ALL_MASK);
        QByteArray nombreTabla = tabla.toUtf8();
        MdbTableDef *def = mdb_read_table_by_name(m_mdb, nombreTabla.data(), MDB_TABLE);
        if (!def)
            throw ErrorBD(FaltaTabla(m_nombre, tabla));
        std::unique_ptr<MdbTableDef, void (*)(MdbTableDef *)> guardia(def, mdb_free_tabledef);
        mdb_read_columns(def);

        struct Enlace {
            QByteArray valor;
            int largo = 0;
            int tipo = 0;
        };
        std::vector<Enlace> enlaces(columnas.size());
        for (int i = 0; i < columnas.size(); ++i) {
            int numero = 0;
            for (unsigned int j = 0; j < def->num_cols; ++j) {
                auto *col = static_cast<MdbColumn *>(g_ptr_array_index(def->columns, j));
                if (QString::fromUtf8(col->name).compare(columnas[i], Qt::CaseInsensitive) == 0) {
                    numero = int(j) + 1;
                    enlaces[i].tipo = col->col_type;
                    break;
                }
            }
            if (numero == 0)
                throw ErrorBD(FaltaColumna(m_nombre, tabla, columnas[i]));
            enlaces[i].valor = QByteArray(MDB_BIND_SIZE + 1, '\0');
            mdb_bind_column(def, numero, enlaces[i].valor.data(), &enlaces[i].largo);
        }

        mdb_rewind_table(def);
        while (mdb_fetch_row(def)) {
            QVariantList fila;
            fila.reserve(columnas.size());
            for (Enlace &e : enlaces) {
                const QString texto = QString::fromUtf8(e.valor.constData(), qMax(0, e.largo));
                switch (e.tipo) {
                case MDB_BOOL:
                    fila.append(qlonglong(texto.toLongLong() != 0));
                    break;
                case MDB_BYTE:
                case MDB_INT:
                case MDB_LONGINT:
                    fila.append(e.largo > 0 ? QVariant(texto.toLongLong()) : QVariant());
                    break;
                case MDB_FLOAT:
                case MDB_DOUBLE:
                case MDB_MONEY:
                case MDB_NUMERIC:
                    fila.append(e.largo > 0 ? NumeroMdb(texto, m_nombre, tabla) : QVariant());
                    break;
                default: // an empty text and a NULL one cannot be told apart here; both read as empty
                    fila.append(texto);
                    break;
                }
            }
            cadaFila(std::move(fila));
        }
    }

private:
    QString m_nombre;
    MdbHandle *m_mdb = nullptr;
};

// ---------------------------------------------------------------- reader process

// What the reader program writes, one record after another in a QDataStream:
// a row, the end of the table, or an error with its text.
enum class Registro : quint8 { Fila = 1, Fin = 2, Error = 3 };

// More than any nuclei table holds: a reader that sends more is going round
// in circles through a damaged file.
constexpr qsizetype kMaximoBytesLector = 1LL << 30;

class LectorMdbEnProceso : public LectorNucleos {
public:
    LectorMdbEnProceso(const QString &archivo, const ControlLectura &control)
        : m_archivo(archivo), m_nombre(control.nombre.isEmpty() ? QFileInfo(archivo).fileName() : control.nombre),
          m_control(control)
    {
        if (m_control.programa.isEmpty())
            m_control.programa = ProgramaLectorMdb();
    }

    QList<QVariantList> leerTabla(const QString &tabla, const QStringList &columnas) override
    {
        const QByteArray datos = ejecutar(tabla, columnas);
        QDataStream entrada(datos);
        QList<QVariantList> filas;
        for (;;) {
            quint8 tipo = 0;
            entrada >> tipo;
            if (entrada.status() != QDataStream::Ok)
                break;
            if (tipo == quint8(Registro::Fila)) {
                QVariantList fila;
                entrada >> fila;
                if (entrada.status() != QDataStream::Ok || fila.size() != columnas.size())
                    break;
                filas.append(std::move(fila));
            } else if (tipo == quint8(Registro::Fin)) {
                return filas;
            } else if (tipo == quint8(Registro::Error)) {
                QString texto;
                entrada >> texto;
                throw ErrorBD(texto);
            } else {
                break;
            }
        }
        throw ErrorBD(QStringLiteral("La lectura de la tabla %1 de %2 se interrumpió; el archivo parece dañado.")
                          .arg(tabla, m_nombre));
    }

private:
    QByteArray ejecutar(const QString &tabla, const QStringList &columnas)
    {
        QProcess proceso;
        proceso.setProgram(m_control.programa);
        proceso.setArguments(QStringList { m_archivo, tabla } + columnas);
        proceso.start(QIODevice::ReadOnly);
        if (!proceso.waitForStarted(10000))
            throw ErrorBD(QStringLiteral("No se pudo iniciar el lector de archivos de Access (%1): %2")
                              .arg(QDir::toNativeSeparators(m_control.programa), proceso.errorString()));
        auto terminar = [&proceso] {
            proceso.kill();
            proceso.waitForFinished(5000);
        };

        QByteArray datos;
        QByteArray errores;
        QElapsedTimer sinAvance;
        sinAvance.start();
        for (;;) {
            proceso.waitForReadyRead(25);
            const QByteArray nuevo = proceso.readAllStandardOutput();
            if (!nuevo.isEmpty()) {
                datos += nuevo;
                sinAvance.restart();
            }
            // libmdb complains on stderr; read so that the pipe never fills.
            const QByteArray queja = proceso.readAllStandardError();
            if (errores.size() < 4096)
                errores += queja.left(4096);
            if (proceso.state() == QProcess::NotRunning) {
                datos += proceso.readAllStandardOutput();
                break;
            }
            if (datos.size() > kMaximoBytesLector) {
                terminar();
                throw ErrorBD(
                    QStringLiteral("La tabla %1 de %2 no termina: el archivo parece dañado.").arg(tabla, m_nombre));
            }
            if (m_control.seguir && !m_control.seguir()) {
                terminar();
                throw ImportacionCancelada();
            }
            if (sinAvance.elapsed() > m_control.sinAvanceMs) {
                terminar();
                throw ErrorBD(QStringLiteral("La lectura de la tabla %1 de %2 no avanzó en %3 segundos y se detuvo: "
                                             "el archivo parece dañado.")
                                  .arg(tabla, m_nombre)
                                  .arg(m_control.sinAvanceMs / 1000.0));
            }
        }
        if (proceso.exitStatus() != QProcess::NormalExit)
            throw ErrorBD(
                QStringLiteral("El lector de archivos de Access se detuvo de forma anormal al leer la tabla %1 "
                               "de %2: el archivo parece dañado.")
                    .arg(tabla, m_nombre));
        return datos;
    }

    QString m_archivo;
    QString m_nombre;
    ControlLectura m_control;
};

} // namespace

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
    return std::make_unique<LectorMdb>(archivo);
}

int LeerMdbHacia(const QString &archivo, const QString &tabla, const QStringList &columnas, FILE *salida)
{
    QByteArray bloque;
    auto enviar = [&] {
        if (!bloque.isEmpty()
            && std::fwrite(bloque.constData(), 1, size_t(bloque.size()), salida) != size_t(bloque.size()))
            std::exit(3); // the import has gone away
        std::fflush(salida);
        bloque.clear();
    };
    QBuffer buffer(&bloque);
    buffer.open(QIODevice::WriteOnly);
    QDataStream flujo(&buffer);
    try {
        LectorMdb lector(archivo);
        int cuenta = 0;
        lector.recorrer(tabla, columnas, [&](QVariantList &&fila) {
            flujo << quint8(Registro::Fila) << fila;
            // Sent in batches, so the import sees the reading advance.
            if (++cuenta % 512 == 0) {
                enviar();
                buffer.seek(0);
            }
        });
        flujo << quint8(Registro::Fin);
        enviar();
        return 0;
    } catch (const ErrorBD &e) {
        flujo << quint8(Registro::Error) << e.texto();
        enviar();
        return 1;
    }
}

std::unique_ptr<LectorNucleos> AbrirLectorNucleos(const QString &archivo, const ControlLectura &control)
{
    QFile f(archivo);
    const QString nombre = control.nombre.isEmpty() ? QFileInfo(archivo).fileName() : control.nombre;
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorBD(QStringLiteral("No se pudo leer %1.").arg(nombre));
    const QByteArray cabecera = f.read(32);
    f.close();
    switch (DetectarFormatoNucleos(cabecera)) {
    case FormatoNucleos::Sqlite:
        return std::make_unique<LectorSqlite>(archivo, control);
    case FormatoNucleos::Jet:
        return std::make_unique<LectorMdbEnProceso>(archivo, control);
    case FormatoNucleos::Desconocido:
        break;
    }
    throw ErrorBD(QStringLiteral("%1 no es una base de datos de núcleos.").arg(nombre));
}

} // namespace store
