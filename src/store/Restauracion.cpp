#include "Restauracion.h"

#include "ArchivoZip.h"
#include "Consulta.h"
#include "Database.h"
#include "Error.h"
#include "Estado.h"
#include "Respaldo.h"

#include <QFile>
#include <QVariantList>

namespace store {

namespace {

struct Respaldo {
    QList<QStringList> analisis;
    QList<QStringList> escenarios;
    QList<QStringList> estado;
};

// The member files in the application folder: removed before the archive is
// opened, so that a file left by an earlier run is never read as if it came
// from this archive, and removed again at the end, whatever happened.
class Extraidos {
public:
    Extraidos()
    {
        for (const QString &nombre : ArchivosRespaldo())
            m_rutas.append(RutaAplicacion() + nombre);
        borrar();
        for (const QString &ruta : m_rutas)
            if (QFile::exists(ruta))
                throw ErrorBD(QStringLiteral("No se puede borrar el archivo \"%1\".").arg(ruta));
    }
    ~Extraidos() { borrar(); }
    Extraidos(const Extraidos &) = delete;
    Extraidos &operator=(const Extraidos &) = delete;

private:
    void borrar()
    {
        for (const QString &ruta : m_rutas)
            QFile::remove(ruta);
    }
    QStringList m_rutas;
};

QList<QStringList> LeerMiembro(const QString &nombre, int campos)
{
    QFile archivo(RutaAplicacion() + nombre);
    if (!archivo.open(QIODevice::ReadOnly))
        throw ErrorBD(QStringLiteral("El archivo de respaldo no contiene \"%1\".").arg(nombre));
    const QList<QStringList> filas = LeerRespaldo(archivo.readAll());
    for (qsizetype i = 0; i < filas.size(); ++i)
        if (filas[i].size() < campos)
            throw ErrorBD(QStringLiteral("La fila %1 de \"%2\" tiene %3 campos; se esperaban %4.")
                              .arg(i + 1)
                              .arg(nombre)
                              .arg(filas[i].size())
                              .arg(campos));
    return filas;
}

Respaldo LeerRespaldoExtraido()
{
    return { LeerMiembro(kArchivoAnalisis, int(CamposAnalisis().size())),
        LeerMiembro(kArchivoEscenarios, int(CamposEscenarios().size())),
        LeerMiembro(kArchivoEstado, int(CamposEstado().size())) };
}

// The values of fields desde..hasta (0-based) of a row, for binding.
QVariantList Valores(const QStringList &fila, const QList<CampoRespaldo> &campos, int desde)
{
    QVariantList valores;
    for (qsizetype i = desde; i < campos.size(); ++i)
        valores.append(ValorCampo(fila[i], campos[i].clase));
    return valores;
}

// "INSERT INTO tabla (c1, c2, ...) VALUES (?, ?, ...)" for the columns from desde on.
QString Insercion(const QString &tabla, const QList<CampoRespaldo> &campos, int desde)
{
    QStringList columnas, marcas;
    for (qsizetype i = desde; i < campos.size(); ++i) {
        columnas.append(campos[i].columna);
        marcas.append(QStringLiteral("?"));
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(tabla, columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
}

template <class Pasos>
ResultadoRestauracion Restaurar(Database &db, Estado &estado, const QString &archivoZip, Pasos pasos)
{
    Extraidos extraidos;
    // An archive that cannot be read ends here, before the database is touched.
    ExtraerDeZip(archivoZip, ArchivosRespaldo(), RutaAplicacion());
    try {
        const Respaldo respaldo = LeerRespaldoExtraido();
        Transaccion transaccion(db);
        pasos(respaldo);
        transaccion.confirmar();
    } catch (const ErrorBD &e) {
        return { false, e.texto() };
    } catch (const std::exception &e) {
        return { false, QString::fromLocal8Bit(e.what()) };
    }
    // The open Estado row follows the stored one, which the restore rewrote.
    estado.close();
    estado.open();
    return { true, QString() };
}

} // namespace

ResultadoRestauracion RestaurarAgregando(Database &db, Estado &estado, const QString &archivoZip)
{
    return Restaurar(db, estado, archivoZip, [&db](const Respaldo &respaldo) {
        // Pairs of an earlier run that did not end must not map this one's.
        db.EjecutarConsulta(QStringLiteral("DELETE FROM analisistemporal"));

        Consulta maximo(db);
        AbrirConsulta(maximo, QStringLiteral("SELECT max(AnalisisID) AS maximo FROM Analisis"));
        qlonglong siguiente
            = maximo.isNull(QStringLiteral("maximo")) ? 1 : maximo.asInt64(QStringLiteral("maximo")) + 1;

        const QString insertarAnalisis = Insercion(QStringLiteral("Analisis"), CamposAnalisis(), 0);
        for (const QStringList &fila : respaldo.analisis) {
            db.EjecutarConsulta(
                QStringLiteral("INSERT INTO analisistemporal (analisisanterior, analisisnuevo) VALUES (?, ?)"),
                { ValorCampo(fila[0], ClaseCampo::Entero), siguiente });
            QVariantList valores = Valores(fila, CamposAnalisis(), 1);
            valores.prepend(siguiente);
            db.EjecutarConsulta(insertarAnalisis, valores);
            ++siguiente;
        }

        // The scenario's own identifier (field 1) is not kept: the table gives a new one.
        const QString insertarEscenario = Insercion(QStringLiteral("Escenarios"), CamposEscenarios(), 1);
        for (const QStringList &fila : respaldo.escenarios) {
            const QVariant nuevo = db.escalar(QStringLiteral("SELECT analisisnuevo FROM analisistemporal "
                                                             "WHERE analisisanterior = ? ORDER BY rowid LIMIT 1"),
                { ValorCampo(fila[1], ClaseCampo::Entero) });
            if (!nuevo.isValid())
                throw ErrorBD(
                    QStringLiteral("El escenario \"%1\" pertenece al análisis %2, que no está en el respaldo.")
                        .arg(fila[2], fila[1]));
            QVariantList valores = Valores(fila, CamposEscenarios(), 2);
            valores.prepend(nuevo);
            db.EjecutarConsulta(insertarEscenario, valores);
        }

        for (const QStringList &fila : respaldo.estado)
            db.EjecutarConsulta(QStringLiteral("UPDATE Estado SET AnalisisId = ?, PrecioTrigo = ?, RegionId = ?"),
                Valores(fila, CamposEstado(), 0));

        db.EjecutarConsulta(QStringLiteral("DELETE FROM analisistemporal"));
    });
}

ResultadoRestauracion RestaurarReemplazando(Database &db, Estado &estado, const QString &archivoZip)
{
    return Restaurar(db, estado, archivoZip, [&db](const Respaldo &respaldo) {
        db.EjecutarConsulta(QStringLiteral("DELETE FROM Analisis"));
        db.EjecutarConsulta(QStringLiteral("DELETE FROM Escenarios"));

        const QString insertarAnalisis = Insercion(QStringLiteral("Analisis"), CamposAnalisis(), 0);
        for (const QStringList &fila : respaldo.analisis)
            db.EjecutarConsulta(insertarAnalisis, Valores(fila, CamposAnalisis(), 0));

        const QString insertarEscenario = Insercion(QStringLiteral("Escenarios"), CamposEscenarios(), 0);
        for (const QStringList &fila : respaldo.escenarios)
            db.EjecutarConsulta(insertarEscenario, Valores(fila, CamposEscenarios(), 0));

        // Estado holds exactly one row: the archive's last line replaces it,
        // and an archive without one leaves the stored row in place.
        if (!respaldo.estado.isEmpty()) {
            db.EjecutarConsulta(QStringLiteral("DELETE FROM Estado"));
            db.EjecutarConsulta(Insercion(QStringLiteral("Estado"), CamposEstado(), 0),
                Valores(respaldo.estado.last(), CamposEstado(), 0));
        }
    });
}

} // namespace store
