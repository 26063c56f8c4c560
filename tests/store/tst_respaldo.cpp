/*
 * Exercises the store's zip backup and its two restores, one that replaces the stored analyses and
 * one that appends them under new identifiers. Each test builds a small SQLite store through
 * BaseDePrueba, then either writes an archive with GuardarRespaldo or builds one by hand from
 * member texts, and afterwards reads the members back with libzip or restores them and compares
 * table rows. The helpers at the top build lines in the member format (quoted fields, ';'
 * separators, CRLF ends) and take row snapshots, so tests can compare exact bytes and exact
 * values. A restore that refuses an archive's content returns a ResultadoRestauracion with
 * completa false and an error naming the line and field. An archive that cannot be read, or that
 * breaks the size limits, throws ErrorBD instead. In both cases the tests check that the tables,
 * the open Estado row and the store's folder are as they were before.
 */
#include "ArchivoNucleosPrueba.h"
#include "Fixture.h"
#include "RespaldoDePrueba.h"
#include "charts/core/ModeloRespuesta.h"
#include "store/ArchivoZip.h"
#include "store/Consulta.h"
#include "store/Error.h"
#include "store/NumerosEnArchivos.h"
#include "store/Respaldo.h"
#include "store/Restauracion.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <limits>
#include <zip.h>

using store::Consulta;

namespace {

// A NULL as the store reads it.
const QVariant kNulo { QMetaType(QMetaType::QString) };

// A small store whose rows exercise every kind of field: texts with an
// accent, NULL columns, whole numbers, negative ones, floats in both of their
// forms, booleans; analysis 3 is stored after 7 so the file order is the key's.
const char *kFixture = R"(
INSERT INTO Analisis (AnalisisID, AnalisisNombre, AnalisisObservaciones, AnalisisTituloGrafico,
  AnalisisGraficoMinimoEjeX, AnalisisGraficoMaximoEjeX, AnalisisCostoFertTn, AnalisisNDispRef,
  AnalisisNDispRefDensidad0020, AnalisisColor, AnalisisMinimoGrano, AnalisisMaximoGrano)
VALUES (7, 'Análisis 1', 'Lote norte', 'Rinde', 40, 190, 1300, 0.5, 1e-6, 16777215, -20, 20);
INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES (3, 'B');
INSERT INTO Escenarios VALUES (11, 7, 'Escenario 1', 2, 5, 30, 1, 104, 2, 0, 1, 1, 1, 0, 1, 0, 0, 4,
  2500.25, 12.5, -0.05, 2400, 11, -0.045, 2300, 10, -0.04, 'y = 2500,25 + 12,5x', '', NULL, 255, '15/05');
UPDATE Estado SET AnalisisId = 7, PrecioTrigo = 180.5, RegionId = 2;
INSERT INTO Curvas (CurvaID, curvafechasiembra) VALUES (1, '15/05');
)";

// The files of that store, written out by hand from the format.
const QByteArray kAnalisisEsperado = QByteArray(
    // analysis 3: a name and 45 NULL fields
    "\"3\";\"B\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";" // 1-11
    "\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";" // 12-23
    "\"\";\"\";\"\";\"\";\"\";\"\";\"\";" // 24-30
    "\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";" // 31-38
    "\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\"\r\n" // 39-47
    // analysis 7
    "\"7\";\"An\xE1lisis 1\";\"Lote norte\";\"Rinde\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";" // 1-11
    "\"40\";\"190\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";" // 12-23
    "\"\";\"\";\"\";\"\";\"\";\"\";\"\";" // 24-30
    "\"1300\";\"0.5\";\"\";\"\";\"\";\"1E-6\";\"\";\"\";" // 31-38
    "\"\";\"\";\"\";\"\";\"16777215\";\"-20\";\"20\";\"\";\"\"\r\n"); // 39-47
// One scenario in 31 fields. The fixture's 1, 0, 1, 0, 0 in fields 13 to 17 are written True,
// False, True, False, False, while the same 0 and 1 in the integer fields 10 to 12 stay digits.
// The fixture's 32nd value, the sowing date '15/05', is not here; it goes to fechas.txt instead.
const QByteArray kEscenarioEsperado(
    "\"11\";\"7\";\"Escenario 1\";\"2\";\"5\";\"30\";\"1\";\"104\";\"2\";\"0\";\"1\";\"1\";"
    "\"True\";\"False\";\"True\";\"False\";\"False\";\"4\";"
    "\"2500.25\";\"12.5\";\"-0.05\";\"2400\";\"11\";\"-0.045\";\"2300\";\"10\";\"-0.04\";"
    "\"y = 2500,25 + 12,5x\";\"\";\"\";\"255\"\r\n");
// Estado's three values from the fixture's UPDATE: selected analysis 7, price 180.5, region 2.
const QByteArray kEstadoEsperado("\"7\";\"180.5\";\"2\"\r\n");
// Pairs scenario 11 with its sowing date; only scenarios that have a date get a line in this
// member.
const QByteArray kFechasEsperado("\"11\";\"15/05\"\r\n");
// The members in the order GuardarRespaldo writes them; MiembrosEnOrden is compared against this
// list, so a change in write order makes archivosExactos fail.
const QStringList kMiembros = { "analisis.txt", "escenario.txt", "estado.txt", "fechas.txt" };

// A line of analisis.txt with an identifier, a name and one more field (1-based) given.
QByteArray LineaAnalisisCon(int id, int campo, const QByteArray &valor)
{
    // Every field starts empty, so the line carries 47 fields whatever campo is. A campo of 1 or 2
    // would overwrite the identifier or the name. For example, LineaAnalisisCon(2, 13, "x") gives
    // "2", "con 13", ten empty fields, "x" and then 34 more empty fields.
    QList<QByteArray> campos(47);
    campos[0] = QByteArray::number(id);
    campos[1] = "con " + QByteArray::number(campo);
    campos[campo - 1] = valor;
    QByteArray linea;
    // The first field gets no leading separator; each later field adds ';' before its opening
    // quote.
    for (const QByteArray &c : campos)
        linea += (linea.isEmpty() ? "\"" : ";\"") + c + "\"";
    return linea + "\r\n";
}

// A line of escenario.txt with identifiers, a name, the P80 switch on and a coefficient.
QByteArray LineaEscenario(int id, int analisis, const QByteArray &nombre)
{
    // 31 fields in all, the count escenario.txt keeps. Field 13 is True and field 19 holds 2500.5;
    // agregarRenumeraPorAnalisisTemporal reads these back as EscenarioP80 = 1 and
    // EscenarioP80ValorA = 2500.5, with EscenarioP80ValorB NULL.
    return "\"" + QByteArray::number(id) + "\";\"" + QByteArray::number(analisis) + "\";\"" + nombre
        + "\";\"1\";\"2\";\"3\";\"0\";\"4\";\"1\";\"0\";\"0\";\"0\";\"True\";\"False\";\"False\";\"False\";\"False\";"
          "\"0\";\"2500.5\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"f\";\"\";\"\";\"0\"\r\n";
}

// Writes only analisis.txt, escenario.txt and estado.txt, with no fechas.txt, so restores built on
// it take the path for archives without sowing dates. Any argument may be empty, which gives an
// empty member.
QString ArchivoDeRespaldo(
    const QTemporaryDir &dir, const QByteArray &analisis, const QByteArray &escenarios, const QByteArray &estado)
{
    return ArchivoConMiembros(dir,
        { { QStringLiteral("analisis.txt"), analisis }, { QStringLiteral("escenario.txt"), escenarios },
            { QStringLiteral("estado.txt"), estado } });
}

// Lists entry names in libzip's index order. An archive libzip cannot open gives an empty list,
// which no comparison against kMiembros accepts.
QStringList MiembrosEnOrden(const QString &zip)
{
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, &error);
    QStringList nombres;
    if (!z)
        return nombres;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        nombres.append(QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0)));
    // zip_discard closes the archive without writing anything back, since it was only read.
    zip_discard(z);
    return nombres;
}

QByteArray LeerMiembro(const QString &zip, const QString &nombre)
{
    // A missing member comes back as the marker text, not as an empty array, so a test that
    // expects an empty member fails when the member is absent. The read is made under
    // store::kLimitesRespaldo.
    return store::LeerDeZip(zip, { nombre }, store::kLimitesRespaldo).value(nombre, QByteArray("(no está)"));
}

// Every row of a table, column by column, in the key's order: what a
// restore must give back.
QList<QVariantList> Filas(store::Database &db, const QString &sql)
{
    // Rows come back in the order the SQL gives them, which is why every caller adds ORDER BY
    // before comparing snapshots.
    Consulta q(db);
    store::AbrirConsulta(q, sql);
    return q.rows();
}

