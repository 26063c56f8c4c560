// Whatever a store holds, the backup writes an archive that both restores
// take back: stores made at random with scenarios whose analysis is gone,
// NULL and empty texts, sowing dates known and unknown, identifiers at the
// ends of their range and extreme reals are backed up, restored, and compared
// row by row with what they held. Also what a restore does with an archive
// that holds such scenarios (earlier versions wrote them) and with a sowing
// date that no curve holds.
#include "Fixture.h"
#include "RespaldoDePrueba.h"
#include "store/ArchivoZip.h"
#include "store/Consulta.h"
#include "store/NumerosEnArchivos.h"
#include "store/Respaldo.h"
#include "store/Restauracion.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <limits>

using store::CampoRespaldo;
using store::ClaseCampo;

namespace {

// The curves' sowing dates: a scenario's date is one of these or empty.
const char *kCurvas = R"(
INSERT INTO Curvas (CurvaID, curvafechasiembra) VALUES (1, 'Temprana'), (2, 'Tardía'), (3, ''), (4, NULL);
)";

// A null QVariant, used as NULL for every class of field, both when rows are inserted and when
// expected values are derived.
const QVariant kNulo;

// A value of the class, among those that have broken backups before.
QVariant ValorAlAzar(QRandomGenerator &azar, ClaseCampo clase)
{
    // One draw in five is NULL, whatever the class, so every column also gets NULLs.
    if (azar.bounded(5) == 0)
        return kNulo;
    switch (clase) {
    case ClaseCampo::Texto: {
        static const QStringList textos = { QString(), QStringLiteral("Lote \"El Ñandú\""),
            QStringLiteral("a;b;\"c\";"), QStringLiteral("línea 1\r\nlínea 2\nfin\r"), QStringLiteral("  blancos  "),
            QStringLiteral("N ≥ 120 kg/ha ☃"), QStringLiteral("€ “bueno” – 5‰"), QString(QChar(0x81)),
            QStringLiteral("\""), QStringLiteral("y = 2500,25 + 12,5x") };
        // bounded(n) yields 0 to n-1, so every entry can be drawn; a null QString from the list is
        // returned as the empty text, so a text field gets NULL only through the one-in-five draw
        // above.
        const QString t = textos.at(azar.bounded(int(textos.size())));
        return t.isNull() ? QVariant(QStringLiteral("")) : QVariant(t);
    }
    case ClaseCampo::Entero: {
        static const qlonglong enteros[] = { 0, -1, 1, 40, 16777215, std::numeric_limits<qlonglong>::min(),
            std::numeric_limits<qlonglong>::max(), 2147483647, -2147483648LL };
        // One draw in three is any 64-bit pattern taken as a signed integer; the rest come from
        // the table of range ends.
        if (azar.bounded(3) == 0)
            return qlonglong(azar.generate64());
        return enteros[azar.bounded(int(std::size(enteros)))];
    }
    case ClaseCampo::Real: {
        static const double reales[] = { 0.0, -0.0, 0.5, -0.045, 1.0 / 3, 1e-6, 1e15, 123456789012345678.0,
            std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
            std::numeric_limits<double>::denorm_min(), 1e-300, std::numeric_limits<double>::infinity() };
        // One draw in three reinterprets random bits as a double; the loop draws again on NaN and
        // infinities, so infinity comes only from the table.
        if (azar.bounded(3) == 0) {
            // Any finite double, drawn from its bits.
            double d;
            do {
                const quint64 bits = azar.generate64();
                std::memcpy(&d, &bits, sizeof d);
            } while (!std::isfinite(d));
            return d;
        }
        return reales[azar.bounded(int(std::size(reales)))];
    }
    case ClaseCampo::Logico:
        // Mostly 0 or 1; one draw in four is from -3 to 3 (the upper bound is exclusive), values
        // that a logical field must still carry back as true or false.
        return azar.bounded(4) == 0 ? qlonglong(azar.bounded(-3, 4)) : qlonglong(azar.bounded(2));
    }
    // Reached only for a class value outside the enumeration.
    return kNulo;
}

