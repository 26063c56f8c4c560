#include "ModeloRespuesta.h"

#include "store/Consulta.h"
#include "store/Database.h"
#include "store/Plegado.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace charts {

double PorTnAPorKg(double usdTn)
{
    return usdTn / 1000.0;
}

double PorcentajeAFraccion(double porcentaje)
{
    return porcentaje / 100.0;
}

QString TextoCondicionHidrica(int condicionHidrica)
{
    switch (condicionHidrica) {
    case 1:
        return QStringLiteral("Húm.");
    case 2:
        return QStringLiteral("Mod.Húm.");
    case 3:
        return QStringLiteral("Seco");
    default:
        return QString();
    }
}

namespace {

bool Menor(const FilaCurva &a, const FilaCurva &b)
{
    if (a.curva != b.curva)
        return a.curva < b.curva;
    if (a.valorA != b.valorA)
        return a.valorA < b.valorA;
    if (a.valorB != b.valorB)
        return a.valorB < b.valorB;
    return a.valorC < b.valorC;
}

bool Igual(const FilaCurva &a, const FilaCurva &b)
{
    return a.curva == b.curva && a.valorA == b.valorA && a.valorB == b.valorB && a.valorC == b.valorC;
}

} // namespace

namespace {

// Curvas names its nucleus, cultivar, series and water condition by text,
// matched with the store's LIKE: whole texts, without regard to case. A LIKE
// cannot use an index, and a nuclei import brings a hundred thousand curves,
// so the curves are kept in memory by their folded names, read once and read
// again when Curvas or the tables that name them change.
struct ClaveNombres {
    QString nucleo, cultivar, serie, condicion; // folded

    bool operator==(const ClaveNombres &o) const
    {
        return nucleo == o.nucleo && cultivar == o.cultivar && serie == o.serie && condicion == o.condicion;
    }
};

size_t qHash(const ClaveNombres &c, size_t semilla = 0)
{
    return qHashMulti(semilla, c.nucleo, c.cultivar, c.serie, c.condicion);
}

struct CurvaGuardada {
    QString fecha; // curvafechasiembra as stored
    bool fechaNula = false; // equal to no date
    FilaCurva fila;
};

class IndiceCurvas {
public:
    QList<FilaCurva> buscar(store::Database &db, const ClaveCurvas &clave, const QString &condicion);

private:
    void leer(store::Database &db);
    const QString &plegado(const QString &texto);