// Each name from ArchivosRespaldo is appended directly to carpeta(). A non-empty result means such
// a file sits in the store's folder, whoever put it there.
QStringList TemporalesPresentes(const BaseDePrueba &base)
{
    QStringList presentes;
    for (const QString &nombre : store::ArchivosRespaldo())
        if (QFile::exists(base.carpeta() + nombre))
            presentes.append(nombre);
    return presentes;
}

} // namespace

// Qt Test runs each private slot as a test. A slot with a matching _data slot runs once per row
// added there, and QFETCH reads that row's columns by name.
class TstRespaldo : public QObject {
    Q_OBJECT

private slots:
    void textoReal_data();
    void textoReal();
    void textoRealEnMuchosValores();
    void infinitoSeEscribeVacio();
    void nombreDelArchivo_data();
    void nombreDelArchivo();
    void archivosExactos();
    void decimalesConLocaleDeComa();
    void tablasVaciasDanArchivosVacios();
    void respaldoFallidoNoDejaTemporales();
    void lecturaDeLineas_data();
    void lecturaDeLineas();
    void textosDificilesIdaYVuelta_data();
    void textosDificilesIdaYVuelta();
    void reemplazarDevuelveLoRespaldado();
    void textosVaciosVuelvenComoTexto_data();
    void textosVaciosVuelvenComoTexto();
    void agregarRenumeraPorAnalisisTemporal();
    void agregarConAnalisisElegidoAjeno();
    void agregarSinAnalisisGuardadosEmpiezaEnUno();
    void agregarDosVecesGuardaDosVeces();
    void agregarIgnoraParesDeUnaCorridaAnterior();
    void restauracionFallidaNoCambiaNada_data();
    void restauracionFallidaNoCambiaNada();
    void fechasDeSiembraIdaYVuelta_data();
    void fechasDeSiembraIdaYVuelta();
    void respaldoSinFechasSeRestauraComoAntes();
    void fechasInvalidasSeRechazan_data();
    void fechasInvalidasSeRechazan();
    void zipDanadoNoTocaLaBase();
    void zipAjenoNoEscribeOtrosArchivos();
    void estadoVacioConservaLaFila();
    void agregarSinIdentificadoresLibres_data();
    void agregarSinIdentificadoresLibres();
    void archivoViejoSinMiembroNoSeLee();
    void miembrosFueraDeLosLimites();
};

// Each row pairs a double with the exact text the backup must write for it: at most 15 significant
// digits, no trailing zeros, and the E form only for magnitudes below 0.00001 or from 1E15 up. For
// example, 0.1 + 0.2 is 0.30000000000000004, which rounds to 0.300000000000000 and drops its zeros
// to give 0.3.
void TstRespaldo::textoReal_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("texto");
    QTest::newRow("medio") << 0.5 << "0.5";
    QTest::newRow("entero") << 1300.0 << "1300";
    QTest::newRow("tercio") << 1.0 / 3 << "0.333333333333333";
    QTest::newRow("millonesimo") << 1e-6 << "1E-6";
    // 0.00001 is the smallest magnitude still written without an exponent.
    QTest::newRow("limite inferior fijo") << 0.00001 << "0.00001";
    QTest::newRow("cero") << 0.0 << "0";
    QTest::newRow("negativo") << -2.5 << "-2.5";
    QTest::newRow("negativo pequeno") << -1.25e-7 << "-1.25E-7";
    QTest::newRow("suma inexacta") << 0.1 + 0.2 << "0.3";
    QTest::newRow("quince cifras") << 123456789012345.0 << "123456789012345";
    QTest::newRow("dieciseis cifras") << 1e15 << "1E15";
    // 999999999999999.9 rounds at 15 digits to 1.00000000000000E15, which reaches 1E15 and so
    // takes the E form.
    QTest::newRow("redondeo a 1E15") << 999999999999999.9 << "1E15";
    QTest::newRow("grande") << 1.5e20 << "1.5E20";
    QTest::newRow("quince significativas") << 100.0 / 3 << "33.3333333333333";
    QTest::newRow("cien mil") << 100000.0 << "100000";
    // Halfway between two values of 15 digits: away from zero.
    QTest::newRow("medio exacto") << 793653293948062.5 << "793653293948063";
    QTest::newRow("medio exacto negativo") << -100000000000000.5 << "-100000000000001";
    // Rounded to 15 significant digits, this 16-digit value carries over into 1.00000000000000E16,
    // written as 1E16.
    QTest::newRow("todo nueves") << 9999999999999995.0 << "1E16";
    // Rounded up, these would be written past the largest double, and read back as none.
    QTest::newRow("el mayor") << std::numeric_limits<double>::max() << "1.79769313486231E308";
    QTest::newRow("el mayor negativo") << -std::numeric_limits<double>::max() << "-1.79769313486231E308";
    QTest::newRow("cerca del mayor") << 1.7976931348623e308 << "1.7976931348623E308";
    // 2.2250738585072014E-308 rounds to 2.22507385850720E-308 at 15 digits, and the trailing zero
    // is dropped.
    QTest::newRow("el menor normal") << std::numeric_limits<double>::min() << "2.2250738585072E-308";
    QTest::newRow("el menor") << std::numeric_limits<double>::denorm_min() << "4.94065645841247E-324";
}

void TstRespaldo::textoReal()
{
    QFETCH(double, valor);
    QFETCH(QString, texto);
    // The text must match exactly. Parsed back as a Real field by ValorCampo, it must be Cerca the
    // value with tolerance 1e-14; exact equality is not asked, since digits past the fifteenth are
    // lost.
    QCOMPARE(store::TextoRealRespaldo(valor), texto);
    QVERIFY(Cerca(store::ValorCampo(texto, store::ClaseCampo::Real).toDouble(), valor, 1e-14));
}

void TstRespaldo::textoRealEnMuchosValores()
{
    // Values of every magnitude: each text is the value rounded to 15
    // significant digits, in the shortest of the two forms the format allows.
    QRandomGenerator azar(20240611);
    // The fixed seed makes a failing value come back on the next run. 200000 draws of a mantissa
    // in [0, 10), times a power of ten from 1e-40 to 1e39, with odd draws negated, cover both the
    // plain and the E form.
    for (int i = 0; i < 200000; ++i) {
        const double mantisa = azar.generateDouble() * 10;
        const int exponente = int(azar.bounded(-40, 40));
        const double valor = (i % 2 ? -1 : 1) * mantisa * std::pow(10.0, exponente);
        const QString texto = store::TextoRealRespaldo(valor);
        // QString::number with 'e' and 14 decimals gives 15 significant digits. That is the
        // reference the backup's text must parse back to exactly; comparing with the original
        // double instead would fail for any value carrying more digits.
        const double redondeado = QString::number(valor, 'e', 14).toDouble();
        const std::optional<double> leido = store::RealDeArchivo(texto);
        // On failure, the message prints the value to 17 digits, enough to identify the double,
        // next to the text that was written.
        QVERIFY2(leido && *leido == redondeado, qPrintable(QString::number(valor, 'g', 17) + u' ' + texto));
        // Only the digits before any E are checked for a trailing zero or a bare point: 2.5E-7
        // passes, while 2.50E-7 or 3.E5 would not.
        const qsizetype e = texto.indexOf(u'E');
        const QString cifras = e < 0 ? texto : texto.left(e);
        if (cifras.contains(u'.'))
            QVERIFY2(!cifras.endsWith(u'0') && !cifras.endsWith(u'.'), qPrintable(texto));
        // The E form must appear exactly when the rounded magnitude is under 0.00001 or at least
        // 1e15. Testing the rounded value, not the raw one, matters at the edges, as the
        // 999999999999999.9 row shows.
        QCOMPARE(e >= 0, std::fabs(redondeado) < 0.00001 || std::fabs(redondeado) >= 1e15);
    }
}

void TstRespaldo::infinitoSeEscribeVacio()
{
    // No restore reads "INF" back, so the backup never writes it: an infinite
    // value, which a store may hold only from another program, goes as none.
    const double infinito = std::numeric_limits<double>::infinity();
    QCOMPARE(store::TextoRealRespaldo(infinito), QString());
    QCOMPARE(store::TextoRealRespaldo(-infinito), QString());
    // SQLite reads the literal 9e999, which is beyond the range of a double, as infinity; this is
    // how the store gets a value the backup has to leave out.
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia,
        QStringLiteral("INSERT INTO Analisis (AnalisisID, AnalisisNombre, AnalisisCostoFertTn, AnalisisNDispRef) "
                       "VALUES (1, 'a', 9e999, 62.5);"));
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("copia.zip"));
    store::GuardarRespaldo(base.db, zip);
    // The infinite AnalisisCostoFertTn is written as an empty field just before AnalisisNDispRef's
    // 62.5, so the line keeps its field positions.
    QVERIFY(LeerMiembro(zip, QStringLiteral("analisis.txt")).contains(";\"\";\"62.5\";"));
    const store::ResultadoRestauracion r = store::RestaurarReemplazando(base.db, base.estado, zip);
    QVERIFY2(r.completa, qPrintable(r.error));
    // Read back, the empty real field becomes NULL, not zero and not infinity.
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT typeof(AnalisisCostoFertTn) FROM Analisis")).toString(),
        QStringLiteral("null"));
}

