// The reader of nuclei databases on its own: Access files through the
// reader program and in this process, damaged ones, what goes through the
// pipe, and the bounds that end a reader a damaged file sends astray.
#include "ArchivoNucleosPrueba.h"
#include "store/Error.h"
#include "store/LectorMdb.h"
#include "store/LectorNucleos.h"
#include "store/NumerosEnArchivos.h"

#include <QSet>
#include <QtTest>
#include <csignal>
#include <cstdio>

namespace {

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

// Every row of a table, read whole.
QList<QVariantList> LeerTabla(store::LectorNucleos &lector, const QString &tabla, const QStringList &columnas)
{
    QList<QVariantList> filas;
    lector.recorrerTabla(tabla, columnas, [&filas](const QVariantList &fila) { filas.append(fila); });
    return filas;
}

// The reader's names of the Nucleos table's columns.
const QStringList kColumnasNucleos
    = { QStringLiteral("NucleoID"), QStringLiteral("NucleoNombre"), QStringLiteral("NucleoImg350") };

// A Nucleos row as the reader program sends it.
QByteArray FilaNucleos(const QByteArray &id, const QByteArray &nombre)
{
    using store::lector::ClaseValor;
    QByteArray registro;
    store::lector::AgregarFila(
        registro, { { ClaseValor::Entero, id }, { ClaseValor::Texto, nombre }, { ClaseValor::Nulo, {} } });
    return registro;
}

// Whether the process is gone: ended, or ended and not yet reaped by its
// new parent (a container's first process may never reap it).
bool ProcesoTerminado(qint64 pid)
{
    QFile estado(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!estado.open(QIODevice::ReadOnly))
        return true;
    const QByteArray linea = estado.readAll();
    const qsizetype fin = linea.lastIndexOf(')');
    return fin < 0 || linea.mid(fin + 2, 1) == "Z";
}

// The environment variable under which this program, started again by
// lectorMuereConElPrograma, runs a reading that never ends until it is killed.
constexpr char kLecturaSinFin[] = "SURCADOR_PRUEBA_LECTURA_SIN_FIN";

} // namespace

class TstLectorNucleos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void accessComoMdbExportEnLocaleDeComa_data();
    void accessComoMdbExportEnLocaleDeComa();
    void tuberiaEnFormaCEnLocaleDeComa();
    void formatoPorCabecera_data();
    void formatoPorCabecera();
    void accessIlegibleSeInforma_data();
    void accessIlegibleSeInforma();
    void accessNumeroQueNoEsNumero_data();
    void accessNumeroQueNoEsNumero();
    void lectorDesbocadoSeDetiene_data();
    void lectorDesbocadoSeDetiene();
    void lectorConMemoriaLimitada();
    void lectorMuereConElPrograma();

private:
    QTemporaryDir m_locales;
};

void TstLectorNucleos::initTestCase()
{
    if (const QString lector = qEnvironmentVariable(kLecturaSinFin); !lector.isEmpty()) {
        // This program, started by lectorMuereConElPrograma: read until killed.
        QTemporaryDir dir;
        store::ControlLectura control;
        control.programa = lector;
        control.sinAvanceMs = 600000;
        control.plazoBaseMs = 600000;
        try {
            store::AbrirLectorNucleos(ArchivoJet(dir.path()), control)
                ->recorrerTabla(QStringLiteral("Nucleos"), kColumnasNucleos, [](const QVariantList &) {});
        } catch (...) {
        }
        std::_Exit(3);
    }
    QVERIFY2(PonerLocaleDeComa(m_locales.path()), "no se pudo poner en vigor es_AR.UTF-8");
    // The tests mean something only if printf itself writes a decimal comma.
    char texto[16];
    std::snprintf(texto, sizeof texto, "%.2f", 0.5);
    QCOMPARE(QByteArray(texto), QByteArray("0,50"));
}

void TstLectorNucleos::accessComoMdbExportEnLocaleDeComa_data()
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

void TstLectorNucleos::accessComoMdbExportEnLocaleDeComa()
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

