/*
 * Reads an analysis from the store into a DatosExcel and writes it as an .xlsx workbook through
 * libxlsxwriter, one worksheet per scenario. LeerDatosExcel takes the price from the caller, the
 * cost of N from the analysis's fertiliser, the reference N, and each grid row's name, modifier
 * and per-curve coefficients. EscribirLibroExcel creates one Libro and one shared Formatos, then
 * runs EscribirEscenario for each scenario through a Hoja wrapper that keeps the first write
 * error. EscribirEscenario lays out the headings with FormatearHojaExcel, then fills the table
 * with FormulaTabla formulas and ValorTabla cached values. The workbook is closed into a temporary
 * file beside the target, which then replaces the target.
 */
#include "ExportacionExcel.h"

#include "ArchivosDeSalida.h"
#include "Fertilizantes.h"
#include "GrillaEscenarios.h"
#include "ModeloRespuesta.h"
#include "store/Consulta.h"
#include "store/Database.h"
#include "store/NumerosEnArchivos.h"
#include "store/ReemplazarArchivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace charts {

namespace {

// Coefficient column names of the grid, one row per curve in CurvaExcel order (P80, Promedio,
// P20), the same order as sheet rows 3 to 5 and the three blocks.
const char *const kColumnasCoeficientes[kCurvasExcel][3] = {
    { "ESCENARIOP80VALORA", "ESCENARIOP80VALORB", "ESCENARIOP80VALORC" },
    { "ESCENARIOPROMVALORA", "ESCENARIOPROMVALORB", "ESCENARIOPROMVALORC" },
    { "ESCENARIOP20VALORA", "ESCENARIOP20VALORB", "ESCENARIOP20VALORC" },
};

// Excel colours as RGB.
constexpr lxw_color_t kBlanco = 0xFFFFFF;
constexpr lxw_color_t kAmarillo = 0xFFFF00;
constexpr lxw_color_t kVerde = 0x008000;

// A sheet in 0-based rows and columns; the texts below name cells as Excel does.
constexpr int kColumnas = 21; // A to U
// First column of each curve's block: B, I, P.
constexpr int kColumnaBloque[kCurvasExcel] = { 1, 8, 15 };

const QString kTitulosFila2[9] = {
    QStringLiteral("Parámetro A"),
    QStringLiteral("Parámetro B"),
    QStringLiteral("Parámetro C"),
    QStringLiteral("Modificador"),
    QStringLiteral("Precio trigo U$S/Ton"),
    QStringLiteral("Costo N U$S/Ton"),
    QStringLiteral("N disponible referencia Kg/Ha"),
    QStringLiteral("Rendimiento situación referencia"),
    QStringLiteral("Margen (situación referencia)"),
};
const QString kNombresCurva[kCurvasExcel]
    = { QStringLiteral("P80"), QStringLiteral("Promedio"), QStringLiteral("P20") };
// Headings of the six columns of a block in row 7, in the column order used by FormulaTabla and
// ValorTabla.
const QString kTitulosBloque[6] = {
    QStringLiteral("Rendimiento"),
    QStringLiteral("Respuesta Física"),
    QStringLiteral("Ingreso marginal"),
    QStringLiteral("Costo marginal"),
    QStringLiteral("Margen respecto situación referencia"),
    QStringLiteral("Ingreso/costo marginal"),
};
const QString kUnidadesBloque[6] = {
    QStringLiteral("Kg/Ha."),
    QStringLiteral("Kg. Incremento Rinde/Kg. N agredado"),
    QStringLiteral("U$$/kg de trigo"),
    QStringLiteral("U$$/kg de N"),
    QStringLiteral("U$$/ha."),
    QStringLiteral("U$$/ha."),
};

// Callers pass Excel's 1-based row number, so 0-based sheet row r is Excel row r + 1; curve c's
// coefficients, in 0-based row 2 + c, are Excel row 3 + c.
QString Fila(int fila)
{
    return QString::number(fila);
}

// Rows 3 to 5: the yield and the margin at the reference N of each curve.
QString FormulaRendimientoReferencia(int curva)
{
    // Curve's yield at the reference N (H3), M·(A + B·N + C·N²), with the coefficients of its own
    // row. For Promedio: "=$E$3*($B$4+$C$4*$H$3+$D$4*$H$3^2)". Written in column I.
    const QString f = Fila(3 + curva);
    return QStringLiteral("=$E$3*($B$%1+$C$%1*$H$3+$D$%1*$H$3^2)").arg(f);
}

QString FormulaMargenReferencia(int curva)
{
    return QStringLiteral("=($I$%1*$F$3/1000) - ($H$3*$G$3/1000)").arg(Fila(3 + curva));
}

// Owns the workbook pointer, which is null when workbook_new fails. The destructor closes a
// workbook still held, so each early return in EscribirLibroExcel releases it.
class Libro {
public:
    explicit Libro(const QByteArray &archivo) : m_libro(workbook_new(archivo.constData())) { }
    ~Libro()
    {
        // A workbook never closed still holds its temporary files.
        if (m_libro)
            workbook_close(m_libro);
    }
    lxw_workbook *get() const { return m_libro; }
    // The member is cleared before closing so that the destructor does not close the same workbook
    // again. The close is where the file is written, so its error is the one that decides the
    // save.
    lxw_error cerrar()
    {
        lxw_workbook *libro = m_libro;
        m_libro = nullptr;
        return workbook_close(libro);
    }

private:
    lxw_workbook *m_libro;
};

// Cell formats belong to the workbook and live as long as it does. They are built once per
// workbook and shared by every sheet.
struct Formatos {
    lxw_format *titulo = nullptr; // A1:J1
    lxw_format *encabezado = nullptr; // B2:J2
    lxw_format *encabezadoA2 = nullptr; // A2
    lxw_format *curva = nullptr; // A3:A5
    lxw_format *bloque = nullptr; // A6:G6, I6:N6, P6:U6
    lxw_format *titulos = nullptr; // row 7 inside the blocks
    lxw_format *titulosFuera = nullptr; // H7, O7
    lxw_format *unidades = nullptr; // row 8 inside the blocks
    lxw_format *unidadesFuera = nullptr; // H8, O8

