// The reader of nuclei databases in SQLite, on files that would make the
// program hold far more than their tables are worth: values and rows past
// their bounds, catalogues SQLite would parse at length, a page cache the
// file's header asks for. What SQLite itself allocates while the file is
// opened and read is measured with its own count.
#include "ArchivoNucleosPrueba.h"
#include "store/Error.h"
#include "store/LectorNucleos.h"
#include "store/LectorSqlite.h"

#include <QtTest>
#include <sqlite3.h>

namespace {

const QStringList kNucleos
    = { QStringLiteral("NucleoID"), QStringLiteral("NucleoNombre"), QStringLiteral("NucleoImg350") };
const QStringList kUnidades = { QStringLiteral("ID"), QStringLiteral("ToposecuenciaID"), QStringLiteral("Simbolo"),
    QStringLiteral("Paisaje"), QStringLiteral("Suelo"), QStringLiteral("Porcentaje"), QStringLiteral("Posicion"),
    QStringLiteral("Limitantes") };

const QString kArchivo = QStringLiteral("nucleos.mdb del archivo prueba.dat");

// Views written straight into the catalogue, numbered from 1 to n.
QString Vistas(qint64 n)
{
    return QStringLiteral("PRAGMA writable_schema = ON;"
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                          "INSERT INTO sqlite_master SELECT 'view', 'v' || i, 'v' || i, 0, "
                          "'CREATE VIEW v' || i || ' AS SELECT 1' FROM n;"
                          "PRAGMA writable_schema = OFF;")
        .arg(n);
}

// The place of a value as the messages name it.
QString ValorLargo(const QString &columna, int fila, const QString &tabla)
{
    return QStringLiteral("El valor de la columna %1 en la fila %2 de la tabla %3 de %4 ocupa más de 16384 bytes: "
                          "ningún dato de núcleos es tan largo.")
        .arg(columna)
        .arg(fila)
        .arg(tabla, kArchivo);
}

} // namespace

class TstLectorSqlite : public QObject {
    Q_OBJECT

private slots:
    void limites_data();
    void limites();
};

