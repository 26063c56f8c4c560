// The exported workbook recalculated by a real spreadsheet program: every
// formula's result, as LibreOffice computes it on loading, must be the value
// the export cached beside it, which is what a viewer that does not
// recalculate shows, and the value of the response model. The workbook is
// written as on a desktop with a decimal comma.
#include "LibroLeido.h"
#include "LocaleNumerico.h"

#include "charts/core/ExportacionExcel.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <zip.h>

#include <cmath>

using charts::CurvaExcel;

namespace {

// Two scenarios: one with its three curves and modifiers, one without P20;
// the reference N in the middle of the table, so that both branches of the
// margin's IF are computed.
charts::DatosExcel Datos()
{
    charts::DatosExcel d;
    d.precioUsdTn = 213.5;
    d.costoNUsdTn = 487 / 0.46;
    d.nRefKgHa = 95;
    charts::EscenarioExcel e;
    e.nombre = QStringLiteral("Escenario 1");
    e.modificador = 0.9 * 0.85;
    e.coeficientes[int(CurvaExcel::P80)] = std::array<double, 3> { 1234.5, 55.25, -0.2031 };
    e.coeficientes[int(CurvaExcel::Promedio)] = std::array<double, 3> { 1001, 49.75, -0.1875 };
    e.coeficientes[int(CurvaExcel::P20)] = std::array<double, 3> { 799.3, 40.1, -0.17 };
    d.escenarios.append(e);
    e.nombre = QStringLiteral("Trunca");
    e.modificador = 1;
    e.coeficientes[int(CurvaExcel::P80)] = std::array<double, 3> { 1300, 45, -0.15 };
    e.coeficientes[int(CurvaExcel::Promedio)] = std::array<double, 3> { 1100, 42, -0.15 };
    e.coeficientes[int(CurvaExcel::P20)].reset();
    d.escenarios.append(e);
    return d;
}

// What the model gives for a formula cell of a sheet of Datos(): rows 3 to 5
// at the reference N, and the table of rows 9 to 24, computed here from the
// data alone.
std::optional<double> Modelo(const charts::DatosExcel &d, int hoja, int fila, int columna)
{
    const charts::EscenarioExcel &e = d.escenarios.at(hoja);
    const double p = d.precioUsdTn, cn = d.costoNUsdTn, nRef = d.nRefKgHa;
    auto curva = [&](int c) -> const std::optional<std::array<double, 3>> & { return e.coeficientes[c]; };
    auto y = [&](int c, double n) {
        const auto &k = *curva(c);
        return e.modificador * (k[0] + k[1] * n + k[2] * n * n);
    };
    auto margenRef = [&](int c) { return y(c, nRef) * p / 1000 - nRef * cn / 1000; };
    if (fila >= 2 && fila <= 4) { // I3:J5
        const int c = fila - 2;
        if (!curva(c))
            return std::nullopt;
        return columna == 8 ? y(c, nRef) : margenRef(c);
    }
    if (fila < 8 || fila > 23)
        return std::nullopt;
    const double n = 40 + 10 * (fila - 8);
    const int c = columna < 8 ? 0 : columna < 15 ? 1 : 2;
    if (!curva(c))
        return std::nullopt;
    const auto &k = *curva(c);
    switch (columna - (c == 0 ? 1 : c == 1 ? 8 : 15)) {
    case 0:
        return y(c, n);
    case 1:
        return y(c, n) - y(c, n - 1);
    case 2:
        return (y(c, n) - y(c, n - 1)) * p / 1000;
    case 3:
        return cn / 1000;
    case 4:
        return n > nRef ? y(c, n) * p / 1000 - n * cn / 1000 - margenRef(c) : 0;
    case 5:
        return e.modificador * (2 * k[2] * n + k[1]) * p / 1000;
    default:
        return std::nullopt;
    }
}

bool Cerca(double a, double b)
{
    return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b));
}

