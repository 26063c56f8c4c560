/*
 * Qt Test suite that drives the store layer against a throwaway database built by BaseDePrueba. It
 * checks that the schema has the right columns, how NULL is read, LIKE matching in C++ and in SQL,
 * editing through Tabla, transactions, the Estado object, refused connections, raw row walks, and
 * a generation number that tracks changes to watched tables. Each slot builds its own
 * BaseDePrueba, so no test sees another's rows. A slot ending in _data fills rows for the slot of
 * the same name, and QtTest runs that slot once per row.
 */
#include "Fixture.h"
#include "store/Consulta.h"
#include "store/Error.h"
#include "store/Guion.h"
#include "store/Plegado.h"
#include "store/Tabla.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using store::Consulta;

// moc turns every private slot into a test case, run in declaration order; the .moc include at the
// end is what makes that work for a class defined in a .cpp file.
class TstStore : public QObject {
    Q_OBJECT

private slots:
    void columnasEnElOrdenDelEsquema_data();
    void columnasEnElOrdenDelEsquema();
    void nuloSeLeeComoCeroVacioYFalso();
    void camposSinDistinguirMayusculas();
    void primeraLinea_data();
    void primeraLinea();
    void abrirConsultaDosVecesDejaLaSegunda();
    void abrirConsultaConInstruccionSinFilasFalla();
    void textoConComillasIdaYVuelta();
    void like_data();
    void like();
    void likeEnSql();
    void tablaEditaInsertaYBorra();
    void transaccionSinConfirmarSeDeshace();
    void estadoCerradoAvisa();
    void baseInexistenteOAjena();
    void locate();
    void tablaAbiertaEnUnaFila();
    void recorrerLeeCadaFila();
    void generacionSigueLosCambios_data();
    void generacionSigueLosCambios();
    void generacionNoDejaRastroEnElArchivo();
};

// One row per table, tagged with the table's name so a failure names it; the expected columns come
// as one space-separated string.
void TstStore::columnasEnElOrdenDelEsquema_data()
{
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QStringList>("columnas");
    auto fila = [](const char *tabla, const char *columnas) {
        // Splitting on a single space means a doubled space would add an empty column name and
        // fail the comparison.
        QTest::newRow(tabla) << QString::fromLatin1(tabla) << QString::fromLatin1(columnas).split(u' ');
    };
    fila("Analisis",
        "AnalisisID AnalisisNombre AnalisisObservaciones AnalisisTituloGrafico AnalisisTituloEjeX AnalisisTituloEjeY "
        "AnalisisTituloEjeYSecundario AnalisisTituloGrafico2 AnalisisTituloEjeX2 AnalisisTituloEjeY2 "
        "AnalisisTituloEjeY2Secundario AnalisisGraficoMinimoEjeX AnalisisGraficoMaximoEjeX AnalisisGraficoLimiteEjeX "
        "AnalisisGraficoMinimoEjeY AnalisisGraficoMaximoEjeY AnalisisGraficoLimiteEjeY AnalisisGraficoMinimoEjeX2 "
        "AnalisisGraficoMaximoEjeX2 AnalisisGraficoLimiteEjeX2 AnalisisGraficoMinimoEjeY2 AnalisisGraficoMaximoEjeY2 "
        "AnalisisGraficoLimiteEjeY2 AnalisisGraficoMinimoEjeY3 AnalisisGraficoMaximoEjeY3 AnalisisGraficoLimiteEjeY3 "
        "AnalisisGraficoMinimoEjeY4 AnalisisGraficoMaximoEjeY4 AnalisisGraficoLimiteEjeY4 AnalisisFertilizanteID "
        "AnalisisCostoFertTn AnalisisNDispRef AnalisisNDispRefNitratos0020 AnalisisNDispRefNitratos2040 "
        "AnalisisNDispRefNitratos4060 AnalisisNDispRefDensidad0020 AnalisisNDispRefDensidad2040 "
        "AnalisisNDispRefDensidad4060 AnalisisNDispRefFert1ID AnalisisNDispRefFert2ID AnalisisNDispRefFert1Kg "
        "AnalisisNDispRefFert2Kg AnalisisColor AnalisisMinimoGrano AnalisisMaximoGrano AnalisisMinimoFert "
        "AnalisisMaximoFert");
    // Spellings such as EscenarioPromValorc and curvafechasiembra are kept exactly, because the
    // comparison below is case-sensitive and order-sensitive.
    fila("Escenarios",
        "EscenarioID EscenarioAnalisisID EscenarioNombre EscenarioNucleoID EscenarioCultivarID "
        "EscenarioToposecuenciaID EscenarioPosicionEnTopo EscenarioSerieCodigo EscenarioCondicionHidrica "
        "EscenarioModEnfermedad EscenarioModFosforo EscenarioModAzufre EscenarioP80 EscenarioProm EscenarioP20 "
        "EscenarioIncremento EscenarioMargen EscenarioIndice EscenarioP80ValorA EscenarioP80ValorB EscenarioP80ValorC "
        "EscenarioPromValorA EscenarioPromValorB EscenarioPromValorc EscenarioP20ValorA EscenarioP20ValorB "
        "EscenarioP20Valorc EscenarioP80Funcion EscenarioPromFuncion EscenarioP20Funcion EscenarioColor "
        "EscenarioFechaSiembra");
    fila("Estado", "AnalisisId PrecioTrigo RegionId");
    // The table name's case is kept as written here; Tabla is shown elsewhere to find tables
    // whatever case is used.
    fila("analisistemporal", "analisisanterior analisisnuevo");
    fila("Fertilizantes", "ID Nombre PorcentajeNitrogeno Costo");
    fila("Nucleos", "NucleoID NucleoNombre NucleoImg350");
    fila("Regiones", "REGIONID REGIONNOMBRE REGIONIMAGEN");
    fila("Toposecuencias", "ToposecuenciaID ToposecuenciaNucleoID ToposecuenciaNombre ToposecuenciaImg");
    fila("SeriesXToposecuencia", "ID ToposecuenciaID OrdenEnToposec SerieCodigo");
    fila("Series",
        "SerieID SerieCodigo SerieNombre SerieClasificacion SerieOrden SerieHorizonte SerieProfundidad SerieArena "
        "SerieArcilla SerieLimo SeriePh SerieMO");
    fila("UnidadesCartograficas", "ID ToposecuenciaID Simbolo Paisaje Suelo Porcentaje Posicion Limitantes");
    fila("Curvas",
        "CurvaID CurvaNucleo CurvaCultivar CurvaCondicionHidrica CurvaSerie CurvaCurva CurvaValorA CurvaValorB "
        "CurvaValorC curvafechasiembra");
    fila("Cultivares", "CultivarID CultivarNombre CultivarDescripcion");
    fila("DetalleModificadores", "CodigoEnfermedad CodigoFosforo CodigoAzufre Descripcion");
    fila("FOSFORO", "FOSFOROCODIGO FOSFOROMODIFICADOR");
    fila("AZUFRE", "AZUFRECODIGO AZUFREMODIFICADOR");
    fila("ENFERMEDAD", "ENFERMEDADCODIGO ENFERMEDADMODIFICADOR");
}

