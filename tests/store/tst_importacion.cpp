#include "ArchivoNucleosPrueba.h"
#include "Fixture.h"
#include "store/Consulta.h"
#include "store/Error.h"
#include "store/ImportacionNucleos.h"
#include "store/LectorNucleos.h"

#include <QtTest>
#include <clocale>
#include <cstdio>

using Instantanea_t = QList<QPair<QString, QList<QVariantList>>>;

namespace {

// User data that the import must leave alone.
const QString kDatosDelUsuario = QStringLiteral(R"sql(
INSERT INTO Analisis (AnalisisID, AnalisisNombre, AnalisisObservaciones) VALUES (4, 'Lote 1', 'obs');
INSERT INTO Escenarios (EscenarioID, EscenarioAnalisisID, EscenarioNombre, EscenarioNucleoID, EscenarioFechaSiembra)
  VALUES (9, 4, 'Escenario 1', 7, '15/06');
UPDATE Estado SET AnalisisId = 4, PrecioTrigo = 180.5, RegionId = 2;
INSERT INTO Fertilizantes (Nombre, PorcentajeNitrogeno, Costo) VALUES ('Urea prueba', 46, 650);
)sql");

QString Columnas(const store::TablaImportada &tabla)
{
    QStringList nombres;
    for (const store::ColumnaImportada &c : tabla.columnas)
        nombres.append(c.nombre);
    return nombres.join(QStringLiteral(", "));
}

struct Resultado {
    int pasos = 0;
    int filas = 0;
};

QString DatoReal(const QString &nombre);

// The whole import as the window runs it: extract, open, copy.
Resultado Importar(BaseDePrueba &base, const QString &dat)
{
    Resultado r;
    store::AvanceImportacion avance;
    avance.paso = [&r] { ++r.pasos; };
    avance.fila = [&r] { ++r.filas; };
    store::ImportarNucleos(base.db, dat, base.carpeta(), avance);
    return r;
}

// What an import left beside the store under a nuclei name.
QStringList Sobrantes(const BaseDePrueba &base)
{
    return QDir(base.carpeta()).entryList({ QStringLiteral("nucleos*") }, QDir::Files | QDir::Hidden);
}

// A reader program that never answers, as libmdb on some damaged files.
QString LectorColgado(const QTemporaryDir &dir)
{
    const QString ruta = dir.filePath(QStringLiteral("lector-colgado"));
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("#!/bin/sh\nexec sleep 60\n");
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
    return ruta;
}

// A nuclei archive holding an Access file (the real Northwind one, which has
// none of the six tables but is read by the reader program all the same).
QString DatAccess(const QTemporaryDir &dir)
{
    QFile mdb(DatoReal(QStringLiteral("nwind.mdb")));
    mdb.open(QIODevice::ReadOnly);
    const QString dat = dir.filePath(QStringLiteral("access.dat"));
    ZipDePrueba(dat, { { QStringLiteral("nucleos.mdb"), mdb.readAll() } });
    return dat;
}

// Every row of a table, read whole.
QList<QVariantList> LeerTabla(store::LectorNucleos &lector, const QString &tabla, const QStringList &columnas)
{
    QList<QVariantList> filas;
    lector.recorrerTabla(tabla, columnas, [&filas](const QVariantList &fila) { filas.append(fila); });
    return filas;
}

// The Access files that Microsoft Access wrote, kept beside this test.
QString DatoReal(const QString &nombre)
{
    return QStringLiteral(SURCADOR_TESTS_DIR "/store/datos/") + nombre;
}

// Puts a decimal-comma locale in force for the whole process, as a desktop
// set to Spanish (Argentina) does; the reader processes it starts inherit it.
// A machine without that locale gets it made into a temporary folder.
bool PonerLocaleDeComa(const QString &carpetaTemporal)
{
    qputenv("LC_ALL", "es_AR.UTF-8");
    if (std::setlocale(LC_ALL, "es_AR.UTF-8"))
        return true;
    QProcess::execute(QStringLiteral("localedef"),
        { QStringLiteral("-i"), QStringLiteral("es_AR"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
            carpetaTemporal + QStringLiteral("/es_AR.UTF-8") });
    qputenv("LOCPATH", QFile::encodeName(carpetaTemporal));
    return std::setlocale(LC_ALL, "es_AR.UTF-8") != nullptr;
}

// The rows of mdb-export's CSV: "," between fields, text between double
// quotes with "" for one, a line break inside quotes belonging to the text.
QList<QStringList> LeerCsv(const QString &texto)
{
    QList<QStringList> filas;
    QStringList fila;
    QString campo;
    bool entreComillas = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (entreComillas) {
            if (c == u'"' && i + 1 < texto.size() && texto[i + 1] == u'"') {
                campo += c;
                ++i;
            } else if (c == u'"') {
                entreComillas = false;
            } else {
                campo += c;
            }
        } else if (c == u'"') {
            entreComillas = true;
        } else if (c == u',') {
            fila.append(campo);
            campo.clear();
        } else if (c == u'\n') {
            fila.append(campo);
            filas.append(fila);
            fila.clear();
            campo.clear();
        } else if (c != u'\r') {
            campo += c;
        }
    }
    if (!campo.isEmpty() || !fila.isEmpty()) {
        fila.append(campo);
        filas.append(fila);
    }
    return filas;
}

} // namespace

