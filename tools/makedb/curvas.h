#pragma once

#include <QString>

// Fills Curvas for every combination that the reference data can reach: each
// nucleus with each cultivar, each soil series found in the nucleus's landscape
// units, each water condition ("Húm.", "Mod.Húm.", "Seco") and each sowing date
// of the nucleus, three curves ("P80", "Prom.", "P20"). The coefficients are a
// fixed function of the identifiers and of the series' surface horizon, so two
// builds give the same database. Throws store::ErrorBD when the reference data
// are inconsistent or a generated curve leaves the plausible range.
void GenerarCurvas(const QString &archivo);
