// The manual's page breaking: a paragraph that leads in to a list, a table or
// a picture is not left at the foot of a page while what it introduces starts
// the next one.
#include "Paginacion.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QtTest>
#include <memory>

namespace {

constexpr qreal kAltoPagina = 600;
const QString kEntrada = QStringLiteral("Lo que sigue lo muestra");

// The page of a block's first and last line.
int PrimeraPagina(const QTextBlock &bloque)
{
    const QTextLayout *lineas = bloque.layout();
    return int((lineas->position().y() + lineas->lineAt(0).y()) / kAltoPagina);
}

int UltimaPagina(const QTextBlock &bloque)
{
    const QTextLayout *lineas = bloque.layout();
    return int((lineas->position().y() + lineas->lineAt(lineas->lineCount() - 1).y()) / kAltoPagina);
}

} // namespace

class TstPaginacion : public QObject {
    Q_OBJECT

private slots:
    void laEntradaVaConLoQueIntroduce_data();
    void laEntradaVaConLoQueIntroduce();

private:
    // One-line paragraphs, then the lead-in, what it introduces and more
    // text.
    static std::unique_ptr<QTextDocument> Documento(int relleno, const QString &entrada, const QString &despues);
    // The page on which what follows the lead-in starts.
    static int PaginaDeLoQueSigue(QTextDocument &doc, const QTextBlock &entrada);
    static QTextBlock Entrada(QTextDocument &doc);
};

std::unique_ptr<QTextDocument> TstPaginacion::Documento(int relleno, const QString &entrada, const QString &despues)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setPageSize(QSizeF(500, kAltoPagina));
    QImage figura(300, 200, QImage::Format_RGB32);
    figura.fill(Qt::gray);
    doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("figura.png")), figura);
    QString texto;
    for (int i = 0; i < relleno; ++i)
        texto += QStringLiteral("Renglón %1.\n\n").arg(i + 1);
    // Text after it, so that the page it goes to holds more than a few lines.
    QString cola;
    for (int i = 0; i < 10; ++i)
        cola += QStringLiteral("\n\nMás texto %1.").arg(i + 1);
    doc->setMarkdown(texto + entrada + QStringLiteral("\n\n") + despues + cola);
    doc->documentLayout()->documentSize(); // laid out
    return doc;
}

QTextBlock TstPaginacion::Entrada(QTextDocument &doc)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text().startsWith(kEntrada))
            return b;
    return {};
}

int TstPaginacion::PaginaDeLoQueSigue(QTextDocument &doc, const QTextBlock &entrada)
{
    // A table is a frame of the root frame right after the lead-in.
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (it.currentBlock() != entrada)
            continue;
        ++it;
        if (QTextFrame *marco = it.currentFrame())
            return int(doc.documentLayout()->frameBoundingRect(marco).top() / kAltoPagina);
        return PrimeraPagina(it.currentBlock());
    }
    return -1;
}

void TstPaginacion::laEntradaVaConLoQueIntroduce_data()
{
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("despues");
    const QString tabla = QStringLiteral("| A | B |\n|---|---|\n") + QStringLiteral("| uno | dos |\n").repeated(8);
    QTest::newRow("dos puntos antes de una lista")
        << kEntrada + QStringLiteral(" en la pantalla:") << QStringLiteral("- uno\n- dos\n- tres\n");
    QTest::newRow("dos puntos antes de una imagen")
        << kEntrada + QStringLiteral(" en la pantalla:") << QStringLiteral("![figura](figura.png)\n");
    QTest::newRow("párrafo antes de una tabla") << kEntrada + QStringLiteral(", cultivo por cultivo.") << tabla;
    QTest::newRow("párrafo antes de una imagen")
        << kEntrada + QStringLiteral(", en tamaño real.") << QStringLiteral("![figura](figura.png)\n");
}

void TstPaginacion::laEntradaVaConLoQueIntroduce()
{
    QFETCH(QString, entrada);
    QFETCH(QString, despues);
    // The fewest lines of filler that leave the lead-in on the first page and
    // push what it introduces, or the end of it, to the second.
    int relleno = 1;
    for (;; ++relleno) {
        QVERIFY(relleno < 100);
        auto doc = Documento(relleno, entrada, despues);
        const QTextBlock bloque = Entrada(*doc);
        QVERIFY(bloque.isValid());
        if (UltimaPagina(bloque) != 0)
            continue;
        const int siguiente = PaginaDeLoQueSigue(*doc, bloque);
        const bool tabla = !doc->rootFrame()->childFrames().isEmpty();
        const QRectF marco
            = tabla ? doc->documentLayout()->frameBoundingRect(doc->rootFrame()->childFrames().first()) : QRectF();
        if (siguiente == 1 || (tabla && int(marco.bottom() / kAltoPagina) == 1))
            break;
    }
    auto doc = Documento(relleno, entrada, despues);
    Paginar(*doc, kAltoPagina);
    const QTextBlock bloque = Entrada(*doc);
    QCOMPARE(PrimeraPagina(bloque), PaginaDeLoQueSigue(*doc, bloque));
    QCOMPARE(PrimeraPagina(bloque), 1);
}

QTEST_MAIN(TstPaginacion)
#include "tst_paginacion.moc"