class TstImportacion : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void accessComoMdbExportEnLocaleDeComa_data();
    void accessComoMdbExportEnLocaleDeComa();
    void accessSinLasTablasDeNucleosSeRechaza();
    void reemplazaLasSeisTablasYNadaMas();
    void tablaVaciaEnElArchivo();
    void miembroEnUnaCarpetaDelArchivo();
    void soloSeExtraeNucleosMdb();
    void archivoQueNoSirveNoTocaNada_data();
    void archivoQueNoSirveNoTocaNada();
    void formatoPorCabecera_data();
    void formatoPorCabecera();
    void accessIlegibleSeInforma();
    void lectorQueNoAvanzaSeDetiene();
    void cancelarNoCambiaNada_data();
    void cancelarNoCambiaNada();

private:
    QTemporaryDir m_locales;
};

void TstImportacion::initTestCase()
{
    QVERIFY2(PonerLocaleDeComa(m_locales.path()), "no se pudo poner en vigor es_AR.UTF-8");
    // The test means something only if printf itself writes a decimal comma.
    char texto[16];
    std::snprintf(texto, sizeof texto, "%.2f", 0.5);
    QCOMPARE(QByteArray(texto), QByteArray("0,50"));
}

void TstImportacion::accessComoMdbExportEnLocaleDeComa_data()
{
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("esperado"); // a value that the export must hold
    // Single, Currency and Double values, a name outside ASCII, dates, Jet 3 and Jet 4.
    QTest::newRow("Order Details") << "nwind.mdb"
                                   << "Order Details"
                                   << "0.15000001";
    // The same table with a few discounts changed to values whose decimal
    // comma reads like a group separator: "1,125" and "-0,045".
    QTest::newRow("Order Details con 1.125 y -0.045") << "nwind-cambiado.mdb"
                                                      << "Order Details"
                                                      << "1.125";
    QTest::newRow("Products") << "nwind.mdb"
                              << "Products"
                              << "";
    QTest::newRow("Umsätze") << "nwind.mdb"
                             << "Umsätze"
                             << "";
    QTest::newRow("Orders") << "nwind.mdb"
                            << "Orders"
                            << "";
    QTest::newRow("DateTest (Jet 4)") << "DateTestDatabase.mdb"
                                      << "DateTest"
                                      << "";
}

