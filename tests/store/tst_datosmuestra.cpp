// The reference data that the build installs: everything the program reaches
// from its maps must be there, consistent and plausible, or a scenario ends up
// without curves, without horizons or hidden from the chart window.
#include "Fixture.h"

#include "store/Consulta.h"
#include "store/Plegado.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>
#include <memory>

namespace {

// Checks the sample reference database that BaseDePrueba builds, as a Qt test in which
// initTestCase runs first and loads every Curvas row into m_curvas. Small helpers wrap one query
// each: filas returns all rows, textos returns the first column as strings, entero returns one
// scalar as an int, and seriesAlcanzables returns the series names a nucleus reaches through its
// toposequences. Each test slot checks one rule, either with SQL counts over the schema or by
// walking the cached curves keyed by joined name strings. kCondiciones and kEtiquetas fix the
// order that the completeness and ordering checks rely on.
const QStringList kCondiciones = { QStringLiteral("Húm."), QStringLiteral("Mod.Húm."), QStringLiteral("Seco") };
// Order matters here: ordenEntreCurvas treats the next entry of each list as the curve that must
// lie below, so both lists run from the highest curve to the lowest.
const QStringList kEtiquetas = { QStringLiteral("P80"), QStringLiteral("Prom."), QStringLiteral("P20") };

// One Curvas row as initTestCase reads it. en evaluates the quadratic a + b·x + c·x² at nitrogen
// level x; for example a=1000, b=40, c=-0.1 gives 1000 + 4000 - 1000 = 4000 at x=100.
struct Curva {
    int id = 0;
    QString nucleo, cultivar, condicion, serie, etiqueta, fecha;
    double a = 0, b = 0, c = 0;
    double en(double x) const { return a + b * x + c * x * x; }
};

} // namespace

class TestDatosMuestra : public QObject {
    Q_OBJECT

private:
    // Created once in initTestCase and shared by every slot; all the helpers query through its db.
    std::unique_ptr<BaseDePrueba> m_base;
    // Every Curvas row in CurvaID order, loaded once so the shape, combination and ordering checks
    // work in memory instead of querying again.
    QList<Curva> m_curvas;

    // Runs sql with the positional ? values bound in order and returns every row as a list of
    // column values; used wherever more than one column is read.
    QList<QVariantList> filas(const QString &sql, const QVariantList &valores = {})
    {
        store::Consulta q(m_base->db);
        q.setSql(sql, valores);
        q.open();
        return q.rows();
    }
    // Returns the single value that escalar yields, converted with toInt; used for COUNT and other
    // one-number queries.
    int entero(const QString &sql, const QVariantList &valores = {})
    {
        return m_base->db.escalar(sql, valores).toInt();
    }
    // Collects the first column of each row as text, keeping row order and duplicates; value(0)
    // gives an empty string for a row without columns.
    QStringList textos(const QString &sql, const QVariantList &valores = {})
    {
        QStringList lista;
        for (const QVariantList &f : filas(sql, valores))
            lista.append(f.value(0).toString());
        return lista;
    }
    // The series that a nucleus's map reaches: its landscape units' positions.
    QStringList seriesAlcanzables(int nucleoId)
    {
        // DISTINCT drops a series that appears in several units or positions of the nucleus, and
        // the sorted result gives callers a stable order.
        return textos(QStringLiteral("SELECT DISTINCT S.SerieNombre FROM Toposecuencias T "
                                     "JOIN SeriesXToposecuencia X ON X.ToposecuenciaID = T.ToposecuenciaID "
                                     "JOIN Series S ON S.SerieCodigo = X.SerieCodigo "
                                     "WHERE T.ToposecuenciaNucleoID = ? ORDER BY S.SerieNombre"),
            { nucleoId });
    }

private slots:
    // Runs once before the other slots. A Curvas table with no rows fails here, so later loops
    // over m_curvas cannot pass without checking anything.
    void initTestCase()
    {
        m_base = std::make_unique<BaseDePrueba>(BaseDePrueba::Contenido::Muestra);
        // The column order here fixes the indexes f[0] to f[9] read below. CurvaCurva holds the
        // P80/Prom./P20 label, and the date is kept as text, so an empty date stays an empty
        // string.
        for (const QVariantList &f : filas(QStringLiteral(
                 "SELECT CurvaID, CurvaNucleo, CurvaCultivar, CurvaCondicionHidrica, CurvaSerie, CurvaCurva, "
                 "CurvaValorA, CurvaValorB, CurvaValorC, curvafechasiembra FROM Curvas ORDER BY CurvaID"))) {
            Curva cu;
            cu.id = f[0].toInt();
            cu.nucleo = f[1].toString();
            cu.cultivar = f[2].toString();
            cu.condicion = f[3].toString();
            cu.serie = f[4].toString();
            cu.etiqueta = f[5].toString();
            cu.a = f[6].toDouble();
            cu.b = f[7].toDouble();
            cu.c = f[8].toDouble();
            cu.fecha = f[9].toString();
            m_curvas.append(cu);
        }
        QVERIFY(!m_curvas.isEmpty());
    }

