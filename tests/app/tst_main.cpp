#include "Fixture.h"
#include "OtroPrograma.h"
#include "Respondedor.h"
#include "SinEscritura.h"
#include "app/Aplicacion.h"
#include "app/Fondo.h"
#include "app/UMain.h"
#include "app/ZonaClic.h"
#include "store/Consulta.h"
#include "store/Error.h"

#include <QLabel>
#include <QMenu>
#include <QtTest>
#include <optional>

class TstMain : public QObject {
    Q_OBJECT

private slots:
    void arrancaYConecta();
    void arrancaSinBase();
    void arrancaConBaseDeSoloLectura_data();
    void arrancaConBaseDeSoloLectura();
    void arrancaConBaseEnUso();
    void saleConBaseEnUso();
    void arrancaConArchivoAjeno();
    void segundaCopiaSoloLee();
    void zonasSobreLosBotonesDibujados_data();
    void zonasSobreLosBotonesDibujados();
    void importarNucleosPorSuZona();
    void menuDebajoDelBotonSistema();
    void menuSistemaEnSuOrden();
    void textoDeError_data();
    void textoDeError();
    void errorEnUnManejadorSeMuestraYSigue();
};

void TstMain::arrancaYConecta()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra);
    Respondedor respondedor;
    TFMain ventana(base.carpeta());
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    QCOMPARE(ventana.windowTitle(), QStringLiteral("ZENA - Ombuverde :: Surcador 2"));
    QCOMPARE(store::RutaAplicacion(), QDir(base.carpeta()).absolutePath() + QLatin1Char('/'));
    QVERIFY(ventana.BDSurcador.conectado());
    QVERIFY(ventana.tabEstado.isOpen());
    QVERIFY(respondedor.pedidos().isEmpty());
}

void TstMain::arrancaSinBase()
{
    QTemporaryDir vacia;
    Respondedor respondedor;
    TFMain ventana(vacia.path());
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    QCOMPARE(respondedor.pedidos().size(), 1);
    const ui::Pedido &aviso = respondedor.pedidos().first();
    QCOMPARE(aviso.titulo, QStringLiteral("Surcador"));
    QCOMPARE(aviso.icono, QMessageBox::Critical);
    QVERIFY2(aviso.texto.contains(QStringLiteral("surcador2.db")), qPrintable(aviso.texto));
    QVERIFY(ventana.isVisible());
    QVERIFY(!ventana.tabEstado.isOpen());
    QVERIFY(!QFile::exists(vacia.filePath(QStringLiteral("surcador2.db"))));
    // Every later use of the store says so instead of crashing.
    QVERIFY_THROWS_EXCEPTION(store::ErrorBD, ventana.tabEstado.analisisId());
    QVERIFY_THROWS_EXCEPTION(store::ErrorBD, ventana.BDSurcador.EjecutarConsulta(QStringLiteral("SELECT 1")));
}

void TstMain::arrancaConBaseDeSoloLectura_data()
{
    QTest::addColumn<int>("modo"); // -1: the header; else CarpetaSinEscritura::Modo
    // The file's header allows reading only: a write fails for anyone.
    QTest::newRow("cabecera de sólo lectura") << -1;
    // A shared install, as an ordinary user: the file, or only its folder.
    QTest::newRow("archivo de sólo lectura") << int(CarpetaSinEscritura::Modo::Archivo);
    QTest::newRow("carpeta de sólo lectura") << int(CarpetaSinEscritura::Modo::Carpeta);
}

