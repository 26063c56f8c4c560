#include "LectorMdb.h"

#include "Error.h"
#include "NumerosEnArchivos.h"

#include <QFile>
#include <QtEndian>
#include <cstdlib>
#include <mdbtools.h>

namespace store::lector {

namespace {

// What comes before the bytes of a record and of each value in a row: a
// kind (or class) byte and a 32-bit little-endian length.
constexpr qsizetype kCabecera = 1 + 4;

void AgregarCabecera(QByteArray &destino, quint8 clase, qsizetype largo)
{
    destino.append(char(clase));
    const quint32 le = qToLittleEndian(quint32(largo));
    destino.append(reinterpret_cast<const char *>(&le), sizeof le);
}

void AgregarPieza(QByteArray &destino, quint8 clase, QByteArrayView texto)
{
    AgregarCabecera(destino, clase, texto.size());
    destino.append(texto);
}

struct Cabecera {
    quint8 clase;
    quint32 largo;
};

// p holds at least kCabecera bytes.
Cabecera LeerCabecera(const char *p)
{
    return { quint8(p[0]), qFromLittleEndian<quint32>(p + 1) };
}

// How the values of a column of this libmdb type travel.
ClaseValor ClaseDeColumna(int tipo)
{
    switch (tipo) {
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return ClaseValor::Entero;
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_MONEY:
    case MDB_NUMERIC:
        return ClaseValor::Real;
    default:
        return ClaseValor::Texto;
    }
}

// A table definition that libmdb frees however the reading ends.
using Definicion = std::unique_ptr<MdbTableDef, void (*)(MdbTableDef *)>;

class Archivo {
public:
    explicit Archivo(const QString &ruta)
    {
        const QByteArray nombre = QFile::encodeName(ruta);
        m_mdb = mdb_open(nombre.constData(), MDB_NOFLAGS);
        if (!m_mdb)
            throw ErrorMdb(FalloMdb::NoAbre);
        if (!mdb_read_catalog(m_mdb, MDB_TABLE)) {
            mdb_close(m_mdb);
            throw ErrorMdb(FalloMdb::SinCatalogo);
        }
    }
    ~Archivo() { mdb_close(m_mdb); }
    Archivo(const Archivo &) = delete;
    Archivo &operator=(const Archivo &) = delete;

