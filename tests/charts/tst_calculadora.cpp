/*
 * Tests the calculator core, its number formatting and strict parsing, and its window. Pulsar
 * turns a space-separated key script into calls on a Calculadora, and the data-driven rows compare
 * the display after each script. Other slots check that a failing key throws std::runtime_error
 * and leaves the display and Acumulador untouched. The window tests drive TFrmCalculadora with
 * mouse clicks and keypad events. main builds Aplicacion before running them.
 */
#include "Fixture.h"
#include "Respondedor.h"
#include "app/Aplicacion.h"
#include "charts/core/Calculadora.h"
#include "charts/core/ModeloRespuesta.h"
#include "charts/ui/UCalculadora.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using charts::Calculadora;

namespace {

// Argentine Spanish writes decimals with a comma, so every expected display below uses "," where a
// point would appear in the C locale.
const QLocale kComa(QLocale::Spanish, QLocale::Argentina);

// Presses keys written as words: digits ("0" is the "0" key, "K0" the keypad's),
// "," the decimal key, the four operators, "=", "AC", "Sqr", "x2", "x3", "Sin",
// "Cos", "Tan" and "Pi".
void Pulsar(Calculadora &c, const QString &teclas)
{
    // SkipEmptyParts makes doubled spaces harmless and an empty script press nothing.
    for (const QString &t : teclas.split(u' ', Qt::SkipEmptyParts)) {
        // The single-digit test must come first: "K0" has two characters, so it falls through to
        // the keypad branch and reaches DigitoTeclado(0). A token matching no branch records a
        // failure naming it.
        if (t.size() == 1 && t[0].isDigit())
            c.Digito(t.toInt());
        else if (t.startsWith(u'K'))
            c.DigitoTeclado(t.mid(1).toInt());
        else if (t == u",")
            c.Decimal();
        else if (t == u"+")
            c.Operar(Calculadora::Operador::Suma);
        else if (t == u"-")
            c.Operar(Calculadora::Operador::Resta);
        else if (t == u"*")
            c.Operar(Calculadora::Operador::Mult);
        else if (t == u"/")
            c.Operar(Calculadora::Operador::Div);
        else if (t == u"=")
            c.Igual();
        else if (t == u"AC")
            c.AC();
        else if (t == u"Sqr")
            c.Aplicar(Calculadora::Funcion::Raiz);
        else if (t == u"x2")
            c.Aplicar(Calculadora::Funcion::Cuadrado);
        else if (t == u"x3")
            c.Aplicar(Calculadora::Funcion::Cubo);
        else if (t == u"Sin")
            c.Aplicar(Calculadora::Funcion::Seno);
        else if (t == u"Cos")
            c.Aplicar(Calculadora::Funcion::Coseno);
        else if (t == u"Tan")
            c.Aplicar(Calculadora::Funcion::Tangente);
        else if (t == u"Pi")
            c.Pi();
        else
            QTest::qFail(qPrintable(QStringLiteral("unknown key ") + t), __FILE__, __LINE__);
    }
}

} // namespace

// Each slot with a _data companion runs once per row that the companion adds, fetching that row's
// columns with QFETCH.
class TstCalculadora : public QObject {
    Q_OBJECT

private slots:
    void teclas_data();
    void teclas();
    void cadenaMuestraCadaResultado();
    void divisionPorCeroConservaElDividendo();
    void erroresNoCambianElEstado_data();
    void erroresNoCambianElEstado();
    void decimalConPuntoDelSistema();
    void formatoGeneral_data();
    void formatoGeneral();
    void lecturaEstricta_data();
    void lecturaEstricta();
    void ventanaTeclasYTeclado();
    void ventanaConservaElVisorYAvisaErrores();
};

