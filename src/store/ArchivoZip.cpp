#include "ArchivoZip.h"

#include "Error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <zip.h>

namespace store {

namespace {

QString TextoErrorZip(int codigo)
{
    zip_error_t error;
    zip_error_init_with_code(&error, codigo);
    const QString texto = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return texto;
}

QString NombreSinCarpetas(const QString &nombre)
{
    const qsizetype barra = qMax(nombre.lastIndexOf(QLatin1Char('/')), nombre.lastIndexOf(QLatin1Char('\\')));
    return nombre.mid(barra + 1);
}

} // namespace

void CrearZip(const QString &archivoZip, const QStringList &archivos)
{
    int codigo = 0;
    zip_t *zip = zip_open(QFile::encodeName(archivoZip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    if (!zip)
        throw ErrorBD(QStringLiteral("No se puede crear el archivo \"%1\": %2").arg(archivoZip, TextoErrorZip(codigo)));

    for (const QString &archivo : archivos) {
        zip_source_t *fuente = zip_source_file(zip, QFile::encodeName(archivo).constData(), 0, -1);
        const QByteArray nombre = QFileInfo(archivo).fileName().toUtf8();
        if (!fuente || zip_file_add(zip, nombre.constData(), fuente, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            const QString texto = QString::fromLocal8Bit(zip_strerror(zip));
            if (fuente)
                zip_source_free(fuente);
            zip_discard(zip);
            throw ErrorBD(
                QStringLiteral("No se puede agregar \"%1\" al archivo \"%2\": %3").arg(archivo, archivoZip, texto));
        }
    }
    // libzip writes a temporary file and renames it over the archive only
    // when everything has been written.
    if (zip_close(zip) < 0) {
        const QString texto = QString::fromLocal8Bit(zip_strerror(zip));
        zip_discard(zip);
        throw ErrorBD(QStringLiteral("No se puede escribir el archivo \"%1\": %2").arg(archivoZip, texto));
    }
}

QStringList ExtraerDeZip(const QString &archivoZip, const QStringList &nombres, const QString &carpeta)
{
    int codigo = 0;
    zip_t *zip = zip_open(QFile::encodeName(archivoZip).constData(), ZIP_RDONLY, &codigo);
    if (!zip)
        throw ErrorBD(QStringLiteral("No se puede abrir el archivo \"%1\": %2").arg(archivoZip, TextoErrorZip(codigo)));

    QStringList escritos;
    try {
        const zip_int64_t cantidad = zip_get_num_entries(zip, 0);
        for (zip_int64_t i = 0; i < cantidad; ++i) {
            const char *crudo = zip_get_name(zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
            if (!crudo)
                continue;
            const QString nombre = NombreSinCarpetas(QString::fromUtf8(crudo));
            qsizetype buscado = -1;
            for (qsizetype n = 0; n < nombres.size() && buscado < 0; ++n)
                if (nombres[n].compare(nombre, Qt::CaseInsensitive) == 0)
                    buscado = n;
            if (buscado < 0)
                continue;

            zip_file_t *miembro = zip_fopen_index(zip, zip_uint64_t(i), 0);
            if (!miembro)
                throw ErrorBD(QStringLiteral("No se puede leer \"%1\" del archivo \"%2\": %3")
                                  .arg(nombre, archivoZip, QString::fromLocal8Bit(zip_strerror(zip))));
            QByteArray datos;
            char bloque[16384];
            zip_int64_t leidos;
            while ((leidos = zip_fread(miembro, bloque, sizeof bloque)) > 0)
                datos.append(bloque, qsizetype(leidos));
            const QString errorMiembro = QString::fromLocal8Bit(zip_file_strerror(miembro));
            // A damaged member shows itself at the end of its data, when its
            // checksum is compared.
            if (zip_fclose(miembro) != 0 || leidos < 0)
                throw ErrorBD(QStringLiteral("El archivo \"%1\" está dañado: no se puede leer \"%2\" (%3)")
                                  .arg(archivoZip, nombre, errorMiembro));

            const QString destino = carpeta + nombres[buscado];
            QSaveFile salida(destino);
            if (!salida.open(QIODevice::WriteOnly) || salida.write(datos) != datos.size() || !salida.commit())
                throw ErrorBD(QStringLiteral("No se puede escribir el archivo \"%1\".").arg(destino));
            if (!escritos.contains(nombres[buscado]))
                escritos.append(nombres[buscado]);
        }
    } catch (...) {
        zip_discard(zip);
        throw;
    }
    zip_discard(zip);
    return escritos;
}

} // namespace store
