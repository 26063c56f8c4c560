/*
 * A fixed-size calculator window: a read-only display with a grid of keys under it, each key wired
 * to one operation on the calculadora member. Every key click, and every numeric-keypad key that
 * reaches the window, goes through pulsar, which runs the operation and then copies
 * calculadora.display() into the display. FrmCalculadora is the global pointer to the window, and
 * the destructor clears it only when it points at the instance being destroyed.
 */
#include "UCalculadora.h"
#include "ui/Protegido.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TFrmCalculadora *FrmCalculadora = nullptr;

namespace {

// Keys are laid 50 px apart across and 35 px apart down, so these sizes leave a 9 px gap across
// and a 7 px gap down between keys.
constexpr int kAnchoTecla = 41;
constexpr int kAltoTecla = 28;

// Worked example: row 0, column 0 gives (9, 44), just under the display that ends at y 34; row 5,
// column 3 gives (159, 219), whose key ends at y 247, inside the 256 px window.
QPoint Lugar(int fila, int columna) // rows of keys counted from 0 under the display
{
    return { 9 + columna * 50, 44 + fila * 35 };
}

} // namespace

TFrmCalculadora::TFrmCalculadora(QWidget *padre)
    : QDialog(padre,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
            | Qt::WindowSystemMenuHint)
{
    setObjectName(QStringLiteral("FrmCalculadora"));
    setWindowTitle(QStringLiteral("Calculadora"));
    setFixedSize(211, 256);
    setStyleSheet(QStringLiteral("TFrmCalculadora { background: #a6caf0; }"));

    EdtDisplay = new QLineEdit(QStringLiteral("0"), this);
    EdtDisplay->setObjectName(QStringLiteral("EdtDisplay"));
    EdtDisplay->setReadOnly(true);
    EdtDisplay->setAlignment(Qt::AlignRight);
    EdtDisplay->setGeometry(9, 9, 191, 25);
    // The display never takes the focus, so key events go to a key or to the window and never stop
    // at the display.
    EdtDisplay->setFocusPolicy(Qt::NoFocus);

    auto tecla = [this](const QString &texto, const char *nombre, int fila, int columna, int puntos, bool negrita,
                     const QString &ayuda, std::function<void()> accion) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        b->setGeometry(QRect(Lugar(fila, columna), QSize(kAnchoTecla, kAltoTecla)));
        QFont f = b->font();
        f.setPointSize(puntos);
        f.setBold(negrita);
        b->setFont(f);
        b->setToolTip(ayuda);
        // A key that has the focus then does not take Enter as a click of itself; the event goes
        // on to the window, where keypad Enter means "=".
        b->setAutoDefault(false);
        // Each key's action is copied into the connected lambda, so it outlives this constructor.
        connect(b, &QPushButton::clicked, this, ui::Protegido([this, accion] { pulsar(accion); }));
        return b;
    };
    using charts::Calculadora;
    // The key lambdas hold c by reference; it is a member, so it lives as long as the keys that
    // use it.
    auto &c = calculadora;
    BtnAC = tecla(QStringLiteral("AC"), "BtnAC", 0, 0, 10, false, QStringLiteral("Reset"), [&c] { c.AC(); });
    BtnSqrt = tecla(QStringLiteral("Sqr"), "BtnSqrt", 0, 1, 14, false, QStringLiteral("Raíz Cuadrada"),
        [&c] { c.Aplicar(Calculadora::Funcion::Raiz); });
    BtnPow2 = tecla(QStringLiteral("x²"), "BtnPow2", 0, 2, 14, false, QStringLiteral("Cuadrado"),
        [&c] { c.Aplicar(Calculadora::Funcion::Cuadrado); });
    BtnPow3 = tecla(QStringLiteral("x³"), "BtnPow3", 0, 3, 14, false, QStringLiteral("Cubo"),
        [&c] { c.Aplicar(Calculadora::Funcion::Cubo); });
    BtnPi = tecla(QStringLiteral("îì"), "BtnPi", 1, 0, 10, false, QStringLiteral("Pi"), [&c] { c.Pi(); });
    BtnSin = tecla(QStringLiteral("§in"), "BtnSin", 1, 1, 10, false, QStringLiteral("Seno"),
        [&c] { c.Aplicar(Calculadora::Funcion::Seno); });
    BtnCos = tecla(QStringLiteral("Cos"), "BtnCos", 1, 2, 10, false, QStringLiteral("Coseno"),
        [&c] { c.Aplicar(Calculadora::Funcion::Coseno); });
    BtnTan = tecla(QStringLiteral("Tan"), "BtnTan", 1, 3, 10, false, QStringLiteral("Tangente"),
        [&c] { c.Aplicar(Calculadora::Funcion::Tangente); });

    static const char *nombres[] = { "Btn0", "Btn1", "Btn2", "Btn3", "Btn4", "Btn5", "Btn6", "Btn7", "Btn8", "Btn9" };
    // Digits sit in the usual keypad layout: d = 7 gives row 2, column 0, d = 9 gives row 2,
    // column 2, and d = 1 gives row 2 + 8/3 = 4, column 0. Zero goes alone under them in row 5.
    for (int d = 1; d <= 9; ++d) {
        const int fila = 2 + (9 - d) / 3;
        const int columna = (d - 1) % 3;
        BtnDigito[d] = tecla(QString::number(d), nombres[d], fila, columna, 10, true, {}, [&c, d] { c.Digito(d); });
    }
    BtnDigito[0] = tecla(QStringLiteral("0"), nombres[0], 5, 0, 10, true, {}, [&c] { c.Digito(0); });
    BtnP = tecla(QStringLiteral("."), "BtnP", 5, 1, 10, true, QStringLiteral("Decimal"), [&c] { c.Decimal(); });
    // "Resultado" is its hint, but it is not shown.
    BtnEqual = tecla(QStringLiteral("="), "BtnEqual", 5, 2, 10, true, {}, [&c] { c.Igual(); });
    BtnSuma = tecla(QStringLiteral("+"), "BtnSuma", 2, 3, 10, true, QStringLiteral("Suma"),
        [&c] { c.Operar(Calculadora::Operador::Suma); });
    BtnResta = tecla(QStringLiteral("-"), "BtnResta", 3, 3, 10, true, QStringLiteral("Resta"),
        [&c] { c.Operar(Calculadora::Operador::Resta); });
    BtnMult = tecla(QStringLiteral("*"), "BtnMult", 4, 3, 10, true, QStringLiteral("Multiplicación"),
        [&c] { c.Operar(Calculadora::Operador::Mult); });
    BtnDiv = tecla(QStringLiteral("/"), "BtnDiv", 5, 3, 10, true, QStringLiteral("División"),
        [&c] { c.Operar(Calculadora::Operador::Div); });
}

