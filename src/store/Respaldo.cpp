/*
 * Converts backup data between stored values and a delimited text, and defines the fields of its
 * four files. Writing goes value by value through TextoCampo, row by row through LineaRespaldo,
 * and over the whole file through CodificarRespaldo, which gives Windows-1252 bytes or, failing
 * that, UTF-8 behind a byte-order mark. Reading runs the other way: Leer decodes by that mark and
 * splits rows of fields while tracking line numbers. LeerFilasRespaldo then checks quotes and
 * field counts, and ValorCampo turns each text back into a value of the field's ClaseCampo. An
 * empty text stands for NULL in every class but Texto.
 */
#include "Respaldo.h"

#include "Error.h"
#include "NumerosEnArchivos.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace store {

namespace {

// Windows-1252 at 0x80..0x9F; the rest of its upper half is Latin-1. The five
// bytes that the code page leaves undefined stand for the C1 controls of the
// same value, as Windows itself reads them.
constexpr char16_t kAlto1252[32] = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
    0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };

const QByteArray kMarcaUtf8("\xEF\xBB\xBF");

// ASCII and 0xA0..0xFF keep their value, since Latin-1 and Unicode share them; 0x80..0x9F are
// looked up in the table, the five C1 controls among them. -1 marks a character the code page
// lacks, such as U+2212.
int Byte1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kAlto1252[i] == c)
            return 0x80 + i;
    return -1;
}

QString Desde1252(const QByteArray &bytes)
{
    QString texto;
    texto.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        // Every byte maps to exactly one character, so this decoding never fails.
        texto.append(QChar(u >= 0x80 && u < 0xA0 ? kAlto1252[u - 0x80] : char16_t(u)));
    }
    return texto;
}

CampoRespaldo E(const char *c)
{
    return { QString::fromLatin1(c), ClaseCampo::Entero };
}
CampoRespaldo R(const char *c)
{
    return { QString::fromLatin1(c), ClaseCampo::Real };
}
CampoRespaldo L(const char *c)
{
    return { QString::fromLatin1(c), ClaseCampo::Logico };
}
CampoRespaldo T(const char *c)
{
    return { QString::fromLatin1(c), ClaseCampo::Texto };
}

} // namespace

QStringList ArchivosRespaldo()
{
    return { kArchivoAnalisis, kArchivoEscenarios, kArchivoEstado, kArchivoFechas };
}

const QList<CampoRespaldo> &CamposAnalisis()
{
    // Built once on the first call and returned by reference.
    static const QList<CampoRespaldo> campos = { E("AnalisisID"), T("AnalisisNombre"), T("AnalisisObservaciones"),
        T("AnalisisTituloGrafico"), T("AnalisisTituloEjeX"), T("AnalisisTituloEjeY"), T("AnalisisTituloEjeYSecundario"),
        T("AnalisisTituloGrafico2"), T("AnalisisTituloEjeX2"), T("AnalisisTituloEjeY2"),
        T("AnalisisTituloEjeY2Secundario"), E("AnalisisGraficoMinimoEjeX"), E("AnalisisGraficoMaximoEjeX"),
        E("AnalisisGraficoLimiteEjeX"), E("AnalisisGraficoMinimoEjeY"), E("AnalisisGraficoMaximoEjeY"),
        E("AnalisisGraficoLimiteEjeY"), E("AnalisisGraficoMinimoEjeX2"), E("AnalisisGraficoMaximoEjeX2"),
        E("AnalisisGraficoLimiteEjeX2"), E("AnalisisGraficoMinimoEjeY2"), E("AnalisisGraficoMaximoEjeY2"),
        E("AnalisisGraficoLimiteEjeY2"), E("AnalisisGraficoMinimoEjeY3"), E("AnalisisGraficoMaximoEjeY3"),
        E("AnalisisGraficoLimiteEjeY3"), E("AnalisisGraficoMinimoEjeY4"), E("AnalisisGraficoMaximoEjeY4"),
        E("AnalisisGraficoLimiteEjeY4"), E("AnalisisFertilizanteID"), R("AnalisisCostoFertTn"), R("AnalisisNDispRef"),
        R("AnalisisNDispRefNitratos0020"), R("AnalisisNDispRefNitratos2040"), R("AnalisisNDispRefNitratos4060"),
        R("AnalisisNDispRefDensidad0020"), R("AnalisisNDispRefDensidad2040"), R("AnalisisNDispRefDensidad4060"),
        E("AnalisisNDispRefFert1ID"), E("AnalisisNDispRefFert2ID"), R("AnalisisNDispRefFert1Kg"),
        R("AnalisisNDispRefFert2Kg"), E("AnalisisColor"), E("AnalisisMinimoGrano"), E("AnalisisMaximoGrano"),
        E("AnalisisMinimoFert"), E("AnalisisMaximoFert") };
    return campos;
}

