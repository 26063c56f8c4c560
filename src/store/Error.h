#pragma once

#include <QString>
#include <stdexcept>

namespace store {

// An error of the data store. It carries the Spanish text that the user is
// shown; the application's default handler reports whatever escapes a window.
class ErrorBD : public std::runtime_error {
public:
    explicit ErrorBD(const QString &texto) : std::runtime_error(texto.toStdString()), m_texto(texto) { }
    const QString &texto() const noexcept { return m_texto; }

private:
    QString m_texto;
};

// The store is held by another program (the sqlite3 tool inside a transaction,
// another copy of Surcador writing): it is not at fault, and trying again once
// that program lets it go works.
class BaseEnUso : public ErrorBD {
public:
    using ErrorBD::ErrorBD;
};

} // namespace store
