#include "ImportacionNucleos.h"

#include "ArchivoZip.h"
#include "Database.h"
#include "Error.h"
#include "LectorNucleos.h"
#include "Sentencia.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <cmath>
#include <memory>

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

QString Ubicacion(const TablaImportada &tabla, const ColumnaImportada &columna)
{
    return QStringLiteral("la columna %1 de la tabla %2").arg(columna.nombre, tabla.nombre);
}

// A number that the file holds as text: "." is the decimal separator and a
// "," is refused, never read as a group separator ("1,125" is not 1125).
double NumeroDeTexto(const QString &texto, bool *ok)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    return c.toDouble(texto.trimmed(), ok);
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
        const double d
            = valor.typeId() == QMetaType::QString ? NumeroDeTexto(valor.toString(), &ok) : valor.toDouble(&ok);
        if (ok && std::isfinite(d) && std::fabs(d) < 9.0e18)
            return qlonglong(std::llround(d));
        break;
    }
    case ClaseDato::Real: {
        if (valor.isNull())
            return 0.0;
        bool ok = false;
        const double d
            = valor.typeId() == QMetaType::QString ? NumeroDeTexto(valor.toString(), &ok) : valor.toDouble(&ok);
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

void Avisar(const std::function<void()> &aviso)
{
    if (aviso)
        aviso();
}

void Seguir(const AvanceImportacion &avance)
{
    if (avance.seguir && !avance.seguir())
        throw ImportacionCancelada();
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

void ImportarNucleos(Database &db, const QString &archivo, const QString &carpeta, const AvanceImportacion &avance,
    ControlLectura control)
{
    const QString mdb = ExtraerNucleos(archivo, carpeta);
    // The extracted copy is the import's alone: gone afterwards, whatever happened.
    const std::unique_ptr<const QString, void (*)(const QString *)> borrar(
        &mdb, [](const QString *ruta) { QFile::remove(*ruta); });
    if (!control.seguir)
        control.seguir = avance.seguir;
    if (control.nombre.isEmpty())
        control.nombre = QLatin1String(kMiembroNucleos);
    const std::unique_ptr<LectorNucleos> lector = AbrirLectorNucleos(mdb, control);
    Avisar(avance.abierto);
    CopiarTablasNucleos(db, *lector, avance);
}

void CopiarTablasNucleos(Database &db, LectorNucleos &lector, const AvanceImportacion &avance)
{
    Transaccion transaccion(db);
    qint64 copiadas = 0;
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

        Seguir(avance);
        db.EjecutarConsulta(QStringLiteral("DELETE FROM %1").arg(Identificador(tabla.nombre)));
        Avisar(avance.paso);

        const QString marcas = QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", "));
        Sentencia insercion(db,
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(Identificador(tabla.nombre), nombres.join(QStringLiteral(", ")), marcas));
        QVariantList valores;
        for (const QVariantList &fila : filas) {
            valores.clear();
            for (int i = 0; i < tabla.columnas.size(); ++i)
                valores.append(Convertir(fila.value(i), tabla, tabla.columnas[i]));
            try {
                insercion.ejecutar(valores);
            } catch (const ErrorBD &e) {
                throw ErrorBD(
                    QStringLiteral("No se pudo copiar una fila de la tabla %1: %2").arg(tabla.nombre, e.texto()));
            }
            Avisar(avance.fila);
            if (++copiadas % 1024 == 0)
                Seguir(avance);
        }
        Avisar(avance.paso);
    }
    Seguir(avance);
    transaccion.confirmar();
}

} // namespace store
