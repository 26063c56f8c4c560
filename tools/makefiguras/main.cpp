// makefiguras BUILD_DIR OUTPUT_DIR
// Draws the pictures of the user manual: the program's own windows, made
// offscreen on a copy of the sample database that the build installs in
// BUILD_DIR (with its map files in BUILD_DIR/data), on which the example
// analysis of the manual is entered as a user would enter it. Each window is
// written as OUTPUT_DIR/<name>.png with a caption bar like the desktop's.
// OUTPUT_DIR/ejemplo.md receives the figures of the example that the manual
// quotes (optimum nitrogen and margin of each scenario), computed by the
// program's own model, so the text never disagrees with the charts.
#include "analysis/core/Analisis.h"
#include "analysis/core/Escenarios.h"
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

struct EscenarioEjemplo {
    const char *nombre;
    int toposecuencia;
    int posicion;
    int serie;
};

// One landscape unit of the Pergamino nucleus, three positions of its profile
// and their soils: the road a user follows in the chapter of the example.
constexpr int kNucleoPergamino = 1;
constexpr int kCultivarChaja = 2;
constexpr int kModeradamenteHumedo = 2;
const EscenarioEjemplo kEscenarios[] = {
    { "Loma - Pergamino", 11, 0, 1 },
    { "Pendiente - Ramallo", 11, 2, 4 },
    { "Bajo - Cañada Seca", 11, 3, 7 },
};
const QString kNombreAnalisis = QStringLiteral("Lote 7 - La Esperanza");
const QString kFertilizante = QStringLiteral("Urea");
constexpr double kNReferencia = 60;
constexpr double kSensibilidad = 0.2; // the sliders' 20 % of the pictures

int CargarEjemplo(store::Database &db)
{
    const int analisis = analisis::InsertarAnalisis(
        db, kNombreAnalisis, QStringLiteral("Trigo 2026, antecesor soja.\nComparación de tres posiciones del lote."));
    for (const EscenarioEjemplo &e : kEscenarios) {
        analisis::Escenario escenario;
        escenario.analisisId = analisis;
        escenario.nombre = QString::fromUtf8(e.nombre);
        escenario.nucleoId = kNucleoPergamino;
        escenario.serieCodigo = e.serie;
        escenario.toposecuenciaId = e.toposecuencia;
        escenario.posicionEnTopo = e.posicion;
        escenario.cultivarId = kCultivarChaja;
        escenario.condicionHidrica = kModeradamenteHumedo;
        escenario.fechaSiembra = QStringLiteral("Temprana");
        analisis::InsertarEscenario(db, escenario);
    }
    return analisis;
}

QString Numero(double valor, int decimales)
{
    return QLocale().toString(valor, 'f', decimales);
}

// The crossing of a curve's marginal income with the cost line, as the
// economic chart shows it: the first whole kg/ha at which the income falls
// to the cost, inside the range the charts draw.
std::optional<int> Optimo(double m, const charts::FilaCurva &c, double precio, double costoNKg)
{
    for (int x = charts::kNMinimoKgHa; x <= charts::kNMaximoKgHa; ++x)
        if (charts::IngresoMarginal(m, c.valorB, c.valorC, x, precio) <= costoNKg)
            return x;
    return std::nullopt;
}

charts::Fertilizante Urea(store::Database &db)
{
    for (const charts::Fertilizante &f : charts::ListarFertilizantes(db))
        if (f.nombre == kFertilizante && f.costo)
            return f;
    throw std::runtime_error("the sample database has no priced urea");
}

double CostoUrea(store::Database &db)
{
    return *Urea(db).costo;
}

