#pragma once

#include "Error.h"

#include <QString>

namespace store {

// Why the system refused to write or rename a file, as a Spanish phrase to
// follow a colon ("el disco está lleno"); the system's own words, in the
// desktop's language, for a reason the program does not expect.
QString TextoErrorSistema(int codigo);

// A file that could not be written: the whole sentence, and the reason alone.
class ErrorArchivo : public ErrorBD {
public:
    ErrorArchivo(const QString &texto, const QString &motivo) : ErrorBD(texto), m_motivo(motivo) { }
    const QString &motivo() const noexcept { return m_motivo; }

private:
    QString m_motivo;
};

// A new file, written and forced to the disk before it is closed, for a
// finished copy that then takes another file's place (ReemplazarArchivo).
// Every failure throws ErrorArchivo naming the file and the system's reason;
// a file left unfinished is removed.
class ArchivoSalida {
public:
    // Makes the file, which must not exist yet. Messages name the file as
    // nombre, the one the user chose, when the file is a temporary copy of it.
    explicit ArchivoSalida(const QString &ruta, const QString &nombre = QString());
    ~ArchivoSalida(); // removes the file unless cerrar() succeeded
    ArchivoSalida(const ArchivoSalida &) = delete;
    ArchivoSalida &operator=(const ArchivoSalida &) = delete;

    void escribir(const char *datos, qint64 largo);
    // Forces the data to the disk and closes the file: only then is it whole.
    void cerrar();

    QString ruta() const { return m_ruta; }

private:
    [[noreturn]] void fallar(int codigo);

    QString m_ruta;
    QString m_nombre;
    int m_fd = -1;
    bool m_terminado = false;
};

} // namespace store