// A stored value as the archive brings it back, written so that a
// difference reads clearly: a text field cannot tell NULL from the empty
// text, a real keeps 15 digits, an infinite one comes back as none.
QString Esperado(const QVariant &valor, ClaseCampo clase)
{
    // Tested before isNull, so NULL and the empty text both give "t:", since kNulo.toString() is
    // empty.
    if (clase == ClaseCampo::Texto)
        return QStringLiteral("t:") + valor.toString();
    if (valor.isNull())
        return QStringLiteral("NULL");
    switch (clase) {
    case ClaseCampo::Entero:
        return QStringLiteral("i:%1").arg(valor.toLongLong());
    case ClaseCampo::Real: {
        // A real is predicted through the same conversion to archive text and back that backup and
        // restore use, so the expected value already has the archive's rounding; 17 significant
        // digits tell any two doubles apart.
        const double d = valor.toDouble();
        if (!std::isfinite(d))
            return QStringLiteral("NULL");
        const std::optional<double> leido = store::RealDeArchivo(store::TextoRealRespaldo(d));
        // The marker "(no se lee)" never matches what Leido makes, so a value the format cannot
        // read back fails the comparison and shows which one.
        return leido ? QStringLiteral("r:%1").arg(*leido, 0, 'g', 17) : QStringLiteral("(no se lee)");
    }
    case ClaseCampo::Logico:
        // Any nonzero value is expected as true: a stored -3 is expected as "b:1".
        return QStringLiteral("b:%1").arg(valor.toDouble() != 0 ? 1 : 0);
    case ClaseCampo::Texto:
        break;
    }
    return QString();
}

// The same for a value read after the restore.
QString Leido(const QVariant &valor, ClaseCampo clase)
{
    // A NULL text reads as "t:", the same as the empty text, matching Esperado.
    if (valor.isNull() && clase != ClaseCampo::Texto)
        return QStringLiteral("NULL");
    switch (clase) {
    case ClaseCampo::Texto:
        return QStringLiteral("t:") + valor.toString();
    case ClaseCampo::Entero:
        return QStringLiteral("i:%1").arg(valor.toLongLong());
    case ClaseCampo::Real:
        // The same 17 digits as Esperado, so equal doubles print equal.
        return QStringLiteral("r:%1").arg(valor.toDouble(), 0, 'g', 17);
    case ClaseCampo::Logico:
        // Read as an integer: a restored -3 would print "b:-3" and not match the expected "b:1".
        return QStringLiteral("b:%1").arg(valor.toLongLong());
    }
    return QString();
}

// The sowing date is appended as the last field; every use of valores.last() as the date relies on
// that position.
QList<CampoRespaldo> ConFecha(QList<CampoRespaldo> campos)
{
    campos.append({ QStringLiteral("EscenarioFechaSiembra"), ClaseCampo::Texto });
    return campos;
}

// id repeats the first column's value, which also stays in valores[0].
struct Fila {
    qlonglong id;
    QVariantList valores; // in the order of the fields
};

// ORDER BY 1 sorts by the first column, the identifier, so expected and read rows line up one for
// one whatever order they were inserted in.
QList<Fila> Filas(store::Database &db, const QString &tabla, const QList<CampoRespaldo> &campos)
{
    QStringList columnas;
    for (const CampoRespaldo &c : campos)
        columnas.append(c.columna);
    // Table and column names go into the SQL as they are, so only the fixed names used here may be
    // passed.
    QSqlQuery q = db.ejecutar(QStringLiteral("SELECT %1 FROM %2 ORDER BY 1").arg(columnas.join(u','), tabla));
    QList<Fila> filas;
    while (q.next()) {
        Fila f { q.value(0).toLongLong(), {} };
        for (int i = 0; i < int(campos.size()); ++i)
            f.valores.append(q.value(i));
        filas.append(f);
    }
    return filas;
}