const QList<CampoRespaldo> &CamposEscenarios()
{
    static const QList<CampoRespaldo> campos = { E("EscenarioID"), E("EscenarioAnalisisID"), T("EscenarioNombre"),
        E("EscenarioNucleoID"), E("EscenarioCultivarID"), E("EscenarioToposecuenciaID"), E("EscenarioPosicionEnTopo"),
        E("EscenarioSerieCodigo"), E("EscenarioCondicionHidrica"), E("EscenarioModEnfermedad"),
        E("EscenarioModFosforo"), E("EscenarioModAzufre"), L("EscenarioP80"), L("EscenarioProm"), L("EscenarioP20"),
        L("EscenarioIncremento"), L("EscenarioMargen"), E("EscenarioIndice"), R("EscenarioP80ValorA"),
        R("EscenarioP80ValorB"), R("EscenarioP80ValorC"), R("EscenarioPromValorA"), R("EscenarioPromValorB"),
        R("EscenarioPromValorc"), R("EscenarioP20ValorA"), R("EscenarioP20ValorB"), R("EscenarioP20Valorc"),
        T("EscenarioP80Funcion"), T("EscenarioPromFuncion"), T("EscenarioP20Funcion"), E("EscenarioColor") };
    return campos;
}

const QList<CampoRespaldo> &CamposEstado()
{
    static const QList<CampoRespaldo> campos = { E("AnalisisId"), R("PrecioTrigo"), E("RegionId") };
    return campos;
}

const QList<CampoRespaldo> &CamposFechas()
{
    static const QList<CampoRespaldo> campos = { E("EscenarioID"), T("EscenarioFechaSiembra") };
    return campos;
}

