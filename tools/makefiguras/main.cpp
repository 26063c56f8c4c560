// makefiguras BUILD_DIR OUTPUT_DIR
// Draws the pictures of the user manual: the program's own windows, made
// offscreen on a copy of the sample database that the build installs in
// BUILD_DIR (with its map files in BUILD_DIR/data), on which the example
// analysis of the manual is entered as a user would enter it. Each window is
// written as OUTPUT_DIR/<name>.png with a caption bar like the desktop's.
// The figures the manual quotes are written beside them (Datos.h): those of
// the example, computed by the program's own model or read off its windows,
// and the modifiers, water conditions and sowing dates of the data, so the
// text never disagrees with the charts or the data.
#include "Datos.h"
#include "analysis/core/Analisis.h"
#include "analysis/core/Escenarios.h"
#include "analysis/core/ReferenciasEscenario.h"
#include "analysis/ui/UABMAnalisis.h"
#include "analysis/ui/UEscenario.h"
#include "analysis/ui/UEscenarioNucleo.h"
#include "analysis/ui/UEscenarioPaisaje.h"
#include "analysis/ui/UNuevoAnalisis.h"
#include "analysis/ui/mapimg.h"
#include "app/Aplicacion.h"
#include "app/UAcercaDe.h"
#include "app/UMain.h"
#include "app/UManual.h"
#include "app/UProgreso.h"
#include "charts/core/Fertilizantes.h"
#include "charts/core/ModeloRespuesta.h"
#include "charts/ui/Chart.h"
#include "charts/ui/UABMFertilizante.h"
#include "charts/ui/UCalculadora.h"
#include "charts/ui/UGrafico.h"
#include "charts/ui/UGraficoAmpliado.h"
#include "charts/ui/UGraficoAmpliadoAnalisis.h"
#include "charts/ui/UNDispReferencia.h"
#include "store/Consulta.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Estado.h"
#include "ui/Dialogos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

QDir gSalida;

// The client area of a window under a plain caption bar with its title, so
// that the reader knows the window by what the desktop shows of it.
QImage Enmarcar(const QImage &cliente, const QString &titulo)
{
    constexpr int kAltoBarra = 26;
    QImage imagen(cliente.width() + 2, cliente.height() + kAltoBarra + 1, QImage::Format_RGB32);
    imagen.fill(QColor(0x5A, 0x6E, 0x82));
    QPainter p(&imagen);
    p.drawImage(1, kAltoBarra, cliente);
    QFont fuente(QStringLiteral("DejaVu Sans"));
    fuente.setPixelSize(13);
    fuente.setBold(true);
    p.setFont(fuente);
    p.setPen(Qt::white);
    p.drawText(QRect(10, 0, imagen.width() - 20, kAltoBarra), Qt::AlignVCenter | Qt::AlignLeft, titulo);
    return imagen;
}

void Esperar()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

void Guardar(const QImage &imagen, const QString &nombre)
{
    const QString archivo = gSalida.filePath(nombre + QStringLiteral(".png"));
    if (!imagen.save(archivo))
        throw std::runtime_error("cannot write " + archivo.toStdString());
}

// A window as the user sees it, with its caption bar.
void Fotografiar(QWidget *ventana, const QString &nombre)
{
    Esperar();
    Guardar(Enmarcar(ventana->grab().toImage(), ventana->windowTitle()), nombre);
}

// What went wrong inside an event handler, where nothing may be thrown.
QStringList gProblemas;

// A modal window that the program's own handler opens: the picture is taken
// once it is up, then it is closed and the handler goes on as after a cancel.
void FotografiarModal(
    const QString &nombre, const std::function<void()> &abrir, const std::function<void(QWidget *)> &preparar = {})
{
    struct Estado {
        bool vigente = true;
        bool tomada = false;
    };
    auto estado = std::make_shared<Estado>();
    QTimer::singleShot(0, [estado, nombre, preparar] {
        QWidget *ventana = QApplication::activeModalWidget();
        if (!estado->vigente || !ventana)
            return;
        try {
            if (preparar)
                preparar(ventana);
            Fotografiar(ventana, nombre);
            estado->tomada = true;
        } catch (const std::exception &e) {
            gProblemas.append(QString::fromLocal8Bit(e.what()));
        }
        ventana->close();
    });
    abrir();
    estado->vigente = false;
    if (!estado->tomada)
        throw std::runtime_error("no picture of the window " + nombre.toStdString());
}

// --- the example of the manual ----------------------------------------------------

using figuras::kEscenarios;

