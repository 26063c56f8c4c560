#include "UEscenarioNucleo.h"

#include "mapimg.h"
#include "store/Error.h"
#include "ui/Dialogos.h"
#include "ui/Protegido.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

QString RutaDatos(const QString &base, const QString &extension)
{
    return store::RutaAplicacion() + QStringLiteral("data/") + base + extension;
}

} // namespace

TFEscenarioNucleo::TFEscenarioNucleo(store::Database &db, store::Estado &estado, QWidget *parent)
    : QDialog(parent), tabNucleos(db, QStringLiteral("Nucleos")), tabRegiones(db, QStringLiteral("Regiones")), m_db(db),
      m_estado(estado)
{
    setObjectName(QStringLiteral("FEscenarioNucleo"));
    setWindowTitle(QStringLiteral("Selección del núcleo"));
    QFont fuente(QStringLiteral("Tahoma"));
    fuente.setPointSize(8);
    setFont(fuente);
    resize(809, 546);

    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);

    // The region is the one kept in Estado; the selector exists but its bar
    // stays hidden, as the users know the window.
    sPanel2 = new QWidget(this);
    sPanel2->setObjectName(QStringLiteral("sPanel2"));
    sPanel2->setFixedHeight(30);
    auto *barra = new QHBoxLayout(sPanel2);
    Label1 = new QLabel(QStringLiteral("Región"), sPanel2);
    cboRegion = new QComboBox(sPanel2);
    cboRegion->setObjectName(QStringLiteral("cboRegion"));
    barra->addWidget(Label1);
    barra->addWidget(cboRegion, 1);
    sPanel2->hide();
    principal->addWidget(sPanel2);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(false);
    imgMapa = new TMapImage;
    imgMapa->setObjectName(QStringLiteral("imgMapa"));
    ScrollBox1->setWidget(imgMapa);
    principal->addWidget(ScrollBox1, 1);

    sPanel1 = new QWidget(this);
    sPanel1->setObjectName(QStringLiteral("sPanel1"));
    sPanel1->setFixedHeight(43);
    auto *estadoBarra = new QHBoxLayout(sPanel1);
    lblNucleo = new QLabel(QStringLiteral("Nucleo"), sPanel1);
    lblNucleo->setObjectName(QStringLiteral("lblNucleo"));
    QFont grande(QStringLiteral("Tahoma"));
    grande.setPointSize(14);
    lblNucleo->setFont(grande);
    lblNucleo->setStyleSheet(QStringLiteral("color: red;"));
    lblNucleo->hide();
    Button1 = new QPushButton(QStringLiteral("Salir"), sPanel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    estadoBarra->addWidget(lblNucleo, 1);
    // At its own size at the right end, also while the name is hidden.
    estadoBarra->addWidget(Button1, 0, Qt::AlignRight);
    principal->addWidget(sPanel1);

    // Over the map, near the top right corner.
    panNucleo = new QGroupBox(QStringLiteral("Núcleo"), this);
    panNucleo->setObjectName(QStringLiteral("panNucleo"));
    panNucleo->setGeometry(width() - 225 - 25, 10, 225, 225);
    imgNucleo = new QLabel(panNucleo);
    imgNucleo->setObjectName(QStringLiteral("imgNucleo"));
    imgNucleo->setGeometry(12, 18, 200, 200);
    imgNucleo->setAlignment(Qt::AlignCenter);
    imgNucleo->setWordWrap(true);
    imgNucleo->setText(QStringLiteral("Pase el puntero sobre un núcleo del mapa para verlo aquí."));
    // Over the map's dark title band the box needs a ground of its own, or its
    // title and its text would not read.
    panNucleo->setAutoFillBackground(true);
    QPalette fondo = panNucleo->palette();
    fondo.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xEE));
    fondo.setColor(QPalette::WindowText, Qt::black);
    panNucleo->setPalette(fondo);
    panNucleo->raise();

    connect(imgMapa, &TMapImage::mouseMoved, this, ui::Protegido([this] { imgMapaMouseMove(); }));
    connect(imgMapa, &TMapImage::clicked, this, ui::Protegido([this] { imgMapaClick(); }));
    connect(Button1, &QPushButton::clicked, this, ui::Protegido([this] { AdvSmoothButton1Click(); }));
    connect(cboRegion, &QComboBox::activated, this, ui::Protegido([this] { cboRegionClick(); }));
}

TFEscenarioNucleo::~TFEscenarioNucleo() = default;

