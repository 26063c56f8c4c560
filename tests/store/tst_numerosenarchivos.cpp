/*
 * Checks how numbers written in files are read: RealDeArchivo accepts only plain decimal notation
 * with a point, and EnteroDeArchivo accepts only values that are whole and fit in 64 bits. Both
 * return an empty optional for anything else. Each case is a row of a data table that the matching
 * slot runs through one comparison. LocaleC is checked for switching the thread's C library to
 * point-decimal output only while the object lives, then giving back the locale that was there
 * before.
 */
#include "store/NumerosEnArchivos.h"

#include <QtTest>
#include <clocale>
#include <cstdio>
#include <limits>

// QTest data columns can hold std::optional only once it is registered as a metatype; an empty
// optional marks a text that must be refused.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<qint64>)

class TstNumerosEnArchivos : public QObject {
    Q_OBJECT

private slots:
    void real_data();
    void real();
    void entero_data();
    void entero();
    void localeCSoloEnSuAlcance_data();
    void localeCSoloEnSuAlcance();
};

void TstNumerosEnArchivos::real_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<std::optional<double>>("valor");
    // Every refusal expects this empty optional; QCOMPARE of two optionals checks presence first,
    // so a refused text never matches a number.
    const std::optional<double> nada;
    QTest::newRow("entero") << "1300" << std::optional<double>(1300);
    QTest::newRow("decimal") << "0.5" << std::optional<double>(0.5);
    QTest::newRow("negativo") << "-0.127" << std::optional<double>(-0.127);
    QTest::newRow("signo más") << "+2.5" << std::optional<double>(2.5);
    QTest::newRow("sin cero inicial") << ".5" << std::optional<double>(0.5);
    QTest::newRow("punto final") << "5." << std::optional<double>(5);
    QTest::newRow("exponente") << "1E-6" << std::optional<double>(1e-6);
    QTest::newRow("exponente minúscula") << "1.5e+300" << std::optional<double>(1.5e300);
    // Blanks around the number are dropped, but a blank inside it refuses the whole text, as the
    // "1 000" row shows.
    QTest::newRow("blancos alrededor") << " 44.72\t" << std::optional<double>(44.72);
    QTest::newRow("quince cifras") << "0.333333333333333" << std::optional<double>(0.333333333333333);
    // A comma is never a separator here: "0,5" is not read as 0.5, nor "1,125" as 1125.
    QTest::newRow("coma decimal") << "0,5" << nada;
    QTest::newRow("coma de miles") << "1,125" << nada;
    QTest::newRow("nan") << "nan" << nada;
    QTest::newRow("NAN") << "NAN" << nada;
    QTest::newRow("inf") << "inf" << nada;
    QTest::newRow("-INF") << "-INF" << nada;
    QTest::newRow("infinity") << "Infinity" << nada;
    QTest::newRow("menos unicode") << QStringLiteral("\u22125") << nada;
    QTest::newRow("cifras árabes") << QStringLiteral("\u0665") << nada;
    // 1E400 is beyond the range of a double, so it is refused instead of becoming infinity.
    QTest::newRow("fuera de rango") << "1E400" << nada;
    QTest::newRow("vacío") << "" << nada;
    QTest::newRow("solo signo") << "-" << nada;
    QTest::newRow("solo punto") << "." << nada;
    QTest::newRow("exponente sin cifras") << "1E" << nada;
    QTest::newRow("dos puntos") << "1.2.3" << nada;
    QTest::newRow("hexadecimal") << "0x10" << nada;
    QTest::newRow("blanco dentro") << "1 000" << nada;
    QTest::newRow("dos signos") << "--1" << nada;
}

void TstNumerosEnArchivos::real()
{
    QFETCH(QString, texto);
    QFETCH(std::optional<double>, valor);
    QCOMPARE(store::RealDeArchivo(texto), valor);
}

void TstNumerosEnArchivos::entero_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<std::optional<qint64>>("valor");
    const std::optional<qint64> nada;
    QTest::newRow("cifras") << "104" << std::optional<qint64>(104);
    QTest::newRow("negativo") << "-7" << std::optional<qint64>(-7);
    QTest::newRow("signo más") << "+7" << std::optional<qint64>(7);
    // Integers go through real notation: "104.0" and "1E3" pass because their value is whole,
    // while "104.6" is refused.
    QTest::newRow("decimales cero") << "104.0" << std::optional<qint64>(104);
    QTest::newRow("exponente") << "1E3" << std::optional<qint64>(1000);
    QTest::newRow("máximo") << "9223372036854775807" << std::optional<qint64>(std::numeric_limits<qint64>::max());
    QTest::newRow("mínimo") << "-9223372036854775808" << std::optional<qint64>(std::numeric_limits<qint64>::min());
    QTest::newRow("con fracción") << "104.6" << nada;
    // One past the largest qint64 is refused in digits and in exponent notation alike, with no
    // wrap to the minimum.
    QTest::newRow("más allá de 64 bits") << "9223372036854775808" << nada;
    QTest::newRow("2^63 como real") << "9.223372036854775808E18" << nada;
    QTest::newRow("nan") << "nan" << nada;
    QTest::newRow("inf") << "inf" << nada;
    QTest::newRow("menos unicode") << QStringLiteral("\u22125") << nada;
    QTest::newRow("coma") << "1,0" << nada;
    QTest::newRow("letras") << "abc" << nada;
    QTest::newRow("vacío") << "" << nada;
}

void TstNumerosEnArchivos::entero()
{
    QFETCH(QString, texto);
    QFETCH(std::optional<qint64>, valor);
    QCOMPARE(store::EnteroDeArchivo(texto), valor);
}

void TstNumerosEnArchivos::localeCSoloEnSuAlcance_data()
{
    QTest::addColumn<int>("categorias");
    // The POSIX category masks are passed as int, so LocaleC is checked both for the numeric
    // category alone and for every category.
    QTest::newRow("números") << int(LC_NUMERIC_MASK);
    // glibc answers this one with its own C locale: the sanitizers' run
    // shows a leak if the copy of the thread's locale is not freed.
    QTest::newRow("todas") << int(LC_ALL_MASK);
}

// Under a decimal-comma locale printf writes "0,5"; with LocaleC alive it
// writes "0.5", and once it is gone the thread is as it was.
void TstNumerosEnArchivos::localeCSoloEnSuAlcance()
{
    QFETCH(int, categorias);
    // setlocale may overwrite the string it returns on its next call, so the name is copied before
    // the locale is changed.
    const QByteArray anterior = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "es_AR.UTF-8"))
        QSKIP("es_AR.UTF-8 is not installed");
    // snprintf follows the current C locale, which makes its output show which locale is in force.
    auto escrito = [] {
        char texto[32];
        std::snprintf(texto, sizeof texto, "%.1f", 0.5);
        return QByteArray(texto);
    };
    const QByteArray antes = escrito();
    QByteArray dentro;
    {
        // The braces end c's life right after the formatting, so despues shows what is left once
        // it is destroyed.
        const store::LocaleC c(categorias);
        dentro = escrito();
    }
    const QByteArray despues = escrito();
    // The old locale is restored before any QCOMPARE, because a failed comparison leaves the slot
    // and would otherwise keep es_AR for the slots that follow.
    std::setlocale(LC_ALL, anterior.constData());
    QCOMPARE(antes, QByteArray("0,5"));
    QCOMPARE(dentro, QByteArray("0.5"));
    QCOMPARE(despues, QByteArray("0,5"));
}

QTEST_GUILESS_MAIN(TstNumerosEnArchivos)
#include "tst_numerosenarchivos.moc"
