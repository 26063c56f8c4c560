#include "ImportacionNucleos.h"

#include "ArchivoZip.h"
#include "Database.h"
#include "Error.h"
#include "LectorNucleos.h"
#include "Sentencia.h"

#include "NumerosEnArchivos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QUuid>
#include <cmath>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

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

// ---------------------------------------------------------------- values

// The store's whole-number columns are 32 bits wide, as the program reads
// them; a wider value would be read as some other number.
constexpr qint64 kEnteroMinimo = -2147483648LL;
constexpr qint64 kEnteroMaximo = 2147483647LL;

// Where a value stands, for the messages.
struct Lugar {
    const TablaImportada &tabla;
    const ColumnaImportada &columna;
    qint64 fila;
    const QString &archivo;
};

// The value as the message shows it: a number as a file writes it.
QString TextoDelValor(const QVariant &valor)
{
    if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float)
        return QString::number(valor.toDouble(), 'g', QLocale::FloatingPointShortest);
    return valor.toString();
}

[[noreturn]] void NoEsNumero(const QVariant &valor, const Lugar &lugar)
{
    throw ErrorBD(ValorQueNoEsNumero(TextoDelValor(valor), lugar.columna.clase == ClaseDato::Entero,
        lugar.columna.nombre, lugar.fila, lugar.tabla.nombre, lugar.archivo));
}

bool EsEnteroGuardado(const QVariant &valor)
{
    switch (valor.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// The file's value as the column's kind: SQLite gives numbers typed (an
// integer, a real, or a text that its column's affinity left as it was),
// the Access reader gives them already read; either may hold what no
// number column should take, and it is refused, never guessed at.
QVariant Convertir(const QVariant &valor, const Lugar &lugar)
{
    switch (lugar.columna.clase) {
    case ClaseDato::Texto: {
        // A null QString would be bound as NULL; the empty text is what is meant.
        const QString texto = valor.isNull() ? QString() : valor.toString();
        return texto.isNull() ? QStringLiteral("") : texto;
    }
    case ClaseDato::Entero: {
        if (valor.isNull())
            return qlonglong(0);
        std::optional<qint64> n;
        if (EsEnteroGuardado(valor)) {
            bool ok = false;
            n = valor.toLongLong(&ok);
            if (!ok)
                n.reset();
        } else if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float) {
            // A whole value stored as a real ("104.0") is that number; 104.6 is none.
            n = EnteroDeArchivo(TextoDelValor(valor));
        } else {
            n = EnteroDeArchivo(valor.toString());
        }
        if (!n)
            NoEsNumero(valor, lugar);
        if (*n < kEnteroMinimo || *n > kEnteroMaximo)
            throw ErrorBD(ValorRechazado(TextoDelValor(valor),
                QStringLiteral("no cabe en un número entero (de %1 a %2)")
                    .arg(QString::number(kEnteroMinimo), QString::number(kEnteroMaximo)),
                lugar.columna.nombre, lugar.fila, lugar.tabla.nombre, lugar.archivo));
        return qlonglong(*n);
    }
    case ClaseDato::Real: {
        if (valor.isNull())
            return 0.0;
        if (EsEnteroGuardado(valor))
            return valor.toDouble();
        if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float) {
            const double d = valor.toDouble();
            if (!std::isfinite(d))
                NoEsNumero(valor, lugar);
            return d;
        }
        const std::optional<double> d = RealDeArchivo(valor.toString());
        if (!d)
            NoEsNumero(valor, lugar);
        return *d;
    }
    }
    NoEsNumero(valor, lugar);
}

QString Identificador(const QString &nombre)
{
    return QLatin1Char('"') + nombre + QLatin1Char('"');
}

void Avisar(const std::function<void()> &aviso)
{
    if (aviso)
        aviso();
}

} // namespace

QString ExtraerNucleos(const QString &archivo, const QString &carpeta)
{
    const QString destino = QDir(carpeta).absoluteFilePath(
        QStringLiteral("nucleos-%1.mdb").arg(QUuid::createUuid().toString(QUuid::Id128).left(12)));
    if (!ExtraerMiembro(archivo, QLatin1String(kMiembroNucleos), destino, kLimitesNucleos))
        throw ErrorBD(QStringLiteral("El archivo %1 no contiene la base de datos de núcleos %2.")
                          .arg(QDir::toNativeSeparators(archivo), QLatin1String(kMiembroNucleos)));
    return destino;
}