    quint64 m_generacion = 0;
    bool m_leido = false;
    QHash<qint64, QStringList> m_nucleos, m_cultivares, m_series; // key -> folded names
    QHash<ClaveNombres, QList<CurvaGuardada>> m_curvas;
    QHash<QString, QString> m_plegados; // the names repeat: each is folded once
};

const QStringList kTablasCurvas
    = { QStringLiteral("Curvas"), QStringLiteral("Nucleos"), QStringLiteral("Cultivares"), QStringLiteral("Series") };

const QString &IndiceCurvas::plegado(const QString &texto)
{
    auto it = m_plegados.find(texto);
    if (it == m_plegados.end())
        it = m_plegados.insert(texto, store::PlegarMayusculas(texto));
    return *it;
}

void IndiceCurvas::leer(store::Database &db)
{
    m_leido = false;
    m_nucleos.clear();
    m_cultivares.clear();
    m_series.clear();
    m_curvas.clear();
    m_plegados.clear();

    // A name that is NULL matches nothing, as in a LIKE.
    const auto nombres = [&](QHash<qint64, QStringList> &destino, const QString &sql) {
        QSqlQuery q = db.ejecutar(sql);
        while (q.next()) {
            if (q.value(0).isNull() || q.value(1).isNull())
                continue;
            QStringList &lista = destino[q.value(0).toLongLong()];
            const QString &nombre = plegado(q.value(1).toString());
            if (!lista.contains(nombre))
                lista.append(nombre);
        }
    };
    nombres(m_nucleos, QStringLiteral("SELECT NucleoID, NucleoNombre FROM Nucleos"));
    nombres(m_cultivares, QStringLiteral("SELECT CultivarID, CultivarNombre FROM Cultivares"));
    nombres(m_series, QStringLiteral("SELECT SerieCodigo, SerieNombre FROM Series"));

    // An import stores the curves of one nucleus, cultivar, series and
    // condition together: the names are compared as bytes with the row before,
    // and folded and looked up only when they change. The dates and labels
    // repeat too: the text of the row before is shared when it is the same.
    QByteArray crudos[4];
    QByteArray fechaCruda, curvaCruda;
    QString fecha, curva;
    QList<CurvaGuardada> *destino = nullptr;
    const auto mismo = [](QByteArray &anterior, QByteArrayView ahora) {
        if (QByteArrayView(anterior) == ahora)
            return true;
        anterior = ahora.toByteArray();
        return false;
    };
    db.recorrer(QStringLiteral("SELECT CurvaNucleo, CurvaCultivar, CurvaSerie, CurvaCondicionHidrica, "
                               "curvafechasiembra, CurvaCurva, CurvaValorA, CurvaValorB, CurvaValorC FROM Curvas"),
        [&](const store::Database::FilaCruda &f) {
            if (f.nulo(0) || f.nulo(1) || f.nulo(2) || f.nulo(3)) {
                destino = nullptr; // NULL matches nothing, as in a LIKE
                return;
            }
            bool iguales = destino != nullptr;
            for (int i = 0; i < 4; ++i)
                iguales = mismo(crudos[i], f.bytes(i)) && iguales;
            if (!iguales)
                destino = &m_curvas[{ plegado(QString::fromUtf8(crudos[0])), plegado(QString::fromUtf8(crudos[1])),
                    plegado(QString::fromUtf8(crudos[2])), plegado(QString::fromUtf8(crudos[3])) }];
            // A NULL reads as 0 or as the empty text, as the rows of a query do.
            const bool fechaNula = f.nulo(4);
            if (!mismo(fechaCruda, f.bytes(4)))
                fecha = QString::fromUtf8(fechaCruda);
            if (!mismo(curvaCruda, f.bytes(5)))
                curva = QString::fromUtf8(curvaCruda);
            destino->append({ fecha, fechaNula, { curva, f.numero(6), f.numero(7), f.numero(8) } });
        });
    m_plegados.clear();
    m_leido = true;
}

QList<FilaCurva> IndiceCurvas::buscar(store::Database &db, const ClaveCurvas &clave, const QString &condicion)
{
    const quint64 generacion = db.generacion(kTablasCurvas);
    if (!m_leido || generacion != m_generacion) {
        leer(db);
        m_generacion = generacion;
    }
    // Without a sowing date the scenario takes the curves of every date.
    const bool conFecha = !clave.fechaSiembra.trimmed().isEmpty();
    const QString condicionPlegada = store::PlegarMayusculas(condicion);
    QList<FilaCurva> filas;
    // A series has one row per horizon, normally all under one name.
    for (const QString &nucleo : m_nucleos.value(clave.nucleoId))
        for (const QString &cultivar : m_cultivares.value(clave.cultivarId))
            for (const QString &serie : m_series.value(clave.serieCodigo))
                for (const CurvaGuardada &c : m_curvas.value({ nucleo, cultivar, serie, condicionPlegada }))
                    if (!conFecha || (!c.fechaNula && c.fecha == clave.fechaSiembra))
                        filas.append(c.fila);
    return filas;
}

} // namespace

QList<FilaCurva> ObtenerCurvas(store::Database &db, const ClaveCurvas &clave)
{
    const QString condicion = TextoCondicionHidrica(clave.condicionHidrica);
    if (condicion.isEmpty())
        return {};
    QList<FilaCurva> filas = db.adjunto<IndiceCurvas>().buscar(db, clave, condicion);
    // One row per distinct label and coefficients, in ascending order: the
    // charts lay a scenario's series out as P20, P80, Prom.
    std::sort(filas.begin(), filas.end(), Menor);
    filas.erase(std::unique(filas.begin(), filas.end(), Igual), filas.end());
    return filas;
}

QList<FilaCurva> ObtenerCurvas(store::Database &db, const store::Consulta &grilla)
{
    ClaveCurvas clave;
    clave.condicionHidrica = grilla.asInt(QStringLiteral("ESCENARIOCONDICIONHIDRICA"));
    clave.fechaSiembra = grilla.asString(QStringLiteral("ESCENARIOFECHASIEMBRA"));
    clave.nucleoId = grilla.asInt64(QStringLiteral("ESCENARIONUCLEOID"));
    clave.cultivarId = grilla.asInt64(QStringLiteral("ESCENARIOCULTIVARID"));
    clave.serieCodigo = grilla.asInt64(QStringLiteral("ESCENARIOSERIECODIGO"));
    return ObtenerCurvas(db, clave);
}

