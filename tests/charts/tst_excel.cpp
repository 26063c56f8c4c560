// The Excel workbook of an analysis: what is gathered from the store, the
// sheets, formulas and cached results read back from the written file, and
// the "Exportar Excel" button of the chart window.
#include "DatosGrafico.h"
#include "Fixture.h"
#include "Guion.h"
#include "LibroLeido.h"
#include "LocaleNumerico.h"
#include "Respondedor.h"
#include "VentanaGrafico.h"

#include "charts/core/ArchivosDeSalida.h"
#include "charts/core/ExportacionExcel.h"
#include "charts/core/ModeloRespuesta.h"
#include "charts/ui/SalidasGrafico.h"
#include "charts/ui/UGrafico.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using charts::CurvaExcel;
using datos::Escenario;

namespace {

// The coefficients the chart window stores for a scenario of the complete series.
QString Coeficientes(int escenario)
{
    // The coefficients written here match those of DatosCompletos below: P80 1200, 55, -0.2;
    // Promedio 1000, 50, -0.2; P20 800, 40, -0.2. So a workbook read from the store and one built
    // by hand carry the same curves. The %1 is filled with the scenario's identifier, so only that
    // row is updated.
    return QStringLiteral("UPDATE Escenarios SET EscenarioP80ValorA = 1200, EscenarioP80ValorB = 55, "
                          "EscenarioP80ValorC = -0.2, EscenarioPromValorA = 1000, EscenarioPromValorB = 50, "
                          "EscenarioPromValorC = -0.2, EscenarioP20ValorA = 800, EscenarioP20ValorB = 40, "
                          "EscenarioP20ValorC = -0.2 WHERE EscenarioID = %1;\n")
        .arg(escenario);
}

// Builds a scenario row for datos::Sql. By default it belongs to analysis 1 and the complete
// series, with fosforo 0. datosDelAnalisis shows fosforo 0 reads back with modifier 1 and fosforo
// 1 with modifier 0.9.
Escenario Esc(int id, const QString &nombre = {}, int analisis = 1, int serie = datos::kSerieCompleta, int fosforo = 0)
{
    Escenario e;
    e.id = id;
    e.nombre = nombre;
    e.analisis = analisis;
    e.serie = serie;
    e.fosforo = fosforo;
    return e;
}

// The texts of the formulas as the sheet holds them (no leading "=").
QString Esperada(const QString &celda, int r)
{
    // The formulas are written for one table row r. Rows 3, 4 and 5 hold the P80, Promedio and P20
    // coefficients in B to D, and row 3 holds the modifier (E), price (F), cost of N (G) and
    // reference N (H). The three blocks B–G, I–N and P–U differ only in the coefficient row they
    // read. For example, r 9 gives B as "$E$3*($B$3 + $C$3 * $A$9 + $D$3 * $A$9^2)".
    const QString f = QString::number(r);
    const QHash<QString, QString> t = {
        { "B", "$E$3*($B$3 + $C$3 * $A$" + f + " + $D$3 * $A$" + f + "^2)" },
        { "C", "B" + f + "-$E$3 * ($B$3+$C$3*(A" + f + "-1)+$D$3*(A" + f + "-1)^2)" },
        { "D", "+(C" + f + "*$F$3/1000)" },
        { "E", "($G$3/1000)" },
        { "F", "IF(A" + f + ">$H$3,(((B" + f + "*$F$3)/1000)-((A" + f + "*$G$3)/1000))-$J$3,0)" },
        { "G", "$E$3*(2*$D$3*A" + f + "+$C$3)*($F$3/1000)" },
        { "I", "$E$3*($B$4 + $C$4 * A" + f + " + $D$4 * A" + f + "^2)" },
        { "J", "I" + f + "- $E$3 * ($B$4+$C$4*(A" + f + "-1)+$D$4*(A" + f + "-1)^2)" },
        { "K", "+(J" + f + "*$F$3/1000)" },
        { "L", "($G$3/1000)" },
        { "M", "IF(A" + f + ">$H$3,(((I" + f + "*$F$3)/1000)-((A" + f + "*$G$3)/1000))-$J$4,0)" },
        { "N", "$E$3*(2*$D$4*A" + f + "+$C$4)*($F$3/1000)" },
        { "P", "$E$3*($B$5 + $C$5 * A" + f + " + $D$5 * A" + f + "^2)" },
        { "Q", "P" + f + "-$E$3 * ($B$5+$C$5*(A" + f + "-1)+$D$5*(A" + f + "-1)^2)" },
        { "R", "+(Q" + f + "*$F$3/1000)" },
        { "S", "($G$3/1000)" },
        { "T", "IF(A" + f + ">$H$3,(((P" + f + "*$F$3)/1000)-((A" + f + "*$G$3)/1000))-$J$5,0)" },
        { "U", "$E$3*(2*$D$5*A" + f + "+$C$5)*($F$3/1000)" },
    };
    // QHash::value gives an empty string for a column not in the table, such as A, H or O.
    return t.value(celda);
}

double Numero(const libro::Hoja &hoja, const QString &ref)
{
    return hoja.numero(ref);
}

} // namespace

// Each private slot is one Qt Test function. Each *_data slot fills the rows that its namesake
// fetches with QFETCH, and the test runs once per row.
class TestExcel : public QObject {
    Q_OBJECT

private slots:
    // No test may start the desktop's opener: a stand-in notes what it was given.
    void init()
    {
        // A fresh opener each test means a new temporary folder, so the note of opened files
        // starts empty and earlier tests cannot leak into abiertos().
        m_abridor = std::make_unique<AbridorDePrueba>();
        // From here on, opening a file runs the shell below instead of the desktop's program.
        charts::setComandoAbridor(m_abridor->comando());
    }
    // Clears the command after each test, including one that botonFalloAlAbrirSeAvisa replaced.
    void cleanup() { charts::setComandoAbridor({}); }

    // --- what is gathered ---
    void datosDelAnalisis();
    void datosQueFaltan_data();
    void datosQueFaltan();

    // --- the written workbook ---
    void formulasDeLaTabla_data();
    void formulasDeLaTabla();
    void encabezadosYFormato();
    void valoresCalculados();
    void numerosIgualesBajoCualquierLocale();
    void margenCeroHastaLaReferencia();
    void curvaFaltanteDejaSuBloqueVacio();
    void hojasEnOrdenYNombresValidos();
    void nombreHoja_data();
    void nombreHoja();
    void sinEscenariosUnaHojaVacia();
    void reemplazaSinDejarTemporales();
    void falloDejaElArchivoAnterior();
    void reemplazoConservaPermisos();