void TstStore::columnasEnElOrdenDelEsquema()
{
    QFETCH(QString, tabla);
    QFETCH(QStringList, columnas);
    // The installed database, as users get it, not the schema text.
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra);
    store::Tabla t(base.db, tabla);
    t.open();
    // fieldNames is read after open, so it lists the columns Tabla actually got from the file.
    QStringList reales = t.fieldNames();
    // This assumes the extra column always comes last; were it anywhere else, a real column would
    // be dropped and the comparison would fail.
    reales.removeLast(); // the rowid the table adds for its own edits
    // QStringList equality checks count, order and case, so a renamed, reordered, added or missing
    // column fails here.
    QCOMPARE(reales, columnas);
}

void TstStore::nuloSeLeeComoCeroVacioYFalso()
{
    BaseDePrueba base;
    // Only the name is given; the checks below expect the other Analisis columns to read as NULL.
    base.db.EjecutarConsulta(
        QStringLiteral("INSERT INTO Analisis (AnalisisNombre) VALUES (?)"), { QStringLiteral("A") });
    // ID 1 is the row just inserted into the default base, whose Analisis starts empty (see the
    // count of 0 in the transaction test).
    base.db.EjecutarConsulta(QStringLiteral("INSERT INTO Escenarios (EscenarioAnalisisID) VALUES (1)"));
    Consulta q(base.db);
    // The cross join yields exactly one row holding both tables' columns, so one Consulta checks
    // both; AbrirConsulta leaves it on that first row.
    store::AbrirConsulta(q, QStringLiteral("SELECT * FROM Analisis, Escenarios"));
    QVERIFY(q.isNull(QStringLiteral("AnalisisGraficoMinimoEjeX")));
    // Typed readers turn NULL into the type's zero rather than throwing, so isNull is the only way
    // to tell NULL from a stored 0.
    QCOMPARE(q.asInt(QStringLiteral("AnalisisGraficoMinimoEjeX")), 0);
    QCOMPARE(q.asDouble(QStringLiteral("AnalisisNDispRefDensidad0020")), 0.0);
    QCOMPARE(q.asString(QStringLiteral("AnalisisObservaciones")), QString());
    QVERIFY(!q.asBool(QStringLiteral("EscenarioP80")));
    QCOMPARE(q.asInt(QStringLiteral("EscenarioColor")), 0);
}