void TstMain::arrancaConBaseDeSoloLectura()
{
    QFETCH(int, modo);
    std::optional<BaseDePrueba> base;
    std::optional<CarpetaSinEscritura> sinEscritura;
    QString carpeta;
    QString archivo;
    if (modo < 0) {
        base.emplace(BaseDePrueba::Contenido::Muestra);
        SoloLecturaEnLaCabecera(*base);
        base->estado.close();
        base->db.desconectar();
        carpeta = base->carpeta();
        archivo = base->archivo();
    } else {
        sinEscritura.emplace(BaseInstalada(), CarpetaSinEscritura::Modo(modo));
        if (sinEscritura->comoOtroUsuario())
            return;
        carpeta = sinEscritura->carpeta();
        archivo = sinEscritura->archivo();
    }
    const QByteArray antes = [&] {
        QFile f(archivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QVERIFY(!antes.isEmpty());
    Respondedor respondedor;
    TFMain ventana(carpeta);
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    // Said once, in Spanish, naming what is at fault; the program goes on reading.
    QTRY_COMPARE(respondedor.pedidos().size(), 1);
    QTest::qWait(20);
    QCOMPARE(respondedor.pedidos().size(), 1);
    const ui::Pedido &aviso = respondedor.pedidos().first();
    QCOMPARE(aviso.titulo, QStringLiteral("Atención"));
    QVERIFY2(aviso.texto.startsWith(
                 QStringLiteral("Surcador puede leer la base de datos, pero no guardar cambios en ella.")),
        qPrintable(aviso.texto));
    QVERIFY2(aviso.texto.contains(archivo), qPrintable(aviso.texto));
    if (modo == int(CarpetaSinEscritura::Modo::Carpeta))
        QVERIFY2(
            aviso.texto.contains(
                QStringLiteral("la carpeta \"%1\"").arg(QDir::toNativeSeparators(QFileInfo(archivo).absolutePath()))),
            qPrintable(aviso.texto));
    QVERIFY(ventana.BDSurcador.soloLectura());
    QVERIFY(ventana.tabEstado.isOpen());
    QVERIFY(ventana.tabEstado.regionId() > 0);
    QVERIFY(ventana.BDSurcador.escalar(QStringLiteral("SELECT count(*) FROM Nucleos")).toInt() > 0);
    // Where the user is, is kept for the session; a change of theirs is refused.
    ventana.tabEstado.setAnalisisId(7);
    QCOMPARE(ventana.tabEstado.analisisId(), 7);
    QVERIFY_THROWS_EXCEPTION(store::ErrorBD, ventana.tabEstado.setPrecioTrigo(250));
    // Nothing of it, nor the try at start-up, reached the file.
    ventana.BDSurcador.desconectar();
    QFile f(archivo);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll() == antes);
}

// While another program holds the store the user is told so, and asked to try
// again or leave: trying again while it still holds it asks again; once it
// lets go, the program starts as usual.
void TstMain::arrancaConBaseEnUso()
{
    BaseDePrueba base;
    base.estado.close();
    base.db.desconectar();
    OtroPrograma otro(base.archivo());
    QList<ui::Pedido> pedidos;
    ui::Dialogos::setRespondedor([&](const ui::Pedido &p) {
        pedidos.append(p);
        if (pedidos.size() == 2)
            otro.soltar(); // the user closes the other program before trying again
        ui::Respuesta r;
        r.boton = QMessageBox::Retry;
        return r;
    });
    const auto fin = qScopeGuard([] { ui::Dialogos::setRespondedor({}); });
    TFMain ventana(base.carpeta());
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    QTRY_VERIFY(ventana.tabEstado.isOpen());
    QCOMPARE(pedidos.size(), 2);
    for (const ui::Pedido &p : pedidos) {
        QCOMPARE(p.titulo, QStringLiteral("Atención"));
        QCOMPARE(p.botones, QMessageBox::Retry | QMessageBox::Close);
        QVERIFY2(
            p.texto.startsWith(QStringLiteral("Otro programa está usando la base de datos \"%1\"").arg(base.archivo())),
            qPrintable(p.texto));
        QVERIFY2(!p.texto.contains(QStringLiteral("no es una base de datos")), qPrintable(p.texto));
    }
    QVERIFY(ventana.isVisible());
    QVERIFY(ventana.BDSurcador.conectado());
    QVERIFY(!ventana.BDSurcador.soloLectura());
    QCOMPARE(ventana.tabEstado.regionId(), 1); // the other program's change was undone
}

// "Salir" leaves the program: its main window closes.
void TstMain::saleConBaseEnUso()
{
    BaseDePrueba base;
    base.estado.close();
    base.db.desconectar();
    OtroPrograma otro(base.archivo());
    Respondedor respondedor;
    respondedor.responder(QMessageBox::Close);
    TFMain ventana(base.carpeta());
    ventana.show();
    QTRY_VERIFY(!ventana.isVisible());
    QCOMPARE(respondedor.pedidos().size(), 1);
    QCOMPARE(respondedor.pedidos().first().botones, QMessageBox::Retry | QMessageBox::Close);
    QVERIFY(!ventana.BDSurcador.conectado());
}

// A file that is not a Surcador database is called so, once, and the user is
// not asked to try again.
void TstMain::arrancaConArchivoAjeno()
{
    QTemporaryDir carpeta;
    {
        QFile f(carpeta.filePath(QStringLiteral("surcador2.db")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("Planilla de costos\n").repeated(100));
    }
    Respondedor respondedor;
    TFMain ventana(carpeta.path());
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    QTest::qWait(20);
    QCOMPARE(respondedor.textos(),
        QStringList { QStringLiteral("El archivo \"%1\" no es una base de datos de Surcador.")
                          .arg(QDir(carpeta.path()).absoluteFilePath(QStringLiteral("surcador2.db"))) });
    QCOMPARE(respondedor.pedidos().first().botones, QMessageBox::Ok);
    QVERIFY(ventana.isVisible());
}

// A second copy of the program on the same store (a double click too many)
// is told so once and only reads: two copies changing one store would each
// act on rows the other deleted. Once the first is closed, a copy started
// then changes the store as usual.
void TstMain::segundaCopiaSoloLee()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra);
    Respondedor respondedor;
    std::optional<TFMain> primera(std::in_place, base.carpeta());
    primera->show();
    QVERIFY(QTest::qWaitForWindowExposed(&*primera));
    QTest::qWait(20);
    QVERIFY(respondedor.pedidos().isEmpty());
    QVERIFY(!primera->BDSurcador.soloLectura());

    TFMain segunda(base.carpeta());
    segunda.show();
    QVERIFY(QTest::qWaitForWindowExposed(&segunda));
    QTRY_COMPARE(respondedor.pedidos().size(), 1);
    QTest::qWait(20);
    QCOMPARE(respondedor.pedidos().size(), 1);
    const ui::Pedido aviso = respondedor.pedidos().first();
    QCOMPARE(aviso.titulo, QStringLiteral("Atención"));
    QCOMPARE(aviso.texto,
        QStringLiteral("La base de datos \"%1\" ya está abierta en otra copia de Surcador.\n\n"
                       "En esta copia podrá consultar los análisis guardados, pero no agregar ni modificar datos. "
                       "Para hacer cambios, use la otra copia, o ciérrela y vuelva a abrir Surcador.")
            .arg(base.archivo()));
    QVERIFY(segunda.BDSurcador.soloLectura());
    QVERIFY(segunda.tabEstado.isOpen());
    // A change asked for there is refused, saying why, and nothing moves.
    segunda.Reemplazartodoslosexistentes1->trigger();
    QTRY_COMPARE(respondedor.pedidos().size(), 2);
    QCOMPARE(respondedor.ultimoTexto(),
        QStringLiteral("Este cambio no se puede guardar.\n\nLa base de datos \"%1\" está abierta en otra copia de "
                       "Surcador, la única que puede guardar cambios en ella mientras siga abierta.")
            .arg(base.archivo()));
    // It stays so for the run, also across a new connection (the compaction's).
    segunda.BDSurcador.desconectar();
    segunda.BDSurcador.conectar();
    QVERIFY(segunda.BDSurcador.soloLectura());
    QVERIFY(!primera->BDSurcador.soloLectura());

    primera.reset();
    respondedor.limpiar();
    TFMain tercera(base.carpeta());
    tercera.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tercera));
    QTest::qWait(20);
    QVERIFY(respondedor.pedidos().isEmpty());
    QVERIFY(!tercera.BDSurcador.soloLectura());
}

