/*
 * Builds the main window and ties it to the store. The constructor lays out the drawn background
 * and four click areas and wires up the system menu. Each maintenance command runs under a help
 * topic on BDSurcador and tabEstado. The first show sets the application folder, clears import
 * leftovers and connects; if another program holds the store, a retry loop is posted to run once
 * the window appears. FormResize keeps the picture and the click areas aligned on every resize.
 */
#include "UMain.h"

#include "Ayuda.h"
#include "Fondo.h"
#include "Mantenimiento.h"
#include "MantenimientoNucleos.h"
#include "UAcercaDe.h"
#include "UManual.h"
#include "ZonaClic.h"
#include "analysis/ui/UABMAnalisis.h"
#include "analysis/ui/UNuevoAnalisis.h"
#include "store/Consulta.h"
#include "store/Error.h"
#include "store/ImportacionNucleos.h"
#include "ui/Dialogos.h"
#include "ui/Protegido.h"
#include "ui/TemaDeAyuda.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QTimer>

TFMain *FMain = nullptr;

namespace {
// The window was designed with a 1028 x 555 client area; the picture keeps its
// centre at the same proportional place whatever the size.
constexpr int kAnchoDisenio = 1028;
constexpr int kAltoDisenio = 555;
} // namespace

TFMain::TFMain(const QString &carpeta, QWidget *padre) : QWidget(padre), m_carpeta(carpeta)
{
    // At the design size FormResize places the picture at the origin, so the window opens with the
    // picture's top-left corner in its top-left corner.
    resize(kAnchoDisenio, kAltoDisenio);
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, QColor(0xdc, 0xec, 0xd0));
    setPalette(paleta);

    image = new QLabel(this);
    image->setObjectName(QStringLiteral("image"));
    image->setPixmap(QPixmap::fromImage(fondo::Dibujar()));
    // At the design height of 555, the 600-pixel picture runs 45 rows past the window's bottom
    // edge and is clipped there.
    image->setFixedSize(fondo::kAncho, fondo::kAlto);

    auto zona = [this](const QRect &boton, const char *nombre) {
        // Each area gets only its button's size here; FormResize gives it its place, the picture's
        // offset plus the button's.
        auto *z = new ZonaClic(boton.width(), boton.height(), this);
        z->setObjectName(QLatin1String(nombre));
        return z;
    };
    imgNuevo = zona(fondo::kBotones[0], "imgNuevo");
    imgAnteriores = zona(fondo::kBotones[1], "imgAnteriores");
    imgImportar = zona(fondo::kBotones[2], "imgImportar");
    imgSistema = zona(fondo::kBotones[3], "imgSistema");

    menuSistema = new QMenu(this);
    menuSistema->setObjectName(QStringLiteral("menuSistema"));
    auto item = [](QMenu *menu, const QString &texto, const char *nombre) {
        QAction *accion = menu->addAction(texto);
        accion->setObjectName(QLatin1String(nombre));
        return accion;
    };
    // Each maintenance command runs on the one connection and the Estado row.
    // Its boxes and dialogs, its failure's included, open the manual at its
    // own section: the failure is told before the topic ends.
    auto comando = [this](auto *origen, auto senial, void (*orden)(QWidget *, store::Database &, store::Estado &),
                       const char *tema) {
        // orden and tema are captured by value because the slot outlives this constructor call;
        // the inner lambda, which is called at once, can take them by reference.
        connect(origen, senial, this, ui::Protegido([this, orden, tema] {
            const ui::TemaDeAyuda enTema(tema);
            // orden runs inside the scope of enTema, so any failure it raises is handled by this
            // inner wrapper before the topic's destructor runs.
            ui::Protegido([&] { orden(this, BDSurcador, tabEstado); })();
        }));
    };
    Compactardatos1 = item(menuSistema, QStringLiteral("Compactar datos"), "Compactardatos1");
    comando(Compactardatos1, &QAction::triggered, Compactardatos1Click, temas::kCompactacion);
    Guardardatos1 = item(menuSistema, QStringLiteral("Guardar datos"), "Guardardatos1");
    comando(Guardardatos1, &QAction::triggered, Guardardatos1Click, temas::kRespaldo);
    // "Recuperar datos" is a submenu rather than an action; both of its items use the restore
    // topic.
    auto *recuperar = menuSistema->addMenu(QStringLiteral("Recuperar datos"));
    recuperar->setObjectName(QStringLiteral("Recuperardatos1"));
    Agregaraexistentes1 = item(recuperar, QStringLiteral("Agregar a existentes"), "Agregaraexistentes1");
    comando(Agregaraexistentes1, &QAction::triggered, Agregaraexistentes1Click, temas::kRestauracion);
    Reemplazartodoslosexistentes1
        = item(recuperar, QStringLiteral("Reemplazar todos los existentes"), "Reemplazartodoslosexistentes1");
    comando(
        Reemplazartodoslosexistentes1, &QAction::triggered, Reemplazartodoslosexistentes1Click, temas::kRestauracion);
    menuSistema->addSeparator()->setObjectName(QStringLiteral("N1"));
    Vermanual1 = item(menuSistema, QStringLiteral("Ver manual"), "Vermanual1");
    // The manual and the about box need no help topic, so they go straight through Protegido to
    // their member handlers.
    connect(Vermanual1, &QAction::triggered, this, ui::Protegido(this, &TFMain::Vermanual1Click));
    Acercade1 = item(menuSistema, QStringLiteral("Acerca de"), "Acercade1");
    connect(Acercade1, &QAction::triggered, this, ui::Protegido(this, &TFMain::Acercade1Click));
    // The import area goes through comando like the menu items because Button3Click has the same
    // signature; the other three areas call members.
    comando(imgImportar, &ZonaClic::clicked, Button3Click, temas::kImportacion);
    connect(imgSistema, &ZonaClic::clicked, this, ui::Protegido(this, &TFMain::Button5Click));
    connect(imgNuevo, &ZonaClic::clicked, this, ui::Protegido(this, &TFMain::AdvSmoothButton1Click));
    connect(imgAnteriores, &ZonaClic::clicked, this, ui::Protegido(this, &TFMain::AdvSmoothButton4Click));

    FormResize();
}

