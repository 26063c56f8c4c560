#include "Mantenimiento.h"

#include "Aplicacion.h"
#include "store/Error.h"
#include "store/Respaldo.h"
#include "store/Restauracion.h"
#include "ui/Dialogos.h"

#include <QApplication>
#include <QFileInfo>

namespace {

// The hourglass while a restore works, the default cursor on every way out.
class CursorEspera {
public:
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { terminar(); }
    void terminar()
    {
        if (m_activo)
            QApplication::restoreOverrideCursor();
        m_activo = false;
    }
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;

private:
    bool m_activo = true;
};

using Restauracion = store::ResultadoRestauracion (*)(store::Database &, store::Estado &, const QString &);

void Restaurar(
    QWidget *padre, store::Database &db, store::Estado &estado, const QString &pregunta, Restauracion restaurar)
{
    // The open dialog is the one of the nuclei import, whose default extension
    // is "dat": a name given without one is looked for with ".dat".
    QString archivo = ui::Dialogos::abrirArchivo(
        padre, QStringLiteral("Reemplazando datos"), QStringLiteral("Archivos backups (*.zip)"), QStringLiteral("dat"));
    if (archivo.isEmpty())
        return;
    if (QFileInfo(archivo).suffix().isEmpty() && !QFileInfo::exists(archivo))
        archivo += QStringLiteral(".dat");
    if (!QFileInfo(archivo).isFile())
        return;
    if (!ui::Dialogos::preguntar(nullptr, QStringLiteral("Atención"), pregunta))
        return;

    store::ResultadoRestauracion resultado;
    {
        CursorEspera cursor;
        try {
            resultado = restaurar(db, estado, archivo);
        } catch (const store::ErrorBD &e) {
            cursor.terminar();
            Aplicacion::MostrarError(e.texto());
            return;
        }
    }
    if (resultado.completa)
        ui::Dialogos::informacion(nullptr, QStringLiteral("Se han recuperado los datos"));
    else
        ui::Dialogos::error(nullptr,
            QStringLiteral("No se han recuperado los datos; los datos guardados quedan como estaban.\n\n")
                + Aplicacion::TextoDeError(resultado.error));
}

} // namespace

void Guardardatos1Click(QWidget *padre, store::Database &db, store::Estado &)
{
    // The dialog starts with the name chosen last. It asks nothing about an
    // existing file: the archive is the chosen name with ".zip" added, so a
    // question about the chosen file would be about another one.
    static QString ultimoElegido;
    const QString archivo = ui::Dialogos::guardarArchivo(
        padre, QString(), QStringLiteral("backups datos (*.zip)"), QString(), ultimoElegido, false);
    if (archivo.isEmpty())
        return;
    ultimoElegido = archivo;
    try {
        store::GuardarRespaldo(db, store::NombreArchivoRespaldo(archivo));
    } catch (const store::ErrorBD &e) {
        Aplicacion::MostrarError(e.texto());
    }
}

void Agregaraexistentes1Click(QWidget *padre, store::Database &db, store::Estado &estado)
{
    Restaurar(padre, db, estado, QStringLiteral("Esta operación agregara nuevos datos a los existentes. ¿Está seguro?"),
        store::RestaurarAgregando);
}

void Reemplazartodoslosexistentes1Click(QWidget *padre, store::Database &db, store::Estado &estado)
{
    Restaurar(padre, db, estado, QStringLiteral("Esta operación borrará los datos antiguos. ¿Está seguro?"),
        store::RestaurarReemplazando);
}
