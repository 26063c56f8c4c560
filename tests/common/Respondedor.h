#pragma once

#include "ui/Dialogos.h"

#include <QList>

// Answers the program's dialogs during a test and keeps what they said.
// Answers are taken in order; when none is left, a message gets its first
// button (Yes for questions) and a file or colour dialog is cancelled.
// One made while another lives answers in its place until it goes.
class Respondedor {
public:
    Respondedor();
    ~Respondedor();

    void responder(QMessageBox::StandardButton boton);
    void responderArchivo(const QString &archivo);
    void responderColor(const QColor &color);

    const QList<ui::Pedido> &pedidos() const { return m_pedidos; }
    QStringList textos() const; // the texts of the messages shown, in order
    QString ultimoTexto() const;
    // The mouse buttons held as each dialog was asked for, in order: a box
    // that waits for the release finds none.
    const QList<Qt::MouseButtons> &botonesDelRaton() const { return m_botonesDelRaton; }
    void limpiar()
    {
        m_pedidos.clear();
        m_botonesDelRaton.clear();
    }

private:
    void instalar();

    Respondedor *m_anterior;
    QList<ui::Respuesta> m_respuestas;
    QList<ui::Pedido> m_pedidos;
    QList<Qt::MouseButtons> m_botonesDelRaton;
};