// The analysis and its scenarios as the chapter of the example enters them,
// each with the first sowing date the dialog lists for its series.
int CargarEjemplo(store::Database &db, figuras::Valores &valores)
{
    const int analisis = analisis::InsertarAnalisis(db, figuras::kNombreAnalisis,
        QStringLiteral("Trigo 2026, antecesor soja.\nComparación de tres posiciones del lote."));
    const auto nucleo = analisis::BuscarNucleo(db, figuras::kNucleoPergamino);
    if (!nucleo)
        throw std::runtime_error("the sample database has no Pergamino nucleus");
    for (const figuras::EscenarioEjemplo &e : kEscenarios) {
        analisis::Escenario escenario;
        escenario.analisisId = analisis;
        escenario.nombre = QString::fromUtf8(e.nombre);
        escenario.nucleoId = figuras::kNucleoPergamino;
        escenario.serieCodigo = e.serie;
        escenario.toposecuenciaId = e.toposecuencia;
        escenario.posicionEnTopo = e.posicion;
        escenario.cultivarId = figuras::kCultivarChaja;
        escenario.condicionHidrica = figuras::kModeradamenteHumedo;
        store::Consulta serie(db);
        analisis::AbrirHorizontes(serie, e.serie);
        const QStringList fechas
            = analisis::FechasDeSiembra(db, serie.asString(QStringLiteral("SerieNombre")), nucleo->nombre);
        if (fechas.size() <= figuras::kFechaEjemplo)
            throw std::runtime_error("the example's series lists no sowing date");
        escenario.fechaSiembra = fechas[figuras::kFechaEjemplo];
        valores.poner(QStringLiteral("fecha"), escenario.fechaSiembra);
        analisis::InsertarEscenario(db, escenario);
    }
    return analisis;
}

// The point of a map's shape: the centre of its bounding box, in the map's pixels.
QPoint CentroDe(TMapImage *mapa, const QString &descripcion)
{
    for (int y = 0; y < mapa->height(); y += 4)
        for (int x = 0; x < mapa->width(); x += 4) {
            QCursor::setPos(mapa->mapToGlobal(QPoint(x, y)));
            const int hit = mapa->GetMapAtCursorPos();
            if (hit >= 0 && mapa->GetDescription(hit) == descripcion)
                return { x, y };
        }
    return {};
}

