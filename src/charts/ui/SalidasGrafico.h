#pragma once

#include <QString>
#include <functional>

class QWidget;

// What the chart window hands to the desktop: a report to the print preview
// (from which it is printed or saved as PDF) and an exported file to the
// program the desktop opens it with. Tests replace both, so that no preview
// and no outside program ever waits for a person.
namespace charts {

struct Documento;

// Opens the file with the desktop's program for its kind; false when none could.
using Abridor = std::function<bool(const QString &archivo)>;
bool AbrirConProgramaDelSistema(const QString &archivo);
void setAbridor(Abridor abridor); // empty: the desktop's

// Shows the document in the print preview, modally.
using Previsualizador = std::function<void(QWidget *padre, const Documento &documento)>;
void MostrarVistaPrevia(QWidget *padre, const Documento &documento);
void setPrevisualizador(Previsualizador previsualizador); // empty: the real preview

// The preview's "Exportar a PDF": asks for the file and writes the document
// into it; a failure is told to the user. True when the file was written.
bool GuardarPdf(QWidget *padre, const Documento &documento);

} // namespace charts
