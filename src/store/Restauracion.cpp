#include "Restauracion.h"

#include "ArchivoZip.h"
#include "Consulta.h"
#include "Database.h"
#include "Error.h"
#include "Estado.h"
#include "Identificadores.h"
#include "Respaldo.h"
#include "Sentencia.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QVariantList>
#include <new>
#include <optional>

namespace store {

namespace {

// The archive's rows, checked as a whole before anything is stored, so that
// both restores take and refuse the same archives.
struct Respaldo {
    QList<FilaRespaldo> analisis;
    QList<FilaRespaldo> escenarios; // those that come back
    QList<FilaRespaldo> estado;
    QList<qlonglong> idAnalisis; // by line of analisis.txt
    QList<qlonglong> idEscenarios; // by row of escenarios
    QList<qlonglong> analisisDeEscenarios; // the same, their analysis
    // Sowing dates by the archive's scenario identifier; empty when the
    // archive has no fechas.txt (it was made before the backup kept them).
    QHash<qlonglong, QString> fechas;
    QStringList apartados; // the scenarios set aside, named for the user
};

// A field that holds no value of its kind, named by file, line and column.
ErrorBD CampoInvalido(
    const FilaRespaldo &fila, const QList<CampoRespaldo> &campos, qsizetype campo, const QString &archivo)
{
    return ErrorBD(QStringLiteral("En la línea %1 de \"%2\", el campo %3 (%4) tiene \"%5\", que no es %6.")
                       .arg(fila.linea)
                       .arg(archivo)
                       .arg(campo + 1)
                       .arg(campos[campo].columna, fila.campos[campo], NombreClase(campos[campo].clase)));
}

// The values of fields desde.. of a row, for binding.
QVariantList Valores(
    const FilaRespaldo &fila, const QList<CampoRespaldo> &campos, qsizetype desde, const QString &archivo)
{
    QVariantList valores;
    valores.reserve(campos.size() - desde + 1);
    for (qsizetype i = desde; i < campos.size(); ++i) {
        std::optional<QVariant> valor = LeerValorCampo(fila.campos[i], campos[i].clase);
        if (!valor)
            throw CampoInvalido(fila, campos, i, archivo);
        valores.append(*std::move(valor));
    }
    return valores;
}

// An identifier of the archive, refused when the store and its windows could
// not hold it: a larger one would be cut down to another analysis's.
qlonglong Identificador(const FilaRespaldo &fila, const QList<CampoRespaldo> &campos, qsizetype campo,
    const QString &archivo, qlonglong minimo = 1)
{
    const std::optional<QVariant> valor = LeerValorCampo(fila.campos[campo], campos[campo].clase);
    if (!valor)
        throw CampoInvalido(fila, campos, campo, archivo);
    const qlonglong id = valor->toLongLong();
    if (valor->isNull() || id < minimo || id > kMaximoIdentificador)
        throw ErrorBD(QStringLiteral("En la línea %1 de \"%2\", el campo %3 (%4) tiene el identificador \"%5\", "
                                     "fuera del intervalo de %6 a %7 que el programa admite.")
                          .arg(fila.linea)
                          .arg(archivo)
                          .arg(campo + 1)
                          .arg(campos[campo].columna, fila.campos[campo])
                          .arg(minimo)
                          .arg(kMaximoIdentificador));
    return id;
}

// The identifiers of a file, each in range and none repeated: a repeated one
// would join two analyses (or scenarios) of the archive into one.
QList<qlonglong> IdentificadoresUnicos(
    const QList<FilaRespaldo> &filas, const QList<CampoRespaldo> &campos, const QString &archivo, const QString &que)
{
    QList<qlonglong> ids;
    ids.reserve(filas.size());
    QHash<qlonglong, qsizetype> lineas;
    lineas.reserve(filas.size());
    for (const FilaRespaldo &fila : filas) {
        const qlonglong id = Identificador(fila, campos, 0, archivo);
        const auto it = lineas.constFind(id);
        if (it != lineas.constEnd())
            throw ErrorBD(QStringLiteral("La línea %1 de \"%2\" repite el identificador %3, que la línea %4 ya da "
                                         "a otro %5; cada %5 del respaldo debe tener el suyo.")
                              .arg(fila.linea)
                              .arg(archivo)
                              .arg(id)
                              .arg(*it)
                              .arg(que));
        lineas.insert(id, fila.linea);
        ids.append(id);
    }
    return ids;
}

// The dates a scenario may have, for the message that refuses another.
QString FechasAdmitidas(const QSet<QString> &conocidas)
{
    QStringList fechas;
    for (const QString &fecha : conocidas)
        if (!fecha.isEmpty())
            fechas.append(QLatin1Char('"') + fecha + QLatin1Char('"'));
    if (fechas.isEmpty())
        return QStringLiteral("las curvas no tienen ninguna, y el escenario debe quedar sin fecha");
    fechas.sort();
    return QStringLiteral("%1, o ninguna").arg(fechas.join(QStringLiteral(", ")));
}

// The members, read from the archive into memory: nothing is written into
// the application folder, so no file of the user's of the same name is ever
// replaced or removed, and none left there is taken for the archive's. Every
// reference inside the archive is checked here: a scenario whose analysis is
// not in the archive, or a date of a scenario that is not, is refused.
Respaldo LeerRespaldoCompleto(QMap<QString, QByteArray> &miembros, const QSet<QString> &fechasConocidas)
{
    // Each member's bytes go as soon as its rows are read.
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

    r.idAnalisis = IdentificadoresUnicos(r.analisis, CamposAnalisis(), kArchivoAnalisis, QStringLiteral("análisis"));
    const QList<qlonglong> idEscenarios
        = IdentificadoresUnicos(r.escenarios, CamposEscenarios(), kArchivoEscenarios, QStringLiteral("escenario"));
    const QSet<qlonglong> analisis(r.idAnalisis.cbegin(), r.idAnalisis.cend());
    // A scenario of no analysis of the archive (backups of earlier versions
    // took them from stores where another program had deleted the analysis)
    // is set aside, named, and the rest comes back: no window could show it.
    QList<FilaRespaldo> escenarios;
    QSet<qlonglong> apartados;
    for (qsizetype i = 0; i < r.escenarios.size(); ++i) {
        const FilaRespaldo &fila = r.escenarios[i];
        const bool sinAnalisis = fila.campos[1].trimmed().isEmpty();
        const qlonglong id = sinAnalisis ? 0 : Identificador(fila, CamposEscenarios(), 1, kArchivoEscenarios);
        if (sinAnalisis || !analisis.contains(id)) {
            r.apartados.append(
                QStringLiteral("\"%1\" (línea %2 de \"%3\", %4)")
                    .arg(fila.campos[2])
                    .arg(fila.linea)
                    .arg(kArchivoEscenarios,
                        sinAnalisis ? QStringLiteral("sin análisis") : QStringLiteral("del análisis %1").arg(id)));
            apartados.insert(idEscenarios[i]);
            continue;
        }
        escenarios.append(fila);
        r.idEscenarios.append(idEscenarios[i]);
        r.analisisDeEscenarios.append(id);
    }
    r.escenarios = std::move(escenarios);
    for (const FilaRespaldo &fila : r.estado)
        if (!fila.campos[0].trimmed().isEmpty())
            Identificador(fila, CamposEstado(), 0, kArchivoEstado, 0);

    if (miembros.contains(kArchivoFechas)) {
        const QList<FilaRespaldo> filas = leer(kArchivoFechas, CamposFechas().size());
        const QList<qlonglong> ids
            = IdentificadoresUnicos(filas, CamposFechas(), kArchivoFechas, QStringLiteral("escenario"));
        const QSet<qlonglong> escenarios(r.idEscenarios.cbegin(), r.idEscenarios.cend());
        r.fechas.reserve(filas.size());
        for (qsizetype i = 0; i < filas.size(); ++i) {
            if (apartados.contains(ids[i]))
                continue;
            if (!escenarios.contains(ids[i]))
                throw ErrorBD(QStringLiteral("La línea %1 de \"%2\" da la fecha de siembra del escenario %3, que no "
                                             "está en \"%4\".")
                                  .arg(filas[i].linea)
                                  .arg(kArchivoFechas)
                                  .arg(ids[i])
                                  .arg(kArchivoEscenarios));
            const QString fecha = ValorCampo(filas[i].campos[1], ClaseCampo::Texto).toString();
            // Any other date would find no curve: the scenario would vanish
            // from the charts without a word.
            if (!FechaDeSiembraAdmitida(fecha, fechasConocidas))
                throw ErrorBD(
                    QStringLiteral("En la línea %1 de \"%2\", el campo 2 (%3) tiene \"%4\", que no es una "
                                   "fecha de siembra de las curvas: %5.")
                        .arg(filas[i].linea)
                        .arg(kArchivoFechas, CamposFechas()[1].columna, fecha, FechasAdmitidas(fechasConocidas)));
            r.fechas.insert(ids[i], fecha);
        }
    }
    return r;
}

// The sowing date of the archive's scenario for binding: NULL, the column's
// default, when the archive gives none.
QVariant Fecha(const Respaldo &respaldo, qlonglong escenario)
{
    const auto it = respaldo.fechas.constFind(escenario);
    return it == respaldo.fechas.constEnd() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(*it);
}

// "INSERT INTO tabla (c1, c2, ...) VALUES (?, ?, ...)" for the columns from
// desde on, and the extra ones after them.
QString Insercion(
    const QString &tabla, const QList<CampoRespaldo> &campos, qsizetype desde, const QStringList &otras = {})
{
    QStringList columnas, marcas;
    for (qsizetype i = desde; i < campos.size(); ++i)
        columnas.append(campos[i].columna);
    columnas += otras;
    for (qsizetype i = 0; i < columnas.size(); ++i)
        marcas.append(QStringLiteral("?"));
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(tabla, columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
}

template <class Pasos>
ResultadoRestauracion Restaurar(Database &db, Estado &estado, const QString &archivoZip, Pasos pasos)
{
    // An archive that cannot be read ends here, before the database is touched.
    QMap<QString, QByteArray> miembros = LeerDeZip(archivoZip, ArchivosRespaldo(), kLimitesRespaldo);
    QStringList apartados;
    try {
        const Respaldo respaldo = LeerRespaldoCompleto(miembros, FechasDeSiembraDeCurvas(db));
        Transaccion transaccion(db);
        pasos(respaldo);
        transaccion.confirmar();
        apartados = respaldo.apartados;
    } catch (const ErrorBD &e) {
        return { false, e.texto(), {} };
    } catch (const std::bad_alloc &) {
        return { false, QStringLiteral("No hay memoria suficiente para leer el archivo."), {} };
    } catch (const std::exception &e) {
        return { false, QString::fromLocal8Bit(e.what()), {} };
    }
    // The open Estado row follows the stored one, which the restore rewrote.
    estado.close();
    estado.open();
    return { true, QString(), apartados };
}

const QStringList kColumnaFecha = { QStringLiteral("EscenarioFechaSiembra") };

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
        if (!respaldo.analisis.isEmpty()
            && (guardado >= kMaximoIdentificador || kMaximoIdentificador - guardado < respaldo.analisis.size()))
            throw ErrorBD(QStringLiteral("Los análisis del respaldo no caben a continuación de los guardados: "
                                         "recibirían identificadores mayores que %1.")
                              .arg(kMaximoIdentificador));
        // The scenarios are numbered by the table, from the largest number it
        // ever gave.
        const qint64 escenario
            = SiguienteIdentificador(db, QStringLiteral("Escenarios"), QStringLiteral("EscenarioID"));
        if (!respaldo.escenarios.isEmpty()
            && (escenario > kMaximoIdentificador || kMaximoIdentificador - escenario + 1 < respaldo.escenarios.size()))
            throw ErrorBD(QStringLiteral("Los escenarios del respaldo no caben a continuación de los guardados: "
                                         "recibirían identificadores mayores que %1.")
                              .arg(kMaximoIdentificador));
        qlonglong siguiente = qMax<qlonglong>(guardado, 0) + 1;

        // analisistemporal keeps the pairs as it always has; the lookups go
        // to the same pairs in memory. The archive's identifiers are unique.
        QHash<qlonglong, qlonglong> nuevos;
        nuevos.reserve(respaldo.analisis.size());
        Sentencia par(
            db, QStringLiteral("INSERT INTO analisistemporal (analisisanterior, analisisnuevo) VALUES (?, ?)"));
        Sentencia insertarAnalisis(db, Insercion(QStringLiteral("Analisis"), CamposAnalisis(), 0));
        for (qsizetype i = 0; i < respaldo.analisis.size(); ++i) {
            const qlonglong anterior = respaldo.idAnalisis[i];
            par.ejecutar({ anterior, siguiente });
            nuevos.insert(anterior, siguiente);
            QVariantList valores = Valores(respaldo.analisis[i], CamposAnalisis(), 1, kArchivoAnalisis);
            valores.prepend(siguiente);
            insertarAnalisis.ejecutar(valores);
            ++siguiente;
        }

        // The scenario's own identifier (field 1) is not kept: the table gives a new one.
        Sentencia insertarEscenario(db, Insercion(QStringLiteral("Escenarios"), CamposEscenarios(), 1, kColumnaFecha));
        for (qsizetype i = 0; i < respaldo.escenarios.size(); ++i) {
            QVariantList valores = Valores(respaldo.escenarios[i], CamposEscenarios(), 2, kArchivoEscenarios);
            valores.prepend(nuevos.value(respaldo.analisisDeEscenarios[i]));
            valores.append(Fecha(respaldo, respaldo.idEscenarios[i]));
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
        for (const FilaRespaldo &fila : respaldo.analisis)
            insertarAnalisis.ejecutar(Valores(fila, CamposAnalisis(), 0, kArchivoAnalisis));

        Sentencia insertarEscenario(db, Insercion(QStringLiteral("Escenarios"), CamposEscenarios(), 0, kColumnaFecha));
        for (qsizetype i = 0; i < respaldo.escenarios.size(); ++i) {
            QVariantList valores = Valores(respaldo.escenarios[i], CamposEscenarios(), 0, kArchivoEscenarios);
            valores.append(Fecha(respaldo, respaldo.idEscenarios[i]));
            insertarEscenario.ejecutar(valores);
        }

        // Estado holds exactly one row: the archive's last line replaces it,
        // and an archive without one leaves the stored row in place.
        if (!respaldo.estado.isEmpty()) {
            db.EjecutarConsulta(QStringLiteral("DELETE FROM Estado"));
            db.EjecutarConsulta(Insercion(QStringLiteral("Estado"), CamposEstado(), 0),
                Valores(respaldo.estado.last(), CamposEstado(), 0, kArchivoEstado));
        }
    });
}

} // namespace store
