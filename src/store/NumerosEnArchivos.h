#pragma once

#include <QStringView>
#include <locale.h>
#include <optional>

// Numbers as files and other programs write them: "." as the decimal
// separator, no group separator, ASCII only, whatever the desktop's locale.
// What the user reads on screen follows the program's locale instead.

namespace store {

// While it lives, the calling thread formats and reads numbers with the C
// conventions. C libraries (libmdb, libxlsxwriter) write numbers with printf,
// which follows the thread's numeric locale, and a Qt program takes that from
// the desktop: under es_AR.UTF-8 0.5 would come out as "0,5".
class LocaleC {
public:
    // LC_NUMERIC_MASK changes only the numbers; LC_ALL_MASK every category.
    explicit LocaleC(int categorias = LC_NUMERIC_MASK);
    ~LocaleC();
    LocaleC(const LocaleC &) = delete;
    LocaleC &operator=(const LocaleC &) = delete;

private:
    locale_t m_c = locale_t(nullptr);
    locale_t m_anterior = locale_t(nullptr);
};

// The value of a real number written as a file writes it: an optional sign
// ("-" or "+"), digits with at most one ".", and an optional exponent ("E" or
// "e", a sign, digits); blanks around it are allowed. Anything else has no
// value: "nan", "inf", a "," (never taken as a group separator: "1,125" is
// not 1125), the minus sign U+2212, or a magnitude beyond a double.
std::optional<double> RealDeArchivo(QStringView texto);

// The value of a whole number so written: digits with an optional sign, or a
// real number as above whose value is whole ("104.0", "1E3"). "104.6" has no
// whole value, nor has a number beyond the 64 bits of a stored integer.
std::optional<qint64> EnteroDeArchivo(QStringView texto);

} // namespace store