TFMain::~TFMain()
{
    if (FMain == this)
        FMain = nullptr;
}

void TFMain::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    // A show event comes each time the window is shown again, so the flag limits FormShow to the
    // first one.
    if (!m_mostrada) {
        m_mostrada = true;
        FormShow();
    }
}

void TFMain::resizeEvent(QResizeEvent *evento)
{
    QWidget::resizeEvent(evento);
    FormResize();
}

void TFMain::FormShow()
{
    setWindowTitle(QStringLiteral("ZENA - Ombuverde :: Surcador 2"));
    const QString carpeta = m_carpeta.isEmpty() ? QCoreApplication::applicationDirPath() : m_carpeta;
    // The trailing slash lets file names be appended directly, as with surcador2.db below.
    store::setRutaAplicacion(QDir(carpeta).absolutePath() + QLatin1Char('/'));
    store::BorrarSobrantesDeImportacion(store::RutaAplicacion());
    // Any earlier connection is dropped before the file name changes.
    BDSurcador.desconectar();
    BDSurcador.setArchivo(store::RutaAplicacion() + QStringLiteral("surcador2.db"));
    try {
        Conectar(); // any other failure reaches the default handler; the window stays
    } catch (const store::BaseEnUso &e) {
        // Asked over the main window once it is on the screen, not before it.
        QTimer::singleShot(0, this, ui::Protegido([this, texto = e.texto()] { PreguntarPorBaseEnUso(texto); }));
    }
}

