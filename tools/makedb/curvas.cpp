#include "curvas.h"

#include "store/Consulta.h"
#include "store/Database.h"
#include "store/Error.h"

#include <QList>
#include <algorithm>
#include <cmath>

namespace {

// The range of available nitrogen that the charts draw, kg N/ha.
constexpr double kNMinimoKgHa = 40;
constexpr double kNMaximoKgHa = 190;
// What any curve must stay within over that range, kg/ha.
constexpr double kRindeMinimoKgHa = 2000;
constexpr double kRindeMaximoKgHa = 8000;
// Where the maximum of a curve may lie, kg N/ha.
constexpr double kOptimoMinimoKgHa = 100;
constexpr double kOptimoMaximoKgHa = 250;

// A wetter season raises the attainable yield, moves its maximum to more
// nitrogen and makes the crop respond more to it. `respuesta` is the share of
// the maximum yield lost at the lowest nitrogen of the charts.
struct Condicion {
    const char *texto;
    double factorRinde;
    double optimoKgHa;
    double respuesta;
};
constexpr Condicion kCondiciones[] = {
    { "Húm.", 1.00, 165, 0.36 },
    { "Mod.Húm.", 0.86, 148, 0.28 },
    { "Seco", 0.74, 130, 0.22 },
};

// The percentile curves: the good years (P80) yield more and need somewhat
// more nitrogen than the average, the poor years (P20) less of both.
struct Etiqueta {
    const char *texto;
    double factorRinde;
    double desplazamientoKgHa;
};
constexpr Etiqueta kEtiquetas[] = {
    { "P80", 1.15, 10 },
    { "Prom.", 1.00, 0 },
    { "P20", 0.84, -10 },
};

struct FechaSiembra {
    QString texto;
    double factorRinde;
};

// Half of the nuclei (odd identifiers) distinguish an early and a late sowing,
// the late one losing yield; the others carry one set of curves with an empty
// date, which a scenario without a sowing date matches. The empty date is
// stored as an empty text, not NULL, so that it compares equal to itself.
QList<FechaSiembra> FechasDeSiembra(int nucleoId)
{
    if (nucleoId % 2 != 0)
        return { { QStringLiteral("Temprana"), 1.00 }, { QStringLiteral("Tardía"), 0.95 } };
    return { { QStringLiteral(""), 1.00 } };
}

struct Serie {
    int codigo = 0;
    QString nombre;
    double calidad = 0; // 0 (poor) to 1 (best)
};

struct Curva {
    double a = 0, b = 0, c = 0;
    double en(double x) const { return a + b * x + c * x * x; }
};

double Redondear(double valor, double paso)
{
    return std::round(valor / paso) * paso;
}

// Y(X) = ymax + c (X - optimo)², with c chosen so that the yield at the lowest
// nitrogen of the charts is ymax (1 - respuesta). The coefficients are rounded
// so that the function texts the program writes stay short.
Curva Construir(double ymaxKgHa, double optimoKgHa, double respuesta)
{
    const double dx = optimoKgHa - kNMinimoKgHa;
    const double c = Redondear(-respuesta * ymaxKgHa / (dx * dx), 0.0001);
    const double b = Redondear(-2 * c * optimoKgHa, 0.01);
    const double a = Redondear(ymaxKgHa + b * b / (4 * c), 1);
    return { a, b, c };
}

// The soil's share in the yield: organic matter of the surface horizon, with
// sodic soils (Natracuoles, Natracualfs) and shallow ones (tosca above 1 m)
// losing part of it.
double CalidadDeSuelo(double moSuperficial, const QString &clasificacion, double profundidadCm)
{
    double calidad = std::clamp((moSuperficial - 1.5) / 2.5, 0.0, 1.0);
    if (clasificacion.contains(QStringLiteral("Natr"), Qt::CaseInsensitive))
        calidad *= 0.6;
    if (profundidadCm < 100)
        calidad *= 0.8;
    return calidad;
}

Serie LeerSerie(store::Database &db, int codigo)
{
    store::Consulta q(db);
    q.setSql(QStringLiteral("SELECT SerieNombre, SerieClasificacion, SerieMO, SerieProfundidad FROM Series "
                            "WHERE SerieCodigo = ? ORDER BY SerieOrden"),
        { codigo });
    q.open();
    if (q.isEmpty())
        throw store::ErrorBD(QStringLiteral("La serie %1 de una toposecuencia no está en Series.").arg(codigo));
    Serie serie;
    serie.codigo = codigo;
    serie.nombre = q.asString(QStringLiteral("SerieNombre"));
    const double mo = q.asDouble(QStringLiteral("SerieMO"));
    const QString clasificacion = q.asString(QStringLiteral("SerieClasificacion"));
    q.last();
    serie.calidad = CalidadDeSuelo(mo, clasificacion, q.asDouble(QStringLiteral("SerieProfundidad")));
    return serie;
}

QList<Serie> SeriesDelNucleo(store::Database &db, int nucleoId)
{
    store::Consulta q(db);
    q.setSql(QStringLiteral("SELECT DISTINCT X.SerieCodigo FROM SeriesXToposecuencia X "
                            "JOIN Toposecuencias T ON T.ToposecuenciaID = X.ToposecuenciaID "
                            "WHERE T.ToposecuenciaNucleoID = ? ORDER BY X.SerieCodigo"),
        { nucleoId });
    q.open();
    QList<Serie> series;
    for (q.first(); !q.eof(); q.next())
        series.append(LeerSerie(db, q.asInt(QStringLiteral("SerieCodigo"))));
    return series;
}

// Checks one set of curves (condition x label) of a combination against the
// ranges and orderings that the charts take for granted.
void Verificar(const Curva (&curvas)[3][3], const QString &combinacion)
{
    auto falla = [&](const QString &que) {
        throw store::ErrorBD(QStringLiteral("Curva generada fuera de rango (%1): %2").arg(combinacion, que));
    };
    for (int k = 0; k < 3; ++k) {
        for (int e = 0; e < 3; ++e) {
            const Curva &cu = curvas[k][e];
            if (!(cu.c < 0))
                falla(QStringLiteral("C no negativo"));
            const double optimo = -cu.b / (2 * cu.c);
            if (optimo < kOptimoMinimoKgHa || optimo > kOptimoMaximoKgHa)
                falla(QStringLiteral("máximo en %1 kg N/ha").arg(optimo));
        }
    }
    for (double x = kNMinimoKgHa; x <= kNMaximoKgHa; x += 1) {
        for (int k = 0; k < 3; ++k) {
            for (int e = 0; e < 3; ++e) {
                const double y = curvas[k][e].en(x);
                if (y < kRindeMinimoKgHa || y > kRindeMaximoKgHa)
                    falla(QStringLiteral("rinde %1 kg/ha en %2 kg N/ha").arg(y).arg(x));
                if (e > 0 && !(curvas[k][e - 1].en(x) > y))
                    falla(QStringLiteral("%1 no supera a %2 en %3 kg N/ha")
                              .arg(QString::fromUtf8(kEtiquetas[e - 1].texto), QString::fromUtf8(kEtiquetas[e].texto))
                              .arg(x));
                if (k > 0 && !(curvas[k - 1][e].en(x) > y))
                    falla(
                        QStringLiteral("%1 no supera a %2 en %3 kg N/ha")
                            .arg(QString::fromUtf8(kCondiciones[k - 1].texto), QString::fromUtf8(kCondiciones[k].texto))
                            .arg(x));
            }
        }
    }
}

struct Cultivar {
    int id = 0;
    QString nombre;
};

} // namespace

