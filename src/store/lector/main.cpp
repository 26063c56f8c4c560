// surcador-lector-mdb: reads one table of an Access file for the nuclei
// import and writes its rows to standard output. It runs apart from the
// program because libmdb can loop for ever on a damaged file: the import
// ends this process when it stops giving rows, or when the user cancels.
//
//   surcador-lector-mdb ARCHIVO TABLA COLUMNA...

#include "store/LectorNucleos.h"

#include <QFile>
#include <QStringList>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fputs("uso: surcador-lector-mdb ARCHIVO TABLA COLUMNA...\n", stderr);
        return 2;
    }
    QStringList columnas;
    for (int i = 3; i < argc; ++i)
        columnas.append(QString::fromLocal8Bit(argv[i]));
    return store::LeerMdbHacia(QFile::decodeName(argv[1]), QString::fromLocal8Bit(argv[2]), columnas, stdout);
}