// The table of the example (ejemplo.md): for each scenario and curve, the
// optimum, the yield there and the margin against the reference; and the same
// figures by name (ejemplo-valores.txt, "name=value" a line) for the text.
void EscribirResultados(store::Database &db, store::Estado &estado, int analisis)
{
    const double precio = estado.precioTrigo();
    const charts::Fertilizante urea = Urea(db);
    const double costo = *urea.costo;
    const double porcentajeN = urea.porcentajeNitrogeno.value_or(0);
    const double costoNTn = *charts::CostoNTn(costo, urea.porcentajeNitrogeno);
    const double costoNKg = *charts::CostoNKg(costo, urea.porcentajeNitrogeno);

    QMap<QString, QString> valores;
    valores[QStringLiteral("analisis")] = kNombreAnalisis;
    valores[QStringLiteral("fertilizante")] = urea.nombre;
    valores[QStringLiteral("costo_fertilizante")] = Numero(costo, 0);
    valores[QStringLiteral("porcentaje_n")] = Numero(porcentajeN, 0);
    valores[QStringLiteral("costo_n_kg")] = Numero(costoNKg, 2);
    valores[QStringLiteral("precio")] = Numero(precio, 0);
    valores[QStringLiteral("n_referencia")] = Numero(kNReferencia, 0);
    // Kilograms of grain that pay for one kilogram of nitrogen.
    valores[QStringLiteral("relacion_precios")] = Numero(costoNKg / charts::PorTnAPorKg(precio), 1);

    QString texto;
    texto += QStringLiteral("| Escenario | Curva | N óptimo (kg/ha) | Rinde en el óptimo (kg/ha) | "
                            "Margen (u$s/ha) |\n|---|---|---|---|---|\n");
    store::Consulta escenarios(db);
    analisis::AbrirEscenariosDeAnalisis(escenarios, analisis);
    int numero = 0;
    for (escenarios.first(); !escenarios.eof(); escenarios.next()) {
        const analisis::Escenario e = analisis::EscenarioDeFila(escenarios);
        const QString prefijo = QStringLiteral("e%1_").arg(++numero);
        valores[prefijo + QStringLiteral("nombre")] = e.nombre;
        charts::ClaveCurvas clave;
        clave.condicionHidrica = e.condicionHidrica;
        clave.fechaSiembra = e.fechaSiembra;
        clave.nucleoId = e.nucleoId;
        clave.cultivarId = e.cultivarId.value_or(0);
        clave.serieCodigo = e.serieCodigo;
        const double m = charts::ObtenerModificadores(db, e.id).modificador();
        QList<charts::FilaCurva> curvas = charts::ObtenerCurvas(db, clave);
        if (curvas.size() != 3)
            throw std::runtime_error("the example's scenario " + e.nombre.toStdString() + " lacks its three curves");
        // The order in which the grid shows the switches.
        const QStringList orden { charts::kCurvaP80, charts::kCurvaProm, charts::kCurvaP20 };
        std::sort(curvas.begin(), curvas.end(), [&orden](const charts::FilaCurva &a, const charts::FilaCurva &b) {
            return orden.indexOf(a.curva) < orden.indexOf(b.curva);
        });
        for (const charts::FilaCurva &c : curvas) {
            const std::optional<int> x = Optimo(m, c, precio, costoNKg);
            if (!x)
                throw std::runtime_error("an optimum of the example lies outside the charts");
            const QString curva = c.curva == charts::kCurvaProm ? QStringLiteral("Promedio") : c.curva;
            const QString rinde = Numero(charts::ValorRendimiento(m, c.valorA, c.valorB, c.valorC, *x), 0);
            const QString margen = Numero(
                charts::MargenReferencia(m, c.valorA, c.valorB, c.valorC, *x, precio, costoNTn, kNReferencia).value(),
                0);
            texto += QStringLiteral("| %1 | %2 | %3 | %4 | %5 |\n")
                         .arg(e.nombre, curva, QString::number(*x), rinde, margen);
            const QString clave
                = prefijo + (c.curva == charts::kCurvaProm ? QStringLiteral("prom") : c.curva.toLower());
            valores[clave + QStringLiteral("_optimo")] = QString::number(*x);
            valores[clave + QStringLiteral("_rinde")] = rinde;
            valores[clave + QStringLiteral("_margen")] = margen;
            // The fertilisation on top of the reference, in N and in product.
            const double dosis = *x - kNReferencia;
            valores[clave + QStringLiteral("_dosis")] = Numero(dosis, 0);
            valores[clave + QStringLiteral("_producto")] = Numero(dosis / charts::PorcentajeAFraccion(porcentajeN), 0);
            // The range of optima that the sensitivity view shows with the
            // price and the cost 20 % up and down.
            const std::optional<int> menor = Optimo(m, c, precio * (1 - kSensibilidad), costoNKg * (1 + kSensibilidad));
            const std::optional<int> mayor = Optimo(m, c, precio * (1 + kSensibilidad), costoNKg * (1 - kSensibilidad));
            valores[clave + QStringLiteral("_sens_min")] = menor ? QString::number(*menor) : QStringLiteral("40");
            valores[clave + QStringLiteral("_sens_max")] = mayor ? QString::number(*mayor) : QStringLiteral("190");
        }
    }

    QFile tabla(gSalida.filePath(QStringLiteral("ejemplo.md")));
    QFile lista(gSalida.filePath(QStringLiteral("ejemplo-valores.txt")));
    if (!tabla.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || !lista.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the figures of the example");
    tabla.write(texto.toUtf8());
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        lista.write((it.key() + QLatin1Char('=') + it.value() + QLatin1Char('\n')).toUtf8());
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
    const int analisis = CargarEjemplo(db);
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

    // The chart window, as the user leaves it after choosing the fertiliser
    // and typing the reference nitrogen.
    auto *grafico = new TFGrafico(db, estado);
    FGrafico = grafico;
    grafico->dbComboAnalisis->setKeyValue(analisis);
    grafico->showMaximized();
    Esperar();
    grafico->CBFertilizantes->setCurrentIndex(grafico->CBFertilizantes->findText(kFertilizante));
    grafico->CBFertilizantesClick();
    grafico->CBFertilizantesChange();
    // The pick stores the fertiliser; its cost is stored when typed.
    grafico->ECostoFert->setText(charts::NumeroGeneral(CostoUrea(db)));
    grafico->ECostoFertExit();
    grafico->ENDispRef->setText(QString::number(kNReferencia));
    grafico->EdtMargenExit();
    // Every curve of every scenario, and the margin of the first one on the
    // economic chart's right axis.
    for (int fila = 0; fila < int(std::size(kEscenarios)); ++fila)
        for (int columna : { TFGrafico::colP80, TFGrafico::colProm, TFGrafico::colP20 })
            grafico->ClicEnCelda(fila, columna);
    grafico->ClicEnCelda(0, TFGrafico::colMargen);
    grafico->ClicEnCelda(0, TFGrafico::colNombre);
    if (grafico->chkarea->isChecked()) {
        grafico->chkarea->setChecked(false);
        grafico->chkareaClick();
    }
    Esperar();
    Fotografiar(grafico, QStringLiteral("grafico"));

    // The first scenario alone, with its increment and its margin: the
    // charts that the chapter on reading them explains.
    for (int fila = 1; fila < int(std::size(kEscenarios)); ++fila)
        for (int columna : { TFGrafico::colP80, TFGrafico::colProm, TFGrafico::colP20 })
            grafico->ClicEnCelda(fila, columna);
    grafico->ClicEnCelda(0, TFGrafico::colIncremento);
    Esperar();
    Guardar(grafico->Grafico->toImage(), QStringLiteral("grafico-rendimiento"));
    Guardar(grafico->Grafico2->toImage(), QStringLiteral("grafico-economico"));

    // The sensitivity view on its average curve: price and cost 20 % up and
    // down (a minimum slider's percentage is counted from its far end).
    for (int columna : { TFGrafico::colP80, TFGrafico::colP20, TFGrafico::colIncremento, TFGrafico::colMargen })
        grafico->ClicEnCelda(0, columna);
    grafico->chkarea->setChecked(true);
    grafico->chkareaClick();
    const int porcentaje = qRound(kSensibilidad * 100);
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
        [](QWidget *w) {
            auto *calculo = qobject_cast<TFNDispReferencia *>(w);
            if (!calculo)
                return;
            calculo->Nitratos0020->setValue(28);
            calculo->Nitratos0020Change();
            calculo->Nitratos2040->setValue(16);
            calculo->Nitratos2040Change();
            calculo->Nitratos4060->setValue(9);
            calculo->Nitratos4060Change();
        });
    FotografiarModal(
        QStringLiteral("ampliado"), [grafico] { grafico->Grafico2Click(); },
        [](QWidget *) {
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
                return;
            for (const QPointF &punto : serie->points())
                if (punto.x() == 100) {
                    frmGraficoAnalisis->ManejadorEntraSerie2(serie);
                    Q_EMIT g->mouseMoved(QPoint(
                        int(g->bottomAxis().calcPosValue(punto.x())), int(g->leftAxis().calcPosValue(punto.y()))));
                }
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

    EscribirResultados(db, estado, analisis);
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