void TstImportacion::accessComoMdbExportEnLocaleDeComa()
{
    QFETCH(QString, archivo);
    QFETCH(QString, tabla);
    QFETCH(QString, esperado);
    QString ruta = DatoReal(archivo);
    QTemporaryDir dir;
    if (archivo == QLatin1String("nwind-cambiado.mdb")) {
        // Jet 3 pages carry no checksum: the Single values 0.15 and 0.05
        // (little-endian IEEE bytes) become 1.125 and -0.045 wherever they lie.
        QFile original(DatoReal(QStringLiteral("nwind.mdb")));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QByteArray bytes = original.readAll();
        bytes.replace(QByteArray("\x9a\x99\x19\x3e", 4), QByteArray("\x00\x00\x90\x3f", 4));
        bytes.replace(QByteArray("\xcd\xcc\x4c\x3d", 4), QByteArray("\xec\x51\x38\xbd", 4));
        ruta = dir.filePath(archivo);
        QFile cambiado(ruta);
        QVERIFY(cambiado.open(QIODevice::WriteOnly));
        cambiado.write(bytes);
    }

    QProcess exportar;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // C.UTF-8: numbers as in the C locale, and a table name outside ASCII still passes.
    entorno.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    exportar.setProcessEnvironment(entorno);
    exportar.start(QStringLiteral("mdb-export"), { ruta, tabla });
    QVERIFY2(exportar.waitForFinished(60000), "mdb-export no terminó");
    QCOMPARE(exportar.exitCode(), 0);
    const QByteArray salida = exportar.readAllStandardOutput();
    QVERIFY2(salida.contains(esperado.toUtf8()), qPrintable(esperado));
    const QList<QStringList> csv = LeerCsv(QString::fromUtf8(salida));
    QVERIFY(csv.size() > 1);
    const QStringList columnas = csv.first();

    // The reader program that the import starts, and the reader it runs, in this very process.
    const std::unique_ptr<store::LectorNucleos> lectores[]
        = { store::AbrirLectorNucleos(ruta), store::AbrirLectorMdbDirecto(ruta) };
    int numeros = 0;
    for (const auto &lector : lectores) {
        const QList<QVariantList> filas = LeerTabla(*lector, tabla, columnas);
        QCOMPARE(filas.size(), csv.size() - 1);
        for (qsizetype f = 0; f < filas.size(); ++f) {
            const QStringList &esperada = csv[f + 1];
            QCOMPARE(esperada.size(), columnas.size());
            for (qsizetype c = 0; c < columnas.size(); ++c) {
                const QVariant &valor = filas[f][c];
                const QString donde = QStringLiteral("%1, fila %2, %3").arg(tabla).arg(f + 1).arg(columnas[c]);
                const int tipo = valor.typeId();
                if (tipo == QMetaType::Double || tipo == QMetaType::LongLong) {
                    bool ok = false;
                    const double d = QLocale::c().toDouble(esperada[c], &ok);
                    QVERIFY2(ok, qPrintable(donde));
                    QVERIFY2(valor.toDouble() == d,
                        qPrintable(donde + QStringLiteral(": %1 en vez de %2").arg(valor.toString(), esperada[c])));
                    ++numeros;
                } else if (valor.isNull()) {
                    QVERIFY2(esperada[c].isEmpty(), qPrintable(donde));
                } else {
                    QVERIFY2(valor.toString() == esperada[c],
                        qPrintable(
                            donde + QStringLiteral(": \"%1\" en vez de \"%2\"").arg(valor.toString(), esperada[c])));
                }
            }
        }
    }
    QVERIFY(numeros > 0);
}

void TstImportacion::accessSinLasTablasDeNucleosSeRechaza()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra, kDatosDelUsuario);
    const Instantanea_t antes = Instantanea(base.db);
    QTemporaryDir origen;
    QFile mdb(DatoReal(QStringLiteral("nwind.mdb")));
    QVERIFY(mdb.open(QIODevice::ReadOnly));
    const QString dat = origen.filePath(QStringLiteral("nwind.dat"));
    QVERIFY(ZipDePrueba(dat, { { QStringLiteral("nucleos.mdb"), mdb.readAll() } }));
    try {
        Importar(base, dat);
        QFAIL("the import should have failed");
    } catch (const store::ErrorBD &e) {
        QVERIFY2(e.texto().contains(QStringLiteral("La tabla Nucleos no está")), qPrintable(e.texto()));
    }
    QVERIFY(Instantanea(base.db) == antes);
}

