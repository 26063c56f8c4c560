#pragma once

#include <QLocale>

// Numbers as the user reads and types them, on screen and on paper: in
// Spanish whatever the desktop's language, "0,5" and "9000". Numbers in files
// and in the texts given to other programs are written as NumerosEnArchivos
// says instead.

namespace store {

// Spanish as spoken in Argentina: decimal comma, no group separator (a
// figure such as 1.500 would read as one and a half on an English desktop),
// and a typed "1.500" is no number rather than fifteen hundred.
QLocale LocaleDelPrograma();

// Makes LocaleDelPrograma Qt's default locale, so that QLocale() and every
// widget and chart made afterwards show numbers in it. Called once at
// start-up, before any window is made.
void UsarLocaleDelPrograma();

} // namespace store
