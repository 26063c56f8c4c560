// makemanual CHAPTERS_DIR FIGURES_DIR OUTPUT_DIR
// Typesets the user manual from its Markdown chapters (one file a chapter, in
// name order) into OUTPUT_DIR/"MANUAL SURCADOR.pdf". Every chapter starts on a
// new page; a chapter whose file begins with "<!-- contexto N -->" is the help
// topic of the windows with help context N, and so is a section whose heading
// follows such a line (it starts a page too); OUTPUT_DIR/capitulos.txt lists
// "N page" for each, so F1 opens the manual at the right page.
// Pictures ("![...](name.png)") are read from FIGURES_DIR and set at most as
// wide as the text; a line "<!-- incluir name.md -->" is replaced by that
// file of FIGURES_DIR (text written when the pictures are drawn), and
// "{{name}}" by the value of that name in FIGURES_DIR/ejemplo-valores.txt
// ("name=value" a line): the figures of the worked example.
#include "Paginacion.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <numeric>

namespace {

struct Capitulo {
    int contexto = 0; // 0: no window points here
    int primerBloque = 0;
};

// A chapter or section that F1 opens: the help context and the number of the
// block of its heading.
struct Destino {
    int contexto;
    int bloque;
};

QString Leer(const QString &archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The same manual on every build machine: the text shaper takes its
    // default language from the locale.
    qputenv("LC_ALL", "C.UTF-8");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: makemanual CHAPTERS_DIR FIGURES_DIR OUTPUT_DIR\n");
        return 2;
    }
    const QDir capitulosDir(args[1]);
    const QDir figuras(args[2]);
    QDir salida(args[3]);
    salida.mkpath(QStringLiteral("."));
    const QString pdfArchivo = salida.filePath(QStringLiteral("MANUAL SURCADOR.pdf"));

