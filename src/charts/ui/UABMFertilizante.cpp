#include "UABMFertilizante.h"

#include <QLineEdit>

TfrmFertilizante::TfrmFertilizante(store::Database &db, QWidget *parent) : QDialog(parent), m_db(db) {}

std::optional<charts::Fertilizante> TfrmFertilizante::fertilizanteActual() const { return std::nullopt; }
QString TfrmFertilizante::nombreActual() const { return {}; }
void TfrmFertilizante::FormShow() {}
void TfrmFertilizante::btnNuevoClick() {}
void TfrmFertilizante::btnModificarClick() {}
void TfrmFertilizante::btnAceptarClick() {}
void TfrmFertilizante::btnEliminarClick() {}
void TfrmFertilizante::btnSalirClick() { reject(); }
void TfrmFertilizante::showEvent(QShowEvent *evento) { QDialog::showEvent(evento); }