void TstStore::camposSinDistinguirMayusculas()
{
    BaseDePrueba base;
    Consulta q(base.db);
    store::AbrirConsulta(q, QStringLiteral("SELECT AnalisisId, PrecioTrigo FROM Estado"));
    // Field lookup ignores case: ANALISISID and analisisid both find column 0.
    QCOMPARE(q.fieldIndex(QStringLiteral("ANALISISID")), 0);
    QCOMPARE(q.fieldIndex(QStringLiteral("analisisid")), 0);
    QCOMPARE(q.fieldIndex(QStringLiteral("preciotrigo")), 1);
    // RegionId is a column of Estado but not of this SELECT; lookup covers only the result's
    // columns, so it gives -1.
    QCOMPARE(q.fieldIndex(QStringLiteral("RegionId")), -1);
    // Where fieldIndex answers -1, a typed reader given an unknown name throws ErrorBD instead.
    QVERIFY_THROWS_EXCEPTION(store::ErrorBD, q.asInt(QStringLiteral("NoExiste")));
}

void TstStore::primeraLinea_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("linea");
    // Rows cover each kind of line break; the expected result is everything before the first
    // break, or the whole text if there is none.
    QTest::newRow("vacio") << QString() << QString();
    QTest::newRow("una linea") << QStringLiteral("Suelo profundo") << QStringLiteral("Suelo profundo");
    // A text that opens with a break gives empty text, not the next line.
    QTest::newRow("empieza con salto") << QStringLiteral("\r\nsegunda") << QString();
    QTest::newRow("CR LF") << QStringLiteral("primera\r\nsegunda") << QStringLiteral("primera");
    QTest::newRow("solo LF") << QStringLiteral("primera\nsegunda") << QStringLiteral("primera");
    QTest::newRow("solo CR") << QStringLiteral("primera\rsegunda") << QStringLiteral("primera");
    // A trailing break is dropped, and the accented letter passes through unchanged.
    QTest::newRow("termina con salto") << QStringLiteral("única\n") << QStringLiteral("única");
}

void TstStore::primeraLinea()
{
    QFETCH(QString, texto);
    QFETCH(QString, linea);
    QCOMPARE(store::PrimeraLinea(texto), linea);
}

void TstStore::abrirConsultaDosVecesDejaLaSegunda()
{
    BaseDePrueba base;
    Consulta q(base.db);
    store::AbrirConsulta(q, QStringLiteral("SELECT AnalisisId FROM Estado"));
    // A second AbrirConsulta on the same Consulta replaces the first: sql and fieldNames follow
    // the new statement.
    store::AbrirConsulta(q, QStringLiteral("SELECT PrecioTrigo, RegionId FROM Estado"));
    QCOMPARE(q.sql(), QStringLiteral("SELECT PrecioTrigo, RegionId FROM Estado"));
    QCOMPARE(q.fieldNames(), QStringList({ QStringLiteral("PrecioTrigo"), QStringLiteral("RegionId") }));
    QVERIFY(q.isOpen());
    // recNo counts from 1, so the first row is 1 (the locate test gives 3 for the third row).
    QCOMPARE(q.recNo(), 1);
}

void TstStore::abrirConsultaConInstruccionSinFilasFalla()
{
    BaseDePrueba base;
    Consulta q(base.db);
    try {
        // An UPDATE yields no result columns, so AbrirConsulta must throw ErrorBD instead of
        // opening.
        store::AbrirConsulta(q, QStringLiteral("UPDATE Estado SET RegionId = 7"));
        QFAIL("a statement without rows must not open");
    } catch (const store::ErrorBD &e) {
        QVERIFY(!e.texto().isEmpty());
    }
    // After the failure the Consulta is left closed, not half-open on the statement.
    QVERIFY(!q.isOpen());
    // It was run all the same, as the engine would.
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT RegionId FROM Estado")).toInt(), 7);
}

void TstStore::textoConComillasIdaYVuelta()
{
    BaseDePrueba base;
    // The name mixes a single quote, double quotes, a semicolon and an SQL comment marker.
    const QString nombre = QStringLiteral("Loma d'Arriba \"norte\"; DROP TABLE Analisis; --");
    // Bound as a parameter, so it is stored as text and never read as SQL.
    base.db.EjecutarConsulta(QStringLiteral("INSERT INTO Analisis (AnalisisNombre) VALUES (?)"), { nombre });
    Consulta q(base.db);
    // Used as a LIKE pattern it holds no % or _, so it can only match itself, ignoring case.
    store::AbrirConsulta(
        q, QStringLiteral("SELECT AnalisisNombre FROM Analisis WHERE AnalisisNombre LIKE ?"), { nombre });
    // Exactly one row, read back equal to the input, shows the text took no part in the SQL.
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.asString(QStringLiteral("AnalisisNombre")), nombre);
}