// Each row as text, field by field, from the given field on.
QStringList Texto(const QList<Fila> &filas, const QList<CampoRespaldo> &campos, qsizetype desde, bool esperado)
{
    // desde skips leading fields: 1 drops the identifier, 2 drops it and the analysis reference,
    // for stores whose identifiers differ; esperado picks Esperado over Leido.
    QStringList lineas;
    for (const Fila &f : filas) {
        QStringList t;
        for (qsizetype i = desde; i < campos.size(); ++i)
            t.append(campos[i].columna + QLatin1Char('=')
                + (esperado ? Esperado(f.valores[i], campos[i].clase) : Leido(f.valores[i], campos[i].clase)));
        lineas.append(t.join(QStringLiteral(" | ")));
    }
    return lineas;
}

// One placeholder per field, bound in order, so v must hold exactly one value per entry of campos.
void Insertar(store::Database &db, const QString &tabla, const QList<CampoRespaldo> &campos, const QVariantList &v)
{
    QStringList columnas, marcas;
    for (const CampoRespaldo &c : campos) {
        columnas.append(c.columna);
        marcas.append(QStringLiteral("?"));
    }
    db.EjecutarConsulta(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, columnas.join(u','), marcas.join(u',')), v);
}

// Identifiers, unique, with the ends of the range among them; out of it
// when fuera (a store made before the schema refused them).
QList<qlonglong> Identificadores(QRandomGenerator &azar, int cantidad, bool fuera)
{
    // The pool holds both ends of the admitted range; fuera adds 0, a negative and one past
    // 2147483647.
    QList<qlonglong> pozo = { 1, 2, 2147483646, 2147483647 };
    if (fuera)
        pozo += { 0, -7, 2147483648LL };
    QList<qlonglong> ids;
    while (ids.size() < cantidad) {
        // One draw in three is from the pool, the rest from 3 to 2147483645; a duplicate is drawn
        // again, and a count of 0 gives no identifiers.
        const qlonglong id
            = azar.bounded(3) == 0 ? pozo.at(azar.bounded(int(pozo.size()))) : qlonglong(azar.bounded(3, 2147483646));
        if (!ids.contains(id))
            ids.append(id);
    }
    return ids;
}

// The counts GuardarRespaldo is expected to report for the store Llenar builds.
struct Almacen {
    QList<qlonglong> analisisEscritos; // those the archive holds
    int huerfanos = 0; // scenarios whose analysis is not stored
    int fueraDeIntervalo = 0; // analyses and scenarios the archive cannot hold
    int sinFecha = 0; // scenarios written, whose date no curve holds
};