// Rows trace single scripts. "5 =" shows "0" because, with no pending operator, "=" shows the
// accumulated value, which starts at 0. Leading zeros from the main digit keys are dropped, but
// keypad zeros stay, so "005" is shown yet reads as 5 and 5 + 1 gives 6. Angles are in degrees:
// Sin 30 and Cos 60 both give 0,5, and Tan 90 is finite because 90° in radians is not exact in a
// double.
void TstCalculadora::teclas_data()
{
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("visor");
    QTest::newRow("suma") << "2 + 3 ="
                          << "5";
    QTest::newRow("resta") << "7 - 2 ="
                           << "5";
    QTest::newRow("división") << "8 / 4 ="
                              << "2";
    QTest::newRow("producto decimal") << "2 , 5 * 4 ="
                                      << "10";
    QTest::newRow("igual sin operador muestra el acumulado") << "5 ="
                                                             << "0";
    QTest::newRow("cero inicial no se guarda") << "0 0 5"
                                               << "5";
    QTest::newRow("cero del teclado numérico sí") << "K0 K0 5"
                                                  << "005";
    QTest::newRow("005 se lee como 5") << "K0 K0 5 + 1 ="
                                       << "6";
    QTest::newRow("decimal en entrada nueva") << ","
                                              << "0,";
    QTest::newRow("segundo decimal no agrega") << "1 , 2 , 3"
                                               << "1,23";
    QTest::newRow("suma con decimal") << "2 , 5 + 1 ="
                                      << "3,5";
    // Under the comma locale a function on a comma-typed entry gives the calculation-error
    // message, while "2 , 5 + 1 =" still adds to 3,5.
    QTest::newRow("raíz de decimal con coma") << "2 , 5 Sqr"
                                              << "Error de cálculo";
    QTest::newRow("raíz") << "9 Sqr"
                          << "3";
    QTest::newRow("cuadrado") << "1 2 x2"
                              << "144";
    QTest::newRow("cubo") << "2 x3"
                          << "8";
    QTest::newRow("seno") << "3 0 Sin"
                          << "0,5";
    QTest::newRow("coseno") << "6 0 Cos"
                            << "0,5";
    QTest::newRow("tangente de 90") << "9 0 Tan"
                                    << "1,63312393531954E16";
    QTest::newRow("pi") << "Pi"
                        << "3,14159265358979";
    QTest::newRow("AC en medio de la cadena") << "5 * AC 3 + 4 ="
                                              << "7";
    QTest::newRow("función en la cadena") << "2 + 9 Sqr ="
                                          << "5";
    QTest::newRow("tras una función, dígito nuevo") << "2 , 5 Sqr 3"
                                                    << "3";
    // After a function a digit starts a new entry, but the decimal key adds nothing until an
    // operator, so "3 , 4" reads "34".
    QTest::newRow("tras una función, decimal bloqueado") << "2 , 5 Sqr 3 , 4"
                                                         << "34";
    QTest::newRow("decimal vuelve tras operador") << "2 , 5 Sqr 3 + , 5 ="
                                                  << "3,5";
    QTest::newRow("dígito tras el error reemplaza") << "8 / 0 = 7"
                                                    << "7";
}

// A fresh calculator per row, so no row's state leaks into the next.
void TstCalculadora::teclas()
{
    QFETCH(QString, teclas);
    QFETCH(QString, visor);
    Calculadora c(kComa);
    Pulsar(c, teclas);
    QCOMPARE(c.display(), visor);
}

// A second operator settles the pending sum first: "2 + 3 +" already shows 5, and "4 =" then gives
// 9 in the public Acumulador.
void TstCalculadora::cadenaMuestraCadaResultado()
{
    Calculadora c(kComa);
    Pulsar(c, QStringLiteral("2 + 3 +"));
    QCOMPARE(c.display(), QStringLiteral("5"));
    Pulsar(c, QStringLiteral("4 ="));
    QCOMPARE(c.display(), QStringLiteral("9"));
    QCOMPARE(c.Acumulador, 9.0);
}

// The message replaces the display, but Acumulador keeps the dividend 8.
void TstCalculadora::divisionPorCeroConservaElDividendo()
{
    Calculadora c(kComa);
    Pulsar(c, QStringLiteral("8 / 0 ="));
    QCOMPARE(c.display(), QStringLiteral("Error: División por Cero"));
    QCOMPARE(c.Acumulador, 8.0);
}

// Each row's "antes" script reaches a state, and its "tecla" must then fail. Overflow: 1000000000
// is 1E9, three cubes make 1E243, and a fourth would be 1E729, beyond a double's range of about
// 1.8E308. In the accumulated row, 1E243 times 1E81 (two cubes of 1E9) is 1E324, which also
// overflows.
void TstCalculadora::erroresNoCambianElEstado_data()
{
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("tecla");
    QTest::newRow("operador sobre un mensaje") << "8 / 0 = 2 , 5 Sqr"
                                               << "+";
    QTest::newRow("igual sobre un mensaje") << "3 + 2 , 5 Sqr"
                                            << "=";
    // "0 - 4 =" leaves -4 shown, whose square root must fail.
    QTest::newRow("raíz de negativo") << "0 - 4 ="
                                      << "Sqr";
    QTest::newRow("desborde") << "1 0 0 0 0 0 0 0 0 0 x3 x3 x3"
                              << "x3";
    QTest::newRow("desborde del acumulado") << "1 0 0 0 0 0 0 0 0 0 x3 x3 x3 * 1 0 0 0 0 0 0 0 0 0 x3 x3"
                                            << "=";
}

