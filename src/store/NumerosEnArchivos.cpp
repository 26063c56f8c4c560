#include "NumerosEnArchivos.h"

#include <QByteArray>
#include <charconv>
#include <cmath>

namespace store {

LocaleC::LocaleC(int categorias)
{
    if (categorias == LC_ALL_MASK) {
        // glibc gives its own C locale for this and would leak a base.
        m_c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    } else if (const locale_t base = duplocale(uselocale(locale_t(nullptr)))) {
        // The other categories stay as the thread has them.
        m_c = newlocale(categorias, "C", base);
        if (!m_c)
            freelocale(base);
    }
    if (m_c)
        m_anterior = uselocale(m_c);
}

LocaleC::~LocaleC()
{
    if (m_c) {
        uselocale(m_anterior);
        freelocale(m_c);
    }
}

namespace {

bool EsDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

struct Forma {
    QByteArray ascii; // without a leading "+", which std::from_chars refuses
    bool entero = false; // digits and sign only
};

// The text when it has the form of a number in a file, and nothing else.
std::optional<Forma> FormaDeNumero(QStringView texto)
{
    const QStringView t = texto.trimmed();
    const qsizetype n = t.size();
    qsizetype i = 0;
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    const qsizetype inicio = i;
    while (i < n && EsDigito(t[i]))
        ++i;
    qsizetype cifras = i - inicio;
    bool entero = true;
    if (i < n && t[i] == QLatin1Char('.')) {
        entero = false;
        const qsizetype decimales = ++i;
        while (i < n && EsDigito(t[i]))
            ++i;
        cifras += i - decimales;
    }
    if (cifras == 0)
        return std::nullopt;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        entero = false;
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            ++i;
        const qsizetype exponente = i;
        while (i < n && EsDigito(t[i]))
            ++i;
        if (i == exponente)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    Forma forma;
    forma.ascii = (t.front() == QLatin1Char('+') ? t.mid(1) : t).toLatin1();
    forma.entero = entero;
    return forma;
}

// The value of a text of that form: none beyond the magnitude of a double.
std::optional<double> Real(const Forma &forma)
{
    const char *fin = forma.ascii.constData() + forma.ascii.size();
    double valor = 0;
    const auto [resto, error] = std::from_chars(forma.ascii.constData(), fin, valor);
    if (error != std::errc() || resto != fin || !std::isfinite(valor))
        return std::nullopt;
    return valor;
}

} // namespace

std::optional<double> RealDeArchivo(QStringView texto)
{
    const std::optional<Forma> forma = FormaDeNumero(texto);
    if (!forma)
        return std::nullopt;
    return Real(*forma);
}

std::optional<qint64> EnteroDeArchivo(QStringView texto)
{
    const std::optional<Forma> forma = FormaDeNumero(texto);
    if (!forma)
        return std::nullopt;
    if (forma->entero) {
        const char *fin = forma->ascii.constData() + forma->ascii.size();
        long long valor = 0;
        const auto [resto, error] = std::from_chars(forma->ascii.constData(), fin, valor);
        if (error != std::errc() || resto != fin)
            return std::nullopt;
        return qint64(valor);
    }
    const std::optional<double> real = Real(*forma);
    // 2^63 itself is a double, but no 64-bit integer.
    if (!real || *real != std::trunc(*real) || *real < -9223372036854775808.0 || *real >= 9223372036854775808.0)
        return std::nullopt;
    return qint64(*real);
}

} // namespace store
