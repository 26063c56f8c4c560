/*
 * A group box that builds one radio button per item, in list order, and registers each with a
 * QButtonGroup under its list index as id. checkedId therefore returns the chosen index directly,
 * or -1 when none is checked. setItemIndex clamps a high index to the last button and clears the
 * group for a negative one.
 */
#include "GrupoOpciones.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

GrupoOpciones::GrupoOpciones(const QString &titulo, const QStringList &items, QWidget *padre)
    : QGroupBox(titulo, padre), m_grupo(new QButtonGroup(this))
{
    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(6, 4, 6, 4);
    columna->setSpacing(2);
    for (int i = 0; i < items.size(); ++i) {
        auto *boton = new QRadioButton(items.at(i), this);
        // The id equals the index, so itemIndex needs no lookup.
        m_grupo->addButton(boton, i);
        m_botones.append(boton);
        columna->addWidget(boton);
    }
    columna->addStretch();
}

int GrupoOpciones::itemIndex() const
{
    return m_grupo->checkedId();
}

void GrupoOpciones::setItemIndex(int indice)
{
    // A negative index, or a group with no buttons, takes the clearing path below.
    if (indice >= 0 && !m_botones.isEmpty()) {
        // Example: with 3 items, index 7 gives qMin(7, 2) = 2, the last button.
        m_botones.at(qMin(indice, int(m_botones.size()) - 1))->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; lift that to clear it.
    m_grupo->setExclusive(false);
    for (QRadioButton *b : m_botones)
        b->setChecked(false);
    // Exclusivity is restored so that user clicks still leave only one button checked.
    m_grupo->setExclusive(true);
}
