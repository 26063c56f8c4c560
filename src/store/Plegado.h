#pragma once

#include <QString>

struct sqlite3;

namespace store {

// Folds a text for comparison without regard to case, over all of Unicode:
// "ÁLAMO" and "álamo" fold to the same text, "álamo" and "alamo" do not. An
// accented letter typed as one character or as a letter and a combining
// accent folds the same (canonical caseless matching), to the composed form.
// This is how the store's LIKE, and every match of names, compares texts.
QString PlegarMayusculas(const QString &texto);

// Folds case and drops accents, for putting lists in the order a reader
// expects ("urea" beside "Úrea"); never for deciding whether names match.
QString Plegar(const QString &texto);

// The LIKE of the stored data: '%' and '_' wildcards, whole texts compared
// without regard to case (PlegarMayusculas); accents tell texts apart; '_'
// stands for one character, also one beyond 16 bits ("😀"). An escape
// character, when given, makes the next one literal; it is the character as
// written, so an escape 'A' leaves 'a' alone.
bool CoincideLike(const QString &patron, const QString &texto, QChar escape = QChar());

// A LIKE pattern that matches the text itself and nothing else, for a LIKE
// with ESCAPE '\\': a '%' or '_' inside a stored name is no wildcard.
QString PatronLiteral(const QString &texto);

// Replaces SQLite's ASCII-only like() on this handle with CoincideLike.
bool RegistrarLikeUnicode(sqlite3 *handle);

} // namespace store
