// Numbers on screen and on paper read the same on every desktop: the
// program's start-up makes Spanish, with a decimal comma and no group
// separator, the locale of every number it shows. This program alone does
// not get that locale from the tests' support, so it sees what the start-up
// does: an English desktop would otherwise show "9,000" and "0.5".
#include "app/Aplicacion.h"
#include "charts/core/Informe.h"
#include "charts/core/ModeloRespuesta.h"
#include "charts/core/TextoHint.h"
#include "charts/ui/Chart.h"

#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLineEdit>
#include <QProcess>
#include <QStyledItemDelegate>
#include <QtTest>
#include <cstdio>

class TstNumerosEnPantalla : public QObject {
    Q_OBJECT

private slots:
    void textosDelPrograma();
    void ejesDeLosGraficos();
    void numerosDeBibliotecasEnC();
    void enCadaEscritorio_data();
    void enCadaEscritorio();
};

namespace {

// The texts of a chart's axis labels, as Qt Charts draws them.
QStringList Etiquetas(charts::Chart &grafico)
{
    QStringList textos;
    for (QGraphicsItem *item : grafico.qchart()->scene()->items())
        if (const auto *texto = dynamic_cast<QGraphicsTextItem *>(item); texto && texto->isVisible())
            textos.append(texto->toPlainText());
    return textos;
}

class Delegado : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::displayText;
};

} // namespace

void TstNumerosEnPantalla::textosDelPrograma()
{
    const QLocale locale;
    QCOMPARE(locale.toString(9000.0), QStringLiteral("9000"));
    QCOMPARE(locale.toString(0.5), QStringLiteral("0,5"));
    QCOMPARE(locale.toString(-1234567.25, 'f', 2), QStringLiteral("-1234567,25"));
    // A point typed where the comma goes is no number, never a thousand times one.
    bool ok = true;
    locale.toDouble(QStringLiteral("1.500"), &ok);
    QVERIFY(!ok);
    QCOMPARE(locale.toDouble(QStringLiteral("1,5"), &ok), 1.5);
    QVERIFY(ok);

    // What the windows, the hover notes and the reports write.
    QCOMPARE(charts::NumeroGeneral(9000.5), QStringLiteral("9000,5"));
    QCOMPARE(charts::TextoFuncion(0.9, 1200, 55.25, -0.2), QStringLiteral("Y = 0,9 * (1200 + 55,25 * X + -0,2 * X²)"));
    QCOMPARE(charts::NumeroMascara(12345.67, 1), QStringLiteral("12345,7"));
    QCOMPARE(charts::ValorInforme(400 / 0.46), QStringLiteral("869,57"));
    // A cell of a table, and an edit's own idea of its locale.
    QCOMPARE(Delegado().displayText(9000.5, QLineEdit().locale()), QStringLiteral("9000,5"));
}

void TstNumerosEnPantalla::ejesDeLosGraficos()
{
    charts::Chart grafico;
    grafico.resize(800, 500);
    grafico.bottomAxis().setAutomatic(false);
    grafico.bottomAxis().setIncrement(1000);
    grafico.bottomAxis().setMinMax(0, 12000);
    grafico.leftAxis().setAutomatic(false);
    grafico.leftAxis().setIncrement(0.25);
    grafico.leftAxis().setMinMax(-0.5, 1);
    charts::LineSeries *serie = grafico.addSeries();
    serie->replace({ QPointF(0, -0.5), QPointF(12000, 1) });
    grafico.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grafico));
    grafico.sincronizar();
    QCoreApplication::processEvents();

    const QStringList etiquetas = Etiquetas(grafico);
    for (const char *esperada : { "9000", "12000", "0,25", "-0,5" })
        QVERIFY2(etiquetas.contains(QLatin1String(esperada)), qPrintable(etiquetas.join(" | ")));
    for (const QString &etiqueta : etiquetas)
        QVERIFY2(!etiqueta.contains(QLatin1Char('.')), qPrintable(etiqueta));
}

// What C libraries print into files stays in the C form, whatever the
// desktop's numeric locale (Qt takes it from the desktop at start-up).
void TstNumerosEnPantalla::numerosDeBibliotecasEnC()
{
    char texto[16];
    std::snprintf(texto, sizeof texto, "%.1f", 0.5);
    QCOMPARE(QByteArray(texto), QByteArray("0.5"));
}

// The same texts on an English, a Spanish and a bare desktop: this program
// run again under each.
void TstNumerosEnPantalla::enCadaEscritorio_data()
{
    QTest::addColumn<QString>("escritorio");
    QTest::newRow("C") << "C.UTF-8";
    QTest::newRow("inglés") << "en_US.UTF-8";
    QTest::newRow("español") << "es_AR.UTF-8";
}

void TstNumerosEnPantalla::enCadaEscritorio()
{
    QFETCH(QString, escritorio);
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    for (const char *variable : { "LC_ALL", "LC_NUMERIC", "LANG", "LANGUAGE" })
        entorno.remove(QLatin1String(variable));
    entorno.insert(QStringLiteral("LANG"), escritorio);
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess prueba;
    prueba.setProcessEnvironment(entorno);
    prueba.setProcessChannelMode(QProcess::MergedChannels);
    prueba.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("textosDelPrograma"), QStringLiteral("ejesDeLosGraficos"),
            QStringLiteral("numerosDeBibliotecasEnC") });
    QVERIFY(prueba.waitForFinished(60000));
    QVERIFY2(prueba.exitStatus() == QProcess::NormalExit && prueba.exitCode() == 0, prueba.readAll().constData());
}

int main(int argc, char *argv[])
{
    Aplicacion app(argc, argv);
    TstNumerosEnPantalla prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_numerosenpantalla.moc"