double Modificadores::modificador() const
{
    return fosforo * azufre * enfermedad;
}

Modificadores ObtenerModificadores(store::Database &db, qint64 escenarioId)
{
    store::Consulta q(db);
    store::AbrirConsulta(q,
        QStringLiteral("SELECT F.FosforoModificador AS MFOSFORO, A.AzufreModificador AS MAZUFRE, "
                       "E.EnfermedadModificador AS MENFERMEDAD "
                       "FROM Fosforo F, Azufre A, Enfermedad E, Escenarios ES "
                       "WHERE ES.EscenarioID = ? AND ES.EscenarioModFosforo = F.FosforoCodigo "
                       "AND ES.EscenarioModAzufre = A.AzufreCodigo "
                       "AND ES.EscenarioModEnfermedad = E.EnfermedadCodigo"),
        { escenarioId });
    Modificadores m;
    if (q.eof())
        return m;
    m.fosforo = q.asDouble(QStringLiteral("MFOSFORO"));
    m.azufre = q.asDouble(QStringLiteral("MAZUFRE"));
    m.enfermedad = q.asDouble(QStringLiteral("MENFERMEDAD"));
    return m;
}

Modificadores ObtenerModificadores(store::Database &db, const store::Consulta &grilla)
{
    return ObtenerModificadores(db, grilla.asInt64(QStringLiteral("ESCENARIOID")));
}

double ValorRendimiento(double modificador, double valorA, double valorB, double valorC, double valorX)
{
    return modificador * (valorA + valorB * valorX + valorC * (valorX * valorX));
}

double ValorFuncionDerivada(double modificador, double valorB, double valorC, double valorX)
{
    return modificador * (valorB + 2 * valorC * valorX);
}

double Incremento(double modificador, double valorA, double valorB, double valorC, double valorX)
{
    return ValorRendimiento(modificador, valorA, valorB, valorC, valorX + 1)
        - ValorRendimiento(modificador, valorA, valorB, valorC, valorX);
}

double IngresoMarginal(double modificador, double valorB, double valorC, double valorX, double precioUsdTn)
{
    return ValorFuncionDerivada(modificador, valorB, valorC, valorX) * PorTnAPorKg(precioUsdTn);
}

std::optional<double> CostoNTn(double costoFertUsdTn, std::optional<double> porcentajeN)
{
    if (costoFertUsdTn == 0)
        return 0.0;
    // A fertiliser without nitrogen cannot deliver a kilogram of it at any cost.
    if (!porcentajeN || !(*porcentajeN > 0) || !std::isfinite(*porcentajeN) || !std::isfinite(costoFertUsdTn))
        return std::nullopt;
    return costoFertUsdTn / PorcentajeAFraccion(*porcentajeN);
}

std::optional<double> CostoNKg(double costoFertUsdTn, std::optional<double> porcentajeN)
{
    const std::optional<double> porTn = CostoNTn(costoFertUsdTn, porcentajeN);
    if (!porTn)
        return std::nullopt;
    return PorTnAPorKg(*porTn);
}

double ValorMargen(double modificador, double valorA, double valorB, double valorC, double valorX, double precioUsdTn,
    double costoNUsdTn)
{
    return ValorRendimiento(modificador, valorA, valorB, valorC, valorX) * PorTnAPorKg(precioUsdTn)
        - valorX * PorTnAPorKg(costoNUsdTn);
}

std::optional<double> MargenReferencia(double modificador, double valorA, double valorB, double valorC, double valorX,
    double precioUsdTn, double costoNUsdTn, double nRefKgHa)
{
    if (!std::isfinite(nRefKgHa) || valorX < nRefKgHa)
        return std::nullopt;
    return ValorMargen(modificador, valorA, valorB, valorC, valorX, precioUsdTn, costoNUsdTn)
        - ValorMargen(modificador, valorA, valorB, valorC, nRefKgHa, precioUsdTn, costoNUsdTn);
}