// LibreOffice recalculates an .xlsx on loading only when its profile says so;
// a profile of its own also keeps the test away from the user's.
bool PrepararPerfil(const QString &carpeta)
{
    if (!QDir().mkpath(carpeta + QStringLiteral("/user")))
        return false;
    QFile f(carpeta + QStringLiteral("/user/registrymodifications.xcu"));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
)");
    return true;
}

// Replaces the cached value of one formula cell of the first sheet, so that a
// LibreOffice that did not recalculate shows itself.
bool FalsearValor(const QString &archivo, const QString &celda, const QString &valor)
{
    int codigo = 0;
    zip_t *zip = zip_open(QFile::encodeName(archivo).constData(), 0, &codigo);
    if (!zip)
        return false;
    const char *miembro = "xl/worksheets/sheet1.xml";
    QString hoja = QString::fromUtf8(libro::Miembro(zip, miembro));
    const QRegularExpression cachado(
        QStringLiteral("(<c r=\"%1\"[^>]*>\\s*<f>[^<]*</f>\\s*<v>)([^<]*)(</v>)").arg(celda));
    if (!hoja.contains(cachado)) {
        zip_discard(zip);
        return false;
    }
    hoja.replace(cachado, QStringLiteral("\\1%1\\3").arg(valor));
    const QByteArray datos = hoja.toUtf8();
    zip_source_t *fuente = zip_source_buffer(zip, datos.constData(), zip_uint64_t(datos.size()), 0);
    const bool escrito = fuente && zip_file_add(zip, miembro, fuente, ZIP_FL_OVERWRITE) >= 0;
    if (!escrito) {
        zip_source_free(fuente);
        zip_discard(zip);
        return false;
    }
    return zip_close(zip) == 0;
}

// One line of LibreOffice's CSV: fields parted by commas, texts quoted.
QStringList Campos(const QString &linea)
{
    QStringList campos;
    QString actual;
    bool entreComillas = false;
    for (int i = 0; i < linea.size(); ++i) {
        const QChar c = linea[i];
        if (entreComillas) {
            if (c == QLatin1Char('"') && i + 1 < linea.size() && linea[i + 1] == QLatin1Char('"')) {
                actual += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                entreComillas = false;
            } else {
                actual += c;
            }
        } else if (c == QLatin1Char('"')) {
            entreComillas = true;
        } else if (c == QLatin1Char(',')) {
            campos.append(actual);
            actual.clear();
        } else {
            actual += c;
        }
    }
    campos.append(actual);
    return campos;
}

// "B9" -> row 8, column 1.
QPair<int, int> Posicion(const QString &ref)
{
    int columna = 0;
    int i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i)
        columna = columna * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
    return { ref.mid(i).toInt() - 1, columna - 1 };
}

} // namespace

class TestLibreOffice : public QObject {
    Q_OBJECT

private slots:
    void recalculadoIgualAlValorGuardado();
};

