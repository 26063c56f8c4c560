// What a field that takes a number makes of what the user typed: the one
// judgement and the one message of every such field of the program.
#include "store/NumerosEnPantalla.h"

#include <QtTest>

using store::Admitido;
using Estado = store::NumeroTecleado::Estado;

class TstNumerosTecleados : public QObject {
    Q_OBJECT

private slots:
    void juicio_data();
    void juicio();
    void mensaje_data();
    void mensaje();
    void otroLocale();
};

void TstNumerosTecleados::juicio_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<Admitido>("admitido");
    QTest::addColumn<Estado>("estado");
    QTest::addColumn<double>("valor");

    // One case per text, giving the expected state under each of the three Admitido kinds, in the
    // order Real, SinSigno, Entero.
    const struct {
        const char *nombre;
        const char *texto;
        Estado real, sinSigno, entero;
        // The number is checked only where the state is Valido; in every other case it is ignored.
        double valor;
    } casos[] = {
        { "entero", "12", Estado::Valido, Estado::Valido, Estado::Valido, 12 },
        { "coma decimal", "560,5", Estado::Valido, Estado::Valido, Estado::NoValido, 560.5 },
        { "blancos alrededor", "  112,5 ", Estado::Valido, Estado::Valido, Estado::NoValido, 112.5 },
        { "fracción sin cero", ",5", Estado::Valido, Estado::Valido, Estado::NoValido, 0.5 },
        { "tercer decimal", "1,234", Estado::Valido, Estado::Valido, Estado::NoValido, 1.234 },
        { "exponente", "1,5e3", Estado::Valido, Estado::Valido, Estado::NoValido, 1500 },
        { "negativo", "-3", Estado::Valido, Estado::NoValido, Estado::NoValido, -3 },
        { "signo más", "+3", Estado::Valido, Estado::NoValido, Estado::NoValido, 3 },
        { "blancos y signo", "  -12 ", Estado::Valido, Estado::NoValido, Estado::NoValido, -12 },
        // The point by habit: never a tenth nor a thousand times the number.
        { "punto decimal", "12.5", Estado::NoValido, Estado::NoValido, Estado::NoValido, 0 },
        { "punto de miles", "1.500", Estado::NoValido, Estado::NoValido, Estado::NoValido, 0 },
        { "dos comas", "4,6,5", Estado::NoValido, Estado::NoValido, Estado::NoValido, 0 },
        { "signo solo", "-", Estado::NoValido, Estado::NoValido, Estado::NoValido, 0 },
        { "exponente sin cifras", "1e", Estado::NoValido, Estado::NoValido, Estado::NoValido, 0 },
        { "letras", "abc", Estado::NoValido, Estado::NoValido, Estado::NoValido, 0 },
        { "cifras y letras", "12a", Estado::NoValido, Estado::NoValido, Estado::NoValido, 0 },
        { "blanco en medio", "1 500", Estado::NoValido, Estado::NoValido, Estado::NoValido, 0 },
        { "infinito", "inf", Estado::NoValido, Estado::NoValido, Estado::NoValido, 0 },
        { "desborde", "1e999", Estado::NoValido, Estado::NoValido, Estado::NoValido, 0 },
        { "cifras de otra escritura", "١٢", Estado::NoValido, Estado::NoValido, Estado::NoValido, 0 },
        { "vacío", "", Estado::Vacio, Estado::Vacio, Estado::Vacio, 0 },
        { "solo blancos", "   ", Estado::Vacio, Estado::Vacio, Estado::Vacio, 0 },
    };
    // Each case becomes three rows. For example, "-3" is Valido under Real but NoValido under
    // SinSigno and Entero, and "560,5" is refused only under Entero.
    for (const auto &c : casos) {
        QTest::addRow("%s, real", c.nombre) << QString::fromUtf8(c.texto) << Admitido::Real << c.real << c.valor;
        QTest::addRow("%s, sin signo", c.nombre)
            << QString::fromUtf8(c.texto) << Admitido::SinSigno << c.sinSigno << c.valor;
        QTest::addRow("%s, entero", c.nombre) << QString::fromUtf8(c.texto) << Admitido::Entero << c.entero << c.valor;
    }
}