void TstImportacion::reemplazaLasSeisTablasYNadaMas()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra, kDatosDelUsuario);
    QVERIFY(base.db.escalar(QStringLiteral("SELECT count(*) FROM Curvas WHERE curvafechasiembra <> ''")).toInt() > 0);
    const Instantanea_t antes = Instantanea(base.db);
    QTemporaryDir origen;
    const QString dat = DatDePrueba(origen.path());

    const Resultado r = Importar(base, dat);

    QCOMPARE(r.pasos, 12);
    QCOMPARE(r.filas, 2 + 3 + 3 + 3 + 2 + 2);
    const auto esperadas = FilasEsperadas();
    QCOMPARE(store::TablasNucleos().size(), esperadas.size());
    for (int i = 0; i < esperadas.size(); ++i) {
        const store::TablaImportada &tabla = store::TablasNucleos()[i];
        QCOMPARE(tabla.nombre, esperadas[i].first);
        QCOMPARE(FilasDe(base.db, tabla.nombre, Columnas(tabla)), esperadas[i].second);
    }
    // NULLs arrive as 0 and as the empty text, not as NULL.
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT count(*) FROM Nucleos WHERE NucleoImg350 IS NULL")).toInt(), 0);
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT count(*) FROM Series WHERE SerieArena IS NULL OR SerieMO IS NULL"))
                 .toInt(),
        0);
    // The archive's sowing dates are not taken.
    QCOMPARE(
        base.db.escalar(QStringLiteral("SELECT count(*) FROM Curvas WHERE curvafechasiembra IS NOT NULL")).toInt(), 0);

    // Every other table holds what it held.
    QStringList seis;
    for (const store::TablaImportada &t : store::TablasNucleos())
        seis.append(t.nombre);
    const Instantanea_t despues = Instantanea(base.db);
    QCOMPARE(despues.size(), antes.size());
    for (int i = 0; i < antes.size(); ++i) {
        if (seis.contains(antes[i].first) || antes[i].first.startsWith(QLatin1String("sqlite_")))
            continue;
        QVERIFY2(despues[i].second == antes[i].second, qPrintable(antes[i].first));
    }
    QCOMPARE(base.estado.precioTrigo(), 180.5);
    // The extracted database is gone; the archive is where it was.
    QCOMPARE(Sobrantes(base), QStringList());
    QVERIFY(QFile::exists(dat));
}

void TstImportacion::tablaVaciaEnElArchivo()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra);
    QVERIFY(base.db.escalar(QStringLiteral("SELECT count(*) FROM UnidadesCartograficas")).toInt() > 0);
    QTemporaryDir origen;
    const Resultado r = Importar(
        base, DatDePrueba(origen.path(), DatosNucleos() + QStringLiteral("DELETE FROM UnidadesCartograficas;")));

    QCOMPARE(r.pasos, 12);
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT count(*) FROM UnidadesCartograficas")).toInt(), 0);
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT count(*) FROM Nucleos")).toInt(), 2);
}

void TstImportacion::miembroEnUnaCarpetaDelArchivo()
{
    BaseDePrueba base;
    QTemporaryDir origen;
    const QString dat = origen.filePath(QStringLiteral("otro nombre ñ.dat"));
    QVERIFY(ZipDePrueba(dat,
        { { QStringLiteral("LEAME.txt"), "hola" },
            { QStringLiteral("Datos\\NUCLEOS.MDB"), MdbDePrueba(origen.path(), EsquemaNucleos() + DatosNucleos()) } }));

    Importar(base, dat);

    QCOMPARE(FilasDe(base.db, QStringLiteral("Nucleos"), QStringLiteral("NucleoID")),
        (QList<QVariantList> { { 3 }, { 7 } }));
}

void TstImportacion::soloSeExtraeNucleosMdb()
{
    // A member that bears the store's own name must not replace it.
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra);
    QTemporaryDir origen;
    const QString dat = origen.filePath(QStringLiteral("nucleos.dat"));
    QVERIFY(ZipDePrueba(dat,
        { { QStringLiteral("surcador2.db"), "no es una base" },
            { QStringLiteral("nucleos.mdb"), MdbDePrueba(origen.path(), EsquemaNucleos() + DatosNucleos()) },
            { QStringLiteral("otro.txt"), "x" } }));

    Importar(base, dat);

    QVERIFY(!QFile::exists(base.carpeta() + QStringLiteral("otro.txt")));
    // Read the file as it lies now.
    base.db.desconectar();
    base.db.conectar();
    QVERIFY(base.db.escalar(QStringLiteral("SELECT count(*) FROM Regiones")).toInt() > 0);
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT count(*) FROM Nucleos")).toInt(), 2);
}