void TstLectorNucleos::tuberiaEnFormaCEnLocaleDeComa()
{
    // The reader program as the import starts it, under the desktop's
    // decimal-comma locale (inherited from this process): its numbers go
    // through the pipe in the C form, and nothing else reaches the import.
    QProcess lector;
    lector.start(store::ProgramaLectorMdb(),
        { DatoReal(QStringLiteral("nwind.mdb")), QStringLiteral("Order Details"), QStringLiteral("UnitPrice"),
            QStringLiteral("Discount") });
    QVERIFY(lector.waitForFinished(30000));
    QCOMPARE(lector.exitCode(), 0);
    store::lector::LectorRegistros registros;
    registros.agregar(lector.readAllStandardOutput());
    store::lector::TipoRegistro tipo;
    QByteArray contenido;
    store::lector::Crudos valores;
    QSet<QByteArray> descuentos;
    int filas = 0;
    while (
        registros.siguiente(tipo, contenido, QStringLiteral("dañado")) && tipo == store::lector::TipoRegistro::Fila) {
        QVERIFY(store::lector::DecodificarFila(contenido, 2, valores));
        for (const store::lector::ValorCrudo &v : valores) {
            QCOMPARE(int(v.clase), int(store::lector::ClaseValor::Real));
            QVERIFY2(store::RealDeArchivo(QString::fromLatin1(v.texto)), v.texto.toByteArray().constData());
        }
        descuentos.insert(valores[1].texto.toByteArray());
        ++filas;
    }
    QCOMPARE(int(tipo), int(store::lector::TipoRegistro::Fin));
    QCOMPARE(filas, 2155);
    QVERIFY(descuentos.contains("0.15000001"));
    QVERIFY(descuentos.contains("0.050000001"));
}

void TstLectorNucleos::formatoPorCabecera_data()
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

void TstLectorNucleos::formatoPorCabecera()
{
    QFETCH(QByteArray, cabecera);
    QFETCH(int, formato);
    QCOMPARE(int(store::DetectarFormatoNucleos(cabecera)), formato);
}

void TstLectorNucleos::accessIlegibleSeInforma_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("fragmento"); // of the error's text, both readers

    // Nothing here writes Access files: a file that only bears the Jet
    // signature goes to the Access reader, which must say it cannot read it.
    QTest::newRow("solo la firma de Jet") << BytesJet() << "Nucleos"
                                          << "dañado.mdb";
    // One byte of the table definition page changed: the column list that
    // libmdb then leaves unread must not be read through.
    QTest::newRow("definición de columnas dañada")
        << DatoRealCambiado(QStringLiteral("DateTestDatabase.mdb"), { { 0x12034, QByteArray(1, '\x08') } })
        << "DateTest"
        << "No se pudieron leer las columnas de la tabla DateTest de dañado.mdb: el archivo parece dañado.";
    // One byte of the catalogue changed: libmdb writes blank lines, or a hex
    // dump of the row it cannot place, to standard output before it finds
    // no such table. What the user reads is that, not a broken reading.
    const QString sinTabla = QStringLiteral("La tabla Nucleos no está en dañado.mdb.");
    QTest::newRow("catálogo dañado, con líneas en blanco de libmdb (Jet 4)")
        << DatoRealCambiado(QStringLiteral("DateTestDatabase.mdb"), { { 0x2158, QByteArray(1, '\x04') } }) << "Nucleos"
        << sinTabla;
    QTest::newRow("catálogo dañado, con un volcado de libmdb (Jet 3)") << DatoRealCambiado(QStringLiteral("nwind.mdb"),
        { { 0xb2f2, QByteArray(1, '\x10') } }) << "Nucleos" << sinTabla;
}

void TstLectorNucleos::accessIlegibleSeInforma()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, tabla);
    QFETCH(QString, fragmento);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("dañado.mdb"));
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    for (const bool directo : { false, true }) {
        try {
            const auto lector = directo ? store::AbrirLectorMdbDirecto(ruta) : store::AbrirLectorNucleos(ruta);
            LeerTabla(*lector, tabla, { QStringLiteral("IDCol"), QStringLiteral("NucleoID") });
            QFAIL("a damaged file should not be read");
        } catch (const store::ErrorBD &e) {
            QVERIFY2(e.texto().contains(fragmento), qPrintable(e.texto()));
        }
    }
}

