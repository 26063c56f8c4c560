/*
 * Builds the temporary store that tests use: either created from the schema plus one Estado row,
 * or copied from the installed database, then optionally run through extra SQL, connected, and
 * with Estado opened. It also holds two small helpers for row counts and approximate compares.
 */
#include "Fixture.h"

#include "store/Consulta.h"
#include "store/Guion.h"

#include <QFile>
#include <cmath>

BaseDePrueba::BaseDePrueba(Contenido contenido, const QString &sqlExtra)
{
    m_archivo = m_dir.filePath(QStringLiteral("surcador2.db"));
    if (contenido == Contenido::Muestra) {
        QFile::copy(BaseInstalada(), m_archivo);
        // The owner gets read and write on the copy, so the store can be written whatever
        // permissions the copy came with.
        QFile(m_archivo).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } else {
        store::EjecutarGuion(m_archivo,
            store::LeerTexto(QStringLiteral(SURCADOR_SCHEMA))
                + QStringLiteral("\nINSERT INTO Estado VALUES (0, 0, 1);\n"));
    }
    if (!sqlExtra.isEmpty())
        store::EjecutarGuion(m_archivo, sqlExtra);
    store::setRutaAplicacion(carpeta());
    db.setArchivo(m_archivo);
    db.conectar();
    estado.open();
}

QString BaseInstalada()
{
    return QStringLiteral(SURCADOR_BUILD_DIR "/surcador2.db");
}

int Cantidad(store::Database &db, const QString &tabla)
{
    return db.escalar(QStringLiteral("SELECT count(*) FROM ") + tabla).toInt();
}

bool Cerca(double a, double b, double tol)
{
    // The tolerance is relative to b, but never less than an absolute tol. For example,
    // Cerca(1000, 1000.0000005) allows 1e-6 and passes, and Cerca(1e-12, 0) allows 1e-9 and
    // passes.
    return std::fabs(a - b) <= tol * std::max(1.0, std::fabs(b));
}