void TstCalculadora::erroresNoCambianElEstado()
{
    QFETCH(QString, antes);
    QFETCH(QString, tecla);
    Calculadora c(kComa);
    Pulsar(c, antes);
    const QString visor = c.display();
    const double acumulador = c.Acumulador;
    // The display and Acumulador are captured before the key and compared after it, so a throwing
    // key must leave both unchanged.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, Pulsar(c, tecla));
    QCOMPARE(c.display(), visor);
    QCOMPARE(c.Acumulador, acumulador);
}

void TstCalculadora::decimalConPuntoDelSistema()
{
    // Where the user's separator is the point, the decimal key types a point,
    // so that what is typed reads back as a number.
    Calculadora c(QLocale::c());
    // With the C locale the decimal key types a point: 2.5 + 1 shows 3.5, and the typed 6.25 reads
    // back so that its square root is 2.5.
    Pulsar(c, QStringLiteral("2 , 5 + 1 ="));
    QCOMPARE(c.display(), QStringLiteral("3.5"));
    Pulsar(c, QStringLiteral("AC 6 , 2 5 Sqr"));
    QCOMPARE(c.display(), QStringLiteral("2.5"));
}

// Values are written with at most 15 significant digits, in fixed notation from 0,00001 up to 15
// whole digits and otherwise as mantissa "E" exponent, with no plus sign or leading exponent
// zeros: 0.0000015 becomes "1,5E-6".
void TstCalculadora::formatoGeneral_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("texto");
    QTest::newRow("entero") << 5.0 << "5";
    QTest::newRow("decimal") << 2.5 << "2,5";
    QTest::newRow("negativo") << -0.5 << "-0,5";
    QTest::newRow("límite fijo pequeño") << 0.00001 << "0,00001";
    QTest::newRow("científico pequeño") << 0.0000015 << "1,5E-6";
    QTest::newRow("científico grande") << 1e20 << "1E20";
    QTest::newRow("15 cifras enteras") << 123456789012345.0 << "123456789012345";
    QTest::newRow("16 cifras enteras") << 1234567890123456.0 << "1,23456789012346E15";
    QTest::newRow("15 significativas") << 1.0 / 3.0 << "0,333333333333333";
    // The notation follows the value as rounded to 15 digits: one that rounds
    // up to 16 whole digits is written as a power of ten, never as 16 digits.
    QTest::newRow("redondea a 16 cifras enteras") << 999999999999999.9 << "1E15";
    // The same rounding applies to negatives; the sign is simply prefixed.
    QTest::newRow("redondea a 16 cifras, negativo") << -999999999999999.9 << "-1E15";
    // This value rounds to 0.00001, so it stays within the fixed range instead of becoming
    // 9,99…E-6.
    QTest::newRow("redondea al límite fijo pequeño") << 0.0000099999999999999999 << "0,00001";
}

void TstCalculadora::formatoGeneral()
{
    QFETCH(double, valor);
    QFETCH(QString, texto);
    QCOMPARE(charts::NumeroGeneral(valor, kComa), texto);
}

// LeerNumeroEstricto accepts leading blanks, a sign, a point and an exponent, but rejects a comma,
// trailing blanks, text and the empty string. This is why a comma-typed entry is not read as a
// number.
void TstCalculadora::lecturaEstricta_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valido");
    QTest::newRow("entero") << "12" << true;
    QTest::newRow("blancos delante y signo") << "  -3.5" << true;
    QTest::newRow("exponente") << "1.5E-6" << true;
    QTest::newRow("coma decimal") << "2,5" << false;
    QTest::newRow("blanco detrás") << "2 " << false;
    QTest::newRow("mensaje") << "Error de cálculo" << false;
    QTest::newRow("vacío") << "" << false;
}