    explicit Formatos(lxw_workbook *libro)
    {
        // negrita10 sets size 10 and bold together. A fill is set as a solid pattern with that
        // background colour; an empty optional leaves the font or fill as is.
        auto nuevo = [libro](bool negrita10, std::optional<lxw_color_t> fuente, std::optional<lxw_color_t> relleno) {
            lxw_format *f = workbook_add_format(libro);
            if (negrita10) {
                format_set_font_size(f, 10);
                format_set_bold(f);
            }
            if (fuente)
                format_set_font_color(f, *fuente);
            if (relleno) {
                format_set_pattern(f, LXW_PATTERN_SOLID);
                format_set_bg_color(f, *relleno);
            }
            return f;
        };
        titulo = nuevo(true, std::nullopt, kAmarillo);
        encabezado = nuevo(true, kBlanco, kVerde);
        encabezadoA2 = nuevo(true, std::nullopt, kVerde);
        curva = nuevo(true, std::nullopt, std::nullopt);
        bloque = nuevo(false, std::nullopt, kAmarillo);
        titulos = nuevo(true, kBlanco, kVerde);
        titulosFuera = nuevo(true, kBlanco, std::nullopt);
        unidades = nuevo(false, kBlanco, kVerde);
        unidadesFuera = nuevo(false, kBlanco, std::nullopt);
    }
};

// Every write goes through anotar, which keeps only the first error. Writing goes on after a
// failure, and the caller checks error() once the whole sheet is written.
class Hoja {
public:
    explicit Hoja(lxw_worksheet *hoja) : m_hoja(hoja) { }