namespace {

// The names ExtraerNucleos gives, with the files SQLite may keep beside a
// database it opens.
const QRegularExpression &NombreExtraido()
{
    static const QRegularExpression nombre(QStringLiteral("^nucleos-[0-9a-f]{12}\\.mdb(-journal|-wal|-shm)?$"));
    return nombre;
}

// An extracted copy while an import reads it: the lock tells the start-up
// of another instance of the program that it is in use. Removed, with what
// SQLite kept beside it, when the import ends, however it ends.
class CopiaExtraida {
public:
    explicit CopiaExtraida(const QString &ruta) : m_ruta(ruta)
    {
        m_fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_SH);
    }
    ~CopiaExtraida()
    {
        for (const char *lado : { "-journal", "-wal", "-shm" })
            QFile::remove(m_ruta + QLatin1String(lado));
        QFile::remove(m_ruta);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CopiaExtraida(const CopiaExtraida &) = delete;
    CopiaExtraida &operator=(const CopiaExtraida &) = delete;

    const QString &ruta() const { return m_ruta; }

private:
    QString m_ruta;
    int m_fd = -1;
};

} // namespace

void BorrarSobrantesDeImportacion(const QString &carpeta)
{
    const QDir dir(carpeta);
    const QStringList nombres = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &nombre : nombres) {
        if (!NombreExtraido().match(nombre).hasMatch())
            continue;
        const QString ruta = dir.absoluteFilePath(nombre);
        const QString base = ruta.section(QLatin1String(".mdb"), 0, 0) + QLatin1String(".mdb");
        // A copy that an import holds locked is in use; so are SQLite's files beside it.
        const int fd = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        QFile::remove(ruta);
        if (fd >= 0)
            ::close(fd);
    }
}

void ImportarNucleos(Database &db, const QString &archivo, const QString &carpeta, const AvanceImportacion &avance,
    ControlLectura control)
{
    const CopiaExtraida copia(ExtraerNucleos(archivo, carpeta));
    if (!control.seguir)
        control.seguir = avance.seguir;
    // Messages name the user's archive, never the copy.
    if (control.nombre.isEmpty())
        control.nombre
            = QStringLiteral("%1 del archivo %2").arg(QLatin1String(kMiembroNucleos), QFileInfo(archivo).fileName());
    const std::unique_ptr<LectorNucleos> lector = AbrirLectorNucleos(copia.ruta(), control);
    Avisar(avance.abierto);
    CopiarTablasNucleos(db, *lector, avance);
}

void CopiarTablasNucleos(Database &db, LectorNucleos &lector, const AvanceImportacion &avance)
{
    // Each row is stored as it is read, inside the one transaction: nothing
    // of the archive is held whole, and an import that fails or is
    // cancelled at any row leaves the six tables as they were.
    Transaccion transaccion(db);
    qint64 copiadas = 0;
    for (const TablaImportada &tabla : TablasNucleos()) {
        QStringList columnas;
        QStringList nombres;
        for (const ColumnaImportada &c : tabla.columnas) {
            columnas.append(c.nombre);
            nombres.append(Identificador(c.nombre));
        }
        SeguirOCancelar(avance.seguir);
        db.EjecutarConsulta(QStringLiteral("DELETE FROM %1").arg(Identificador(tabla.nombre)));
        Avisar(avance.paso);

        const QString marcas = QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", "));
        Sentencia insercion(db,
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(Identificador(tabla.nombre), nombres.join(QStringLiteral(", ")), marcas));
        const QString archivo = lector.nombre();
        QVariantList valores;
        qint64 fila = 0;
        lector.recorrerTabla(tabla.nombre, columnas, [&](const QVariantList &leida) {
            ++fila;
            valores.clear();
            for (int i = 0; i < tabla.columnas.size(); ++i)
                valores.append(Convertir(leida.value(i), Lugar { tabla, tabla.columnas[i], fila, archivo }));
            try {
                insercion.ejecutar(valores);
            } catch (const ErrorBD &e) {
                throw ErrorBD(QStringLiteral("No se pudo copiar la fila %1 de la tabla %2 de %3: %4")
                                  .arg(QString::number(fila), tabla.nombre, archivo, e.texto()));
            }
            Avisar(avance.fila);
            if (++copiadas % 1024 == 0)
                SeguirOCancelar(avance.seguir);
        });
        Avisar(avance.paso);
    }
    SeguirOCancelar(avance.seguir);
    transaccion.confirmar();
}

} // namespace store
