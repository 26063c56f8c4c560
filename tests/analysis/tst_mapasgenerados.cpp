// The maps that the build draws into data/ from the installed database: each
// one parses, its shapes stand for rows of the table they name, and every
// shape can be reached by a click.
#include "Fixture.h"
#include "analysis/core/MapaFormas.h"
#include "store/Consulta.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QSet>
#include <QtTest>

using namespace mapimg;

namespace {

// Checks the map and picture files the build wrote under SURCADOR_BUILD_DIR/data/ against the
// sample database. mapas_data makes one row per nucleus, region and profile map from the table
// rows, and mapas reads each picture and .map file, checking each shape's type, vertex count,
// bounds, reachability and the name it carries. The other slots check that the region maps show
// each nucleus once, that every profile position has series, that every .map file in the folder
// parses, and that rerunning makemaps under two locales writes byte-identical files.
QString CarpetaDatos()
{
    return QStringLiteral(SURCADOR_BUILD_DIR "/data/");
}

// A pixel where the hit test answers the shape, searched over its bounding box.
bool Alcanzable(const MapaFormas &mapa, int indice)
{
    // Scans every integer pixel of the bounding box, both edges included, and stops at the first
    // one where getmap answers this index; a shape whose every pixel getmap assigns to another
    // index fails.
    const QRectF caja = mapa.formas()[indice].region().boundingRect();
    for (int y = int(caja.top()); y <= int(caja.bottom()); ++y)
        for (int x = int(caja.left()); x <= int(caja.right()); ++x)
            if (mapa.getmap(x, y) == indice)
                return true;
    return false;
}

} // namespace

class TstMapasGenerados : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void mapas_data();
    void mapas();
    void cadaNucleoEnUnaSolaRegion();
    void cadaPosicionTieneSeries();
    void todosLosArchivosMapLeen();
    void elDibujoEsReproducible_data();
    void elDibujoEsReproducible();

private:
    // Opened once in initTestCase and shared by the slots that query the database directly.
    std::unique_ptr<BaseDePrueba> m_base;
};

void TstMapasGenerados::initTestCase()
{
    m_base = std::make_unique<BaseDePrueba>(BaseDePrueba::Contenido::Muestra);
    QVERIFY2(QDir(CarpetaDatos()).exists(), "the build writes the maps into data/");
}

// One row per map: its base name, the picture's extension and size (0 = any),
// the names its shapes may carry, and whether each of them must be drawn.
void TstMapasGenerados::mapas_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QSize>("tamanio");
    QTest::addColumn<QStringList>("nombres");
    QTest::addColumn<bool>("conPistas");
    QTest::addColumn<int>("formasDeNombre"); // -1: any count

    // The data function opens its own sample database to read the rows it turns into test rows.
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra);
    store::Consulta q(base.db);
    store::AbrirConsulta(
        q, QStringLiteral("SELECT NucleoID, NucleoNombre, NucleoImg350 FROM Nucleos ORDER BY NucleoID"));
    QStringList todosLosNucleos;
    for (; !q.eof(); q.next()) {
        todosLosNucleos.append(q.asString(QStringLiteral("NucleoNombre")));
        store::Consulta t(base.db);
        store::AbrirConsulta(t,
            QStringLiteral("SELECT ToposecuenciaNombre FROM Toposecuencias WHERE ToposecuenciaNucleoID = ? "
                           "ORDER BY ToposecuenciaID"),
            { q.asInt(QStringLiteral("NucleoID")) });
        QStringList unidades;
        for (; !t.eof(); t.next())
            unidades.append(t.asString(QStringLiteral("ToposecuenciaNombre")));
        // A nucleus row lists that nucleus's units in ID order and allows hints, and the distinct
        // names drawn must number exactly the units; a nucleus with 3 units needs 3 distinct
        // non-hint descriptions.
        QTest::addRow("nucleo %s", qPrintable(q.asString(QStringLiteral("NucleoImg350"))))
            << q.asString(QStringLiteral("NucleoImg350")) << QStringLiteral(".png") << QSize(350, 350) << unidades
            << true << int(unidades.size());
    }
    store::AbrirConsulta(q, QStringLiteral("SELECT REGIONIMAGEN FROM Regiones ORDER BY REGIONID"));
    for (; !q.eof(); q.next())
        QTest::addRow("region %s", qPrintable(q.asString(QStringLiteral("REGIONIMAGEN"))))
            << q.asString(QStringLiteral("REGIONIMAGEN")) << QStringLiteral(".png") << QSize() << todosLosNucleos
            << false << -1;
    store::AbrirConsulta(q, QStringLiteral("SELECT ToposecuenciaImg FROM Toposecuencias ORDER BY ToposecuenciaID"));
    for (; !q.eof(); q.next())
        QTest::addRow("perfil %s", qPrintable(q.asString(QStringLiteral("ToposecuenciaImg"))))
            << q.asString(QStringLiteral("ToposecuenciaImg")) << QStringLiteral(".bmp") << QSize() << QStringList()
            << false << -1;
}

