#pragma once

// Reference rows and map files for the tests of the analysis windows.

#include "Guion.h"

#include <QDir>
#include <QFile>
#include <QImage>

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