    // --- the file's name ---
    void nombreDeArchivo_data();
    void nombreDeArchivo();
    void conExtension_data();
    void conExtension();

    // --- the button of the chart window ---
    void botonExportaYAbre();
    void botonPreguntaAntesDeReemplazar_data();
    void botonPreguntaAntesDeReemplazar();
    void botonCanceladoNoHaceNada();
    void botonSinFertilizanteAvisaYNoEscribe();
    void botonFalloAlAbrirSeAvisa_data();
    void botonFalloAlAbrirSeAvisa();
    void botonNombrePropuestoYCarpeta();
    void botonNombrePropuestoEnElDialogo();
    void botonSoloLecturaNoSeReemplaza();

private:
    // Stands for the desktop's opener: a shell that writes the file it was
    // given into a note, one line each.
    struct AbridorDePrueba {
        // The note lives in this folder, which is removed when the struct is destroyed, that is
        // when init replaces m_abridor.
        QTemporaryDir dir;
        QString nota() const { return dir.filePath(QStringLiteral("abiertos.txt")); }
        QStringList comando() const
        {
            // Under "sh -c" the first word after the script becomes $0, so the note's path is $0.
            // The file that the export appends to the command arrives as $1. Each opening appends
            // one line, which is why abiertos can list several.
            return { QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("printf '%s\\n' \"$1\" >> \"$0\""),
                nota() };
        }
        QStringList abiertos() const
        {
            QFile f(nota());
            // No note means the shell never ran, so nothing was opened.
            if (!f.open(QIODevice::ReadOnly))
                return {};
            // SkipEmptyParts drops the empty piece after the final newline, so one opening gives a
            // one-element list.
            return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
    };
    // Held by pointer so init can swap in a new opener, and so its folder goes away, before each
    // test.
    std::unique_ptr<AbridorDePrueba> m_abridor;
};

// --- what is gathered -----------------------------------------------------------

void TestExcel::datosDelAnalisis()
{
    // Two scenarios in grid order (by identifier, whatever their names), the
    // second with low phosphorus (M 0.9); a third of another analysis is left out.
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia,
        datos::Referencias() + datos::Analisis(1, "Lote 4", "1", "500", "100") + datos::Analisis(2, "Otro")
            + datos::Sql(Esc(7, "B primero")) + datos::Sql(Esc(9, "A segundo", 1, datos::kSerieCompleta, 1))
            + datos::Sql(Esc(8, "Ajeno", 2)) + Coeficientes(7) + Coeficientes(9));
    // LeerDatosExcel fills this with the reason when it returns nothing, and QVERIFY2 prints it.
    QString falta;
    // The price, 210, is passed in rather than read from the store; the next check shows it comes
    // back unchanged.
    const auto datos = charts::LeerDatosExcel(base.db, 1, 210, &falta);
    QVERIFY2(datos, qPrintable(falta));
    QCOMPARE(datos->precioUsdTn, 210.0);
    // The cost per tonne of N is the analysis's cost, 500, divided by 0.46, about 1086.96.
    QVERIFY(Cerca(datos->costoNUsdTn, 500 / 0.46));
    QCOMPARE(datos->nRefKgHa, 100.0);
    // Scenario 8 belongs to analysis 2 and is left out, so only 7 and 9 remain.
    QCOMPARE(datos->escenarios.size(), 2);
    // Ordered by identifier (7 before 9) even though "A segundo" would sort first by name.
    QCOMPARE(datos->escenarios[0].nombre, QStringLiteral("B primero"));
    QCOMPARE(datos->escenarios[1].nombre, QStringLiteral("A segundo"));
    QVERIFY(Cerca(datos->escenarios[0].modificador, 1));
    QVERIFY(Cerca(datos->escenarios[1].modificador, 0.9));
    // coeficientes is indexed by the CurvaExcel value cast to int. Each entry is optional, so the
    // next line checks that both curves are present before dereferencing.
    const auto &p80 = datos->escenarios[0].coeficientes[int(CurvaExcel::P80)];
    const auto &p20 = datos->escenarios[0].coeficientes[int(CurvaExcel::P20)];
    QVERIFY(p80 && p20);
    // Index 0 is the A coefficient, 1 is B and 2 is C, in the order the UPDATE wrote them.
    QCOMPARE((*p80)[0], 1200.0);
    QCOMPARE((*p20)[1], 40.0);
    QCOMPARE((*p20)[2], -0.2);
}

void TestExcel::datosQueFaltan_data()
{
    QTest::addColumn<QString>("fertilizante");
    QTest::addColumn<QString>("costo");
    QTest::addColumn<QString>("nRef");
    QTest::addColumn<bool>("exporta");
    QTest::addColumn<double>("costoN");

    // Each row gives, as SQL text, the analysis's fertiliser identifier, its cost and its
    // reference N. Then come whether the export may go on and the cost of N expected when it does.
    QTest::newRow("urea") << "1"
                          << "500"
                          << "40" << true << 500 / 0.46;
    // A fertiliser without nitrogen, a missing one or none at all: a cost per
    // tonne of N cannot be had; the export refuses before writing anything.
    QTest::newRow("sin nitrógeno") << "2"
                                   << "300"
                                   << "40" << false << 0.0;
    // Identifier 99 names no fertiliser in the reference tables, so it is refused like a
    // fertiliser without nitrogen.
    QTest::newRow("fertilizante borrado") << "99"
                                          << "300"
                                          << "40" << false << 0.0;
    QTest::newRow("sin fertilizante") << "NULL"
                                      << "300"
                                      << "40" << false << 0.0;
    // With no cost entered the cost of N is 0 whatever the fertiliser.
    QTest::newRow("costo cero sin fertilizante") << "NULL"
                                                 << "0"
                                                 << "40" << true << 0.0;
    // A NULL cost counts as zero, so no fertiliser is needed and the cost of N is 0.
    QTest::newRow("costo vacío") << "NULL"
                                 << "NULL"
                                 << "40" << true << 0.0;
    // Without a reference N the export is refused even though the cost can be computed.
    QTest::newRow("sin referencia") << "1"
                                    << "500"
                                    << "NULL" << false << 0.0;
}

