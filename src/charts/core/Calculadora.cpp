/*
 * Runs the calculator's keys over a text display and a running Acumulador. Digits and the decimal
 * key build the display through Numero, which appends or replaces as m_modoEntrada says. An
 * operator folds the display into Acumulador with the pending operator (Operaciones), then Calculo
 * opens every chain and marks the pressed operator pending; "=" folds once more and closes the
 * chain. Operator keys read the display in the calculator's locale, and the function keys read it
 * with LeerNumeroEstricto.
 */
#include "Calculadora.h"

#include "ModeloRespuesta.h"

#include <QRegularExpression>
#include <cmath>

namespace charts {

namespace {

// NaN and infinities become exceptions, so a failed or overflowing result never reaches Acumulador
// or the display.
double Finito(double valor)
{
    if (std::isnan(valor))
        throw std::runtime_error("Operación de punto flotante no válida");
    if (std::isinf(valor))
        throw std::runtime_error("Desbordamiento en una operación de punto flotante");
    return valor;
}

} // namespace

std::optional<double> LeerNumeroEstricto(const QString &texto)
{
    static const QRegularExpression numero(QStringLiteral("^ *[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!numero.match(texto).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double valor = texto.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(valor) : std::nullopt;
}

Calculadora::Calculadora(const QLocale &locale) : m_locale(locale) { }

double Calculadora::numeroOperador(const QString &texto) const
{
    const std::optional<double> valor = LeerNumero(texto, m_locale);
    if (!valor)
        throw std::runtime_error(QStringLiteral("\"%1\" no es un número válido").arg(texto).toStdString());
    return *valor;
}

void Calculadora::Numero(const QString &num)
{
    m_display = m_modoEntrada == 1 ? m_display + num : num;
    m_modoEntrada = 1;
}

void Calculadora::Calculo()
{
    m_modoEntrada = 0;
    m_decimal = 0;
    for (int &e : m_estadoOperador)
        e = 1;
}

void Calculadora::Operaciones()
{
    const double v = numeroOperador(m_display);
    double resultado = Acumulador;
    bool divisionPorCero = false;
    // Only the operator marked 2 applies; with none pending the result stays Acumulador. For 7,
    // "-", 3, "=", Acumulador is 7 with Resta pending, giving 4.
    if (estado(Operador::Suma) == 2)
        resultado = v + Acumulador;
    else if (estado(Operador::Resta) == 2)
        resultado = Acumulador - v;
    else if (estado(Operador::Mult) == 2)
        resultado = v * Acumulador;
    else if (estado(Operador::Div) == 2) {
        // Dividing by zero leaves Acumulador as it was and shows the message in place of a number.
        if (v != 0)
            resultado = Acumulador / v;
        else
            divisionPorCero = true;
    }
    Acumulador = Finito(resultado);
    m_display = divisionPorCero ? QStringLiteral("Error: División por Cero") : NumeroGeneral(Acumulador, m_locale);
}

void Calculadora::cerrarCadena()
{
    m_modoEntrada = 0;
    m_decimal = 0;
    for (int &e : m_estadoOperador)
        e = 0;
}

void Calculadora::Digito(int d)
{
    if (d == 0 && m_modoEntrada == 0) {
        m_display = QStringLiteral("0"); // a leading zero is not kept
        return;
    }
    Numero(QString::number(d));
}

void Calculadora::DigitoTeclado(int d)
{
    Numero(QString::number(d));
}

void Calculadora::Decimal()
{
    if (m_decimal != 0)
        return;
    // The user's own separator, so that what is typed reads back as a number.
    const QString separador = m_locale.decimalPoint();
    Numero(m_modoEntrada == 0 ? QStringLiteral("0") + separador : separador);
    m_decimal = 1;
}

void Calculadora::Operar(Operador op)
{
    // A first operator only loads the display; within a chain each operator settles the pending
    // one first, so 2 + 3 × 4 = gives 5 and then 20.
    if (estado(op) != 0)
        Operaciones();
    else
        Acumulador = numeroOperador(m_display);
    Calculo();
    estado(op) = 2;
}

void Calculadora::Igual()
{
    Operaciones();
    cerrarCadena();
}

void Calculadora::AC()
{
    m_display = QStringLiteral("0");
    cerrarCadena();
    Acumulador = 0;
}

void Calculadora::Aplicar(Funcion f)
{
    const std::optional<double> valor = LeerNumeroEstricto(m_display);
    if (!valor) {
        m_display = QStringLiteral("Error de cálculo");
        m_modoEntrada = 0;
        return;
    }
    const double x = *valor;
    const double radianes = x * kPi / 180;
    double resultado = 0;
    switch (f) {
    case Funcion::Raiz:
        resultado = std::sqrt(x);
        break;
    case Funcion::Cuadrado:
        resultado = x * x;
        break;
    case Funcion::Cubo:
        resultado = x * x * x;
        break;
    case Funcion::Seno:
        resultado = std::sin(radianes);
        break;
    case Funcion::Coseno:
        resultado = std::cos(radianes);
        break;
    case Funcion::Tangente:
        resultado = std::sin(radianes) / std::cos(radianes);
        break;
    }
    m_display = NumeroGeneral(Finito(resultado), m_locale);
    m_modoEntrada = 0;
}

void Calculadora::Pi()
{
    m_display = NumeroGeneral(kPi, m_locale);
    m_modoEntrada = 0;
}

} // namespace charts