    void texto(int fila, int columna, const QString &texto, lxw_format *formato = nullptr)
    {
        anotar(worksheet_write_string(m_hoja, fila, columna, texto.toUtf8().constData(), formato));
    }
    void numero(int fila, int columna, double valor)
    {
        anotar(worksheet_write_number(m_hoja, fila, columna, valor, nullptr));
    }
    // The cached result lets a viewer that does not recalculate show the number.
    void formula(int fila, int columna, const QString &formula, double resultado)
    {
        // The cached result is 0 when the value computed here is NaN or infinite.
        anotar(worksheet_write_formula_num(
            m_hoja, fila, columna, formula.toUtf8().constData(), nullptr, std::isfinite(resultado) ? resultado : 0));
    }
    void vacia(int fila, int columna, lxw_format *formato)
    {
        anotar(worksheet_write_blank(m_hoja, fila, columna, formato));
    }
    void unir(int fila, int desde, int hasta, const QString &texto, lxw_format *formato)
    {
        // The text goes into the merged range's first cell with the given format.
        anotar(worksheet_merge_range(m_hoja, fila, desde, fila, hasta, texto.toUtf8().constData(), formato));
    }
    void ancho(int columna, double caracteres)
    {
        anotar(worksheet_set_column(m_hoja, columna, columna, caracteres, nullptr));
    }
    lxw_error error() const { return m_error; }

private:
    void anotar(lxw_error e)
    {
        if (e != LXW_NO_ERROR && m_error == LXW_NO_ERROR)
            m_error = e;
    }
    lxw_worksheet *m_hoja;
    lxw_error m_error = LXW_NO_ERROR;
};

// Headers, fills and fonts of a scenario's sheet, and the widths of columns A
// to U fitted to the header texts of rows 2 to 8 (merged cells left out, as
// Excel's own fitting does).
void FormatearHojaExcel(Hoja &hoja, const Formatos &f)
{
    // One width per column A to U, starting at 0 and raised to the widest text measured. Example:
    // bold "Parámetro A", 11 characters, gives 11·1.1 + 1.5 = 13.6.
    QList<double> anchos(kColumnas, 0);
    auto medir = [&anchos](int columna, const QString &texto, bool negrita) {
        // Excel's width unit is a digit of the default font; letters run a
        // little narrower, bold a little wider.
        anchos[columna] = std::max(anchos[columna], texto.size() * (negrita ? 1.1 : 1.0) + 1.5);
    };

    hoja.vacia(1, 0, f.encabezadoA2);
    for (int i = 0; i < 9; ++i) {
        hoja.texto(1, 1 + i, kTitulosFila2[i], f.encabezado);
        medir(1 + i, kTitulosFila2[i], true);
    }
    for (int c = 0; c < kCurvasExcel; ++c) {
        hoja.texto(2 + c, 0, kNombresCurva[c], f.curva);
        medir(0, kNombresCurva[c], true);
    }
    const int finBloque[kCurvasExcel] = { 6, 13, 20 };
    for (int c = 0; c < kCurvasExcel; ++c)
        hoja.unir(5, c == 0 ? 0 : kColumnaBloque[c], finBloque[c], kNombresCurva[c], f.bloque);
    hoja.texto(6, 0, QStringLiteral("Nitrógeno"), f.titulos);
    hoja.texto(7, 0, QStringLiteral("Kg/Ha."), f.unidades);
    medir(0, QStringLiteral("Nitrógeno"), true);
    medir(0, QStringLiteral("Kg/Ha."), false);
    for (int c = 0; c < kCurvasExcel; ++c)
        for (int i = 0; i < 6; ++i) {
            const int columna = kColumnaBloque[c] + i;
            hoja.texto(6, columna, kTitulosBloque[i], f.titulos);
            hoja.texto(7, columna, kUnidadesBloque[i], f.unidades);
            medir(columna, kTitulosBloque[i], true);
            medir(columna, kUnidadesBloque[i], false);
        }
    // H and O between the blocks get white-font formats without fill in rows 7 and 8.
    for (int columna : { 7, 14 }) {
        hoja.vacia(6, columna, f.titulosFuera);
        hoja.vacia(7, columna, f.unidadesFuera);
    }
    // The title over A1:J1 is written with the scenario's name.
    for (int columna = 0; columna < kColumnas; ++columna)
        hoja.ancho(columna, std::max(anchos[columna], 8.43));
}

// Inputs of one curve for ValorTabla: modifier, coefficients A, B, C, price, cost of N and
// reference N.
struct Valores {
    double m, a, b, c, precio, costoN, nRef;
};

// Cached result of a table cell, by the same column numbering as FormulaTabla. Column 1 passes n -
// 1 to Incremento, as the formula subtracts the yield at N - 1. Column 4 gives 0 unless n is above
// the reference N, matching the formula's IF, and also gives 0 when MargenReferencia gives
// nothing. Any column above 4 gives the marginal income.
double ValorTabla(const Valores &v, int columna, double n)
{
    switch (columna) {
    case 0:
        return ValorRendimiento(v.m, v.a, v.b, v.c, n);
    case 1:
        return Incremento(v.m, v.a, v.b, v.c, n - 1);
    case 2:
        return Incremento(v.m, v.a, v.b, v.c, n - 1) * PorTnAPorKg(v.precio);
    case 3:
        return PorTnAPorKg(v.costoN);
    case 4: {
        if (!(n > v.nRef))
            return 0;
        return MargenReferencia(v.m, v.a, v.b, v.c, n, v.precio, v.costoN, v.nRef).value_or(0);
    }
    default:
        return IngresoMarginal(v.m, v.b, v.c, n, v.precio);
    }
}

// Inputs go only into row 3 (E3:H3); every curve's formulas refer to them there. A curve without
// coefficients is skipped, so its B:D, I:J and table block keep only their headings. Excel row
// fila is 0-based row fila - 1, and its N is kNMinimoKgHa + 10 per row after row 9, written in
// column A.
void EscribirEscenario(Hoja &hoja, const Formatos &f, const EscenarioExcel &e, const DatosExcel &datos)
{
    FormatearHojaExcel(hoja, f);
    hoja.unir(0, 0, 9, e.nombre, f.titulo);
    hoja.numero(2, 4, e.modificador);
    hoja.numero(2, 5, datos.precioUsdTn);
    hoja.numero(2, 6, datos.costoNUsdTn);
    hoja.numero(2, 7, datos.nRefKgHa);
    for (int c = 0; c < kCurvasExcel; ++c) {
        const auto &coef = e.coeficientes[c];
        if (!coef)
            continue;
        for (int k = 0; k < 3; ++k)
            hoja.numero(2 + c, 1 + k, (*coef)[k]);
        const Valores v { e.modificador, (*coef)[0], (*coef)[1], (*coef)[2], datos.precioUsdTn, datos.costoNUsdTn,
            datos.nRefKgHa };
        hoja.formula(2 + c, 8, FormulaRendimientoReferencia(c), ValorRendimiento(v.m, v.a, v.b, v.c, v.nRef));
        hoja.formula(2 + c, 9, FormulaMargenReferencia(c), ValorMargen(v.m, v.a, v.b, v.c, v.nRef, v.precio, v.costoN));
    }
    for (int fila = kPrimeraFilaTabla; fila <= kUltimaFilaTabla; ++fila) {
        const double n = kNMinimoKgHa + 10 * (fila - kPrimeraFilaTabla);
        hoja.numero(fila - 1, 0, n);
        for (int c = 0; c < kCurvasExcel; ++c) {
            const auto &coef = e.coeficientes[c];
            if (!coef)
                continue;
            const Valores v { e.modificador, (*coef)[0], (*coef)[1], (*coef)[2], datos.precioUsdTn, datos.costoNUsdTn,
                datos.nRefKgHa };
            for (int columna = 0; columna < 6; ++columna)
                hoja.formula(fila - 1, kColumnaBloque[c] + columna, FormulaTabla(CurvaExcel(c), columna, fila),
                    ValorTabla(v, columna, n));
        }
    }
}

QString TextoError(lxw_error e)
{
    return QString::fromUtf8(lxw_strerror(e));
}

} // namespace

