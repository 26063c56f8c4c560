#pragma once

#include <QHash>
#include <QWidget>

class QLabel;
class QPdfDocument;
class QPdfView;
class QPushButton;

// The manual viewer: the user manual (Ayuda/MANUAL SURCADOR.pdf beside the
// program), page by page. Made once at start-up; shown without blocking any
// window, and blocked by none: the user reads it beside the window or dialog
// being worked in, and both take clicks and keys.
class TFManual : public QWidget {
    Q_OBJECT
public:
    explicit TFManual(QWidget *padre = nullptr);
    ~TFManual() override;

    QWidget *Panel1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;
    QLabel *lblPagina = nullptr;
    QPdfView *gtViewer = nullptr;
    QPdfDocument *documento = nullptr;

    // "Ver manual": shows the viewer, or brings it to the front when shown.
    void Mostrar();
    // F1: shows the viewer at the first page of the chapter of a help context
    // (that of the manual's start when the context has none).
    void MostrarCapitulo(int contexto);

    int paginaActual() const; // from 1; 0 without a document
    int paginas() const;

    void FormShow();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void gtViewerCurrentPageChanged();

protected:
    bool event(QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void irA(int pagina); // from 1
    QHash<int, int> leerCapitulos() const;
    // Keeps the viewer out of the modal windows' blocking (see event()).
    void acompaniarModal();

    QMetaObject::Connection m_cierreModal;
};

// The manual's file and the chapter index beside it, relative to the program.
QString ArchivoManual();

extern TFManual *FManual;