void TestExcel::datosQueFaltan()
{
    QFETCH(QString, fertilizante);
    QFETCH(QString, costo);
    QFETCH(QString, nRef);
    QFETCH(bool, exporta);
    QFETCH(double, costoN);
    BaseDePrueba base(BaseDePrueba::Contenido::Vacia,
        datos::Referencias() + datos::Analisis(1, "A", fertilizante, costo, nRef) + datos::Sql(Escenario {}));
    QString falta;
    const auto datos = charts::LeerDatosExcel(base.db, 1, 200, &falta);
    // Either data comes back or a reason is given, never both and never neither.
    QCOMPARE(bool(datos), exporta);
    QCOMPARE(falta.isEmpty(), exporta);
    // costoNUsdTn is only meaningful when data was read.
    if (datos)
        QVERIFY(Cerca(datos->costoNUsdTn, costoN));
}

// --- the written workbook ---------------------------------------------------------

namespace {

// One scenario, "Escenario 1", with modifier 1, price 200 and a cost of N of 500/0.46. It has the
// same three curves as Coeficientes. nRef defaults to 100; some tests pass 40 or 95 to move where
// the margin formulas switch on.
charts::DatosExcel DatosCompletos(double nRef = 100)
{
    charts::DatosExcel d;
    d.precioUsdTn = 200;
    d.costoNUsdTn = 500 / 0.46;
    d.nRefKgHa = nRef;
    charts::EscenarioExcel e;
    e.nombre = QStringLiteral("Escenario 1");
    e.modificador = 1;
    e.coeficientes[int(CurvaExcel::P80)] = std::array<double, 3> { 1200, 55, -0.2 };
    e.coeficientes[int(CurvaExcel::Promedio)] = std::array<double, 3> { 1000, 50, -0.2 };
    e.coeficientes[int(CurvaExcel::P20)] = std::array<double, 3> { 800, 40, -0.2 };
    d.escenarios.append(e);
    return d;
}

// Writes to libro.xlsx inside dir and reads it back. A write failure is only logged with its
// message, and the test goes on to read whatever is at the path.
libro::Libro Escribir(const charts::DatosExcel &d, QTemporaryDir &dir)
{
    const QString archivo = dir.filePath(QStringLiteral("libro.xlsx"));
    QString error;
    if (!charts::EscribirLibroExcel(d, archivo, &error))
        qWarning("%s", qPrintable(error));
    return libro::Leer(archivo);
}

} // namespace

void TestExcel::formulasDeLaTabla_data()
{
    QTest::addColumn<int>("fila");
    // The table runs over rows 9 to 24, with N = 40 + 10·(row − 9). So row 9 is N 40, row 17 is N
    // 120 and row 24 is N 190.
    QTest::newRow("primera fila, N 40") << 9;
    QTest::newRow("fila del medio") << 17;
    QTest::newRow("última fila, N 190") << 24;
}

void TestExcel::formulasDeLaTabla()
{
    QFETCH(int, fila);
    QTemporaryDir dir;
    const libro::Libro l = Escribir(DatosCompletos(), dir);
    QVERIFY(l.valido);
    const libro::Hoja &hoja = l.hojas.at(0);
    // The three IF formulas carry Excel's own "," separators: a ";" is only
    // the way a Spanish Excel shows them, and a file holding it is refused.
    for (const QString &columna :
        QStringList { "B", "C", "D", "E", "F", "G", "I", "J", "K", "L", "M", "N", "P", "Q", "R", "S", "T", "U" }) {
        const QString ref = columna + QString::number(fila);
        QCOMPARE(hoja.celda(ref).formula, Esperada(columna, fila));
        // Checks each cell by itself so the failure names the cell.
        QVERIFY2(!hoja.celda(ref).formula.contains(';'), qPrintable(ref));
    }
    // For row 17 this is 40 + 10·8 = 120.
    QCOMPARE(Numero(hoja, "A" + QString::number(fila)), 40.0 + 10 * (fila - 9));
    // Columns H and O part the blocks.
    QVERIFY(!hoja.tiene("H" + QString::number(fila)));
    QVERIFY(!hoja.tiene("O" + QString::number(fila)));
}

void TestExcel::encabezadosYFormato()
{
    QTemporaryDir dir;
    const libro::Libro l = Escribir(DatosCompletos(), dir);
    QVERIFY(l.valido);
    const libro::Hoja &hoja = l.hojas.at(0);
    QCOMPARE(hoja.nombre, QStringLiteral("Escenario 1"));
    // A1 carries the scenario's name as the title, merged over A1:J1 below.
    QCOMPARE(hoja.celda("A1").texto, QStringLiteral("Escenario 1"));
    const QStringList fila2
        = { "Parámetro A", "Parámetro B", "Parámetro C", "Modificador", "Precio trigo U$S/Ton", "Costo N U$S/Ton",
              "N disponible referencia Kg/Ha", "Rendimiento situación referencia", "Margen (situación referencia)" };
    for (int i = 0; i < fila2.size(); ++i)
        QCOMPARE(hoja.celda(QString(QChar('B' + i)) + "2").texto, fila2[i]);
    QCOMPARE(hoja.celda("A3").texto, QStringLiteral("P80"));
    QCOMPARE(hoja.celda("A4").texto, QStringLiteral("Promedio"));
    QCOMPARE(hoja.celda("A5").texto, QStringLiteral("P20"));
    QCOMPARE(hoja.celda("A6").texto, QStringLiteral("P80"));
    QCOMPARE(hoja.celda("I6").texto, QStringLiteral("Promedio"));
    QCOMPARE(hoja.celda("P6").texto, QStringLiteral("P20"));
    QCOMPARE(hoja.celda("A7").texto, QStringLiteral("Nitrógeno"));
    QCOMPARE(hoja.celda("A8").texto, QStringLiteral("Kg/Ha."));
    for (const QString c : { "B", "I", "P" }) {
        QCOMPARE(hoja.celda(c + "7").texto, QStringLiteral("Rendimiento"));
        QCOMPARE(hoja.celda(c + "8").texto, QStringLiteral("Kg/Ha."));
    }
    QCOMPARE(hoja.celda("N7").texto, QStringLiteral("Ingreso/costo marginal"));
    QCOMPARE(hoja.celda("Q8").texto, QStringLiteral("Kg. Incremento Rinde/Kg. N agredado"));
    // The text holds two dollar signs as written.
    QCOMPARE(hoja.celda("U8").texto, QStringLiteral("U$$/ha."));

    QStringList uniones = hoja.uniones;
    uniones.sort();
    // Sorted because the order in which the merges are stored is not under test.
    QCOMPARE(uniones, (QStringList { "A1:J1", "A6:G6", "I6:N6", "P6:U6" }));
    // White on green, and yellow titles, as the advisers know the sheet.
    QVERIFY(l.estilos.contains("FFFFFF00"));
    QVERIFY(l.estilos.contains("FF008000"));
    QVERIFY(l.estilos.contains("FFFFFFFF"));
    // Style 0 is the workbook's default, so a nonzero index means the header has its own format.
    QVERIFY(hoja.celda("B2").estilo != 0);
    QCOMPARE(hoja.celda("B2").estilo, hoja.celda("B7").estilo); // white, bold 10, green
    QVERIFY(hoja.celda("B8").estilo != hoja.celda("B7").estilo); // the units are not bold
    QCOMPARE(hoja.celda("B9").estilo, 0); // the numbers keep the general format

    // Every column A to U fitted to its longest header text.
    for (int c = 1; c <= 21; ++c)
        QVERIFY2(hoja.anchos.contains(c), qPrintable(QString::number(c)));
    // Widths are compared with text lengths in characters. Column 8 is H, whose row-2 header is
    // the reference-N text, and column 1 is A, which holds "Nitrógeno".
    QVERIFY(hoja.anchos[3] >= QStringLiteral("Kg. Incremento Rinde/Kg. N agredado").size());
    QVERIFY(hoja.anchos[8] >= QStringLiteral("N disponible referencia Kg/Ha").size());
    QVERIFY(hoja.anchos[1] >= QStringLiteral("Nitrógeno").size());
    QVERIFY(hoja.anchos[1] < hoja.anchos[3]);
}

