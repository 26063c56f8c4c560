#include "Paginacion.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>

namespace {

// A page where the text runs out must hold more than this many lines; a
// paragraph split between pages leaves more than kViuda lines on the later
// one and more than kHuerfana on the earlier.
constexpr int kPocasLineas = 4;
constexpr int kViuda = 2;
constexpr int kHuerfana = 1;
// Longer paragraphs are split wherever the page ends.
constexpr int kLineasQueSeMueven = 20;

// A block or a table of the root frame, with the lines it is laid out in (a
// table counts as one line as tall as itself).
struct Elemento {
    QTextBlock bloque; // invalid for a table
    QTextFrame *marco = nullptr;
    QList<QRectF> lineas;
};

class Paginador {
public:
    Paginador(QTextDocument &doc, qreal altoPagina)
        : m_doc(doc), m_alto(altoPagina),
          m_linea(QFontMetricsF(doc.defaultFont(), doc.documentLayout()->paintDevice()).lineSpacing())
    {
    }

    // One move at a time: each shifts what follows, so the layout is looked
    // at again after it.
    void paginar()
    {
        while (mover()) { }
    }

private:
    int pagina(qreal y) const { return int(y / m_alto); }
    int primeraPagina(const Elemento &e) const { return pagina(e.lineas.constFirst().top()); }
    int ultimaPagina(const Elemento &e) const { return pagina(e.lineas.constLast().top()); }

    QList<Elemento> elementos() const
    {
        QList<Elemento> lista;
        QAbstractTextDocumentLayout *layout = m_doc.documentLayout();
        for (auto it = m_doc.rootFrame()->begin(); !it.atEnd(); ++it) {
            Elemento e;
            if (QTextFrame *marco = it.currentFrame()) {
                e.marco = marco;
                e.lineas.append(layout->frameBoundingRect(marco));
            } else {
                e.bloque = it.currentBlock();
                const QTextLayout *lineas = e.bloque.layout();
                if (!lineas || lineas->lineCount() == 0)
                    continue;
                for (int i = 0; i < lineas->lineCount(); ++i)
                    e.lineas.append(lineas->lineAt(i).rect().translated(lineas->position()));
            }
            lista.append(e);
        }
        return lista;
    }

    static bool conSalto(const Elemento &e)
    {
        const QTextFormat::PageBreakFlags politica
            = e.marco ? e.marco->frameFormat().pageBreakPolicy() : e.bloque.blockFormat().pageBreakPolicy();
        return politica & QTextFormat::PageBreak_AlwaysBefore;
    }

    // Whether moving the element to the next page can change anything: not
    // when it opens its page already.
    bool abrePagina(const QList<Elemento> &lista, int i) const
    {
        return conSalto(lista[i]) || i == 0 || ultimaPagina(lista[i - 1]) < primeraPagina(lista[i]);
    }

    static bool esTitulo(const Elemento &e) { return !e.marco && e.bloque.blockFormat().headingLevel() > 0; }

    // A block that holds a picture and nothing else.
    static bool esImagen(const Elemento &e)
    {
        if (e.marco || e.bloque.length() <= 1)
            return false;
        for (auto it = e.bloque.begin(); !it.atEnd(); ++it)
            if (!it.fragment().charFormat().isImageFormat())
                return false;
        return true;
    }

    // A paragraph that leads in to what follows it in the same chapter or
    // section: one that ends in a colon ("…se ven en la pantalla:"), or one
    // that is not an item of a list and stands right before a table or a
    // picture, which it tells of. A long one is split like any paragraph.
    static bool introduce(const QList<Elemento> &lista, int i)
    {
        const Elemento &e = lista[i];
        if (e.marco || esTitulo(e) || i + 1 >= lista.size() || e.lineas.size() > kLineasQueSeMueven)
            return false;
        const Elemento &siguiente = lista[i + 1];
        if (conSalto(siguiente) && !movido(siguiente))
            return false; // a chapter or a section of its own follows
        if (e.bloque.text().trimmed().endsWith(QLatin1Char(':')))
            return true;
        return !e.bloque.textList() && (siguiente.marco || esImagen(siguiente));
    }

    // Moves the element to the next page with the headings and the paragraph
    // that leads in to it right above it, which go with what they head or
    // lead in to. False when that changes nothing: the first of them opens
    // its page already.
    bool llevar(const QList<Elemento> &lista, int i) const
    {
        while (i > 0 && (esTitulo(lista[i - 1]) || introduce(lista, i - 1)) && !conSalto(lista[i]))
            --i;
        if (abrePagina(lista, i))
            return false;
        ponerSalto(lista[i], true);
        return true;
    }