void TestLibreOffice::recalculadoIgualAlValorGuardado()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("LibreOffice (soffice) no está instalado: scripts/instalar-dependencias.sh instala "
              "libreoffice-calc-nogui, sin el cual el libro no se recalcula.");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString original = dir.filePath(QStringLiteral("original.xlsx"));
    QString error;
    {
        LocaleNumerico coma("es_AR.UTF-8");
        QVERIFY2(coma.valido(), "es_AR.UTF-8 is not installed (scripts/instalar-dependencias.sh)");
        QVERIFY2(charts::EscribirLibroExcel(Datos(), original, &error), qPrintable(error));
    }
    const libro::Libro cachado = libro::Leer(original);
    QVERIFY(cachado.valido);
    QCOMPARE(cachado.hojas.size(), 2);

    const QString libroFalseado = dir.filePath(QStringLiteral("libro.xlsx"));
    QVERIFY(QFile::copy(original, libroFalseado));
    QVERIFY(FalsearValor(libroFalseado, QStringLiteral("B9"), QStringLiteral("12345")));
    QCOMPARE(libro::Leer(libroFalseado).hojas[0].celda(QStringLiteral("B9")).valor, QStringLiteral("12345"));

    const QString perfil = dir.filePath(QStringLiteral("perfil"));
    QVERIFY(PrepararPerfil(perfil));
    const QString salida = dir.filePath(QStringLiteral("csv"));
    QVERIFY(QDir().mkpath(salida));

    // Comma-separated UTF-8, values as computed (not as formatted), every
    // sheet into a file of its own ("libro-<hoja>.csv").
    QProcess lo;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("HOME"), dir.path()); // root in CI, maybe with no home at all
    entorno.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    entorno.insert(QStringLiteral("SAL_USE_VCLPLUGIN"), QStringLiteral("svp"));
    entorno.remove(QStringLiteral("DISPLAY"));
    lo.setProcessEnvironment(entorno);
    lo.setProcessChannelMode(QProcess::MergedChannels);
    lo.start(soffice,
        { QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(perfil).toString(),
            QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
            QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,false,false,false,-1"),
            QStringLiteral("--outdir"), salida, libroFalseado });
    QVERIFY2(lo.waitForStarted(), qPrintable(lo.errorString()));
    QVERIFY2(lo.waitForFinished(180000), "LibreOffice no terminó en tres minutos");
    const QString dicho = QString::fromLocal8Bit(lo.readAll());
    QVERIFY2(lo.exitStatus() == QProcess::NormalExit && lo.exitCode() == 0, qPrintable(dicho));

    int comparadas = 0;
    for (int h = 0; h < cachado.hojas.size(); ++h) {
        const libro::Hoja &hoja = cachado.hojas[h];
        QFile csv(QDir(salida).filePath(QStringLiteral("libro-%1.csv").arg(hoja.nombre)));
        QVERIFY2(csv.open(QIODevice::ReadOnly),
            qPrintable(QStringLiteral("%1: %2 | %3").arg(csv.fileName(), QDir(salida).entryList().join(", "), dicho)));
        QList<QStringList> filas;
        for (const QString &linea : QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n')))
            filas.append(Campos(QString(linea).remove(QLatin1Char('\r'))));
        for (auto it = hoja.celdas.cbegin(); it != hoja.celdas.cend(); ++it) {
            if (it->formula.isEmpty())
                continue;
            const auto [fila, columna] = Posicion(it.key());
            const QString texto = filas.value(fila).value(columna);
            bool esNumero = false;
            const std::optional<double> leido = store::RealDeArchivo(texto);
            esNumero = leido.has_value();
            const double recalculado = leido.value_or(0);
            const double guardado = libro::Numero(it->valor);
            const std::optional<double> modelo = Modelo(Datos(), h, fila, columna);
            QVERIFY2(
                esNumero, qPrintable(QStringLiteral("%1!%2: «%3» no es un número").arg(hoja.nombre, it.key(), texto)));
            QVERIFY2(Cerca(recalculado, guardado),
                qPrintable(QStringLiteral("%1!%2 = %3: LibreOffice calcula %4, el libro guarda %5")
                               .arg(hoja.nombre, it.key(), it->formula)
                               .arg(recalculado, 0, 'g', 17)
                               .arg(it->valor)));
            QVERIFY2(
                modelo, qPrintable(QStringLiteral("%1!%2: una fórmula fuera de la tabla").arg(hoja.nombre, it.key())));
            QVERIFY2(Cerca(recalculado, *modelo),
                qPrintable(QStringLiteral("%1!%2 = %3: LibreOffice calcula %4, el modelo da %5")
                               .arg(hoja.nombre, it.key(), it->formula)
                               .arg(recalculado, 0, 'g', 17)
                               .arg(*modelo, 0, 'g', 17)));
            ++comparadas;
        }
    }
    // Rows 3 to 5 and the table: 6 + 16 x 18 formulas, less the missing P20's
    // 2 + 16 x 6 on the second sheet.
    QCOMPARE(comparadas, (6 + 16 * 18) + (4 + 16 * 12));
}

QTEST_GUILESS_MAIN(TestLibreOffice)
#include "tst_libreoffice.moc"
