#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the maps show, read from the database, and the three kinds of map.
// Each drawing writes <carpeta>/<base name>.<picture extension> and .map.
namespace makemaps {

struct Unidad {
    int id = 0;
    QString nombre; // Toposecuencias.ToposecuenciaNombre: the shape's description
    QString imagen; // Toposecuencias.ToposecuenciaImg
    QStringList posiciones; // texts of positions 0, 1, 2 ... along the profile
};

struct Nucleo {
    int id = 0;
    QString nombre; // Nucleos.NucleoNombre: the shape's description on the region map
    QString imagen; // Nucleos.NucleoImg350
    QList<Unidad> unidades;
};

struct Region {
    int id = 0;
    QString nombre;
    QString imagen; // Regiones.REGIONIMAGEN
    QList<Nucleo> nucleos;
};

// Region map: one polygon per nucleus, described by its name.
void DibujarRegion(const Region &region, const QString &carpeta);
// Nucleus map, 350 x 350: one polygon per landscape unit, then hint shapes
// whose descriptions begin with "*".
void DibujarNucleo(const Nucleo &nucleo, const QString &carpeta);
// Profile of a landscape unit: line i of the .map is position i.
void DibujarPerfil(const Unidad &unidad, const QString &carpeta);

// Texts of n positions from the top of the slope down, when the data give none.
QStringList PosicionesPorDefecto(int n);

} // namespace makemaps
