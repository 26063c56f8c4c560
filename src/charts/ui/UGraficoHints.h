#pragma once

#include <QString>

class QPlainTextEdit;
class QWidget;

namespace charts {
class LineSeries;
}

// The hover state of the charts. The chart window's two charts and the
// enlarged economic chart share one flag and one text; the enlarged yield
// chart has its own pair. Only one of these windows takes the mouse at a time
// (the enlarged ones are modal over the chart window). A text is never
// cleared: it keeps the series last entered.
extern bool SobreSerie;
extern QString TextoSerie;
extern bool SobreSerieAmpliado;
extern QString TextoSerieAmpliado;

// The pale note that follows the mouse over a curve, on padre, alto pixels
// high, hidden and deaf to the mouse (it must never take the pointer off the
// curve it describes).
QPlainTextEdit *CrearNotaHint(QWidget *padre, int alto);

// What every chart does when the pointer enters a series: the flag goes up,
// the text names the series and its curve, the note comes to the front with
// what it showed last until the next move rewrites it.
void EntrarSerieHint(const charts::LineSeries *serie, bool &sobreSerie, QString &textoSerie, QWidget *nota);
// And when it leaves: the flag goes down and the note hides.
void SalirSerieHint(bool &sobreSerie, QWidget *nota);
