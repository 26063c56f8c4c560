#pragma once

#include <QString>
#include <QtTest>
#include <sqlite3.h>

// Another program holding the store, as the sqlite3 tool does inside a
// transaction; BEGIN EXCLUSIVE lets not even reading through.
class OtroPrograma {
public:
    explicit OtroPrograma(const QString &archivo, const char *comienzo = "BEGIN EXCLUSIVE")
    {
        QCOMPARE(sqlite3_open(archivo.toUtf8().constData(), &m_db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(m_db, comienzo, nullptr, nullptr, nullptr), SQLITE_OK);
        // A write of its own keeps the lock whatever the kind of transaction.
        QCOMPARE(sqlite3_exec(m_db, "UPDATE Estado SET RegionId = RegionId + 1", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~OtroPrograma() { soltar(); }
    OtroPrograma(const OtroPrograma &) = delete;
    OtroPrograma &operator=(const OtroPrograma &) = delete;

    void soltar()
    {
        if (!m_db)
            return;
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        m_db = nullptr;
    }

private:
    sqlite3 *m_db = nullptr;
};
