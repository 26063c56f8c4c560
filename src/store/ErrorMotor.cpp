/*
 * Turns what SQLite reports of a failure into the Spanish text the user sees and into the
 * exception a caller throws. FallarEnLaBase and FallarConCausa both go through CausaDeFalla, which
 * picks a cause by the primary result code. TextoDeFalla wraps that cause in a sentence naming the
 * store and the action. For a store that cannot be written, CausaSinEscritura checks the file and
 * its folder with access(). For a repeated key, IdentificadorRepetido takes the table and columns
 * from SQLite's message, tokenizes the failed statement with Fichas and matches columns to bound
 * values through ParametrosPorColumna.
 */
#include "ErrorMotor.h"

#include "Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <cerrno>
#include <sqlite3.h>
#include <unistd.h>

namespace store {

namespace {

// Why a change cannot be stored, naming what is at fault. SQLite writes a
// journal beside the file before every change, so a folder the user cannot
// write keeps every change out although the file itself may be writable.
QString CausaSinEscritura(const QString &archivo, int codigo)
{
    const QFileInfo info(archivo);
    const QByteArray ruta = QFile::encodeName(info.absoluteFilePath());
    const QByteArray carpeta = QFile::encodeName(info.absolutePath());
    const QString nombreCarpeta = QDir::toNativeSeparators(info.absolutePath());
    // errno is copied right after each access() call because the next call may overwrite it. It is
    // only looked at when that call failed.
    const bool archivoEscribible = access(ruta.constData(), W_OK) == 0;
    const int errorArchivo = errno;
    const bool carpetaEscribible = access(carpeta.constData(), W_OK | X_OK) == 0;
    const int errorCarpeta = errno;
    // A read-only file system is named first, since no change of permissions would help there.
    if ((!archivoEscribible && errorArchivo == EROFS) || (!carpetaEscribible && errorCarpeta == EROFS))
        return QStringLiteral("la carpeta \"%1\" está en un disco o una unidad de sólo lectura").arg(nombreCarpeta);
    if (!archivoEscribible)
        return QStringLiteral("el archivo es de sólo lectura o no tiene permiso para modificarlo");
    // The file is writable but the folder is not, or SQLite said so itself: the journal cannot be
    // created beside the file.
    if (!carpetaEscribible || codigo == SQLITE_READONLY_DIRECTORY)
        return QStringLiteral("no tiene permiso para crear archivos en la carpeta \"%1\", donde Surcador anota "
                              "cada cambio antes de guardarlo")
            .arg(nombreCarpeta);
    if ((codigo & 0xff) == SQLITE_CANTOPEN)
        return QStringLiteral("no se pudo abrir el archivo o crear su diario en la carpeta");
    return QStringLiteral("el archivo es de sólo lectura o no tiene permiso para modificarlo");
}

// A word of a statement: a name (a quoted one without its quotes), a text, a
// number, a mark, or a parameter with the number SQLite gives it.
struct Ficha {
    // Nombre covers plain words, numbers and names in double quotes, backticks or brackets.
    // Literal is a single-quoted text. parametro is set only for Parametro.
    enum Tipo { Nombre, Literal, Signo, Parametro } tipo = Signo;
    QString texto;
    int parametro = 0;
};

// A word runs through letters, digits, '_' and '.', so "t.a" and "12.5" each stay one token. Every
// other character, each one of "<=" included, becomes its own Signo. A quote or bracket that is
// never closed takes the rest of the statement.
QList<Ficha> Fichas(const QString &sql)
{
    QList<Ficha> fichas;
    int ultimoParametro = 0;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype fin = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = fin < 0 ? n : fin + 2;
        } else if (c == u'"' || c == u'`' || c == u'[' || c == u'\'') {
            const QChar cierre = c == u'[' ? QChar(u']') : c;
            QString texto;
            for (++i; i < n; ++i) {
                if (sql[i] == cierre) {
                    // A doubled closing quote stands for one quote inside, as in 'it''s'. Brackets
                    // have no such escape.
                    if (cierre != u']' && i + 1 < n && sql[i + 1] == cierre) {
                        texto += cierre;
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                texto += sql[i];
            }
            fichas.append({ c == u'\'' ? Ficha::Literal : Ficha::Nombre, texto, 0 });
        } else if (c == u'?') {
            qsizetype fin = i + 1;
            while (fin < n && sql[fin].isDigit())
                ++fin;
            // "?" takes the number after the largest given so far; "?NNN" its own.
            const int numero = fin > i + 1 ? sql.mid(i + 1, fin - i - 1).toInt() : ultimoParametro + 1;
            // Example: "?, ?5, ?" numbers its parameters 1, 5 and 6.
            ultimoParametro = qMax(ultimoParametro, numero);
            fichas.append({ Ficha::Parametro, sql.mid(i, fin - i), numero });
            i = fin;
        } else if (c.isLetterOrNumber() || c == u'_') {
            qsizetype fin = i;
            while (fin < n && (sql[fin].isLetterOrNumber() || sql[fin] == u'_' || sql[fin] == u'.'))
                ++fin;
            fichas.append({ Ficha::Nombre, sql.mid(i, fin - i), 0 });
            i = fin;
        } else {
            fichas.append({ Ficha::Signo, QString(c), 0 });
            ++i;
        }
    }
    return fichas;
}

// Compares ignoring case. A quoted text never matches, so 'VALUES' in quotes is not taken for the
// keyword, while a quoted name still can be.
bool Es(const Ficha &f, QStringView palabra)
{
    return f.tipo != Ficha::Literal && f.texto.compare(palabra, Qt::CaseInsensitive) == 0;
}

// The parameter each column of the statement takes, when its value is one:
// "INSERT INTO t (a, b) VALUES (?, ?)" and "UPDATE t SET a = ?, b = ?".
QHash<QString, int> ParametrosPorColumna(const QString &sql)
{
    const QList<Ficha> f = Fichas(sql);
    QHash<QString, int> resultado;
    // The expressions of a list in parentheses starting at i, split at its own commas.
    const auto lista = [&f](qsizetype &i) {
        QList<QList<Ficha>> elementos { {} };
        int nivel = 0;
        for (++i; i < f.size(); ++i) {
            if (Es(f[i], u"(")) {
                ++nivel;
            } else if (Es(f[i], u")")) {
                // nivel counts nested parentheses, so "(a, f(b, c))" yields two expressions, not
                // three. The list's own ")" leaves i just past it, or at the end when there is
                // none.
                if (nivel-- == 0) {
                    ++i;
                    break;
                }
            } else if (nivel == 0 && Es(f[i], u",")) {
                elementos.append(QList<Ficha>());
                continue;
            }
            elementos.last().append(f[i]);
        }
        return elementos;
    };
    // 0 unless the expression is one lone parameter.
    const auto parametro = [](const QList<Ficha> &expresion) {
        return expresion.size() == 1 && expresion[0].tipo == Ficha::Parametro ? expresion[0].parametro : 0;
    };
    qsizetype i = 0;
    // Columns and values pair by position, only from the first row of VALUES, and a column written
    // as more than one token is skipped. Names are case-folded for the lookup in
    // IdentificadorRepetido.
    if (i < f.size() && (Es(f[i], u"INSERT") || Es(f[i], u"REPLACE"))) {
        while (i < f.size() && !Es(f[i], u"("))
            ++i;
        const QList<QList<Ficha>> columnas = lista(i);
        if (i >= f.size() || !Es(f[i], u"VALUES") || ++i >= f.size() || !Es(f[i], u"("))
            return resultado;
        const QList<QList<Ficha>> valores = lista(i);
        for (qsizetype c = 0; c < columnas.size() && c < valores.size(); ++c)
            if (columnas[c].size() == 1 && parametro(valores[c]))
                resultado.insert(columnas[c][0].texto.toCaseFolded(), parametro(valores[c]));
    } else if (i < f.size() && Es(f[i], u"UPDATE")) {
        // In "UPDATE t SET a = ?, b = b + ? WHERE id = ?" only a gets a number (1), because b's
        // expression is three tokens.
        while (i < f.size() && !Es(f[i], u"SET"))
            ++i;
        for (++i; i + 2 < f.size() && f[i].tipo == Ficha::Nombre && Es(f[i + 1], u"="); ++i) {
            const QString columna = f[i].texto.toCaseFolded();
            i += 2;
            QList<Ficha> expresion;
            int nivel = 0;
            for (; i < f.size(); ++i) {
                if (nivel == 0 && (Es(f[i], u",") || Es(f[i], u"WHERE") || Es(f[i], u"FROM")))
                    break;
                nivel += Es(f[i], u"(") ? 1 : Es(f[i], u")") ? -1 : 0;
                expresion.append(f[i]);
            }
            if (parametro(expresion))
                resultado.insert(columna, parametro(expresion));
            if (i >= f.size() || !Es(f[i], u","))
                break;
        }
    }
    return resultado;
}

// Integers and booleans are written as whole numbers (true is 1). Floating values use the default
// QLocale's shortest form, so a locale with a decimal comma gives "2,5". Anything else goes in
// double quotes.
QString TextoDeValor(const QVariant &valor)
{
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return QString::number(valor.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QLocale().toString(valor.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return QLatin1Char('"') + valor.toString() + QLatin1Char('"');
    }
}

// "UNIQUE constraint failed: Nucleos.NucleoID" (or several "tabla.columna"
// joined by ", "): the table, and each column with the value the statement
// gave it.
QString IdentificadorRepetido(const FallaMotor &falla)
{
    // A part without a "tabla." prefix gives up with an empty text, and the caller then uses other
    // words. With several parts, the table of the last one is named.
    const qsizetype dos = falla.mensaje.indexOf(QLatin1Char(':'));
    if (dos < 0)
        return {};
    QString tabla;
    QStringList columnas;
    for (const QString &parte : falla.mensaje.mid(dos + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString nombre = parte.trimmed();
        const qsizetype punto = nombre.indexOf(QLatin1Char('.'));
        if (punto <= 0)
            return {};
        tabla = nombre.left(punto);
        columnas.append(nombre.mid(punto + 1));
    }
    if (columnas.isEmpty())
        return {};
    const QHash<QString, int> parametros = ParametrosPorColumna(falla.sql);
    QStringList valores;
    for (const QString &columna : columnas) {
        const int p = parametros.value(columna.toCaseFolded());
        // p is 0 when the statement gave the column no lone parameter. Then, or when a value is
        // NULL, no value is shown for any column, only the names.
        if (p < 1 || p > falla.valores.size() || falla.valores[p - 1].isNull()) {
            valores.clear();
            break;
        }
        valores.append(TextoDeValor(falla.valores[p - 1]));
    }
    // Example: "UNIQUE constraint failed: Nucleos.NucleoID" for "INSERT INTO Nucleos (NucleoID,
    // Nombre) VALUES (?, ?)" bound to 7 and "x" gives "el identificador 7 está repetido en la
    // tabla Nucleos (NucleoID)".
    if (columnas.size() == 1)
        return valores.isEmpty()
            ? QStringLiteral("un identificador está repetido en la tabla %1 (%2)").arg(tabla, columnas[0])
            : QStringLiteral("el identificador %1 está repetido en la tabla %2 (%3)")
                  .arg(valores[0], tabla, columnas[0]);
    if (valores.isEmpty())
        return QStringLiteral("una combinación de %1 está repetida en la tabla %2")
            .arg(columnas.join(QStringLiteral(", ")), tabla);
    QStringList pares;
    for (qsizetype i = 0; i < columnas.size(); ++i)
        pares.append(columnas[i] + QLatin1Char(' ') + valores[i]);
    return QStringLiteral("la combinación %1 está repetida en la tabla %2")
        .arg(pares.join(QStringLiteral(", ")), tabla);
}

} // namespace

// The low byte is the primary code, so every extended busy or locked code counts too.
bool EnUso(int codigo)
{
    return (codigo & 0xff) == SQLITE_BUSY || (codigo & 0xff) == SQLITE_LOCKED;
}

// An empty result means no Spanish cause fits. The extended code is kept for CausaSinEscritura and
// the constraint cases.
QString CausaDeFalla(const FallaMotor &falla, const QString &archivo, Operacion operacion)
{
    const int codigo = falla.codigo;
    switch (codigo & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("otro programa está usando la base de datos");
    case SQLITE_READONLY:
        return CausaSinEscritura(archivo, codigo);
    // A failure to open blames permissions only while saving.
    case SQLITE_CANTOPEN:
        return operacion == Operacion::Guardar
            ? CausaSinEscritura(archivo, codigo)
            : QStringLiteral("no se pudo abrir el archivo o crear su diario en la carpeta");
    case SQLITE_FULL:
        return QStringLiteral("el disco está lleno");
    case SQLITE_IOERR:
        return QStringLiteral("falló la lectura o la escritura en el disco");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("el archivo está dañado");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("no tiene permiso para esta operación");
    case SQLITE_NOMEM:
        return QStringLiteral("no hay memoria suficiente");
    case SQLITE_CONSTRAINT:
        if (codigo == SQLITE_CONSTRAINT_UNIQUE || codigo == SQLITE_CONSTRAINT_PRIMARYKEY) {
            const QString repetido = IdentificadorRepetido(falla);
            if (!repetido.isEmpty())
                return repetido;
        }
        // The schema's own triggers refuse in Spanish.
        if (codigo == SQLITE_CONSTRAINT_TRIGGER && !falla.mensaje.isEmpty())
            return falla.mensaje;
        // Other constraints, and a repeated key whose message could not be read, get no Spanish
        // cause.
        break;
    default:
        break;
    }
    return {};
}

QString TextoDeFalla(const FallaMotor &falla, const QString &archivo, Operacion operacion)
{
    if (EnUso(falla.codigo)) {
        // The store is not at fault: once that program lets it go, the same
        // action works.
        if (operacion == Operacion::Abrir)
            return QStringLiteral(
                "Otro programa está usando la base de datos \"%1\" y Surcador no puede abrirla ahora.")
                .arg(archivo);
        return QStringLiteral("Otro programa está usando la base de datos \"%1\" y Surcador no puede %2 ahora. "
                              "Cierre ese programa, o espere a que termine lo que está haciendo, y vuelva a "
                              "intentarlo.")
            .arg(archivo,
                operacion == Operacion::Guardar ? QStringLiteral("guardar los cambios")
                                                : QStringLiteral("leer sus datos"));
    }
    // Abrir is worded as reading here.
    const QString accion = operacion == Operacion::Guardar
        ? QStringLiteral("No se pudieron guardar los cambios en la base de datos")
        : QStringLiteral("No se pudieron leer los datos de la base de datos");
    const QString causa = CausaDeFalla(falla, archivo, operacion);
    if (!causa.isEmpty())
        return QStringLiteral("%1 \"%2\": %3").arg(accion, archivo, causa);
    if (falla.mensaje.isEmpty())
        return QStringLiteral("%1 \"%2\"").arg(accion, archivo);
    return QStringLiteral("%1 \"%2\" (%3)").arg(accion, archivo, falla.mensaje);
}

void FallarEnLaBase(const FallaMotor &falla, const QString &archivo, Operacion operacion)
{
    const QString texto = TextoDeFalla(falla, archivo, operacion);
    // BaseEnUso lets a caller tell a store held by another program, which may work on a retry,
    // from every other failure.
    if (EnUso(falla.codigo))
        throw BaseEnUso(texto);
    throw ErrorBD(texto);
}

void FallarConCausa(const FallaMotor &falla, const QString &archivo, Operacion operacion)
{
    const QString causa = CausaDeFalla(falla, archivo, operacion);
    // With no cause, SQLite's message is thrown as it is, without the store's name.
    const QString texto = causa.isEmpty() ? falla.mensaje : causa;
    if (EnUso(falla.codigo))
        throw BaseEnUso(texto);
    throw ErrorBD(texto);
}

} // namespace store