// "BIP" and "CJQ" give the yield and response columns of curve 0, 1 or 2, so the curve must be one
// of the three. Example: Promedio, column 0, row 9 gives "=$E$3*($B$4 + $C$4 * A9 + $D$4 * A9^2)".
QString FormulaTabla(CurvaExcel curva, int columna, int fila)
{
    const QString r = Fila(fila);
    const int c = int(curva);
    // The cell letters of the block: yield, response, and the row of the curve's coefficients.
    const QChar rendimiento = QLatin1Char("BIP"[c]);
    const QChar respuesta = QLatin1Char("CJQ"[c]);
    const QString coef = Fila(3 + c);
    switch (columna) {
    case 0:
        // Only the P80 yield anchors the N cell.
        if (curva == CurvaExcel::P80)
            return QStringLiteral("=$E$3*($B$3 + $C$3 * $A$%1 + $D$3 * $A$%1^2)").arg(r);
        return QStringLiteral("=$E$3*($B$%2 + $C$%2 * A%1 + $D$%2 * A%1^2)").arg(r, coef);
    case 1:
        if (curva == CurvaExcel::Promedio)
            return QStringLiteral("=I%1- $E$3 * ($B$4+$C$4*(A%1-1)+$D$4*(A%1-1)^2)").arg(r);
        return QStringLiteral("=%2%1-$E$3 * ($B$%3+$C$%3*(A%1-1)+$D$%3*(A%1-1)^2)").arg(r, rendimiento, coef);
    // Prices are per tonne, so /1000 makes them per kg.
    case 2:
        return QStringLiteral("=+(%2%1*$F$3/1000)").arg(r, respuesta);
    case 3:
        return QStringLiteral("=($G$3/1000)");
    // Margin over the reference: income less the cost of N at this row, minus the curve's
    // reference margin in J, when N is above H3; otherwise 0.
    case 4:
        return QStringLiteral("=IF(A%1>$H$3,(((%2%1*$F$3)/1000)-((A%1*$G$3)/1000))-$J$%3,0)").arg(r, rendimiento, coef);
    // Columns 5 and above: marginal income from the derivative, M·(2C·N + B), times the price per
    // kg.
    default:
        return QStringLiteral("=$E$3*(2*$D$%2*A%1+$C$%2)*($F$3/1000)").arg(r, coef);
    }
}