// A store made from the seed: Analisis, Escenarios and Estado at random.
Almacen Llenar(store::Database &db, quint32 semilla)
{
    // The same seed always builds the same store, so a failing row can be rerun by its seed.
    QRandomGenerator azar(semilla);
    // Seeds that are multiples of 5 (12 of the 60) drop the triggers, so identifiers outside the
    // range can be stored.
    const bool fuera = semilla % 5 == 0;
    if (fuera) {
        db.EjecutarConsulta(QStringLiteral("DROP TRIGGER AnalisisIdentificadorAdmitido"));
        db.EjecutarConsulta(QStringLiteral("DROP TRIGGER EscenarioIdentificadorAdmitido"));
    }
    Almacen a;
    // From 0 to 6 analyses, each with the identifier first and a random value for every other
    // field of its class.
    const QList<qlonglong> analisis = Identificadores(azar, azar.bounded(7), fuera);
    for (const qlonglong id : analisis) {
        QVariantList v = { id };
        for (qsizetype i = 1; i < store::CamposAnalisis().size(); ++i)
            v.append(ValorAlAzar(azar, store::CamposAnalisis()[i].clase));
        Insertar(db, QStringLiteral("Analisis"), store::CamposAnalisis(), v);
        // Only identifiers from 1 to kMaximoIdentificador are expected in the archive; the rest
        // count as left out.
        if (id >= 1 && id <= store::kMaximoIdentificador)
            a.analisisEscritos.append(id);
        else
            ++a.fueraDeIntervalo;
    }
    static const QStringList fechas
        = { QString(), QStringLiteral(""), QStringLiteral("Temprana"), QString::fromUtf8("Tardía"),
              QStringLiteral("15/05"), QStringLiteral("31/02/2020 basura muy larga"), QStringLiteral("temprana") };
    const QList<CampoRespaldo> campos = ConFecha(store::CamposEscenarios());
    for (const qlonglong id : Identificadores(azar, azar.bounded(11), fuera)) {
        // Mostly of a stored analysis; else of one deleted, or of none.
        QVariant deAnalisis = kNulo;
        // With analyses present, draws 0 to 3 pick a stored one (which may itself be out of
        // range), 4 picks any identifier, which may or may not be stored, and 5, or any draw when
        // there are none, leaves the scenario with no analysis.
        const int cual = azar.bounded(6);
        if (cual < 4 && !analisis.isEmpty())
            deAnalisis = analisis.at(azar.bounded(int(analisis.size())));
        else if (cual == 4)
            deAnalisis = qlonglong(azar.bounded(1, 2147483647));
        // The first two fields are the scenario's identifier and its analysis; the date goes last,
        // in the order ConFecha gives.
        QVariantList v = { id, deAnalisis };
        for (qsizetype i = 2; i < store::CamposEscenarios().size(); ++i)
            v.append(ValorAlAzar(azar, store::CamposEscenarios()[i].clase));
        const QString fecha = fechas.at(azar.bounded(int(fechas.size())));
        v.append(fecha.isNull() ? kNulo : QVariant(fecha));
        Insertar(db, QStringLiteral("Escenarios"), campos, v);

        // Each scenario is counted at most once, in this order: in range with no stored analysis
        // is orphaned; out of range, or of an analysis that was stored but not written, is left
        // out; otherwise a date that is neither empty nor one of the curves' is counted as without
        // a date. For example, scenario 5 of analysis 0 (stored only when fuera) is left out, not
        // orphaned.
        const bool enIntervalo = id >= 1 && id <= store::kMaximoIdentificador;
        const bool deUnAnalisis = !deAnalisis.isNull() && analisis.contains(deAnalisis.toLongLong());
        if (enIntervalo && !deUnAnalisis)
            ++a.huerfanos;
        else if (!enIntervalo || !a.analisisEscritos.contains(deAnalisis.toLongLong()))
            ++a.fueraDeIntervalo;
        else if (!fecha.isNull() && !fecha.isEmpty() && fecha != QStringLiteral("Temprana")
            && fecha != QString::fromUtf8("Tardía"))
            ++a.sinFecha;
    }
    // AnalisisId is set to 0, a stored analysis or 3, a missing identifier, a negative one or one
    // past 32 bits; the UPDATE has no WHERE, so every row of Estado is set.
    const qlonglong seleccion[] = { 0, analisis.value(0, 3), 99, -5, 4294967296LL };
    db.EjecutarConsulta(QStringLiteral("UPDATE Estado SET AnalisisId = ?, PrecioTrigo = ?, RegionId = ?"),
        { seleccion[azar.bounded(5)], ValorAlAzar(azar, ClaseCampo::Real), ValorAlAzar(azar, ClaseCampo::Entero) });
    return a;
}

// What the archive must bring back: the rows it holds, each as the format
// carries it; a date that no curve holds comes back as none.
struct Esperados {
    QStringList analisis, escenarios, estado;
};

// Computed from the store before the backup: analyses not written are dropped, scenarios out of
// range or not of a written analysis are dropped, an unknown date becomes NULL, and a selected
// analysis below 0 or above kMaximoIdentificador becomes NULL.
Esperados LoQueVuelve(store::Database &db, const Almacen &a)
{
    Esperados e;
    QList<Fila> analisis = Filas(db, QStringLiteral("Analisis"), store::CamposAnalisis());
    analisis.removeIf([&](const Fila &f) { return !a.analisisEscritos.contains(f.id); });
    e.analisis = Texto(analisis, store::CamposAnalisis(), 0, true);

    const QList<CampoRespaldo> campos = ConFecha(store::CamposEscenarios());
    QList<Fila> escenarios = Filas(db, QStringLiteral("Escenarios"), campos);
    escenarios.removeIf([&](const Fila &f) {
        return f.id < 1 || f.id > store::kMaximoIdentificador || f.valores[1].isNull()
            || !a.analisisEscritos.contains(f.valores[1].toLongLong());
    });
    for (Fila &f : escenarios) {
        QVariant &fecha = f.valores.last();
        const QString t = fecha.toString();
        if (!fecha.isNull() && !t.isEmpty() && t != QStringLiteral("Temprana") && t != QString::fromUtf8("Tardía"))
            fecha = kNulo;
    }
    // Texto prints NULL and the empty date alike as "t:", so the suffix tells them apart.
    e.escenarios = Texto(escenarios, campos, 0, true);
    // The date tells NULL from the empty text.
    for (qsizetype i = 0; i < escenarios.size(); ++i)
        e.escenarios[i] += escenarios[i].valores.last().isNull() ? QStringLiteral(" (sin fecha)") : QString();

    QList<Fila> estado = Filas(db, QStringLiteral("Estado"), store::CamposEstado());
    for (Fila &f : estado)
        if (!f.valores[0].isNull()
            && (f.valores[0].toLongLong() < 0 || f.valores[0].toLongLong() > store::kMaximoIdentificador))
            f.valores[0] = kNulo;
    e.estado = Texto(estado, store::CamposEstado(), 0, true);
    return e;
}