QString TextoRealRespaldo(double valor)
{
    // An infinity or a NaN is written as an empty field, which LeerValorCampo reads back as NULL.
    if (!std::isfinite(valor))
        return QString();
    if (valor == 0)
        return QStringLiteral("0");

    // Rounded to 15 significant digits first: the form depends on the
    // rounded value (999999999999999.9 is already 1E15). A value halfway
    // between two is rounded up, away from zero, as the files always had it
    // (793653293948062.5 gives 793653293948063): from 25 digits, where such a
    // tie shows as a 5 followed by zeros. Made in buffers of its own: a
    // backup writes hundreds of thousands of these.
    char cientifico[48]; // d.dddddddddddddddddddddddde±XXX
    // 24 digits after the point give 25 significant digits: cientifico[0] is the first, [1] is the
    // '.', and [2..25] are the rest; for example, 0.1 gives "1.000000000000000055511151e-01".
    const char *fin
        = std::to_chars(cientifico, cientifico + sizeof cientifico, std::fabs(valor), std::chars_format::scientific, 24)
              .ptr;
    const char *e = std::find(static_cast<const char *>(cientifico), fin, 'e');
    int exponente = 0;
    // The exponent follows the 'e'; a '+' is skipped, because from_chars takes only a '-'.
    std::from_chars(e + (e[1] == '+' ? 2 : 1), fin, exponente);
    char cifras[15];
    // The first 15 significant digits, with the '.' skipped.
    cifras[0] = cientifico[0];
    for (int i = 1; i < 15; ++i)
        cifras[i] = cientifico[i + 1];
    // Rounded up, the values nearest the largest double would be written past
    // it, where no reader takes them back: those are cut instead.
    const bool sobreElMaximo = exponente == 308 && std::memcmp(cifras, "179769313486231", 15) >= 0;
    // cientifico[16] is the 16th significant digit, the only one that decides the rounding. For
    // 0.1 it is '0', so cifras stays 100000000000000 and the value is written "0.1".
    if (cientifico[16] >= '5' && !sobreElMaximo) {
        int i = 14;
        // A carry runs through the nines: 999999999999999.9 leaves all fifteen digits at '0', so
        // cifras becomes 1 and exponent 14 becomes 15, written "1E15".
        while (i >= 0 && cifras[i] == '9')
            cifras[i--] = '0';
        if (i >= 0) {
            ++cifras[i];
        } else {
            cifras[0] = '1';
            ++exponente;
        }
    }
    int n = 15;
    // Trailing zeros are dropped, keeping at least one digit.
    while (n > 1 && cifras[n - 1] == '0')
        --n;

    char texto[48];
    int t = 0;
    if (valor < 0)
        texto[t++] = '-';
    // Scientific form is used below 1E-5 and from 1E15 on: 0.000001 is written "1E-6" but 0.00001
    // is written "0.00001". Everything between is written as plain decimals.
    if (exponente < -5 || exponente >= 15) {
        texto[t++] = cifras[0];
        if (n > 1) {
            texto[t++] = '.';
            for (int i = 1; i < n; ++i)
                texto[t++] = cifras[i];
        }
        texto[t++] = 'E';
        // to_chars writes a '-' for a negative exponent and no '+' for a positive one: "1E15",
        // "1E-6".
        t = int(std::to_chars(texto + t, texto + sizeof texto, exponente).ptr - texto);
    } else if (exponente >= 0) {
        // Digits that run out before the point are padded with zeros: 1500 has cifras "15" and
        // exponent 3, and is written "1500".
        for (int i = 0; i <= exponente; ++i)
            texto[t++] = i < n ? cifras[i] : '0';
        if (n > exponente + 1) {
            texto[t++] = '.';
            for (int i = exponente + 1; i < n; ++i)
                texto[t++] = cifras[i];
        }
    } else {
        texto[t++] = '0';
        texto[t++] = '.';
        // There are -exponente - 1 zeros after the point: 0.05 (exponent -2) gives "0.05".
        for (int i = 0; i < -exponente - 1; ++i)
            texto[t++] = '0';
        for (int i = 0; i < n; ++i)
            texto[t++] = cifras[i];
    }
    return QString::fromLatin1(texto, t);
}

QString TextoCampo(const QVariant &valor, ClaseCampo clase)
{
    // NULL gives an empty field in every class.
    if (valor.isNull())
        return QString();
    bool ok = false;
    switch (clase) {
    case ClaseCampo::Entero: {
        const int tipo = valor.typeId();
        // Integer types are written exactly. Any other value goes through a double and is rounded
        // to the nearest whole by qRound64, so 104.6 is written "105" and the text "104" is
        // written "104".
        if (tipo == QMetaType::LongLong || tipo == QMetaType::Int || tipo == QMetaType::ULongLong
            || tipo == QMetaType::UInt)
            return QString::number(valor.toLongLong());
        const double d = valor.toDouble(&ok);
        // A real beyond 64 bits (a store edited by hand) has no whole value.
        if (!ok || !std::isfinite(d) || std::fabs(d) >= 9223372036854775808.0)
            return QString();
        return QString::number(qRound64(d));
    }
    case ClaseCampo::Real: {
        const double d = valor.toDouble(&ok);
        return ok ? TextoRealRespaldo(d) : QString();
    }
    case ClaseCampo::Logico: {
        bool cierto;
        if (valor.typeId() == QMetaType::QString) {
            const QString t = valor.toString().trimmed();
            const double d = t.toDouble(&ok);
            // A numeric text is true when it is nonzero. Any other text is true only when it reads
            // "true" in any case, so "yes" is written "False".
            cierto = ok ? d != 0 : t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
        } else {
            // Other types are judged by their double value, with a bool true counting as 1.
            cierto = valor.toDouble() != 0;
        }
        return cierto ? QStringLiteral("True") : QStringLiteral("False");
    }
    case ClaseCampo::Texto:
        return valor.toString();
    }
    return QString();
}

