#include "ArchivoZip.h"

#include "ArchivoSalida.h"
#include "Error.h"
#include "ReemplazarArchivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <zip.h>

namespace store {

namespace {

QString Nativo(const QString &ruta)
{
    return QDir::toNativeSeparators(ruta);
}

// libzip's own texts are English; the ones a user can meet are said in
// Spanish, any other follows as libzip gives it.
QString TextoErrorZip(int codigo, int sistema = 0)
{
    switch (codigo) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("no es un archivo zip");
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
        return QStringLiteral("el archivo zip está incompleto o dañado");
    case ZIP_ER_CRC:
        return QStringLiteral("los datos están dañados (la suma de verificación no coincide)");
    case ZIP_ER_NOENT:
        return QStringLiteral("el archivo no existe");
    case ZIP_ER_MEMORY:
        return QStringLiteral("no hay memoria suficiente");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("usa un método de compresión que el programa no conoce");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("está cifrado");
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_OPEN:
        if (sistema != 0)
            return TextoErrorSistema(sistema);
        return QStringLiteral("falló la lectura del disco");
    default:
        break;
    }
    zip_error_t error;
    zip_error_init_with_code(&error, codigo);
    if (sistema != 0)
        error.sys_err = sistema;
    const QString texto = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return texto;
}

QString TextoErrorZip(zip_error_t *error)
{
    return TextoErrorZip(zip_error_code_zip(error), zip_error_code_system(error));
}

QString NombreSinCarpetas(const QString &nombre)
{
    const qsizetype barra = qMax(nombre.lastIndexOf(QLatin1Char('/')), nombre.lastIndexOf(QLatin1Char('\\')));
    return nombre.mid(barra + 1);
}

// The archive's file as libzip reads it, counting the bytes it really takes:
// the sizes that the archive's headers declare may lie, so how far a member
// expands is measured against what was read of it.
class ArchivoContado {
public:
    explicit ArchivoContado(const QString &ruta) : m_ruta(QFile::encodeName(ruta)) { zip_error_init(&m_error); }
    ~ArchivoContado()
    {
        if (m_archivo)
            std::fclose(m_archivo);
        zip_error_fini(&m_error);
    }
    ArchivoContado(const ArchivoContado &) = delete;
    ArchivoContado &operator=(const ArchivoContado &) = delete;

    // The system's error when the file cannot be opened, else 0.
    int abrir()
    {
        m_archivo = std::fopen(m_ruta.constData(), "rbe");
        if (!m_archivo)
            return errno;
        if (std::fseek(m_archivo, 0, SEEK_END) != 0 || (m_tamano = ftello(m_archivo)) < 0
            || std::fseek(m_archivo, 0, SEEK_SET) != 0)
            return errno ? errno : EIO;
        return 0;
    }

    qint64 leidos() const { return m_leidos; }

    // libzip's callback for a read-only source that can seek.
    static zip_int64_t Funcion(void *datosUsuario, void *datos, zip_uint64_t largo, zip_source_cmd_t orden)
    {
        return static_cast<ArchivoContado *>(datosUsuario)->atender(datos, largo, orden);
    }

private:
    zip_int64_t fallar(int codigo)
    {
        zip_error_set(&m_error, codigo, errno);
        return -1;
    }

    zip_int64_t atender(void *datos, zip_uint64_t largo, zip_source_cmd_t orden)
    {
        switch (orden) {
        case ZIP_SOURCE_OPEN:
            return std::fseek(m_archivo, 0, SEEK_SET) == 0 ? 0 : fallar(ZIP_ER_SEEK);
        case ZIP_SOURCE_READ: {
            const size_t n = std::fread(datos, 1, size_t(largo), m_archivo);
            if (n < largo && std::ferror(m_archivo))
                return fallar(ZIP_ER_READ);
            m_leidos += qint64(n);
            return zip_int64_t(n);
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            if (largo < sizeof(zip_stat_t))
                return fallar(ZIP_ER_INVAL);
            auto *stat = static_cast<zip_stat_t *>(datos);
            zip_stat_init(stat);
            stat->size = zip_uint64_t(m_tamano);
            stat->valid = ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&m_error, datos, largo);
        case ZIP_SOURCE_FREE:
            return 0; // the object is its owner's
        case ZIP_SOURCE_SEEK: {
            const zip_int64_t posicion = zip_source_seek_compute_offset(
                zip_uint64_t(ftello(m_archivo)), zip_uint64_t(m_tamano), datos, largo, &m_error);
            if (posicion < 0)
                return -1;
            return fseeko(m_archivo, off_t(posicion), SEEK_SET) == 0 ? 0 : fallar(ZIP_ER_SEEK);
        }
        case ZIP_SOURCE_TELL:
            return zip_int64_t(ftello(m_archivo));
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, -1);
        default:
            return fallar(ZIP_ER_OPNOTSUPP);
        }
    }

