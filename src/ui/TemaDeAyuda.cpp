/*
 * Keeps the help section name in force in one function-local static: each TemaDeAyuda sets it for
 * its lifetime and its destructor puts back the one it found, so nested scopes unwind in order;
 * windows copy it into a dynamic property.
 */
#include "TemaDeAyuda.h"

#include <QVariant>
#include <QWidget>

namespace ui {

namespace {

const char *&EnVigor()
{
    static const char *tema = nullptr;
    return tema;
}

constexpr const char *kPropiedad = "temaDeAyuda";

} // namespace

TemaDeAyuda::TemaDeAyuda(const char *tema) : m_anterior(EnVigor())
{
    EnVigor() = tema;
}

TemaDeAyuda::~TemaDeAyuda()
{
    EnVigor() = m_anterior;
}

const char *TemaDeAyuda::actual()
{
    return EnVigor();
}

void TemaDeAyuda::marcar(QWidget *ventana)
{
    // A window is left unmarked when no name is in force, so de() then gives an empty array for
    // it.
    if (ventana && EnVigor())
        ventana->setProperty(kPropiedad, QByteArray(EnVigor()));
}

QByteArray TemaDeAyuda::de(const QWidget *ventana)
{
    return ventana ? ventana->property(kPropiedad).toByteArray() : QByteArray();
}

} // namespace ui