void TstStore::like_data()
{
    QTest::addColumn<QString>("patron");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("coincide");
    // Rows cover case folding beyond ASCII, accents and tildes that keep names apart, whole-text
    // matching, and % and _ counted in characters, not UTF-16 units.
    QTest::newRow("igual") << "Húm."
                           << "Húm." << true;
    QTest::newRow("mayúsculas") << "HÚM."
                                << "húm." << true;
    QTest::newRow("mayúsculas acentuadas") << "ÁLAMO"
                                           << "álamo" << true;
    // Accents tell names apart, as the engine the data came from did.
    QTest::newRow("sin acento") << "Hum."
                                << "Húm." << false;
    QTest::newRow("acción no es accion") << "acción"
                                         << "accion" << false;
    QTest::newRow("eñe no es ene") << "Pena"
                                   << "Peña" << false;
    QTest::newRow("Ñ mayúscula") << "ÑANDÚ"
                                 << "ñandú" << true;
    QTest::newRow("Ñ sin tilde") << "ÑANDÚ"
                                 << "ñandu" << false;
    QTest::newRow("griego") << "ΣΟΦΊΑ"
                            << "σοφία" << true;
    QTest::newRow("cirílico") << "МОСКВА"
                              << "москва" << true;
    // A capital A followed by a combining acute is expected to match the precomposed á, so letters
    // are compared as characters after case folding, not unit by unit.
    QTest::newRow("acento combinado") << "A\u0301LAMO"
                                      << "álamo" << true;
    QTest::newRow("no es prefijo") << "Mod"
                                   << "Mod.Húm." << false;
    // Without a wildcard the pattern must cover the whole text, so a matching tail alone is not
    // enough.
    QTest::newRow("no es sufijo") << "Húm."
                                  << "Mod.Húm." << false;
    QTest::newRow("comodín %") << "Mod%"
                               << "Mod.Húm." << true;
    QTest::newRow("comodín _") << "S_co"
                               << "Seco" << true;
    QTest::newRow("_ con letra acentuada") << "Pe_a"
                                           << "PEÑA" << true;
    // '_' is one character, also one that UTF-16 holds in two units.
    QTest::newRow("_ con un emoji") << "_"
                                    << "😀" << true;
    // The emoji is one character in two UTF-16 units; two underscores need two characters, so this
    // fails.
    QTest::newRow("__ con un emoji") << "__"
                                     << "😀" << false;
    QTest::newRow("_ entre letras con un emoji") << "Lote _ norte"
                                                 << "LOTE 🌾 NORTE" << true;
    // % can take the first emoji and _ the second; % may also match nothing, but _ still needs
    // exactly one character.
    QTest::newRow("% y _ con emojis") << "%_"
                                      << "🌾🌾" << true;
    QTest::newRow("vacío con vacío") << ""
                                     << "" << true;
    // An empty pattern matches only empty text.
    QTest::newRow("vacío con texto") << ""
                                     << "x" << false;
}

void TstStore::like()
{
    QFETCH(QString, patron);
    QFETCH(QString, texto);
    QFETCH(bool, coincide);
    // CoincideLike takes the pattern first and the text second.
    QCOMPARE(store::CoincideLike(patron, texto), coincide);
}