void TstLectorNucleos::accessNumeroQueNoEsNumero_data()
{
    QTest::addColumn<QByteArray>("single"); // little-endian IEEE bytes
    QTest::addColumn<QString>("texto");
    QTest::newRow("NaN") << QByteArray("\x00\x00\xc0\x7f", 4) << "nan";
    QTest::newRow("infinito") << QByteArray("\x00\x00\x80\x7f", 4) << "inf";
    QTest::newRow("menos infinito") << QByteArray("\x00\x00\x80\xff", 4) << "-inf";
}

void TstLectorNucleos::accessNumeroQueNoEsNumero()
{
    QFETCH(QByteArray, single);
    QFETCH(QString, texto);
    const QStringList columnas = { QStringLiteral("OrderID"), QStringLiteral("ProductID"), QStringLiteral("Discount") };
    // The first row whose discount is 0.15, which becomes the value of the case.
    const auto original = store::AbrirLectorMdbDirecto(DatoReal(QStringLiteral("nwind.mdb")));
    const QList<QVariantList> filas = LeerTabla(*original, QStringLiteral("Order Details"), columnas);
    qsizetype fila = 0;
    while (fila < filas.size() && filas[fila][2].toDouble() != 0.15000001)
        ++fila;
    QVERIFY(fila < filas.size());

    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("nwind-dañado.mdb"));
    QByteArray bytes = DatoRealCambiado(QStringLiteral("nwind.mdb"));
    bytes.replace(QByteArray("\x9a\x99\x19\x3e", 4), single);
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const QString esperado = QStringLiteral("El valor \"%1\" de la columna Discount en la fila %2 de la tabla Order "
                                            "Details de nwind-dañado.mdb no es un número.")
                                 .arg(texto)
                                 .arg(fila + 1);
    for (const bool directo : { false, true }) {
        try {
            const auto lector = directo ? store::AbrirLectorMdbDirecto(ruta) : store::AbrirLectorNucleos(ruta);
            LeerTabla(*lector, QStringLiteral("Order Details"), columnas);
            QFAIL("a number that is none should be refused");
        } catch (const store::ErrorBD &e) {
            QCOMPARE(e.texto(), esperado);
        }
    }
}

void TstLectorNucleos::lectorDesbocadoSeDetiene_data()
{
    QTest::addColumn<QByteArray>("salida");
    QTest::addColumn<QString>("despues");
    QTest::addColumn<int>("sinAvanceMs");
    QTest::addColumn<int>("plazoBaseMs");
    QTest::addColumn<QString>("fragmento");

    QByteArray muchas;
    for (int i = 0; i < 512; ++i)
        muchas += FilaNucleos("7", "Sur");
    QByteArray fin;
    store::lector::AgregarRegistro(fin, store::lector::TipoRegistro::Fin, {});

    QTest::newRow("callado") << QByteArray() << "exec sleep 60" << 300 << 60000
                             << QStringLiteral("no avanzó en %1 segundos").arg(QLocale().toString(0.3));
    // A record begun and then one byte every 0.2 s: never silent for long,
    // never done. It gives up after ten seconds, long after the bound.
    QTest::newRow("goteo") << QByteArray("\x01\xff\xff\xff\x00", 5)
                           << "for i in $(seq 50); do printf x; sleep 0.2; done" << 60000 << 1500
                           << QStringLiteral("no terminó en %1 segundos").arg(QLocale().toString(1.5));
    // Rows without end: more than a file of 8 KiB can hold.
    QTest::newRow("inundación") << muchas << "while :; do cat \"$DATOS\"; done" << 60000 << 60000
                                << "no termina: da más filas de las que el archivo puede guardar";
    QTest::newRow("registro enorme") << QByteArray("\x01\xff\xff\xff\x7f", 5) << "exec sleep 60" << 60000 << 60000
                                     << "se interrumpió";
    QTest::newRow("clase desconocida") << QByteArray("\x09\x00\x00\x00\x00", 5) << "exec sleep 60" << 60000 << 60000
                                       << "se interrumpió";
    QByteArray corta; // two values, where the table asked has three columns
    store::lector::AgregarFila(
        corta, { { store::lector::ClaseValor::Entero, "7" }, { store::lector::ClaseValor::Texto, "Sur" } });
    QTest::newRow("fila de otra tabla") << corta << "exec sleep 60" << 60000 << 60000 << "se interrumpió";
    QTest::newRow("termina sin su fin") << FilaNucleos("7", "Sur") << "exit 0" << 60000 << 60000 << "se interrumpió";
    QTest::newRow("se cae") << FilaNucleos("7", "Sur") << "kill -SEGV $$" << 60000 << 60000
                            << "se detuvo de forma anormal";
    QTest::newRow("número que no es tal") << FilaNucleos("1e999", "Sur") + fin << "exit 0" << 60000 << 60000
                                          << "El valor \"1e999\" de la columna NucleoID en la fila 1 de la tabla "
                                             "Nucleos de nucleos.mdb del archivo prueba.dat no es un número entero.";
}