// .zip is added unless the chosen name already ends in it, in any letter case; a different
// extension is kept, with .zip added after it.
void TstRespaldo::nombreDelArchivo_data()
{
    QTest::addColumn<QString>("elegido");
    QTest::addColumn<QString>("archivo");
    QTest::newRow("sin extension") << "/tmp/copia"
                                   << "/tmp/copia.zip";
    QTest::newRow("con .zip") << "/tmp/copia.zip"
                              << "/tmp/copia.zip";
    QTest::newRow("con .ZIP") << "/tmp/COPIA.ZIP"
                              << "/tmp/COPIA.ZIP";
    QTest::newRow("otra extension") << "/tmp/copia.bak"
                                    << "/tmp/copia.bak.zip";
}

void TstRespaldo::nombreDelArchivo()
{
    QFETCH(QString, elegido);
    QFETCH(QString, archivo);
    QCOMPARE(store::NombreArchivoRespaldo(elegido), archivo);
}

void TstRespaldo::archivosExactos()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("copia.zip"));
    store::GuardarRespaldo(base.db, zip);

    // Members must come in the fixed order and match the hand-written texts byte for byte, CRLF
    // ends and the encoding of the accented name included.
    QCOMPARE(MiembrosEnOrden(zip), kMiembros);
    QCOMPARE(LeerMiembro(zip, QStringLiteral("analisis.txt")), kAnalisisEsperado);
    QCOMPARE(LeerMiembro(zip, QStringLiteral("escenario.txt")), kEscenarioEsperado);
    QCOMPARE(LeerMiembro(zip, QStringLiteral("estado.txt")), kEstadoEsperado);
    QCOMPARE(LeerMiembro(zip, QStringLiteral("fechas.txt")), kFechasEsperado);
    // Writing the backup leaves no member files beside the store.
    QCOMPARE(TemporalesPresentes(base), QStringList());

    // A second backup under the same name replaces the archive whole.
    base.db.EjecutarConsulta(QStringLiteral("UPDATE Estado SET PrecioTrigo = 200"));
    store::GuardarRespaldo(base.db, zip);
    // Still four entries, so the old archive was replaced and not extended with new ones.
    QCOMPARE(MiembrosEnOrden(zip).size(), 4);
    QCOMPARE(LeerMiembro(zip, QStringLiteral("estado.txt")), QByteArray("\"7\";\"200\";\"2\"\r\n"));
}

void TstRespaldo::decimalesConLocaleDeComa()
{
    // Restores the previous default locale when the test leaves, even when a failed QCOMPARE
    // returns early, so later tests do not run under the comma locale.
    struct LocaleAnterior {
        QLocale locale;
        ~LocaleAnterior() { QLocale::setDefault(locale); }
    } anterior;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    // Confirms the locale really writes 0.5 as 0,5; without that, the test would prove nothing.
    QCOMPARE(QLocale().toString(0.5), QStringLiteral("0,5"));
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("copia.zip"));
    store::GuardarRespaldo(base.db, zip);
    // The bytes are the same as under the default locale, so the backup's number text does not
    // follow the process locale.
    QCOMPARE(LeerMiembro(zip, QStringLiteral("escenario.txt")), kEscenarioEsperado);
    QCOMPARE(LeerMiembro(zip, QStringLiteral("estado.txt")), kEstadoEsperado);

    // The restore parses dot decimals while the default locale expects commas, and 180.5 and
    // -0.045 come back exact.
    QVERIFY(store::RestaurarReemplazando(base.db, base.estado, zip).completa);
    QCOMPARE(base.estado.precioTrigo(), 180.5);
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT EscenarioPromValorc FROM Escenarios")).toDouble(), -0.045);
    // The user's own number format is untouched.
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
}

void TstRespaldo::tablasVaciasDanArchivosVacios()
{
    BaseDePrueba base;
    // Estado is emptied as well, so all four members are expected to be empty.
    base.db.EjecutarConsulta(QStringLiteral("DELETE FROM Estado"));
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("vacio.zip"));
    store::GuardarRespaldo(base.db, zip);
    QCOMPARE(MiembrosEnOrden(zip), kMiembros);
    // Each member is present, so LeerMiembro does not return its marker text, and each holds zero
    // bytes: not even a line end or a byte order mark.
    for (const QString &nombre : store::ArchivosRespaldo())
        QCOMPARE(LeerMiembro(zip, nombre), QByteArray());
}

void TstRespaldo::respaldoFallidoNoDejaTemporales()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    QTemporaryDir dir;
    // A folder that does not exist makes the archive impossible to create. GuardarRespaldo must
    // throw ErrorBD and leave neither member files in the store's folder nor a partial zip.
    const QString zip = dir.filePath(QStringLiteral("no/existe/copia.zip"));
    QVERIFY_THROWS_EXCEPTION(store::ErrorBD, store::GuardarRespaldo(base.db, zip));
    QCOMPARE(TemporalesPresentes(base), QStringList());
    QVERIFY(!QFile::exists(zip));
}

void TstRespaldo::lecturaDeLineas_data()
{
    QTest::addColumn<QByteArray>("contenido");
    QTest::addColumn<QList<QStringList>>("filas");
    using F = QList<QStringList>;
    // Quoted fields, ';' separators, CRLF record ends; an empty pair of quotes is an empty field.
    QTest::newRow("dos lineas") << QByteArray("\"a\";\"b\"\r\n\"c\";\"\"\r\n") << F { { "a", "b" }, { "c", "" } };
    // The last record needs no line end.
    QTest::newRow("ultima sin fin de linea") << QByteArray("\"a\"\r\n\"b\"") << F { { "a" }, { "b" } };
    QTest::newRow("solo LF") << QByteArray("\"a\"\n\"b\"\n") << F { { "a" }, { "b" } };
    // A ';' right before the line end opens one more, empty, field.
    QTest::newRow("punto y coma final") << QByteArray("\"a\";\r\n") << F { { "a", "" } };
    // Fields without quotes are taken as they stand.
    QTest::newRow("sin comillas") << QByteArray("1;2.5;True\r\n") << F { { "1", "2.5", "True" } };
    // Two quotes inside a quoted field stand for one quote.
    QTest::newRow("comillas dobladas") << QByteArray("\"di\"\"jo\";\"x\"\r\n") << F { { "di\"jo", "x" } };
    QTest::newRow("punto y coma en comillas") << QByteArray("\"a;b\";\"c\"\r\n") << F { { "a;b", "c" } };
    // A lone quote inside a text (backups of earlier versions wrote it so)
    // splits the field as those versions read it.
    QTest::newRow("comilla suelta") << QByteArray("\"1\";\"dijo \"hola\" y\";\"x\"\r\n")
                                    << F { { "1", "dijo ", "hola\"", "y\"", "x" } };
    // Blanks outside the quotes are dropped, both around the separator and before the line end.
    QTest::newRow("blancos fuera de comillas") << QByteArray("  \"a\" ; \"b\"  \r\n") << F { { "a", "b" } };
    // A line break inside quotes, CRLF or LF alike, belongs to the field and does not end the
    // record.
    QTest::newRow("salto de linea en comillas")
        << QByteArray("\"1\";\"uno\r\ndos\nfin\";\"x\"\r\n\"2\"\r\n") << F { { "1", "uno\r\ndos\nfin", "x" }, { "2" } };
    // An empty line gives no record.
    QTest::newRow("linea en blanco") << QByteArray("\"a\"\r\n\r\n\"b\"\r\n") << F { { "a" }, { "b" } };
    // Bytes that are not valid UTF-8, with no byte order mark, are read as Windows-1252.
    QTest::newRow("windows-1252") << QByteArray("\"\xE1\xF1\xDC\x80\x93\x94\"\r\n")
                                  << F { { QString::fromUtf8("áñÜ€“”") } };
    // With a UTF-8 byte order mark the content is read as UTF-8, and the mark does not become part
    // of the first field.
    QTest::newRow("utf-8 con marca") << QByteArray("\xEF\xBB\xBF\"\xE2\x89\xA5 5\"\r\n")
                                     << F { { QString::fromUtf8("≥ 5") } };
    // No bytes, no records.
    QTest::newRow("vacio") << QByteArray() << F {};
}

void TstRespaldo::lecturaDeLineas()
{
    QFETCH(QByteArray, contenido);
    QFETCH(QList<QStringList>, filas);
    QCOMPARE(store::LeerRespaldo(contenido), filas);
}