void TestExcel::valoresCalculados()
{
    QTemporaryDir dir;
    // nRef 40 puts the reference at the table's first N. The modifier 0.765 is chosen so that a
    // wrong factor would show in every cached value.
    charts::DatosExcel d = DatosCompletos(40);
    d.escenarios[0].modificador = 0.765;
    const libro::Libro l = Escribir(d, dir);
    QVERIFY(l.valido);
    const libro::Hoja &hoja = l.hojas.at(0);
    // Row 3 carries the shared inputs: the modifier in E, the price in F, the cost of N in G and
    // the reference N in H.
    QCOMPARE(Numero(hoja, "E3"), 0.765);
    QCOMPARE(Numero(hoja, "F3"), 200.0);
    QVERIFY(Cerca(Numero(hoja, "G3"), 500 / 0.46));
    QCOMPARE(Numero(hoja, "H3"), 40.0);
    QCOMPARE(Numero(hoja, "C4"), 50.0);
    QCOMPARE(Numero(hoja, "D5"), -0.2);

    // A viewer that does not recalculate shows these: they must be what
    // Excel would compute from the formulas.
    const double m = 0.765, a = 1000, b = 50, c = -0.2, p = 200, cn = 500 / 0.46;
    // y is the yield of the Promedio curve scaled by the modifier. mg is its margin: the income
    // y·price/1000 minus the cost n·cn/1000.
    auto y = [&](double n) { return m * (a + b * n + c * n * n); };
    auto mg = [&](double n) { return y(n) * p / 1000 - n * cn / 1000; };
    // I4 and J4 are the Promedio row's reference yield and margin, both at N 40.
    QVERIFY(Cerca(Numero(hoja, "I4"), y(40), 1e-12));
    QVERIFY(Cerca(Numero(hoja, "J4"), mg(40), 1e-12));
    QVERIFY(Cerca(Numero(hoja, "I15"), y(100), 1e-12)); // row 15 is N 100
    // Column J subtracts the yield at N − 1 from that at N, so J15 is y(100) − y(99).
    QVERIFY(Cerca(Numero(hoja, "J15"), y(100) - y(99), 1e-12));
    QVERIFY(Cerca(Numero(hoja, "K15"), (y(100) - y(99)) * p / 1000, 1e-12));
    QVERIFY(Cerca(Numero(hoja, "L15"), cn / 1000, 1e-12));
    // N 100 is above H3's 40, so the IF takes its first branch: mg(100) minus the reference margin
    // J4, which is mg(40).
    QVERIFY(Cerca(Numero(hoja, "M15"), mg(100) - mg(40), 1e-12));
    // Column N is the derivative of y, m·(2c·N + b), times the price per kilo.
    QVERIFY(Cerca(Numero(hoja, "N15"), m * (2 * c * 100 + b) * p / 1000, 1e-12));
    // The check of the model's own example: M 1 gives Y(40) 2680.
    QTemporaryDir dir2;
    const libro::Libro l2 = Escribir(DatosCompletos(), dir2);
    // With M 1, Y(40) = 1000 + 50·40 − 0.2·1600 = 2680. The marginal income at N 40 is
    // (2·(−0.2)·40 + 50)·200/1000 = 34·0.2 = 6.8.
    QVERIFY(Cerca(Numero(l2.hojas.at(0), "I9"), 2680));
    QVERIFY(Cerca(Numero(l2.hojas.at(0), "N9"), 6.8));
}

// A desktop with a decimal comma sets the process's numeric locale when Qt
// starts; the workbook must hold the very numbers it holds under C, in the one
// form Excel and LibreOffice read ("0.765", never "0,765", which one refuses
// and the other reads as 0).
void TestExcel::numerosIgualesBajoCualquierLocale()
{
    QTemporaryDir dir;
    charts::DatosExcel d = DatosCompletos(95);
    d.precioUsdTn = 213.5;
    d.escenarios[0].modificador = 0.765;
    const QString enC = dir.filePath(QStringLiteral("c.xlsx"));
    const QString enComa = dir.filePath(QStringLiteral("coma.xlsx"));
    QString error;
    {
        // Each block holds its locale only for the write inside it; the braces end one before the
        // next begins.
        LocaleNumerico c("C");
        QVERIFY2(charts::EscribirLibroExcel(d, enC, &error), qPrintable(error));
    }
    {
        LocaleNumerico coma("es_AR.UTF-8");
        // Fails rather than skips when the locale is missing, since a silent pass would prove
        // nothing.
        QVERIFY2(coma.valido(), "es_AR.UTF-8 is not installed (scripts/instalar-dependencias.sh)");
        // printf formatting 0.5 as "0,5" shows the comma locale really took effect. The same check
        // after the write shows the export left the process's locale as it found it.
        QCOMPARE(LocaleNumerico::MedioPorPrintf(), QByteArray("0,5"));
        QVERIFY2(charts::EscribirLibroExcel(d, enComa, &error), qPrintable(error));
        QCOMPARE(LocaleNumerico::MedioPorPrintf(), QByteArray("0,5"));
    }

    // Every member the same byte for byte, but for the time of writing.
    const QMap<QString, QByteArray> c = libro::Miembros(enC);
    const QMap<QString, QByteArray> coma = libro::Miembros(enComa);
    QCOMPARE(coma.keys(), c.keys());
    for (auto it = c.cbegin(); it != c.cend(); ++it)
        if (it.key() != QLatin1String("docProps/core.xml"))
            QVERIFY2(coma.value(it.key()) == it.value(), qPrintable(it.key()));

    // Every number of the sheet, values, cached results, widths and margins.
    const QString hoja = QString::fromUtf8(coma.value(QStringLiteral("xl/worksheets/sheet1.xml")));
    // Captures the text of every cached value or number in <v>, and every width or page-margin
    // attribute.
    static const QRegularExpression numero(
        QStringLiteral("<v>([^<]*)</v>|\\b(?:width|left|right|top|bottom|header|footer)=\"([^\"]*)\""));
    int numeros = 0;
    for (auto m = numero.globalMatch(hoja); m.hasNext(); ++numeros) {
        const QRegularExpressionMatch encontrado = m.next();
        // Only one of the two alternatives matched, so the capture that exists holds the number.
        const QString texto = encontrado.hasCaptured(1) ? encontrado.captured(1) : encontrado.captured(2);
        QVERIFY2(store::RealDeArchivo(texto), qPrintable(QStringLiteral("«%1» is no number in a file").arg(texto)));
    }
    // 16 table rows times the 19 filled columns (A to U without H and O) gives 304. More than that
    // means the header values were counted too.
    QVERIFY(numeros > 16 * 19);
    const libro::Libro l = libro::Leer(enComa);
    QCOMPARE(Numero(l.hojas.at(0), "E3"), 0.765);
    QCOMPARE(Numero(l.hojas.at(0), "F3"), 213.5);
    QCOMPARE(Numero(l.hojas.at(0), "D5"), -0.2);
    // A's width must be read back as a number, not truncated at a comma.
    QVERIFY(l.hojas.at(0).anchos.value(1) > 8);
}

