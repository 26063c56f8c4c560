#pragma once

// Nuclei archives for the tests of the import: a nucleos.mdb made as an
// SQLite file from SQL text, zipped into a ".dat" file; the real Access files
// kept beside the tests; stand-ins for the Access reader program.

#include "store/Database.h"
#include "store/Guion.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <clocale>
#include <zip.h>

// The six tables as a nuclei database holds them, with a column and a table
// more than the import reads (they are ignored), and curves that do carry a
// sowing date (which the import does not copy).
inline QString EsquemaNucleos()
{
    return QStringLiteral(R"sql(
CREATE TABLE Nucleos (NucleoID INTEGER PRIMARY KEY, NucleoNombre TEXT, NucleoImg350 TEXT, NucleoNotas TEXT);
CREATE TABLE Series (SerieID INTEGER PRIMARY KEY, SerieCodigo INTEGER, SerieNombre TEXT, SerieClasificacion TEXT,
  SerieOrden INTEGER, SerieHorizonte TEXT, SerieProfundidad REAL, SerieArena REAL, SerieArcilla REAL,
  SerieLimo REAL, SeriePh REAL, SerieMO REAL);
CREATE TABLE Curvas (CurvaID INTEGER PRIMARY KEY, CurvaNucleo TEXT, CurvaCultivar TEXT,
  CurvaCondicionHidrica TEXT, CurvaSerie TEXT, CurvaCurva TEXT, CurvaValorA REAL, CurvaValorB REAL,
  CurvaValorC REAL, curvafechasiembra TEXT);
CREATE TABLE SeriesXToposecuencia (ID INTEGER PRIMARY KEY, ToposecuenciaID INTEGER, OrdenEnToposec INTEGER,
  SerieCodigo INTEGER);
CREATE TABLE Toposecuencias (ToposecuenciaID INTEGER PRIMARY KEY, ToposecuenciaNucleoID INTEGER,
  ToposecuenciaNombre TEXT, ToposecuenciaImg TEXT);
CREATE TABLE UnidadesCartograficas (ID INTEGER PRIMARY KEY, ToposecuenciaID INTEGER, Simbolo TEXT, Paisaje TEXT,
  Suelo TEXT, Porcentaje REAL, Posicion TEXT, Limitantes TEXT);
CREATE TABLE Otra (X INTEGER);
)sql");
}

// Rows stored out of key order (an SQLite table reads in key order, and so
// does the store's), NULLs, and a few values of a looser type than their
// column.
inline QString DatosNucleos()
{
    return QStringLiteral(R"sql(
INSERT INTO Nucleos VALUES (7, 'Núcleo Sur', 'sur350', 'x'), (3, 'Oeste', NULL, NULL);
INSERT INTO Series VALUES
  (100, 500, 'Ramallo', 'Argiudol vértico', 1, 'Ap', 18.5, 10, 25.25, 64.75, 6.1, 3.4),
  (101, 500, 'Ramallo', 'Argiudol vértico', '2', 'Bt', 2.6, NULL, 40, 50, 6.8, NULL),
  (90, 600, 'Peyrano', NULL, 1, 'A', '30.5', 20, 20, 60, 6, 2);
INSERT INTO Curvas VALUES
  (20, 'Núcleo Sur', 'Baguette', 'Húm.', 'Ramallo', 'P80', 1500.5, 30.25, -0.1, 'Temprana'),
  (21, 'Núcleo Sur', 'Baguette', 'Húm.', 'Ramallo', 'Prom.', 1200, 25, -0.08, 'Temprana'),
  (22, 'Núcleo Sur', 'Baguette', 'Húm.', 'Ramallo', 'P20', 900, 20, NULL, NULL);
INSERT INTO SeriesXToposecuencia VALUES (1, 40, 0, 500), (2, 40, 1, 600), (3, 41, 0, 600);
INSERT INTO Toposecuencias VALUES (40, 7, 'Loma', 'loma1'), (41, 3, 'Bajo', NULL);
INSERT INTO UnidadesCartograficas VALUES (5, 40, 'Ra1', 'Loma plana', 'Ramallo', 70, 'Loma', 'Ninguna'),
  (6, 40, 'Pe2', NULL, 'Peyrano', 12.5, 'Media loma', 'Drenaje');
INSERT INTO Otra VALUES (1);
)sql");
}