    QByteArray m_ruta;
    std::FILE *m_archivo = nullptr;
    qint64 m_tamano = 0;
    qint64 m_leidos = 0;
    zip_error_t m_error;
};

class ZipLectura {
public:
    explicit ZipLectura(const QString &archivoZip) : m_archivo(archivoZip)
    {
        auto fallar = [&](const QString &motivo) {
            return ErrorBD(QStringLiteral("No se puede abrir el archivo \"%1\": %2.").arg(Nativo(archivoZip), motivo));
        };
        if (const int codigo = m_archivo.abrir())
            throw fallar(codigo == ENOENT                 ? QStringLiteral("el archivo no existe")
                    : codigo == EACCES || codigo == EPERM ? QStringLiteral("no tiene permiso para leerlo")
                                                          : TextoErrorSistema(codigo));
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t *fuente = zip_source_function_create(&ArchivoContado::Funcion, &m_archivo, &error);
        if (fuente)
            m_zip = zip_open_from_source(fuente, ZIP_RDONLY, &error);
        if (!m_zip) {
            if (fuente)
                zip_source_free(fuente);
            const QString texto = TextoErrorZip(&error);
            zip_error_fini(&error);
            throw fallar(texto);
        }
        zip_error_fini(&error);
    }
    ~ZipLectura() { zip_discard(m_zip); }
    ZipLectura(const ZipLectura &) = delete;
    ZipLectura &operator=(const ZipLectura &) = delete;
    zip_t *zip() const { return m_zip; }
    // The bytes of the file read so far.
    qint64 leidos() const { return m_archivo.leidos(); }

private:
    ArchivoContado m_archivo; // outlives the archive, which reads through it
    zip_t *m_zip = nullptr;
};

// The members wanted, by index, with the name they are wanted under. Two
// members of the same bare name make the archive ambiguous: which one was
// meant cannot be told, so it is refused.
QList<QPair<zip_uint64_t, QString>> Buscados(zip_t *zip, const QStringList &nombres, const QString &archivoZip)
{
    QList<QPair<zip_uint64_t, QString>> buscados;
    const zip_int64_t cantidad = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < cantidad; ++i) {
        const char *crudo = zip_get_name(zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!crudo)
            continue;
        const QString nombre = NombreSinCarpetas(QString::fromUtf8(crudo));
        for (const QString &n : nombres)
            if (n.compare(nombre, Qt::CaseInsensitive) == 0) {
                for (const auto &[indice, otro] : std::as_const(buscados))
                    if (otro == n)
                        throw ErrorBD(QStringLiteral("El archivo \"%1\" contiene dos veces \"%2\" y no se sabe cuál "
                                                     "leer; no se lee.")
                                          .arg(Nativo(archivoZip), n));
                buscados.append({ zip_uint64_t(i), n });
                break;
            }
    }
    return buscados;
}

// Reads one member block by block into escribir, measuring how far it
// expands against the bytes of the archive really read for it: the sizes
// written in the archive's headers may lie.
void LeerMiembro(ZipLectura &zip, zip_uint64_t indice, const QString &nombre, const QString &archivoZip,
    const LimitesMiembro &limites, const std::function<void(const char *, qint64)> &escribir)
{
    const qint64 antes = zip.leidos();
    zip_file_t *miembro = zip_fopen_index(zip.zip(), indice, 0);
    if (!miembro)
        throw ErrorBD(QStringLiteral("No se puede leer \"%1\" del archivo \"%2\": %3.")
                          .arg(nombre, Nativo(archivoZip), TextoErrorZip(zip_get_error(zip.zip()))));
    auto fallar = [&](const QString &texto) {
        zip_fclose(miembro);
        throw ErrorBD(texto);
    };
    char bloque[65536];
    zip_int64_t leidos;
    qint64 total = 0;
    while ((leidos = zip_fread(miembro, bloque, sizeof bloque)) > 0) {
        total += leidos;
        if (total > limites.maximoBytes)
            fallar(QStringLiteral("\"%1\" del archivo \"%2\" ocupa más de %3 MB al descomprimirse; "
                                  "el programa no lee miembros tan grandes.")
                       .arg(nombre, Nativo(archivoZip))
                       .arg(limites.maximoBytes >> 20));
        if (total > limites.desdeBytes && total > limites.relacionMaxima * qMax<qint64>(zip.leidos() - antes, 1))
            fallar(QStringLiteral("\"%1\" del archivo \"%2\" se expande más de %3 veces al descomprimirse, "
                                  "como ningún dato ordinario; el archivo no se lee.")
                       .arg(nombre, Nativo(archivoZip))
                       .arg(limites.relacionMaxima));
        try {
            escribir(bloque, leidos);
        } catch (...) {
            zip_fclose(miembro);
            throw;
        }
    }
    // A damaged member shows itself at the end of its data, when its
    // checksum is compared.
    const QString errorMiembro = TextoErrorZip(zip_file_get_error(miembro));
    if (zip_fclose(miembro) != 0 || leidos < 0)
        throw ErrorBD(QStringLiteral("El archivo \"%1\" está dañado: no se puede leer \"%2\" (%3).")
                          .arg(Nativo(archivoZip), nombre, errorMiembro));
}

