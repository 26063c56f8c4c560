/*
 * Reads numbers typed by the user in the program's locale, which is Spanish of Argentina with a
 * decimal comma and no group separator. LeerNumeroTecleado trims a field's text and screens it by
 * what the field admits. Only then does it parse the text with LeerNumero, which goes through
 * QLocale with group separators refused. A refused text gets a message built from the same trimmed
 * text and locale. UsarLocaleDelPrograma makes that locale the default behind the QLocale()
 * arguments.
 */
#include "NumerosEnPantalla.h"

#include <cmath>

namespace store {

QLocale LocaleDelPrograma()
{
    QLocale locale(QLocale::Spanish, QLocale::Argentina);
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

void UsarLocaleDelPrograma()
{
    QLocale::setDefault(LocaleDelPrograma());
}

std::optional<double> LeerNumero(const QString &texto, const QLocale &locale)
{
    QLocale l = locale;
    // Whatever locale the caller gives, a group separator is refused: it
    // would otherwise be dropped, and "1.500" would read as 1500.
    l.setNumberOptions(l.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double valor = l.toDouble(texto.trimmed(), &ok);
    // A text that parses but gives an infinity or a NaN is refused too.
    if (!ok || !std::isfinite(valor))
        return std::nullopt;
    return valor;
}

namespace {

// The decimal separator the user may have typed by habit in place of the
// locale's: "." on a comma locale, "," on a point one.
QString OtroSeparador(const QLocale &locale)
{
    return locale.decimalPoint() == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(",");
}

bool SoloCifras(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool ConSigno(const QString &texto)
{
    return texto.startsWith(QLatin1Char('-')) || texto.startsWith(QLatin1Char('+'));
}

QString Mensaje(const QString &texto, Admitido admitido, const QLocale &locale)
{
    QString mensaje = QStringLiteral("\"%1\" no es un número válido.").arg(texto);
    if (admitido == Admitido::Entero)
        return mensaje + QStringLiteral(" Se admiten solo números enteros, sin signo ni decimales.");
    if (texto.contains(OtroSeparador(locale)))
        mensaje += QStringLiteral(" El separador decimal es \"%1\".").arg(locale.decimalPoint());
    if (admitido == Admitido::SinSigno && ConSigno(texto))
        mensaje += QStringLiteral(" El número se escribe sin signo.");
    return mensaje;
}

} // namespace

NumeroTecleado LeerNumeroTecleado(const QString &texto, Admitido admitido, const QLocale &locale)
{
    NumeroTecleado n;
    const QString limpio = texto.trimmed();
    // Only blanks: estado stays Vacio, with no message.
    if (limpio.isEmpty())
        return n;
    std::optional<double> valor;
    switch (admitido) {
    case Admitido::Real:
        valor = LeerNumero(limpio, locale);
        break;
    case Admitido::SinSigno:
        // The screening comes first because the locale itself would take a sign or an exponent;
        // for Entero, digits alone also shut out the separator, so "12,0" is refused while "007"
        // reads as 7.
        if (!ConSigno(limpio))
            valor = LeerNumero(limpio, locale);
        break;
    case Admitido::Entero:
        if (SoloCifras(limpio))
            valor = LeerNumero(limpio, locale);
        break;
    }
    if (valor) {
        n.estado = NumeroTecleado::Estado::Valido;
        n.valor = *valor;
    } else {
        n.estado = NumeroTecleado::Estado::NoValido;
        n.mensaje = Mensaje(limpio, admitido, locale);
    }
    return n;
}

} // namespace store