void TestExcel::margenCeroHastaLaReferencia()
{
    QTemporaryDir dir;
    // With nRef 100, rows 9 to 15 (N 40 to 100) are at or below the reference.
    const libro::Libro l = Escribir(DatosCompletos(100), dir);
    QVERIFY(l.valido);
    const libro::Hoja &hoja = l.hojas.at(0);
    for (int fila = 9; fila <= 24; ++fila) {
        const double n = 40 + 10 * (fila - 9);
        for (const QString c : { "F", "M", "T" }) {
            const double v = Numero(hoja, c + QString::number(fila));
            // The IF compares A > H3 strictly, so at N 100 itself the margin is still 0.
            if (n <= 100)
                QCOMPARE(v, 0.0);
            else
                QVERIFY2(v != 0, qPrintable(c + QString::number(fila)));
        }
    }
    // The table stops at row 24, N 190.
    QVERIFY(!hoja.tiene("A25"));
}

void TestExcel::curvaFaltanteDejaSuBloqueVacio()
{
    // A scenario of a series without P20 curve: zeros in its place would read
    // as a crop that yields nothing, so the P20 cells stay empty.
    QTemporaryDir dir;
    charts::DatosExcel d = DatosCompletos();
    // reset() empties the optional, so the writer sees the P20 curve as absent.
    d.escenarios[0].coeficientes[int(CurvaExcel::P20)].reset();
    const libro::Libro l = Escribir(d, dir);
    QVERIFY(l.valido);
    const libro::Hoja &hoja = l.hojas.at(0);
    // B5 to D5 are the P20 coefficients and I5, J5 its reference yield and margin. P9, T9 and U24
    // are cells of its table block.
    for (const QString ref : { "B5", "C5", "D5", "I5", "J5", "P9", "T9", "U24" })
        QVERIFY2(!hoja.tiene(ref), qPrintable(ref));
    // The other curves are still written in full.
    QVERIFY(hoja.tiene("I4"));
    QVERIFY(hoja.tiene("N24"));
    // The block's headers stay, so the sheet keeps its layout.
    QCOMPARE(hoja.celda("P7").texto, QStringLiteral("Rendimiento"));
}

void TestExcel::hojasEnOrdenYNombresValidos()
{
    QTemporaryDir dir;
    charts::DatosExcel d = DatosCompletos();
    charts::EscenarioExcel e = d.escenarios[0];
    e.nombre = QStringLiteral("Siembra 15/06: ¿temprana?");
    d.escenarios.append(e);
    // Sheet names are compared without regard to case, so this one takes a " (2)" suffix.
    e.nombre = QStringLiteral("ESCENARIO 1"); // the same as the first but for case
    d.escenarios.append(e);
    // A 40-character name is cut to 31 for the sheet, while A1 keeps all 40.
    e.nombre = QString(40, QChar('x'));
    d.escenarios.append(e);
    e.nombre = QStringLiteral("History"); // kept by Excel for itself
    d.escenarios.append(e);
    const libro::Libro l = Escribir(d, dir);
    QVERIFY(l.valido);
    QCOMPARE(l.hojas.size(), 5);
    QCOMPARE(l.hojas[4].nombre, QStringLiteral("History (2)"));
    QCOMPARE(l.hojas[0].nombre, QStringLiteral("Escenario 1"));
    // "/", ":" and "?" become "_", while "¿" is kept.
    QCOMPARE(l.hojas[1].nombre, QStringLiteral("Siembra 15_06_ ¿temprana_"));
    QCOMPARE(l.hojas[2].nombre, QStringLiteral("ESCENARIO 1 (2)"));
    QCOMPARE(l.hojas[3].nombre, QString(31, QChar('x')));
    // The title keeps the name as the user wrote it.
    QCOMPARE(l.hojas[1].celda("A1").texto, QStringLiteral("Siembra 15/06: ¿temprana?"));
    QCOMPARE(l.hojas[3].celda("A1").texto, QString(40, QChar('x')));
}

void TestExcel::sinEscenariosUnaHojaVacia()
{
    QTemporaryDir dir;
    charts::DatosExcel d = DatosCompletos();
    // With no scenarios the workbook still gets one sheet, named Hoja1, with no cells.
    d.escenarios.clear();
    const libro::Libro l = Escribir(d, dir);
    QVERIFY(l.valido);
    QCOMPARE(l.hojas.size(), 1);
    QCOMPARE(l.hojas[0].nombre, QStringLiteral("Hoja1"));
    QVERIFY(l.hojas[0].celdas.isEmpty());
}

