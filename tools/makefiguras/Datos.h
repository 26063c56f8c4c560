#pragma once

#include <QDir>
#include <QMap>
#include <QString>

namespace charts {
struct Fertilizante;
}
namespace store {
class Database;
class Estado;
} // namespace store

// What the manual quotes from the data and from the program's own model,
// written beside the pictures when they are drawn: figures by name
// (ejemplo-valores.txt, "name=value" a line, quoted in the chapters as
// {{name}}) and tables the chapters include (ejemplo.md, modificadores.md).
// A name the chapters quote that is not written here fails the manual's build.
namespace figuras {

// The worked example of the manual.
struct EscenarioEjemplo {
    const char *nombre;
    int toposecuencia;
    int posicion;
    int serie;
};
// One landscape unit of the Pergamino nucleus, three positions of its profile
// and their soils: the road a user follows in the chapter of the example.
inline constexpr int kNucleoPergamino = 1;
inline constexpr int kCultivarChaja = 2;
inline constexpr int kModeradamenteHumedo = 2;
inline const EscenarioEjemplo kEscenarios[] = {
    { "Loma - Pergamino", 11, 0, 1 },
    { "Pendiente - Ramallo", 11, 2, 4 },
    { "Bajo - Cañada Seca", 11, 3, 7 },
};
inline constexpr int kFechaEjemplo = 0; // the first sowing date the dialog lists
inline const QString kNombreAnalisis = QStringLiteral("Lote 7 - La Esperanza");
inline const QString kFertilizante = QStringLiteral("Urea");
inline constexpr double kNReferencia = 60;
inline constexpr double kSensibilidad = 0.2; // the sliders' 20 % of the pictures

class Valores {
public:
    void poner(const QString &nombre, const QString &valor) { m_valores.insert(nombre, valor); }
    QString valor(const QString &nombre) const { return m_valores.value(nombre); }
    // Throws std::runtime_error when the file cannot be written.
    void escribir(const QDir &salida) const;

private:
    QMap<QString, QString> m_valores;
};

// A number as the reader sees it on the screen: the program's language.
QString Numero(double valor, int decimales);
// "a", "a y b", "a, b y c".
QString Enumerar(const QStringList &partes);

// The priced urea of the sample database. Throws std::runtime_error.
charts::Fertilizante Urea(store::Database &db);

// For each scenario of the example and each curve: the exact crossing of the
// marginal income with the cost of N, the optimum as the first whole kg/ha
// where the income no longer exceeds the cost, the yield and the margin there,
// the dose and the range of optima that the sensitivity view shows. Throws.
void EscribirResultados(store::Database &db, store::Estado &estado, int analisis, Valores &valores, const QDir &salida);

// The modifiers with the option texts of the scenario dialog and the factors
// of the data; an option without its factor, or a factor without its option,
// fails. Throws std::runtime_error.
void EscribirModificadores(store::Database &db, Valores &valores, const QDir &salida);

// The water conditions and the sowing dates that the curves of the data
// distinguish, and which nuclei have dated curves. Throws.
void EscribirCondicionesYFechas(store::Database &db, Valores &valores);

} // namespace figuras