// Everything the store holds, read with Leido and unfiltered, so a row the restore should have
// dropped shows up as an extra line.
Esperados LoQueHay(store::Database &db)
{
    Esperados e;
    e.analisis
        = Texto(Filas(db, QStringLiteral("Analisis"), store::CamposAnalisis()), store::CamposAnalisis(), 0, false);
    const QList<CampoRespaldo> campos = ConFecha(store::CamposEscenarios());
    const QList<Fila> escenarios = Filas(db, QStringLiteral("Escenarios"), campos);
    e.escenarios = Texto(escenarios, campos, 0, false);
    for (qsizetype i = 0; i < escenarios.size(); ++i)
        e.escenarios[i] += escenarios[i].valores.last().isNull() ? QStringLiteral(" (sin fecha)") : QString();
    e.estado = Texto(Filas(db, QStringLiteral("Estado"), store::CamposEstado()), store::CamposEstado(), 0, false);
    return e;
}

} // namespace

// Each slot builds a fresh store, so no test depends on another's data.
class TstRespaldoIdaYVuelta : public QObject {
    Q_OBJECT

private slots:
    void cualquierAlmacenVuelveEntero_data();
    void cualquierAlmacenVuelveEntero();
    void respaldoNombraLoQueDejaFuera();
    void escenariosSinAnalisisSeApartan_data();
    void escenariosSinAnalisisSeApartan();
    void fechaDesconocidaSeRechaza_data();
    void fechaDesconocidaSeRechaza();
};

void TstRespaldoIdaYVuelta::cualquierAlmacenVuelveEntero_data()
{
    QTest::addColumn<quint32>("semilla");
    // Sixty seeds, each a different random store.
    for (quint32 semilla = 1; semilla <= 60; ++semilla)
        QTest::addRow("%u", semilla) << semilla;
}

