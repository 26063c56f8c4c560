#pragma once

#include <QLocale>
#include <QString>
#include <optional>
#include <stdexcept>

namespace charts {

// The pocket calculator's state and keys: the four operations chained left
// to right, one-argument functions, pi, a decimal key and all-clear. The
// window only passes key presses here and shows the display.
class Calculadora {
public:
    enum class Operador { Suma, Resta, Mult, Div };
    enum class Funcion { Raiz, Cuadrado, Cubo, Seno, Coseno, Tangente };

    explicit Calculadora(const QLocale &locale = QLocale());

    const QString &display() const { return m_display; }
    double Acumulador = 0; // the running value

    // Keys. An operator or "=" on a display that holds no number, and an
    // invalid or overflowing operation, throw std::runtime_error and leave
    // the state as it was.
    void Digito(int d); // keys 1 to 9 and "0"
    void DigitoTeclado(int d); // the numeric keypad's digits: always appended
    void Decimal();
    void Operar(Operador op);
    void Igual();
    void AC();
    void Aplicar(Funcion f);
    void Pi();

    void Numero(const QString &num);
    void Calculo();
    void Operaciones();

    static constexpr double kPi = 3.141592653589793;

private:
    double numeroOperador(const QString &texto) const;
    int &estado(Operador op) { return m_estadoOperador[int(op)]; }
    void cerrarCadena();

    QLocale m_locale;
    QString m_display = QStringLiteral("0");
    int m_modoEntrada = 0; // 0: the next digit replaces the display; 1: it is appended
    int m_decimal = 0; // 1: the decimal key adds nothing until an operator, "=" or AC
    int m_estadoOperador[4] = { 0, 0, 0, 0 }; // 0 no chain, 1 chain open, 2 pending operator
};

// The strict reading of the one-argument keys: blanks before, a sign, digits,
// "." as the only decimal point and an exponent; anything else fails.
std::optional<double> LeerNumeroEstricto(const QString &texto);

} // namespace charts