void TstMain::zonasSobreLosBotonesDibujados_data()
{
    QTest::addColumn<QSize>("tamanio");
    QTest::newRow("diseño") << QSize(1028, 555);
    QTest::newRow("grande") << QSize(1600, 900);
    QTest::newRow("pequeña") << QSize(700, 420);
    QTest::newRow("impar") << QSize(1281, 777);
}

void TstMain::zonasSobreLosBotonesDibujados()
{
    QFETCH(QSize, tamanio);
    QTemporaryDir vacia;
    Respondedor respondedor; // the missing store is reported; placement is what counts here
    TFMain ventana(vacia.path());
    ventana.show();
    ventana.resize(tamanio);
    QTRY_COMPARE(ventana.size(), tamanio);
    // The picture keeps its centre at the designed proportional place.
    QCOMPARE(ventana.image->x(), qRound(tamanio.width() * 512.0 / 1028 - 512));
    QCOMPARE(ventana.image->y(), qRound(tamanio.height() * 300.0 / 555 - 300));
    // The areas where the users know the buttons: fixed offsets from the
    // picture's corner, the same whatever draws the picture.
    const QPoint esquina = ventana.image->pos();
    QCOMPARE(ventana.imgNuevo->geometry(), QRect(esquina + QPoint(64, 352), QSize(193, 57)));
    QCOMPARE(ventana.imgAnteriores->geometry(), QRect(esquina + QPoint(288, 352), QSize(241, 57)));
    QCOMPARE(ventana.imgImportar->geometry(), QRect(esquina + QPoint(576, 352), QSize(225, 57)));
    QCOMPARE(ventana.imgSistema->geometry(), QRect(esquina + QPoint(832, 352), QSize(130, 57)));

    // The drawn buttons really are where the areas are: green in the middle of each.
    const QImage dibujo = fondo::Dibujar();
    for (const QRect &boton :
        { QRect(64, 352, 193, 57), QRect(288, 352, 241, 57), QRect(576, 352, 225, 57), QRect(832, 352, 130, 57) }) {
        const QColor c = dibujo.pixelColor(boton.center() + QPoint(0, 20));
        QVERIFY2(c.green() > c.red() + 40 && c.green() > c.blue() + 40, qPrintable(c.name()));
    }
}