// The rows the six tables must hold after importing DatosNucleos(), in key
// order, each as the columns the import copies.
inline QList<QPair<QString, QList<QVariantList>>> FilasEsperadas()
{
    using L = QList<QVariantList>;
    const QString vacio;
    return {
        { QStringLiteral("Nucleos"),
            L { { 3, QStringLiteral("Oeste"), vacio },
                { 7, QStringLiteral("Núcleo Sur"), QStringLiteral("sur350") } } },
        { QStringLiteral("Series"),
            L { { 90, 600, QStringLiteral("Peyrano"), vacio, 1, QStringLiteral("A"), 30.5, 20.0, 20.0, 60.0, 6.0, 2.0 },
                { 100, 500, QStringLiteral("Ramallo"), QStringLiteral("Argiudol vértico"), 1, QStringLiteral("Ap"),
                    18.5, 10.0, 25.25, 64.75, 6.1, 3.4 },
                { 101, 500, QStringLiteral("Ramallo"), QStringLiteral("Argiudol vértico"), 2, QStringLiteral("Bt"), 2.6,
                    0.0, 40.0, 50.0, 6.8, 0.0 } } },
        { QStringLiteral("Curvas"),
            L { { 20, QStringLiteral("Núcleo Sur"), QStringLiteral("Baguette"), QStringLiteral("Húm."),
                    QStringLiteral("Ramallo"), QStringLiteral("P80"), 1500.5, 30.25, -0.1 },
                { 21, QStringLiteral("Núcleo Sur"), QStringLiteral("Baguette"), QStringLiteral("Húm."),
                    QStringLiteral("Ramallo"), QStringLiteral("Prom."), 1200.0, 25.0, -0.08 },
                { 22, QStringLiteral("Núcleo Sur"), QStringLiteral("Baguette"), QStringLiteral("Húm."),
                    QStringLiteral("Ramallo"), QStringLiteral("P20"), 900.0, 20.0, 0.0 } } },
        { QStringLiteral("SeriesXToposecuencia"), L { { 1, 40, 0, 500 }, { 2, 40, 1, 600 }, { 3, 41, 0, 600 } } },
        { QStringLiteral("Toposecuencias"),
            L { { 40, 7, QStringLiteral("Loma"), QStringLiteral("loma1") },
                { 41, 3, QStringLiteral("Bajo"), vacio } } },
        { QStringLiteral("UnidadesCartograficas"),
            L { { 5, 40, QStringLiteral("Ra1"), QStringLiteral("Loma plana"), QStringLiteral("Ramallo"), 70.0,
                    QStringLiteral("Loma"), QStringLiteral("Ninguna") },
                { 6, 40, QStringLiteral("Pe2"), vacio, QStringLiteral("Peyrano"), 12.5, QStringLiteral("Media loma"),
                    QStringLiteral("Drenaje") } } },
    };
}

// Makes an SQLite nucleos.mdb from SQL text and returns its bytes.
inline QByteArray MdbDePrueba(const QString &carpeta, const QString &sql)
{
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("fuente-%1.mdb").arg(qHash(sql)));
    QFile::remove(ruta);
    store::EjecutarGuion(ruta, sql);
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    f.close();
    QFile::remove(ruta);
    return bytes;
}

