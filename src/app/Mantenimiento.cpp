#include "Mantenimiento.h"

#include "Aplicacion.h"
#include "OperacionLarga.h"
#include "store/Respaldo.h"
#include "store/Restauracion.h"
#include "ui/Dialogos.h"
#include "ui/GuardarCambios.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The rows a message names, one per line; a long list ends with how many more.
QString Lista(const QStringList &filas)
{
    constexpr qsizetype kMostradas = 20;
    QString texto = filas.mid(0, kMostradas).join(QLatin1Char('\n'));
    if (filas.size() > kMostradas)
        texto += QStringLiteral("\n… y %1 más.").arg(filas.size() - kMostradas);
    return texto;
}

// What a backup left out, said once it is written; nothing when it holds everything.
QString TextoDeRespaldoIncompleto(const QString &nombre, const store::ResultadoRespaldo &r)
{
    QString texto = QStringLiteral("El respaldo se guardó en el archivo \"%1\", pero no con todo lo que tiene la base "
                                   "de datos.")
                        .arg(nombre);
    if (!r.sinAnalisis.isEmpty())
        texto += QStringLiteral("\n\nSe dejaron fuera estos escenarios, cuyo análisis ya no está en la base de datos "
                                "(se borró desde otra copia de Surcador u otro programa) y que ninguna ventana "
                                "muestra:\n")
            + Lista(r.sinAnalisis);
    if (!r.fueraDeIntervalo.isEmpty())
        texto += QStringLiteral("\n\nSe dejaron fuera estos análisis y escenarios, numerados fuera del intervalo de "
                                "1 a %1 que el programa admite:\n")
                     .arg(store::kMaximoIdentificador)
            + Lista(r.fueraDeIntervalo);
    if (!r.sinFecha.isEmpty())
        texto += QStringLiteral("\n\nEstos escenarios se guardaron sin su fecha de siembra, que ninguna curva tiene; "
                                "elija una de la lista con \"Modificar Escenario\":\n")
            + Lista(r.sinFecha);
    return texto;
}

using Restauracion = store::ResultadoRestauracion (*)(store::Database &, store::Estado &, const QString &);

void Restaurar(
    QWidget *padre, store::Database &db, store::Estado &estado, const QString &pregunta, Restauracion restaurar)
{
    if (!ui::PuedeGuardar(db))
        return;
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
    if (!ui::Dialogos::preguntar(padre, QStringLiteral("Atención"), pregunta))
        return;

    const QString nombre = QDir::toNativeSeparators(QFileInfo(archivo).absoluteFilePath());
    store::ResultadoRestauracion resultado;
    {
        CursorEspera cursor;
        const QString fallo = TextoDeFallo([&] { resultado = restaurar(db, estado, archivo); });
        if (!fallo.isEmpty()) {
            cursor.terminar();
            Aplicacion::MostrarError(
                QStringLiteral("No se pudieron recuperar los datos del archivo \"%1\". %2").arg(nombre, fallo));
            return;
        }
    }
    if (resultado.completa && resultado.apartados.isEmpty())
        ui::Dialogos::informacion(padre, QStringLiteral("Se han recuperado los datos"));
    else if (resultado.completa)
        ui::Dialogos::atencion(padre,
            QStringLiteral("Se han recuperado los datos, salvo estos escenarios del respaldo, que pertenecen a un "
                           "análisis que el respaldo no tiene; se dejaron aparte, sin guardarlos:\n")
                + Lista(resultado.apartados));
    else
        ui::Dialogos::error(padre,
            QStringLiteral("No se han recuperado los datos del archivo \"%1\"; los datos guardados quedan como "
                           "estaban.\n\n")
                    .arg(nombre)
                + Aplicacion::TextoDeError(resultado.error));
}

} // namespace

void Guardardatos1Click(QWidget *padre, store::Database &db, store::Estado &)
{
    // The dialog starts with the name chosen last. The dialog itself asks
    // nothing about an existing file: the archive may be the chosen name with
    // ".zip" added, so its question could be about another file. The question
    // is asked here, about the archive that would be replaced.
    static QString ultimoElegido;
    const QString archivo = ui::Dialogos::guardarArchivo(
        padre, QString(), QStringLiteral("backups datos (*.zip)"), QString(), ultimoElegido, false);
    if (archivo.isEmpty())
        return;
    ultimoElegido = archivo;
    const QString zip = store::NombreArchivoRespaldo(archivo);
    const QString nombre = QDir::toNativeSeparators(QFileInfo(zip).absoluteFilePath());
    if (QFileInfo::exists(zip)
        && !ui::Dialogos::preguntar(padre, QStringLiteral("Atención"),
            QStringLiteral("El archivo \"%1\" ya existe. ¿Desea reemplazarlo por el respaldo?").arg(nombre)))
        return;
    store::ResultadoRespaldo resultado;
    const QString fallo = TextoDeFallo([&] { resultado = store::GuardarRespaldo(db, zip); });
    if (!fallo.isEmpty())
        Aplicacion::MostrarError(
            QStringLiteral("No se pudo guardar el respaldo en el archivo \"%1\". %2").arg(nombre, fallo));
    else if (!resultado.completo())
        // Said on the day of the backup, not on the day it is needed.
        ui::Dialogos::atencion(padre, TextoDeRespaldoIncompleto(nombre, resultado));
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