    QPdfWriter pdf(pdfArchivo);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setResolution(144);
    pdf.setTitle(QStringLiteral("Surcador 2: manual de uso"));
    pdf.setCreator(QStringLiteral("Surcador"));

    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&pdf);
    QFont fuente(QStringLiteral("DejaVu Sans"), 11);
    // The text layer holds what the glyphs stand for: a ligature glyph reads
    // as one character ("ﬁ"), and copying or searching "gráfico" fails. Qt
    // leaves ligatures out where letters are spaced; spaced by 100 % they keep
    // their place.
    fuente.setLetterSpacing(QFont::PercentageSpacing, 100);
    doc.setDefaultFont(fuente);
    const qreal margen = pdf.resolution() * 0.8; // about 2 cm
    QTextFrameFormat raiz = doc.rootFrame()->frameFormat();
    raiz.setMargin(margen);
    doc.rootFrame()->setFrameFormat(raiz);
    const QSizeF pagina(pdf.width(), pdf.height());
    doc.setPageSize(pagina);

    doc.setBaseUrl(QUrl::fromLocalFile(figuras.absolutePath() + QLatin1Char('/')));

    QHash<QString, QString> valores;
    for (const QString &linea :
        Leer(figuras.filePath(QStringLiteral("ejemplo-valores.txt"))).split(QLatin1Char('\n'))) {
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        if (igual > 0)
            valores.insert(linea.left(igual), linea.mid(igual + 1));
    }
    static const QRegularExpression marcaValor(QStringLiteral("\\{\\{(\\w+)\\}\\}"));

    static const QRegularExpression marcaInclusion(
        QStringLiteral("^<!--\\s*incluir\\s+(\\S+)\\s*-->$"), QRegularExpression::MultilineOption);
    static const QRegularExpression marcaContexto(QStringLiteral("^<!--\\s*contexto\\s+(\\d+)\\s*-->\\s*\\n"));
    static const QRegularExpression marcaSeccion(
        QStringLiteral("^<!--\\s*contexto\\s+(\\d+)\\s*-->\\s*\\n(#+[ \\t]+(.+))$"),
        QRegularExpression::MultilineOption);
    QList<Capitulo> capitulos;
    QList<Destino> destinos;
    QTextCursor cursor(&doc);
    const QStringList archivos = capitulosDir.entryList({ QStringLiteral("*.md") }, QDir::Files, QDir::Name);
    for (const QString &nombre : archivos) {
        QString texto = Leer(capitulosDir.filePath(nombre));
        Capitulo capitulo;
        const auto marca = marcaContexto.match(texto);
        if (marca.hasMatch()) {
            capitulo.contexto = marca.captured(1).toInt();
            texto.remove(0, marca.capturedLength());
        }
        // Sections of their own: the marker goes, the heading is looked for
        // once the chapter is in the document.
        QList<std::pair<int, QString>> secciones;
        for (auto seccion = marcaSeccion.match(texto); seccion.hasMatch(); seccion = marcaSeccion.match(texto)) {
            secciones.append({ seccion.captured(1).toInt(), seccion.captured(3).trimmed() });
            texto.replace(seccion.capturedStart(), seccion.capturedLength(), seccion.captured(2));
        }
        static const QRegularExpression sobrante(QStringLiteral("<!--\\s*contexto"));
        if (sobrante.match(texto).hasMatch()) {
            std::fprintf(stderr, "makemanual: %s: a help context that no heading follows\n", qPrintable(nombre));
            return 1;
        }
        for (auto inclusion = marcaInclusion.match(texto); inclusion.hasMatch();
             inclusion = marcaInclusion.match(texto)) {
            const QString incluido = Leer(figuras.filePath(inclusion.captured(1)));
            if (incluido.isEmpty()) {
                std::fprintf(stderr, "makemanual: cannot read %s\n", qPrintable(inclusion.captured(1)));
                return 1;
            }
            texto.replace(inclusion.capturedStart(), inclusion.capturedLength(), incluido);
        }
        for (auto valor = marcaValor.match(texto); valor.hasMatch(); valor = marcaValor.match(texto)) {
            if (!valores.contains(valor.captured(1))) {
                std::fprintf(stderr, "makemanual: %s names no figure of the example\n", qPrintable(valor.captured(0)));
                return 1;
            }
            texto.replace(valor.capturedStart(), valor.capturedLength(), valores.value(valor.captured(1)));
        }
        // A chapter starts in a plain block, even after a chapter that ends
        // in a list: the new block would be one more item of it.
        if (!capitulos.isEmpty())
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        capitulo.primerBloque = cursor.block().blockNumber();
        QTextDocument parte;
        parte.setMarkdown(texto);
        cursor.insertFragment(QTextDocumentFragment(&parte));
        // The fragment's first block is merged into the block it lands in,
        // which keeps its own format: the chapter's heading takes its own back.
        QTextCursor(doc.findBlockByNumber(capitulo.primerBloque)).setBlockFormat(parte.begin().blockFormat());
        if (capitulo.contexto != 0)
            destinos.append({ capitulo.contexto, capitulo.primerBloque });
        for (const auto &[contexto, titulo] : secciones) {
            QTextBlock bloque = doc.findBlockByNumber(capitulo.primerBloque);
            while (bloque.isValid() && !(bloque.blockFormat().headingLevel() > 0 && bloque.text() == titulo))
                bloque = bloque.next();
            if (!bloque.isValid()) {
                std::fprintf(stderr, "makemanual: %s: no heading \"%s\"\n", qPrintable(nombre), qPrintable(titulo));
                return 1;
            }
            QTextCursor enTitulo(bloque);
            QTextBlockFormat formato = enTitulo.blockFormat();
            formato.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            enTitulo.setBlockFormat(formato);
            destinos.append({ contexto, bloque.blockNumber() });
        }
        capitulos.append(capitulo);
    }
    // One place for each window's help.
    for (int i = 0; i < destinos.size(); ++i)
        for (int j = i + 1; j < destinos.size(); ++j)
            if (destinos[i].contexto == destinos[j].contexto) {
                std::fprintf(stderr, "makemanual: the help context %d is given twice\n", destinos[i].contexto);
                return 1;
            }
    for (int i = 1; i < capitulos.size(); ++i) {
        QTextCursor inicio(doc.findBlockByNumber(capitulos[i].primerBloque));
        QTextBlockFormat formato = inicio.blockFormat();
        formato.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        inicio.setBlockFormat(formato);
    }

    // Every picture drawn is shown: a window drawn but left out of the text
    // is a chapter that forgot it.
    QSet<QString> usadas;
    for (QTextBlock bloque = doc.begin(); bloque.isValid(); bloque = bloque.next())
        for (auto it = bloque.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                usadas.insert(it.fragment().charFormat().toImageFormat().name());
    for (const QString &figura : figuras.entryList({ QStringLiteral("*.png") }, QDir::Files))
        if (!usadas.contains(figura)) {
            std::fprintf(stderr, "makemanual: the picture %s is shown in no chapter\n", qPrintable(figura));
            return 1;
        }

    // Tables run across the text's width, with thin rules.
    for (QTextFrame *marco : doc.rootFrame()->childFrames())
        if (auto *tabla = qobject_cast<QTextTable *>(marco)) {
            QTextTableFormat formato = tabla->format();
            formato.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            formato.setBorder(0.5);
            formato.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            formato.setBorderBrush(Qt::darkGray);
            formato.setCellSpacing(0);
            formato.setCellPadding(3);
            formato.setHeaderRowCount(1);
            // Each column as wide as its texts ask, in characters: no word is
            // cut, a short text stays on one line, a long one wraps; the
            // heading may wrap.
            QList<qreal> pesos;
            for (int c = 0; c < tabla->columns(); ++c) {
                qreal peso = 1;
                for (int f = 0; f < tabla->rows(); ++f) {
                    const QTextTableCell celda = tabla->cellAt(f, c);
                    QTextCursor texto = celda.firstCursorPosition();
                    texto.setPosition(celda.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                    const QString contenido = texto.selectedText().simplified();
                    for (const QString &palabra : contenido.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                        peso = std::max<qreal>(peso, palabra.size());
                    if (f > 0)
                        peso = std::max<qreal>(peso, std::min<qreal>(contenido.size(), 30));
                }
                pesos.append(peso);
            }
            // A table's text a point smaller than the body's, so that most
            // cells fit on one line.
            QTextCursor todo = tabla->cellAt(0, 0).firstCursorPosition();
            todo.setPosition(tabla->lastCursorPosition().position(), QTextCursor::KeepAnchor);
            QTextCharFormat menor;
            menor.setFontPointSize(fuente.pointSizeF() - 1);
            todo.mergeCharFormat(menor);
            const qreal total = std::accumulate(pesos.cbegin(), pesos.cend(), qreal(0));
            QList<QTextLength> anchos;
            for (const qreal peso : pesos)
                anchos.append(QTextLength(QTextLength::PercentageLength, 100 * peso / total));
            formato.setColumnWidthConstraints(anchos);
            tabla->setFormat(formato);
        }

    // Each picture as the reader would see the window on a screen, at most as
    // wide as the text.
    const qreal anchoTexto = pagina.width() - 2 * margen;
    const qreal puntosPorPixel = pdf.resolution() / 96.0;
    for (QTextBlock bloque = doc.begin(); bloque.isValid(); bloque = bloque.next()) {
        for (auto it = bloque.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragmento = it.fragment();
            if (!fragmento.charFormat().isImageFormat())
                continue;
            QTextImageFormat imagen = fragmento.charFormat().toImageFormat();
            const QImage figura(figuras.filePath(imagen.name()));
            if (figura.isNull()) {
                std::fprintf(stderr, "makemanual: cannot read picture %s\n", qPrintable(imagen.name()));
                return 1;
            }
            // The layout scales a picture's size from screen pixels to the
            // device's resolution itself.
            const qreal ancho = std::min(anchoTexto / puntosPorPixel, qreal(figura.width()));
            imagen.setWidth(ancho);
            imagen.setHeight(ancho * figura.height() / figura.width());
            QTextCursor seleccion(&doc);
            seleccion.setPosition(fragmento.position());
            seleccion.setPosition(fragmento.position() + fragmento.length(), QTextCursor::KeepAnchor);
            seleccion.setCharFormat(imagen);
            QTextBlockFormat centrado = seleccion.blockFormat();
            centrado.setAlignment(Qt::AlignHCenter);
            centrado.setTopMargin(pdf.resolution() * 0.08);
            centrado.setBottomMargin(pdf.resolution() * 0.12);
            seleccion.setBlockFormat(centrado);
        }
    }

    // Whole blocks move to the next page where a heading, a table or a few
    // lines would otherwise be left alone.
    Paginar(doc, pagina.height());
    auto paginaDe = [&pagina](qreal y) { return int(y / pagina.height()); };

    // The contents, on pages of their own after the first: every chapter and
    // section from the second chapter on, with its page. Inserting whole
    // pages moves nothing within a page, so the layout above still holds.
    // Where each chapter starts, followed through the insertion below.
    QList<QTextCursor> inicios;
    for (const Capitulo &c : capitulos)
        inicios.append(QTextCursor(doc.findBlockByNumber(c.primerBloque)));
    QList<std::pair<int, QTextCursor>> ayudas;
    for (const Destino &d : destinos)
        ayudas.append({ d.contexto, QTextCursor(doc.findBlockByNumber(d.bloque)) });
    if (capitulos.size() > 1) {
        struct Entrada {
            QString titulo;
            int nivel;
            QTextCursor bloque; // follows the edits below
        };
        QList<Entrada> entradas;
        const int desde = inicios[1].position();
        for (QTextBlock bloque = doc.findBlock(desde); bloque.isValid(); bloque = bloque.next()) {
            const int nivel = bloque.blockFormat().headingLevel();
            if (nivel == 1 || nivel == 2)
                entradas.append({ bloque.text(), nivel, QTextCursor(bloque) });
        }
        QTextCursor indice(&doc);
        indice.setPosition(desde - 1);
        QTextBlockFormat titulo;
        titulo.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        titulo.setHeadingLevel(1);
        titulo.setBottomMargin(pdf.resolution() * 0.15);
        QTextCharFormat letraTitulo;
        letraTitulo.setFontPointSize(20);
        letraTitulo.setFontWeight(QFont::Bold);
        indice.insertBlock(titulo, letraTitulo);
        indice.insertText(QStringLiteral("Contenido"));
        QTextTableFormat tabla;
        tabla.setBorder(0);
        tabla.setCellPadding(1);
        tabla.setCellSpacing(0);
        tabla.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        tabla.setColumnWidthConstraints(
            { QTextLength(QTextLength::PercentageLength, 90), QTextLength(QTextLength::PercentageLength, 10) });
        QTextTable *contenido = indice.insertTable(int(entradas.size()), 2, tabla);
        for (int i = 0; i < entradas.size(); ++i) {
            QTextCharFormat letra;
            letra.setFontPointSize(entradas[i].nivel == 1 ? 11 : 10);
            letra.setFontWeight(entradas[i].nivel == 1 ? QFont::Bold : QFont::Normal);
            QTextBlockFormat renglon;
            renglon.setTopMargin(entradas[i].nivel == 1 && i > 0 ? pdf.resolution() * 0.08 : 0);
            renglon.setLeftMargin(entradas[i].nivel == 1 ? 0 : pdf.resolution() * 0.25);
            QTextCursor celda = contenido->cellAt(i, 0).firstCursorPosition();
            celda.setBlockFormat(renglon);
            celda.insertText(entradas[i].titulo, letra);
            QTextBlockFormat derecha = renglon;
            derecha.setLeftMargin(0);
            derecha.setAlignment(Qt::AlignRight);
            celda = contenido->cellAt(i, 1).firstCursorPosition();
            celda.setBlockFormat(derecha);
            celda.insertText(QStringLiteral("00"), letra); // as wide as any page number here
        }
        for (int i = 0; i < entradas.size(); ++i) {
            const QRectF caja = doc.documentLayout()->blockBoundingRect(entradas[i].bloque.block());
            QTextCursor numero = contenido->cellAt(i, 1).firstCursorPosition();
            numero.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            numero.insertText(QString::number(paginaDe(caja.top()) + 1));
        }
    }

    QPainter painter(&pdf);
    const int paginas = doc.pageCount();
    QFont pie(fuente);
    pie.setPointSize(8);
    for (int p = 0; p < paginas; ++p) {
        if (p > 0)
            pdf.newPage();
        painter.save();
        painter.translate(0, -p * pagina.height());
        doc.drawContents(&painter, QRectF(QPointF(0, p * pagina.height()), pagina));
        painter.restore();
        painter.setFont(pie);
        painter.setPen(Qt::darkGray);
        painter.drawText(QRectF(0, pagina.height() - margen * 0.8, pagina.width(), margen * 0.5), Qt::AlignCenter,
            QStringLiteral("Surcador 2 — página %1 de %2").arg(p + 1).arg(paginas));
    }
    painter.end();

    QFile indice(salida.filePath(QStringLiteral("capitulos.txt")));
    if (!indice.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "makemanual: cannot write %s\n", qPrintable(indice.fileName()));
        return 1;
    }
    for (const auto &[contexto, encabezado] : ayudas) {
        const QRectF caja = doc.documentLayout()->blockBoundingRect(encabezado.block());
        indice.write(QStringLiteral("%1 %2\n").arg(contexto).arg(paginaDe(caja.top()) + 1).toUtf8());
    }
    return 0;
}