void TstMapasGenerados::mapas()
{
    QFETCH(QString, base);
    QFETCH(QString, extension);
    QFETCH(QSize, tamanio);
    QFETCH(QStringList, nombres);
    QFETCH(bool, conPistas);
    QFETCH(int, formasDeNombre);

    QImageReader lector(CarpetaDatos() + base + extension);
    const QImage imagen = lector.read();
    QVERIFY2(!imagen.isNull(), qPrintable(lector.fileName() + QStringLiteral(": ") + lector.errorString()));
    // QSize() is invalid, which skips the size check for region and profile pictures.
    if (tamanio.isValid())
        QCOMPARE(imagen.size(), tamanio);

    const MapaFormas mapa(LeerArchivoMapa(CarpetaDatos() + base + QStringLiteral(".map")));
    QVERIFY(mapa.count() > 0);
    QSet<QString> vistos;
    for (int i = 0; i < mapa.count(); ++i) {
        const Forma &f = mapa.formas()[i];
        const QString donde = base + QStringLiteral(".map line %1").arg(i);
        QVERIFY2(f.tipo != Forma::Tipo::Ninguna, qPrintable(donde));
        // Readers with a fixed buffer of 500 vertices per polygon read the files whole.
        QVERIFY2(f.vertices.size() <= 500, qPrintable(donde));
        // A shape's bounding box may pass the picture's edge by one pixel on each side.
        QVERIFY2(QRectF(imagen.rect()).adjusted(-1, -1, 1, 1).contains(f.region().boundingRect()), qPrintable(donde));
        QVERIFY2(Alcanzable(mapa, i), qPrintable(donde + QStringLiteral(" cannot be clicked")));
        const QString d = mapa.GetDescription(i);
        QVERIFY2(!d.isEmpty(), qPrintable(donde));
        // A description starting with '*' marks a hint; it is allowed only where conPistas is true
        // and takes no part in the name checks.
        if (d.startsWith(QLatin1Char('*'))) {
            QVERIFY2(conPistas, qPrintable(donde + QStringLiteral(": no hints on this map")));
            continue;
        }
        // With an empty list, as for profiles, names are neither matched nor checked for repeats,
        // but they are still counted.
        if (!nombres.isEmpty()) {
            QVERIFY2(nombres.contains(d),
                qPrintable(donde + QStringLiteral(": \"") + d + QStringLiteral("\" names no row")));
            QVERIFY2(!vistos.contains(d), qPrintable(donde + QStringLiteral(": \"") + d + QStringLiteral("\" twice")));
        }
        vistos.insert(d);
    }
    // vistos holds distinct names, so for a nucleus the count compares names, not shapes.
    if (formasDeNombre >= 0)
        QCOMPARE(vistos.size(), formasDeNombre);
}

void TstMapasGenerados::cadaNucleoEnUnaSolaRegion()
{
    store::Consulta q(m_base->db);
    store::AbrirConsulta(q, QStringLiteral("SELECT REGIONIMAGEN FROM Regiones ORDER BY REGIONID"));
    QStringList mostrados;
    for (; !q.eof(); q.next()) {
        const MapaFormas mapa(LeerArchivoMapa(CarpetaDatos() + q.asString(QStringLiteral("REGIONIMAGEN")) + ".map"));
        // Descriptions are gathered region by region in REGIONID order, in shape order within each
        // map.
        for (int i = 0; i < mapa.count(); ++i)
            mostrados.append(mapa.GetDescription(i));
    }
    // In REGIONID order the region maps show the nuclei in NucleoID order, each once.
    store::AbrirConsulta(q, QStringLiteral("SELECT NucleoNombre FROM Nucleos ORDER BY NucleoID"));
    QStringList nucleos;
    for (; !q.eof(); q.next())
        nucleos.append(q.asString(QStringLiteral("NucleoNombre")));
    // A nucleus that is missing, repeated or out of place fails, and so does any extra shape,
    // hints included.
    QCOMPARE(mostrados, nucleos);
}