// Each text goes into several text columns of one analysis and one scenario. utf8 says whether the
// member must then start with the UTF-8 byte order mark; only the text Windows-1252 cannot hold
// calls for it.
void TstRespaldo::textosDificilesIdaYVuelta_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("comillas") << QStringLiteral("Lote \"El Ñandú\"") << false;
    QTest::newRow("solo comilla") << QStringLiteral("\"") << false;
    QTest::newRow("separadores") << QStringLiteral("a;b;\"c\";") << false;
    QTest::newRow("saltos de linea") << QStringLiteral("línea 1\r\nlínea 2\nlínea 3\rfin") << false;
    QTest::newRow("salto al final") << QStringLiteral("observación\r\n") << false;
    QTest::newRow("blancos") << QStringLiteral("  dos espacios  ") << false;
    QTest::newRow("acentos y 1252") << QStringLiteral("Análisis güero – 5‰ “bueno” €") << false;
    QTest::newRow("fuera de 1252") << QStringLiteral("N ≥ 120 kg/ha ☃") << true;
    QTest::newRow("vacio") << QString() << false;
}

void TstRespaldo::textosDificilesIdaYVuelta()
{
    QFETCH(QString, texto);
    QFETCH(bool, utf8);
    BaseDePrueba base;
    // The observation gets a second line appended, so every row, the empty one included, puts a
    // line break into a field.
    base.db.EjecutarConsulta(
        QStringLiteral("INSERT INTO Analisis (AnalisisID, AnalisisNombre, AnalisisObservaciones, "
                       "AnalisisTituloEjeY2Secundario, AnalisisNDispRef) VALUES (1, ?, ?, ?, 1.5)"),
        { texto, texto + QStringLiteral("\n2da"), texto });
    base.db.EjecutarConsulta(QStringLiteral("INSERT INTO Escenarios (EscenarioID, EscenarioAnalisisID, "
                                            "EscenarioNombre, EscenarioP20Funcion, EscenarioColor) "
                                            "VALUES (4, 1, ?, ?, 9)"),
        { texto, texto });
    const QString sqlAnalisis = QStringLiteral("SELECT * FROM Analisis ORDER BY AnalisisID");
    const QString sqlEscenarios = QStringLiteral("SELECT * FROM Escenarios ORDER BY EscenarioID");
    // Snapshots taken before the backup, to compare with the tables after the replacing restore.
    const QList<QVariantList> analisis = Filas(base.db, sqlAnalisis);
    const QList<QVariantList> escenarios = Filas(base.db, sqlEscenarios);

    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("copia.zip"));
    store::GuardarRespaldo(base.db, zip);
    // The byte order mark opens the member only when some text needs it.
    QCOMPARE(LeerMiembro(zip, QStringLiteral("analisis.txt")).startsWith("\xEF\xBB\xBF"), utf8);

    const store::ResultadoRestauracion r = store::RestaurarReemplazando(base.db, base.estado, zip);
    QVERIFY2(r.completa, qPrintable(r.error));
    // Replacing must give back every column of every row unchanged.
    QCOMPARE(Filas(base.db, sqlAnalisis), analisis);
    QCOMPARE(Filas(base.db, sqlEscenarios), escenarios);

    // Appending the same archive then adds its analysis 1 as 2, the next identifier after the only
    // stored one. Its scenario follows it with the same texts.
    const store::ResultadoRestauracion a = store::RestaurarAgregando(base.db, base.estado, zip);
    QVERIFY2(a.completa, qPrintable(a.error));
    QCOMPARE(
        base.db.escalar(QStringLiteral("SELECT AnalisisObservaciones FROM Analisis WHERE AnalisisID = 2")).toString(),
        texto + QStringLiteral("\n2da"));
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT EscenarioNombre FROM Escenarios WHERE EscenarioAnalisisID = 2"))
                 .toString(),
        texto);
}

void TstRespaldo::reemplazarDevuelveLoRespaldado()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    const QString sqlAnalisis = QStringLiteral("SELECT * FROM Analisis ORDER BY AnalisisID");
    const QString sqlEscenarios = QStringLiteral("SELECT * FROM Escenarios ORDER BY EscenarioID");
    // Full rows ordered by key, to compare after the restore.
    const QList<QVariantList> analisis = Filas(base.db, sqlAnalisis);
    const QList<QVariantList> escenarios = Filas(base.db, sqlEscenarios);
    QCOMPARE(escenarios[0].last(), QVariant(QStringLiteral("15/05"))); // the sowing date comes back too

    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("copia.zip"));
    store::GuardarRespaldo(base.db, zip);

    // Other data in its place: an analysis and a scenario the archive does not hold.
    base.db.EjecutarConsulta(QStringLiteral("DELETE FROM Analisis WHERE AnalisisID = 3"));
    base.db.EjecutarConsulta(QStringLiteral("INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES (20, 'x')"));
    base.db.EjecutarConsulta(QStringLiteral("INSERT INTO Escenarios (EscenarioAnalisisID) VALUES (20)"));
    base.estado.setPrecioTrigo(99);

    const store::ResultadoRestauracion r = store::RestaurarReemplazando(base.db, base.estado, zip);
    QVERIFY2(r.completa, qPrintable(r.error));
    QCOMPARE(Filas(base.db, sqlAnalisis), analisis);
    QCOMPARE(Filas(base.db, sqlEscenarios), escenarios);
    // Replacing leaves exactly one Estado row.
    QCOMPARE(Cantidad(base.db, QStringLiteral("Estado")), 1);
    // The open Estado row shows the restored one and can still be written.
    QCOMPARE(base.estado.precioTrigo(), 180.5);
    QCOMPARE(base.estado.regionId(), 2);
    // A write through base.estado after the restore reaches the table, so the object still writes
    // to the row the table holds.
    base.estado.setRegionId(5);
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT RegionId FROM Estado")).toInt(), 5);
    QCOMPARE(TemporalesPresentes(base), QStringList());
}

void TstRespaldo::textosVaciosVuelvenComoTexto_data()
{
    // Supplies the agregando rows that QFETCH reads below.
    AgregandoYReemplazando();
}

void TstRespaldo::textosVaciosVuelvenComoTexto()
{
    // The file cannot tell an empty text from a NULL one: a text field comes
    // back as the empty text, a number field as NULL.
    QFETCH(bool, agregando);
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("copia.zip"));
    store::GuardarRespaldo(base.db, zip);
    const store::ResultadoRestauracion r = Restaurar(agregando, base, zip);
    QVERIFY2(r.completa, qPrintable(r.error));

    // Analysis B has NULL in every field but its name. Its text columns come back as empty text,
    // typeof 'text', while its number columns come back NULL. Ordering by AnalisisID descending
    // picks the copy an appending restore added, or the only B after replacing.
    QCOMPARE(Filas(base.db,
                 QStringLiteral("SELECT typeof(AnalisisObservaciones), typeof(AnalisisTituloGrafico), "
                                "typeof(AnalisisTituloEjeY2Secundario), AnalisisTituloEjeX, "
                                "typeof(AnalisisGraficoMinimoEjeX), typeof(AnalisisCostoFertTn) "
                                "FROM Analisis WHERE AnalisisNombre = 'B' ORDER BY AnalisisID DESC LIMIT 1")),
        QList<QVariantList>({ { "text", "text", "text", "", "null", "null" } }));
    // The newest scenario's function texts come back as text, and its P80 coefficient 2500.25
    // stays a real.
    QCOMPARE(Filas(base.db,
                 QStringLiteral("SELECT typeof(EscenarioPromFuncion), typeof(EscenarioP20Funcion), "
                                "typeof(EscenarioP80ValorA) FROM Escenarios ORDER BY EscenarioID DESC LIMIT 1")),
        QList<QVariantList>({ { "text", "text", "real" } }));
}