void TFMain::Conectar()
{
    BDSurcador.conectar();
    // Estado opens on the connection made just above; if either call throws, the lock below is
    // never taken.
    tabEstado.open();
    // Two copies changing one store would each act on rows the other has
    // deleted: the second one started only reads, through the same road as a
    // store the user may not write. Said once here; each change asked for
    // later is refused with its own word.
    if (m_bloqueo.tomar(BDSurcador.archivo()) == store::BloqueoDeCopia::Resultado::OtraCopia) {
        const QString archivo = QDir::toNativeSeparators(BDSurcador.archivo());
        BDSurcador.setSoloLectura(QStringLiteral("La base de datos \"%1\" está abierta en otra copia de Surcador, "
                                                 "la única que puede guardar cambios en ella mientras siga abierta")
                                      .arg(archivo));
        // Posting the box to the event loop lets it appear over a window already on the screen,
        // because Conectar first runs inside FormShow.
        QTimer::singleShot(0, this, [this, archivo] {
            ui::Dialogos::atencion(this,
                QStringLiteral("La base de datos \"%1\" ya está abierta en otra copia de Surcador.\n\n"
                               "En esta copia podrá consultar los análisis guardados, pero no agregar ni modificar "
                               "datos. Para hacer cambios, use la otra copia, o ciérrela y vuelva a abrir Surcador.")
                    .arg(archivo));
        });
        // Returning here means this copy tells only the other-copy warning, not the write-access
        // one as well.
        return;
    }
    // A shared install may let the user read the store but not write it.
    const QString motivo = BDSurcador.motivoSinEscritura();
    if (motivo.isEmpty())
        return;
    QTimer::singleShot(0, this, [this, motivo] {
        ui::Dialogos::atencion(this,
            QStringLiteral("Surcador puede leer la base de datos, pero no guardar cambios en ella.\n\n%1\n\n"
                           "Podrá consultar los análisis guardados, pero no agregar ni modificar datos.")
                .arg(ui::Dialogos::textoDeError(motivo)));
    });
}

void TFMain::PreguntarPorBaseEnUso(QString texto)
{
    // The store is not at fault: the user may close the other program and try
    // again, or leave.
    for (;;) {
        // Choosing "Salir" closes the window and ends the loop. A retry that finds the store still
        // held shows the new exception's text in the next round.
        if (!ui::Dialogos::reintentar(this, QStringLiteral("Atención"),
                texto
                    + QStringLiteral("\n\nCierre ese programa, o espere a que termine lo que está haciendo, y elija "
                                     "\"Reintentar\"; \"Salir\" cierra Surcador."))) {
            close();
            return;
        }
        try {
            // Any other exception from Conectar leaves the loop and reaches the Protegido wrapper
            // of the posted call.
            Conectar();
            return;
        } catch (const store::BaseEnUso &e) {
            texto = e.texto();
        }
    }
}

void TFMain::FormResize()
{
    // The picture's centre keeps the design proportion. At width 1028, izquierda = 512 - 512 = 0.
    // At 2056, izquierda = 1024 - 512 = 512, which puts the picture's centre at x 1024. At height
    // 1110, arriba = 600 - 300 = 300, so the centre sits at y 600 rather than at the window's
    // middle.
    const int izquierda = qRound(width() * 512.0 / kAnchoDisenio - fondo::kAncho / 2.0);
    const int arriba = qRound(height() * 300.0 / kAltoDisenio - fondo::kAlto / 2.0);
    image->move(izquierda, arriba);
    // This order must match kBotones: new, previous, import, system.
    ZonaClic *zonas[] = { imgNuevo, imgAnteriores, imgImportar, imgSistema };
    for (size_t i = 0; i < fondo::kBotones.size(); ++i)
        zonas[i]->move(izquierda + fondo::kBotones[i].left(), arriba + fondo::kBotones[i].top());
}

QPoint TFMain::posicionMenuSistema() const
{
    // imgSistema's position is in this window's coordinates, so its bottom-left corner is mapped
    // to the screen.
    return mapToGlobal(QPoint(imgSistema->x(), imgSistema->y() + imgSistema->height()));
}

void TFMain::Button5Click()
{
    menuSistema->popup(posicionMenuSistema());
}

void TFMain::AdvSmoothButton1Click()
{
    // The modal editor lives on the stack, so it is destroyed when exec() returns; meanwhile it
    // works on this window's connection and Estado.
    TFNuevoAnalisis editor(BDSurcador, tabEstado, this);
    editor.exec();
}

void TFMain::AdvSmoothButton4Click()
{
    TFABMAnalisis lista(BDSurcador, tabEstado, this);
    lista.exec();
}

void TFMain::Vermanual1Click()
{
    // Nothing happens while the manual window does not exist.
    if (FManual)
        FManual->Mostrar();
}

void TFMain::Acercade1Click()
{
    // Nothing happens while the about box does not exist.
    if (!frmAcercaDe)
        return;
    // The box is centred over the main window: the window's centre in screen coordinates minus the
    // box's own centre offset.
    frmAcercaDe->move(mapToGlobal(rect().center()) - frmAcercaDe->rect().center());
    frmAcercaDe->exec();
}