namespace {

template <typename F> QList<QPointF> Puntos(F &&f)
{
    QList<QPointF> puntos;
    puntos.reserve(kNMaximoKgHa - kNMinimoKgHa + 1);
    for (int x = kNMinimoKgHa; x <= kNMaximoKgHa; ++x)
        puntos.append(QPointF(x, f(double(x))));
    return puntos;
}

} // namespace

QList<QPointF> PuntosRendimiento(double modificador, const FilaCurva &curva)
{
    return Puntos([&](double x) { return ValorRendimiento(modificador, curva.valorA, curva.valorB, curva.valorC, x); });
}

QList<QPointF> PuntosIncremento(double modificador, const FilaCurva &curva)
{
    return Puntos([&](double x) { return Incremento(modificador, curva.valorA, curva.valorB, curva.valorC, x); });
}

QList<QPointF> PuntosIngresoMarginal(double modificador, const FilaCurva &curva, double precioUsdTn)
{
    return Puntos([&](double x) { return IngresoMarginal(modificador, curva.valorB, curva.valorC, x, precioUsdTn); });
}

QList<QPointF> PuntosMargenReferencia(double modificador, const FilaCurva &curva, double precioUsdTn,
    std::optional<double> costoNUsdTn, std::optional<double> nRefKgHa)
{
    QList<QPointF> puntos;
    if (!costoNUsdTn || !nRefKgHa || !std::isfinite(*nRefKgHa))
        return puntos;
    const double margenRef
        = ValorMargen(modificador, curva.valorA, curva.valorB, curva.valorC, *nRefKgHa, precioUsdTn, *costoNUsdTn);
    for (int x = kNMinimoKgHa; x <= kNMaximoKgHa; ++x)
        if (x >= *nRefKgHa)
            puntos.append(QPointF(x,
                ValorMargen(modificador, curva.valorA, curva.valorB, curva.valorC, x, precioUsdTn, *costoNUsdTn)
                    - margenRef));
    return puntos;
}

namespace {

// Drops the trailing zeros of a decimal part, and the separator left bare.
QString SinCerosFinales(QString texto, const QString &separador)
{
    if (!texto.contains(separador))
        return texto;
    while (texto.endsWith(QLatin1Char('0')))
        texto.chop(1);
    if (texto.endsWith(separador))
        texto.chop(separador.size());
    return texto;
}

} // namespace

QString NumeroGeneral(double valor, const QLocale &locale)
{
    // The general format with 15 significant digits: fixed notation from
    // 0.00001 up to 15 whole digits, otherwise a mantissa and an "E" with the
    // exponent's bare value (1,5E-6, 1E20).
    constexpr int kCifras = 15;
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString separador = l.decimalPoint();
    if (valor == 0 || !std::isfinite(valor))
        return l.toString(valor);
    // The notation is chosen by the value as it is shown, rounded to 15
    // digits: 999999999999999.9 shows as 1E15, not as 16 whole digits.
    const double magnitud = std::fabs(QString::number(valor, 'e', kCifras - 1).toDouble());
    if (magnitud >= 1e-5 && magnitud < 1e15) {
        const int exponente = int(std::floor(std::log10(magnitud)));
        return SinCerosFinales(l.toString(valor, 'f', std::max(0, kCifras - 1 - exponente)), separador);
    }
    const QString cientifico = l.toString(valor, 'e', kCifras - 1);
    const qsizetype e = cientifico.indexOf(l.exponential(), 0, Qt::CaseInsensitive);
    bool ok = false;
    const int exponente = l.toInt(QString(cientifico.mid(e + 1)).remove(l.positiveSign()), &ok);
    return SinCerosFinales(cientifico.left(e), separador) + QLatin1Char('E') + QString::number(exponente);
}

QString TextoFuncion(double modificador, double valorA, double valorB, double valorC, const QLocale &locale)
{
    return QStringLiteral("Y = ") + NumeroGeneral(modificador, locale) + QStringLiteral(" * (")
        + NumeroGeneral(valorA, locale) + QStringLiteral(" + ") + NumeroGeneral(valorB, locale)
        + QStringLiteral(" * X + ") + NumeroGeneral(valorC, locale) + QStringLiteral(" * X²)");
}

} // namespace charts