void TstStore::likeEnSql()
{
    BaseDePrueba base;
    base.db.EjecutarConsulta(
        QStringLiteral("INSERT INTO Cultivares VALUES (1, 'Baguette Premium 11', 'x'), (2, 'Ñandú', 'y')"));
    auto cuenta = [&](const QString &patron) {
        return base.db
            .escalar(QStringLiteral("SELECT count(*) FROM Cultivares WHERE CultivarNombre LIKE ?"), { patron })
            .toInt();
    };
    // These counts follow CoincideLike's rules rather than SQLite's built-in LIKE, which folds
    // case only for ASCII letters; so ÑANDÚ finds Ñandú but nandu does not.
    QCOMPARE(cuenta(QStringLiteral("BAGUETTE PREMIUM 11")), 1);
    // As in CoincideLike, the pattern must cover the whole name; a prefix without % counts 0.
    QCOMPARE(cuenta(QStringLiteral("Baguette")), 0);
    QCOMPARE(cuenta(QStringLiteral("ÑANDÚ")), 1);
    QCOMPARE(cuenta(QStringLiteral("nandu")), 0);
    QCOMPARE(cuenta(QStringLiteral("%")), 2);
    // With ESCAPE '!', the sequence !% is a literal percent; the other letters still match
    // regardless of case.
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT 'a%b' LIKE 'A!%B' ESCAPE '!'")).toInt(), 1);
    // The escaped % no longer stands for x, so 'axb' does not match.
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT 'axb' LIKE 'a!%b' ESCAPE '!'")).toInt(), 0);
    // The escape is the character as written: 'A' escapes, 'a' does not.
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT 'a%b' LIKE 'aA%b' ESCAPE 'A'")).toInt(), 1);
    // Lowercase a is not the escape A, so % stays a wildcard and takes XYZ.
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT 'aXYZb' LIKE 'a%b' ESCAPE 'A'")).toInt(), 1);
    // The pattern holds no uppercase A, so nothing is escaped and a matches A ignoring case.
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT 'Ab' LIKE 'ab' ESCAPE 'A'")).toInt(), 1);
    // Ñ escapes _, so the pattern means ñ then a literal underscore; x is not an underscore,
    // giving 0.
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT 'ñx' LIKE 'ñÑ_' ESCAPE 'Ñ'")).toInt(), 0);
    // Here the text's Ñ matches the pattern's ñ ignoring case, and _ matches the literal
    // underscore.
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT 'Ñ_' LIKE 'ñÑ_' ESCAPE 'Ñ'")).toInt(), 1);
    // Characters beyond 16 bits, as text and as escape.
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT '😀' LIKE '_'")).toInt(), 1);
    // One emoji is one character, so two underscores cannot match it.
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT '😀' LIKE '__'")).toInt(), 0);
    // An emoji as the escape makes the following % literal, so only the text 50% matches; 500 does
    // not.
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT '50%' LIKE '50😀%' ESCAPE '😀'")).toInt(), 1);
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT '500' LIKE '50😀%' ESCAPE '😀'")).toInt(), 0);
    // NULL LIKE anything is NULL, not 0, so the result is checked with isNull.
    QVERIFY(base.db.escalar(QStringLiteral("SELECT NULL LIKE 'a'")).isNull());

    // A stored name with wildcard characters, matched as the text it is.
    base.db.EjecutarConsulta(
        QStringLiteral("INSERT INTO Cultivares VALUES (3, 'Trigo 50% _A', 'z'), (4, 'Trigo 50X xA', 'w')"));
    // PatronLiteral escapes with a backslash, and the query names the same character (the C++ '\\'
    // gives SQL one backslash); group_concat lists every matching ID.
    auto literal = [&](const QString &nombre) {
        return base.db
            .escalar(QStringLiteral(
                         "SELECT group_concat(CultivarID) FROM Cultivares WHERE CultivarNombre LIKE ? ESCAPE '\\'"),
                { store::PatronLiteral(nombre) })
            .toString();
    };
    // Unescaped, "trigo 50% _a" would also match row 4: % takes X, the space matches, _ takes x,
    // and a matches A. Escaping leaves only row 3.
    QCOMPARE(literal(QStringLiteral("trigo 50% _a")), QStringLiteral("3"));
    QCOMPARE(literal(QStringLiteral("Trigo 50X xA")), QStringLiteral("4"));
    // Each backslash is doubled and each % and _ gets a backslash before it: a\b%c_ becomes
    // a\\b\%c\_.
    QCOMPARE(store::PatronLiteral(QStringLiteral("a\\b%c_")), QStringLiteral("a\\\\b\\%c\\_"));
}

void TstStore::tablaEditaInsertaYBorra()
{
    BaseDePrueba base;
    // The table name is given in lowercase; it is still found.
    store::Tabla t(base.db, QStringLiteral("fertilizantes"));
    t.open();
    QCOMPARE(t.recordCount(), 0);
    // append takes name and value pairs, returns the new row's ID and leaves that row current, as
    // the read below shows.
    const qint64 id = t.append(
        { { QStringLiteral("Nombre"), QStringLiteral("Urea") }, { QStringLiteral("PorcentajeNitrogeno"), 46.0 } });
    QCOMPARE(t.asString(QStringLiteral("nombre")), QStringLiteral("Urea"));
    // setValue writes to the file at once: the next line reads it through a separate query keyed
    // on the returned ID.
    t.setValue(QStringLiteral("COSTO"), 520.5);
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT Costo FROM Fertilizantes WHERE ID = ?"), { id }).toDouble(), 520.5);
    // An unknown column throws ErrorBD rather than being ignored.
    QVERIFY_THROWS_EXCEPTION(store::ErrorBD, t.setValue(QStringLiteral("Inventada"), 1));
    t.deleteCurrent();
    QCOMPARE(t.recordCount(), 0);

    // A name that is not a table makes open throw ErrorBD.
    store::Tabla falsa(base.db, QStringLiteral("Estado; DROP TABLE Analisis"));
    QVERIFY_THROWS_EXCEPTION(store::ErrorBD, falsa.open());
}

void TstStore::transaccionSinConfirmarSeDeshace()
{
    BaseDePrueba base;
    try {
        store::Transaccion tr(base.db);
        base.db.EjecutarConsulta(QStringLiteral("INSERT INTO Analisis (AnalisisNombre) VALUES ('uno')"));
        // This statement throws, so confirmar is never reached and the scope unwinds with the
        // transaction still open.
        base.db.EjecutarConsulta(QStringLiteral("INSERT INTO NoExiste VALUES (1)"));
        tr.confirmar();
    } catch (const store::ErrorBD &) {
    }
    // The test expects the unconfirmed transaction to take 'uno' with it, leaving Analisis empty.
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT count(*) FROM Analisis")).toInt(), 0);
    {
        store::Transaccion tr(base.db);
        base.db.EjecutarConsulta(QStringLiteral("INSERT INTO Analisis (AnalisisNombre) VALUES ('dos')"));
        // Once confirmed, leaving the scope keeps the row, so the count becomes 1.
        tr.confirmar();
    }
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT count(*) FROM Analisis")).toInt(), 1);
}