// The archive's bytes, made in memory: libzip's own writing of a file says
// what went wrong in English only ("Seek error" for a full disk).
QByteArray ZipEnMemoria(const QList<QPair<QString, QByteArray>> &miembros, const QString &archivoZip)
{
    zip_error_t error;
    zip_error_init(&error);
    auto fallar = [&](const QString &que, zip_error_t *e) {
        const QString texto = TextoErrorZip(e);
        zip_error_fini(&error);
        return ErrorBD(QStringLiteral("No se puede %1 el archivo \"%2\": %3.").arg(que, Nativo(archivoZip), texto));
    };
    zip_source_t *memoria = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!memoria)
        throw fallar(QStringLiteral("crear"), &error);
    zip_t *zip = zip_open_from_source(memoria, ZIP_TRUNCATE, &error);
    if (!zip) {
        zip_source_free(memoria);
        throw fallar(QStringLiteral("crear"), &error);
    }
    // The buffer outlives the archive's closing, which writes into it.
    zip_source_keep(memoria);
    const std::unique_ptr<zip_source_t, void (*)(zip_source_t *)> liberar(memoria, zip_source_free);

    for (const auto &[nombre, datos] : miembros) {
        // libzip reads the bytes when the archive is closed; the list outlives that.
        zip_source_t *fuente = zip_source_buffer(zip, datos.constData(), zip_uint64_t(datos.size()), 0);
        const QByteArray nombreUtf8 = nombre.toUtf8();
        zip_int64_t indice = -1;
        if (!fuente
            || (indice = zip_file_add(zip, nombreUtf8.constData(), fuente, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8)) < 0
            // Deflate at its fastest setting: the members are repetitive text,
            // which it still shrinks about tenfold, in a fraction of the time.
            || zip_set_file_compression(zip, zip_uint64_t(indice), ZIP_CM_DEFLATE, 1) < 0) {
            const QString texto = TextoErrorZip(zip_get_error(zip));
            if (fuente && indice < 0)
                zip_source_free(fuente);
            zip_discard(zip);
            zip_error_fini(&error);
            throw ErrorBD(QStringLiteral("No se puede agregar \"%1\" al archivo \"%2\": %3.")
                              .arg(nombre, Nativo(archivoZip), texto));
        }
    }
    if (zip_close(zip) < 0) {
        const QString texto = TextoErrorZip(zip_get_error(zip));
        zip_discard(zip);
        zip_error_fini(&error);
        throw ErrorBD(QStringLiteral("No se puede crear el archivo \"%1\": %2.").arg(Nativo(archivoZip), texto));
    }

    zip_stat_t stat;
    QByteArray bytes;
    if (zip_source_open(memoria) < 0)
        throw fallar(QStringLiteral("crear"), zip_source_error(memoria));
    if (zip_source_stat(memoria, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        zip_source_close(memoria);
        throw fallar(QStringLiteral("crear"), zip_source_error(memoria));
    }
    bytes.resize(qsizetype(stat.size));
    const zip_int64_t leidos = zip_source_read(memoria, bytes.data(), stat.size);
    zip_source_close(memoria);
    if (leidos != zip_int64_t(stat.size))
        throw fallar(QStringLiteral("crear"), zip_source_error(memoria));
    zip_error_fini(&error);
    return bytes;
}

// The free space of the disk that holds carpeta, or -1 when it cannot be told.
qint64 EspacioLibre(const QString &carpeta)
{
    const QStorageInfo disco(carpeta);
    return disco.isValid() ? disco.bytesAvailable() : -1;
}