void TstImportacion::archivoQueNoSirveNoTocaNada_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("fragmento"); // of the error's text

    QTest::newRow("no es zip") << "nozip"
                               << "No se puede abrir el archivo";
    QTest::newRow("zip cortado") << "cortado"
                                 << "No se puede abrir el archivo";
    QTest::newRow("miembro dañado") << "crc"
                                    << "dañado";
    QTest::newRow("miembro que se expande mil veces") << "expande"
                                                      << "se expande más de 250 veces";
    QTest::newRow("Curvas es una vista recursiva") << "vista"
                                                   << "Curvas de nucleos.mdb del archivo nucleos.dat no es una tabla";
    QTest::newRow("sin nucleos.mdb") << "sinmiembro"
                                     << "no contiene la base de datos de núcleos nucleos.mdb";
    QTest::newRow("nucleos.mdb no es base") << "nobase"
                                            << "no es una base de datos de núcleos";
    QTest::newRow("falta una tabla") << "sintabla"
                                     << "La tabla Toposecuencias no está en nucleos.mdb";
    QTest::newRow("falta una columna") << "sincolumna"
                                       << "le falta la columna Limitantes";
    QTest::newRow("clave repetida en la última tabla") << "clave"
                                                       << "UnidadesCartograficas";
    QTest::newRow("texto en una columna de número") << "numero"
                                                    << "\"mucho\"";
    // A "," is no group separator: "1,125" is not 1125, and "12,5" no number either.
    QTest::newRow("coma en un número real") << "coma"
                                            << "\"1,125\"";
    QTest::newRow("coma decimal en un número real") << "comadecimal"
                                                    << "\"12,5\"";
}