    // The lower bounds keep the later loops meaningful, because a check over zero nuclei or series
    // would pass trivially. Estado must hold exactly one row, and its RegionId must name an
    // existing region.
    void recuentosMinimos()
    {
        QVERIFY(entero(QStringLiteral("SELECT COUNT(*) FROM Regiones")) >= 2);
        QVERIFY(entero(QStringLiteral("SELECT COUNT(*) FROM Nucleos")) >= 4);
        QVERIFY(entero(QStringLiteral("SELECT COUNT(DISTINCT SerieCodigo) FROM Series")) >= 8);
        QVERIFY(entero(QStringLiteral("SELECT COUNT(*) FROM Cultivares")) >= 5);
        QCOMPARE(entero(QStringLiteral("SELECT COUNT(*) FROM Estado")), 1);
        QCOMPARE(
            entero(QStringLiteral("SELECT COUNT(*) FROM Regiones WHERE REGIONID = (SELECT RegionId FROM Estado)")), 1);
        // Nobody but the restore by adding fills it.
        QCOMPARE(entero(QStringLiteral("SELECT COUNT(*) FROM analisistemporal")), 0);
    }

    // SQLite does not enforce VARCHAR sizes, but the program's fields do.
    void textosCabenEnSusColumnas()
    {
        // Captures the declared length, so VARCHAR(30) yields 30. Columns typed any other way,
        // TEXT or a spelling with a space before the parenthesis for instance, are skipped.
        static const QRegularExpression tamano(
            QStringLiteral("^VARCHAR\\((\\d+)\\)$"), QRegularExpression::CaseInsensitiveOption);
        int revisadas = 0;
        for (const QString &tabla :
            textos(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"))) {
            for (const QVariantList &col :
                filas(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), { tabla })) {
                const auto m = tamano.match(col[1].toString().trimmed());
                if (!m.hasMatch())
                    continue;
                ++revisadas;
                // Identifiers cannot be bound; these come from the schema itself.
                const int largas = entero(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE length(\"%2\") > ?")
                                              .arg(tabla, col[0].toString()),
                    { m.captured(1).toInt() });
                QVERIFY2(largas == 0, qPrintable(tabla + QLatin1Char('.') + col[0].toString()));
            }
        }
        // Guards against the regex matching nothing; otherwise the loop would check no column and
        // the test would still pass.
        QVERIFY(revisadas > 20);
        // A scenario keeps its sowing date in 15 characters.
        QCOMPARE(entero(QStringLiteral("SELECT COUNT(*) FROM Curvas WHERE length(curvafechasiembra) > 15 "
                                       "OR curvafechasiembra IS NULL")),
            0);
    }

    // The map files are named by these; they share the folder data.
    void nombresBaseUnicosYSimples()
    {
        // UNION ALL keeps duplicates, so a name shared by a region, a nucleus and a unit reaches
        // the uniqueness check below.
        const QStringList nombres
            = textos(QStringLiteral("SELECT REGIONIMAGEN FROM Regiones UNION ALL SELECT NucleoImg350 FROM Nucleos "
                                    "UNION ALL SELECT ToposecuenciaImg FROM Toposecuencias"));
        // Only ASCII letters, digits, underscore and hyphen are allowed, so no spaces, dots or
        // path separators can appear in a file name.
        static const QRegularExpression simple(QStringLiteral("^[A-Za-z0-9_-]+$"));
        QSet<QString> vistos;
        for (const QString &n : nombres) {
            QVERIFY2(simple.match(n).hasMatch(), qPrintable(n));
            // Compared in lower case, so names such as Mapa1 and mapa1 count as a clash.
            QVERIFY2(!vistos.contains(n.toLower()), qPrintable(n));
            vistos.insert(n.toLower());
        }
        // Ties the number of distinct names to the total row count of the three tables, so every
        // row contributed exactly one name.
        QCOMPARE(vistos.size(),
            entero(QStringLiteral("SELECT (SELECT COUNT(*) FROM Regiones) + (SELECT COUNT(*) FROM "
                                  "Nucleos) + (SELECT COUNT(*) FROM Toposecuencias)")));
    }

