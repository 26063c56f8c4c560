#pragma once

// Reference rows and map files for the tests of the analysis windows, and a
// way to act on a modal window once the code under test has opened it.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

// Two nuclei; "Norte" has a landscape unit whose profile holds two positions,
// with the series "Pergamino" (code 100, three horizons) at the first and
// "Rojas" (200) at the second. Cultivars are listed by name: "Alfa" first.
inline QString SqlReferencias()
{
    return QStringLiteral(R"sql(
INSERT INTO Regiones VALUES (1, 'Pampa', 'region');
INSERT INTO Nucleos VALUES (1, 'Norte', 'norte'), (2, 'Sur', 'sur'), (3, 'Sin mapa', '');
INSERT INTO Toposecuencias VALUES (10, 1, 'Loma alta', 'loma'), (20, 2, 'Bajo', 'bajo');
INSERT INTO SeriesXToposecuencia VALUES (1, 10, 0, 100), (2, 10, 1, 200);
INSERT INTO Series (SerieCodigo, SerieNombre, SerieClasificacion, SerieOrden, SerieHorizonte, SerieProfundidad,
                    SerieArena, SerieArcilla, SerieLimo, SeriePh, SerieMO) VALUES
  (100, 'Pergamino', 'Argiudol', 2, 'Bt', 45, 0, 35.04, 55, 6.5, 0),
  (100, 'Pergamino', 'Argiudol', 1, 'A', 20, 10.25, 20, 70, 6, 3.27),
  (100, 'Pergamino', 'Argiudol', 3, 'C', 120, -2.5, 0, 0, 7, 0),
  (200, 'Rojas', 'Hapludol', 1, 'Ap', 25, 40, 15, 45, 6.2, 2.5);
INSERT INTO Cultivares VALUES (1, 'Baguette', 'Baguette 11'), (2, 'Alfa', 'Alfa ciclo largo');
INSERT INTO DetalleModificadores VALUES (0, 0, 0, 'Sin modificadores'), (1, 2, 1, 'Leves, P bajo, S deteriorado');
INSERT INTO Curvas (CurvaID, CurvaNucleo, CurvaCultivar, CurvaCondicionHidrica, CurvaSerie, CurvaCurva, curvafechasiembra)
VALUES (1, 'Norte', 'Alfa', 'Húm.', 'Pergamino', 'P80', '15/06'),
       (2, 'Norte', 'Alfa', 'Húm.', 'Pergamino', 'Prom.', '15/06'),
       (3, 'Norte', 'Alfa', 'Húm.', 'Pergamino', 'P20', '01/07'),
       (4, 'Norte', 'Alfa', 'Seco', 'Pergamino', 'P80', '15/06'),
       (5, 'Sur', 'Alfa', 'Seco', 'Pergamino', 'P80', '30/07'),
       (6, 'Norte', 'Alfa', 'Seco', 'Rojas', 'P80', '10/06');
)sql");
}

namespace detalle {
inline void Imagen(const QString &archivo, QSize tamanio, QColor color)
{
    QImage imagen(tamanio, QImage::Format_RGB32);
    imagen.fill(color);
    imagen.save(archivo);
}
inline void Texto(const QString &archivo, const QString &texto)
{
    QFile f(archivo);
    f.open(QIODevice::WriteOnly);
    f.write(texto.toUtf8());
}
} // namespace detalle

// The pictures and shape files of the reference rows, in carpeta/data:
// the region map has "Norte" at (0,0)-(150,150) and "Sur" at (150,0)-(300,150);
// the map of "Norte" has "Loma alta" at (0,0)-(200,200); its profile has the
// positions 0 at x 0-100 and 1 at x 100-200.
inline void CrearMapas(const QString &carpeta)
{
    const QString data = carpeta + QStringLiteral("data/");
    QDir().mkpath(data);
    detalle::Imagen(data + QStringLiteral("region.png"), { 300, 300 }, Qt::darkGreen);
    detalle::Texto(
        data + QStringLiteral("region.map"), QStringLiteral("r,0,0,150,150,Norte\r\nr,150,0,300,150,Sur\r\n"));
    detalle::Imagen(data + QStringLiteral("norte.png"), { 350, 350 }, Qt::yellow);
    detalle::Texto(data + QStringLiteral("norte.map"), QStringLiteral("r,0,0,200,200,Loma alta\r\n"));
    detalle::Imagen(data + QStringLiteral("sur.png"), { 350, 350 }, Qt::cyan);
    detalle::Texto(data + QStringLiteral("sur.map"), QStringLiteral("r,0,0,200,200,Bajo\r\n"));
    detalle::Imagen(data + QStringLiteral("loma.bmp"), { 400, 150 }, Qt::white);
    detalle::Texto(data + QStringLiteral("loma.map"),
        QStringLiteral("r,0,0,100,150,Posición alta\r\nr,100,0,200,150,Posición baja\r\n"));
}

// Acts on the modal windows that the code under test shows, one step per
// showing, in order: each step names the window type it expects. A showing
// that no step expects is recorded and closed, and so is the window on top
// when the steps wait too long, so a test never hangs on a modal loop.
// One script at a time: a second one alive would close the first one's windows.
class Guion : public QObject {
public:
    Guion()
    {
        qApp->installEventFilter(this);
        m_reloj.setInterval(5);
        QObject::connect(&m_reloj, &QTimer::timeout, this, [this] { vuelta(); });
        m_reloj.start();
    }
    ~Guion() override { qApp->removeEventFilter(this); }

    template <class T> Guion &luego(std::function<void(T *)> accion)
    {
        m_pasos.append({ [](QWidget *w) { return qobject_cast<T *>(w) != nullptr; },
            [accion](QWidget *w) { accion(qobject_cast<T *>(w)); } });
        return *this;
    }

    bool completo() const { return m_pasos.isEmpty(); }
    const QStringList &inesperadas() const { return m_inesperadas; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Show && objeto->isWidgetType()) {
            auto *w = static_cast<QWidget *>(objeto);
            if (w->isWindow() && w->isModal())
                m_mostradas.append(w);
        }
        return false;
    }

private:
    struct Paso {
        std::function<bool(QWidget *)> es;
        std::function<void(QWidget *)> accion;
    };

    void vuelta()
    {
        while (!m_mostradas.isEmpty()) {
            QPointer<QWidget> w = m_mostradas.first();
            if (!w || !w->isVisible()) {
                m_mostradas.removeFirst();
                continue;
            }
            if (w != QApplication::activeModalWidget())
                break; // one on top of it is served first
            m_mostradas.removeFirst();
            m_espera = 0;
            if (!m_pasos.isEmpty() && m_pasos.first().es(w)) {
                const Paso paso = m_pasos.takeFirst();
                // From a fresh timer: the step may open a modal loop of its own,
                // and this timer must keep running inside it.
                QTimer::singleShot(0, w, [paso, w] { paso.accion(w); });
            } else {
                m_inesperadas.append(QString::fromLatin1(w->metaObject()->className()));
                QTimer::singleShot(0, w, [w] { w->close(); });
            }
            return;
        }
        if (QApplication::activeModalWidget() && ++m_espera > 1000) {
            m_espera = 0;
            m_inesperadas.append(QStringLiteral("(tiempo agotado) ")
                + QString::fromLatin1(QApplication::activeModalWidget()->metaObject()->className()));
            QApplication::activeModalWidget()->close();
        }
    }

    QTimer m_reloj;
    QList<Paso> m_pasos;
    QList<QPointer<QWidget>> m_mostradas;
    QStringList m_inesperadas;
    int m_espera = 0;
};