void TstImportacion::archivoQueNoSirveNoTocaNada()
{
    QFETCH(QString, caso);
    QFETCH(QString, fragmento);
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra, kDatosDelUsuario);
    QTemporaryDir origen;
    // A nucleos.mdb left by an earlier version of the program must neither be
    // taken for the archive's nor be replaced or removed.
    const QByteArray viejo = MdbDePrueba(origen.path(), EsquemaNucleos() + DatosNucleos());
    {
        QFile f(base.carpeta() + QStringLiteral("nucleos.mdb"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(viejo);
    }
    const Instantanea_t antes = Instantanea(base.db);

    const QString dat = origen.filePath(QStringLiteral("nucleos.dat"));
    const QByteArray bueno = MdbDePrueba(origen.path(), EsquemaNucleos() + DatosNucleos());
    if (caso == QLatin1String("nozip")) {
        QFile f(dat);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("esto no es un archivo zip, aunque se llame .dat");
    } else if (caso == QLatin1String("cortado") || caso == QLatin1String("crc")) {
        QVERIFY(ZipDePrueba(dat, { { QStringLiteral("nucleos.mdb"), bueno } }));
        QFile f(dat);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        if (caso == QLatin1String("cortado")) {
            bytes.truncate(bytes.size() / 2);
        } else {
            const qsizetype medio = bytes.indexOf("nucleos.mdb") + 11 + 200;
            for (int i = 0; i < 64; ++i)
                bytes[medio + i] = char(bytes[medio + i] ^ 0x5a);
        }
        f.resize(0);
        f.write(bytes);
    } else if (caso == QLatin1String("expande")) {
        QByteArray bomba(16 << 20, '\0');
        bomba.replace(0, 16, QByteArray("SQLite format 3\0", 16));
        QVERIFY(ZipDePrueba(dat, { { QStringLiteral("nucleos.mdb"), bomba } }));
    } else if (caso == QLatin1String("sinmiembro")) {
        QVERIFY(ZipDePrueba(dat, { { QStringLiteral("nucleos.txt"), bueno } }));
    } else if (caso == QLatin1String("nobase")) {
        QVERIFY(ZipDePrueba(dat, { { QStringLiteral("nucleos.mdb"), QByteArray(4096, 'z') } }));
    } else {
        QString esquema = EsquemaNucleos();
        QString datos = DatosNucleos();
        if (caso == QLatin1String("sintabla")) {
            esquema.replace(QStringLiteral("TABLE Toposecuencias"), QStringLiteral("TABLE Toposec"));
            datos.replace(QStringLiteral("INTO Toposecuencias"), QStringLiteral("INTO Toposec"));
        } else if (caso == QLatin1String("sincolumna")) {
            esquema.replace(
                QStringLiteral("Posicion TEXT, Limitantes TEXT"), QStringLiteral("Posicion TEXT, Limites TEXT"));
        } else if (caso == QLatin1String("clave")) {
            // The archive's table has no key of its own: the store's refuses the repeated one,
            // after five tables have already been replaced.
            esquema.replace(QStringLiteral("UnidadesCartograficas (ID INTEGER PRIMARY KEY"),
                QStringLiteral("UnidadesCartograficas (ID INTEGER"));
            datos.replace(QStringLiteral("(6, 40, 'Pe2'"), QStringLiteral("(5, 40, 'Pe2'"));
        } else if (caso == QLatin1String("numero")) {
            datos.replace(QStringLiteral("'Peyrano', 12.5"), QStringLiteral("'Peyrano', 'mucho'"));
        } else if (caso == QLatin1String("vista")) {
            // A view that never ends: without a limit it fills the disk with temporary rows.
            esquema.replace(QStringLiteral("CREATE TABLE Curvas ("), QStringLiteral("CREATE TABLE CurvasReales ("));
            esquema += QStringLiteral(
                "CREATE VIEW Curvas AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                "SELECT i AS CurvaID, 'x' AS CurvaNucleo, 'x' AS CurvaCultivar, 'x' AS CurvaCondicionHidrica, "
                "'x' AS CurvaSerie, 'P80' AS CurvaCurva, 1.0 AS CurvaValorA, 2.0 AS CurvaValorB, 3.0 AS CurvaValorC "
                "FROM n ORDER BY i DESC;");
            datos.replace(QStringLiteral("INTO Curvas "), QStringLiteral("INTO CurvasReales "));
        } else if (caso == QLatin1String("coma")) {
            datos.replace(QStringLiteral("1500.5, 30.25"), QStringLiteral("1500.5, '1,125'"));
        } else if (caso == QLatin1String("comadecimal")) {
            datos.replace(QStringLiteral("'Peyrano', 12.5"), QStringLiteral("'Peyrano', '12,5'"));
        }
        QVERIFY(ZipDePrueba(dat, { { QStringLiteral("nucleos.mdb"), MdbDePrueba(origen.path(), esquema + datos) } }));
    }

    try {
        Importar(base, dat);
        QFAIL("the import should have failed");
    } catch (const store::ErrorBD &e) {
        QVERIFY2(e.texto().contains(fragmento), qPrintable(e.texto()));
    }
    QVERIFY(Instantanea(base.db) == antes);
    QCOMPARE(Sobrantes(base), QStringList { QStringLiteral("nucleos.mdb") });
    QFile dejado(base.carpeta() + QStringLiteral("nucleos.mdb"));
    QVERIFY(dejado.open(QIODevice::ReadOnly));
    QVERIFY(dejado.readAll() == viejo);
    QVERIFY(base.estado.isOpen());
    // The store takes changes again: no transaction was left open.
    base.estado.setPrecioTrigo(200);
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT PrecioTrigo FROM Estado")).toDouble(), 200.0);
}

void TstImportacion::formatoPorCabecera_data()
{
    QTest::addColumn<QByteArray>("cabecera");
    QTest::addColumn<int>("formato");
    const auto f = [](store::FormatoNucleos x) { return int(x); };
    QTest::newRow("sqlite") << QByteArray("SQLite format 3\0\x10\0", 19) << f(store::FormatoNucleos::Sqlite);
    QTest::newRow("jet 4") << QByteArray("\0\x01\0\0Standard Jet DB\0\x01\0\0\0", 24) << f(store::FormatoNucleos::Jet);
    QTest::newRow("ace") << QByteArray("\0\x01\0\0Standard ACE DB\0\x02\0\0\0", 24) << f(store::FormatoNucleos::Jet);
    QTest::newRow("sqlite sin su cero") << QByteArray("SQLite format 3x") << f(store::FormatoNucleos::Desconocido);
    QTest::newRow("zip") << QByteArray("PK\x03\x04\x14\0\0\0", 8) << f(store::FormatoNucleos::Desconocido);
    QTest::newRow("vacio") << QByteArray() << f(store::FormatoNucleos::Desconocido);
}

void TstImportacion::formatoPorCabecera()
{
    QFETCH(QByteArray, cabecera);
    QFETCH(int, formato);
    QCOMPARE(int(store::DetectarFormatoNucleos(cabecera)), formato);
}

void TstImportacion::accessIlegibleSeInforma()
{
    // Nothing here writes Access files: a file that only bears the Jet
    // signature goes to the Access reader, which must say it cannot read it.
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("nucleos.mdb"));
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QByteArray bytes(8192, '\0');
    bytes.replace(0, 19, QByteArray("\0\x01\0\0Standard Jet DB", 19));
    f.write(bytes);
    f.close();
    try {
        const auto lector = store::AbrirLectorNucleos(ruta);
        LeerTabla(*lector, QStringLiteral("Nucleos"), { QStringLiteral("NucleoID") });
        QFAIL("a file with no tables should not be read");
    } catch (const store::ErrorBD &e) {
        QVERIFY2(e.texto().contains(QStringLiteral("nucleos.mdb")), qPrintable(e.texto()));
    }
}