void TstRespaldo::agregarRenumeraPorAnalisisTemporal()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia,
        QStringLiteral("INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES (3, 'tres'), (12, 'doce');"
                       "INSERT INTO Escenarios (EscenarioID, EscenarioAnalisisID, EscenarioNombre) "
                       "VALUES (40, 12, 'guardado');"));
    QTemporaryDir dir;
    // The store holds analyses 3 and 12 and scenario 40. The archive brings analyses 5 and 9 and
    // scenarios 1, 2 and 40, one of which shares its identifier with the stored scenario.
    const QString zip = ArchivoDeRespaldo(dir, LineaAnalisis(5, "cinco") + LineaAnalisis(9, "nueve"),
        LineaEscenario(1, 9, "e9") + LineaEscenario(2, 5, "e5a") + LineaEscenario(40, 5, "e5b"),
        "\"5\";\"210.75\";\"3\"\r\n");

    const store::ResultadoRestauracion r = store::RestaurarAgregando(base.db, base.estado, zip);
    QVERIFY2(r.completa, qPrintable(r.error));

    // New identifiers start after the largest stored one, 12, and follow file order: 5 becomes 13
    // and 9 becomes 14. The unused numbers below 12 are not filled.
    QCOMPARE(Filas(base.db, QStringLiteral("SELECT AnalisisID, AnalisisNombre FROM Analisis ORDER BY AnalisisID")),
        QList<QVariantList>({ { 3, "tres" }, { 12, "doce" }, { 13, "cinco" }, { 14, "nueve" } }));
    // EscenarioID > 40 shows that every appended scenario got an identifier above the stored 40,
    // the archive's own 40 included. e9 moves to analysis 14, both e5 scenarios to 13, and the
    // stored scenario keeps its NULL P80 fields.
    const QList<QVariantList> escenarios = Filas(base.db,
        QStringLiteral("SELECT EscenarioNombre, EscenarioAnalisisID, EscenarioID > 40, EscenarioP80, "
                       "EscenarioP80ValorA, EscenarioP80ValorB FROM Escenarios ORDER BY EscenarioID"));
    QCOMPARE(escenarios,
        QList<QVariantList>({ { "guardado", 12, 0, kNulo, kNulo, kNulo }, { "e9", 14, 1, 1, 2500.5, kNulo },
            { "e5a", 13, 1, 1, 2500.5, kNulo }, { "e5b", 13, 1, 1, 2500.5, kNulo } }));
    // The old-to-new analysis pairs held in analisistemporal during the restore are gone once it
    // ends.
    QCOMPARE(Cantidad(base.db, QStringLiteral("analisistemporal")), 0);
    // Estado takes the archive's values, its selected analysis 5 under its new identifier.
    QCOMPARE(base.estado.analisisId(), 13);
    QCOMPARE(base.estado.precioTrigo(), 210.75);
    QCOMPARE(base.estado.regionId(), 3);
    QCOMPARE(TemporalesPresentes(base), QStringList());
}

void TstRespaldo::agregarConAnalisisElegidoAjeno()
{
    // The archive's Estado names an analysis it does not hold: that number
    // means nothing here, and the stored selection stays.
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia,
        QStringLiteral("INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES (3, 'tres');"
                       "UPDATE Estado SET AnalisisId = 3;"));
    QTemporaryDir dir;
    // Analysis 99 is not in the archive, which holds only analysis 1.
    const QString zip = ArchivoDeRespaldo(dir, LineaAnalisis(1, "uno"), QByteArray(), "\"99\";\"210.75\";\"4\"\r\n");
    const store::ResultadoRestauracion r = store::RestaurarAgregando(base.db, base.estado, zip);
    QVERIFY2(r.completa, qPrintable(r.error));
    QCOMPARE(base.estado.analisisId(), 3);
    // Price and region are still taken from the archive; only the selected analysis is kept.
    QCOMPARE(base.estado.precioTrigo(), 210.75);
    QCOMPARE(base.estado.regionId(), 4);
}

void TstRespaldo::agregarSinAnalisisGuardadosEmpiezaEnUno()
{
    BaseDePrueba base;
    QTemporaryDir dir;
    // Analyses 8, 2 and 5 are out of key order. Numbering follows the file, so they become 1, 2
    // and 3, and the scenario of 5 ends up pointing at 3.
    const QString zip = ArchivoDeRespaldo(dir, LineaAnalisis(8, "a") + LineaAnalisis(2, "b") + LineaAnalisis(5, "c"),
        LineaEscenario(1, 5, "de c"), QByteArray());
    QVERIFY(store::RestaurarAgregando(base.db, base.estado, zip).completa);
    QCOMPARE(Filas(base.db, QStringLiteral("SELECT AnalisisID, AnalisisNombre FROM Analisis ORDER BY AnalisisID")),
        QList<QVariantList>({ { 1, "a" }, { 2, "b" }, { 3, "c" } }));
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT EscenarioAnalisisID FROM Escenarios")).toInt(), 3);
    // An empty estado.txt leaves Estado as it was.
    QCOMPARE(base.estado.regionId(), 1);
}

void TstRespaldo::agregarDosVecesGuardaDosVeces()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("copia.zip"));
    store::GuardarRespaldo(base.db, zip);
    // The fixture's file order is 3 then 7, so the first append adds them as 8 and 9 and the
    // second as 10 and 11.
    QVERIFY(store::RestaurarAgregando(base.db, base.estado, zip).completa);
    QVERIFY(store::RestaurarAgregando(base.db, base.estado, zip).completa);
    QCOMPARE(Filas(base.db, QStringLiteral("SELECT AnalisisID, AnalisisNombre FROM Analisis ORDER BY AnalisisID")),
        QList<QVariantList>({ { 3, "B" }, { 7, QString::fromUtf8("Análisis 1") }, { 8, "B" },
            { 9, QString::fromUtf8("Análisis 1") }, { 10, "B" }, { 11, QString::fromUtf8("Análisis 1") } }));
    // The fixture's one scenario, of analysis 7, is added twice, following 7 first to 9 and then
    // to 11.
    QCOMPARE(Filas(base.db, QStringLiteral("SELECT EscenarioAnalisisID FROM Escenarios ORDER BY EscenarioID")),
        QList<QVariantList>({ { 7 }, { 9 }, { 11 } }));
    // Every value but the key comes back, a NULL number as NULL.
    QCOMPARE(Filas(base.db, QStringLiteral("SELECT * FROM Analisis WHERE AnalisisID = 9"))[0].mid(1),
        Filas(base.db, QStringLiteral("SELECT * FROM Analisis WHERE AnalisisID = 7"))[0].mid(1));
    // Types survive the text file: a NULL number stays null, a real stays real and an integer
    // stays an integer.
    QCOMPARE(Filas(base.db,
                 QStringLiteral("SELECT typeof(AnalisisFertilizanteID), typeof(AnalisisCostoFertTn), "
                                "typeof(AnalisisNDispRefFert1Kg), typeof(AnalisisColor) "
                                "FROM Analisis WHERE AnalisisID = 9")),
        QList<QVariantList>({ { "null", "real", "null", "integer" } }));
    // Boolean columns written True and False come back as the integers 1 and 0, and a real
    // coefficient stays real.
    QCOMPARE(Filas(base.db,
                 QStringLiteral("SELECT typeof(EscenarioP80), EscenarioP80, EscenarioProm, "
                                "typeof(EscenarioP20Valorc) FROM Escenarios WHERE EscenarioAnalisisID = 9")),
        QList<QVariantList>({ { "integer", 1, 0, "real" } }));
}

void TstRespaldo::agregarIgnoraParesDeUnaCorridaAnterior()
{
    // A pair left behind by a run that did not end must not send this run's
    // scenarios to another analysis.
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia,
        QStringLiteral("INSERT INTO analisistemporal VALUES (5, 99);"
                       "INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES (99, 'otro');"));
    QTemporaryDir dir;
    // The archive's analysis 5 has the same number as the old side of the leftover pair; it must
    // become 100, one past the stored 99.
    const QString zip = ArchivoDeRespaldo(dir, LineaAnalisis(5, "cinco"), LineaEscenario(1, 5, "e"), QByteArray());
    QVERIFY(store::RestaurarAgregando(base.db, base.estado, zip).completa);
    // The scenario follows the new 100, not the stale 99, and the table is emptied, leftover pair
    // included.
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT EscenarioAnalisisID FROM Escenarios")).toInt(), 100);
    QCOMPARE(Cantidad(base.db, QStringLiteral("analisistemporal")), 0);
}