TFrmCalculadora::~TFrmCalculadora()
{
    if (FrmCalculadora == this)
        FrmCalculadora = nullptr;
}

// The helper's destructor also runs while an exception from tecla unwinds, so the display is
// refreshed from the calculator both when the operation returns and when it throws.
void TFrmCalculadora::pulsar(const std::function<void()> &tecla)
{
    // An error leaves the display as it was; it is reported by the caller's
    // handler, the application's.
    struct Mostrar {
        TFrmCalculadora *v;
        ~Mostrar() { v->EdtDisplay->setText(v->calculadora.display()); }
    } mostrar { this };
    tecla();
}

void TFrmCalculadora::FormKeyDown(QKeyEvent *evento)
{
    if (!evento->modifiers().testFlag(Qt::KeypadModifier))
        return; // only the numeric keypad acts, Enter and the main keyboard's keys do nothing
    using charts::Calculadora;
    auto &c = calculadora;
    const int k = evento->key();
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        pulsar([&c, k] { c.DigitoTeclado(k - Qt::Key_0); });
    else if (k == Qt::Key_Asterisk)
        pulsar([&c] { c.Operar(Calculadora::Operador::Mult); });
    else if (k == Qt::Key_Plus)
        pulsar([&c] { c.Operar(Calculadora::Operador::Suma); });
    else if (k == Qt::Key_Minus)
        pulsar([&c] { c.Operar(Calculadora::Operador::Resta); });
    else if (k == Qt::Key_Period || k == Qt::Key_Comma)
        pulsar([&c] { c.Decimal(); });
    else if (k == Qt::Key_Slash)
        pulsar([&c] { c.Operar(Calculadora::Operador::Div); });
    else if (k == Qt::Key_Enter) // the keypad's Enter stands for "="
        pulsar([&c] { c.Igual(); });
}

void TFrmCalculadora::keyPressEvent(QKeyEvent *evento)
{
    // Escape keeps the dialog's own handling, which closes the window; no other key reaches
    // QDialog.
    if (evento->key() == Qt::Key_Escape) {
        QDialog::keyPressEvent(evento);
        return;
    }
    // The keys reach the window from whichever key has the focus, since the
    // keys take none of these.
    FormKeyDown(evento);
}