// What is left free on the disk, so that the store itself can still grow.
constexpr qint64 kMargenLibre = 32LL << 20;

ErrorBD SinEspacio(const QString &nombre, const QString &archivoZip, qint64 falta, qint64 libres)
{
    return ErrorBD(QStringLiteral("No hay espacio suficiente en el disco para descomprimir \"%1\" del archivo "
                                  "\"%2\": hacen falta %3 MB y quedan %4 MB libres.")
                       .arg(nombre, Nativo(archivoZip))
                       .arg((falta + (1LL << 20) - 1) >> 20)
                       .arg(libres >> 20));
}

} // namespace

void CrearZip(const QString &archivoZip, const QList<QPair<QString, QByteArray>> &miembros)
{
    const QByteArray bytes = ZipEnMemoria(miembros, archivoZip);
    // Beside the file the archive lands in, so that the rename never crosses
    // file systems: through a symbolic link, the file it points to.
    const QString temporal = TemporalAlLado(DestinoReal(archivoZip));
    {
        ArchivoSalida salida(temporal, archivoZip);
        salida.escribir(bytes.constData(), bytes.size());
        salida.cerrar();
    }
    QString motivo;
    if (!ReemplazarArchivo(temporal, archivoZip, &motivo))
        throw ErrorBD(QStringLiteral("No se puede escribir el archivo \"%1\": %2.").arg(Nativo(archivoZip), motivo));
}

void CrearZip(const QString &archivoZip, const QStringList &archivos)
{
    QList<QPair<QString, QByteArray>> miembros;
    for (const QString &archivo : archivos) {
        QFile f(archivo);
        if (!f.open(QIODevice::ReadOnly))
            throw ErrorBD(QStringLiteral("No se puede leer el archivo \"%1\".").arg(Nativo(archivo)));
        miembros.append({ QFileInfo(archivo).fileName(), f.readAll() });
    }
    CrearZip(archivoZip, miembros);
}

QMap<QString, QByteArray> LeerDeZip(
    const QString &archivoZip, const QStringList &nombres, const LimitesMiembro &limites)
{
    ZipLectura zip(archivoZip);
    QMap<QString, QByteArray> leidos;
    for (const auto &[indice, nombre] : Buscados(zip.zip(), nombres, archivoZip)) {
        QByteArray datos;
        LeerMiembro(zip, indice, nombre, archivoZip, limites,
            [&datos](const char *bloque, qint64 largo) { datos.append(bloque, qsizetype(largo)); });
        leidos.insert(nombre, datos);
    }
    return leidos;
}

bool ExtraerMiembro(
    const QString &archivoZip, const QString &nombre, const QString &destino, const LimitesMiembro &limites)
{
    ZipLectura zip(archivoZip);
    const auto buscados = Buscados(zip.zip(), { nombre }, archivoZip);
    if (buscados.isEmpty())
        return false;
    const zip_uint64_t indice = buscados.first().first;
    const QString carpeta = QFileInfo(destino).absolutePath();

    // What the headers declare is checked first, to refuse at once what
    // cannot fit; what is really written is checked as it is written.
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip.zip(), indice, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
        const qint64 declarado = qint64(qMin<zip_uint64_t>(stat.size, zip_uint64_t(limites.maximoBytes) + 1));
        const qint64 libres = EspacioLibre(carpeta);
        if (libres >= 0 && libres < declarado + kMargenLibre)
            throw SinEspacio(nombre, archivoZip, declarado + kMargenLibre, libres);
    }

    ArchivoSalida salida(destino);
    constexpr qint64 kCadaCuanto = 4LL << 20;
    qint64 escritos = 0;
    qint64 proximaRevision = kCadaCuanto;
    LeerMiembro(zip, indice, nombre, archivoZip, limites, [&](const char *bloque, qint64 largo) {
        salida.escribir(bloque, largo);
        escritos += largo;
        if (escritos >= proximaRevision) {
            proximaRevision = escritos + kCadaCuanto;
            const qint64 libres = EspacioLibre(carpeta);
            if (libres >= 0 && libres < kMargenLibre)
                throw ErrorBD(QStringLiteral("No hay espacio suficiente en el disco para descomprimir \"%1\" del "
                                             "archivo \"%2\": ya ocupa %3 MB y quedan %4 MB libres.")
                                  .arg(nombre, Nativo(archivoZip))
                                  .arg(escritos >> 20)
                                  .arg(libres >> 20));
        }
    });
    salida.cerrar();
    return true;
}

} // namespace store