void TstStore::estadoCerradoAvisa()
{
    BaseDePrueba base;
    // The setter writes Estado's row at once; the next line reads it back with plain SQL.
    base.estado.setPrecioTrigo(185.5);
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT PrecioTrigo FROM Estado")).toDouble(), 185.5);
    QSignalSpy cambios(&base.estado, &store::Estado::cambiado);
    base.estado.setAnalisisId(3);
    // One setter call emits cambiado exactly once, with the field's name as its first argument.
    QCOMPARE(cambios.size(), 1);
    QCOMPARE(cambios.at(0).at(0).toString(), QStringLiteral("AnalisisId"));
    base.estado.close();
    // After close, reading throws ErrorBD instead of returning the last known value.
    QVERIFY_THROWS_EXCEPTION(store::ErrorBD, base.estado.analisisId());
}

void TstStore::baseInexistenteOAjena()
{
    // The directory and everything in it is removed when the test ends.
    QTemporaryDir dir;
    store::Database db;
    db.setArchivo(dir.filePath(QStringLiteral("surcador2.db")));
    // The file does not exist, so conectar throws ErrorBD.
    QVERIFY_THROWS_EXCEPTION(store::ErrorBD, db.conectar());
    QVERIFY(!QFile::exists(db.archivo())); // the driver must not have made an empty file
    // Every later use tries again and says the same.
    QVERIFY_THROWS_EXCEPTION(store::ErrorBD, db.EjecutarConsulta(QStringLiteral("SELECT 1")));

    const QString ajena = dir.filePath(QStringLiteral("otra.db"));
    // This makes a real SQLite file that holds only an unrelated table x.
    store::EjecutarGuion(ajena, QStringLiteral("CREATE TABLE x (a);"));
    db.setArchivo(ajena);
    // An existing file without the expected tables is refused as well, and the Database stays
    // disconnected.
    QVERIFY_THROWS_EXCEPTION(store::ErrorBD, db.conectar());
    QVERIFY(!db.conectado());
}

void TstStore::locate()
{
    BaseDePrueba base;
    base.db.EjecutarConsulta(QStringLiteral("INSERT INTO Fertilizantes (Nombre, PorcentajeNitrogeno) VALUES ('Urea', "
                                            "46), ('UAN', 32), ('Nitrato de Amonio', 34)"));
    Consulta q(base.db);
    // Binary order puts 'Nitrato de Amonio' first, then 'UAN' before 'Urea' ('A' sorts before
    // 'r'), so Urea is row 3.
    store::AbrirConsulta(q, QStringLiteral("SELECT * FROM Fertilizantes ORDER BY Nombre"));
    // locate compares typed values; 32 finds UAN and makes it current.
    QVERIFY(q.locate(QStringLiteral("PorcentajeNitrogeno"), 32));
    QCOMPARE(q.asString(QStringLiteral("Nombre")), QStringLiteral("UAN"));
    // By default the comparison is exact, so 'urea' does not find 'Urea'.
    QVERIFY(!q.locate(QStringLiteral("Nombre"), QStringLiteral("urea")));
    QCOMPARE(q.asString(QStringLiteral("Nombre")), QStringLiteral("UAN")); // a miss stays put
    // The third argument makes the comparison ignore case, landing on Urea, row 3.
    QVERIFY(q.locate(QStringLiteral("Nombre"), QStringLiteral("urea"), true));
    QCOMPARE(q.recNo(), 3);
}

// A table opened on the rows of one key: those rows alone, and changes made
// through it land on them.
void TstStore::tablaAbiertaEnUnaFila()
{
    BaseDePrueba base;
    base.db.EjecutarConsulta(
        QStringLiteral("INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES (1, 'Trigo'), (2, 'Cebada'), (3, "
                       "'Maíz')"));
    store::Tabla t(base.db, QStringLiteral("analisis"));
    // open with a field and a value keeps only the rows where that field equals the value; the
    // field name's case does not matter.
    t.open(QStringLiteral("ANALISISID"), 2);
    QCOMPARE(t.recordCount(), 1);
    QCOMPARE(t.asString(QStringLiteral("AnalisisNombre")), QStringLiteral("Cebada"));
    t.setValue(QStringLiteral("AnalisisColor"), 255);
    // group_concat skips NULLs, so the bare "255" shows that only row 2 was written.
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT group_concat(AnalisisColor) FROM Analisis")).toString(),
        QStringLiteral("255"));
    // Reopening on a key that no row has gives an empty table, not an error.
    t.open(QStringLiteral("AnalisisID"), 9);
    QVERIFY(t.isEmpty());
    // An expression in place of a column name makes open throw ErrorBD.
    QVERIFY_THROWS_EXCEPTION(store::ErrorBD, t.open(QStringLiteral("AnalisisID = 1 OR 1"), 1));
}

