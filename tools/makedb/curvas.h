#pragma once

#include <QString>

// Fills Curvas for every combination that the reference data can reach.
void GenerarCurvas(const QString &archivo);
