#include "MantenimientoNucleos.h"

#include "UProgreso.h"
#include "store/Compactacion.h"
#include "store/Consulta.h"
#include "store/Database.h"
#include "store/Estado.h"
#include "store/ImportacionNucleos.h"
#include "store/LectorNucleos.h"
#include "ui/Dialogos.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressBar>
#include <memory>

namespace {

class CursorDeEspera {
public:
    CursorDeEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorDeEspera() { QApplication::restoreOverrideCursor(); }
    CursorDeEspera(const CursorDeEspera &) = delete;
    CursorDeEspera &operator=(const CursorDeEspera &) = delete;
};

// The windows keep painting while the import runs, but take no clicks or
// keys: the import holds a transaction open on the one connection, and a
// second command started meanwhile (another import, an edit) would write
// into it.
void DejarCorrerEventos()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool importando = false;

} // namespace

void Button3Click(QWidget *padre, store::Database &db, store::Estado &)
{
    if (importando)
        return;
    QString archivo = ui::Dialogos::abrirArchivo(padre, QStringLiteral("Importar Núcleos"),
        QStringLiteral("Base de datos de Núcleos (*.dat)"), QStringLiteral("dat"));
    if (archivo.isEmpty())
        return;
    // A name typed without its extension means the ".dat" file.
    if (!QFileInfo(archivo).isFile() && QFileInfo(archivo).suffix().isEmpty()
        && QFileInfo(archivo + QStringLiteral(".dat")).isFile())
        archivo += QStringLiteral(".dat");
    if (!QFileInfo(archivo).isFile())
        return;
    archivo = QFileInfo(archivo).absoluteFilePath();

    importando = true;
    const std::unique_ptr<bool, void (*)(bool *)> fin(&importando, [](bool *b) { *b = false; });
    {
        CursorDeEspera cursor;
        QString carpeta = store::RutaAplicacion();
        if (carpeta.isEmpty())
            carpeta = QFileInfo(db.archivo()).absolutePath();
        const QString mdb = store::ExtraerNucleos(archivo, carpeta);
        const std::unique_ptr<store::LectorNucleos> lector = store::AbrirLectorNucleos(mdb);

        const std::unique_ptr<TFProgreso> progreso = std::make_unique<TFProgreso>(padre);
        progreso->barra->setMinimum(0);
        progreso->barra->setMaximum(2 * int(store::TablasNucleos().size()));
        progreso->barra->setValue(0);
        progreso->setStep(1);
        progreso->show();
        DejarCorrerEventos();

        // Painting after every row of a large table would cost more than the
        // copy; a few times a second keeps the windows alive.
        QElapsedTimer reloj;
        reloj.start();
        store::AvanceImportacion avance;
        avance.paso = [&] {
            progreso->StepIt();
            DejarCorrerEventos();
            reloj.restart();
        };
        avance.fila = [&] {
            if (reloj.elapsed() >= 30) {
                DejarCorrerEventos();
                reloj.restart();
            }
        };
        store::CopiarTablasNucleos(db, *lector, avance);
        progreso->close();
    }
    ui::Dialogos::informacion(nullptr,
        QStringLiteral("Se han recuperado los datos de núcleos del archivo ") + QDir::toNativeSeparators(archivo));
}

void Compactardatos1Click(QWidget *padre, store::Database &db, store::Estado &estado)
{
    store::CompactarBaseDeDatos(db, estado);
    ui::Dialogos::mensaje(padre, QMessageBox::Information, QStringLiteral("Atención"),
        QStringLiteral("La base de datos ha sido exitosamente reparada y compactada."));
}
