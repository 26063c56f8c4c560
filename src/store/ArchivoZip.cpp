#include "ArchivoZip.h"

#include "Error.h"
#include "ReemplazarArchivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QUuid>
#include <cerrno>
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

class ZipLectura {
public:
    explicit ZipLectura(const QString &archivoZip)
    {
        int codigo = 0;
        m_zip = zip_open(QFile::encodeName(archivoZip).constData(), ZIP_RDONLY, &codigo);
        if (!m_zip)
            throw ErrorBD(QStringLiteral("No se puede abrir el archivo \"%1\": %2.")
                              .arg(Nativo(archivoZip), TextoErrorZip(codigo)));
    }
    ~ZipLectura() { zip_discard(m_zip); }
    ZipLectura(const ZipLectura &) = delete;
    ZipLectura &operator=(const ZipLectura &) = delete;
    zip_t *zip() const { return m_zip; }

private:
    zip_t *m_zip = nullptr;
};

// The members wanted, by index, with the name they are wanted under.
QList<QPair<zip_uint64_t, QString>> Buscados(zip_t *zip, const QStringList &nombres)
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
                buscados.append({ zip_uint64_t(i), n });
                break;
            }
    }
    return buscados;
}

// Reads one member block by block into escribir, counting what it really
// gives: the sizes written in the archive's headers may lie.
void LeerMiembro(zip_t *zip, zip_uint64_t indice, const QString &nombre, const QString &archivoZip,
    const LimitesMiembro &limites, const std::function<void(const char *, qint64)> &escribir)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    const bool conStat = zip_stat_index(zip, indice, 0, &stat) == 0;
    const qint64 comprimido = conStat && (stat.valid & ZIP_STAT_COMP_SIZE) ? qint64(stat.comp_size) : -1;

    zip_file_t *miembro = zip_fopen_index(zip, indice, 0);
    if (!miembro)
        throw ErrorBD(QStringLiteral("No se puede leer \"%1\" del archivo \"%2\": %3.")
                          .arg(nombre, Nativo(archivoZip), TextoErrorZip(zip_get_error(zip))));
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
        if (total > limites.desdeBytes && comprimido >= 0
            && total > limites.relacionMaxima * qMax<qint64>(comprimido, 1))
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

// A file that could not be written, named as the caller named it, with the
// system's reason.
ErrorBD ErrorEscritura(const QFileDevice &salida)
{
    return ErrorBD(QStringLiteral("No se puede escribir el archivo \"%1\": %2.")
                       .arg(Nativo(salida.fileName()), salida.errorString()));
}

// Hands a member's blocks, as LeerMiembro reads them, on to an open file.
std::function<void(const char *, qint64)> EscribirEn(QFileDevice &salida)
{
    return [&salida](const char *bloque, qint64 largo) {
        if (salida.write(bloque, largo) != largo)
            throw ErrorEscritura(salida);
    };
}

} // namespace

void CrearZip(const QString &archivoZip, const QList<QPair<QString, QByteArray>> &miembros)
{
    const QFileInfo destino(archivoZip);
    // Beside the archive, so that the rename never crosses file systems.
    const QString temporal = destino.absoluteDir().filePath(
        QStringLiteral(".%1.%2.tmp").arg(destino.fileName(), QUuid::createUuid().toString(QUuid::Id128).left(12)));
    int codigo = 0;
    zip_t *zip = zip_open(QFile::encodeName(temporal).constData(), ZIP_CREATE | ZIP_EXCL, &codigo);
    if (!zip)
        throw ErrorBD(QStringLiteral("No se puede crear el archivo \"%1\": %2.")
                          .arg(Nativo(archivoZip), TextoErrorZip(codigo, errno)));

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
            QFile::remove(temporal);
            throw ErrorBD(QStringLiteral("No se puede agregar \"%1\" al archivo \"%2\": %3.")
                              .arg(nombre, Nativo(archivoZip), texto));
        }
    }
    if (zip_close(zip) < 0) {
        const QString texto = TextoErrorZip(zip_get_error(zip));
        zip_discard(zip);
        QFile::remove(temporal);
        throw ErrorBD(QStringLiteral("No se puede escribir el archivo \"%1\": %2.").arg(Nativo(archivoZip), texto));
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
    for (const auto &[indice, nombre] : Buscados(zip.zip(), nombres)) {
        QByteArray datos;
        LeerMiembro(zip.zip(), indice, nombre, archivoZip, limites,
            [&datos](const char *bloque, qint64 largo) { datos.append(bloque, qsizetype(largo)); });
        leidos.insert(nombre, datos);
    }
    return leidos;
}

QStringList ExtraerDeZip(
    const QString &archivoZip, const QStringList &nombres, const QString &carpeta, const LimitesMiembro &limites)
{
    ZipLectura zip(archivoZip);
    QStringList escritos;
    for (const auto &[indice, nombre] : Buscados(zip.zip(), nombres)) {
        const QString destino = carpeta + nombre;
        QSaveFile salida(destino);
        if (!salida.open(QIODevice::WriteOnly))
            throw ErrorBD(QStringLiteral("No se puede escribir el archivo \"%1\".").arg(Nativo(destino)));
        LeerMiembro(zip.zip(), indice, nombre, archivoZip, limites, EscribirEn(salida));
        if (!salida.commit())
            throw ErrorEscritura(salida);
        if (!escritos.contains(nombre))
            escritos.append(nombre);
    }
    return escritos;
}

bool ExtraerMiembro(
    const QString &archivoZip, const QString &nombre, const QString &destino, const LimitesMiembro &limites)
{
    ZipLectura zip(archivoZip);
    const auto buscados = Buscados(zip.zip(), { nombre });
    if (buscados.isEmpty())
        return false;
    const zip_uint64_t indice = buscados.last().first;

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip.zip(), indice, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
        const qint64 declarado = qint64(qMin<zip_uint64_t>(stat.size, zip_uint64_t(limites.maximoBytes) + 1));
        const QStorageInfo disco(QFileInfo(destino).absolutePath());
        // Room for the member and a margin, so that the store itself can still grow.
        if (disco.isValid() && disco.bytesAvailable() >= 0 && disco.bytesAvailable() < declarado + (32LL << 20))
            throw ErrorBD(QStringLiteral("No hay espacio suficiente en el disco para descomprimir \"%1\" del archivo "
                                         "\"%2\": hacen falta %3 MB y quedan %4 MB libres.")
                              .arg(nombre, Nativo(archivoZip))
                              .arg((declarado + (32LL << 20)) >> 20)
                              .arg(disco.bytesAvailable() >> 20));
    }

    QFile salida(destino);
    if (!salida.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw ErrorEscritura(salida);
    try {
        LeerMiembro(zip.zip(), indice, nombre, archivoZip, limites, EscribirEn(salida));
        if (!salida.flush())
            throw ErrorEscritura(salida);
    } catch (...) {
        salida.close();
        QFile::remove(destino);
        throw;
    }
    salida.close();
    return true;
}

} // namespace store
