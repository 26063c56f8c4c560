#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A framed column of radio buttons whose chosen item is read and set by index,
// the index being the code that the scenario stores.
class GrupoOpciones : public QGroupBox {
    Q_OBJECT
public:
    GrupoOpciones(const QString &titulo, const QStringList &items, QWidget *padre = nullptr);

    int itemIndex() const; // -1 when none is chosen
    void setItemIndex(int indice); // past the last item: the last; below 0: none
    int count() const { return int(m_botones.size()); }
    QRadioButton *boton(int indice) const { return m_botones.value(indice); }

private:
    QButtonGroup *m_grupo;
    QList<QRadioButton *> m_botones;
};