void TestExcel::reemplazaSinDejarTemporales()
{
    QTemporaryDir dir;
    const QString archivo = dir.filePath("Lote 4.xlsx");
    {
        // "viejo" is not a workbook, so reading it back as one with a sheet proves it was
        // replaced.
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("viejo");
    }
    QString error;
    QVERIFY(charts::EscribirLibroExcel(DatosCompletos(), archivo, &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(libro::Leer(archivo).hojas.size(), 1);
    // QDir::Hidden includes dot-files, so a hidden temporary left beside the workbook would show
    // up here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "Lote 4.xlsx" });
}

void TestExcel::falloDejaElArchivoAnterior()
{
    QTemporaryDir dir;
    // A folder in the place of the file: the rename over it fails.
    const QString archivo = dir.filePath("ocupado.xlsx");
    // The folder stands where the workbook would go.
    QVERIFY(QDir(dir.path()).mkdir("ocupado.xlsx"));
    // A file inside gives the folder content, so it cannot simply be taken over.
    QFile dentro(archivo + "/dentro.txt");
    QVERIFY(dentro.open(QIODevice::WriteOnly));
    dentro.close();
    QString error;
    QVERIFY(!charts::EscribirLibroExcel(DatosCompletos(), archivo, &error));
    QVERIFY(!error.isEmpty());
    // The folder survives the failed write.
    QVERIFY(QFileInfo(archivo).isDir());
    // Lists files only, so an empty list means no temporary was left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    // A folder that does not exist: nothing is written, and it is said.
    error.clear();
    // The parent folders do not exist, so the write must fail and set an error.
    QVERIFY(!charts::EscribirLibroExcel(DatosCompletos(), dir.filePath("no/hay/libro.xlsx"), &error));
    QVERIFY(!error.isEmpty());
}

void TestExcel::reemplazoConservaPermisos()
{
    QTemporaryDir dir;
    const QString archivo = dir.filePath("Lote.xlsx");
    {
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("viejo");
    }
    // Shared with the group only: the new workbook is shared the same way.
    const QFile::Permissions propios
        = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup;
    // Group-readable, with no access for others.
    QVERIFY(QFile::setPermissions(archivo, propios));
    QString error;
    QVERIFY2(charts::EscribirLibroExcel(DatosCompletos(), archivo, &error), qPrintable(error));
    QVERIFY(libro::Leer(archivo).valido);
    // The user bits are masked out on both sides; the comment near the end of the file gives why.
    // The other bits of the new workbook must equal the old file's.
    QCOMPARE(QFile::permissions(archivo) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
        propios & ~(QFile::ReadUser | QFile::WriteUser));

    // Read-only: left as it is, and said.
    const QFile::Permissions soloLectura = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    QVERIFY(QFile::setPermissions(archivo, soloLectura));
    // A read-only file is refused, and the message names the cause.
    QVERIFY(!charts::EscribirLibroExcel(DatosCompletos(), archivo, &error));
    QVERIFY(error.contains("solo lectura"));
    // The refusal changes neither the file's permissions nor, as the next line shows, the folder's
    // contents.
    QCOMPARE(QFile::permissions(archivo) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), soloLectura);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "Lote.xlsx" });
}

void TestExcel::nombreDeArchivo_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("nombre");
    // "/", ":" and "*" become "_", and the spaces and "…" stay.
    QTest::newRow("barra y dos puntos") << "Lote 4/5: trigo* …"
                                        << "Lote 4_5_ trigo_ …";
    QTest::newRow("los de Windows") << "a\\b\"c<d>e|f?g"
                                    << "a_b_c_d_e_f_g";
    QTest::newRow("tabulador") << "Lote\t4"
                               << "Lote_4";
    // Leading and trailing dots and spaces are dropped, while a dot inside the name is kept.
    QTest::newRow("punto inicial y final") << ". Lote 4 ."
                                           << "Lote 4";
    QTest::newRow("con punto") << "Lote 4.5"
                               << "Lote 4.5";
    // "/" becomes "_" and the trailing " ." is trimmed, leaving "_".
    QTest::newRow("nada que quede") << "/ ."
                                    << "_";
    // An empty text gives the fallback passed as the second argument.
    QTest::newRow("vacío") << ""
                           << "Análisis";
}

void TestExcel::nombreDeArchivo()
{
    QFETCH(QString, texto);
    QFETCH(QString, nombre);
    QCOMPARE(charts::NombreDeArchivo(texto, QStringLiteral("Análisis")), nombre);
}

void TestExcel::conExtension_data()
{
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<QString>("esperado");
    // The extension is appended unless the file already has xlsx, compared without regard to case.
    QTest::newRow("sin extensión") << "/tmp/Lote"
                                   << "/tmp/Lote.xlsx";
    // Here the suffix would be "5", which is not xlsx, so ".xlsx" is appended.
    QTest::newRow("un punto no es una extensión") << "/tmp/Lote 4.5"
                                                  << "/tmp/Lote 4.5.xlsx";
    QTest::newRow("ya la tiene") << "/tmp/Lote.xlsx"
                                 << "/tmp/Lote.xlsx";
    QTest::newRow("en mayúsculas") << "/tmp/Lote.XLSX"
                                   << "/tmp/Lote.XLSX";
    // ".xls" is not the wanted extension, so ".xlsx" is appended after it.
    QTest::newRow("otra extensión") << "/tmp/Lote.xls"
                                    << "/tmp/Lote.xls.xlsx";
    // A cancelled dialog's empty name stays empty rather than becoming ".xlsx".
    QTest::newRow("cancelado") << ""
                               << "";
}

void TestExcel::conExtension()
{
    QFETCH(QString, archivo);
    QFETCH(QString, esperado);
    QCOMPARE(charts::ConExtension(archivo, QStringLiteral("xlsx")), esperado);
}

void TestExcel::nombreHoja_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QStringList>("usados");
    QTest::addColumn<QString>("hoja");
    // "History" is refused without regard to case or surrounding spaces, and gets " (2)". "History
    // 2" is a different name and is kept.
    QTest::newRow("History") << "History" << QStringList() << "History (2)";
    QTest::newRow("history") << "history" << QStringList() << "history (2)";
    QTest::newRow("History, con espacios") << " History " << QStringList() << "History (2)";
    QTest::newRow("History y algo más") << "History 2" << QStringList() << "History 2";
    // The used names are compared without regard to case, so "LOTE" blocks "Lote".
    QTest::newRow("repetido") << "Lote" << QStringList { "LOTE" } << "Lote (2)";
}

void TestExcel::nombreHoja()
{
    QFETCH(QString, nombre);
    QFETCH(QStringList, usados);
    QFETCH(QString, hoja);
    QCOMPARE(charts::NombreHoja(nombre, usados), hoja);
}

// --- the button of the chart window --------------------------------------------------

