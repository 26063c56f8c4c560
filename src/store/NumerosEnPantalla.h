#pragma once

#include <QLocale>
#include <QString>
#include <optional>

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

// The value of a number written in the locale's format ("350,5"), blanks
// around it ignored; a sign and an exponent are taken ("-2,5", "1,5e3"). Empty
// when the text is no finite number; "1.000" is none on a comma locale: a
// misplaced separator must never scale a value by a thousand.
std::optional<double> LeerNumero(const QString &texto, const QLocale &locale = QLocale());

// What a field that takes a number admits, besides digits and one decimal
// separator.
enum class Admitido {
    Real, // a sign and an exponent too: the grain price, the Y values of the axes
    SinSigno, // no sign: costs, amounts of nitrogen, densities
    Entero, // digits only, a whole number without sign: the X values and intervals of the axes
};

// What the user typed into such a field, judged as a whole once the field is
// left. Every field that takes a number judges it here, so that one text is
// refused alike, and with the same words, wherever it is typed.
struct NumeroTecleado {
    enum class Estado { Vacio, Valido, NoValido };
    Estado estado = Estado::Vacio; // Vacio: nothing but blanks
    double valor = 0; // when Valido
    // When NoValido: what the user is told, e.g. "\"12.5\" no es un número
    // válido. El separador decimal es \",\"."
    QString mensaje;

    bool valido() const { return estado == Estado::Valido; }
};

NumeroTecleado LeerNumeroTecleado(
    const QString &texto, Admitido admitido = Admitido::Real, const QLocale &locale = QLocale());

} // namespace store