    MdbHandle *mdb() const { return m_mdb; }

private:
    MdbHandle *m_mdb = nullptr;
};

QVariant ValorDeMdb(
    const ValorCrudo &valor, const QString &columna, qint64 fila, const QString &tabla, const QString &archivo)
{
    switch (valor.clase) {
    case ClaseValor::Nulo:
        return {};
    case ClaseValor::Texto:
        return QString::fromUtf8(valor.texto);
    case ClaseValor::Entero:
        if (const auto n = EnteroDeArchivo(QString::fromLatin1(valor.texto)))
            return qlonglong(*n);
        break;
    case ClaseValor::Real:
        if (const auto d = RealDeArchivo(QString::fromLatin1(valor.texto)))
            return *d;
        break;
    }
    throw ErrorBD(ValorQueNoEsNumero(
        QString::fromUtf8(valor.texto), valor.clase == ClaseValor::Entero, columna, fila, tabla, archivo));
}

} // namespace

void RecorrerMdb(const QString &archivo, const QString &tabla, const QStringList &columnas,
    const std::function<void(const Crudos &)> &cadaFila)
{
    // libmdb writes numbers with printf, which follows the thread's numeric
    // locale, and dates with strftime, which follows its time locale.
    const LocaleC localeC(LC_NUMERIC_MASK | LC_TIME_MASK);
    Archivo mdb(archivo);
    QByteArray nombreTabla = tabla.toUtf8();
    Definicion def(mdb_read_table_by_name(mdb.mdb(), nombreTabla.data(), MDB_TABLE), mdb_free_tabledef);
    if (!def)
        throw ErrorMdb(FalloMdb::FaltaTabla);
    // A damaged definition page leaves the columns unread (NULL), or fewer
    // than the count the page claims.
    const GPtrArray *definidas = mdb_read_columns(def.get());
    if (!definidas)
        throw ErrorMdb(FalloMdb::SinColumnas);
    const guint cuantas = qMin<guint>(definidas->len, def->num_cols);

    struct Enlace {
        QByteArray valor;
        int largo = 0;
        ClaseValor clase = ClaseValor::Texto;
    };
    std::vector<Enlace> enlaces(size_t(columnas.size()));
    for (qsizetype i = 0; i < columnas.size(); ++i) {
        Enlace &e = enlaces[size_t(i)];
        int numero = 0;
        for (guint j = 0; j < cuantas; ++j) {
            const auto *col = static_cast<const MdbColumn *>(g_ptr_array_index(definidas, j));
            if (col && QString::fromUtf8(col->name).compare(columnas[i], Qt::CaseInsensitive) == 0) {
                numero = int(j) + 1;
                e.clase = ClaseDeColumna(col->col_type);
                break;
            }
        }
        if (numero == 0)
            throw ErrorMdb(FalloMdb::FaltaColumna, columnas[i]);
        // libmdb writes at most its bind size, with the closing zero.
        e.valor = QByteArray(MDB_BIND_SIZE + 1, '\0');
        if (mdb_bind_column(def.get(), numero, e.valor.data(), &e.largo) != numero)
            throw ErrorMdb(FalloMdb::SinColumnas);
    }

    if (mdb_rewind_table(def.get()) != 0)
        throw ErrorMdb(FalloMdb::SinColumnas);
    Crudos fila(enlaces.size());
    while (mdb_fetch_row(def.get())) {
        for (size_t i = 0; i < enlaces.size(); ++i) {
            const Enlace &e = enlaces[i];
            const qsizetype largo = qBound(0, e.largo, MDB_BIND_SIZE);
            fila[i].texto = QByteArrayView(e.valor.constData(), largo);
            // libmdb leaves a NULL number empty; an empty text and a NULL one
            // cannot be told apart here, and both read as empty. A yes/no
            // column is never NULL.
            fila[i].clase = largo == 0 && e.clase != ClaseValor::Texto ? ClaseValor::Nulo : e.clase;
        }
        cadaFila(fila);
    }
}

void AgregarRegistro(QByteArray &destino, TipoRegistro tipo, const QByteArray &contenido)
{
    AgregarPieza(destino, quint8(tipo), contenido);
}

void AgregarFila(QByteArray &destino, const Crudos &valores)
{
    qsizetype largo = 0;
    for (const ValorCrudo &v : valores)
        largo += kCabecera + v.texto.size();
    AgregarCabecera(destino, quint8(TipoRegistro::Fila), largo);
    for (const ValorCrudo &v : valores)
        AgregarPieza(destino, quint8(v.clase), v.texto);
}

QString TextoFalloMdb(FalloMdb fallo, const QString &detalle, const QString &tabla, const QString &archivo)
{
    switch (fallo) {
    case FalloMdb::NoAbre:
        return QStringLiteral("No se pudo abrir %1 como base de datos de Access.").arg(archivo);
    case FalloMdb::SinCatalogo:
        return QStringLiteral("No se pudo leer el catálogo de %1: el archivo parece dañado.").arg(archivo);
    case FalloMdb::FaltaTabla:
        return QStringLiteral("La tabla %1 no está en %2.").arg(tabla, archivo);
    case FalloMdb::SinColumnas:
        return QStringLiteral("No se pudieron leer las columnas de la tabla %1 de %2: el archivo parece dañado.")
            .arg(tabla, archivo);
    case FalloMdb::FaltaColumna:
        return QStringLiteral("A la tabla %1 de %2 le falta la columna %3.").arg(tabla, archivo, detalle);
    }
    return QStringLiteral("No se pudo leer la tabla %1 de %2: el archivo parece dañado.").arg(tabla, archivo);
}

void FilaDeMdb(const Crudos &crudos, const QStringList &columnas, qint64 fila, const QString &tabla,
    const QString &archivo, QVariantList &valores)
{
    valores.clear();
    for (qsizetype i = 0; i < columnas.size(); ++i)
        valores.append(ValorDeMdb(crudos[size_t(i)], columnas[i], fila, tabla, archivo));
}

int LeerMdbHacia(const QString &archivo, const QString &tabla, const QStringList &columnas, FILE *salida)
{
    QByteArray lote;
    auto enviar = [&] {
        if (!lote.isEmpty() && std::fwrite(lote.constData(), 1, size_t(lote.size()), salida) != size_t(lote.size()))
            std::exit(3); // the import has gone away
        std::fflush(salida);
        lote.clear();
    };
    try {
        int cuenta = 0;
        RecorrerMdb(archivo, tabla, columnas, [&](const Crudos &valores) {
            AgregarFila(lote, valores);
            // Sent in batches, so that the import sees the reading advance
            // and this process holds little.
            if (++cuenta % 512 == 0 || lote.size() >= (64 << 10))
                enviar();
        });
        AgregarRegistro(lote, TipoRegistro::Fin, {});
        enviar();
        return 0;
    } catch (const ErrorMdb &e) {
        AgregarRegistro(lote, TipoRegistro::Error, char(e.fallo) + e.detalle.toUtf8());
        enviar();
        return 1;
    }
}

void LectorRegistros::agregar(const QByteArray &bytes)
{
    // What was taken is dropped before growing, so that only one record's
    // bytes (and one piece of the pipe) are ever held.
    if (m_inicio > 0) {
        m_datos.remove(0, m_inicio);
        m_inicio = 0;
    }
    m_datos.append(bytes);
}

bool LectorRegistros::siguiente(TipoRegistro &tipo, QByteArray &contenido, const QString &dano)
{
    if (pendientes() < kCabecera)
        return false;
    const auto [clase, largo] = LeerCabecera(m_datos.constData() + m_inicio);
    if (clase < quint8(TipoRegistro::Fila) || clase > quint8(TipoRegistro::Error) || largo > kMaximoRegistro)
        throw ErrorBD(dano);
    if (pendientes() < kCabecera + qsizetype(largo))
        return false;
    tipo = TipoRegistro(clase);
    contenido = m_datos.mid(m_inicio + kCabecera, largo);
    m_inicio += kCabecera + largo;
    return true;
}

bool DecodificarFila(const QByteArray &contenido, qsizetype columnas, Crudos &valores)
{
    valores.resize(size_t(columnas));
    const char *p = contenido.constData();
    qsizetype resto = contenido.size();
    for (qsizetype i = 0; i < columnas; ++i) {
        if (resto < kCabecera)
            return false;
        const auto [clase, largo] = LeerCabecera(p);
        if (clase > quint8(ClaseValor::Texto) || qsizetype(largo) > resto - kCabecera)
            return false;
        valores[size_t(i)] = { ClaseValor(clase), QByteArrayView(p + kCabecera, largo) };
        p += kCabecera + largo;
        resto -= kCabecera + largo;
    }
    return resto == 0;
}

} // namespace store::lector
