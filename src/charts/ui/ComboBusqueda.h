#pragma once

#include <QComboBox>
#include <QVariant>

// A drop-down list of (key, shown text) pairs that is set and read by key, like
// a lookup combo bound to a key column: setKeyValue() picks the entry with that
// key (none when no entry has it) without running the user's pick signal.
class ComboBusqueda : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBusqueda(QWidget *padre = nullptr);

    void setKeyValue(const QVariant &clave);
    QVariant keyValue() const;

    // Replaces the entries and keeps the chosen key when it is still listed.
    void setEntradas(const QList<QPair<QVariant, QString>> &entradas);

signals:
    // The user picked an entry (never emitted by setKeyValue or setEntradas).
    void elegido(const QVariant &clave);

private:
    QVariant m_clave;
};