void TstRespaldo::restauracionFallidaNoCambiaNada_data()
{
    QTest::addColumn<bool>("agregando");
    QTest::addColumn<QByteArray>("analisis");
    QTest::addColumn<QByteArray>("escenarios");
    QTest::addColumn<QByteArray>("estado");
    QTest::addColumn<QString>("causa");
    // A valid analysis, scenario and Estado line. Each row adds one error to them, and causa is
    // text the error message must contain.
    const QByteArray bien = LineaAnalisis(1, "uno");
    const QByteArray escenario = LineaEscenario(1, 1, "e");
    const QByteArray estado = "\"1\";\"5\";\"1\"\r\n";
    // Three fields, where analisis.txt needs 47.
    const QByteArray corta = "\"2\";\"dos\";\"\"\r\n";
    // A comma decimal in a real field, with the other fields empty, so the comma is what gets
    // refused.
    const QByteArray numeroMalo = "\"2\";\"dos\"" + Vacios(29) + ";\"12,5\"" + Vacios(15) + "\r\n";
    for (bool agregando : { true, false }) {
        const char *modo = agregando ? "agregando" : "reemplazando";
        QTest::addRow("%s: linea corta", modo) << agregando << bien + corta << escenario << estado << "campos";
        QTest::addRow("%s: decimal con coma", modo) << agregando << bien + numeroMalo << escenario << estado << "12,5";
        // Estado needs three fields; one is too few.
        QTest::addRow("%s: estado corto", modo)
            << agregando << bien << escenario << QByteArray("\"1\"\r\n") << "estado.txt";
        // A text whose closing quote is missing runs into the next record;
        // the two together are no record, and nothing is stored.
        QByteArray abierta = LineaAnalisis(2, "dos");
        // Removes the character right after the name, its closing quote, so the quoted text runs
        // through the line end into the next line.
        abierta.remove(abierta.indexOf("dos") + 3, 1);
        QTest::addRow("%s: comilla sin cerrar", modo) << agregando << bien + abierta + LineaAnalisis(3, "tres")
                                                      << escenario << estado << "línea 2 de \"analisis.txt\"";
        // A text still open at the end of the file is refused too, and the message names the line
        // where the quotes open.
        QTest::addRow("%s: comilla sin cerrar al final", modo)
            << agregando << bien + LineaAnalisis(2, "dos") << escenario + "\"2\";\"1\";\"sin fin" << estado
            << "línea 2 de \"escenario.txt\" se abren comillas";
        QTest::addRow("%s: campo de más", modo)
            << agregando << bien + LineaAnalisis(2, "dos").replace("\r\n", ";\"\"\r\n") << escenario << estado
            << "tiene 48 campos";
        // 4294967297 is 2^32 + 1, past any 32-bit identifier. Both an analysis key of that size
        // and a scenario's reference to one are refused.
        QTest::addRow("%s: identificador de análisis de 33 bits", modo)
            << agregando << bien + LineaAnalisis(2, "dos").replace("\"2\"", "\"4294967297\"") << escenario << estado
            << "4294967297";
        QTest::addRow("%s: escenario de un análisis de 33 bits", modo)
            << agregando << bien << escenario + LineaEscenario(2, 1, "e").replace(";\"1\";", ";\"4294967297\";")
            << estado << "4294967297";
        // A negative analysis identifier is refused as well.
        QTest::addRow("%s: identificador negativo", modo)
            << agregando << bien + LineaAnalisis(-1, "menos") << escenario << estado << "-1";
    }
    const QByteArray dosAnalisis = bien + LineaAnalisis(2, "dos");
    // The byte order mark makes the member UTF-8, so U+2212 is read as that sign and appears in
    // the message. Field 13 is an integer field.
    const QByteArray menos = QByteArray("\xEF\xBB\xBF")
        + LineaAnalisisCon(2, 13,
            "\xE2\x88\x92"
            "5"); // U+2212
    for (bool agregando : { true, false }) {
        const char *modo = agregando ? "agregando" : "reemplazando";
        // Both restores read an archive the same way, and refuse the same ones.
        QTest::addRow("%s: identificador de analisis repetido", modo)
            << agregando << bien + LineaAnalisis(2, "Análisis 5") + LineaAnalisis(2, "Análisis 6") << escenario
            << estado
            << "La línea 3 de \"analisis.txt\" repite el identificador 2, que la línea 2 ya da a otro "
               "análisis";
        QTest::addRow("%s: identificador de escenario repetido", modo)
            << agregando << bien << escenario + LineaEscenario(1, 1, "otro") << estado
            << "La línea 2 de \"escenario.txt\" repite el identificador 1";
        // Analysis 2 exists here, so the text abc, and not a missing analysis, is what gets
        // refused.
        QTest::addRow("%s: identificador que no es un numero", modo)
            << agregando << dosAnalisis << escenario + LineaEscenario(2, 1, "e").replace(";\"1\";", ";\"abc\";")
            << estado
            << "En la línea 2 de \"escenario.txt\", el campo 2 (EscenarioAnalisisID) tiene \"abc\", que no es un "
               "número entero";
        // Text that stands for not-a-number or infinity is refused in real fields, here
        // AnalisisCostoFertTn and Estado's PrecioTrigo.
        QTest::addRow("%s: nan", modo) << agregando << bien + LineaAnalisisCon(2, 31, "nan") << escenario << estado
                                       << "En la línea 2 de \"analisis.txt\", el campo 31 (AnalisisCostoFertTn) "
                                          "tiene \"nan\", que no es un número.";
        QTest::addRow("%s: inf", modo) << agregando << bien << escenario << QByteArray("\"1\";\"inf\";\"1\"\r\n")
                                       << "En la línea 1 de \"estado.txt\", el campo 2 (PrecioTrigo) tiene \"inf\"";
        // The scenario points at analysis 2, the only one this analisis.txt holds, so the sign is
        // the only thing refused.
        QTest::addRow("%s: signo menos de Unicode", modo)
            << agregando << menos << LineaEscenario(1, 2, "e") << estado
            << QString::fromUtf8("En la línea 1 de \"analisis.txt\", el campo 13 (AnalisisGraficoMaximoEjeX) tiene "
                                 "\"−5\", que no es un número entero.");
        // 104.6 has a fraction where field 12 needs a whole number; it is refused rather than
        // rounded to 105 or cut to 104.
        QTest::addRow("%s: fraccion en un entero", modo)
            << agregando << bien + LineaAnalisisCon(2, 12, "104.6") << escenario << estado
            << "En la línea 2 de \"analisis.txt\", el campo 12 (AnalisisGraficoMinimoEjeX) tiene \"104.6\", que no "
               "es un número entero.";
        // A boolean field refuses nan.
        QTest::addRow("%s: logico que no es un numero", modo)
            << agregando << bien
            << LineaEscenario(1, 1, "e").replace(
                   "\"True\";\"False\";\"False\";\"False\"", "\"True\";\"nan\";\"False\";\"False\"")
            << estado << "el campo 14 (EscenarioProm) tiene \"nan\", que no es un valor lógico";
    }
}

void TstRespaldo::restauracionFallidaNoCambiaNada()
{
    QFETCH(bool, agregando);
    QFETCH(QByteArray, analisis);
    QFETCH(QByteArray, escenarios);
    QFETCH(QByteArray, estado);
    QFETCH(QString, causa);

    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    // Snapshots the four tables, analisistemporal included, ordered by rowid, so a leftover
    // renumbering pair or a reordered row would show.
    const QStringList tablas = { "Analisis", "Escenarios", "Estado", "analisistemporal" };
    QList<QList<QVariantList>> antes;
    for (const QString &t : tablas)
        antes.append(Filas(base.db, QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" ORDER BY rowid")));

    QTemporaryDir dir;
    const QString zip = ArchivoDeRespaldo(dir, analisis, escenarios, estado);
    // A content error returns completa false with a message instead of throwing.
    const store::ResultadoRestauracion r = Restaurar(agregando, base, zip);
    QVERIFY(!r.completa);
    QVERIFY(!r.error.isEmpty());
    // The message must contain the expected cause, and it is printed when it does not.
    QVERIFY2(r.error.contains(causa), qPrintable(r.error));
    for (qsizetype i = 0; i < tablas.size(); ++i)
        QCOMPARE(
            Filas(base.db, QStringLiteral("SELECT * FROM ") + tablas[i] + QStringLiteral(" ORDER BY rowid")), antes[i]);
    // The open Estado object still holds the fixture's price, so nothing was partly applied to it
    // either.
    QCOMPARE(base.estado.precioTrigo(), 180.5);
    QCOMPARE(TemporalesPresentes(base), QStringList());
}

namespace {

// Two sowing dates give a scenario other curves: "Tardía" yields less.
const char *kFixtureFechas = R"(
INSERT INTO Nucleos (NucleoID, NucleoNombre) VALUES (1, 'Tres Arroyos');
INSERT INTO Cultivares (CultivarID, CultivarNombre, CultivarDescripcion) VALUES (10, 'Baguette 10', 'B10');
INSERT INTO Series (SerieCodigo, SerieNombre, SerieHorizonte) VALUES (100, 'Tandil', 'A');
INSERT INTO Curvas (CurvaID, CurvaNucleo, CurvaCultivar, CurvaCondicionHidrica, CurvaSerie, CurvaCurva,
                    CurvaValorA, CurvaValorB, CurvaValorC, curvafechasiembra) VALUES
  (1, 'Tres Arroyos', 'Baguette 10', 'Húm.', 'Tandil', 'P80', 2542, 26.61, -0.0937, 'Temprana'),
  (2, 'Tres Arroyos', 'Baguette 10', 'Húm.', 'Tandil', 'Prom.', 2100, 22, -0.08, 'Temprana'),
  (3, 'Tres Arroyos', 'Baguette 10', 'Húm.', 'Tandil', 'P20', 1600, 18, -0.07, 'Temprana'),
  (4, 'Tres Arroyos', 'Baguette 10', 'Húm.', 'Tandil', 'P80', 2415, 25.28, -0.089, 'Tardía'),
  (5, 'Tres Arroyos', 'Baguette 10', 'Húm.', 'Tandil', 'Prom.', 1995, 20.9, -0.076, 'Tardía'),
  (6, 'Tres Arroyos', 'Baguette 10', 'Húm.', 'Tandil', 'P20', 1520, 17.1, -0.0665, 'Tardía');
INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES (4, 'Siembras');
INSERT INTO Escenarios (EscenarioID, EscenarioAnalisisID, EscenarioNombre, EscenarioNucleoID, EscenarioCultivarID,
                        EscenarioSerieCodigo, EscenarioCondicionHidrica, EscenarioFechaSiembra) VALUES
  (8, 4, 'Tardía', 1, 10, 100, 1, 'Tardía'), (9, 4, 'Temprana', 1, 10, 100, 1, 'Temprana'),
  (12, 4, 'Sin fecha', 1, 10, 100, 1, NULL);
)";

