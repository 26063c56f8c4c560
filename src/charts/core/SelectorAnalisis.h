#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace store {
class Database;
} // namespace store

namespace charts {

// The entries of the chart window's analysis selector: every analysis, its key
// and its name, in the order of the table. A long-time user keeps thousands of
// analyses, and the window is rebuilt after every change of an input: the list
// is read again only when an analysis has been added, removed or renamed.
class SelectorAnalisis {
public:
    // True when the list may differ from the one read last (always the first
    // time); the entries are then read again. Throws store::ErrorBD.
    bool actualizar(store::Database &db);
    const QList<QPair<QVariant, QString>> &entradas() const { return m_entradas; }

private:
    QList<QPair<QVariant, QString>> m_entradas;
    quint64 m_generacion = 0;
    bool m_leida = false;
};

} // namespace charts
