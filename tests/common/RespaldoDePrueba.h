#pragma once

#include "Fixture.h"
#include "app/Mantenimiento.h"
#include "store/ArchivoZip.h"
#include "store/Restauracion.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <QtTest>

// Backups made by hand for the tests of backing up and restoring.

// Lines of a backup's members, as the backup writes them: every field quoted,
// separated by ';', each line ended by CR LF.

// cantidad empty fields, each with the separator before it.
inline QByteArray Vacios(int cantidad)
{
    return QByteArray(";\"\"").repeated(cantidad);
}

// A line of analisis.txt with an identifier, a name and nothing else.
inline QByteArray LineaAnalisis(qint64 id, const QByteArray &nombre)
{
    return "\"" + QByteArray::number(id) + "\";\"" + nombre + "\"" + Vacios(45) + "\r\n";
}

// A line of escenario.txt with identifiers, a name and nothing else; an
// empty analysis is a scenario of none.
inline QByteArray LineaEscenarioVacia(qint64 id, const QByteArray &analisis, const QByteArray &nombre)
{
    return "\"" + QByteArray::number(id) + "\";\"" + analisis + "\";\"" + nombre + "\"" + Vacios(28) + "\r\n";
}

inline QByteArray LineaEscenarioVacia(qint64 id, qint64 analisis, const QByteArray &nombre)
{
    return LineaEscenarioVacia(id, QByteArray::number(analisis), nombre);
}

// An archive of the given members (name, content) in dir.
inline QString ArchivoConMiembros(const QTemporaryDir &dir, const QList<QPair<QString, QByteArray>> &miembros,
    const QString &nombre = QStringLiteral("respaldo.zip"))
{
    const QString zip = dir.filePath(nombre);
    store::CrearZip(zip, miembros);
    return zip;
}

// Both restores must answer alike: a test of one runs for both.
inline void AgregandoYReemplazando()
{
    QTest::addColumn<bool>("agregando");
    QTest::newRow("agregando") << true;
    QTest::newRow("reemplazando") << false;
}

inline store::ResultadoRestauracion Restaurar(bool agregando, BaseDePrueba &base, const QString &zip)
{
    return agregando ? store::RestaurarAgregando(base.db, base.estado, zip)
                     : store::RestaurarReemplazando(base.db, base.estado, zip);
}

// The same through the maintenance menu's commands, which ask for the archive
// and tell the user what came of it.
inline void RestaurarDesdeElMenu(bool agregando, BaseDePrueba &base)
{
    if (agregando)
        Agregaraexistentes1Click(nullptr, base.db, base.estado);
    else
        Reemplazartodoslosexistentes1Click(nullptr, base.db, base.estado);
}
