#include "UGrafico.h"

#include "Chart.h"

TFGrafico *FGrafico = nullptr;

void TFGrafico::Grilla::setValor(const QString &columna, const QVariant &valor)
{
    filaActual()[fieldIndex(columna)] = valor;
}

TFGrafico::TFGrafico(store::Database &db, store::Estado &estado, QWidget *parent)
    : QDialog(parent), qryGrilla(db), tabAnalisis(db, QStringLiteral("Analisis")), qryFertilizantes(db), m_db(db),
      m_estado(estado)
{
    dbComboAnalisis = new ComboBusqueda(this);
}

TFGrafico::~TFGrafico()
{
    if (FGrafico == this)
        FGrafico = nullptr;
}

int TFGrafico::IndiceSeries(qint64 escenarioId) const
{
    return m_bloques.value(escenarioId).indice;
}

bool TFGrafico::TieneCurva(qint64, const QString &) const { return false; }
void TFGrafico::FormShow() {}
void TFGrafico::showEvent(QShowEvent *e) { QDialog::showEvent(e); }
void TFGrafico::closeEvent(QCloseEvent *e) { QDialog::closeEvent(e); }
void TFGrafico::resizeEvent(QResizeEvent *e) { QDialog::resizeEvent(e); }
void TFGrafico::done(int r) { QDialog::done(r); }
bool TFGrafico::eventFilter(QObject *o, QEvent *e) { return QDialog::eventFilter(o, e); }