void Dibujar(const QString &carpeta)
{
    store::Database db;
    db.setArchivo(carpeta + QStringLiteral("surcador2.db"));
    db.conectar();
    store::Estado estado(db);
    estado.open();
    figuras::Valores valores;
    const int analisis = CargarEjemplo(db, valores);
    estado.setAnalisisId(analisis);

    // The main window and its system menu.
    {
        TFMain principal(carpeta);
        principal.resize(1028, 555);
        principal.show();
        Fotografiar(&principal, QStringLiteral("principal"));
        principal.menuSistema->adjustSize();
        Guardar(principal.menuSistema->grab().toImage(), QStringLiteral("menu-sistema"));
    }
    store::setRutaAplicacion(carpeta);

    // The list of analyses and the analysis editor.
    {
        TFABMAnalisis lista(db, estado);
        lista.show();
        Fotografiar(&lista, QStringLiteral("lista"));
    }
    {
        TFNuevoAnalisis editor(db, estado);
        const analisis::DatosAnalisis datos = analisis::LeerAnalisis(db, analisis);
        editor.EditarAnalisis(analisis, datos.nombre, datos.observaciones);
        editor.show();
        Fotografiar(&editor, QStringLiteral("editor"));
    }

    // The scenario dialog on the first scenario, and the two maps.
    store::Consulta escenarios(db);
    analisis::AbrirEscenariosDeAnalisis(escenarios, analisis);
    escenarios.first();
    const analisis::Escenario primero = analisis::EscenarioDeFila(escenarios);
    {
        TFEscenario dialogo(db, estado);
        dialogo.PrepararModificacion(primero);
        dialogo.show();
        Fotografiar(&dialogo, QStringLiteral("escenario"));

        TFEscenarioNucleo region(db, estado, &dialogo);
        region.show();
        Esperar();
        // The pointer over a nucleus shows its name and its thumbnail.
        const QPoint sobre = CentroDe(region.imgMapa, QStringLiteral("Pergamino"));
        QCursor::setPos(region.imgMapa->mapToGlobal(sobre));
        region.imgMapaMouseMove();
        Fotografiar(&region, QStringLiteral("mapa-region"));
        region.hide();

        TFEscenarioPaisaje paisaje(db, estado, &dialogo);
        paisaje.NucleoID = primero.nucleoId;
        paisaje.SerieCodigo = primero.serieCodigo;
        paisaje.ToposecuenciaID = primero.toposecuenciaId;
        paisaje.PosicionEnTopo = primero.posicionEnTopo;
        const auto nucleo = analisis::BuscarNucleo(db, primero.nucleoId);
        paisaje.CargarNucleo(nucleo->nombre, nucleo->img350);
        paisaje.CargarUnidad(primero.toposecuenciaId);
        paisaje.show();
        Fotografiar(&paisaje, QStringLiteral("mapa-nucleo"));
    }

    // The chart window, as the steps of the example leave it: the curves
    // switched on, the fertiliser picked, its cost typed and Enter pressed
    // (which checks "Graficar" with the sliders of a new analysis), the price
    // as it is, the reference nitrogen typed and Enter pressed, and the
    // margin of the first scenario.
    auto *grafico = new TFGrafico(db, estado);
    FGrafico = grafico;
    grafico->dbComboAnalisis->setKeyValue(analisis);
    grafico->showMaximized();
    Esperar();
    for (int fila = 0; fila < int(std::size(kEscenarios)); ++fila)
        for (int columna : { TFGrafico::colP80, TFGrafico::colProm, TFGrafico::colP20 })
            grafico->ClicEnCelda(fila, columna);
    grafico->CBFertilizantes->setCurrentIndex(grafico->CBFertilizantes->findText(figuras::kFertilizante));
    grafico->CBFertilizantesClick();
    grafico->CBFertilizantesChange();
    grafico->ECostoFert->setFocus();
    grafico->ECostoFert->setText(charts::NumeroGeneral(*figuras::Urea(db).costo));
    grafico->ECostoFertKeyPress();
    grafico->ENDispRef->setFocus();
    grafico->ENDispRef->setText(QString::number(figuras::kNReferencia));
    grafico->ENDispRefKeyPress();
    grafico->ClicEnCelda(0, TFGrafico::colMargen);
    if (!grafico->chkarea->isChecked())
        throw std::runtime_error("a cost typed with Enter no longer checks \"Graficar\": the example says it does");
    Esperar();
    const QImage ventana = grafico->grab().toImage();
    Guardar(Enmarcar(ventana, grafico->windowTitle()), QStringLiteral("grafico"));
    // Its economic chart and inputs at the size of the screen, where the
    // reader reads the numbers.
    const QRect economico(grafico->Grafico2->mapTo(grafico, QPoint(0, 0)), grafico->Grafico2->size());
    const QRect entradas(grafico->sPanel1->mapTo(grafico, QPoint(0, 0)), grafico->sPanel1->size());
    Guardar(ventana.copy(economico.united(entradas)), QStringLiteral("grafico-detalle"));

    // The first scenario alone, with its increment and its margin, and the
    // areas put aside: the charts that the chapter on reading them explains.
    for (int fila = 1; fila < int(std::size(kEscenarios)); ++fila)
        for (int columna : { TFGrafico::colP80, TFGrafico::colProm, TFGrafico::colP20 })
            grafico->ClicEnCelda(fila, columna);
    grafico->ClicEnCelda(0, TFGrafico::colIncremento);
    grafico->chkarea->setChecked(false);
    grafico->chkareaClick();
    Esperar();
    Guardar(grafico->Grafico->toImage(), QStringLiteral("grafico-rendimiento"));
    Guardar(grafico->Grafico2->toImage(), QStringLiteral("grafico-economico"));

    // The sensitivity view on its average curve: price and cost 20 % up and
    // down (a minimum slider's percentage is counted from its far end).
    for (int columna : { TFGrafico::colP80, TFGrafico::colP20, TFGrafico::colIncremento, TFGrafico::colMargen })
        grafico->ClicEnCelda(0, columna);
    grafico->chkarea->setChecked(true);
    grafico->chkareaClick();
    const int porcentaje = qRound(figuras::kSensibilidad * 100);
    grafico->rxSMax1->setValue(porcentaje);
    grafico->rxSMin1->setValue(100 - porcentaje);
    grafico->rxSMax2->setValue(porcentaje);
    grafico->rxSMin2->setValue(100 - porcentaje);
    Esperar();
    Guardar(grafico->Grafico2->toImage(), QStringLiteral("grafico-sensibilidad"));
    Guardar(grafico->sPanel1->grab().toImage(), QStringLiteral("panel-sensibilidad"));

    // The dialogs the chart window opens.
    FotografiarModal(QStringLiteral("ejes"), [grafico] { grafico->btnAjustesEjesClick(); });
    FotografiarModal(QStringLiteral("titulos"), [grafico] { grafico->btnCamibarTituloClick(); });
    FotografiarModal(
        QStringLiteral("ndisp"), [grafico] { grafico->Button2Click(); },
        [&valores](QWidget *w) {
            auto *calculo = qobject_cast<TFNDispReferencia *>(w);
            if (!calculo)
                throw std::runtime_error("the reference nitrogen's button opened another window");
            // The nitrate of the top layer proposes the two below it; the
            // user then types what was measured there.
            calculo->Nitratos0020->setText(QStringLiteral("28"));
            valores.poner(QStringLiteral("nitratos_0020"), calculo->Nitratos0020->text());
            valores.poner(QStringLiteral("nitratos_2040_propuesto"), calculo->Nitratos2040->text());
            valores.poner(QStringLiteral("nitratos_4060_propuesto"), calculo->Nitratos4060->text());
            valores.poner(QStringLiteral("n_mineral_0020"), calculo->N0020->text());
            calculo->Nitratos2040->setText(QStringLiteral("16"));
            calculo->Nitratos4060->setText(QStringLiteral("9"));
            valores.poner(QStringLiteral("nitratos_2040"), calculo->Nitratos2040->text());
            valores.poner(QStringLiteral("nitratos_4060"), calculo->Nitratos4060->text());
            valores.poner(QStringLiteral("n_en_suelo"), calculo->NEnSuelo->text());
            valores.poner(QStringLiteral("densidad"), calculo->Densidad0020->text());
        });
    FotografiarModal(
        QStringLiteral("ampliado"), [grafico] { grafico->Grafico2Click(); },
        [&valores](QWidget *) {
            // The pointer on a curve at 100 kg/ha shows the hover note.
            charts::Chart *g = frmGraficoAnalisis->graficoAnalisis;
            frmGraficoAnalisis->resize(1000, 640);
            Esperar();
            charts::LineSeries *serie = nullptr;
            for (charts::LineSeries *s : g->seriesList())
                if (s->active() && s->tag() == 2) { // the first scenario's average curve
                    serie = s;
                    break;
                }
            if (!serie)
                throw std::runtime_error("the enlarged economic chart shows no average curve");
            for (const QPointF &punto : serie->points())
                if (punto.x() == 100) {
                    frmGraficoAnalisis->ManejadorEntraSerie2(serie);
                    Q_EMIT g->mouseMoved(QPoint(
                        int(g->bottomAxis().calcPosValue(punto.x())), int(g->leftAxis().calcPosValue(punto.y()))));
                    valores.poner(QStringLiteral("nota_n"), QString::number(punto.x()));
                    valores.poner(QStringLiteral("nota_im_exacto"), figuras::Numero(punto.y(), 2));
                }
            // What the note says of the marginal income, as the reader sees it.
            const QString prefijo = QStringLiteral("Ing. Costo Marginal: ");
            for (const QString &linea : frmGraficoAnalisis->labhint->toPlainText().split(QLatin1Char('\n')))
                if (linea.startsWith(prefijo))
                    valores.poner(QStringLiteral("nota_im"), linea.mid(prefijo.size()));
            if (!frmGraficoAnalisis->labhint->isVisible() || valores.valor(QStringLiteral("nota_im")).isEmpty())
                throw std::runtime_error("the hover note of the enlarged chart did not show");
            // The note and the curve under it at the size of the screen.
            Esperar();
            const QImage ventana = frmGraficoAnalisis->grab().toImage();
            const QRect nota(frmGraficoAnalisis->labhint->mapTo(frmGraficoAnalisis, QPoint(0, 0)),
                frmGraficoAnalisis->labhint->size());
            Guardar(ventana.copy(nota.adjusted(-180, -60, 60, 60).intersected(ventana.rect())),
                QStringLiteral("ampliado-nota"));
        });
    FotografiarModal(QStringLiteral("calculadora"), [grafico] { grafico->btnCalculadoraClick(); });
    FotografiarModal(
        QStringLiteral("informe"), [grafico] { grafico->btnInformeClick(); }, [](QWidget *w) { w->resize(900, 760); });
    FrmCalculadora->hide();
    grafico->close();
    FGrafico = nullptr;
    delete grafico;

    // The fertiliser catalogue.
    {
        TfrmFertilizante catalogo(db);
        catalogo.show();
        Fotografiar(&catalogo, QStringLiteral("fertilizantes"));
    }

    // The import's progress window and the about box.
    {
        TFProgreso progreso;
        progreso.barra->setValue(progreso.barra->maximum() * 2 / 5);
        progreso.show();
        Fotografiar(&progreso, QStringLiteral("progreso"));
    }
    {
        frmAcercaDe->show();
        Esperar();
        Guardar(frmAcercaDe->grab().toImage(), QStringLiteral("acerca"));
        frmAcercaDe->hide();
    }

    // The manual viewer, on a page like the manual's first: the manual itself
    // is typeset after the pictures.
    {
        QDir(carpeta).mkpath(QStringLiteral("Ayuda"));
        QPdfWriter pdf(carpeta + QStringLiteral("Ayuda/MANUAL SURCADOR.pdf"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        QTextDocument portada;
        portada.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 11));
        portada.setMarkdown(QStringLiteral(
            "# Surcador 2: manual de uso\n\nSurcador ayuda al asesor agronómico a decidir la dosis de nitrógeno del "
            "trigo. Para cada situación de un lote muestra cómo responde el rendimiento al nitrógeno disponible en el "
            "suelo y hasta qué dosis conviene fertilizar con el precio del grano y el costo del fertilizante de "
            "hoy.\n"));
        portada.print(&pdf);
        TFManual visor;
        visor.Mostrar();
        // The viewer renders its pages in the background.
        QEventLoop espera;
        QTimer::singleShot(1500, &espera, &QEventLoop::quit);
        espera.exec();
        Fotografiar(&visor, QStringLiteral("visor"));
    }

    figuras::EscribirResultados(db, estado, analisis, valores, gSalida);
    figuras::EscribirModificadores(db, valores, gSalida);
    figuras::EscribirCondicionesYFechas(db, valores);
    valores.escribir(gSalida);
}

} // namespace