void TstMapasGenerados::cadaPosicionTieneSeries()
{
    store::Consulta q(m_base->db);
    store::AbrirConsulta(
        q, QStringLiteral("SELECT ToposecuenciaID, ToposecuenciaImg FROM Toposecuencias ORDER BY ToposecuenciaID"));
    QVERIFY(!q.isEmpty());
    for (; !q.eof(); q.next()) {
        const int id = q.asInt(QStringLiteral("ToposecuenciaID"));
        const MapaFormas perfil(
            LeerArchivoMapa(CarpetaDatos() + q.asString(QStringLiteral("ToposecuenciaImg")) + ".map"));
        for (int posicion = 0; posicion < perfil.count(); ++posicion) {
            // The join counts only links whose series exists in Series.
            const QVariant series = m_base->db.escalar(
                QStringLiteral(
                    "SELECT COUNT(*) FROM SeriesXToposecuencia x JOIN Series s ON s.SerieCodigo = x.SerieCodigo "
                    "WHERE x.ToposecuenciaID = ? AND x.OrdenEnToposec = ?"),
                { id, posicion });
            QVERIFY2(series.toInt() > 0,
                qPrintable(QStringLiteral("unit %1, position %2 (%3) has no series")
                               .arg(id)
                               .arg(posicion)
                               .arg(perfil.GetDescription(posicion))));
        }
        // No series lies at a position the profile does not show.
        const QVariant ultima = m_base->db.escalar(
            QStringLiteral("SELECT MAX(OrdenEnToposec) FROM SeriesXToposecuencia WHERE ToposecuenciaID = ?"), { id });
        // A profile of three shapes allows positions 0 to 2, so a link at position 3 fails.
        QVERIFY2(ultima.toInt() < perfil.count(), qPrintable(QStringLiteral("unit %1").arg(id)));
    }
}

void TstMapasGenerados::todosLosArchivosMapLeen()
{
    // Every .map file in data/, sorted by name, including those that no table row names.
    const QStringList archivos = QDir(CarpetaDatos()).entryList({ QStringLiteral("*.map") }, QDir::Files, QDir::Name);
    QVERIFY(!archivos.isEmpty());
    for (const QString &archivo : archivos) {
        const MapaFormas mapa(LeerArchivoMapa(CarpetaDatos() + archivo));
        for (int i = 0; i < mapa.count(); ++i)
            QVERIFY2(mapa.formas()[i].tipo != Forma::Tipo::Ninguna && !mapa.GetDescription(i).isEmpty(),
                qPrintable(archivo + QStringLiteral(" line %1").arg(i)));
    }
}

// Whatever the locale of the machine that draws them, the maps are those the
// build drew.
void TstMapasGenerados::elDibujoEsReproducible_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << "C.UTF-8";
    QTest::newRow("es_AR") << "es_AR.UTF-8";
}

void TstMapasGenerados::elDibujoEsReproducible()
{
    QFETCH(QString, locale);
    QTemporaryDir otra;
    QProcess proceso;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides the other locale variables for the child process.
    entorno.insert(QStringLiteral("LC_ALL"), locale);
    proceso.setProcessEnvironment(entorno);
    // makemaps draws from the installed database into the temporary folder, leaving data/ as it
    // is.
    proceso.start(QStringLiteral(SURCADOR_BUILD_DIR "/makemaps"), { BaseInstalada(), otra.path() });
    // Waits up to 120000 ms before the test fails.
    QVERIFY(proceso.waitForFinished(120000));
    QCOMPARE(proceso.exitCode(), 0);
    // Only files the new run wrote are compared; one of them missing from data/ fails its open.
    const QStringList archivos = QDir(otra.path()).entryList(QDir::Files, QDir::Name);
    QVERIFY(!archivos.isEmpty());
    for (const QString &archivo : archivos) {
        QFile a(otra.filePath(archivo)), b(CarpetaDatos() + archivo);
        QVERIFY(a.open(QIODevice::ReadOnly));
        QVERIFY2(b.open(QIODevice::ReadOnly), qPrintable(archivo));
        QVERIFY2(a.readAll() == b.readAll(), qPrintable(archivo + QStringLiteral(" differs between two runs")));
    }
}

QTEST_MAIN(TstMapasGenerados)
#include "tst_mapasgenerados.moc"
