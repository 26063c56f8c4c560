/*
 * Chooses the reader for a nuclei database from its first 32 bytes: an SQLite header goes to the
 * SQLite reader in this process, a Jet or ACE header to the reader program in its own process, and
 * anything else is refused with ErrorBD. The file also holds the reader program's path, where a
 * path set through setProgramaLectorMdb wins over the one beside the executable. It holds an
 * Access reader that runs libmdb in this process and turns its failures into ErrorBD, and the
 * builders of the rejected-value messages.
 */
#include "LectorNucleos.h"

#include "Error.h"
#include "LectorMdb.h"
#include "LectorSqlite.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace store {

namespace {

// The reader program's reading, in this process.
class LectorMdbDirecto : public LectorNucleos {
public:
    explicit LectorMdbDirecto(const QString &archivo) : m_archivo(archivo), m_nombre(QFileInfo(archivo).fileName()) { }

    QString nombre() const override { return m_nombre; }

    void recorrerTabla(const QString &tabla, const QStringList &columnas, const CadaFila &cadaFila) override
    {
        QVariantList fila;
        qint64 filas = 0;
        try {
            // Rows are numbered from 1 as they arrive, and the same list, fila, is handed to
            // cadaFila for every row.
            lector::RecorrerMdb(m_archivo, tabla, columnas, [&](const lector::Crudos &crudos) {
                lector::FilaDeMdb(crudos, columnas, ++filas, tabla, m_nombre, fila);
                cadaFila(fila);
            });
        } catch (const lector::ErrorMdb &e) {
            // Only ErrorMdb is translated here; anything else, including what cadaFila throws,
            // reaches the caller as it was thrown.
            throw ErrorBD(lector::TextoFalloMdb(e.fallo, e.detalle, tabla, m_nombre));
        }
    }

private:
    QString m_archivo;
    QString m_nombre;
};

} // namespace

namespace {
QString Rechazo(const QString &cual, const QString &porque, const QString &columna, qint64 fila, const QString &tabla,
    const QString &archivo)
{
    // With cual "El valor \"x\"", columna EDAD, fila 3, tabla T, archivo a.mdb and porque "no es
    // un número", the result is: El valor "x" de la columna EDAD en la fila 3 de la tabla T de
    // a.mdb no es un número.
    return QStringLiteral("%1 de la columna %2 en la fila %3 de la tabla %4 de %5 %6.")
        .arg(cual, columna, QString::number(fila), tabla, archivo, porque);
}
} // namespace

QString ValorRechazado(const QString &valor, const QString &porque, const QString &columna, qint64 fila,
    const QString &tabla, const QString &archivo)
{
    return Rechazo(QStringLiteral("El valor \"%1\"").arg(valor), porque, columna, fila, tabla, archivo);
}

QString ValorRechazado(
    const QString &porque, const QString &columna, qint64 fila, const QString &tabla, const QString &archivo)
{
    return Rechazo(QStringLiteral("El valor"), porque, columna, fila, tabla, archivo);
}

QString ValorQueNoEsNumero(const QString &valor, bool entero, const QString &columna, qint64 fila, const QString &tabla,
    const QString &archivo)
{
    return ValorRechazado(valor, entero ? QStringLiteral("no es un número entero") : QStringLiteral("no es un número"),
        columna, fila, tabla, archivo);
}

FormatoNucleos DetectarFormatoNucleos(const QByteArray &cabecera)
{
    // The explicit size keeps the trailing NUL, so all 16 bytes must match.
    static const QByteArray sqlite("SQLite format 3\0", 16);
    if (cabecera.startsWith(sqlite))
        return FormatoNucleos::Sqlite;
    // Jet 3/4 files (and their ACE successor) name their engine at byte 4.
    const QByteArray firma = cabecera.mid(4, 15);
    if (firma == "Standard Jet DB" || firma == "Standard ACE DB")
        return FormatoNucleos::Jet;
    return FormatoNucleos::Desconocido;
}

namespace {
QString &ProgramaElegido()
{
    // Empty until a program is set, and empty means the default beside the executable.
    static QString programa;
    return programa;
}
} // namespace

QString ProgramaLectorMdb()
{
    if (!ProgramaElegido().isEmpty())
        return ProgramaElegido();
    // Without a QCoreApplication there is no executable's folder, so the bare program name is
    // returned.
    const QString carpeta = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return carpeta.isEmpty() ? QLatin1String(kProgramaLectorMdb)
                             : carpeta + QLatin1Char('/') + QLatin1String(kProgramaLectorMdb);
}

void setProgramaLectorMdb(const QString &programa)
{
    ProgramaElegido() = programa;
}

std::unique_ptr<LectorNucleos> AbrirLectorMdbDirecto(const QString &archivo)
{
    return std::make_unique<LectorMdbDirecto>(archivo);
}

std::unique_ptr<LectorNucleos> AbrirLectorNucleos(const QString &archivo, ControlLectura control)
{
    // control is a copy, so the filled-in name reaches the chosen reader without changing the
    // caller's value.
    if (control.nombre.isEmpty())
        control.nombre = QFileInfo(archivo).fileName();
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorBD(QStringLiteral("No se pudo leer %1.").arg(control.nombre));
    // 32 bytes cover both signatures: the 16 SQLite bytes and the engine name, which ends at byte
    // 18.
    const QByteArray cabecera = f.read(32);
    f.close();
    switch (DetectarFormatoNucleos(cabecera)) {
    case FormatoNucleos::Sqlite:
        return AbrirLectorSqlite(archivo, control);
    case FormatoNucleos::Jet:
        return lector::AbrirLectorMdbEnProceso(archivo, control);
    case FormatoNucleos::Desconocido:
        break;
    }
    throw ErrorBD(QStringLiteral("%1 no es una base de datos de núcleos.").arg(control.nombre));
}

} // namespace store
