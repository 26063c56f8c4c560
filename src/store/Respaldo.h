#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "Identificadores.h"

namespace store {

class Database;

// The backup archive: a zip of three delimited text files, one line per row
// of Analisis, Escenarios and Estado, and a fourth, fechas.txt, one line per
// scenario that has a sowing date, with its identifier and that date
// ("EscenarioID";"EscenarioFechaSiembra"). The sowing date picks a scenario's curves, so a
// backup without it would bring analyses back with other results; it lies
// in a member of its own so that escenario.txt stays as programs that read
// only the first three members expect it, and those programs ignore the
// fourth. An archive without fechas.txt (made before) restores its scenarios
// without a date. Backups made by earlier versions of the program must stay
// readable, so the format is fixed to the byte:
// - 8-bit Windows-1252 text without byte-order mark, every line ending in
//   CR LF, an empty table giving an empty file;
// - each field between double quotes, fields separated by ";" alone;
// - whole numbers in decimal digits, floating-point numbers in the short
//   general form with "." whatever the locale (TextoRealRespaldo), booleans
//   "True" or "False", texts unchanged, NULL as the empty text (so a NULL
//   text comes back as the empty one, which every window reads alike; the
//   sowing date alone tells them apart, by a line of fechas.txt or none).
// The format has no escape. So that a text comes back whole, a double quote
// inside it is written doubled (old readers read "" inside quotes as one)
// and a line break is written as it is, inside the quotes, where the reader
// goes on to the next line. A text outside Windows-1252 makes its file UTF-8
// with a byte-order mark, which the reader tells apart; any other text is
// written exactly as before. Respaldo.cpp writes and reads the format;
// RespaldoDeLaBase.cpp takes from the store the rows that go into it.

inline const QString kArchivoAnalisis = QStringLiteral("analisis.txt");
inline const QString kArchivoEscenarios = QStringLiteral("escenario.txt");
inline const QString kArchivoEstado = QStringLiteral("estado.txt");
inline const QString kArchivoFechas = QStringLiteral("fechas.txt");

// The four members in the order they are added to the archive.
QStringList ArchivosRespaldo();

enum class ClaseCampo { Entero, Real, Logico, Texto };

struct CampoRespaldo {
    QString columna;
    ClaseCampo clase;
};

// The fields of each file, in the order of the line (also the order of the
// table's columns). Escenarios' sowing date is in fechas.txt alone.
const QList<CampoRespaldo> &CamposAnalisis(); // 47 fields
const QList<CampoRespaldo> &CamposEscenarios(); // 31 fields
const QList<CampoRespaldo> &CamposEstado(); // 3 fields
const QList<CampoRespaldo> &CamposFechas(); // 2 fields

// A floating-point value as the files hold it: at most 15 significant digits,
// no trailing zeros, "." as decimal separator, scientific form ("1E-6",
// "1.5E20") below 0.00001 or from 10^15 up; the nearest such value, but
// never one beyond the largest double, which no reader would take back. An
// infinite value, which no reader takes back either, is written as none (the
// empty text, NULL).
QString TextoRealRespaldo(double valor);

// The text form of a stored value in a field of the given class.
QString TextoCampo(const QVariant &valor, ClaseCampo clase);

// The value of a field's text for a statement: in a number or boolean field
// the empty text is NULL, in a text field it is the empty text. Numbers are
// read as files write them (RealDeArchivo, EnteroDeArchivo): "nan", "inf",
// "12,5", a minus sign U+2212, or 104.6 in a whole-number field are no value.
// Booleans are "True" or "False" (in any case), or a number.
// nullopt when the text is no value of the class.
std::optional<QVariant> LeerValorCampo(const QString &texto, ClaseCampo clase);
// The same, throwing ErrorBD when the text is no value of the class.
QVariant ValorCampo(const QString &texto, ClaseCampo clase);
// What a field of the class must hold, for messages: "un número entero".
QString NombreClase(ClaseCampo clase);

// One line, without its line end: "f1";"f2";...
QString LineaRespaldo(const QStringList &textos);

// A member file's bytes from its lines.
QByteArray CodificarRespaldo(const QStringList &lineas);

// The rows of a member file, each split into the texts of its fields.
// A line without fields (a blank line) gives no row.
QList<QStringList> LeerRespaldo(const QByteArray &contenido);

// A row of a member file and the line of the file where it begins (from 1).
struct FilaRespaldo {
    qsizetype linea;
    QStringList campos;
};

// The rows of the member file archivo as the restores take them: each must
// hold exactly campos fields, and a double quote left open (which would run
// into the next record and merge the two) is refused. Throws ErrorBD naming
// the file and the line.
QList<FilaRespaldo> LeerFilasRespaldo(const QByteArray &contenido, const QString &archivo, qsizetype campos);

// The sowing dates the curves hold (NULL is none). A scenario's date, in a
// backup as in the store, is one of them or empty: any other would find no
// curve, and the scenario would be drawn nowhere.
QSet<QString> FechasDeSiembraDeCurvas(Database &db);
bool FechaDeSiembraAdmitida(const QString &fecha, const QSet<QString> &conocidas);

// The archive's name for the name chosen in the save dialog: ".zip" is added
// unless the name already ends in it.
QString NombreArchivoRespaldo(const QString &elegido);

// What a backup left out of its archive, or wrote otherwise than the store
// holds it, so that whatever the store holds both restores take the archive
// back whole. Each line names one row for the user.
struct ResultadoRespaldo {
    // Scenarios whose analysis is not stored (deleted by another program, or
    // never there in a store edited by hand), which no window shows: left
    // out, with their dates.
    QStringList sinAnalisis;
    // Analyses and scenarios numbered outside 1..kMaximoIdentificador (a
    // store made before the schema refused them): left out.
    QStringList fueraDeIntervalo;
    // Scenarios whose sowing date no curve of the store holds: written
    // without it.
    QStringList sinFecha;
    bool completo() const;
};

// Backs Analisis, Escenarios, Estado and the scenarios' sowing dates up into
// the archive archivoZip (an archive of that name is replaced as a whole, once
// the new one is complete; the caller asks first; through a symbolic link, the
// file it points to). The rows go in the order of their key; a scenario with
// no date (NULL) has no line in fechas.txt, so that it comes back without
// one. The members are made in memory: no file but the archive is written.
// Nothing in the database changes. Throws ErrorBD.
ResultadoRespaldo GuardarRespaldo(Database &db, const QString &archivoZip);

} // namespace store