void TstRespaldoIdaYVuelta::cualquierAlmacenVuelveEntero()
{
    QFETCH(quint32, semilla);
    // An empty store with only the curves, so the dates 'Temprana' and 'Tardía' are the ones a
    // scenario may keep.
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kCurvas));
    Almacen almacen;
    {
        // Filling runs in one transaction, confirmed before anything is read or backed up.
        store::Transaccion transaccion(base.db);
        almacen = Llenar(base.db, semilla);
        transaccion.confirmar();
    }
    // The expected rows are taken before the backup and before the store is changed below.
    const Esperados esperados = LoQueVuelve(base.db, almacen);
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("copia.zip"));
    const store::ResultadoRespaldo respaldo = store::GuardarRespaldo(base.db, zip);
    // Each kind of scenario or analysis left out must be counted the way Llenar counted it, and
    // the backup is complete only when none was.
    QCOMPARE(respaldo.sinAnalisis.size(), almacen.huerfanos);
    QCOMPARE(respaldo.fueraDeIntervalo.size(), almacen.fueraDeIntervalo);
    QCOMPARE(respaldo.sinFecha.size(), almacen.sinFecha);
    QCOMPARE(respaldo.completo(), almacen.huerfanos + almacen.fueraDeIntervalo + almacen.sinFecha == 0);

    // Other data in its place, which the restore replaces.
    base.db.EjecutarConsulta(QStringLiteral("DELETE FROM Escenarios WHERE EscenarioID IN "
                                            "(SELECT EscenarioID FROM Escenarios ORDER BY EscenarioID LIMIT 1)"));
    // Changed after the backup, so the comparisons below pass only if the restore replaces every
    // table rather than merging with what is there.
    base.db.EjecutarConsulta(QStringLiteral("UPDATE Analisis SET AnalisisNombre = 'otro', AnalisisNDispRef = 1"));
    base.db.EjecutarConsulta(QStringLiteral("UPDATE Estado SET PrecioTrigo = 1"));
    const store::ResultadoRestauracion r = store::RestaurarReemplazando(base.db, base.estado, zip);
    QVERIFY2(r.completa, qPrintable(r.error));
    // The backup already left out every scenario without an analysis, so the restore has nothing
    // to set aside.
    QCOMPARE(r.apartados, QStringList());
    const Esperados leidos = LoQueHay(base.db);
    QCOMPARE(leidos.analisis, esperados.analisis);
    QCOMPARE(leidos.escenarios, esperados.escenarios);
    QCOMPARE(leidos.estado, esperados.estado);

    // Added to a store with the same curves, everything but the identifiers comes back too.
    BaseDePrueba otra(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kCurvas));
    // A second fresh store gets the archive by adding; its identifiers may differ, so analyses are
    // compared from field 1 and scenarios from field 2, against the first store as the restore
    // left it.
    const store::ResultadoRestauracion a = store::RestaurarAgregando(otra.db, otra.estado, zip);
    QVERIFY2(a.completa, qPrintable(a.error));
    QCOMPARE(a.apartados, QStringList());
    const QList<Fila> analisis = Filas(otra.db, QStringLiteral("Analisis"), store::CamposAnalisis());
    QCOMPARE(Texto(analisis, store::CamposAnalisis(), 1, false),
        Texto(Filas(base.db, QStringLiteral("Analisis"), store::CamposAnalisis()), store::CamposAnalisis(), 1, false));
    // The scenario comparison relies on rows in both stores sorting in the same order by their
    // identifiers.
    const QList<CampoRespaldo> campos = ConFecha(store::CamposEscenarios());
    QCOMPARE(Texto(Filas(otra.db, QStringLiteral("Escenarios"), campos), campos, 2, false),
        Texto(Filas(base.db, QStringLiteral("Escenarios"), campos), campos, 2, false));
}

void TstRespaldoIdaYVuelta::respaldoNombraLoQueDejaFuera()
{
    // The store of a user who ran two copies: scenario 4 of an analysis the
    // other copy deleted, one of no analysis, a date of no curve.
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia,
        QString::fromUtf8(kCurvas)
            + QStringLiteral("INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES (2, 'Lote norte');"
                             "INSERT INTO Escenarios (EscenarioID, EscenarioAnalisisID, EscenarioNombre, "
                             "EscenarioFechaSiembra) VALUES (3, 2, 'Escenario 1', 'Temprana'), "
                             "(4, 1, 'Escenario 1', 'Tardía'), (5, NULL, 'Suelto', NULL), "
                             "(6, 2, 'Escenario 2', '15/05');"));
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("copia.zip"));
    // Scenario 4 refers to analysis 1, which is not stored, 5 to no analysis, and 6 has a date no
    // curve holds; the first two are named as without analysis, the third as without a date, with
    // the analysis's name.
    const store::ResultadoRespaldo r = store::GuardarRespaldo(base.db, zip);
    QCOMPARE(r.sinAnalisis,
        QStringList({ QStringLiteral("\"Escenario 1\" (escenario 4, del análisis 1)"),
            QStringLiteral("\"Suelto\" (escenario 5, sin análisis)") }));
    QCOMPARE(r.sinFecha,
        QStringList({ QStringLiteral("\"Escenario 2\" (escenario 6, del análisis \"Lote norte\"), con la fecha "
                                     "\"15/05\"") }));
    QCOMPARE(r.fueraDeIntervalo, QStringList());
    // Reads the archive's members within the backup's size limits.
    const auto miembros = store::LeerDeZip(zip, store::ArchivosRespaldo(), store::kLimitesRespaldo);
    // Only scenarios 3 and 6 are written.
    QCOMPARE(store::LeerRespaldo(miembros.value(QStringLiteral("escenario.txt"))).size(), 2);
    // Only scenario 3's date is written, so scenario 6's unknown date does not reach the archive.
    QCOMPARE(miembros.value(QStringLiteral("fechas.txt")), QByteArray("\"3\";\"Temprana\"\r\n"));
    // Restored by replacing, every analysis comes back, without a word of anything set aside.
    const store::ResultadoRestauracion restaurado = store::RestaurarReemplazando(base.db, base.estado, zip);
    QVERIFY2(restaurado.completa, qPrintable(restaurado.error));
    QCOMPARE(restaurado.apartados, QStringList());
    // Scenarios 3 and 6 come back.
    QCOMPARE(Cantidad(base.db, QStringLiteral("Escenarios")), 2);
}