void TstLectorSqlite::limites_data()
{
    QTest::addColumn<QString>("guion"); // after the six tables with their rows
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("mensaje"); // empty: the table is read whole
    QTest::addColumn<int>("filas"); // read before the message, or in all
    QTest::addColumn<int>("memoriaMiB"); // the most SQLite may take to open and read the file

    // EsquemaNucleos() defines seven tables: with this many views the catalogue is at its bound.
    const qint64 vistas = store::kMaximoEntradasCatalogo - 7;

    QTest::newRow("valor en el límite")
        << "INSERT INTO Nucleos (NucleoID, NucleoNombre, NucleoImg350) VALUES (9, printf('%.*c', 16384, 'x'), 'n9');"
        << "Nucleos"
        << "" << 3 << 4;
    QTest::newRow("valor de un byte más")
        << "INSERT INTO Nucleos (NucleoID, NucleoNombre, NucleoImg350) VALUES (9, printf('%.*c', 16385, 'x'), 'n9');"
        << "Nucleos" << ValorLargo(QStringLiteral("NucleoNombre"), 3, QStringLiteral("Nucleos")) << 2 << 4;
    QTest::newRow("blob largo en una columna de texto")
        << "INSERT INTO Nucleos (NucleoID, NucleoNombre, NucleoImg350) VALUES (9, 'n', zeroblob(20000));"
        << "Nucleos" << ValorLargo(QStringLiteral("NucleoImg350"), 3, QStringLiteral("Nucleos")) << 2 << 4;
    // Past what SQLite loads at all: it refuses the row, and the column is
    // found without the value ever being held.
    QTest::newRow("valor de 3 MB")
        << "INSERT INTO Nucleos (NucleoID, NucleoNombre, NucleoImg350) VALUES (9, 'n', hex(randomblob(1500000)));"
        << "Nucleos" << ValorLargo(QStringLiteral("NucleoImg350"), 3, QStringLiteral("Nucleos")) << 2 << 2;
    QTest::newRow("valor de 3 MB en una tabla sin rowid")
        << "ALTER TABLE Nucleos RENAME TO Viejos;"
           "CREATE TABLE Nucleos (NucleoID INTEGER PRIMARY KEY, NucleoNombre TEXT, NucleoImg350 TEXT) WITHOUT ROWID;"
           "INSERT INTO Nucleos SELECT NucleoID, NucleoNombre, NucleoImg350 FROM Viejos;"
           "INSERT INTO Nucleos VALUES (1, hex(randomblob(1500000)), 'n1');"
        << "Nucleos" << ValorLargo(QStringLiteral("NucleoNombre"), 1, QStringLiteral("Nucleos")) << 0 << 2;
    // Five texts of 14,000 bytes: each within its bound, the row not.
    QTest::newRow("fila de 70 000 bytes")
        << "UPDATE UnidadesCartograficas SET Simbolo = printf('%.*c', 14000, 's'), Paisaje = printf('%.*c', 14000, "
           "'p'), Suelo = printf('%.*c', 14000, 'u'), Posicion = printf('%.*c', 14000, 'o'), Limitantes = "
           "printf('%.*c', 14000, 'l') WHERE ID = 6;"
        << "UnidadesCartograficas"
        << QStringLiteral("La fila 2 de la tabla UnidadesCartograficas de %1 ocupa más de 65536 bytes: ninguna fila "
                          "de núcleos es tan larga.")
               .arg(kArchivo)
        << 1 << 4;
    // The catalogue, measured before SQLite parses it, in files of the
    // smallest and the largest page, where it spans several levels of pages.
    QTest::newRow("catálogo en el límite") << Vistas(vistas) << "Nucleos"
                                           << "" << 2 << 12;
    QTest::newRow("catálogo en el límite, páginas de 512 bytes")
        << "PRAGMA page_size = 512; VACUUM;" + Vistas(vistas) << "Nucleos"
        << "" << 2 << 12;
    QTest::newRow("catálogo en el límite, páginas de 64 KiB")
        << "PRAGMA page_size = 65536; VACUUM;" + Vistas(vistas) << "Nucleos"
        << "" << 2 << 12;
    QTest::newRow("una vista de más")
        << Vistas(vistas + 1) << "Nucleos"
        << QStringLiteral("%1 no es una base de datos de núcleos: define más de 10000 tablas, vistas e índices.")
               .arg(kArchivo)
        << 0 << 1;
    QTest::newRow("definición de más de 1 MiB")
        << "PRAGMA writable_schema = ON; INSERT INTO sqlite_master VALUES ('view', 'v', 'v', 0, 'CREATE VIEW v AS "
           "SELECT ''' || printf('%.*c', 1100000, 'x') || ''' AS t'); PRAGMA writable_schema = OFF;"
        << "Nucleos"
        << QStringLiteral("%1 no es una base de datos de núcleos: las definiciones de sus tablas, vistas e índices "
                          "ocupan más de 1048576 bytes.")
               .arg(kArchivo)
        << 0 << 1;
    // The header asks for a page cache of four gigabytes, and every row keeps
    // 150 KB before the columns read, which SQLite walks through: 30 MB of
    // pages pass through the cache.
    QTest::newRow("caché que pide el encabezado")
        << "PRAGMA default_cache_size = 1000000;"
           "CREATE TABLE Ordenada (Relleno TEXT, NucleoID INTEGER PRIMARY KEY, NucleoNombre TEXT, NucleoImg350 TEXT);"
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
           "INSERT INTO Ordenada SELECT printf('%.*c', 150000, 'r'), i, 'Núcleo ' || i, 'n350' FROM n;"
        << "Ordenada"
        << "" << 200 << 4;
}

void TstLectorSqlite::limites()
{
    QFETCH(QString, guion);
    QFETCH(QString, tabla);
    QFETCH(QString, mensaje);
    QFETCH(int, filas);
    QFETCH(int, memoriaMiB);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("nucleos.mdb"));
    try {
        store::EjecutarGuion(ruta, EsquemaNucleos() + DatosNucleos() + guion);
    } catch (const store::ErrorBD &e) {
        QFAIL(qPrintable(e.texto()));
    }
    store::ControlLectura control;
    control.nombre = kArchivo;
    const QStringList columnas = tabla == QLatin1String("UnidadesCartograficas") ? kUnidades : kNucleos;

    const sqlite3_int64 antes = sqlite3_memory_used();
    sqlite3_memory_highwater(1);
    int leidas = 0;
    QString error;
    try {
        store::AbrirLectorNucleos(ruta, control)->recorrerTabla(tabla, columnas, [&](const QVariantList &fila) {
            QCOMPARE(fila.size(), columnas.size());
            ++leidas;
        });
    } catch (const store::ErrorBD &e) {
        error = e.texto();
    }
    const double tomadaMiB = double(sqlite3_memory_highwater(0) - antes) / (1 << 20);
    QCOMPARE(error, mensaje);
    QCOMPARE(leidas, filas);
    QVERIFY2(tomadaMiB < memoriaMiB, qPrintable(QString::number(tomadaMiB)));
}

QTEST_MAIN(TstLectorSqlite)
#include "tst_lectorsqlite.moc"
