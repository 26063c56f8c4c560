#include "Plegado.h"

#include <QList>
#include <sqlite3.h>

namespace store {

QString Plegar(const QString &texto)
{
    const QString descompuesto = texto.normalized(QString::NormalizationForm_D);
    QString plegado;
    plegado.reserve(descompuesto.size());
    for (const QChar c : descompuesto) {
        const auto categoria = c.category();
        if (categoria == QChar::Mark_NonSpacing || categoria == QChar::Mark_SpacingCombining
            || categoria == QChar::Mark_Enclosing)
            continue;
        plegado.append(c);
    }
    return plegado.toCaseFolded();
}

namespace {

struct Comodin
{
    QChar c;
    bool literal;
};

QList<Comodin> Tokens(const QString &patron, QChar escape)
{
    QList<Comodin> tokens;
    for (qsizetype i = 0; i < patron.size(); ++i) {
        if (!escape.isNull() && patron[i] == escape && i + 1 < patron.size()) {
            tokens.append({patron[++i], true});
            continue;
        }
        tokens.append({patron[i], false});
    }
    return tokens;
}

// Iterative matcher with back-tracking on the last '%' only: linear in practice.
bool Coincide(const QList<Comodin> &p, const QString &t)
{
    qsizetype pi = 0, ti = 0, estrella = -1, marca = 0;
    while (ti < t.size()) {
        if (pi < p.size() && !p[pi].literal && p[pi].c == u'%') {
            estrella = pi++;
            marca = ti;
        } else if (pi < p.size() && ((!p[pi].literal && p[pi].c == u'_') || p[pi].c == t[ti])) {
            ++pi;
            ++ti;
        } else if (estrella >= 0) {
            pi = estrella + 1;
            ti = ++marca;
        } else {
            return false;
        }
    }
    while (pi < p.size() && !p[pi].literal && p[pi].c == u'%')
        ++pi;
    return pi == p.size();
}

QString Texto(sqlite3_value *valor)
{
    const auto *datos = reinterpret_cast<const char *>(sqlite3_value_text(valor));
    return datos ? QString::fromUtf8(datos, sqlite3_value_bytes(valor)) : QString();
}

void FuncionLike(sqlite3_context *contexto, int argc, sqlite3_value **argv)
{
    // like(pattern, text [, escape]); NULL in either gives NULL, as SQL wants.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(contexto);
        return;
    }
    QChar escape;
    if (argc == 3) {
        const QString e = Texto(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(contexto, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = Plegar(e).at(0);
    }
    sqlite3_result_int(contexto, CoincideLike(Texto(argv[0]), Texto(argv[1]), escape) ? 1 : 0);
}

} // namespace

bool CoincideLike(const QString &patron, const QString &texto, QChar escape)
{
    return Coincide(Tokens(Plegar(patron), escape), Plegar(texto));
}

QString PatronLiteral(const QString &texto)
{
    QString patron;
    patron.reserve(texto.size());
    for (const QChar c : texto) {
        if (c == u'\\' || c == u'%' || c == u'_')
            patron += u'\\';
        patron += c;
    }
    return patron;
}

bool RegistrarLikeUnicode(sqlite3 *handle)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    return sqlite3_create_function(handle, "like", 2, flags, nullptr, FuncionLike, nullptr, nullptr) == SQLITE_OK
        && sqlite3_create_function(handle, "like", 3, flags, nullptr, FuncionLike, nullptr, nullptr) == SQLITE_OK;
}

} // namespace store
