#include "ImportacionNucleos.h"

#include "Database.h"
#include "Error.h"
#include "LectorNucleos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <zip.h>

namespace store {

const QList<TablaImportada> &TablasNucleos()
{
    using C = ClaseDato;
    static const QList<TablaImportada> tablas = {
        { QStringLiteral("Nucleos"),
            { { QStringLiteral("NucleoID"), C::Entero }, { QStringLiteral("NucleoNombre"), C::Texto },
                { QStringLiteral("NucleoImg350"), C::Texto } } },
        { QStringLiteral("Series"),
            { { QStringLiteral("SerieID"), C::Entero }, { QStringLiteral("SerieCodigo"), C::Entero },
                { QStringLiteral("SerieNombre"), C::Texto }, { QStringLiteral("SerieClasificacion"), C::Texto },
                { QStringLiteral("SerieOrden"), C::Entero }, { QStringLiteral("SerieHorizonte"), C::Texto },
                { QStringLiteral("SerieProfundidad"), C::Real }, { QStringLiteral("SerieArena"), C::Real },
                { QStringLiteral("SerieArcilla"), C::Real }, { QStringLiteral("SerieLimo"), C::Real },
                { QStringLiteral("SeriePh"), C::Real }, { QStringLiteral("SerieMO"), C::Real } } },
        { QStringLiteral("Curvas"),
            { { QStringLiteral("CurvaID"), C::Entero }, { QStringLiteral("CurvaNucleo"), C::Texto },
                { QStringLiteral("CurvaCultivar"), C::Texto }, { QStringLiteral("CurvaCondicionHidrica"), C::Texto },
                { QStringLiteral("CurvaSerie"), C::Texto }, { QStringLiteral("CurvaCurva"), C::Texto },
                { QStringLiteral("CurvaValorA"), C::Real }, { QStringLiteral("CurvaValorB"), C::Real },
                { QStringLiteral("CurvaValorC"), C::Real } } },
        { QStringLiteral("SeriesXToposecuencia"),
            { { QStringLiteral("ID"), C::Entero }, { QStringLiteral("ToposecuenciaID"), C::Entero },
                { QStringLiteral("OrdenEnToposec"), C::Entero }, { QStringLiteral("SerieCodigo"), C::Entero } } },
        { QStringLiteral("Toposecuencias"),
            { { QStringLiteral("ToposecuenciaID"), C::Entero }, { QStringLiteral("ToposecuenciaNucleoID"), C::Entero },
                { QStringLiteral("ToposecuenciaNombre"), C::Texto },
                { QStringLiteral("ToposecuenciaImg"), C::Texto } } },
        { QStringLiteral("UnidadesCartograficas"),
            { { QStringLiteral("ID"), C::Entero }, { QStringLiteral("ToposecuenciaID"), C::Entero },
                { QStringLiteral("Simbolo"), C::Texto }, { QStringLiteral("Paisaje"), C::Texto },
                { QStringLiteral("Suelo"), C::Texto }, { QStringLiteral("Porcentaje"), C::Real },
                { QStringLiteral("Posicion"), C::Texto }, { QStringLiteral("Limitantes"), C::Texto } } },
    };
    return tablas;
}

namespace {

// ---------------------------------------------------------------- archive

QString TextoZip(int codigo)
{
    zip_error_t error;
    zip_error_init_with_code(&error, codigo);
    const QString texto = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return texto;
}

class ArchivoZip {
public:
    explicit ArchivoZip(const QString &archivo)
    {
        int codigo = 0;
        const QByteArray ruta = QFile::encodeName(archivo);
        m_zip = zip_open(ruta.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo);
        if (!m_zip)
            throw ErrorBD(QStringLiteral("No se pudo abrir el archivo %1: %2")
                              .arg(QDir::toNativeSeparators(archivo), TextoZip(codigo)));
    }
    ~ArchivoZip() { zip_discard(m_zip); }
    ArchivoZip(const ArchivoZip &) = delete;
    ArchivoZip &operator=(const ArchivoZip &) = delete;