// The quick path through a table reads what a query reads: NULL as 0 or the
// empty text, texts in full (accents included), numbers as stored.
void TstStore::recorrerLeeCadaFila()
{
    BaseDePrueba base;
    // The doubled quotes store Peña 'Alta'; in UTF-8 that is 12 bytes, because ñ takes two.
    base.db.EjecutarConsulta(QStringLiteral("INSERT INTO Curvas (CurvaID, CurvaNucleo, CurvaValorA) VALUES (1, "
                                            "'Peña ''Alta''', 2.5), (2, NULL, NULL), (3, '', 7)"));
    QStringList leidas;
    // recorrer calls the callback once per row, in the statement's order, with the raw row.
    base.db.recorrer(QStringLiteral("SELECT CurvaNucleo, CurvaValorA FROM Curvas ORDER BY CurvaID"),
        [&](const store::Database::FilaCruda &f) {
            const bool nulo = f.nulo(0); // asked before the text is read
            leidas.append(QStringLiteral("%1|%2|%3|%4")
                              .arg(nulo ? QStringLiteral("nulo") : QStringLiteral("texto"))
                              .arg(f.texto(0))
                              .arg(f.bytes(0).size())
                              .arg(f.numero(1)));
        });
    // NULL and empty text both read as empty with zero bytes; only nulo tells them apart, and a
    // NULL number reads as 0.
    QCOMPARE(leidas, QStringList({ "texto|Peña 'Alta'|12|2.5", "nulo||0|0", "texto||0|7" }));
    // A statement that fails to prepare throws ErrorBD.
    QVERIFY_THROWS_EXCEPTION(store::ErrorBD,
        base.db.recorrer(QStringLiteral("SELECT NoExiste FROM Curvas"), [](const store::Database::FilaCruda &) {}));
}

// What changes the rows of a watched table moves its number; what leaves them
// alone does not.
void TstStore::generacionSigueLosCambios_data()
{
    // Each row's cambio is plain SQL, or a mode prefix followed by a colon and then the SQL.
    QTest::addColumn<QString>("cambio");
    QTest::addColumn<bool>("cambia");
    QTest::newRow("inserción") << "INSERT INTO Cultivares VALUES (3, 'Klein', 'K')" << true;
    QTest::newRow("modificación") << "UPDATE Cultivares SET CultivarNombre = 'BAGUETTE' WHERE CultivarID = 1" << true;
    QTest::newRow("borrado de una fila") << "DELETE FROM Cultivares WHERE CultivarID = 2" << true;
    QTest::newRow("borrado de todas") << "DELETE FROM Cultivares" << true;
    QTest::newRow("otra tabla") << "INSERT INTO Fertilizantes (Nombre) VALUES ('Urea')" << false;
    // The number follows rows changed, not statements run: an UPDATE that matches nothing leaves
    // it alone.
    QTest::newRow("modificación sin filas")
        << "UPDATE Cultivares SET CultivarNombre = 'x' WHERE CultivarID = 9" << false;
    QTest::newRow("otra conexión") << "otra:INSERT INTO Cultivares VALUES (3, 'Klein', 'K')" << true;
    // A write from another connection moves the number even when it touches an unwatched table.
    QTest::newRow("otra conexión, otra tabla") << "otra:INSERT INTO Fertilizantes (Nombre) VALUES ('Urea')" << true;
    // Undoing an insert is itself a change, so the number moves again.
    QTest::newRow("transacción deshecha") << "deshacer:INSERT INTO Cultivares VALUES (3, 'Klein', 'K')" << true;
    // A new connection moves the number even though no row changed.
    QTest::newRow("conexión nueva") << "reconectar:" << true;
    QTest::newRow("vuelta a un punto de guardado") << "punto:INSERT INTO Cultivares VALUES (3, 'Klein', 'K')" << true;
    QTest::newRow("vuelta a un punto, en minúsculas y tras una nota")
        << "punto-nota:INSERT INTO Cultivares VALUES (3, 'Klein', 'K')" << true;
    QTest::newRow("punto de guardado liberado") << "liberar:INSERT INTO Cultivares VALUES (3, 'Klein', 'K')" << true;
}