std::optional<QVariant> LeerValorCampo(const QString &texto, ClaseCampo clase)
{
    if (clase == ClaseCampo::Texto)
        // A text field is a text, also when it is empty: a null QString would
        // be stored as NULL.
        return texto.isNull() ? QStringLiteral("") : texto;
    const QString t = texto.trimmed();
    switch (clase) {
    case ClaseCampo::Entero:
        // An empty text is a NULL of the column's type, the inverse of the empty field that
        // TextoCampo writes for NULL.
        if (t.isEmpty())
            return QVariant(QMetaType(QMetaType::LongLong));
        if (const std::optional<qint64> n = EnteroDeArchivo(t))
            return QVariant(qlonglong(*n));
        break;
    case ClaseCampo::Real:
        if (t.isEmpty())
            return QVariant(QMetaType(QMetaType::Double));
        if (const std::optional<double> d = RealDeArchivo(t))
            return QVariant(*d);
        break;
    case ClaseCampo::Logico:
        if (t.isEmpty())
            return QVariant(QMetaType(QMetaType::Int));
        // "True" and "False" are taken as TextoCampo writes them. A number is taken too, with any
        // nonzero value giving 1: "0.0" gives 0 and "2" gives 1.
        if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
            return QVariant(1);
        if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
            return QVariant(0);
        if (const std::optional<double> d = RealDeArchivo(t))
            return QVariant(*d != 0 ? 1 : 0);
        break;
    case ClaseCampo::Texto:
        break;
    }
    return std::nullopt;
}

QString NombreClase(ClaseCampo clase)
{
    switch (clase) {
    case ClaseCampo::Entero:
        return QStringLiteral("un número entero");
    case ClaseCampo::Real:
        return QStringLiteral("un número");
    case ClaseCampo::Logico:
        return QStringLiteral("un valor lógico (\"True\" o \"False\")");
    case ClaseCampo::Texto:
        break;
    }
    return QStringLiteral("un texto");
}

QVariant ValorCampo(const QString &texto, ClaseCampo clase)
{
    std::optional<QVariant> valor = LeerValorCampo(texto, clase);
    // The message quotes the text as given, blanks and all.
    if (!valor)
        throw ErrorBD(QStringLiteral("\"%1\" no es %2.").arg(texto, NombreClase(clase)));
    return *std::move(valor);
}

QString LineaRespaldo(const QStringList &textos)
{
    // Each field needs three characters more: its two quotes and the ';' before it.
    qsizetype largo = 0;
    for (const QString &t : textos)
        largo += t.size() + 3;
    QString linea;
    linea.reserve(largo);
    for (qsizetype i = 0; i < textos.size(); ++i) {
        if (i > 0)
            linea += u';';
        linea += u'"';
        const QString &t = textos[i];
        // Every field is quoted and any quote inside is doubled: a"b becomes "a""b", which Leer
        // reads back as a"b.
        if (t.contains(u'"')) {
            for (const QChar c : t) {
                linea += c;
                if (c == u'"')
                    linea += c;
            }
        } else {
            linea += t;
        }
        linea += u'"';
    }
    return linea;
}

// As soon as one character lacks a byte, every line is encoded again as UTF-8 behind the mark, so
// a file never mixes the two. Lines end in CR LF either way, and Leer picks the decoding by the
// same mark.
QByteArray CodificarRespaldo(const QStringList &lineas)
{
    QByteArray bytes;
    for (const QString &linea : lineas) {
        for (const QChar ch : linea) {
            const int b = Byte1252(ch.unicode());
            if (b < 0) {
                QString todo;
                for (const QString &l : lineas)
                    todo += l + QStringLiteral("\r\n");
                return kMarcaUtf8 + todo.toUtf8();
            }
            bytes.append(char(b));
        }
        bytes.append("\r\n");
    }
    return bytes;
}

