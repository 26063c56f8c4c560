#pragma once

#include <QByteArray>

// Lines of a backup's members, as the backup writes them: every field quoted,
// separated by ';', each line ended by CR LF.

// cantidad empty fields, each with the separator before it.
inline QByteArray Vacios(int cantidad)
{
    QByteArray t;
    for (int i = 0; i < cantidad; ++i)
        t += ";\"\"";
    return t;
}

// A line of analisis.txt with an identifier, a name and nothing else.
inline QByteArray LineaAnalisis(qint64 id, const QByteArray &nombre)
{
    return "\"" + QByteArray::number(id) + "\";\"" + nombre + "\"" + Vacios(45) + "\r\n";
}
