// The report where Arial is Nimbus Sans, the Type 1 face of ghostscript's
// URW fonts, as on many desktops: every letter of every page inside its box
// as a printer draws it. The face comes from the system's folder; fontconfig
// is pointed at it before the application starts, and the tests skip when it
// is not installed.
#include "LetrasEnCajas.h"

#include "charts/core/Informe.h"

#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kCarpetaTipo1 = QStringLiteral("/usr/share/fonts/X11/Type1");
const QString kCarpetaDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu");

// A fontconfig setting with the Type 1 faces and DejaVu only, Arial taken as
// Nimbus Sans, for this process. False when the face is not installed.
bool ElegirNimbusSans(const QString &carpeta)
{
    // Only the regular face file is checked; if it is missing, nothing is written and the function
    // returns false, so the tests skip.
    if (!QFile::exists(kCarpetaTipo1 + QStringLiteral("/NimbusSans-Regular.pfb")))
        return false;
    QFile conf(carpeta + QStringLiteral("/fonts.conf"));
    // A failed open also returns false, and FONTCONFIG_FILE is left unset, so the application
    // starts with the system's usual setting.
    if (!conf.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    // The alias with binding "same" makes Nimbus Sans the preferred match for Arial. The system's
    // conf.d is still included if present. The cache goes inside the temporary folder, away from
    // the user's cache.
    conf.write(QStringLiteral("<?xml version=\"1.0\"?>\n"
                              "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                              "<fontconfig>\n"
                              "  <dir>%1</dir>\n"
                              "  <dir>%2</dir>\n"
                              "  <alias binding=\"same\"><family>Arial</family>"
                              "<prefer><family>Nimbus Sans</family></prefer></alias>\n"
                              "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
                              "  <cachedir>%3/cache</cachedir>\n"
                              "</fontconfig>\n")
                   .arg(kCarpetaTipo1, kCarpetaDejaVu, carpeta)
                   .toUtf8());
    conf.close();
    // This must be set before QGuiApplication is built, because fontconfig reads its setting only
    // once; main keeps that order.
    qputenv("FONTCONFIG_FILE", QFile::encodeName(conf.fileName()));
    return true;
}

// Accented capitals, commas and long phrases put wrapped and accented glyphs on the page; only the
// name and cultivar vary between scenarios.
charts::EscenarioInforme Escenario(const QString &nombre, const QString &cultivar)
{
    charts::EscenarioInforme e;
    e.nombre = nombre;
    e.nucleo = QStringLiteral("Núcleo Sur");
    e.cultivar = cultivar;
    e.serie = QStringLiteral("Completa");
    e.condicionHidrica = QStringLiteral("Moderadamente Húmedo");
    e.modificadores = QStringLiteral("Fósforo bajo, azufre bajo, ataques leves de roya");
    e.funcionP80 = QStringLiteral("Y = 1 * (1200 + 55 * X + -0,2 * X²)");
    e.funcionProm = QStringLiteral("Y = 1 * (1000 + 48,5 * X + -0,18 * X²)");
    e.funcionP20 = QStringLiteral("Y = 1 * (800 + 40 * X + -0,2 * X²)");
    return e;
}

charts::DatosInforme Datos()
{
    charts::DatosInforme d;
    d.analisis = QStringLiteral("Lote 4 norte, siembra temprana sobre soja de primera con napa cercana");
    d.precioGranoUsdTn = 200;
    d.costoNitrogenoUsdTn = 400 / 0.46;
    d.referencia = QStringLiteral("40");
    d.fecha = QDate(2026, 12, 12);
    d.locale = QLocale(QLocale::Spanish, QLocale::Argentina);
    // There are three named scenarios: a short one, a very long one and an all-capitals accented
    // one. The loop then adds scenarios 4 to 8, eight in all.
    d.escenarios = { Escenario(QStringLiteral("Escenario 1"), QStringLiteral("Baguette 11")),
        Escenario(QStringLiteral("Tero 17 en el bajo, con la napa a un metro y medio después de un otoño lluvioso"),
            QStringLiteral("Tero 17 - ciclo corto, alta calidad panadera")),
        Escenario(QStringLiteral("ÚLTIMA SIEMBRA, ÁREA ÍNTEGRA DEL LOTE ÑANDÚ"), QStringLiteral("ÑANDUBAY ÁGIL")) };
    for (int i = 4; i <= 8; ++i)
        d.escenarios.append(Escenario(QStringLiteral("Escenario %1").arg(i), QStringLiteral("Baguette 11")));
    // Both charts are blank white images, so only their sizes affect the layout.
    d.grafico = QImage(536, 548, QImage::Format_RGB32);
    d.grafico.fill(Qt::white);
    d.grafico2 = QImage(570, 548, QImage::Format_RGB32);
    d.grafico2.fill(Qt::white);
    return d;
}

QPageLayout Hoja(QPageLayout::Orientation orientacion)
{
    // Both data rows use A4 with 10 mm margins on every side; only the orientation differs.
    return QPageLayout(QPageSize(QPageSize::A4), orientacion, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

} // namespace

class TestInformeNimbus : public QObject {
    Q_OBJECT

public:
    // The fixture takes whether the setting was written, because that was decided in main before
    // the application existed.
    explicit TestInformeNimbus(bool elegida) : m_elegida(elegida) { }

private slots:
    void initTestCase()
    {
        if (!m_elegida)
            QSKIP("Nimbus Sans (fonts-urw-base35) is not installed");
        // Even with the setting written, Arial may resolve to another family, so the test skips
        // unless the resolved name starts with Nimbus Sans.
        const QString familia = QFontInfo(QFont(QStringLiteral("Arial"))).family();
        if (!familia.startsWith(QStringLiteral("Nimbus Sans")))
            QSKIP(qPrintable(QStringLiteral("Arial is %1, not Nimbus Sans").arg(familia)));
    }

    void informe_data()
    {
        QTest::addColumn<QPageLayout>("hoja");
        QTest::newRow("vertical") << Hoja(QPageLayout::Portrait);
        QTest::newRow("apaisada") << Hoja(QPageLayout::Landscape);
    }

    void informe()
    {
        QFETCH(QPageLayout, hoja);
        // At least two pages are required, so the check spans a page break. Any letter reported
        // outside its box fails the row, and the report is the message.
        const charts::Documento doc = charts::DocumentoInforme(Datos(), hoja);
        QVERIFY(doc.paginas.size() >= 2);
        const QString fuera = letras::LetrasFueraDeSuCaja(doc);
        QVERIFY2(fuera.isEmpty(), qPrintable(fuera));
    }

    // The same two orientations are reused as rows.
    void impresionGraficos_data() { informe_data(); }

    void impresionGraficos()
    {
        QFETCH(QPageLayout, hoja);
        charts::DatosImpresionGraficos d;
        d.fecha = QDate(2026, 12, 12);
        d.locale = QLocale(QLocale::Spanish, QLocale::Argentina);
        d.grafico = QImage(1047, 627, QImage::Format_RGB32);
        // The second chart shares the first image's size and content.
        d.grafico2 = d.grafico;
        const QString fuera = letras::LetrasFueraDeSuCaja(charts::DocumentoImpresionGraficos(d, hoja));
        QVERIFY2(fuera.isEmpty(), qPrintable(fuera));
    }

private:
    bool m_elegida;
};

int main(int argc, char **argv)
{
    // fontconfig reads its setting once, when the application first asks for a font.
    QTemporaryDir carpeta;
    // If the temporary folder cannot be made, elegida is false and initTestCase skips. The folder
    // lives until main returns, because the written setting and the cache sit inside it.
    const bool elegida = carpeta.isValid() && ElegirNimbusSans(carpeta.path());
    QGuiApplication app(argc, argv);
    TestInformeNimbus prueba(elegida);
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_informenimbus.moc"
