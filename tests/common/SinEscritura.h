#pragma once

#include <QString>
#include <QTemporaryDir>

class BaseDePrueba;

// Makes the test's store one that can only be read, for every user (the
// administrator included): the "write version" of the file's header (byte
// 18) is set above 2. The store connects again and Estado is opened.
void SoloLecturaEnLaCabecera(BaseDePrueba &base);

// A program folder that an ordinary user may read but not write, holding a
// copy of a store as surcador2.db: the folder itself unwritable (the file
// writable), or the file alone.
//
// The administrator reads and writes whatever the permissions say, so the
// checks are made as an ordinary user: run as root, comoOtroUsuario() runs the
// test function (and its data row) again in a child process as the user
// "nobody", on this same folder, and gives its outcome:
//
//     CarpetaSinEscritura carpeta(origen, CarpetaSinEscritura::Modo::Carpeta);
//     if (carpeta.comoOtroUsuario())
//         return; // checked in the child
//     ... the checks, on carpeta.carpeta() ...
//
// Where the child cannot become "nobody" the test is skipped.
class CarpetaSinEscritura {
public:
    enum class Modo { Carpeta, Archivo };
    CarpetaSinEscritura(const QString &origen, Modo modo);
    ~CarpetaSinEscritura(); // writable again, so that it can be removed
    CarpetaSinEscritura(const CarpetaSinEscritura &) = delete;
    CarpetaSinEscritura &operator=(const CarpetaSinEscritura &) = delete;

    QString carpeta() const { return m_carpeta; } // with its trailing '/'
    QString archivo() const { return m_carpeta + QStringLiteral("surcador2.db"); }

    // False when the checks are to be made here; true when they were made in
    // the child (its failure fails the test, with the child's report).
    bool comoOtroUsuario();

private:
    QTemporaryDir m_raiz; // in the process that made the folder
    QString m_carpeta;
    Modo m_modo;
    bool m_propia = false; // made here, not the parent's
};
