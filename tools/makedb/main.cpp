// makedb SCHEMA DATA_DIR OUTPUT
// Builds the installed database: the schema, then every DATA_DIR/*.sql in name
// order, then the generated response curves. Writes to a temporary file and
// renames it, so a failed build never leaves a half-made database behind.
#include "curvas.h"
#include "store/Error.h"
#include "store/Guion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: makedb SCHEMA DATA_DIR OUTPUT\n");
        return 2;
    }
    const QString salida = args[3];
    const QString temporal = salida + QStringLiteral(".tmp");
    QFile::remove(temporal);
    try {
        store::EjecutarGuion(temporal, store::LeerTexto(args[1]));
        const QDir datos(args[2]);
        for (const QString &nombre : datos.entryList({ QStringLiteral("*.sql") }, QDir::Files, QDir::Name))
            store::EjecutarGuion(temporal, store::LeerTexto(datos.filePath(nombre)));
        GenerarCurvas(temporal);
    } catch (const store::ErrorBD &e) {
        std::fprintf(stderr, "makedb: %s\n", qPrintable(e.texto()));
        QFile::remove(temporal);
        return 1;
    }
    QFile::remove(salida);
    if (!QFile::rename(temporal, salida)) {
        std::fprintf(stderr, "makedb: cannot write %s\n", qPrintable(salida));
        return 1;
    }
    return 0;
}