// Forbidden characters and control characters become '_'. The text is then trimmed, loses its
// leading and trailing apostrophes, and becomes "Hoja" when nothing is left. The 31 limit counts
// UTF-16 units, and a cut never leaves half a surrogate pair. On a clash, " (2)", " (3)" and so on
// are tried, with the base shortened to keep the total within 31. Example: with "Trigo" used,
// "trigo" becomes "trigo (2)".
QString NombreHoja(const QString &nombre, const QStringList &usados)
{
    static const QString kProhibidos = QStringLiteral("[]:*?/\\");
    QString base;
    for (const QChar ch : nombre)
        base.append(kProhibidos.contains(ch) || ch.category() == QChar::Other_Control ? QChar('_') : ch);
    base = base.trimmed();
    while (base.startsWith(QLatin1Char('\'')))
        base.remove(0, 1);
    while (base.endsWith(QLatin1Char('\'')))
        base.chop(1);
    if (base.isEmpty())
        base = QStringLiteral("Hoja");
    auto recortar = [](QString texto, int largo) {
        if (texto.size() <= largo)
            return texto;
        texto.truncate(largo);
        if (texto.back().isHighSurrogate())
            texto.chop(1);
        return texto;
    };
    // Excel keeps "History" for the changes of a shared workbook and refuses it.
    auto usado = [&usados](const QString &n) {
        if (n.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0)
            return true;
        return std::any_of(
            usados.begin(), usados.end(), [&n](const QString &u) { return u.compare(n, Qt::CaseInsensitive) == 0; });
    };
    QString candidato = recortar(base, 31);
    for (int i = 2; usado(candidato); ++i) {
        const QString sufijo = QStringLiteral(" (%1)").arg(i);
        candidato = recortar(base, 31 - int(sufijo.size())) + sufijo;
    }
    return candidato;
}

// Opens a fresh scenario grid on the analysis and reads through the overload below.
std::optional<DatosExcel> LeerDatosExcel(store::Database &db, qint64 analisisId, double precioUsdTn, QString *falta)
{
    store::Consulta grilla(db);
    AbrirGrillaEscenarios(grilla, analisisId);
    return LeerDatosExcel(db, analisisId, precioUsdTn, grilla, falta);
}

// Checks run in order: the analysis exists, the cost of N can be computed, the reference N is set.
// The first failure puts its message into *falta when falta is non-null and returns nothing.
std::optional<DatosExcel> LeerDatosExcel(
    store::Database &db, qint64 analisisId, double precioUsdTn, const store::Consulta &filas, QString *falta)
{
    QSqlQuery analisis = db.ejecutar(QStringLiteral("SELECT AnalisisFertilizanteID, AnalisisCostoFertTn, "
                                                    "AnalisisNDispRef FROM Analisis WHERE AnalisisID = ?"),
        { analisisId });
    if (!analisis.next()) {
        if (falta)
            *falta = QStringLiteral("No se encontró el análisis a exportar.");
        return std::nullopt;
    }
    DatosExcel datos;
    datos.precioUsdTn = precioUsdTn;

    // The cost of N needs the nitrogen of the analysis's own fertiliser.
    std::optional<double> porcentajeN;
    // A null fertiliser ID, or one not found, leaves the percentage empty for CostoNTn.
    if (!analisis.value(0).isNull())
        if (const auto f = BuscarFertilizante(db, analisis.value(0).toLongLong()))
            porcentajeN = f->porcentajeNitrogeno;
    const std::optional<double> costoN = CostoNTn(analisis.value(1).toDouble(), porcentajeN);
    if (!costoN) {
        if (falta)
            *falta = QStringLiteral("No se puede calcular el costo del nitrógeno: el fertilizante del análisis no "
                                    "está en el catálogo o no tiene porcentaje de nitrógeno. Elija un fertilizante "
                                    "con nitrógeno y vuelva a intentarlo.");
        return std::nullopt;
    }
    datos.costoNUsdTn = *costoN;
    if (analisis.value(2).isNull()) {
        if (falta)
            *falta
                = QStringLiteral("El análisis no tiene N disponible de referencia. Ingréselo y vuelva a intentarlo.");
        return std::nullopt;
    }
    datos.nRefKgHa = analisis.value(2).toDouble();

    store::Consulta grilla = filas; // walked without moving the caller's row
    for (grilla.first(); !grilla.eof(); grilla.next()) {
        EscenarioExcel e;
        e.nombre = grilla.asString(QStringLiteral("ESCENARIONOMBRE"));
        e.modificador = ObtenerModificadores(db, grilla).modificador();
        // A curve is kept only when all three of its coefficients are non-null; otherwise it stays
        // empty.
        for (int c = 0; c < kCurvasExcel; ++c) {
            std::array<double, 3> coef {};
            bool completo = true;
            for (int k = 0; k < 3; ++k) {
                const QString columna = QString::fromLatin1(kColumnasCoeficientes[c][k]);
                completo = completo && !grilla.isNull(columna);
                coef[k] = grilla.asDouble(columna);
            }
            if (completo)
                e.coeficientes[c] = coef;
        }
        datos.escenarios.append(e);
    }
    return datos;
}