    zip_t *zip() const { return m_zip; }

private:
    zip_t *m_zip = nullptr;
};

// Archives made on Windows may keep members in folders and separate them by
// either slash; the member counts by its own name.
QString NombreSinCarpeta(const QString &nombre)
{
    const qsizetype corte = qMax(nombre.lastIndexOf(QLatin1Char('/')), nombre.lastIndexOf(QLatin1Char('\\')));
    return nombre.mid(corte + 1);
}

// ---------------------------------------------------------------- values

QString Ubicacion(const TablaImportada &tabla, const ColumnaImportada &columna)
{
    return QStringLiteral("la columna %1 de la tabla %2").arg(columna.nombre, tabla.nombre);
}

QVariant Convertir(const QVariant &valor, const TablaImportada &tabla, const ColumnaImportada &columna)
{
    switch (columna.clase) {
    case ClaseDato::Texto: {
        // A null QString would be bound as NULL; the empty text is what is meant.
        const QString texto = valor.isNull() ? QString() : valor.toString();
        return texto.isNull() ? QStringLiteral("") : texto;
    }
    case ClaseDato::Entero: {
        if (valor.isNull())
            return qlonglong(0);
        bool ok = false;
        const qlonglong n = valor.toLongLong(&ok);
        if (ok && valor.typeId() != QMetaType::Double)
            return n;
        const double d = valor.typeId() == QMetaType::QString ? QLocale::c().toDouble(valor.toString().trimmed(), &ok)
                                                              : valor.toDouble(&ok);
        if (ok && std::isfinite(d) && std::fabs(d) < 9.0e18)
            return qlonglong(std::llround(d));
        break;
    }
    case ClaseDato::Real: {
        if (valor.isNull())
            return 0.0;
        bool ok = false;
        const double d = valor.typeId() == QMetaType::QString ? QLocale::c().toDouble(valor.toString().trimmed(), &ok)
                                                              : valor.toDouble(&ok);
        if (ok)
            return d;
        break;
    }
    }
    throw ErrorBD(
        QStringLiteral("El valor \"%1\" de %2 no es un número.").arg(valor.toString(), Ubicacion(tabla, columna)));
}

QString Identificador(const QString &nombre)
{
    return QLatin1Char('"') + nombre + QLatin1Char('"');
}

QString TextoError(const QSqlError &error)
{
    QString texto = error.databaseText().trimmed();
    return texto.isEmpty() ? error.text().trimmed() : texto;
}

void Avisar(const std::function<void()> &aviso)
{
    if (aviso)
        aviso();
}

} // namespace

QString ExtraerNucleos(const QString &archivo, const QString &carpeta)
{
    ArchivoZip zip(archivo);
    const zip_int64_t cuantos = zip_get_num_entries(zip.zip(), 0);
    zip_int64_t indice = -1;
    for (zip_int64_t i = 0; i < cuantos; ++i) {
        const char *nombre = zip_get_name(zip.zip(), zip_uint64_t(i), 0);
        if (nombre
            && NombreSinCarpeta(QString::fromUtf8(nombre)).compare(QLatin1String(kMiembroNucleos), Qt::CaseInsensitive)
                == 0) {
            indice = i;
            break;
        }
    }
    if (indice < 0)
        throw ErrorBD(QStringLiteral("El archivo %1 no contiene la base de datos de núcleos %2.")
                          .arg(QDir::toNativeSeparators(archivo), QLatin1String(kMiembroNucleos)));

    zip_file_t *miembro = zip_fopen_index(zip.zip(), zip_uint64_t(indice), 0);
    if (!miembro)
        throw ErrorBD(QStringLiteral("No se pudo leer %1 del archivo %2: %3")
                          .arg(QLatin1String(kMiembroNucleos), QDir::toNativeSeparators(archivo),
                              QString::fromLocal8Bit(zip_strerror(zip.zip()))));

    // Written beside under another name and put in place only when whole,
    // so a damaged member never leaves half a database behind.
    const QString destino = QDir(carpeta).filePath(QLatin1String(kMiembroNucleos));
    QSaveFile salida(destino);
    QString fallo;
    if (!salida.open(QIODevice::WriteOnly)) {
        fallo
            = QStringLiteral("No se pudo escribir %1: %2").arg(QDir::toNativeSeparators(destino), salida.errorString());
    } else {
        char bloque[64 * 1024];
        for (;;) {
            const zip_int64_t leidos = zip_fread(miembro, bloque, sizeof bloque);
            if (leidos < 0) { // also a failed checksum at the end of the member
                fallo = QStringLiteral("El archivo %1 está dañado: %2")
                            .arg(QDir::toNativeSeparators(archivo), QString::fromLocal8Bit(zip_file_strerror(miembro)));
                break;
            }
            if (leidos == 0)
                break;
            if (salida.write(bloque, leidos) != leidos) {
                fallo = QStringLiteral("No se pudo escribir %1: %2")
                            .arg(QDir::toNativeSeparators(destino), salida.errorString());
                break;
            }
        }
    }
    zip_fclose(miembro);
    if (fallo.isEmpty() && !salida.commit())
        fallo
            = QStringLiteral("No se pudo escribir %1: %2").arg(QDir::toNativeSeparators(destino), salida.errorString());
    if (!fallo.isEmpty()) {
        salida.cancelWriting();
        throw ErrorBD(fallo);
    }
    return destino;
}

void CopiarTablasNucleos(Database &db, LectorNucleos &lector, const AvanceImportacion &avance)
{
    Transaccion transaccion(db);
    for (const TablaImportada &tabla : TablasNucleos()) {
        QStringList columnas;
        QStringList nombres;
        for (const ColumnaImportada &c : tabla.columnas) {
            columnas.append(c.nombre);
            nombres.append(Identificador(c.nombre));
        }
        // Read before emptying: a table missing from the archive stops the
        // import before the store has lost anything.
        const QList<QVariantList> filas = lector.leerTabla(tabla.nombre, columnas);

        db.EjecutarConsulta(QStringLiteral("DELETE FROM %1").arg(Identificador(tabla.nombre)));
        Avisar(avance.paso);

        QSqlQuery insercion(db.conexion());
        const QString marcas = QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", "));
        if (!insercion.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(Identificador(tabla.nombre), nombres.join(QStringLiteral(", ")), marcas)))
            throw ErrorBD(TextoError(insercion.lastError()));
        for (const QVariantList &fila : filas) {
            for (int i = 0; i < tabla.columnas.size(); ++i)
                insercion.bindValue(i, Convertir(fila.value(i), tabla, tabla.columnas[i]));
            if (!insercion.exec())
                throw ErrorBD(QStringLiteral("No se pudo copiar una fila de la tabla %1: %2")
                                  .arg(tabla.nombre, TextoError(insercion.lastError())));
            Avisar(avance.fila);
        }
        insercion.finish();
        Avisar(avance.paso);
    }
    transaccion.confirmar();
}

} // namespace store
