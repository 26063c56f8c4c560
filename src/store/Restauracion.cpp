#include "Restauracion.h"

#include "ArchivoZip.h"
#include "Consulta.h"
#include "Database.h"
#include "Error.h"
#include "Estado.h"
#include "Respaldo.h"
#include "Sentencia.h"

#include <QHash>
#include <QMap>
#include <QVariantList>
#include <new>

namespace store {

namespace {

struct Respaldo {
    QList<FilaRespaldo> analisis;
    QList<FilaRespaldo> escenarios;
    QList<FilaRespaldo> estado;
};

// The three members, read from the archive into memory: nothing is written
// into the application folder, so no file of the user's of the same name is
// ever replaced or removed, and none left there is taken for the archive's.
Respaldo LeerMiembros(QMap<QString, QByteArray> &miembros)
{
    auto leer = [&](const QString &nombre, qsizetype campos) {
        const auto it = miembros.constFind(nombre);
        if (it == miembros.constEnd())
            throw ErrorBD(QStringLiteral("El archivo de respaldo no contiene \"%1\".").arg(nombre));
        QList<FilaRespaldo> filas = LeerFilasRespaldo(*it, nombre, campos);
        miembros.remove(nombre);
        return filas;
    };
    Respaldo r;
    r.analisis = leer(kArchivoAnalisis, CamposAnalisis().size());
    r.escenarios = leer(kArchivoEscenarios, CamposEscenarios().size());
    r.estado = leer(kArchivoEstado, CamposEstado().size());
    return r;
}

// An identifier of the archive, refused when the store and its windows could
// not hold it: a larger one would be cut down to another analysis's.
qlonglong Identificador(const FilaRespaldo &fila, int campo, const QString &archivo, qlonglong minimo = 1)
{
    const QVariant valor = ValorCampo(fila.campos[campo], ClaseCampo::Entero);
    const qlonglong id = valor.toLongLong();
    if (valor.isNull() || id < minimo || id > kMaximoIdentificador)
        throw ErrorBD(QStringLiteral("La línea %1 de \"%2\" tiene el identificador \"%3\", fuera del intervalo de "
                                     "%4 a %5 que el programa admite.")
                          .arg(fila.linea)
                          .arg(archivo, fila.campos[campo])
                          .arg(minimo)
                          .arg(kMaximoIdentificador));
    return id;
}

// The values of fields desde..hasta (0-based) of a row, for binding.
QVariantList Valores(const FilaRespaldo &fila, const QList<CampoRespaldo> &campos, int desde, const QString &archivo)
{
    QVariantList valores;
    valores.reserve(campos.size() - desde);
    try {
        for (qsizetype i = desde; i < campos.size(); ++i)
            valores.append(ValorCampo(fila.campos[i], campos[i].clase));
    } catch (const ErrorBD &e) {
        throw ErrorBD(QStringLiteral("Línea %1 de \"%2\": %3").arg(fila.linea).arg(archivo, e.texto()));
    }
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
    // An archive that cannot be read ends here, before the database is touched.
    QMap<QString, QByteArray> miembros = LeerDeZip(archivoZip, ArchivosRespaldo(), kLimitesRespaldo);
    try {
        const Respaldo respaldo = LeerMiembros(miembros);
        Transaccion transaccion(db);
        pasos(respaldo);
        transaccion.confirmar();
    } catch (const ErrorBD &e) {
        return { false, e.texto() };
    } catch (const std::bad_alloc &) {
        return { false, QStringLiteral("No hay memoria suficiente para leer el archivo.") };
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
        const qlonglong guardado
            = maximo.isNull(QStringLiteral("maximo")) ? 0 : maximo.asInt64(QStringLiteral("maximo"));
        // Checked before any sum, which could otherwise overflow.
        if (guardado >= kMaximoIdentificador || kMaximoIdentificador - guardado < respaldo.analisis.size())
            throw ErrorBD(QStringLiteral("Los %1 análisis del respaldo no caben a continuación de los guardados: "
                                         "recibirían identificadores mayores que %2.")
                              .arg(respaldo.analisis.size())
                              .arg(kMaximoIdentificador));
        qlonglong siguiente = qMax<qlonglong>(guardado, 0) + 1;

        // analisistemporal keeps the pairs as it always has; the lookups go
        // to the same pairs in memory, the first pair of an identifier
        // winning as in the table.
        QHash<qlonglong, qlonglong> nuevos;
        nuevos.reserve(respaldo.analisis.size());
        Sentencia par(
            db, QStringLiteral("INSERT INTO analisistemporal (analisisanterior, analisisnuevo) VALUES (?, ?)"));
        Sentencia insertarAnalisis(db, Insercion(QStringLiteral("Analisis"), CamposAnalisis(), 0));
        for (const FilaRespaldo &fila : respaldo.analisis) {
            const qlonglong anterior = Identificador(fila, 0, kArchivoAnalisis);
            par.ejecutar({ anterior, siguiente });
            if (!nuevos.contains(anterior))
                nuevos.insert(anterior, siguiente);
            QVariantList valores = Valores(fila, CamposAnalisis(), 1, kArchivoAnalisis);
            valores.prepend(siguiente);
            insertarAnalisis.ejecutar(valores);
            ++siguiente;
        }

        // The scenario's own identifier (field 1) is not kept: the table gives a new one.
        Sentencia insertarEscenario(db, Insercion(QStringLiteral("Escenarios"), CamposEscenarios(), 1));
        for (const FilaRespaldo &fila : respaldo.escenarios) {
            const auto nuevo = nuevos.constFind(Identificador(fila, 1, kArchivoEscenarios));
            if (nuevo == nuevos.constEnd())
                throw ErrorBD(QStringLiteral("Línea %1 de \"%2\": el escenario \"%3\" pertenece al análisis %4, "
                                             "que no está en el respaldo.")
                                  .arg(fila.linea)
                                  .arg(kArchivoEscenarios, fila.campos[2], fila.campos[1]));
            QVariantList valores = Valores(fila, CamposEscenarios(), 2, kArchivoEscenarios);
            valores.prepend(*nuevo);
            insertarEscenario.ejecutar(valores);
        }

        // The archive's selected analysis now bears its new identifier; one
        // that the archive does not hold names nothing here, and the stored
        // selection stays.
        for (const FilaRespaldo &fila : respaldo.estado) {
            QVariantList valores = Valores(fila, CamposEstado(), 0, kArchivoEstado);
            const auto nuevo = valores[0].isNull() ? nuevos.constEnd() : nuevos.constFind(valores[0].toLongLong());
            if (nuevo != nuevos.constEnd())
                db.EjecutarConsulta(QStringLiteral("UPDATE Estado SET AnalisisId = ?, PrecioTrigo = ?, RegionId = ?"),
                    { *nuevo, valores[1], valores[2] });
            else
                db.EjecutarConsulta(
                    QStringLiteral("UPDATE Estado SET PrecioTrigo = ?, RegionId = ?"), { valores[1], valores[2] });
        }

        db.EjecutarConsulta(QStringLiteral("DELETE FROM analisistemporal"));
    });
}

ResultadoRestauracion RestaurarReemplazando(Database &db, Estado &estado, const QString &archivoZip)
{
    return Restaurar(db, estado, archivoZip, [&db](const Respaldo &respaldo) {
        db.EjecutarConsulta(QStringLiteral("DELETE FROM Analisis"));
        db.EjecutarConsulta(QStringLiteral("DELETE FROM Escenarios"));

        Sentencia insertarAnalisis(db, Insercion(QStringLiteral("Analisis"), CamposAnalisis(), 0));
        for (const FilaRespaldo &fila : respaldo.analisis) {
            Identificador(fila, 0, kArchivoAnalisis);
            insertarAnalisis.ejecutar(Valores(fila, CamposAnalisis(), 0, kArchivoAnalisis));
        }

        Sentencia insertarEscenario(db, Insercion(QStringLiteral("Escenarios"), CamposEscenarios(), 0));
        for (const FilaRespaldo &fila : respaldo.escenarios) {
            Identificador(fila, 0, kArchivoEscenarios);
            Identificador(fila, 1, kArchivoEscenarios);
            insertarEscenario.ejecutar(Valores(fila, CamposEscenarios(), 0, kArchivoEscenarios));
        }

        // Estado holds exactly one row: the archive's last line replaces it,
        // and an archive without one leaves the stored row in place.
        if (!respaldo.estado.isEmpty()) {
            const FilaRespaldo &fila = respaldo.estado.last();
            if (!fila.campos[0].trimmed().isEmpty())
                Identificador(fila, 0, kArchivoEstado, 0);
            db.EjecutarConsulta(QStringLiteral("DELETE FROM Estado"));
            db.EjecutarConsulta(Insercion(QStringLiteral("Estado"), CamposEstado(), 0),
                Valores(fila, CamposEstado(), 0, kArchivoEstado));
        }
    });
}

} // namespace store
