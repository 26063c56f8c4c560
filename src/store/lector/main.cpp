// surcador-lector-mdb: reads one table of an Access file for the nuclei
// import and writes its rows to standard output. It runs apart from the
// program because libmdb can loop for ever, or grow without end, on a
// damaged file: the import starts it with a cap on its memory, and ends it
// when it stops giving rows, takes too long, or the user cancels.
//
//   surcador-lector-mdb ARCHIVO TABLA COLUMNA...

#include "store/LectorMdb.h"

#include <QFile>
#include <QStringList>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fputs("uso: surcador-lector-mdb ARCHIVO TABLA COLUMNA...\n", stderr);
        return 2;
    }
    // libmdb writes to standard output too: hex dumps and blank lines on
    // damaged pages. The records leave on a descriptor of their own, the
    // pipe that standard output was, and what libmdb writes there joins its
    // complaints on standard error.
    const int registros = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    FILE *salida = registros >= 0 ? ::fdopen(registros, "wb") : nullptr;
    if (!salida || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::perror("surcador-lector-mdb");
        return 2;
    }
    QStringList columnas;
    for (int i = 3; i < argc; ++i)
        columnas.append(QString::fromLocal8Bit(argv[i]));
    return store::lector::LeerMdbHacia(QFile::decodeName(argv[1]), QString::fromLocal8Bit(argv[2]), columnas, salida);
}