int main(int argc, char *argv[])
{
    // The windows are laid out on a screen of a common laptop's size.
    if (argc == 3) {
        const QByteArray pantalla = QByteArray(argv[2]) + "/pantalla.json";
        QDir().mkpath(QString::fromLocal8Bit(argv[2]));
        QFile config(QString::fromLocal8Bit(pantalla));
        if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        config.write(R"({"screens": [{"name": "Pantalla", "x": 0, "y": 0, "width": 1280, "height": 800,
                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        config.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + pantalla);
    }
    // The same pictures on every build machine: the text shaper takes its
    // default language from the locale (under es_AR it joins "fi").
    qputenv("LC_ALL", "C.UTF-8");
    Aplicacion app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: makefiguras BUILD_DIR OUTPUT_DIR\n");
        return 2;
    }
    // The pictures show the program's numbers, which the application object
    // has set whatever the build machine's locale, in a font every build
    // machine has.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));

    const QDir construccion(args[1]);
    gSalida = QDir(args[2]);
    gSalida.mkpath(QStringLiteral("."));
    // Only this run's pictures: the manual shows every picture it finds here.
    for (const QString &vieja : gSalida.entryList({ QStringLiteral("*.png") }, QDir::Files))
        gSalida.remove(vieja);

    // The example is entered on a copy; the installed database stays as built.
    QTemporaryDir temporal;
    const QString carpeta = temporal.path() + QLatin1Char('/');
    if (!QFile::copy(construccion.filePath(QStringLiteral("surcador2.db")), carpeta + QStringLiteral("surcador2.db"))
        || !QFile::link(construccion.absoluteFilePath(QStringLiteral("data")), carpeta + QStringLiteral("data"))) {
        std::fprintf(stderr, "makefiguras: cannot prepare %s\n", qPrintable(carpeta));
        return 1;
    }
    store::setRutaAplicacion(carpeta);

    frmGraficoAmpliado = new TfrmGraficoAmpliado;
    frmGraficoAnalisis = new TfrmGraficoAnalisis;
    frmAcercaDe = new TfrmAcercaDe;
    FrmCalculadora = new TFrmCalculadora;
    // No message may come up while the pictures are made: it would be a fault
    // of the example, and nobody is there to answer it.
    ui::Dialogos::setRespondedor([](const ui::Pedido &pedido) {
        gProblemas.append(QStringLiteral("message: ") + pedido.texto);
        ui::Respuesta respuesta;
        respuesta.boton = pedido.botones.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
        return respuesta;
    });
    int resultado = 0;
    try {
        Dibujar(carpeta);
    } catch (const store::ErrorBD &e) {
        std::fprintf(stderr, "makefiguras: %s\n", qPrintable(e.texto()));
        resultado = 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "makefiguras: %s\n", e.what());
        resultado = 1;
    }
    for (const QString &problema : gProblemas) {
        std::fprintf(stderr, "makefiguras: %s\n", qPrintable(problema));
        resultado = 1;
    }
    delete FrmCalculadora;
    delete frmAcercaDe;
    delete frmGraficoAnalisis;
    delete frmGraficoAmpliado;
    return resultado;
}