void TFEscenarioNucleo::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    panNucleo->move(width() - panNucleo->width() - 25, 10);
    panNucleo->raise();
    if (!evento->spontaneous())
        FormShow();
}

void TFEscenarioNucleo::llenarRegiones()
{
    cboRegion->clear();
    tabRegiones.first();
    for (; !tabRegiones.eof(); tabRegiones.next())
        cboRegion->addItem(
            tabRegiones.asString(QStringLiteral("REGIONNOMBRE")), tabRegiones.asInt(QStringLiteral("REGIONID")));
}

void TFEscenarioNucleo::FormShow()
{
    tabNucleos.open();
    tabRegiones.open();
    llenarRegiones();
    // The stored region, or the first one when it names none.
    if (!tabRegiones.locate(QStringLiteral("REGIONID"), m_estado.regionId()))
        tabRegiones.first();
    cboRegion->setCurrentIndex(tabRegiones.isEmpty() ? -1 : tabRegiones.recNo() - 1);
    CargarRegion();
}

void TFEscenarioNucleo::CargarRegion()
{
    if (tabRegiones.isEmpty())
        throw store::ErrorBD(QStringLiteral("No hay regiones cargadas."));
    const QString imagen = tabRegiones.asString(QStringLiteral("REGIONIMAGEN"));
    imgMapa->LoadPicture(RutaDatos(imagen, QStringLiteral(".png")));
    imgMapa->LoadMap(RutaDatos(imagen, QStringLiteral(".map")));
}

int TFEscenarioNucleo::RegionMostrada() const
{
    if (!tabRegiones.isOpen() || tabRegiones.isEmpty())
        return 0;
    return tabRegiones.asInt(QStringLiteral("REGIONID"));
}

void TFEscenarioNucleo::imgMapaMouseMove()
{
    try {
        const int hit = imgMapa->GetMapAtCursorPos();
        if (hit < 0) {
            lblNucleo->hide();
            lblNucleo->clear();
            panNucleo->hide();
            return;
        }
        lblNucleo->setText(imgMapa->GetDescription(hit));
        lblNucleo->show();
        MostrarNucleo(lblNucleo->text());
    } catch (const std::exception &) {
        // A map line or a thumbnail that cannot be read leaves the preview as it was.
    }
}

void TFEscenarioNucleo::MostrarNucleo(const QString &nombre)
{
    // Only previews: the choice is made by a click, so closing the window after
    // hovering chooses nothing.
    if (!tabNucleos.locate(QStringLiteral("NucleoNombre"), nombre))
        return;
    QPixmap miniatura(RutaDatos(tabNucleos.asString(QStringLiteral("NucleoImg350")), QStringLiteral(".png")));
    if (miniatura.isNull())
        throw store::ErrorBD(QStringLiteral("No se puede leer la imagen del núcleo."));
    imgNucleo->setPixmap(miniatura.scaled(imgNucleo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    panNucleo->setTitle(tabNucleos.asString(QStringLiteral("NucleoNombre")));
    panNucleo->show();
}

void TFEscenarioNucleo::imgMapaClick()
{
    // The shape under the click itself, so that a click chooses what it is on.
    const int hit = imgMapa->GetMapAtCursorPos();
    if (hit < 0)
        return;
    const QString nombre = imgMapa->GetDescription(hit);
    if (nombre.isEmpty())
        return;
    if (tabNucleos.isOpen() && tabNucleos.locate(QStringLiteral("NucleoNombre"), nombre)) {
        NucleoID = tabNucleos.asInt(QStringLiteral("NucleoID"));
        accept();
        return;
    }
    reject();
}

void TFEscenarioNucleo::AdvSmoothButton1Click()
{
    NucleoID = 0;
    reject();
}

void TFEscenarioNucleo::cboRegionClick()
{
    const int fila = cboRegion->currentIndex();
    if (fila < 0)
        return;
    tabRegiones.setRecNo(fila + 1);
    CargarRegion();
}

void TFEscenarioNucleo::done(int resultado)
{
    // Every closing remembers the region shown, so the next choice opens on it;
    // a store that refuses it keeps it for the session without a word. Only a
    // store never opened is reported, and the window closes all the same.
    try {
        if (tabRegiones.isOpen() && !tabRegiones.isEmpty())
            m_estado.setRegionId(RegionMostrada());
    } catch (const store::ErrorBD &e) {
        ui::Dialogos::fallo(this, e.texto());
    }
    QDialog::done(resultado);
}
