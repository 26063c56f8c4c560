#pragma once

#include <QString>

namespace store {

// The lock by which one copy of the program at a time changes a store. Each
// copy asks for it on starting; the first holds it for its whole run, and a
// copy started later on the same store (a double click too many) finds it
// held and only reads. The lock is the system's own (flock) on a file beside
// the store, never the file's being there: it goes with the process that
// holds it, also when that process is killed or the machine stops, so no
// crash leaves a store locked. The file stays, empty and harmless, for the
// next copy to lock again.
class BloqueoDeCopia {
public:
    enum class Resultado {
        Tomado, // this copy may change the store
        OtraCopia, // another copy holds it: this one must only read
        SinBloqueo, // the lock file cannot be made or locked (a folder that cannot be written, a disk without locks)
    };

    BloqueoDeCopia() = default;
    ~BloqueoDeCopia();
    BloqueoDeCopia(const BloqueoDeCopia &) = delete;
    BloqueoDeCopia &operator=(const BloqueoDeCopia &) = delete;

    // Takes the lock of the store archivoBase without waiting. Asked again
    // while this object holds it, it is Tomado; for another store, the first
    // is let go.
    Resultado tomar(const QString &archivoBase);
    void soltar();
    bool tomado() const { return m_fd >= 0; }

    // The lock file of a store: beside it, under its name with ".bloqueo"
    // added. Two names of one store (a link) share it.
    static QString ArchivoDeBloqueo(const QString &archivoBase);

private:
    int m_fd = -1;
    QString m_archivo;
};

} // namespace store
