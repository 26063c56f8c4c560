/*
 * Keeps a stack of responders through a file-wide pointer. Each new one remembers the previous one
 * and installs its own handler in ui::Dialogos. On destruction it makes the previous one current
 * again and reinstalls its handler, or clears the handler when none is left.
 */
#include "Respondedor.h"

#include <QGuiApplication>

namespace {
Respondedor *g_actual = nullptr;
} // namespace

Respondedor::Respondedor() : m_anterior(g_actual)
{
    g_actual = this;
    instalar();
}

void Respondedor::instalar()
{
    // Each request is recorded together with the mouse buttons held at that moment. Queued answers
    // go out first, in order. When none is left, the reply is Yes if the request offers Yes, and
    // Ok otherwise, with no file or colour set.
    ui::Dialogos::setRespondedor([this](const ui::Pedido &p) {
        m_pedidos.append(p);
        m_botonesDelRaton.append(QGuiApplication::mouseButtons());
        if (!m_respuestas.isEmpty())
            return m_respuestas.takeFirst();
        ui::Respuesta r;
        r.boton = p.botones.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        return r;
    });
}

Respondedor::~Respondedor()
{
    // Restoring the previous handler assumes responders go in the reverse order of their making.
    g_actual = m_anterior;
    if (m_anterior)
        m_anterior->instalar();
    else
        ui::Dialogos::setRespondedor({});
}

void Respondedor::responder(QMessageBox::StandardButton boton)
{
    ui::Respuesta r;
    r.boton = boton;
    m_respuestas.append(r);
}

void Respondedor::responderArchivo(const QString &archivo)
{
    ui::Respuesta r;
    r.archivo = archivo;
    m_respuestas.append(r);
}

void Respondedor::responderColor(const QColor &color)
{
    ui::Respuesta r;
    r.color = color;
    m_respuestas.append(r);
}

QStringList Respondedor::textos() const
{
    QStringList t;
    for (const auto &p : m_pedidos)
        if (p.tipo == ui::Pedido::Tipo::Mensaje)
            t.append(p.texto);
    return t;
}

QString Respondedor::ultimoTexto() const
{
    const QStringList t = textos();
    return t.isEmpty() ? QString() : t.last();
}
