#include "NumerosEnPantalla.h"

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

} // namespace store