// Zips the members (name, bytes) into the file; false when libzip fails.
inline bool ZipDePrueba(const QString &archivo, const QList<QPair<QString, QByteArray>> &miembros)
{
    int codigo = 0;
    zip_t *zip = zip_open(QFile::encodeName(archivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    if (!zip)
        return false;
    for (const auto &[nombre, bytes] : miembros) {
        // libzip reads the buffer at zip_close: the bytes live in the list until then.
        zip_source_t *fuente = zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!fuente || zip_file_add(zip, nombre.toUtf8().constData(), fuente, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(fuente);
            zip_discard(zip);
            return false;
        }
    }
    return zip_close(zip) == 0;
}

// A ".dat" nuclei archive in carpeta holding nucleos.mdb made from the schema and the data.
inline QString DatDePrueba(const QString &carpeta, const QString &datos = DatosNucleos(),
    const QString &nombre = QStringLiteral("nucleos.dat"))
{
    const QString archivo = QDir(carpeta).filePath(nombre);
    ZipDePrueba(archivo, { { QStringLiteral("nucleos.mdb"), MdbDePrueba(carpeta, EsquemaNucleos() + datos) } });
    return archivo;
}

// Every row of a table in rowid order, every column; for telling that a
// table did not change.
inline QList<QVariantList> FilasDe(
    store::Database &db, const QString &tabla, const QString &columnas = QStringLiteral("*"))
{
    QSqlQuery q = db.ejecutar(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(columnas, tabla));
    QList<QVariantList> filas;
    while (q.next()) {
        QVariantList fila;
        for (int i = 0; i < q.record().count(); ++i)
            fila.append(q.value(i));
        filas.append(fila);
    }
    return filas;
}

// All the tables of the store with all their rows.
inline QList<QPair<QString, QList<QVariantList>>> Instantanea(store::Database &db)
{
    QStringList tablas;
    QSqlQuery q = db.ejecutar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    while (q.next())
        tablas.append(q.value(0).toString());
    QList<QPair<QString, QList<QVariantList>>> todo;
    for (const QString &t : tablas)
        todo.append({ t, FilasDe(db, t) });
    return todo;
}

// The Access files that Microsoft Access wrote, kept beside the tests.
inline QString DatoReal(const QString &nombre)
{
    return QStringLiteral(SURCADOR_TESTS_DIR "/store/datos/") + nombre;
}

// The bytes of a real Access file, with bytes changed at some offsets
// (offset, new bytes): a file damaged as a disk or a transfer damages one.
inline QByteArray DatoRealCambiado(const QString &nombre, const QList<QPair<qsizetype, QByteArray>> &cambios = {})
{
    QFile f(DatoReal(nombre));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.readAll();
    for (const auto &[donde, nuevos] : cambios)
        bytes.replace(donde, nuevos.size(), nuevos);
    return bytes;
}

// The bytes of a file that bears the Jet signature and nothing more: the
// import hands it to the Access reader, which cannot read it.
inline QByteArray BytesJet(qsizetype bytes = 8192)
{
    QByteArray contenido(bytes, '\0');
    contenido.replace(0, 19, QByteArray("\0\x01\0\0Standard Jet DB", 19));
    return contenido;
}

// Such a file in carpeta, for a stand-in of the reader to answer.
inline QString ArchivoJet(const QString &carpeta, qsizetype bytes = 8192)
{
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("nucleos.mdb"));
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(BytesJet(bytes));
    return ruta;
}

// A stand-in for the Access reader program: it writes salida to its
// standard output, then runs the shell commands despues ("exec sleep 60": a
// reader that hangs), where $DATOS names the file that holds salida. Each
// call makes a new program in dir.
inline QString LectorDePrueba(const QTemporaryDir &dir, const QByteArray &salida, const QString &despues)
{
    static int numero = 0;
    ++numero;
    const QString datos = dir.filePath(QStringLiteral("salida-%1.bin").arg(numero));
    const QString ruta = dir.filePath(QStringLiteral("lector-%1").arg(numero));
    QFile d(datos);
    QFile f(ruta);
    if (!d.open(QIODevice::WriteOnly) || !f.open(QIODevice::WriteOnly))
        return {};
    d.write(salida);
    f.write(QStringLiteral("#!/bin/sh\nDATOS='%1'\ncat \"$DATOS\"\n%2\n").arg(datos, despues).toUtf8());
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
    return ruta;
}

// Puts a decimal-comma locale in force for the whole process, as a desktop
// set to Spanish (Argentina) does; the reader processes it starts inherit it.
// A machine without that locale gets it made into carpetaTemporal.
inline bool PonerLocaleDeComa(const QString &carpetaTemporal)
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