namespace {

// Gives the tests a local name for a VentanaGrafico built from the given SQL text.
struct Ventana : VentanaGrafico {
    explicit Ventana(const QString &sql) : VentanaGrafico(sql) { }
};

} // namespace

void TestExcel::botonExportaYAbre()
{
    // Scenario 2 belongs to the series without P20, so its sheet must lack that block.
    Ventana v(datos::Analisis(1, "Lote 4", "1", "500", "100") + datos::Sql(Esc(1))
        + datos::Sql(Esc(2, {}, 1, datos::kSerieSinP20)));
    QTemporaryDir dir;
    // Respondedor answers the dialogs in the order they are asked, and records each request in
    // pedidos().
    Respondedor r;
    r.responderArchivo(dir.filePath("Lote 4")); // typed without extension
    // Answers the question that follows the export, so the file is opened.
    r.responder(QMessageBox::Yes);
    // Button7 is the button that starts the export.
    v.w->Button7->click();

    const QString archivo = dir.filePath("Lote 4.xlsx");
    // Two requests: the save dialog, then the question whether to open the file.
    QCOMPARE(r.pedidos().size(), 2);
    QCOMPARE(r.pedidos()[0].tipo, ui::Pedido::Tipo::GuardarArchivo);
    // The analysis's name is proposed.
    QCOMPARE(QFileInfo(r.pedidos()[0].archivo).fileName(), QStringLiteral("Lote 4.xlsx"));
    QVERIFY(r.pedidos()[0].filtro.contains("*.xlsx"));
    QCOMPARE(r.pedidos()[1].texto, QStringLiteral("Exportación finalizada, desea abrir el archivo ahora?"));
    QCOMPARE(r.pedidos()[1].icono, QMessageBox::Question);
    // The opener runs as a separate shell process, so this polls until its note holds the file.
    QTRY_COMPARE(m_abridor->abiertos(), QStringList { archivo });

    // The coefficients the window stored when it drew the curves, price from Estado.
    const libro::Libro l = libro::Leer(archivo);
    QVERIFY(l.valido);
    QCOMPARE(l.hojas.size(), 2);
    QCOMPARE(l.hojas[0].nombre, QStringLiteral("Escenario 1"));
    QCOMPARE(Numero(l.hojas[0], "B3"), datos::kP80[0]);
    QCOMPARE(Numero(l.hojas[0], "D5"), datos::kP20[2]);
    QCOMPARE(Numero(l.hojas[0], "F3"), 200.0);
    // H3 comes from the analysis's reference N of 100.
    QCOMPARE(Numero(l.hojas[0], "H3"), 100.0);
    QVERIFY(!l.hojas[1].tiene("B5")); // the series without P20
    QVERIFY(l.hojas[1].tiene("B3"));
    // Checks that no override cursor is left set after the export.
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

void TestExcel::botonPreguntaAntesDeReemplazar_data()
{
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<bool>("reemplaza");
    QTest::newRow("sí") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
}

void TestExcel::botonPreguntaAntesDeReemplazar()
{
    QFETCH(int, respuesta);
    QFETCH(bool, reemplaza);
    Ventana v(datos::Analisis(1, "Lote 4") + datos::Sql(Esc(1)));
    QTemporaryDir dir;
    const QString archivo = dir.filePath("Lote.xlsx");
    {
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("viejo");
    }
    Respondedor r;
    r.responderArchivo(archivo);
    // This answer goes to the replace question that the existing file triggers.
    r.responder(QMessageBox::StandardButton(respuesta));
    // The third answer goes to the open question, which is only asked when the file was replaced.
    r.responder(QMessageBox::No); // not opened
    v.w->Button7->click();
    QVERIFY(r.pedidos().size() >= 2);
    QCOMPARE(r.pedidos()[1].texto, QStringLiteral("El archivo Lote.xlsx ya existe, desea reemplazarlo?"));
    QCOMPARE(r.pedidos()[1].icono, QMessageBox::Question);
    // The old "viejo" is no workbook, so a valid read means it was replaced.
    QCOMPARE(libro::Leer(archivo).valido, reemplaza);
    // Replacing adds the open question; refusing ends after the replace question.
    QCOMPARE(r.pedidos().size(), reemplaza ? 3 : 2);
    QVERIFY(m_abridor->abiertos().isEmpty());
}

void TestExcel::botonCanceladoNoHaceNada()
{
    Ventana v(datos::Analisis(1, "Lote 4") + datos::Sql(Esc(1)));
    // No file answer stands for a cancelled dialog; the export stops after that one request.
    Respondedor r; // no file: the dialog is cancelled
    v.w->Button7->click();
    QCOMPARE(r.pedidos().size(), 1);
    QVERIFY(m_abridor->abiertos().isEmpty());
}

void TestExcel::botonSinFertilizanteAvisaYNoEscribe()
{
    // Fertiliser 2 carries no nitrogen, as in datosQueFaltan, so no cost of N can be had.
    Ventana v(datos::Analisis(1, "Lote 4", "2", "300") + datos::Sql(Esc(1)));
    QTemporaryDir dir;
    Respondedor r;
    r.responderArchivo(dir.filePath("Lote.xlsx"));
    v.w->Button7->click();
    // The save dialog, then the warning; the export stops before writing.
    QCOMPARE(r.pedidos().size(), 2);
    QCOMPARE(r.pedidos()[1].titulo, QStringLiteral("Atención"));
    QVERIFY(r.pedidos()[1].texto.contains("nitrógeno"));
    QVERIFY(!QFile::exists(dir.filePath("Lote.xlsx")));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(m_abridor->abiertos().isEmpty());
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

void TestExcel::botonFalloAlAbrirSeAvisa_data()
{
    QTest::addColumn<QStringList>("comando");
    QTest::addColumn<QString>("texto");
    // xdg-open's own answer when no program takes the file.
    QTest::newRow("ningún programa para el archivo") << QStringList { "/bin/sh", "-c",
        "exit 3" } << "No se pudo abrir el archivo Lote.xlsx: no hay un programa para abrirlo.";
    QTest::newRow("sin abridor en el sistema")
        << QStringList { "/no/hay/xdg-open" }
        << "No se pudo abrir el archivo Lote.xlsx: no hay un programa para abrirlo.";
    // Any other exit code is reported with its number.
    QTest::newRow("el programa falla") << QStringList { "/bin/sh", "-c", "exit 4" }
                                       << "No se pudo abrir el archivo Lote.xlsx: el programa que debía abrirlo falló "
                                          "(código 4).";
}

void TestExcel::botonFalloAlAbrirSeAvisa()
{
    QFETCH(QStringList, comando);
    QFETCH(QString, texto);
    Ventana v(datos::Analisis(1, "Lote 4") + datos::Sql(Esc(1)));
    // Set after init, so it replaces the note-writing shell for this test only.
    charts::setComandoAbridor(comando);
    QTemporaryDir dir;
    Respondedor r;
    r.responderArchivo(dir.filePath("Lote.xlsx"));
    r.responder(QMessageBox::Yes);
    v.w->Button7->click();
    // The failure is only known once the opener's process ends, so this waits for the third
    // request.
    QTRY_COMPARE(r.pedidos().size(), 3);
    QCOMPARE(r.pedidos()[2].titulo, QStringLiteral("Error"));
    QCOMPARE(r.pedidos()[2].texto, texto);
    // A failed opening does not remove the written workbook.
    QVERIFY(QFile::exists(dir.filePath("Lote.xlsx")));
}

void TestExcel::botonNombrePropuestoYCarpeta()
{
    // A name with what a file name cannot hold: "/" would be read as a folder.
    Ventana v(datos::Analisis(1, "Lote 4/5: trigo* …") + datos::Sql(Esc(1)));
    QTemporaryDir dir;
    Respondedor r;
    // "Lote 4.5" has a dot but no xlsx extension, so the workbook is written as "Lote 4.5.xlsx".
    r.responderArchivo(dir.filePath("Lote 4.5")); // a dot, but no extension
    r.responder(QMessageBox::No);
    v.w->Button7->click();
    // value(0) gives an empty request when none was made, so a missing dialog fails the
    // comparisons below rather than crashing.
    const QString propuesto = r.pedidos().value(0).archivo;
    // The analysis's name is cleaned as NombreDeArchivo does, and ".xlsx" is added.
    QCOMPARE(QFileInfo(propuesto).fileName(), QStringLiteral("Lote 4_5_ trigo_ ….xlsx"));
    QVERIFY(QFileInfo(propuesto).isAbsolute());
    // The proposed folder must exist, so the dialog can open in it.
    QVERIFY(QFileInfo(QFileInfo(propuesto).absolutePath()).isDir());
    QVERIFY(libro::Leer(dir.filePath("Lote 4.5.xlsx")).valido);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "Lote 4.5.xlsx" });

    // The next export proposes the folder chosen this time.
    r.limpiar();
    v.w->Button7->click();
    // The proposal keeps the cleaned name but now sits in the folder chosen by the first export.
    QCOMPARE(r.pedidos().value(0).archivo, dir.filePath("Lote 4_5_ trigo_ ….xlsx"));
}

