#pragma once

#include <QString>

struct sqlite3;

namespace store {

// Folds a text for comparison without regard to case or accents:
// "Húmedo", "HUMEDO" and "humedo" fold to the same text.
QString Plegar(const QString &texto);

// The LIKE of the stored data: '%' and '_' wildcards, whole texts compared
// after folding. An escape character, when given, makes the next one literal.
bool CoincideLike(const QString &patron, const QString &texto, QChar escape = QChar());

// A LIKE pattern that matches the text itself and nothing else, for a LIKE
// with ESCAPE '\\': a '%' or '_' inside a stored name is no wildcard.
QString PatronLiteral(const QString &texto);

// Replaces SQLite's ASCII-only like() on this handle with CoincideLike.
bool RegistrarLikeUnicode(sqlite3 *handle);

} // namespace store