void TstRespaldoIdaYVuelta::escenariosSinAnalisisSeApartan_data()
{
    // The rows come from AgregandoYReemplazando; the test fetches agregando from them.
    AgregandoYReemplazando();
}

void TstRespaldoIdaYVuelta::escenariosSinAnalisisSeApartan()
{
    // An archive written by an earlier version from a store holding
    // scenarios whose analysis was gone: those are set aside and named, with
    // their dates; everything else comes back.
    QFETCH(bool, agregando);
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kCurvas));
    QTemporaryDir dir;
    // One analysis, 2; scenario 4 refers to the missing analysis 1, 5 to analysis 2, 6 to none;
    // the unreadable date belongs to scenario 4, which is set aside, so it does not make the
    // restore fail.
    const QString zip = ArchivoConMiembros(dir,
        { { QStringLiteral("analisis.txt"), LineaAnalisis(2, "Lote norte") },
            { QStringLiteral("escenario.txt"),
                LineaEscenarioVacia(4, "1", "Escenario 1") + LineaEscenarioVacia(5, "2", "Escenario 1")
                    + LineaEscenarioVacia(6, "", "Suelto") },
            { QStringLiteral("estado.txt"), QByteArray("\"2\";\"180\";\"1\"\r\n") },
            { QStringLiteral("fechas.txt"),
                QByteArray("\"4\";\"basura que nadie mira\"\r\n\"5\";\"Temprana\"\r\n\"6\";\"\"\r\n") } });
    const store::ResultadoRestauracion r = Restaurar(agregando, base, zip);
    QVERIFY2(r.completa, qPrintable(r.error));
    QCOMPARE(r.apartados,
        QStringList({ QStringLiteral("\"Escenario 1\" (línea 1 de \"escenario.txt\", del análisis 1)"),
            QStringLiteral("\"Suelto\" (línea 3 de \"escenario.txt\", sin análisis)") }));
    QCOMPARE(Cantidad(base.db, QStringLiteral("Analisis")), 1);
    // The join keeps only scenarios whose analysis is stored; exactly one is expected, scenario 5
    // with its date.
    QSqlQuery q = base.db.ejecutar(
        QStringLiteral("SELECT A.AnalisisNombre, E.EscenarioNombre, E.EscenarioFechaSiembra FROM Escenarios E "
                       "JOIN Analisis A ON A.AnalisisID = E.EscenarioAnalisisID"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("Lote norte"));
    QCOMPARE(q.value(2).toString(), QStringLiteral("Temprana"));
    QVERIFY(!q.next());
    QCOMPARE(Cantidad(base.db, QStringLiteral("Escenarios")), 1);
    // The restore leaves no rows in analisistemporal.
    QCOMPARE(Cantidad(base.db, QStringLiteral("analisistemporal")), 0);
}