void TstLectorNucleos::lectorDesbocadoSeDetiene()
{
    QFETCH(QByteArray, salida);
    QFETCH(QString, despues);
    QFETCH(int, sinAvanceMs);
    QFETCH(int, plazoBaseMs);
    QFETCH(QString, fragmento);
    QTemporaryDir dir;
    store::ControlLectura control;
    control.programa = LectorDePrueba(dir, salida, despues);
    control.sinAvanceMs = sinAvanceMs;
    control.plazoBaseMs = plazoBaseMs;
    control.plazoPorMiBMs = 0;
    control.nombre = QStringLiteral("nucleos.mdb del archivo prueba.dat");
    qint64 filas = 0;
    QElapsedTimer reloj;
    reloj.start();
    try {
        store::AbrirLectorNucleos(ArchivoJet(dir.path()), control)
            ->recorrerTabla(QStringLiteral("Nucleos"), kColumnasNucleos, [&filas](const QVariantList &fila) {
                QCOMPARE(fila, (QVariantList { 7, QStringLiteral("Sur"), QVariant() }));
                ++filas;
            });
        QFAIL("the reading should have failed");
    } catch (const store::ErrorBD &e) {
        QVERIFY2(e.texto().contains(fragmento), qPrintable(e.texto()));
        QVERIFY2(e.texto().contains(control.nombre), qPrintable(e.texto()));
    }
    QVERIFY2(reloj.elapsed() < 8000, qPrintable(QString::number(reloj.elapsed())));
    QVERIFY(filas <= 8192 / 2);
}

void TstLectorNucleos::lectorConMemoriaLimitada()
{
    if (store::MemoriaMaximaLector() == 0)
        QSKIP("a build with AddressSanitizer puts no cap on the reader");
    QTemporaryDir dir;
    const QString limites = dir.filePath(QStringLiteral("limites.txt"));
    store::ControlLectura control;
    control.programa = LectorDePrueba(dir, {}, QStringLiteral("{ ulimit -v; ulimit -c; } > '%1'").arg(limites));
    try {
        store::AbrirLectorNucleos(ArchivoJet(dir.path()), control)
            ->recorrerTabla(QStringLiteral("Nucleos"), kColumnasNucleos, [](const QVariantList &) {});
    } catch (const store::ErrorBD &) {
        // The stand-in sends no rows; only the limits it ran under matter here.
    }
    QFile f(limites);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Address space in KiB, then core files: none.
    QCOMPARE(QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
        (QStringList { QString::number(store::MemoriaMaximaLector() / 1024), QStringLiteral("0") }));
}

void TstLectorNucleos::lectorMuereConElPrograma()
{
    // This very program, started again, reads through a reader that tells
    // its process number and waits; ending it hard must end the reader too.
    QTemporaryDir dir;
    const QString pid = dir.filePath(QStringLiteral("pid"));
    const QString lector
        = LectorDePrueba(dir, {}, QStringLiteral("echo $$ > '%1.tmp'; mv '%1.tmp' '%1'; exec sleep 120").arg(pid));
    QProcess programa;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QLatin1String(kLecturaSinFin), lector);
    programa.setProcessEnvironment(entorno);
    programa.start(QCoreApplication::applicationFilePath(), { QStringLiteral("formatoPorCabecera") });
    QVERIFY(programa.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pid), 20000);
    QFile f(pid);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const qint64 proceso = f.readAll().trimmed().toLongLong();
    QVERIFY(proceso > 0);
    QVERIFY(!ProcesoTerminado(proceso));

    programa.kill();
    QVERIFY(programa.waitForFinished());
    QTRY_VERIFY_WITH_TIMEOUT(ProcesoTerminado(proceso), 5000);
}

QTEST_MAIN(TstLectorNucleos)
#include "tst_lectornucleos.moc"