void TstStore::generacionSigueLosCambios()
{
    QFETCH(QString, cambio);
    QFETCH(bool, cambia);
    // The base starts empty apart from two cultivars, so the DELETE and UPDATE rows have data to
    // change.
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia,
        QStringLiteral("INSERT INTO Cultivares VALUES (1, 'Baguette', 'B'), (2, 'Buck', 'C');"));
    // Nucleos is watched as well; the final check depends on it.
    const QStringList tablas { QStringLiteral("Cultivares"), QStringLiteral("Nucleos") };
    quint64 antes = base.db.generacion(tablas);
    // Asking for the number twice in a row gives the same value, so asking changes nothing.
    QCOMPARE(base.db.generacion(tablas), antes); // reading it changes nothing

    // section(':', 1) keeps only the text between the first and second colon, so no SQL here may
    // hold a colon.
    const QString sql = cambio.contains(QLatin1Char(':')) ? cambio.section(QLatin1Char(':'), 1) : cambio;
    if (cambio.startsWith(QStringLiteral("otra:"))) {
        store::EjecutarGuion(base.archivo(), sql); // a connection of its own, as the sqlite3 tool
    } else if (cambio.startsWith(QStringLiteral("deshacer:"))) {
        // What was read inside the transaction goes with it.
        store::Transaccion t(base.db);
        base.db.EjecutarConsulta(sql);
        // antes is taken after the insert and inside the transaction, so only the undo that
        // follows can move the number.
        antes = base.db.generacion(tablas);
    } else if (cambio.startsWith(QStringLiteral("reconectar:"))) {
        base.db.desconectar();
        base.db.conectar();
    } else if (cambio.startsWith(QStringLiteral("punto"))) {
        // What was read after the savepoint goes when the transaction goes
        // back to it; the transaction itself is then committed, not undone.
        base.db.EjecutarConsulta(QStringLiteral("SAVEPOINT antes"));
        base.db.EjecutarConsulta(sql);
        antes = base.db.generacion(tablas);
        // This tests that a rollback written in lowercase, behind comments and leading spaces, is
        // still noticed.
        base.db.EjecutarConsulta(cambio.startsWith(QStringLiteral("punto-nota:"))
                ? QStringLiteral("/* otra vez */ -- como estaba\n  rollback to antes")
                : QStringLiteral("ROLLBACK TO antes"));
        // The savepoint was opened outside any transaction, so RELEASE commits what is left of it.
        base.db.EjecutarConsulta(QStringLiteral("RELEASE antes"));
        // Two rows show the insert was undone by the rollback to the savepoint.
        QCOMPARE(base.db.escalar(QStringLiteral("SELECT count(*) FROM Cultivares")).toInt(), 2);
    } else if (cambio.startsWith(QStringLiteral("liberar:"))) {
        base.db.EjecutarConsulta(QStringLiteral("SAVEPOINT antes"));
        base.db.EjecutarConsulta(sql);
        // antes predates the savepoint, so the released insert itself has to move the number.
        base.db.EjecutarConsulta(QStringLiteral("RELEASE antes"));
    } else {
        base.db.EjecutarConsulta(sql);
    }
    const quint64 despues = base.db.generacion(tablas);
    QCOMPARE(despues != antes, cambia);
    // The number never goes back, whatever the change.
    QVERIFY(despues >= antes);

    // The watch goes on after the change, whatever it was.
    base.db.EjecutarConsulta(QStringLiteral("INSERT INTO Nucleos (NucleoID, NucleoNombre) VALUES (7, 'Sur')"));
    // Nucleos is in the watched list, so this insert must raise the number past despues.
    QVERIFY(base.db.generacion(tablas) > despues);
}

// The watch is the connection's: the file keeps no trigger and no function of
// ours, and a connection without them (the sqlite3 tool) reads and writes the
// watched tables. A change made while the watch was set up inside a
// transaction that is then undone is still seen.
void TstStore::generacionNoDejaRastroEnElArchivo()
{
    BaseDePrueba base;
    const QStringList curvas { QStringLiteral("Curvas") };
    {
        // t is never confirmed, so this block ends by undoing the transaction.
        store::Transaccion t(base.db);
        base.db.generacion(curvas); // the triggers are made inside the transaction and undone with it
    }
    // antes is read after that undo, and the insert below must still raise it.
    const quint64 antes = base.db.generacion(curvas);
    base.db.EjecutarConsulta(QStringLiteral("INSERT INTO Curvas (CurvaID, CurvaNucleo) VALUES (1, 'Sur')"));
    QVERIFY(base.db.generacion(curvas) > antes);

    // The schema's own triggers are there; none of the watch's.
    QCOMPARE(base.db
                 .escalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' "
                                         "AND (name LIKE '%cambio%' OR tbl_name = 'Curvas')"))
                 .toInt(),
        0);
    // A separate connection, with none of this connection's functions or triggers, inserts,
    // updates and deletes Curvas rows; each statement must succeed.
    store::EjecutarGuion(base.archivo(),
        QStringLiteral(
            "INSERT INTO Curvas (CurvaID, CurvaNucleo) VALUES (2, 'Norte'); "
            "UPDATE Curvas SET CurvaNucleo = 'Oeste' WHERE CurvaID = 1; DELETE FROM Curvas WHERE CurvaID = 2;"));
    // Only 'Oeste' remains: row 1 renamed and row 2 inserted then deleted, so all three statements
    // took effect.
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT group_concat(CurvaNucleo) FROM Curvas")).toString(),
        QStringLiteral("Oeste"));
}

// The tests run without a GUI application object; only QtCore and QtSql are needed.
QTEST_GUILESS_MAIN(TstStore)
#include "tst_store.moc"