void TstCalculadora::lecturaEstricta()
{
    QFETCH(QString, texto);
    QFETCH(bool, valido);
    // Only whether a value came back is checked, not the value itself.
    QCOMPARE(charts::LeerNumeroEstricto(texto).has_value(), valido);
}

// BtnDigito is indexed by digit, so BtnDigito[2] is the "2" key.
void TstCalculadora::ventanaTeclasYTeclado()
{
    TFrmCalculadora ventana;
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    QCOMPARE(ventana.windowTitle(), QStringLiteral("Calculadora"));
    QCOMPARE(ventana.EdtDisplay->text(), QStringLiteral("0"));
    QTest::mouseClick(ventana.BtnDigito[2], Qt::LeftButton);
    QTest::mouseClick(ventana.BtnSuma, Qt::LeftButton);
    QTest::mouseClick(ventana.BtnDigito[3], Qt::LeftButton);
    QTest::mouseClick(ventana.BtnEqual, Qt::LeftButton);
    QCOMPARE(ventana.EdtDisplay->text(), QStringLiteral("5"));

    // The numeric keypad, from whichever key has the focus; its Enter is "=".
    ventana.BtnAC->setFocus();
    // Keypad events go to BtnAC, which has the focus, and are expected to reach the calculator
    // anyway: 4 * 2,5 then keypad Enter shows 10.
    QTest::keyClick(ventana.BtnAC, Qt::Key_4, Qt::KeypadModifier);
    QTest::keyClick(ventana.BtnAC, Qt::Key_Asterisk, Qt::KeypadModifier);
    QTest::keyClick(ventana.BtnAC, Qt::Key_2, Qt::KeypadModifier);
    QTest::keyClick(ventana.BtnAC, Qt::Key_Comma, Qt::KeypadModifier);
    QTest::keyClick(ventana.BtnAC, Qt::Key_5, Qt::KeypadModifier);
    QTest::keyClick(ventana.BtnAC, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(ventana.EdtDisplay->text(), QStringLiteral("10"));

    // The main keyboard's digits and Enter do nothing.
    QTest::keyClick(ventana.BtnAC, Qt::Key_7);
    QTest::keyClick(ventana.BtnAC, Qt::Key_Return);
    QCOMPARE(ventana.EdtDisplay->text(), QStringLiteral("10"));
    // The square-root key carries a tooltip; the equals key has none.
    QCOMPARE(ventana.BtnSqrt->toolTip(), QStringLiteral("Raíz Cuadrada"));
    QVERIFY(ventana.BtnEqual->toolTip().isEmpty());
}

void TstCalculadora::ventanaConservaElVisorYAvisaErrores()
{
    // The Respondedor is created before the window so that it records the error report raised when
    // an operator hits the message.
    Respondedor respondedor;
    TFrmCalculadora ventana;
    ventana.show();
    QTest::mouseClick(ventana.BtnDigito[8], Qt::LeftButton);
    QTest::mouseClick(ventana.BtnDiv, Qt::LeftButton);
    QTest::mouseClick(ventana.BtnDigito[0], Qt::LeftButton);
    QTest::mouseClick(ventana.BtnEqual, Qt::LeftButton);
    QCOMPARE(ventana.EdtDisplay->text(), QStringLiteral("Error: División por Cero"));
    // An operator on the message reaches the application's error report.
    QTest::mouseClick(ventana.BtnSuma, Qt::LeftButton);
    // Exactly one report is expected, and the display keeps its message.
    QCOMPARE(respondedor.pedidos().size(), 1);
    QCOMPARE(respondedor.pedidos().first().titulo, QStringLiteral("Surcador"));
    QCOMPARE(ventana.EdtDisplay->text(), QStringLiteral("Error: División por Cero"));

    QTest::mouseClick(ventana.BtnDigito[7], Qt::LeftButton);
    ventana.hide();
    ventana.show();
    // Hiding and showing the window keeps the typed 7, and Acumulador still holds 8 from before
    // the failed division.
    QCOMPARE(ventana.EdtDisplay->text(), QStringLiteral("7"));
    QCOMPARE(ventana.calculadora.Acumulador, 8.0);
}

int main(int argc, char *argv[])
{
    // Aplicacion is built before any widget exists, so the window tests have their application and
    // its error reporting.
    Aplicacion app(argc, argv);
    TstCalculadora prueba;
    return QTest::qExec(&prueba, argc, argv);
}
#include "tst_calculadora.moc"