    // The breaks made here, told apart from those of the chapters and
    // sections, which start a page whatever they hold.
    static constexpr int kMovido = QTextFormat::UserProperty + 1;

    static bool movido(const Elemento &e)
    {
        return e.marco ? e.marco->frameFormat().boolProperty(kMovido) : e.bloque.blockFormat().boolProperty(kMovido);
    }

    // A break before the element, marked as made here; or, salto false, the
    // element back in the flow.
    static void ponerSalto(const Elemento &e, bool salto)
    {
        const auto cambiar = [salto](QTextFormat &formato) {
            formato.setProperty(QTextFormat::PageBreakPolicy,
                int(salto ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto));
            if (salto)
                formato.setProperty(kMovido, true);
            else
                formato.clearProperty(kMovido);
        };
        if (e.marco) {
            QTextFrameFormat formato = e.marco->frameFormat();
            cambiar(formato);
            e.marco->setFrameFormat(formato);
            return;
        }
        QTextCursor cursor(e.bloque);
        QTextBlockFormat formato = cursor.blockFormat();
        cambiar(formato);
        cursor.setBlockFormat(formato);
    }

    bool mover()
    {
        const QList<Elemento> lista = elementos();
        for (int i = 0; i < lista.size(); ++i) {
            const Elemento &e = lista[i];
            if (abrePagina(lista, i))
                continue;
            // A table that fits on a page is not cut in two.
            if (e.marco) {
                const QRectF caja = e.lineas.constFirst();
                if (pagina(caja.top()) != pagina(caja.bottom()) && caja.height() < m_alto * 0.8 && llevar(lista, i))
                    return true;
                continue;
            }
            // A heading goes with the first line of what follows it, and so
            // does a paragraph with what it leads in to; what was moved to
            // the next page before (a table) now follows it there.
            if ((esTitulo(e) || introduce(lista, i)) && i + 1 < lista.size()
                && primeraPagina(lista[i + 1]) > ultimaPagina(e) && llevar(lista, i)) {
                if (movido(lista[i + 1]))
                    ponerSalto(lista[i + 1], false);
                return true;
            }
            // A paragraph does not leave a line or two of its own on a page.
            const int antes = int(std::count_if(e.lineas.cbegin(), e.lineas.cend(),
                [&](const QRectF &l) { return pagina(l.top()) == primeraPagina(e); }));
            const int despues = int(std::count_if(e.lineas.cbegin(), e.lineas.cend(),
                [&](const QRectF &l) { return pagina(l.top()) == ultimaPagina(e); }));
            if (primeraPagina(e) != ultimaPagina(e) && e.lineas.size() <= kLineasQueSeMueven
                && (antes <= kHuerfana || despues <= kViuda) && llevar(lista, i))
                return true;
        }
        // Where the text of a chapter or section runs out on a page of its
        // own, that page holds more than a few lines: what comes before it is
        // brought along.
        for (int i = 1; i < lista.size(); ++i) {
            const Elemento &e = lista[i];
            const bool finDeTexto = i + 1 == lista.size() || conSalto(lista[i + 1]);
            if (!finDeTexto)
                continue;
            const int p = ultimaPagina(e);
            int primero = i; // the first element with a line on the page
            while (primero > 0 && ultimaPagina(lista[primero - 1]) >= p)
                --primero;
            if (abrePagina(lista, primero) && conSalto(lista[primero]) && !movido(lista[primero]))
                continue; // a short section that starts a page of its own
            // Lines of text on the page; a table or a picture counts for as
            // many lines as it is tall.
            qreal lineas = 0;
            for (int k = primero; k <= i; ++k)
                for (const QRectF &l : lista[k].lineas)
                    if (pagina(l.top()) == p)
                        lineas += std::max<qreal>(1, std::round(l.height() / m_linea));
            if (lineas > kPocasLineas)
                continue;
            // The element the page begins with goes whole, or the one before
            // it comes along.
            const int aMover = primeraPagina(lista[primero]) < p ? primero : primero - 1;
            if (aMover > 0 && llevar(lista, aMover)) {
                // What was moved here before now follows the element brought.
                if (aMover < primero && movido(lista[primero]))
                    ponerSalto(lista[primero], false);
                return true;
            }
        }
        return false;
    }

    QTextDocument &m_doc;
    const qreal m_alto;
    const qreal m_linea;
};

} // namespace

void Paginar(QTextDocument &doc, qreal altoPagina)
{
    Paginador(doc, altoPagina).paginar();
}
