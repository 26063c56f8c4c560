#pragma once

// Reads back an .xlsx as the tests need it: the sheets in tab order with, for
// each cell, its formula, its cached value and its text, the merged ranges
// and the column widths. Only what the export writes is understood.

#include "store/NumerosEnArchivos.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <zip.h>

#include <limits>

namespace libro {

// A number as Excel writes it into the XML ("." decimal); anything else, a
// "0,765" written under a decimal-comma locale included, reads as NaN so
// that no comparison passes over it.
inline double Numero(const QString &texto)
{
    return store::RealDeArchivo(texto).value_or(std::numeric_limits<double>::quiet_NaN());
}

struct Celda {
    QString formula; // without the leading "="
    QString valor; // <v> as written: a number, or a shared string's index
    QString texto; // the shared string, for text cells
    int estilo = 0; // the cell's format index
    bool esTexto() const { return !texto.isNull(); }
};

struct Hoja {
    QString nombre;
    QHash<QString, Celda> celdas; // by reference, "B9"
    QStringList uniones; // merged ranges, "A6:G6"
    QMap<int, double> anchos; // 1-based column -> width
    bool tiene(const QString &ref) const { return celdas.contains(ref); }
    Celda celda(const QString &ref) const { return celdas.value(ref); }
    double numero(const QString &ref) const { return Numero(celda(ref).valor); }
};

struct Libro {
    bool valido = false;
    QList<Hoja> hojas;
    QStringList miembros; // the files inside the zip
    QString estilos; // xl/styles.xml as text
};

inline QByteArray Miembro(zip_t *zip, const char *nombre)
{
    zip_stat_t st;
    if (zip_stat(zip, nombre, 0, &st) != 0)
        return {};
    zip_file_t *f = zip_fopen(zip, nombre, 0);
    if (!f)
        return {};
    QByteArray datos(qsizetype(st.size), '\0');
    const zip_int64_t leidos = zip_fread(f, datos.data(), st.size);
    zip_fclose(f);
    return leidos == zip_int64_t(st.size) ? datos : QByteArray();
}

// The members of the archive, by name, as bytes.
inline QMap<QString, QByteArray> Miembros(const QString &archivo)
{
    QMap<QString, QByteArray> miembros;
    int codigo = 0;
    zip_t *zip = zip_open(QFile::encodeName(archivo).constData(), ZIP_RDONLY, &codigo);
    if (!zip)
        return miembros;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        const char *nombre = zip_get_name(zip, zip_uint64_t(i), 0);
        miembros.insert(QString::fromUtf8(nombre), Miembro(zip, nombre));
    }
    zip_close(zip);
    return miembros;
}

inline Libro Leer(const QString &archivo)
{
    Libro libro;
    int codigo = 0;
    zip_t *zip = zip_open(QFile::encodeName(archivo).constData(), ZIP_RDONLY, &codigo);
    if (!zip)
        return libro;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i)
        libro.miembros.append(QString::fromUtf8(zip_get_name(zip, zip_uint64_t(i), 0)));

    QStringList compartidas;
    {
        QXmlStreamReader xml(Miembro(zip, "xl/sharedStrings.xml"));
        QString actual;
        bool enSi = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"si") {
                enSi = true;
                actual.clear();
            } else if (xml.isStartElement() && xml.name() == u"t" && enSi) {
                actual += xml.readElementText();
            } else if (xml.isEndElement() && xml.name() == u"si") {
                compartidas.append(actual);
                enSi = false;
            }
        }
    }
    libro.estilos = QString::fromUtf8(Miembro(zip, "xl/styles.xml"));

    QStringList nombres;
    {
        QXmlStreamReader xml(Miembro(zip, "xl/workbook.xml"));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"sheet")
                nombres.append(xml.attributes().value(QLatin1StringView("name")).toString());
        }
    }
    for (int i = 0; i < nombres.size(); ++i) {
        Hoja hoja;
        hoja.nombre = nombres[i];
        const QByteArray ruta = QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1).toUtf8();
        QXmlStreamReader xml(Miembro(zip, ruta.constData()));
        QString ref;
        Celda celda;
        QString tipo;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                if (xml.name() == u"c") {
                    ref = xml.attributes().value(QLatin1StringView("r")).toString();
                    tipo = xml.attributes().value(QLatin1StringView("t")).toString();
                    celda = Celda();
                    celda.estilo = xml.attributes().value(QLatin1StringView("s")).toInt();
                } else if (xml.name() == u"f") {
                    celda.formula = xml.readElementText();
                } else if (xml.name() == u"v") {
                    celda.valor = xml.readElementText();
                    if (tipo == u"s")
                        celda.texto = compartidas.value(celda.valor.toInt());
                } else if (xml.name() == u"mergeCell") {
                    hoja.uniones.append(xml.attributes().value(QLatin1StringView("ref")).toString());
                } else if (xml.name() == u"col") {
                    const int desde = xml.attributes().value(QLatin1StringView("min")).toInt();
                    const int hasta = xml.attributes().value(QLatin1StringView("max")).toInt();
                    for (int c = desde; c <= hasta; ++c)
                        hoja.anchos.insert(c, Numero(xml.attributes().value(QLatin1StringView("width")).toString()));
                }
            } else if (xml.isEndElement() && xml.name() == u"c") {
                hoja.celdas.insert(ref, celda);
            }
        }
        libro.hojas.append(hoja);
    }
    zip_close(zip);
    libro.valido = true;
    return libro;
}

} // namespace libro
