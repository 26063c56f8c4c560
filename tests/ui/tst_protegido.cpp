// A handler connected through ui::Protegido reports its error itself, as the
// application's default handler would, and nothing travels through Qt.
#include "Fixture.h"
#include "Respondedor.h"
#include "analysis/ui/UABMAnalisis.h"
#include "store/Error.h"
#include "ui/Protegido.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>
#include <stdexcept>

namespace {

// Stores a field's value as the focus leaves it, and fails.
class AlSalir : public QObject {
protected:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() == QEvent::FocusOut)
            ui::Protegido([] { throw store::ErrorBD(QStringLiteral("No se pudo guardar el valor.")); })();
        return false;
    }
};

class Emisor : public QObject {
    Q_OBJECT
signals:
    void conNumero(int numero, const QString &texto);
};

} // namespace

class TstProtegido : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Surcador")); }

    void errorSeInformaYNoSale_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("del almacén") << 0 << "No se pudo abrir la base de datos.";
        QTest::newRow("de la biblioteca, en una frase") << 1 << "Error interno del programa (vector::_M_range_check)";
        QTest::newRow("del programa, sin punto") << 3 << "No se pudo leer el archivo.";
        QTest::newRow("de otro tipo") << 2 << "Error inesperado.";
    }
    void errorSeInformaYNoSale()
    {
        QFETCH(int, tipo);
        QFETCH(QString, texto);
        Respondedor respondedor;
        QPushButton boton;
        int llamadas = 0;
        QObject::connect(&boton, &QPushButton::clicked, &boton, ui::Protegido([&] {
            ++llamadas;
            if (tipo == 0)
                throw store::ErrorBD(QStringLiteral("No se pudo abrir la base de datos."));
            if (tipo == 1)
                throw std::out_of_range("vector::_M_range_check");
            if (tipo == 3)
                throw std::runtime_error("No se pudo leer el archivo");
            throw 42;
        }));
        boton.click(); // would end the test if anything got out
        boton.click();
        QCOMPARE(llamadas, 2);
        QCOMPARE(respondedor.textos(), QStringList({ texto, texto }));
        QCOMPARE(respondedor.pedidos().first().titulo, QStringLiteral("Surcador"));
        QCOMPARE(respondedor.pedidos().first().icono, QMessageBox::Critical);
    }

    // The handler gets the signal's first arguments that it takes, a member
    // function as well as a lambda.
    void argumentosComoSinEnvoltorio()
    {
        Respondedor respondedor;
        Emisor emisor;
        int numero = 0;
        QString texto;
        int sinArgumentos = 0;
        QObject::connect(&emisor, &Emisor::conNumero, &emisor, ui::Protegido([&](int n, const QString &t) {
            numero = n;
            texto = t;
        }));
        QObject::connect(&emisor, &Emisor::conNumero, &emisor, ui::Protegido([&](int n) { numero += n; }));
        QObject::connect(&emisor, &Emisor::conNumero, &emisor, ui::Protegido([&] { ++sinArgumentos; }));
        QPushButton boton;
        QObject::connect(&emisor, &Emisor::conNumero, &boton, ui::Protegido(&boton, &QPushButton::hide));
        boton.show();
        emit emisor.conNumero(7, QStringLiteral("siete"));
        QCOMPARE(numero, 14);
        QCOMPARE(texto, QStringLiteral("siete"));
        QCOMPARE(sinArgumentos, 1);
        QVERIFY(boton.isHidden());
        QVERIFY(respondedor.pedidos().isEmpty());
    }

    // A window's button whose handler meets a store error: the click returns,
    // the error is shown once, and the window goes on working.
    void botonDeUnaVentana()
    {
        BaseDePrueba base(BaseDePrueba::Contenido::Vacia,
            QStringLiteral("INSERT INTO Analisis (AnalisisID, AnalisisNombre) VALUES (1, 'Trigo');"));
        Respondedor respondedor;
        TFABMAnalisis lista(base.db, base.estado);
        lista.show();
        QCOMPARE(lista.dbgAnalisis->rowCount(), 1);
        base.db.EjecutarConsulta(QStringLiteral("DROP TABLE Escenarios"));
        lista.btnGrafico->click();
        QCOMPARE(respondedor.textos().size(), 1);
        QVERIFY2(
            respondedor.ultimoTexto().contains(QStringLiteral("Escenarios")), qPrintable(respondedor.ultimoTexto()));
        QCOMPARE(respondedor.pedidos().first().icono, QMessageBox::Critical);
        lista.Button1->click();
        QVERIFY(!lista.isVisible());
    }

    // An error met as the focus leaves a field for a click elsewhere is told
    // once the mouse button is up: a box while it is down would swallow the
    // release, and the click would be lost.
    void errorAlDejarUnCampoTrasElClic()
    {
        Respondedor respondedor;
        QWidget ventana;
        auto *campo = new QLineEdit(&ventana);
        auto *boton = new QPushButton(QStringLiteral("Salir"), &ventana);
        auto *columna = new QVBoxLayout(&ventana);
        columna->addWidget(campo);
        columna->addWidget(boton);
        AlSalir alSalir;
        campo->installEventFilter(&alSalir);
        int clics = 0;
        QObject::connect(boton, &QPushButton::clicked, boton, [&] { ++clics; });
        ventana.show();
        ventana.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        campo->setFocus();
        QTest::mouseClick(ventana.windowHandle(), Qt::LeftButton, {}, boton->mapTo(&ventana, boton->rect().center()));
        QCOMPARE(clics, 1);
        QTRY_COMPARE(respondedor.textos(), QStringList { QStringLiteral("No se pudo guardar el valor.") });
        QCOMPARE(respondedor.botonesDelRaton().first(), Qt::MouseButtons(Qt::NoButton));
    }
};

QTEST_MAIN(TstProtegido)
#include "tst_protegido.moc"