void TestExcel::botonNombrePropuestoEnElDialogo()
{
    // The real save dialog, as the user sees it: the cleaned name in the
    // proposed folder, and the file written in the folder the dialog ends in.
    Ventana v(datos::Analisis(1, "Lote 4/5: trigo*") + datos::Sql(Esc(1)));
    QTemporaryDir dir;
    Respondedor primero;
    primero.responderArchivo(dir.filePath("primero.xlsx"));
    primero.responder(QMessageBox::No);
    // This first export, through Respondedor, sets the folder that the real dialog must propose.
    v.w->Button7->click();
    QVERIFY(QFile::exists(dir.filePath("primero.xlsx")));
    // With no answerer set, the dialogs that follow are shown for real.
    ui::Dialogos::setRespondedor({});

    QTemporaryDir otra;
    QString directorio, nombre;
    Guion guion;
    // Runs when the save dialog appears: records what it proposes, moves it to another folder and
    // accepts it with the proposed name.
    guion.luego<QFileDialog>([&](QFileDialog *d) {
        directorio = d->directory().absolutePath();
        nombre = QFileInfo(d->selectedFiles().value(0)).fileName();
        d->setDirectory(otra.path()); // the user goes to another folder and keeps the name
        QMetaObject::invokeMethod(d, "accept");
    });
    // Answers No to the open question, so nothing is opened.
    guion.luego<QMessageBox>([](QMessageBox *m) { m->done(QMessageBox::No); });
    v.w->Button7->click();
    // Polls until both scripted steps have run.
    QTRY_VERIFY(guion.completo());
    // Any window that the script did not expect is listed in the failure message.
    QVERIFY2(guion.inesperadas().isEmpty(), qPrintable(guion.inesperadas().join(", ")));
    // The dialog opened in the first export's folder.
    QCOMPARE(directorio, QDir(dir.path()).absolutePath());
    QCOMPARE(nombre, QStringLiteral("Lote 4_5_ trigo_.xlsx"));
    // The file goes to the folder the dialog ended in, not the one it proposed.
    QVERIFY(libro::Leer(QDir(otra.path()).filePath("Lote 4_5_ trigo_.xlsx")).valido);
    QCOMPARE(QDir(otra.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "Lote 4_5_ trigo_.xlsx" });
}

void TestExcel::botonSoloLecturaNoSeReemplaza()
{
    Ventana v(datos::Analisis(1, "Lote 4") + datos::Sql(Esc(1)));
    QTemporaryDir dir;
    const QString archivo = dir.filePath("Lote.xlsx");
    {
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("viejo");
    }
    const QFile::Permissions soloLectura = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    QVERIFY(QFile::setPermissions(archivo, soloLectura));
    Respondedor r;
    r.responderArchivo(archivo);
    // The user agrees to replace, and the refusal still comes after that agreement.
    r.responder(QMessageBox::Yes); // replace it
    v.w->Button7->click();
    // Three requests: the save dialog, the replace question and the read-only warning. No open
    // question follows.
    QCOMPARE(r.pedidos().size(), 3);
    QCOMPARE(r.pedidos()[2].titulo, QStringLiteral("Atención"));
    QCOMPARE(r.pedidos()[2].texto,
        QStringLiteral("El archivo Lote.xlsx es de solo lectura y no se reemplazó. Quítele la protección o elija "
                       "otro nombre y vuelva a intentarlo."));
    QFile f(archivo);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The old content is left untouched.
    QCOMPARE(f.readAll(), QByteArray("viejo"));
    // The user's bits are what the system lets this process do, not the file's own.
    QCOMPARE(QFile::permissions(archivo) & 0x7077, soloLectura & 0x7077);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "Lote.xlsx" });
    // A workbook that was not written is not opened.
    QVERIFY(m_abridor->abiertos().isEmpty());
}

// Creates the application object that the window and dialogs need, and runs every test slot in
// declaration order.
QTEST_MAIN(TestExcel)
#include "tst_excel.moc"