    // Curvas names its nucleus, cultivar and series through LIKE with the name as
    // the pattern, and the sowing-date list puts names between double quotes: a
    // wildcard, a quote or two names equal after folding would mix curves up.
    void nombresDeReferenciaInequivocos_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("núcleos") << QStringLiteral("SELECT NucleoNombre FROM Nucleos");
        QTest::newRow("cultivares") << QStringLiteral("SELECT CultivarNombre FROM Cultivares");
        QTest::newRow("descripciones de cultivares") << QStringLiteral("SELECT CultivarDescripcion FROM Cultivares");
        QTest::newRow("series") << QStringLiteral("SELECT DISTINCT SerieNombre FROM Series");
        QTest::newRow("regiones") << QStringLiteral("SELECT REGIONNOMBRE FROM Regiones");
        QTest::newRow("fertilizantes") << QStringLiteral("SELECT Nombre FROM Fertilizantes");
    }
    // Uses each name as a LIKE pattern through store::CoincideLike against every name of the same
    // list; only the name itself may match.
    void nombresDeReferenciaInequivocos()
    {
        QFETCH(QString, sql);
        const QStringList nombres = textos(sql);
        QVERIFY(!nombres.isEmpty());
        for (const QString &patron : nombres) {
            // Both blank names and names with leading or trailing blanks are rejected.
            QVERIFY2(!patron.trimmed().isEmpty(), "nombre vacío");
            QVERIFY2(patron == patron.trimmed(), qPrintable(patron));
            QVERIFY2(!patron.contains(QLatin1Char('"')) && !patron.contains(QLatin1Char('%'))
                    && !patron.contains(QLatin1Char('_')),
                qPrintable(patron));
            // The inner loop includes the pattern's own name, so a count of 1 means no other name
            // matches it; if one other name matched, the count would be 2 and the row would fail.
            int coincidencias = 0;
            for (const QString &nombre : nombres)
                coincidencias += store::CoincideLike(patron, nombre) ? 1 : 0;
            QVERIFY2(coincidencias == 1, qPrintable(patron));
        }
    }

    // Series holds one row per horizon, so a code repeats. Each code must carry a single name and
    // a single classification.
    void unNombrePorSerie()
    {
        QCOMPARE(entero(QStringLiteral("SELECT COUNT(*) FROM (SELECT SerieCodigo FROM Series GROUP BY SerieCodigo "
                                       "HAVING COUNT(DISTINCT SerieNombre) <> 1 "
                                       "OR COUNT(DISTINCT SerieClasificacion) <> 1)")),
            0);
        // Equal counts of distinct names and distinct codes, together with the check above, mean
        // that no two codes share a name.
        QCOMPARE(entero(QStringLiteral("SELECT COUNT(DISTINCT SerieNombre) FROM Series")),
            entero(QStringLiteral("SELECT COUNT(DISTINCT SerieCodigo) FROM Series")));
        // Codes must be present and positive.
        QCOMPARE(
            entero(QStringLiteral("SELECT COUNT(*) FROM Series WHERE SerieCodigo IS NULL OR SerieCodigo <= 0")), 0);
    }

    // The quoting of the statements that carry names must be exercised by the
    // sample data itself.
    void nombresConApostrofoYAcentos()
    {
        // '''' is the SQL literal for a single apostrophe, so instr finds unit names that contain
        // one.
        QVERIFY(entero(QStringLiteral("SELECT COUNT(*) FROM Toposecuencias WHERE instr(ToposecuenciaNombre, '''') > 0"))
            > 0);
        const QStringList nombres = textos(QStringLiteral(
            "SELECT NucleoNombre FROM Nucleos UNION ALL SELECT CultivarNombre FROM Cultivares "
            "UNION ALL SELECT SerieNombre FROM Series UNION ALL SELECT ToposecuenciaNombre FROM Toposecuencias"));
        // Any character whose code is above 127 counts, for example an accented vowel.
        const bool conAcento = std::any_of(nombres.begin(), nombres.end(), [](const QString &n) {
            return std::any_of(n.begin(), n.end(), [](QChar ch) { return ch.unicode() > 127; });
        });
        QVERIFY(conAcento);
    }

    // Each query returns the values of a Curvas column that are absent from the table or fixed
    // list they must come from; the literal lists are the same spellings as kCondiciones and
    // kEtiquetas.
    void nombresDeCurvasExisten_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("núcleo") << QStringLiteral(
            "SELECT DISTINCT CurvaNucleo FROM Curvas WHERE CurvaNucleo NOT IN (SELECT NucleoNombre FROM Nucleos)");
        QTest::newRow("cultivar") << QStringLiteral("SELECT DISTINCT CurvaCultivar FROM Curvas WHERE CurvaCultivar "
                                                    "NOT IN (SELECT CultivarNombre FROM Cultivares)");
        QTest::newRow("serie") << QStringLiteral(
            "SELECT DISTINCT CurvaSerie FROM Curvas WHERE CurvaSerie NOT IN (SELECT SerieNombre FROM Series)");
        QTest::newRow("condición") << QStringLiteral("SELECT DISTINCT CurvaCondicionHidrica FROM Curvas WHERE "
                                                     "CurvaCondicionHidrica NOT IN ('Húm.', 'Mod.Húm.', 'Seco')");
        QTest::newRow("etiqueta") << QStringLiteral(
            "SELECT DISTINCT CurvaCurva FROM Curvas WHERE CurvaCurva NOT IN ('P80', 'Prom.', 'P20')");
    }
    // An empty result passes; otherwise the message lists the leftover values.
    void nombresDeCurvasExisten()
    {
        QFETCH(QString, sql);
        const QStringList sobrantes = textos(sql);
        QVERIFY2(sobrantes.isEmpty(), qPrintable(sobrantes.join(QStringLiteral(", "))));
    }

    // Every choice the maps allow has its three curves once per sowing date, and
    // no curve lies outside what the maps allow.
    void combinacionesAlcanzablesCompletas()
    {
        // nucleus | cultivar | series | condition -> date -> labels
        QMap<QString, QMap<QString, QStringList>> indice;
        // Builds key → date → labels. A duplicated curve appends its label twice, so the
        // sorted-label comparison below catches duplicates as well as gaps.
        for (const Curva &cu : m_curvas)
            indice[QStringList { cu.nucleo, cu.cultivar, cu.serie, cu.condicion }.join(QLatin1Char('|'))][cu.fecha]
                .append(cu.etiqueta);

        const QStringList cultivares = textos(QStringLiteral("SELECT CultivarNombre FROM Cultivares"));
        // A sorted copy lets a date's labels compare equal whatever their CurvaID order.
        QStringList etiquetasOrdenadas = kEtiquetas;
        etiquetasOrdenadas.sort();
        // esperadas adds three for each reachable key and date. It must equal the curve count, so
        // any curve outside the reachable combinations shows up as a surplus.
        int esperadas = 0, conDosFechas = 0, sinFecha = 0;
        for (const QVariantList &n : filas(QStringLiteral("SELECT NucleoID, NucleoNombre FROM Nucleos"))) {
            const QString nucleo = n[1].toString();
            const QStringList series = seriesAlcanzables(n[0].toInt());
            QVERIFY2(!series.isEmpty(), qPrintable(nucleo));
            QStringList fechasDelNucleo;
            // The first key of the nucleus sets fechasDelNucleo, and every later key must show the
            // same date set.
            bool primera = true;
            for (const QString &cultivar : cultivares) {
                for (const QString &serie : series) {
                    for (const QString &condicion : kCondiciones) {
                        const QString clave = QStringList { nucleo, cultivar, serie, condicion }.join(QLatin1Char('|'));
                        // Fails if any reachable cultivar, series and condition has no curves at
                        // all.
                        QVERIFY2(indice.contains(clave), qPrintable(clave));
                        const auto &porFecha = indice[clave];
                        // The sowing dates depend on the nucleus alone, so the
                        // list the dialog offers does not shift with the series.
                        if (primera) {
                            fechasDelNucleo = porFecha.keys();
                            primera = false;
                        }
                        // QMap keys come sorted, so equal date sets give equal lists whatever the
                        // insertion order.
                        QCOMPARE(porFecha.keys(), fechasDelNucleo);
                        for (auto it = porFecha.begin(); it != porFecha.end(); ++it) {
                            QStringList etiquetas = it.value();
                            etiquetas.sort();
                            QVERIFY2(etiquetas == etiquetasOrdenadas, qPrintable(clave + QLatin1Char('|') + it.key()));
                            // For example, a nucleus with 5 cultivars, 4 series and 2 dates adds
                            // 5·4·3·2·3 = 360 expected curves.
                            esperadas += 3;
                        }
                    }
                }
            }
            // A scenario without a date matches every date: an empty date only
            // makes sense as the one date of the nucleus.
            if (fechasDelNucleo.contains(QString()))
                QCOMPARE(fechasDelNucleo.size(), 1);
            // At least one nucleus must have two or more dates and one must have only the empty
            // date, so that both branches of the date filter in busquedaDeCurvasDelEscenario are
            // exercised.
            conDosFechas += fechasDelNucleo.size() >= 2 ? 1 : 0;
            sinFecha += fechasDelNucleo == QStringList { QString() } ? 1 : 0;
        }
        QCOMPARE(m_curvas.size(), esperadas);
        QVERIFY(conDosFechas > 0);
        QVERIFY(sinFecha > 0);
    }

    // The scenario dialog lists a date each time it changes from one curve row
    // to the next in CurvaID order (leading empty dates not listed): each date
    // of a nucleus and series must be listed exactly once.
    void listaDeFechasSinRepeticiones()
    {
        for (const QVariantList &n : filas(QStringLiteral("SELECT NucleoID, NucleoNombre FROM Nucleos"))) {
            const QString nucleo = n[1].toString();
            for (const QString &serie : seriesAlcanzables(n[0].toInt())) {
                // The names are used as LIKE patterns, as the dialog matches them, and ORDER BY
                // CurvaID gives the row order the dialog walks.
                const QStringList fechas
                    = textos(QStringLiteral("SELECT curvafechasiembra FROM Curvas WHERE CurvaSerie "
                                            "LIKE ? AND CurvaNucleo LIKE ? ORDER BY CurvaID"),
                        { serie, nucleo });
                QVERIFY(!fechas.isEmpty());
                QStringList lista;
                // anterior starts empty, so leading empty dates are not listed, matching the
                // dialog; the first non-empty date always starts the list.
                QString anterior;
                // For dates A,A,B,A the run-change list is A,B,A, which sorts to A,A,B and fails
                // against the distinct A,B; each date must form one contiguous run.
                for (const QString &f : fechas) {
                    if (f != anterior)
                        lista.append(f);
                    anterior = f;
                }
                QStringList distintas = QStringList(fechas);
                distintas.removeDuplicates();
                // The empty date is removed from the expected set, so an empty date that follows a
                // dated row, and would therefore be listed, also fails.
                distintas.removeAll(QString());
                QStringList listaOrdenada = lista;
                listaOrdenada.sort();
                distintas.sort();
                QVERIFY2(listaOrdenada == distintas, qPrintable(nucleo + QLatin1Char('|') + serie));
            }
        }
    }

    // The chart window's lookup: names matched with the folding LIKE, the
    // series joined by code, the date compared when the scenario has one.
    void busquedaDeCurvasDelEscenario()
    {
        // Names are matched with LIKE, using the reference name as the pattern, and the series is
        // matched by code. DISTINCT collapses the rows repeated because Series has one row per
        // horizon for the same code.
        const QString base = QStringLiteral(
            "SELECT DISTINCT C.CurvaCurva, C.CurvaValorA, C.CurvaValorB, C.CurvaValorC "
            "FROM Curvas C, Nucleos N, Cultivares CUL, Series S "
            "WHERE C.CurvaNucleo LIKE N.NucleoNombre AND C.CurvaCultivar LIKE CUL.CultivarNombre "
            "AND C.CurvaSerie LIKE S.SerieNombre AND N.NucleoID = ? AND CUL.CultivarID = ? AND S.SerieCodigo = ? "
            "AND C.CurvaCondicionHidrica LIKE ?");
        int buscadas = 0;
        // Each cultivar is tried once per nucleus, with one series and one condition picked in
        // rotation rather than the full cross product.
        const QList<QVariantList> cultivares = filas(QStringLiteral("SELECT CultivarID FROM Cultivares"));
        for (const QVariantList &n : filas(QStringLiteral("SELECT NucleoID, NucleoNombre FROM Nucleos"))) {
            const QList<QVariantList> series = filas(
                QStringLiteral("SELECT DISTINCT X.SerieCodigo FROM Toposecuencias T JOIN SeriesXToposecuencia X ON "
                               "X.ToposecuenciaID = T.ToposecuenciaID WHERE T.ToposecuenciaNucleoID = ? "
                               "ORDER BY X.SerieCodigo"),
                { n[0] });
            const QStringList fechas = textos(
                QStringLiteral("SELECT DISTINCT curvafechasiembra FROM Curvas WHERE CurvaNucleo = ?"), { n[1] });
            for (int i = 0; i < cultivares.size(); ++i) {
                // i % series.size() cycles through the nucleus's series codes; with 3 codes,
                // cultivar index 4 uses the second code.
                const QVariant serie = series.value(i % series.size()).value(0);
                // The condition text as a scenario would write it, upper case.
                const QString condicion = kCondiciones.value(i % 3).toUpper();
                for (const QString &fecha : fechas) {
                    QString sql = base;
                    QVariantList valores { n[0], cultivares[i][0], serie, condicion };
                    // An empty date adds no date filter, and only a nucleus whose single date is
                    // empty produces one here.
                    if (!fecha.isEmpty()) {
                        sql += QStringLiteral(" AND C.curvafechasiembra = ?");
                        valores.append(fecha);
                    }
                    // Ordering by all four columns makes the label list deterministic: P20, P80,
                    // Prom. in text order. Exactly three rows means one curve per label, with none
                    // duplicated or missing.
                    const QStringList etiquetas = textos(sql + QStringLiteral(" ORDER BY 1, 2, 3, 4"), valores);
                    QCOMPARE(etiquetas,
                        (QStringList { QStringLiteral("P20"), QStringLiteral("P80"), QStringLiteral("Prom.") }));
                    ++buscadas;
                }
            }
        }
        QVERIFY(buscadas > 0);
    }

    void formaDeCadaCurva()
    {
        for (const Curva &cu : m_curvas) {
            const QByteArray id = QByteArray::number(cu.id);
            // A negative c makes the parabola open downward, so it has a maximum.
            QVERIFY2(cu.c < 0, id);
            // The vertex of a + b·x + c·x²; for example b=40, c=-0.1 gives 40/0.2 = 200, inside
            // 100..250.
            const double optimo = -cu.b / (2 * cu.c);
            QVERIFY2(optimo >= 100 && optimo <= 250, id);
            // Checked at each whole value from 40 to 190 inclusive, which is 151 points per curve.
            for (int x = 40; x <= 190; ++x) {
                const double y = cu.en(x);
                QVERIFY2(y >= 2000 && y <= 8000, id + " X=" + QByteArray::number(x));
            }
        }
    }

    // P80 above Prom. above P20, and a wetter season above a drier one, at every
    // nitrogen level the charts draw.
    void ordenEntreCurvas()
    {
        // The key adds condition and label to the nucleus, cultivar, series and date root, so a
        // curve is found by its full identity. The pointers stay valid because m_curvas is not
        // modified during this slot.
        QMap<QString, const Curva *> porClave;
        for (const Curva &cu : m_curvas)
            porClave.insert(QStringList { cu.nucleo, cu.cultivar, cu.serie, cu.fecha, cu.condicion, cu.etiqueta }.join(
                                QLatin1Char('|')),
                &cu);
        int comparadas = 0;
        for (const Curva &cu : m_curvas) {
            const QStringList raiz { cu.nucleo, cu.cultivar, cu.serie, cu.fecha };
            // e+1 is the next lower label and k+1 the next drier condition; the last entry of each
            // list has nothing below it.
            const int e = kEtiquetas.indexOf(cu.etiqueta);
            const int k = kCondiciones.indexOf(cu.condicion);
            QVERIFY(e >= 0 && k >= 0);
            QList<const Curva *> menores;
            // value returns nullptr for a missing key, and the QVERIFY2 below reports it with the
            // curve id.
            if (e + 1 < kEtiquetas.size())
                menores.append(
                    porClave.value((raiz + QStringList { cu.condicion, kEtiquetas[e + 1] }).join(QLatin1Char('|'))));
            if (k + 1 < kCondiciones.size())
                menores.append(
                    porClave.value((raiz + QStringList { kCondiciones[k + 1], cu.etiqueta }).join(QLatin1Char('|'))));
            // For example, a Prom. curve under Mod.Húm. is compared against its P20 counterpart
            // and its Seco counterpart at every x from 40 to 190.
            for (const Curva *menor : menores) {
                QVERIFY2(menor, QByteArray::number(cu.id));
                for (int x = 40; x <= 190; ++x)
                    QVERIFY2(cu.en(x) > menor->en(x),
                        QByteArray::number(cu.id) + " > " + QByteArray::number(menor->id)
                            + " X=" + QByteArray::number(x));
                ++comparadas;
            }
        }
        QVERIFY(comparadas > 0);
    }

    void detalleDeModificadores()
    {
        // 24 = 4 disease codes × 3 phosphorus × 2 sulphur. The loops below require one row per
        // combination, so with a total of 24 there can be no extra or duplicate rows.
        QCOMPARE(entero(QStringLiteral("SELECT COUNT(*) FROM DetalleModificadores")), 24);
        int combinaciones = 0;
        for (int enf = 0; enf <= 3; ++enf)
            for (int fos = 0; fos <= 2; ++fos)
                for (int azu = 0; azu <= 1; ++azu) {
                    const QStringList d = textos(QStringLiteral("SELECT Descripcion FROM DetalleModificadores WHERE "
                                                                "CodigoEnfermedad = ? AND CodigoFosforo = ? AND "
                                                                "CodigoAzufre = ?"),
                        { enf, fos, azu });
                    QCOMPARE(d.size(), 1);
                    QVERIFY(!d[0].trimmed().isEmpty());
                    ++combinaciones;
                }
        QCOMPARE(combinaciones, 24);
        // Every combination must also have its own description text.
        QCOMPARE(entero(QStringLiteral("SELECT COUNT(DISTINCT Descripcion) FROM DetalleModificadores")), 24);
    }

    void factoresDeModificadores_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("codigos");
        QTest::newRow("fósforo") << QStringLiteral(
            "SELECT FOSFOROCODIGO, FOSFOROMODIFICADOR FROM FOSFORO ORDER BY FOSFOROCODIGO")
                                 << 3;
        QTest::newRow("azufre") << QStringLiteral(
            "SELECT AZUFRECODIGO, AZUFREMODIFICADOR FROM AZUFRE ORDER BY AZUFRECODIGO")
                                << 2;
        QTest::newRow("enfermedad") << QStringLiteral(
            "SELECT ENFERMEDADCODIGO, ENFERMEDADMODIFICADOR FROM ENFERMEDAD ORDER BY ENFERMEDADCODIGO")
                                    << 4;
    }
    void factoresDeModificadores()
    {
        QFETCH(QString, sql);
        QFETCH(int, codigos);
        // Codes must run 0..n-1 with no gaps, code 0 must have factor 1, and each further code
        // must have a strictly smaller factor, all within 0.65..1.0; phosphorus factors of 1.0,
        // 0.9 and 0.8 would pass.
        const QList<QVariantList> f = filas(sql);
        QCOMPARE(f.size(), codigos);
        for (int i = 0; i < f.size(); ++i) {
            QCOMPARE(f[i][0].toInt(), i);
            const double factor = f[i][1].toDouble();
            QVERIFY(factor >= 0.65 && factor <= 1.0);
            if (i == 0)
                QVERIFY(Cerca(factor, 1.0));
            else
                QVERIFY(factor < f[i - 1][1].toDouble()); // a worse level never yields more
        }
    }

    void toposecuenciasDeCadaNucleo()
    {
        for (const QVariantList &n : filas(QStringLiteral("SELECT NucleoID, NucleoNombre FROM Nucleos"))) {
            const QList<QVariantList> unidades = filas(
                QStringLiteral(
                    "SELECT ToposecuenciaID, ToposecuenciaNombre FROM Toposecuencias WHERE ToposecuenciaNucleoID = ?"),
                { n[0] });
            // Each nucleus needs at least two units.
            QVERIFY2(unidades.size() >= 2, qPrintable(n[1].toString()));
            // The nucleus map finds a unit by its name within the nucleus.
            // A description beginning with "*" is a label of the map, and one of
            // 130 characters or more is never shown as the unit under the pointer.
            QSet<QString> nombres;
            for (const QVariantList &u : unidades) {
                const QString nombre = u[1].toString();
                QVERIFY2(!nombre.isEmpty() && !nombre.startsWith(QLatin1Char('*')) && nombre.size() < 130,
                    qPrintable(nombre));
                // Names go through store::Plegar before entering the set, so two names equal after
                // that step count once and make the size comparison fail.
                nombres.insert(store::Plegar(nombre));
            }
            QCOMPARE(nombres.size(), unidades.size());
        }
        // No unit may point at a missing nucleus, because the loop above only visits existing
        // nuclei.
        QCOMPARE(entero(QStringLiteral("SELECT COUNT(*) FROM Toposecuencias WHERE ToposecuenciaNucleoID NOT IN "
                                       "(SELECT NucleoID FROM Nucleos)")),
            0);
    }

    // The profile's .map lines are the positions 0..n-1; each must hold series
    // that the scenario dialog can show with their horizons.
    void posicionesDeCadaUnidad()
    {
        for (const QVariantList &u :
            filas(QStringLiteral("SELECT ToposecuenciaID, ToposecuenciaNombre FROM Toposecuencias"))) {
            const QString nombre = u[1].toString();
            // Groups the unit's series by position; a difference between COUNT(*) and
            // COUNT(DISTINCT) exposes a series listed twice at the same position.
            const QList<QVariantList> posiciones = filas(
                QStringLiteral("SELECT OrdenEnToposec, COUNT(*), COUNT(DISTINCT SerieCodigo) FROM SeriesXToposecuencia "
                               "WHERE ToposecuenciaID = ? GROUP BY OrdenEnToposec ORDER BY OrdenEnToposec"),
                { u[0] });
            QVERIFY2(posiciones.size() >= 3 && posiciones.size() <= 5, qPrintable(nombre));
            for (int i = 0; i < posiciones.size(); ++i) {
                // Each position must equal its index, so positions start at 0 with no gaps; 0,1,3
                // fails at the third row.
                QCOMPARE(posiciones[i][0].toInt(), i);
                const int series = posiciones[i][1].toInt();
                QVERIFY2(series >= 1 && series <= 3, qPrintable(nombre));
                QCOMPARE(posiciones[i][2].toInt(), series);
            }
            // The subquery counts the Series rows for each code, which is its number of horizons;
            // a code absent from Series gives 0 and fails.
            for (const QVariantList &s : filas(QStringLiteral("SELECT X.SerieCodigo, (SELECT COUNT(*) FROM Series S "
                                                              "WHERE S.SerieCodigo = X.SerieCodigo) FROM "
                                                              "SeriesXToposecuencia X WHERE X.ToposecuenciaID = ?"),
                     { u[0] })) {
                const int horizontes = s[1].toInt();
                QVERIFY2(horizontes >= 3 && horizontes <= 6,
                    qPrintable(nombre + QStringLiteral(": serie ") + s[0].toString()));
            }
            // Each unit must also have map-unit rows.
            QVERIFY2(
                entero(QStringLiteral("SELECT COUNT(*) FROM UnidadesCartograficas WHERE ToposecuenciaID = ?"), { u[0] })
                    > 0,
                qPrintable(nombre));
        }
        // Rows pointing at a missing unit would otherwise go unchecked, because the loop starts
        // from Toposecuencias.
        QCOMPARE(entero(QStringLiteral("SELECT COUNT(*) FROM SeriesXToposecuencia WHERE ToposecuenciaID NOT IN "
                                       "(SELECT ToposecuenciaID FROM Toposecuencias)")),
            0);
    }

    void unidadesCartograficas()
    {
        for (const QVariantList &u :
            filas(QStringLiteral("SELECT ToposecuenciaID, SUM(Porcentaje), MIN(length(Simbolo)), "
                                 "MIN(length(Suelo)), MIN(length(Posicion)) FROM "
                                 "UnidadesCartograficas GROUP BY ToposecuenciaID"))) {
            // The percentages of a unit's map units must add up to 100, compared through Cerca.
            QVERIFY(Cerca(u[1].toDouble(), 100.0));
            // A minimum length above zero requires every row of the unit to have non-empty
            // Simbolo, Suelo and Posicion text.
            QVERIFY(u[2].toInt() > 0 && u[3].toInt() > 0 && u[4].toInt() > 0);
        }
        QCOMPARE(entero(QStringLiteral("SELECT COUNT(*) FROM UnidadesCartograficas WHERE ToposecuenciaID NOT IN "
                                       "(SELECT ToposecuenciaID FROM Toposecuencias)")),
            0);
    }

    void horizontesDeLasSeries()
    {
        const QList<QVariantList> codigos = filas(QStringLiteral("SELECT DISTINCT SerieCodigo FROM Series"));
        for (const QVariantList &c : codigos) {
            const QList<QVariantList> h = filas(
                QStringLiteral("SELECT SerieOrden, SerieHorizonte, SerieProfundidad, SerieArena, SerieArcilla, "
                               "SerieLimo, SeriePh, SerieMO FROM Series WHERE SerieCodigo = ? ORDER BY SerieOrden"),
                { c[0] });
            const QByteArray serie = "serie " + c[0].toByteArray();
            QVERIFY2(h.size() >= 3 && h.size() <= 6, serie);
            double profundidadAnterior = 0;
            for (int i = 0; i < h.size(); ++i) {
                // SerieOrden must run 1..n in order.
                QVERIFY2(h[i][0].toInt() == i + 1, serie);
                QVERIFY2(!h[i][1].toString().trimmed().isEmpty(), serie);
                const double profundidad = h[i][2].toDouble();
                // Depths must rise strictly from one horizon to the next, starting above 0.
                QVERIFY2(profundidad > profundidadAnterior, serie);
                profundidadAnterior = profundidad;
                // Sand, clay and silt may miss 100 by up to 3 either way; 40 + 35 + 24 = 99
                // passes.
                const double suma = h[i][3].toDouble() + h[i][4].toDouble() + h[i][5].toDouble();
                QVERIFY2(suma >= 97 && suma <= 103, serie);
                const double ph = h[i][6].toDouble();
                QVERIFY2(ph >= 5.5 && ph <= 8.5, serie);
                const double mo = h[i][7].toDouble();
                QVERIFY2(mo >= 0.3 && mo <= 4.0, serie);
            }
        }
    }

    void catalogoDeFertilizantes()
    {
        const QList<QVariantList> f
            = filas(QStringLiteral("SELECT Nombre, PorcentajeNitrogeno, Costo FROM Fertilizantes ORDER BY Nombre"));
        QVERIFY(f.size() >= 5);
        QSet<QString> nombres;
        for (const QVariantList &r : f) {
            nombres.insert(r[0].toString());
            // The nitrogen percentage must lie in (0, 100], and the cost must be positive.
            QVERIFY(r[1].toDouble() > 0 && r[1].toDouble() <= 100);
            QVERIFY(r[2].toDouble() > 0);
        }
        QCOMPARE(nombres.size(), f.size()); // the nitrogen calculator finds a fertiliser by its name
        // Urea is looked up by its exact name, and its nitrogen share must be 46.0, compared
        // exactly as a double.
        QCOMPARE(m_base->db
                     .escalar(QStringLiteral("SELECT PorcentajeNitrogeno FROM Fertilizantes WHERE Nombre = ?"),
                         { QStringLiteral("Urea") })
                     .toDouble(),
            46.0);
    }
};

// Runs the test slots without a GUI application object.
QTEST_GUILESS_MAIN(TestDatosMuestra)
#include "tst_datosmuestra.moc"
