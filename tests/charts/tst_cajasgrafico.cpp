// The chart window's boxes of numbers (the cost, the price, the reference N
// and the sensitivity view's percentages, price and cost): each shows its
// whole number, with the widest values the fields take, at the window's
// smallest size and larger; none is covered by another control.
#include "DatosGrafico.h"
#include "Respondedor.h"
#include "VentanaGrafico.h"

#include "charts/ui/UGrafico.h"
#include "store/Estado.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

namespace {

// The room a box has for its text: its contents as the style draws them,
// less its text margins and the two pixels QLineEdit keeps at each side.
double LugarParaTexto(const QLineEdit *edit)
{
    QStyleOptionFrame opcion;
    opcion.initFrom(edit);
    opcion.rect = edit->contentsRect();
    opcion.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcion, edit) : 0;
    opcion.state |= QStyle::State_Sunken;
    if (edit->isReadOnly())
        opcion.state |= QStyle::State_ReadOnly;
    const QRect texto
        = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opcion, edit).marginsRemoved(edit->textMargins());
    return texto.width() - 2 * 2;
}

// Whether the box shows its whole text: the text, measured with the box's
// own font, and the cursor's pixel fit its room (else QLineEdit scrolls the
// text and hides its first figures).
bool TextoEntero(const QLineEdit *edit)
{
    const int cursor = edit->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, edit);
    return QFontMetricsF(edit->font()).horizontalAdvance(edit->text()) + 1 + cursor <= LugarParaTexto(edit);
}

const QList<QPair<const char *, QSize>> kTamanios
    = { { "mínimo", QSize(0, 0) }, { "1045x684", QSize(1045, 684) }, { "1920x1080", QSize(1920, 1080) } };

} // namespace

class TestCajasGrafico : public QObject {
    Q_OBJECT

private slots:
    void numerosEnteros_data()
    {
        QTest::addColumn<QSize>("tamanio");
        QTest::addColumn<QString>("precio");
        QTest::addColumn<QString>("costo");
        for (const auto &[nombre, tamanio] : kTamanios) {
            const QByteArray t(nombre);
            QTest::newRow(t + " como se diseñó") << tamanio << "180"
                                                 << "560";
            QTest::newRow(t + " precio 215,75") << tamanio << "215,75"
                                                << "560";
            QTest::newRow(t + " precio 99999,5") << tamanio << "99999,5"
                                                 << "560";
            QTest::newRow(t + " precio 1E300") << tamanio << "1E300"
                                               << "560";
            QTest::newRow(t + " costo 1000000000000") << tamanio << "180"
                                                      << "1000000000000";
            QTest::newRow(t + " los más anchos juntos") << tamanio << "99999,5"
                                                        << "1000000000000";
        }
    }
    void numerosEnteros()
    {
        QFETCH(QSize, tamanio);
        QFETCH(QString, precio);
        QFETCH(QString, costo);
        Respondedor r;
        VentanaGrafico v(AnalisisConUnEscenario());
        TFGrafico *w = v.w.get();
        w->setWindowState(Qt::WindowNoState);
        w->resize(tamanio.isEmpty() ? w->minimumSizeHint() : tamanio);
        QApplication::processEvents();

        // Typed as the user types them, each taken with Enter.
        for (const auto &[edit, texto] : { std::pair { w->ECostoFert, costo }, { w->EPrecio, precio } }) {
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, texto);
            QTest::keyClick(edit, Qt::Key_Return);
        }
        if (tamanio.isEmpty())
            w->resize(w->minimumSizeHint());
        QApplication::processEvents();
        QVERIFY(r.pedidos().isEmpty());
        QCOMPARE(v.base.db.escalar(QStringLiteral("SELECT AnalisisCostoFertTn FROM Analisis")).toDouble(),
            QLocale().toDouble(costo));
        QCOMPARE(v.base.estado.precioTrigo(), QLocale().toDouble(precio));
        QCOMPARE(w->EPrecio->text(), precio);
        QCOMPARE(w->ECostoFert->text(), costo);
        QCOMPARE(w->edtMed1->text(), precio);
        QCOMPARE(w->edtMed2->text(), costo);

        // Every box shows its number whole, inside the panel, and no control
        // of the panel covers another; the sliders keep room to move.
        QWidget *panel = w->sPanel1;
        QCOMPARE(panel->geometry().right(), w->width() - 1);
        QVERIFY(panel->minimumSizeHint().height() <= panel->height());
        const QList<QLineEdit *> cajas { w->ECostoFert, w->EPrecio, w->ENDispRef, w->edtMax1, w->edtMed1, w->edtMin1,
            w->edtMax2, w->edtMed2, w->edtMin2 };
        for (QLineEdit *caja : cajas)
            QVERIFY2(TextoEntero(caja),
                qPrintable(caja->objectName() + QStringLiteral(" \"") + caja->text() + QStringLiteral("\" en ")
                    + QString::number(caja->width())));
        QList<QWidget *> controles;
        for (QWidget *c : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (c->isVisible())
                controles.append(c);
        for (int i = 0; i < controles.size(); ++i) {
            QWidget *a = controles[i];
            QVERIFY2(panel->rect().contains(a->geometry()), qPrintable(a->objectName()));
            QVERIFY2(
                a->height() >= a->minimumSizeHint().height() || qobject_cast<QLabel *>(a), qPrintable(a->objectName()));
            for (int j = i + 1; j < controles.size(); ++j)
                QVERIFY2(!a->geometry().intersects(controles[j]->geometry()),
                    qPrintable(a->objectName() + QLatin1Char('/') + controles[j]->objectName()));
        }
        for (QSlider *s : { w->rxSMax1, w->rxSMin1, w->rxSMax2, w->rxSMin2 })
            QVERIFY(s->height() >= 30);
        // The charts keep the rest of the window, the yield chart half of it.
        QCOMPARE(w->Panel5->width(), (w->width() - panel->width()) / 2);
        QCOMPARE(w->Panel6->geometry().right() + 1, panel->geometry().left());
    }

    // The panel keeps its designed width while the numbers fit it.
    void panelComoSeDiseno()
    {
        VentanaGrafico v(AnalisisConUnEscenario());
        v.w->setWindowState(Qt::WindowNoState);
        v.w->resize(1045, 684);
        QApplication::processEvents();
        QCOMPARE(v.w->sPanel1->width(), 159);
        QCOMPARE(v.w->edtMax1->width(), 40);
        QCOMPARE(v.w->edtMed2->width(), 40);
    }
};

QTEST_MAIN(TestCajasGrafico)
#include "tst_cajasgrafico.moc"