void TstRespaldoIdaYVuelta::fechaDesconocidaSeRechaza_data()
{
    // Each row gives the mode, the date bytes of scenario 2, whether the store has the curves, and
    // the expected error.
    QTest::addColumn<bool>("agregando");
    QTest::addColumn<QByteArray>("fecha");
    QTest::addColumn<bool>("conCurvas");
    QTest::addColumn<QString>("causa"); // empty: taken
    const QString campo
        = QStringLiteral("En la línea 2 de \"fechas.txt\", el campo 2 (EscenarioFechaSiembra) tiene \"%1\", que no es "
                         "una fecha de siembra de las curvas: %2.");
    // The curves' dates as the error lists them, sorted, with "o ninguna" for the empty date.
    const QString conocidas = QString::fromUtf8("\"Tardía\", \"Temprana\", o ninguna");
    for (bool agregando : { true, false }) {
        const char *modo = agregando ? "agregando" : "reemplazando";
        // The texts are compared exactly: a date in another case is refused like garbage.
        QTest::addRow("%s: basura", modo) << agregando << QByteArray("31/02/2020 basura muy larga") << true
                                          << campo.arg(QStringLiteral("31/02/2020 basura muy larga"), conocidas);
        QTest::addRow("%s: otra caja", modo)
            << agregando << QByteArray("temprana") << true << campo.arg(QStringLiteral("temprana"), conocidas);
        // Without the curves no date is admitted but the empty one, and the message says so.
        QTest::addRow("%s: sin curvas con fecha", modo)
            << agregando << QByteArray("Temprana") << false
            << campo.arg(QStringLiteral("Temprana"),
                   QStringLiteral("las curvas no tienen ninguna, y el escenario debe quedar sin fecha"));
        // A curve's date given as bytes, expected to be taken and stored as QString::fromLatin1
        // reads them.
        QTest::addRow("%s: una de las curvas", modo) << agregando
                                                     << QByteArray("Tard\xED"
                                                                   "a")
                                                     << true << QString();
        QTest::addRow("%s: vacia", modo) << agregando << QByteArray() << true << QString();
        QTest::addRow("%s: vacia sin curvas", modo) << agregando << QByteArray() << false << QString();
    }
}

void TstRespaldoIdaYVuelta::fechaDesconocidaSeRechaza()
{
    // A date no curve holds would leave the scenario without curves, gone
    // from both legends without a word: the archive is refused, naming the
    // file, the line and the field, and nothing is stored.
    QFETCH(bool, agregando);
    QFETCH(QByteArray, fecha);
    QFETCH(bool, conCurvas);
    QFETCH(QString, causa);
    // A store that already holds analysis 9, so a refused restore, even when replacing, must leave
    // it untouched.
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia,
        (conCurvas ? QString::fromUtf8(kCurvas) : QString())
            + QStringLiteral("INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES (9, 'guardado');"));
    QTemporaryDir dir;
    const QString zip = ArchivoConMiembros(dir,
        { { QStringLiteral("analisis.txt"), LineaAnalisis(1, "uno") },
            { QStringLiteral("escenario.txt"), LineaEscenarioVacia(1, "1", "a") + LineaEscenarioVacia(2, "1", "b") },
            { QStringLiteral("estado.txt"), QByteArray() },
            { QStringLiteral("fechas.txt"), "\"1\";\"\"\r\n\"2\";\"" + fecha + "\"\r\n" } });
    const store::ResultadoRestauracion r = Restaurar(agregando, base, zip);
    if (causa.isEmpty()) {
        QVERIFY2(r.completa, qPrintable(r.error));
        // An accepted date is stored as read.
        QCOMPARE(
            base.db.escalar(QStringLiteral("SELECT EscenarioFechaSiembra FROM Escenarios WHERE EscenarioNombre = 'b'"))
                .toString(),
            QString::fromLatin1(fecha));
        return;
    }
    // A refused archive stores nothing: the previous analysis remains the only one and no scenario
    // is added.
    QVERIFY(!r.completa);
    QCOMPARE(r.error, causa);
    QCOMPARE(Cantidad(base.db, QStringLiteral("Analisis")), 1);
    QCOMPARE(Cantidad(base.db, QStringLiteral("Escenarios")), 0);
}

// Runs the tests with no GUI application; the moc include is needed because the Q_OBJECT class is
// declared in this file.
QTEST_GUILESS_MAIN(TstRespaldoIdaYVuelta)
#include "tst_respaldoidayvuelta.moc"
