#include "LectorSqlite.h"

#include "Error.h"
#include "LectorMdb.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <sqlite3.h>
#include <vector>

namespace store {

namespace {

// ---------------------------------------------------------------- the catalogue

quint64 Grande(const uchar *p, int bytes)
{
    quint64 valor = 0;
    for (int i = 0; i < bytes; ++i)
        valor = valor << 8 | p[i];
    return valor;
}

// SQLite's variable-length integer at p: its bytes, or 0 when it runs past fin.
int Varint(const uchar *p, const uchar *fin, quint64 &valor)
{
    valor = 0;
    for (int i = 0; i < 9; ++i) {
        if (p + i >= fin)
            return 0;
        if (i == 8) {
            valor = valor << 8 | p[i];
            return 9;
        }
        valor = valor << 7 | (p[i] & 0x7f);
        if (!(p[i] & 0x80))
            return i + 1;
    }
    return 0;
}

enum class Catalogo { Cabe, MuchasEntradas, MuchosBytes, Danado };

// The catalogue (sqlite_master) as the file stores it, measured before SQLite
// is given the file: the table b-tree rooted at page 1, its leaves' cells
// counted and the sizes of their records added, until a bound is passed.
Catalogo MedirCatalogo(const QString &ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return Catalogo::Danado;
    QByteArray pagina(100, '\0');
    if (archivo.read(pagina.data(), 100) != 100)
        return Catalogo::Danado;
    qint64 tamano = qint64(Grande(reinterpret_cast<const uchar *>(pagina.constData()) + 16, 2));
    if (tamano == 1)
        tamano = 65536;
    if (tamano < 512 || tamano > 65536 || (tamano & (tamano - 1)) != 0)
        return Catalogo::Danado;
    const qint64 paginas = archivo.size() / tamano;
    pagina.resize(tamano);
    const auto *p = reinterpret_cast<const uchar *>(pagina.constData());

    // Within the bounds every page holds at least one entry or leads to two
    // pages that do: more pages are a larger catalogue, or pages that lead
    // back to one another.
    const qint64 maximoPaginas = 2 * kMaximoEntradasCatalogo + 1;
    qint64 entradas = 0;
    qint64 bytes = 0;
    qint64 leidas = 0;
    // The pages still to read, the next one last: left to right, as SQLite reads them.
    std::vector<quint32> pendientes { 1 };
    while (!pendientes.empty()) {
        const quint32 numero = pendientes.back();
        pendientes.pop_back();
        if (numero < 1 || numero > paginas)
            return Catalogo::Danado;
        if (++leidas + qint64(pendientes.size()) > maximoPaginas)
            return Catalogo::MuchasEntradas;
        if (!archivo.seek((numero - 1) * tamano) || archivo.read(pagina.data(), tamano) != tamano)
            return Catalogo::Danado;
        // Page 1 begins with the file's header.
        const qint64 inicio = numero == 1 ? 100 : 0;
        const bool hoja = p[inicio] == 0x0d;
        if (!hoja && p[inicio] != 0x05)
            return Catalogo::Danado;
        const qint64 celdas = qint64(Grande(p + inicio + 3, 2));
        const qint64 punteros = inicio + (hoja ? 8 : 12);
        if (punteros + 2 * celdas > tamano)
            return Catalogo::Danado;
        if (hoja) {
            entradas += celdas;
            if (entradas > kMaximoEntradasCatalogo)
                return Catalogo::MuchasEntradas;
            for (qint64 i = 0; i < celdas; ++i) {
                const qint64 celda = qint64(Grande(p + punteros + 2 * i, 2));
                quint64 carga = 0;
                if (celda >= tamano || Varint(p + celda, p + tamano, carga) == 0)
                    return Catalogo::Danado;
                bytes += qint64(qMin<quint64>(carga, quint64(kMaximoBytesCatalogo) + 1));
                if (bytes > kMaximoBytesCatalogo)
                    return Catalogo::MuchosBytes;
            }
        } else {
            pendientes.push_back(quint32(Grande(p + inicio + 8, 4)));
            for (qint64 i = celdas - 1; i >= 0; --i) {
                const qint64 celda = qint64(Grande(p + punteros + 2 * i, 2));
                if (celda + 4 > tamano)
                    return Catalogo::Danado;
                pendientes.push_back(quint32(Grande(p + celda, 4)));
            }
        }
    }
    return Catalogo::Cabe;
}

void RevisarCatalogo(const QString &ruta, const QString &nombre)
{
    switch (MedirCatalogo(ruta)) {
    case Catalogo::Cabe:
        return;
    case Catalogo::MuchasEntradas:
        throw ErrorBD(
            QStringLiteral("%1 no es una base de datos de núcleos: define más de %2 tablas, vistas e índices.")
                .arg(nombre, QLocale().toString(kMaximoEntradasCatalogo)));
    case Catalogo::MuchosBytes:
        throw ErrorBD(QStringLiteral("%1 no es una base de datos de núcleos: las definiciones de sus tablas, vistas e "
                                     "índices ocupan más de %2 bytes.")
                          .arg(nombre, QLocale().toString(kMaximoBytesCatalogo)));
    case Catalogo::Danado:
        break;
    }
    throw ErrorBD(QStringLiteral("%1 no es una base de datos válida: el archivo parece dañado.").arg(nombre));
}

// ---------------------------------------------------------------- the reader

using Preparada = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// Table and column names come from the program's own list, never from the
// file; quoting them only guards against names that are SQL words.
QString Identificador(const QString &nombre)
{
    QString n = nombre;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

class LectorSqlite : public LectorNucleos {
public:
    LectorSqlite(const QString &archivo, const ControlLectura &control) : m_nombre(control.nombre), m_control(control)
    {
        RevisarCatalogo(archivo, m_nombre);
        const QByteArray ruta = QFile::encodeName(QFileInfo(archivo).absoluteFilePath());
        // Only read: the archive's database is never changed.
        const int rc = sqlite3_open_v2(ruta.constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        if (rc != SQLITE_OK)
            fallar(QStringLiteral("No se pudo abrir %1: %2"), rc);
        // SQLite loads no value longer than the catalogue's bound: it
        // refuses the row instead, before reading the value.
        sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, int(kMaximoBytesCatalogo));
        // SQLite opens lazily: the first statement reads the catalogue, and a
        // damaged file shows itself there. Then the page cache that the
        // file's header asks for, which may be larger than the file, gives
        // way to a small one.
        for (const char *sql : { "SELECT count(*) FROM sqlite_master", "PRAGMA cache_size = -2048" }) {
            sqlite3_stmt *st = nullptr;
            int paso = sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr);
            if (paso == SQLITE_OK)
                while ((paso = sqlite3_step(st)) == SQLITE_ROW) { }
            sqlite3_finalize(st);
            if (paso != SQLITE_OK && paso != SQLITE_DONE)
                fallar(QStringLiteral("%1 no es una base de datos válida: %2"), paso);
        }
    }

    ~LectorSqlite() override { sqlite3_close_v2(m_db); }
    LectorSqlite(const LectorSqlite &) = delete;
    LectorSqlite &operator=(const LectorSqlite &) = delete;

    QString nombre() const override { return m_nombre; }

    void recorrerTabla(const QString &tabla, const QStringList &columnas, const CadaFila &cadaFila) override
    {
        // Only a stored table is read. A view is a query that the file's
        // author wrote, and may run for ever (a recursive one fills the disk
        // with its temporary rows); a virtual table runs a module's code.
        {
            Preparada tipo
                = preparar(QStringLiteral("SELECT type, sql FROM sqlite_master WHERE name = ? COLLATE NOCASE"), tabla);
            const int rc = sqlite3_step(tipo.get());
            if (rc == SQLITE_ROW) {
                const QString clase = Texto(tipo.get(), 0);
                if (clase != QLatin1String("table")
                    || Texto(tipo.get(), 1)
                           .simplified()
                           .startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
                    throw ErrorBD(
                        QStringLiteral("%1 de %2 no es una tabla sino una consulta (%3); el programa solo lee tablas.")
                            .arg(tabla, m_nombre, clase));
            } else if (rc != SQLITE_DONE) {
                throw ErrorBD(QStringLiteral("No se pudo leer %1: %2").arg(m_nombre, error()));
            }
        }
        QStringList presentes;
        {
            Preparada info = preparar(QStringLiteral("SELECT name FROM pragma_table_info(?)"), tabla);
            int rc;
            while ((rc = sqlite3_step(info.get())) == SQLITE_ROW)
                presentes.append(Texto(info.get(), 0));
            if (rc != SQLITE_DONE)
                throw ErrorBD(QStringLiteral("No se pudo leer %1: %2").arg(m_nombre, error()));
        }
        if (presentes.isEmpty())
            throw ErrorBD(lector::TextoFalloMdb(lector::FalloMdb::FaltaTabla, {}, tabla, m_nombre));
        QStringList lista;
        for (const QString &c : columnas) {
            if (!presentes.contains(c, Qt::CaseInsensitive))
                throw ErrorBD(lector::TextoFalloMdb(lector::FalloMdb::FaltaColumna, c, tabla, m_nombre));
            lista.append(Identificador(c));
        }

        // rowid order is the order the rows were stored in, as a table scan
        // reads them; a table without rowid is read in its own order.
        QString desde = QStringLiteral(" FROM %1 ORDER BY rowid").arg(Identificador(tabla));
        const QString seleccion = QStringLiteral("SELECT ") + lista.join(QStringLiteral(", "));
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, (seleccion + desde).toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            desde = QStringLiteral(" FROM %1").arg(Identificador(tabla));
            if (sqlite3_prepare_v2(m_db, (seleccion + desde).toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
                throw ErrorBD(QStringLiteral("No se pudo leer la tabla %1 de %2: %3").arg(tabla, m_nombre, error()));
        }
        const Preparada consulta(st, sqlite3_finalize);

        const int n = int(columnas.size());
        std::vector<int> tipos(size_t(n), SQLITE_NULL);
        std::vector<int> largos(size_t(n), 0);
        QVariantList fila;
        qint64 filas = 0;
        for (;;) {
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_DONE)
                break;
            if (rc == SQLITE_TOOBIG)
                throw ErrorBD(demasiadoLargo(tabla, columnas, desde, filas + 1));
            if (rc != SQLITE_ROW)
                throw ErrorBD(QStringLiteral("No se pudo leer la tabla %1 de %2: %3").arg(tabla, m_nombre, error()));
            ++filas;
            // The sizes first, as SQLite holds the values: nothing is copied
            // of a row that is refused.
            qint64 total = 0;
            for (int i = 0; i < n; ++i) {
                const int t = sqlite3_column_type(st, i);
                tipos[size_t(i)] = t;
                largos[size_t(i)] = t == SQLITE_TEXT || t == SQLITE_BLOB ? sqlite3_column_bytes(st, i)
                    : t == SQLITE_NULL                                   ? 0
                                                                         : 8;
                if (largos[size_t(i)] > kMaximoValorNucleos)
                    throw ErrorBD(ValorRechazado(ValorLargo(), columnas[i], filas, tabla, m_nombre));
                total += largos[size_t(i)];
            }
            if (total > kMaximoFilaNucleos)
                throw ErrorBD(FilaLarga(filas, tabla));
            fila.clear();
            for (int i = 0; i < n; ++i)
                fila.append(Valor(st, i, tipos[size_t(i)], largos[size_t(i)]));
            cadaFila(fila);
            if (filas % 4096 == 0)
                SeguirOCancelar(m_control.seguir);
        }
    }

private:
    [[noreturn]] void fallar(const QString &mensaje, int rc)
    {
        const QString texto = m_db ? error() : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw ErrorBD(mensaje.arg(m_nombre, texto));
    }

    QString error() const { return QString::fromUtf8(sqlite3_errmsg(m_db)); }

    static QString Texto(sqlite3_stmt *st, int columna)
    {
        const auto *texto = reinterpret_cast<const char *>(sqlite3_column_text(st, columna));
        return QString::fromUtf8(texto, sqlite3_column_bytes(st, columna));
    }

    // A number as SQLite stores it, anything else as its text.
    static QVariant Valor(sqlite3_stmt *st, int columna, int tipo, int largo)
    {
        switch (tipo) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return qlonglong(sqlite3_column_int64(st, columna));
        case SQLITE_FLOAT:
            return sqlite3_column_double(st, columna);
        case SQLITE_BLOB:
            return QString::fromUtf8(static_cast<const char *>(sqlite3_column_blob(st, columna)), largo);
        default:
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, columna)), largo);
        }
    }

    Preparada preparar(const QString &sql, const QString &valor)
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            throw ErrorBD(QStringLiteral("No se pudo leer %1: %2").arg(m_nombre, error()));
        Preparada preparada(st, sqlite3_finalize);
        const QByteArray texto = valor.toUtf8();
        sqlite3_bind_text(st, 1, texto.constData(), int(texto.size()), SQLITE_TRANSIENT);
        return preparada;
    }

    static QString ValorLargo()
    {
        return QStringLiteral("ocupa más de %1 bytes: ningún dato de núcleos es tan largo")
            .arg(QLocale().toString(kMaximoValorNucleos));
    }

    QString FilaLarga(qint64 fila, const QString &tabla) const
    {
        return QStringLiteral("La fila %1 de la tabla %2 de %3 ocupa más de %4 bytes: ninguna fila de núcleos es tan "
                              "larga.")
            .arg(QString::number(fila), tabla, m_nombre, QLocale().toString(kMaximoFilaNucleos));
    }

    // SQLite refused to load a value of the row numbered fila: the column is
    // the one it refuses to load alone, the row skipped to unread.
    QString demasiadoLargo(const QString &tabla, const QStringList &columnas, const QString &desde, qint64 fila)
    {
        for (const QString &columna : columnas) {
            sqlite3_stmt *st = nullptr;
            const QString sql = QStringLiteral("SELECT %1%2 LIMIT 1 OFFSET ?").arg(Identificador(columna), desde);
            if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
                continue;
            const Preparada sola(st, sqlite3_finalize);
            sqlite3_bind_int64(st, 1, fila - 1);
            if (sqlite3_step(st) == SQLITE_TOOBIG)
                return ValorRechazado(ValorLargo(), columna, fila, tabla, m_nombre);
        }
        return FilaLarga(fila, tabla);
    }

    QString m_nombre;
    ControlLectura m_control;
    sqlite3 *m_db = nullptr;
};

} // namespace

std::unique_ptr<LectorNucleos> AbrirLectorSqlite(const QString &archivo, const ControlLectura &control)
{
    return std::make_unique<LectorSqlite>(archivo, control);
}

} // namespace store
