#include "UManual.h"

#include "store/Consulta.h"
#include "ui/Dialogos.h"
#include "ui/Protegido.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWindow>

TFManual *FManual = nullptr;

namespace {

QString CarpetaPrograma()
{
    const QString ruta = store::RutaAplicacion();
    return ruta.isEmpty() ? QCoreApplication::applicationDirPath() + QLatin1Char('/') : ruta;
}

} // namespace

QString ArchivoManual()
{
    return CarpetaPrograma() + QStringLiteral("Ayuda") + QDir::separator() + QStringLiteral("MANUAL SURCADOR.pdf");
}

TFManual::TFManual(QWidget *padre) : QWidget(padre, Qt::Window)
{
    setObjectName(QStringLiteral("FManual"));
    setWindowTitle(QStringLiteral("ZENA - Ombuverde :: Surcador 2 :: Manual de uso"));
    resize(1016, 566);
    // Where it stands when restored from maximised.
    move(screen()->availableGeometry().center() - rect().center());

    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(41);
    auto *barra = new QHBoxLayout(Panel1);
    barra->setContentsMargins(0, 8, 8, 8);
    barra->setSpacing(0);
    auto boton = [this, barra](const QString &texto, const char *nombre) {
        auto *b = new QPushButton(texto, Panel1);
        b->setObjectName(QLatin1String(nombre));
        b->setFixedSize(75, 25);
        b->setAutoDefault(false);
        barra->addWidget(b);
        return b;
    };
    Button1 = boton(QStringLiteral("Primera"), "Button1");
    Button2 = boton(QStringLiteral("Anterior"), "Button2");
    Button3 = boton(QStringLiteral("Siguiente"), "Button3");
    Button4 = boton(QStringLiteral("Ultima"), "Button4");
    lblPagina = new QLabel(Panel1);
    lblPagina->setObjectName(QStringLiteral("lblPagina"));
    barra->addSpacing(12);
    barra->addWidget(lblPagina, 1);
    columna->addWidget(Panel1);

    documento = new QPdfDocument(this);
    gtViewer = new QPdfView(this);
    gtViewer->setObjectName(QStringLiteral("gtViewer"));
    gtViewer->setDocument(documento);
    gtViewer->setPageMode(QPdfView::PageMode::SinglePage);
    gtViewer->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    gtViewer->setStyleSheet(QStringLiteral("background: #808080;"));
    gtViewer->viewport()->setCursor(Qt::ArrowCursor);
    columna->addWidget(gtViewer, 1);

    connect(Button1, &QPushButton::clicked, this, ui::Protegido(this, &TFManual::Button1Click));
    connect(Button2, &QPushButton::clicked, this, ui::Protegido(this, &TFManual::Button2Click));
    connect(Button3, &QPushButton::clicked, this, ui::Protegido(this, &TFManual::Button3Click));
    connect(Button4, &QPushButton::clicked, this, ui::Protegido(this, &TFManual::Button4Click));
    connect(gtViewer->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this,
        ui::Protegido(this, &TFManual::gtViewerCurrentPageChanged));
}

TFManual::~TFManual()
{
    if (FManual == this)
        FManual = nullptr;
}

void TFManual::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

void TFManual::FormShow()
{
    documento->close();
    lblPagina->clear();
    const QString archivo = ArchivoManual();
    if (!QFileInfo::exists(archivo)) {
        ui::Dialogos::mensaje(nullptr, QMessageBox::Critical, QStringLiteral("Error"),
            QStringLiteral("Hay un error de instalación, no se encontró el archivo del manual de uso"));
        return;
    }
    const QPdfDocument::Error error = documento->load(archivo);
    if (error != QPdfDocument::Error::None)
        throw std::runtime_error(QStringLiteral("No se pudo leer el manual \"%1\"").arg(archivo).toStdString());
    irA(1);
    gtViewerCurrentPageChanged();
}

void TFManual::Mostrar()
{
    if (isVisible()) {
        raise();
        activateWindow();
    } else {
        showMaximized();
    }
    acompaniarModal();
}

void TFManual::MostrarCapitulo(int contexto)
{
    Mostrar();
    if (paginas() > 0)
        irA(leerCapitulos().value(contexto, 1));
}

bool TFManual::event(QEvent *evento)
{
    const bool atendido = QWidget::event(evento);
    // A modal window blocks every window outside its own family, and the
    // dialogs that the manual explains are modal. Each time one blocks the
    // viewer, the viewer joins its family, where nothing blocks it; only
    // Qt's family changes, so the desktop keeps the viewer a window of its
    // own, neither above nor below the dialog, with its page and its place.
    if (evento->type() == QEvent::WindowBlocked)
        acompaniarModal();
    return atendido;
}

void TFManual::acompaniarModal()
{
    QWindow *propia = windowHandle();
    if (!propia)
        return; // never shown: it joins when it is
    QWindow *modal = QGuiApplication::modalWindow();
    if (modal == propia)
        modal = nullptr;
    if (propia->transientParent() == modal)
        return;
    disconnect(m_cierreModal);
    propia->setTransientParent(modal);
    // When that window closes, the viewer goes over to the modal window under
    // it, or to none. Qt forgets a modal window after it has said it is
    // hidden: the move waits for that.
    if (modal)
        m_cierreModal = connect(modal, &QWindow::visibleChanged, this, [this](bool visible) {
            if (!visible)
                QMetaObject::invokeMethod(this, &TFManual::acompaniarModal, Qt::QueuedConnection);
        });
}

void TFManual::keyPressEvent(QKeyEvent *evento)
{
    // Esc puts the viewer aside, as it does a dialog.
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(evento);
}

QHash<int, int> TFManual::leerCapitulos() const
{
    // "context page" per line, written beside the manual when it is typeset.
    QHash<int, int> capitulos;
    QFile indice(QFileInfo(ArchivoManual()).dir().filePath(QStringLiteral("capitulos.txt")));
    if (!indice.open(QIODevice::ReadOnly | QIODevice::Text))
        return capitulos;
    while (!indice.atEnd()) {
        const QList<QByteArray> partes = indice.readLine().simplified().split(' ');
        if (partes.size() == 2)
            capitulos.insert(partes[0].toInt(), partes[1].toInt());
    }
    return capitulos;
}

int TFManual::paginas() const
{
    return documento->status() == QPdfDocument::Status::Ready ? documento->pageCount() : 0;
}

int TFManual::paginaActual() const
{
    return paginas() > 0 ? gtViewer->pageNavigator()->currentPage() + 1 : 0;
}

void TFManual::irA(int pagina)
{
    if (paginas() == 0)
        return; // the buttons do nothing without a document
    const int destino = qBound(1, pagina, paginas());
    gtViewer->pageNavigator()->jump(destino - 1, QPointF(), gtViewer->pageNavigator()->currentZoom());
}

void TFManual::Button1Click()
{
    irA(1);
}

void TFManual::Button2Click()
{
    irA(paginaActual() - 1);
}

void TFManual::Button3Click()
{
    irA(paginaActual() + 1);
}

void TFManual::Button4Click()
{
    irA(paginas());
}

void TFManual::gtViewerCurrentPageChanged()
{
    if (paginas() > 0)
        lblPagina->setText(QStringLiteral("%1 / %2").arg(paginaActual()).arg(paginas()));
}
