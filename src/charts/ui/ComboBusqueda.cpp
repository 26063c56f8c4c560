/*
 * Keeps the chosen key in m_clave, apart from the list, so a key set before its entries arrive is
 * picked once setEntradas lists it.
 */
#include "ComboBusqueda.h"

#include <QSignalBlocker>

ComboBusqueda::ComboBusqueda(QWidget *padre) : QComboBox(padre)
{
    connect(this, &QComboBox::activated, this, [this](int indice) {
        m_clave = itemData(indice);
        emit elegido(m_clave);
    });
}

void ComboBusqueda::setKeyValue(const QVariant &clave)
{
    m_clave = clave;
    const QSignalBlocker bloqueo(this);
    // An unlisted key gives index -1: no entry is shown, yet the key is kept.
    setCurrentIndex(findData(clave));
}

QVariant ComboBusqueda::keyValue() const
{
    return m_clave;
}

void ComboBusqueda::setEntradas(const QList<QPair<QVariant, QString>> &entradas)
{
    const QSignalBlocker bloqueo(this);
    clear();
    for (const auto &[clave, texto] : entradas)
        addItem(texto, clave);
    setCurrentIndex(findData(m_clave));
}