// The read-only check comes before anything is created. The QTemporaryFile object removes its file
// when it goes out of scope, which cleans up on every failure return.
bool EscribirLibroExcel(const DatosExcel &datos, const QString &archivo, QString *error)
{
    auto fallar = [error](const QString &texto) {
        if (error)
            *error = texto;
        return false;
    };
    const QFileInfo destino(archivo);
    if (EsSoloLectura(archivo))
        return fallar(TextoSoloLectura(archivo));
    // Written beside the final name, so that the rename below never crosses file systems.
    QTemporaryFile temporal(destino.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(destino.fileName())));
    if (!temporal.open())
        return fallar(QStringLiteral("No se pudo escribir en la carpeta %1: %2")
                          .arg(QDir::toNativeSeparators(destino.absolutePath()), temporal.errorString()));
    // The file is opened only to reserve a unique name, then removed so that libxlsxwriter can
    // create it.
    temporal.close();
    // The library makes the file itself, with the folder's usual permissions;
    // the name stays reserved to this object, which removes it on failure.
    QFile::remove(temporal.fileName());
    const QByteArray nombreTemporal = QFile::encodeName(temporal.fileName());

    {
        // libxlsxwriter prints every number of the sheets (values, cached
        // results, column widths, page margins) with printf, and mostly when
        // the workbook is closed: under a decimal-comma desktop the file would
        // hold "44,72", which Excel and LibreOffice misread or refuse.
        const store::LocaleC numerosC;
        // Libro and the C locale live inside this block, so on every return the workbook is closed
        // and the locale restored. Both happen before the rename.
        Libro libro(nombreTemporal);
        if (!libro.get())
            return fallar(QStringLiteral("No se pudo crear el libro de Excel."));
        const Formatos formatos(libro.get());
        QStringList usados;
        for (const EscenarioExcel &e : datos.escenarios) {
            // Each name joins usados before the next sheet, so later scenarios with the same name
            // get a numbered suffix.
            const QString nombre = NombreHoja(e.nombre, usados);
            usados.append(nombre);
            lxw_worksheet *ws = workbook_add_worksheet(libro.get(), nombre.toUtf8().constData());
            // libxlsxwriter gives no sheet when it rejects the name.
            if (!ws)
                return fallar(QStringLiteral("Excel no acepta el nombre de hoja «%1».").arg(nombre));
            Hoja hoja(ws);
            EscribirEscenario(hoja, formatos, e, datos);
            if (hoja.error() != LXW_NO_ERROR)
                return fallar(
                    QStringLiteral("No se pudo escribir la hoja «%1»: %2").arg(nombre, TextoError(hoja.error())));
        }
        // A workbook holds at least one sheet.
        if (datos.escenarios.isEmpty() && !workbook_add_worksheet(libro.get(), "Hoja1"))
            return fallar(QStringLiteral("No se pudo crear el libro de Excel."));
        const lxw_error cierre = libro.cerrar();
        if (cierre != LXW_NO_ERROR)
            return fallar(QStringLiteral("No se pudo guardar el libro de Excel: %1").arg(TextoError(cierre)));
    }
    // The rename happens only after a successful close, so the target is replaced only by a
    // complete workbook.
    if (!store::ReemplazarArchivo(temporal.fileName(), destino.absoluteFilePath()))
        return fallar(QStringLiteral("No se pudo guardar el archivo %1.")
                          .arg(QDir::toNativeSeparators(destino.absoluteFilePath())));
    return true;
}

} // namespace charts
