#include "curvas.h"

void GenerarCurvas(const QString &) {}