void TstNumerosTecleados::juicio()
{
    QFETCH(QString, texto);
    QFETCH(Admitido, admitido);
    QFETCH(Estado, estado);
    QFETCH(double, valor);
    // With no locale given, the comma is the decimal separator, as the Valido results for "560,5"
    // and ",5" show.
    const store::NumeroTecleado n = store::LeerNumeroTecleado(texto, admitido);
    QCOMPARE(n.estado, estado);
    // Refused and empty texts carry no number worth checking, so only a Valido result has its
    // valor compared.
    if (estado == Estado::Valido)
        QCOMPARE(n.valor, valor);
    // A refusal always says why; a number or nothing says nothing.
    QCOMPARE(n.mensaje.isEmpty(), estado != Estado::NoValido);
}

void TstNumerosTecleados::mensaje_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<Admitido>("admitido");
    QTest::addColumn<QString>("mensaje");
    // A point where the decimal separator belongs adds the hint that names ",".
    QTest::newRow("punto decimal") << "12.5" << Admitido::Real
                                   << "\"12.5\" no es un número válido. El separador decimal es \",\".";
    QTest::newRow("punto de miles en un costo")
        << "1.500" << Admitido::SinSigno << "\"1.500\" no es un número válido. El separador decimal es \",\".";
    // Two commas are refused with no hint, because the separator itself was right.
    QTest::newRow("dos comas") << "4,6,5" << Admitido::Real << "\"4,6,5\" no es un número válido.";
    // The quoted text in the message is trimmed: " abc " is shown as "abc".
    QTest::newRow("letras, sin blancos alrededor") << " abc " << Admitido::Real << "\"abc\" no es un número válido.";
    QTest::newRow("signo donde no va") << "-5" << Admitido::SinSigno
                                       << "\"-5\" no es un número válido. El número se escribe sin signo.";
    // When both the point and the sign are wrong, the separator hint comes first and the sign hint
    // second.
    QTest::newRow("signo y punto")
        << "-12.5" << Admitido::SinSigno
        << "\"-12.5\" no es un número válido. El separador decimal es \",\". El número se escribe sin signo.";
    // Under Entero, decimals and a sign share one hint that names both.
    QTest::newRow("decimales en un entero")
        << "12,5" << Admitido::Entero
        << "\"12,5\" no es un número válido. Se admiten solo números enteros, sin signo ni decimales.";
    QTest::newRow("signo en un entero")
        << "-3" << Admitido::Entero
        << "\"-3\" no es un número válido. Se admiten solo números enteros, sin signo ni decimales.";
}

void TstNumerosTecleados::mensaje()
{
    QFETCH(QString, texto);
    QFETCH(Admitido, admitido);
    QFETCH(QString, mensaje);
    QCOMPARE(store::LeerNumeroTecleado(texto, admitido).mensaje, mensaje);
}

// Whatever locale is given, its decimal separator is the one taken and named,
// and a group separator is never read as one.
void TstNumerosTecleados::otroLocale()
{
    // The C locale takes a point as decimal separator and a comma as group separator, so "1,125"
    // is refused, not read as 1125, and the message names "." instead of ",".
    const QLocale c = QLocale::c();
    QCOMPARE(store::LeerNumeroTecleado(QStringLiteral("12.5"), Admitido::Real, c).valor, 12.5);
    QCOMPARE(store::LeerNumeroTecleado(QStringLiteral("1,125"), Admitido::Real, c).mensaje,
        QStringLiteral("\"1,125\" no es un número válido. El separador decimal es \".\"."));
    // LeerNumero follows the same rule and refuses the group separator under the locale it is
    // given.
    QVERIFY(!store::LeerNumero(QStringLiteral("1,125"), c));
    // Without a locale, LeerNumero reads the comma as decimal, as LeerNumeroTecleado does.
    QCOMPARE(store::LeerNumero(QStringLiteral("0,5")), 0.5);
}

QTEST_MAIN(TstNumerosTecleados)
#include "tst_numerostecleados.moc"