// Each scenario's name with the P80 curves it is drawn with.
QStringList CurvasP80(store::Database &db)
{
    store::Consulta grilla(db);
    // Walks the scenarios by key. ObtenerCurvas is given the query while it stands on each
    // scenario's row, so it is called before next() moves on.
    store::AbrirConsulta(grilla, QStringLiteral("SELECT * FROM Escenarios ORDER BY EscenarioID"));
    QStringList curvas;
    for (; !grilla.eof(); grilla.next()) {
        QString texto = grilla.asString(QStringLiteral("EscenarioNombre")) + QLatin1Char(':');
        for (const charts::FilaCurva &fila : charts::ObtenerCurvas(db, grilla))
            if (fila.curva == charts::kCurvaP80)
                texto += QStringLiteral(" %1 + %2X %3X²").arg(fila.valorA).arg(fila.valorB).arg(fila.valorC);
        curvas.append(texto);
    }
    return curvas;
}

} // namespace

void TstRespaldo::fechasDeSiembraIdaYVuelta_data()
{
    // Supplies the agregando rows that QFETCH reads below.
    AgregandoYReemplazando();
}

void TstRespaldo::fechasDeSiembraIdaYVuelta()
{
    // A scenario restored without its sowing date takes the curves of every
    // date: other coefficients, another optimum.
    QFETCH(bool, agregando);
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixtureFechas));
    // Before the backup, the late-sown scenario is drawn with its own P80 curve, 2415 + 25.28X
    // -0.089X².
    const QStringList antes = CurvasP80(base.db);
    QCOMPARE(antes[0], QString::fromUtf8("Tardía: 2415 + 25.28X -0.089X²"));
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("copia.zip"));
    store::GuardarRespaldo(base.db, zip);
    // A scenario without a date has no line: it comes back without one, not with the empty text.
    QCOMPARE(LeerMiembro(zip, QStringLiteral("fechas.txt")),
        QByteArray("\"8\";\"Tard\xED"
                   "a\"\r\n\"9\";\"Temprana\"\r\n"));
    // escenario.txt stays as programs that read only it expect it.
    for (const QStringList &campos : store::LeerRespaldo(LeerMiembro(zip, QStringLiteral("escenario.txt"))))
        QCOMPARE(campos.size(), 31);

    // Scenario 8 is deleted first: replacing must bring it back, and appending adds all three
    // anew.
    base.db.EjecutarConsulta(QStringLiteral("DELETE FROM Escenarios WHERE EscenarioID = 8"));
    const store::ResultadoRestauracion r = Restaurar(agregando, base, zip);
    QVERIFY2(r.completa, qPrintable(r.error));
    const QStringList despues = CurvasP80(base.db);
    // The last three scenarios by key, the restored or appended ones, draw the same P80 curves as
    // before the backup.
    QCOMPARE(despues.mid(despues.size() - 3), antes);
    // Newest first. The scenario without a date comes back NULL, not as the empty text, and the
    // two dated ones get theirs from fechas.txt.
    QCOMPARE(Filas(base.db,
                 QStringLiteral("SELECT EscenarioNombre, EscenarioFechaSiembra, typeof(EscenarioFechaSiembra) "
                                "FROM Escenarios ORDER BY EscenarioID DESC LIMIT 3")),
        QList<QVariantList>({ { "Sin fecha", "", "null" }, { "Temprana", "Temprana", "text" },
            { QString::fromUtf8("Tardía"), QString::fromUtf8("Tardía"), "text" } }));
}

void TstRespaldo::respaldoSinFechasSeRestauraComoAntes()
{
    // An archive made before the backup kept the dates: its scenarios come
    // back without one, as they always did.
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixtureFechas));
    QTemporaryDir dir;
    // Built with ArchivoDeRespaldo, so the archive has no fechas.txt member.
    const QString zip = ArchivoDeRespaldo(dir, LineaAnalisis(5, "cinco"), LineaEscenario(3, 5, "viejo"), QByteArray());
    QVERIFY(store::RestaurarAgregando(base.db, base.estado, zip).completa);
    QVERIFY(store::RestaurarReemplazando(base.db, base.estado, zip).completa);
    // After appending and then replacing, only the archive's scenario 3 is left, and its date is
    // NULL.
    QCOMPARE(Filas(base.db, QStringLiteral("SELECT EscenarioID, typeof(EscenarioFechaSiembra) FROM Escenarios")),
        QList<QVariantList>({ { 3, "null" } }));
}

void TstRespaldo::fechasInvalidasSeRechazan_data()
{
    QTest::addColumn<bool>("agregando");
    QTest::addColumn<QByteArray>("fechas");
    QTest::addColumn<QString>("causa");
    // Each row gives escenario.txt only scenario 1, followed by a fechas.txt with one error in it.
    for (bool agregando : { true, false }) {
        const char *modo = agregando ? "agregando" : "reemplazando";
        // A date for scenario 7, which the archive does not hold, is refused rather than dropped.
        QTest::addRow("%s: escenario ajeno", modo)
            << agregando << QByteArray("\"1\";\"Temprana\"\r\n\"7\";\"Tardía\"\r\n")
            << "La línea 2 de \"fechas.txt\" da la fecha de siembra del escenario 7, que no está en "
               "\"escenario.txt\".";
        QTest::addRow("%s: escenario repetido", modo)
            << agregando << QByteArray("\"1\";\"Temprana\"\r\n\"1\";\"Tardía\"\r\n")
            << "La línea 2 de \"fechas.txt\" repite el identificador 1";
        QTest::addRow("%s: linea corta", modo)
            << agregando << QByteArray("\"1\"\r\n") << "La línea 1 de \"fechas.txt\" tiene 1 campos; se esperaban 2.";
        QTest::addRow("%s: identificador que no es un numero", modo)
            << agregando << QByteArray("\"uno\";\"Tardía\"\r\n")
            << "En la línea 1 de \"fechas.txt\", el campo 1 (EscenarioID) tiene \"uno\", que no es un número entero.";
    }
}

void TstRespaldo::fechasInvalidasSeRechazan()
{
    QFETCH(bool, agregando);
    QFETCH(QByteArray, fechas);
    QFETCH(QString, causa);
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixtureFechas));
    const QString sql = QStringLiteral("SELECT * FROM Escenarios ORDER BY EscenarioID");
    const QList<QVariantList> antes = Filas(base.db, sql);
    QTemporaryDir dir;
    // All four members are present, so the fechas.txt given here is the one read.
    const QString zip = ArchivoConMiembros(dir,
        { { QStringLiteral("analisis.txt"), LineaAnalisis(1, "uno") },
            { QStringLiteral("escenario.txt"), LineaEscenario(1, 1, "e") },
            { QStringLiteral("estado.txt"), QByteArray() }, { QStringLiteral("fechas.txt"), fechas } });
    const store::ResultadoRestauracion r = Restaurar(agregando, base, zip);
    QVERIFY(!r.completa);
    QVERIFY2(r.error.contains(causa), qPrintable(r.error));
    // Scenarios are unchanged after either restore.
    QCOMPARE(Filas(base.db, sql), antes);
}

