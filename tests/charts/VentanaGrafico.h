#pragma once

// The chart window of a test, over a store made from the reference rows and
// the SQL of the test, set on an analysis and shown.

#include "DatosGrafico.h"
#include "Fixture.h"
#include "Respondedor.h"
#include "charts/ui/Chart.h"
#include "charts/ui/UGrafico.h"
#include "charts/ui/UGraficoAmpliado.h"
#include "charts/ui/UGraficoAmpliadoAnalisis.h"

#include <memory>

struct VentanaGrafico {
    explicit VentanaGrafico(const QString &sql, int analisis = 1)
        : base(BaseDePrueba::Contenido::Vacia, datos::Referencias() + sql)
    {
        w = std::make_unique<TFGrafico>(base.db, base.estado);
        w->dbComboAnalisis->setKeyValue(analisis);
        w->show();
    }
    ~VentanaGrafico()
    {
        // Closing leaves the field the test left the focus in, which may
        // refuse what it holds: the test is over, its box is answered.
        if (w && w->isVisible()) {
            Respondedor cierre;
            w->close();
        }
    }

    // The chart window's two charts and their enlarged copies.
    QList<charts::Chart *> cuatro() const
    {
        return { w->Grafico, w->Grafico2, frmGraficoAmpliado->graficoRendimiento, frmGraficoAnalisis->graficoAnalisis };
    }

    BaseDePrueba base;
    std::unique_ptr<TFGrafico> w;
};

// Analysis 1, "Trigo", with one scenario of the default choices.
inline QString AnalisisConUnEscenario()
{
    return datos::Analisis(1, QStringLiteral("Trigo")) + datos::Sql(datos::Escenario {});
}