void GenerarCurvas(const QString &archivo)
{
    store::Database db;
    db.setArchivo(archivo);
    db.conectar();

    store::Consulta nucleos(db);
    nucleos.setSql(QStringLiteral("SELECT NucleoID, NucleoNombre FROM Nucleos ORDER BY NucleoID"));
    nucleos.open();

    store::Consulta consultaCultivares(db);
    consultaCultivares.setSql(QStringLiteral("SELECT CultivarID, CultivarNombre FROM Cultivares ORDER BY CultivarID"));
    consultaCultivares.open();
    QList<Cultivar> cultivares;
    for (consultaCultivares.first(); !consultaCultivares.eof(); consultaCultivares.next())
        cultivares.append({ consultaCultivares.asInt(QStringLiteral("CultivarID")),
            consultaCultivares.asString(QStringLiteral("CultivarNombre")) });

    store::Transaccion transaccion(db);
    qint64 curvaId = db.escalar(QStringLiteral("SELECT COALESCE(MAX(CurvaID), 0) FROM Curvas")).toLongLong();
    const QString insercion = QStringLiteral(
        "INSERT INTO Curvas (CurvaID, CurvaNucleo, CurvaCultivar, CurvaCondicionHidrica, CurvaSerie, CurvaCurva, "
        "CurvaValorA, CurvaValorB, CurvaValorC, curvafechasiembra) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

    for (nucleos.first(); !nucleos.eof(); nucleos.next()) {
        const int nucleoId = nucleos.asInt(QStringLiteral("NucleoID"));
        const QString nucleo = nucleos.asString(QStringLiteral("NucleoNombre"));
        // Nuclei and cultivars shift the yield by a few percent and the optimum
        // by a few kg N/ha, a fixed function of their identifiers so that every
        // build gives the same curves.
        const double factorNucleo = 0.97 + 0.015 * (nucleoId % 5);
        const QList<Serie> series = SeriesDelNucleo(db, nucleoId);

        // The date is the outer loop so that, in CurvaID order, the curves of a
        // nucleus and series come in one run per date: the scenario dialog lists
        // a date each time it changes from one curve row to the next.
        for (const FechaSiembra &fecha : FechasDeSiembra(nucleoId)) {
            for (const Cultivar &cultivar : cultivares) {
                const double factorCultivar = 0.96 + 0.02 * ((cultivar.id * 3) % 5);
                const double corrimientoCultivar = 4.0 * (cultivar.id % 3 - 1);
                for (const Serie &serie : series) {
                    Curva curvas[3][3];
                    for (int k = 0; k < 3; ++k) {
                        const Condicion &cond = kCondiciones[k];
                        // In a wet season the poorest soil tops at about 5 t/ha,
                        // the best at about 6.4 t/ha; better soils need somewhat
                        // more nitrogen to reach their maximum.
                        const double ymax = (5000 + 1400 * serie.calidad) * factorCultivar * factorNucleo
                            * fecha.factorRinde * cond.factorRinde;
                        const double optimo = cond.optimoKgHa + corrimientoCultivar + 6 * serie.calidad - 3;
                        for (int e = 0; e < 3; ++e)
                            curvas[k][e] = Construir(ymax * kEtiquetas[e].factorRinde,
                                optimo + kEtiquetas[e].desplazamientoKgHa, cond.respuesta);
                    }
                    Verificar(curvas,
                        QStringLiteral("%1, %2, %3, %4").arg(nucleo, cultivar.nombre, serie.nombre, fecha.texto));
                    for (int k = 0; k < 3; ++k) {
                        for (int e = 0; e < 3; ++e) {
                            const Curva &cu = curvas[k][e];
                            db.EjecutarConsulta(insercion,
                                { ++curvaId, nucleo, cultivar.nombre, QString::fromUtf8(kCondiciones[k].texto),
                                    serie.nombre, QString::fromUtf8(kEtiquetas[e].texto), cu.a, cu.b, cu.c,
                                    fecha.texto });
                        }
                    }
                }
            }
        }
    }
    transaccion.confirmar();
}
