#pragma once

#include <QElapsedTimer>
#include <QList>
#include <algorithm>
#include <cstdio>

// Small helpers the benchmarks share: the median of repeated timings, and one
// line per figure with its target, so a reader sees at once whether it is met.
namespace bench {

inline double Mediana(QList<double> tiempos)
{
    std::sort(tiempos.begin(), tiempos.end());
    const qsizetype n = tiempos.size();
    if (n == 0)
        return 0;
    return n % 2 ? tiempos[n / 2] : (tiempos[n / 2 - 1] + tiempos[n / 2]) / 2;
}

// The median in milliseconds of `veces` runs of accion(i).
template <typename F> double MedianaMs(int veces, F &&accion)
{
    QList<double> tiempos;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        accion(i);
        tiempos.append(double(reloj.nsecsElapsed()) / 1e6);
    }
    return Mediana(tiempos);
}

// "<what> <figure> <unit> (target <op> <target> <unit>: met|NOT met)".
inline bool Informar(const char *que, double cifra, const char *unidad, const char *operador, double objetivo)
{
    const bool cumplido = operador[0] == '<' ? cifra < objetivo : cifra <= objetivo;
    std::printf("%s: %.4g %s (target %s %.4g %s: %s)\n", que, cifra, unidad, operador, objetivo, unidad,
        cumplido ? "met" : "NOT met");
    std::fflush(stdout);
    return cumplido;
}

} // namespace bench
