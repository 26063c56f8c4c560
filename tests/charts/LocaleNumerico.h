#pragma once

// The process's numeric locale as a desktop sets it when Qt starts, for as
// long as the object lives: C libraries that print numbers with printf then
// follow it, unless the code under test protects itself.

#include <QByteArray>
#include <clocale>
#include <cstdio>

class LocaleNumerico {
public:
    explicit LocaleNumerico(const char *nombre) : m_anterior(std::setlocale(LC_NUMERIC, nullptr))
    {
        m_valido = std::setlocale(LC_NUMERIC, nombre) != nullptr;
    }
    ~LocaleNumerico() { std::setlocale(LC_NUMERIC, m_anterior.constData()); }
    LocaleNumerico(const LocaleNumerico &) = delete;
    LocaleNumerico &operator=(const LocaleNumerico &) = delete;

    // Whether the locale exists on this machine (scripts/instalar-dependencias.sh
    // makes es_AR.UTF-8).
    bool valido() const { return m_valido; }

    // 0.5 as printf writes it now.
    static QByteArray MedioPorPrintf()
    {
        char texto[16];
        std::snprintf(texto, sizeof texto, "%.1f", 0.5);
        return texto;
    }

private:
    QByteArray m_anterior;
    bool m_valido = false;
};
