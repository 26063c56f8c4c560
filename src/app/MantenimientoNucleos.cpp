#include "MantenimientoNucleos.h"

#include "OperacionLarga.h"
#include "UManual.h"
#include "UProgreso.h"
#include "store/Compactacion.h"
#include "store/Consulta.h"
#include "store/Database.h"
#include "store/Estado.h"
#include "store/ImportacionNucleos.h"
#include "store/LectorNucleos.h"
#include "ui/Dialogos.h"
#include "ui/GuardarCambios.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressBar>
#include <QWindow>
#include <memory>

namespace {

// While the import runs the windows keep painting, but only the progress
// window takes clicks and keys: the import holds a transaction open on the
// one connection, and a second command started meanwhile (another import, an
// edit) would write into it. The manual, which starts no command, takes its
// own, so that what F1 opened over the progress can be read.
class SoloProgreso : public QObject {
public:
    explicit SoloProgreso(const QWidget *progreso) : m_progreso(progreso) { qApp->installEventFilter(this); }
    ~SoloProgreso() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        switch (evento->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Close: {
            // Input reaches the window system's window first, then the widget.
            if (const auto *w = qobject_cast<const QWidget *>(objeto))
                return w->window() != m_progreso && w->window() != FManual;
            if (const auto *v = qobject_cast<const QWindow *>(objeto))
                return v != m_progreso->windowHandle() && !(FManual && v == FManual->windowHandle());
            return true; // a shortcut of some other window
        }
        default:
            return false;
        }
    }

private:
    const QWidget *m_progreso;
};

bool importando = false;

} // namespace

void Button3Click(QWidget *padre, store::Database &db, store::Estado &)
{
    if (importando || !ui::PuedeGuardar(db))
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
    QString fallo;
    bool cancelada = false;
    {
        CursorEspera cursor;
        QString carpeta = store::RutaAplicacion();
        if (carpeta.isEmpty())
            carpeta = QFileInfo(db.archivo()).absolutePath();

        std::unique_ptr<TFProgreso> progreso;
        std::unique_ptr<SoloProgreso> filtro;
        auto dejarCorrerEventos = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };
        // Painting after every row of a large table would cost more than the
        // copy; a few times a second keeps the windows alive.
        QElapsedTimer reloj;
        reloj.start();
        store::AvanceImportacion avance;
        avance.abierto = [&] {
            progreso = std::make_unique<TFProgreso>(padre);
            progreso->barra->setMinimum(0);
            progreso->barra->setMaximum(2 * int(store::TablasNucleos().size()));
            progreso->barra->setValue(0);
            progreso->setStep(1);
            filtro = std::make_unique<SoloProgreso>(progreso.get());
            progreso->show();
            dejarCorrerEventos();
        };
        avance.paso = [&] {
            progreso->StepIt();
            dejarCorrerEventos();
            reloj.restart();
        };
        avance.fila = [&] {
            if (reloj.elapsed() >= 30) {
                dejarCorrerEventos();
                reloj.restart();
            }
        };
        avance.seguir = [&] {
            if (reloj.elapsed() >= 30) {
                dejarCorrerEventos();
                reloj.restart();
            }
            return !(progreso && progreso->cancelado());
        };
        fallo = TextoDeFallo([&] {
            try {
                store::ImportarNucleos(db, archivo, carpeta, avance);
            } catch (const store::ImportacionCancelada &) {
                cancelada = true;
            }
        });
        filtro.reset();
        if (progreso)
            progreso->close();
    }
    const QString nombre = QDir::toNativeSeparators(archivo);
    if (!fallo.isEmpty())
        throw store::ErrorBD(
            QStringLiteral("No se pudieron importar los núcleos del archivo \"%1\". %2").arg(nombre, fallo));
    if (cancelada)
        ui::Dialogos::informacion(
            padre, QStringLiteral("Se canceló la importación de núcleos; los datos quedan como estaban."));
    else
        ui::Dialogos::informacion(
            padre, QStringLiteral("Se han recuperado los datos de núcleos del archivo ") + nombre);
}

void Compactardatos1Click(QWidget *padre, store::Database &db, store::Estado &estado)
{
    // The compaction writes the store anew in its place.
    if (!ui::PuedeGuardar(db))
        return;
    store::CompactarBaseDeDatos(db, estado);
    ui::Dialogos::mensaje(padre, QMessageBox::Information, QStringLiteral("Atención"),
        QStringLiteral("La base de datos ha sido exitosamente reparada y compactada."));
}