void TstRespaldo::zipDanadoNoTocaLaBase()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    QTemporaryDir dir;
    const QString bueno = dir.filePath(QStringLiteral("copia.zip"));
    store::GuardarRespaldo(base.db, bueno);
    QFile f(bueno);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();

    // Three kinds of damage: bytes that are no zip at all, the first half of a real archive, and a
    // real archive with 20 bytes overwritten at offset 60.
    const QList<QByteArray> danados = { QByteArray("esto no es un zip"), bytes.left(bytes.size() / 2),
        QByteArray(bytes).replace(60, 20, QByteArray(20, '\x55')) };
    for (const QByteArray &contenido : danados) {
        // The same path is rewritten on each pass; Truncate drops the previous content.
        const QString zip = dir.filePath(QStringLiteral("danado.zip"));
        QFile d(zip);
        QVERIFY(d.open(QIODevice::WriteOnly | QIODevice::Truncate));
        d.write(contenido);
        d.close();
        // An archive that cannot be read makes either restore throw ErrorBD instead of returning a
        // result.
        QVERIFY_THROWS_EXCEPTION(store::ErrorBD, store::RestaurarReemplazando(base.db, base.estado, zip));
        QVERIFY_THROWS_EXCEPTION(store::ErrorBD, store::RestaurarAgregando(base.db, base.estado, zip));
        // The fixture's two analyses and one scenario remain.
        QCOMPARE(Cantidad(base.db, QStringLiteral("Analisis")), 2);
        QCOMPARE(Cantidad(base.db, QStringLiteral("Escenarios")), 1);
        QCOMPARE(TemporalesPresentes(base), QStringList());
    }
}

void TstRespaldo::zipAjenoNoEscribeOtrosArchivos()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    // The store file's bytes, kept to show that the restore does not write over it.
    QFile db(base.archivo());
    QVERIFY(db.open(QIODevice::ReadOnly));
    const QByteArray baseAntes = db.readAll();
    db.close();

    QTemporaryDir dir;
    // Neither member is one a restore reads: one has a database-like name, the other is plain
    // text.
    const QString zip = ArchivoConMiembros(dir,
        { { QStringLiteral("surcador2.db"), QByteArray("no soy una base") },
            { QStringLiteral("leame.txt"), QByteArray("hola") } });
    const store::ResultadoRestauracion r = store::RestaurarReemplazando(base.db, base.estado, zip);
    QVERIFY(!r.completa);
    // The error names analisis.txt, a member this archive lacks.
    QVERIFY2(r.error.contains(QStringLiteral("analisis.txt")), qPrintable(r.error));
    // No member of the archive is extracted into the store's folder.
    QVERIFY(!QFile::exists(base.carpeta() + QStringLiteral("leame.txt")));
    QVERIFY(db.open(QIODevice::ReadOnly));
    QCOMPARE(db.readAll(), baseAntes);
    QCOMPARE(Cantidad(base.db, QStringLiteral("Analisis")), 2);
}

void TstRespaldo::agregarSinIdentificadoresLibres_data()
{
    QTest::addColumn<QString>("guardado");
    // Largest stored identifiers that leave no room for new ones: 2147483647 is 2^31 - 1, and the
    // other two are at or just below 2^63 - 1.
    QTest::newRow("el mayor de 32 bits") << "2147483647";
    QTest::newRow("cerca de 2^63") << "9223372036854775806";
    QTest::newRow("2^63 - 1") << "9223372036854775807";
}

void TstRespaldo::agregarSinIdentificadoresLibres()
{
    // New identifiers beyond what the windows hold would be read back as another analysis's.
    QFETCH(QString, guardado);
    // A store made before the schema refused such identifiers may hold them.
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia,
        QStringLiteral("DROP TRIGGER AnalisisIdentificadorAdmitido;"
                       "INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES (%1, 'grande');")
            .arg(guardado));
    QTemporaryDir dir;
    const QString zip = ArchivoDeRespaldo(dir, LineaAnalisis(1, "uno"), LineaEscenario(1, 1, "e"), QByteArray());
    // Appending fails with a message naming 2147483647, and neither the analysis nor the scenario
    // is added.
    const store::ResultadoRestauracion r = store::RestaurarAgregando(base.db, base.estado, zip);
    QVERIFY(!r.completa);
    QVERIFY2(r.error.contains(QStringLiteral("2147483647")), qPrintable(r.error));
    QCOMPARE(Cantidad(base.db, QStringLiteral("Analisis")), 1);
    QCOMPARE(Cantidad(base.db, QStringLiteral("Escenarios")), 0);
}

void TstRespaldo::estadoVacioConservaLaFila()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    QTemporaryDir dir;
    // The archive holds one analysis, no scenarios and an empty estado.txt.
    const QString zip = ArchivoDeRespaldo(dir, LineaAnalisis(1, "uno"), QByteArray(), QByteArray());
    // Replacing swaps analyses and scenarios for the archive's, but with no Estado line the row
    // stays, keeping its price.
    QVERIFY(store::RestaurarReemplazando(base.db, base.estado, zip).completa);
    QCOMPARE(Cantidad(base.db, QStringLiteral("Analisis")), 1);
    QCOMPARE(Cantidad(base.db, QStringLiteral("Escenarios")), 0);
    QCOMPARE(Cantidad(base.db, QStringLiteral("Estado")), 1);
    QCOMPARE(base.estado.precioTrigo(), 180.5);
}

void TstRespaldo::archivoViejoSinMiembroNoSeLee()
{
    // An estado.txt left in the folder by something else is not taken for
    // the archive's missing one, and stays as it was: it is not the restore's.
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    // Written with the three fields an Estado line has, so it would be accepted if it were read.
    QFile viejo(base.carpeta() + QStringLiteral("estado.txt"));
    QVERIFY(viejo.open(QIODevice::WriteOnly));
    viejo.write("\"1\";\"1\";\"1\"\r\n");
    viejo.close();
    QTemporaryDir dir;
    // The archive lacks estado.txt.
    const QString zip = ArchivoConMiembros(dir,
        { { QStringLiteral("analisis.txt"), LineaAnalisis(1, "uno") },
            { QStringLiteral("escenario.txt"), QByteArray() } });
    const store::ResultadoRestauracion r = store::RestaurarReemplazando(base.db, base.estado, zip);
    QVERIFY(!r.completa);
    QVERIFY2(r.error.contains(QStringLiteral("estado.txt")), qPrintable(r.error));
    QCOMPARE(Cantidad(base.db, QStringLiteral("Analisis")), 2);
    // The planted file is the only one present, and it is still there.
    QCOMPARE(TemporalesPresentes(base), QStringList { QStringLiteral("estado.txt") });
    QVERIFY(viejo.open(QIODevice::ReadOnly));
    QCOMPARE(viejo.readAll(), QByteArray("\"1\";\"1\";\"1\"\r\n"));
}

void TstRespaldo::miembrosFueraDeLosLimites()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia, QString::fromUtf8(kFixture));
    QTemporaryDir dir;

    // A backup member that expands a thousandfold is refused before the store is touched.
    // Made at libzip's usual level of deflation, which shrinks blanks about a thousandfold.
    const QString bomba = dir.filePath(QStringLiteral("bomba.zip"));
    // 16 << 20 is 16777216 blanks in analisis.txt.
    QVERIFY(ZipDePrueba(bomba,
        { { QStringLiteral("analisis.txt"), QByteArray(16 << 20, ' ') }, { QStringLiteral("escenario.txt"), {} },
            { QStringLiteral("estado.txt"), {} } }));
    // Both restores throw before the store is touched; the message names the member and says that
    // it expands.
    for (bool agregando : { false, true }) {
        try {
            Restaurar(agregando, base, bomba);
            QFAIL("the restore should have failed");
        } catch (const store::ErrorBD &e) {
            QVERIFY2(
                e.texto().contains(QStringLiteral("analisis.txt")) && e.texto().contains(QStringLiteral("se expande")),
                qPrintable(e.texto()));
        }
    }
    QCOMPARE(Cantidad(base.db, QStringLiteral("Analisis")), 2);

    // Past the size limit, whatever the headers say: nothing is kept, no file is left.
    const QString zip = ArchivoConMiembros(
        dir, { { QStringLiteral("nucleos.mdb"), QByteArray(5000, 'x') } }, QStringLiteral("grande.zip"));
    // With 4096 as the first limit, the 5000-byte member is refused both when read into memory and
    // when extracted to a file.
    const store::LimitesMiembro pequenos { 4096, 0, 1000000 };
    QVERIFY_THROWS_EXCEPTION(store::ErrorBD, store::LeerDeZip(zip, { QStringLiteral("nucleos.mdb") }, pequenos));
    const QString destino = dir.filePath(QStringLiteral("extraido.mdb"));
    try {
        store::ExtraerMiembro(zip, QStringLiteral("nucleos.mdb"), destino, pequenos);
        QFAIL("the extraction should have failed");
    } catch (const store::ErrorBD &e) {
        QVERIFY2(e.texto().contains(QStringLiteral("ocupa más de")), qPrintable(e.texto()));
    }
    // A refused extraction leaves no file at the destination, not even a partial one.
    QVERIFY(!QFile::exists(destino));
    // Within the limits it is written whole.
    QVERIFY(store::ExtraerMiembro(zip, QStringLiteral("NUCLEOS.MDB"), destino, { 5000, 0, 1000000 }));
    QCOMPARE(QFileInfo(destino).size(), 5000);
}

// Runs every slot under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TstRespaldo)
#include "tst_respaldo.moc"