void TstMain::importarNucleosPorSuZona()
{
    BaseDePrueba base(BaseDePrueba::Contenido::Muestra);
    Respondedor respondedor;
    TFMain ventana(base.carpeta());
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    ventana.resize(1200, 700);
    QTRY_COMPARE(ventana.size(), QSize(1200, 700));
    // A click on the drawn "Importar núcleos", as the platform delivers it to
    // the window: the area over the button takes it and asks for the archive.
    const QPoint boton = ventana.image->pos() + QPoint(576 + 112, 352 + 28);
    QTest::mouseClick(ventana.windowHandle(), Qt::LeftButton, {}, boton);
    QTRY_COMPARE(respondedor.pedidos().size(), 1);
    const ui::Pedido &pedido = respondedor.pedidos().first();
    QCOMPARE(pedido.tipo, ui::Pedido::Tipo::AbrirArchivo);
    QCOMPARE(pedido.titulo, QStringLiteral("Importar Núcleos"));
    QCOMPARE(pedido.filtro, QStringLiteral("Base de datos de Núcleos (*.dat)"));
    // Beside the button, on the picture, nothing happens.
    QTest::mouseClick(ventana.windowHandle(), Qt::LeftButton, {}, ventana.image->pos() + QPoint(560, 380));
    QTest::qWait(20);
    QCOMPARE(respondedor.pedidos().size(), 1);
}

void TstMain::menuDebajoDelBotonSistema()
{
    QTemporaryDir vacia;
    Respondedor respondedor;
    TFMain ventana(vacia.path());
    // Small enough that the menu fits the offscreen screen and is not pushed back.
    ventana.resize(400, 300);
    for (const QPoint lugar : { QPoint(0, 0), QPoint(60, 45) }) {
        ventana.move(lugar);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        const QPoint esperado = ventana.imgSistema->mapToGlobal(QPoint(0, ventana.imgSistema->height()));
        QCOMPARE(ventana.posicionMenuSistema(), esperado);
        QTest::mouseClick(ventana.imgSistema, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_VERIFY(ventana.menuSistema->isVisible());
        QCOMPARE(ventana.menuSistema->pos(), esperado);
        ventana.menuSistema->hide();
    }
}

void TstMain::menuSistemaEnSuOrden()
{
    QTemporaryDir vacia;
    TFMain ventana(vacia.path());
    QStringList items;
    for (QAction *a : ventana.menuSistema->actions())
        items.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(
        items, (QStringList { "Compactar datos", "Guardar datos", "Recuperar datos", "-", "Ver manual", "Acerca de" }));
    QMenu *recuperar = ventana.menuSistema->actions().at(2)->menu();
    QVERIFY(recuperar);
    QStringList subitems;
    for (QAction *a : recuperar->actions())
        subitems.append(a->text());
    QCOMPARE(subitems, (QStringList { "Agregar a existentes", "Reemplazar todos los existentes" }));
}

void TstMain::textoDeError_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mostrado");
    QTest::newRow("sin punto") << "No se encuentra"
                               << "No se encuentra.";
    QTest::newRow("con punto") << "Listo."
                               << "Listo.";
    QTest::newRow("termina en signo que ordena antes") << "¡Cuidado!"
                                                       << "¡Cuidado!";
    QTest::newRow("termina en coma") << "uno,"
                                     << "uno,";
    QTest::newRow("termina en letra acentuada") << "Atención"
                                                << "Atención.";
    QTest::newRow("vacío") << ""
                           << "";
}

void TstMain::textoDeError()
{
    QFETCH(QString, texto);
    QFETCH(QString, mostrado);
    QCOMPARE(Aplicacion::TextoDeError(texto), mostrado);
}

namespace {
// An event of its own: Qt's input events keep copies that an exception passing
// through Qt's frames would leak, and handlers connected through ui::Protegido
// never let one pass; this reaches the last resort in Aplicacion::notify.
class Lanzador : public QWidget {
protected:
    void customEvent(QEvent *) override { throw store::ErrorBD(QStringLiteral("Falla de prueba")); }
};
} // namespace

void TstMain::errorEnUnManejadorSeMuestraYSigue()
{
    Respondedor respondedor;
    Lanzador w;
    w.resize(50, 50);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QEvent evento(QEvent::User);
    QCoreApplication::sendEvent(&w, &evento);
    QCoreApplication::sendEvent(&w, &evento);
    QCOMPARE(
        respondedor.textos(), QStringList({ QStringLiteral("Falla de prueba."), QStringLiteral("Falla de prueba.") }));
    QCOMPARE(respondedor.pedidos().first().titulo, QStringLiteral("Surcador"));
}

int main(int argc, char *argv[])
{
    Aplicacion app(argc, argv);
    TstMain prueba;
    return QTest::qExec(&prueba, argc, argv);
}
#include "tst_main.moc"
