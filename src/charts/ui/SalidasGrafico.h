#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// What the chart window hands to the desktop: a report to the print preview
// (from which it is printed or saved as PDF) and an exported file to the
// program the desktop opens it with. Tests replace the preview and the
// opener's command, so that no preview and no outside program ever waits for
// a person.
namespace charts {

struct Documento;
struct Reporte;

// Opens the file with the desktop's program for its kind. The opener runs
// apart; when it cannot be started or reports that it failed, the user is
// told "No se pudo abrir el archivo …" over `padre` (when still there).
void AbrirConProgramaDelSistema(QWidget *padre, const QString &archivo);
// The opener's program and its first arguments, the file's name going last;
// empty: the desktop's own (xdg-open).
void setComandoAbridor(QStringList comando);

// Shows the report in the print preview, modally. The report is laid out for
// the page of the preview's printer whenever it is drawn, so that a page set
// up in the preview (another size, landscape, margins) is printed and saved
// as PDF whole.
using Previsualizador = std::function<void(QWidget *padre, const Reporte &reporte)>;
void MostrarVistaPrevia(QWidget *padre, const Reporte &reporte);
void setPrevisualizador(Previsualizador previsualizador); // empty: the real preview

// The preview's "Exportar a PDF": asks for the file (".pdf" added unless the
// name ends in it), asks before replacing one that is there and writes the
// document into it; a failure is told to the user. True when it was written.
bool GuardarPdf(QWidget *padre, const Documento &documento);

// Asks before replacing a file that is there, naming it without its folder;
// a read-only one is not replaced, and the user is told. True to go on.
bool PuedeReemplazarse(QWidget *padre, const QString &archivo);

} // namespace charts