namespace {

struct Lectura {
    QList<FilaRespaldo> filas;
    qsizetype comillaAbierta = 0; // the line where a quote is left open, or 0
};

// The reading of a line is the one that earlier versions used (a delimited
// text with ";" and double quotes, not strict): a field that begins with a
// double quote runs to the next lone one, "" inside it reads as one, and
// what follows it up to the ";" begins a new field; an unquoted field ends at
// ";" or at a blank. A quoted field left open at the line's end goes on in
// the next line, which brings back a text with line breaks whole.
Lectura Leer(const QByteArray &contenido)
{
    // Without the mark, the bytes are read as Windows-1252.
    const QString texto
        = contenido.startsWith(kMarcaUtf8) ? QString::fromUtf8(contenido.mid(kMarcaUtf8.size())) : Desde1252(contenido);
    const qsizetype n = texto.size();
    qsizetype p = 0;
    qsizetype linea = 1;
    auto finDeLinea = [&](qsizetype i) { return i >= n || texto[i] == u'\r' || texto[i] == u'\n'; };
    auto saltarBlancos = [&] {
        // A blank is any character up to ' ', tabs and controls included; a line end stops the
        // skipping.
        while (!finDeLinea(p) && texto[p] <= u' ')
            ++p;
    };

    Lectura lectura;
    while (p < n) {
        QStringList campos;
        // A row keeps the line it begins on, even when a quoted field carries it onto later lines.
        const qsizetype inicioDeFila = linea;
        saltarBlancos();
        while (!finDeLinea(p)) {
            QString campo;
            if (texto[p] == u'"') {
                const qsizetype lineaDeComilla = linea;
                ++p;
                bool cerrada = false;
                while (p < n) {
                    if (texto[p] == u'"') {
                        // A doubled quote is one quote of the text; this is checked before the
                        // quote is taken as the closing one.
                        if (p + 1 < n && texto[p + 1] == u'"') {
                            campo += u'"';
                            p += 2;
                            continue;
                        }
                        ++p;
                        cerrada = true;
                        break;
                    }
                    // A line break inside the quotes is kept in the field and counted: LF counts
                    // once, and CR counts only when no LF follows, so CR LF counts once.
                    if (texto[p] == u'\n' || (texto[p] == u'\r' && (p + 1 >= n || texto[p + 1] != u'\n')))
                        ++linea;
                    campo += texto[p++];
                }
                // The first quote left open is remembered. An open quote runs to the end of the
                // text, taking every later line into its field.
                if (!cerrada && lectura.comillaAbierta == 0)
                    lectura.comillaAbierta = lineaDeComilla;
            } else {
                const qsizetype inicio = p;
                // A blank ends an unquoted field just as ';' does, so a b;c gives three fields. A
                // ';' right at a field's start gives an empty field.
                while (!finDeLinea(p) && texto[p] > u' ' && texto[p] != u';')
                    ++p;
                campo = texto.mid(inicio, p - inicio);
            }
            campos.append(campo);
            saltarBlancos();
            if (!finDeLinea(p) && texto[p] == u';') {
                ++p;
                // A ';' that ends the line leaves one more, empty field: a line "x"; has two
                // fields.
                if (finDeLinea(p))
                    campos.append(QString());
                saltarBlancos();
            }
        }
        // CR, LF or CR LF ends the row.
        if (p < n && texto[p] == u'\r')
            ++p;
        if (p < n && texto[p] == u'\n')
            ++p;
        ++linea;
        // A blank line gives no row but is still counted.
        if (!campos.isEmpty())
            lectura.filas.append({ inicioDeFila, campos });
    }
    return lectura;
}

} // namespace

QList<QStringList> LeerRespaldo(const QByteArray &contenido)
{
    // No check of quotes or field counts is made here, and the line numbers are dropped.
    QList<QStringList> filas;
    for (FilaRespaldo &fila : Leer(contenido).filas)
        filas.append(std::move(fila.campos));
    return filas;
}

QList<FilaRespaldo> LeerFilasRespaldo(const QByteArray &contenido, const QString &archivo, qsizetype campos)
{
    Lectura lectura = Leer(contenido);
    // An open quote is reported first, since it has merged the later lines into one row and would
    // otherwise show only as a wrong field count.
    if (lectura.comillaAbierta > 0)
        throw ErrorBD(QStringLiteral("En la línea %1 de \"%2\" se abren comillas que no se cierran.")
                          .arg(lectura.comillaAbierta)
                          .arg(archivo));
    // Every row must have exactly campos fields; the line named in the error is the one the row
    // begins on.
    for (const FilaRespaldo &fila : lectura.filas)
        if (fila.campos.size() != campos)
            throw ErrorBD(QStringLiteral("La línea %1 de \"%2\" tiene %3 campos; se esperaban %4.")
                              .arg(fila.linea)
                              .arg(archivo)
                              .arg(fila.campos.size())
                              .arg(campos));
    return std::move(lectura.filas);
}

} // namespace store