void TstImportacion::lectorQueNoAvanzaSeDetiene()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra, kDatosDelUsuario);
    const Instantanea_t antes = Instantanea(base.db);
    QTemporaryDir dir;
    store::ControlLectura control;
    control.programa = LectorColgado(dir);
    control.sinAvanceMs = 300;
    QElapsedTimer reloj;
    reloj.start();
    try {
        store::ImportarNucleos(base.db, DatAccess(dir), base.carpeta(), {}, control);
        QFAIL("the import should have failed");
    } catch (const store::ErrorBD &e) {
        QVERIFY2(e.texto().contains(QStringLiteral("no avanzó")), qPrintable(e.texto()));
        QVERIFY2(e.texto().contains(QStringLiteral("nucleos.mdb")), qPrintable(e.texto()));
    }
    QVERIFY(reloj.elapsed() < 20000);
    QVERIFY(Instantanea(base.db) == antes);
    QCOMPARE(Sobrantes(base), QStringList());
}

void TstImportacion::cancelarNoCambiaNada_data()
{
    QTest::addColumn<bool>("access");
    QTest::newRow("mientras el lector de Access lee") << true;
    QTest::newRow("copiadas ya las seis tablas") << false;
}

void TstImportacion::cancelarNoCambiaNada()
{
    QFETCH(bool, access);
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra, kDatosDelUsuario);
    const Instantanea_t antes = Instantanea(base.db);
    QTemporaryDir dir;
    store::ControlLectura control;
    control.programa = LectorColgado(dir);
    control.sinAvanceMs = 60000;
    int pasos = 0;
    int preguntas = 0;
    store::AvanceImportacion avance;
    avance.paso = [&] { ++pasos; };
    // Access: the user cancels while the reader hangs; SQLite: at the very last moment.
    avance.seguir = [&] { return access ? ++preguntas < 5 : pasos < 12; };
    QElapsedTimer reloj;
    reloj.start();
    const QString dat = access ? DatAccess(dir) : DatDePrueba(dir.path());
    QVERIFY_THROWS_EXCEPTION(
        store::ImportacionCancelada, store::ImportarNucleos(base.db, dat, base.carpeta(), avance, control));
    QVERIFY(reloj.elapsed() < 20000);
    // Access: the first table was emptied (inside the transaction) before its reader hung.
    QCOMPARE(pasos, access ? 1 : 12);
    QVERIFY(Instantanea(base.db) == antes);
    QCOMPARE(Sobrantes(base), QStringList());
    // The store takes changes again: no transaction was left open.
    base.estado.setPrecioTrigo(200);
    QCOMPARE(base.db.escalar(QStringLiteral("SELECT PrecioTrigo FROM Estado")).toDouble(), 200.0);
}

QTEST_MAIN(TstImportacion)
#include "tst_importacion.moc"
