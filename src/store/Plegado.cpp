#include "Plegado.h"

#include <QList>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <unordered_map>

namespace store {

QString PlegarMayusculas(const QString &texto)
{
    // Names are mostly plain ASCII: no decomposition to do there.
    bool ascii = true;
    for (const QChar c : texto)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return texto.toCaseFolded();
    // Composed again at the end, so that '_' takes an accented letter as the
    // one character it is.
    return texto.normalized(QString::NormalizationForm_D).toCaseFolded().normalized(QString::NormalizationForm_C);
}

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

// A step of a LIKE pattern: one character, any one character ('_'), or any
// run of characters ('%').
struct Comodin {
    enum class Tipo { Caracter, Uno, Varios };
    Tipo tipo;
    char32_t c = 0;
};

// The characters of a text as Unicode code points: '_' stands for one
// character, also for one outside the 16-bit range ("😀"), which UTF-16 holds
// in two units.
qsizetype Largo(QStringView t, qsizetype i)
{
    return t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate() ? 2 : 1;
}

char32_t Punto(QStringView t, qsizetype i, qsizetype largo)
{
    return largo == 2 ? QChar::surrogateToUcs4(t[i], t[i + 1]) : t[i].unicode();
}

// The pattern's steps. The escape character is found in the pattern as
// written, before any folding: 'A' as escape makes only 'A' an escape, never
// 'a'. The text between wildcards is folded as a whole (PlegarMayusculas), an
// escaped character with it, so that it compares as the stored texts do.
QList<Comodin> Tokens(QStringView patron, char32_t escape)
{
    QList<Comodin> tokens;
    QString texto;
    auto volcar = [&] {
        const QString plegado = PlegarMayusculas(texto);
        for (qsizetype i = 0; i < plegado.size();) {
            const qsizetype largo = Largo(plegado, i);
            tokens.append({ Comodin::Tipo::Caracter, Punto(plegado, i, largo) });
            i += largo;
        }
        texto.clear();
    };
    for (qsizetype i = 0; i < patron.size();) {
        qsizetype largo = Largo(patron, i);
        const char32_t c = Punto(patron, i, largo);
        if (escape != 0 && c == escape && i + largo < patron.size()) {
            i += largo;
            largo = Largo(patron, i);
            texto += patron.mid(i, largo);
        } else if (c == U'%' || c == U'_') {
            volcar();
            tokens.append({ c == U'%' ? Comodin::Tipo::Varios : Comodin::Tipo::Uno });
        } else {
            texto += patron.mid(i, largo);
        }
        i += largo;
    }
    volcar();
    return tokens;
}

// Iterative matcher with back-tracking on the last '%' only: linear in practice.
bool Coincide(const QList<Comodin> &p, QStringView t)
{
    qsizetype pi = 0, ti = 0, estrella = -1, marca = 0;
    while (ti < t.size()) {
        const qsizetype largo = Largo(t, ti);
        if (pi < p.size() && p[pi].tipo == Comodin::Tipo::Varios) {
            estrella = pi++;
            marca = ti;
        } else if (pi < p.size()
            && (p[pi].tipo == Comodin::Tipo::Uno
                || (p[pi].tipo == Comodin::Tipo::Caracter && p[pi].c == Punto(t, ti, largo)))) {
            ++pi;
            ti += largo;
        } else if (estrella >= 0) {
            pi = estrella + 1;
            marca += Largo(t, marca);
            ti = marca;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi].tipo == Comodin::Tipo::Varios)
        ++pi;
    return pi == p.size();
}

std::string_view Utf8(sqlite3_value *valor)
{
    const auto *datos = reinterpret_cast<const char *>(sqlite3_value_text(valor));
    return datos ? std::string_view(datos, size_t(sqlite3_value_bytes(valor))) : std::string_view();
}

QString Texto(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// Folding is the costly step of a comparison, and a lookup compares one
// pattern with every row of a reference table whose rows repeat a few names:
// each connection keeps the folded texts it has seen.
class CachePlegado {
public:
    const QString &plegar(std::string_view utf8)
    {
        const auto it = m_plegados.find(utf8);
        if (it != m_plegados.end())
            return it->second;
        if (m_plegados.size() >= kMaximo)
            m_plegados.clear();
        return m_plegados.emplace(std::string(utf8), PlegarMayusculas(Texto(utf8))).first->second;
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view> {}(s); }
    };
    static constexpr size_t kMaximo = 50000;
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_plegados;
};

void FuncionLike(sqlite3_context *contexto, int argc, sqlite3_value **argv)
{
    // like(pattern, text [, escape]); NULL in either gives NULL, as SQL wants.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(contexto);
        return;
    }
    // The pattern is the same for every row of a statement: its tokens are
    // kept with the statement while the value stays the same.
    auto *tokens = static_cast<QList<Comodin> *>(sqlite3_get_auxdata(contexto, 0));
    if (!tokens) {
        char32_t escape = 0;
        if (argc == 3) {
            const QString e = Texto(Utf8(argv[2]));
            if (e.isEmpty() || Largo(e, 0) != e.size()) {
                sqlite3_result_error(contexto, "ESCAPE expression must be a single character", -1);
                return;
            }
            escape = Punto(e, 0, e.size());
        }
        tokens = new QList<Comodin>(Tokens(Texto(Utf8(argv[0])), escape));
        sqlite3_set_auxdata(contexto, 0, tokens, [](void *p) { delete static_cast<QList<Comodin> *>(p); });
        tokens = static_cast<QList<Comodin> *>(sqlite3_get_auxdata(contexto, 0));
        if (!tokens) {
            sqlite3_result_error_nomem(contexto);
            return;
        }
    }
    auto *cache = static_cast<CachePlegado *>(sqlite3_user_data(contexto));
    sqlite3_result_int(contexto, Coincide(*tokens, cache->plegar(Utf8(argv[1]))) ? 1 : 0);
}

} // namespace

bool CoincideLike(const QString &patron, const QString &texto, QChar escape)
{
    return Coincide(Tokens(patron, escape.unicode()), PlegarMayusculas(texto));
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
    // Both forms share one cache; the three-argument one frees it with the connection.
    auto *cache = new CachePlegado;
    if (sqlite3_create_function_v2(handle, "like", 3, flags, cache, FuncionLike, nullptr, nullptr,
            [](void *p) { delete static_cast<CachePlegado *>(p); })
        != SQLITE_OK)
        return false; // SQLite has freed the cache already
    return sqlite3_create_function_v2(handle, "like", 2, flags, cache, FuncionLike, nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

} // namespace store
