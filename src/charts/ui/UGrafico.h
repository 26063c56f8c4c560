#pragma once

#include "ComboBusqueda.h"
#include "charts/core/Fertilizantes.h"
#include "charts/core/GrillaEscenarios.h"
#include "charts/core/SelectorAnalisis.h"
#include "charts/core/Sensibilidad.h"
#include "store/Consulta.h"
#include "store/Database.h"
#include "store/Estado.h"
#include "store/Tabla.h"
#include "ui/SalidaDeCampos.h"

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <array>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class QCheckBox;
class QPainter;
class QPlainTextEdit;
class QSlider;
class TFEscenario;

namespace charts {
class Chart;
struct EntradaLeyenda;
class LineSeries;
} // namespace charts

namespace charts {
struct EjesAnalisis;
struct TitulosAnalisis;
} // namespace charts

// The chart window of one analysis: the yield chart and the economic chart of
// all its scenarios side by side, the scenario grid with the curve switches
// below them and the economic inputs on the right.
//
// Opening it: store the analysis in Estado.AnalisisId, make a new window into
// FGrafico, set dbComboAnalisis's key value to the analysis and exec() it:
//     FGrafico = new TFGrafico(db, estado);
//     FGrafico->dbComboAnalisis->setKeyValue(analisisId);
//     FGrafico->exec();
// Showing it runs FormShow, which rebuilds everything from the store.
class TFGrafico : public QDialog {
    Q_OBJECT
public:
    TFGrafico(store::Database &db, store::Estado &estado, QWidget *parent = nullptr);
    ~TFGrafico() override;

    // A query whose current row can be changed in memory, so that the grid
    // shows what the window wrote into Escenarios without reading it again.
    class Grilla : public store::Consulta {
    public:
        using store::Consulta::Consulta;
        void setValor(const QString &columna, const QVariant &valor);
    };

    // --- the position of a scenario's series in the four charts ---
    // A scenario with curves owns six consecutive series in each chart; the
    // offset of each series inside the block:
    static constexpr int kOffsetP20 = 0; // P20 main; +1 its secondary
    static constexpr int kOffsetP80 = 2; // P80 main; +1 its secondary
    static constexpr int kOffsetProm = 4; // Prom. main; +1 its secondary
    static constexpr int kSeriesPorEscenario = 6;
    // The first position of the scenario's block, or -1 when the last build
    // found no curves for it (its stored ESCENARIOINDICE is then stale and
    // must not be used to reach series).
    int IndiceSeries(qint64 escenarioId) const;
    // Whether the scenario has a curve of this label ("P80", "Prom.", "P20")
    // drawn in its block.
    bool TieneCurva(qint64 escenarioId, const QString &curva) const;

    // --- widgets ---
    ComboBusqueda *dbComboAnalisis = nullptr;
    QPushButton *btnCopiarGrafico = nullptr;
    QMenu *menuCopia = nullptr;
    QAction *Rendimiento1 = nullptr;
    QAction *Econmico1 = nullptr;

    QWidget *Panel5 = nullptr; // holds Grafico
    QWidget *Panel6 = nullptr; // holds Grafico2
    QWidget *sPanel1 = nullptr; // the inputs on the right
    charts::Chart *Grafico = nullptr;
    charts::Chart *Grafico2 = nullptr;

    QComboBox *CBFertilizantes = nullptr;
    QLineEdit *ECostoFert = nullptr;
    QLineEdit *EPrecio = nullptr;
    QLineEdit *ENDispRef = nullptr;

    QTableWidget *grilla = nullptr;
    QPushButton *Button6 = nullptr; // "Cambiar color escenario"
    QPushButton *Button8 = nullptr; // "Cambiar color gráfico"
    QPushButton *Button1 = nullptr; // "Salir"

    // --- reports and the Excel export (UGraficoInformes.cpp) ---
    QPushButton *btnImprimirGrafico = nullptr; // "Imprimir gráficos"
    QPushButton *btnInforme = nullptr; // "Informe"
    QPushButton *Button7 = nullptr; // "Exportar Excel"
    void btnImprimirGraficoClick();
    void btnInformeClick();
    void Button7Click();
    // Writes the workbook of the analysis in the selector, asking for the file.
    void ExportarXL();

    // --- data ---
    Grilla qryGrilla;
    store::Tabla tabAnalisis;
    // The fertiliser catalogue in name order, as the fertiliser list shows it.
    QList<charts::Fertilizante> qryFertilizantes;
    // The default colours of the scenarios, by grid row (index 1 to 10).
    std::array<QColor, 11> ColoresEscenario;

    // The grid's columns; the index counts the hidden ones too.
    enum Columna {
        colId = 0,
        colNombre = 1,
        colP80 = 2,
        colProm = 3,
        colP20 = 4,
        colIncremento = 5,
        colMargen = 6,
    };

    // --- handlers ---
    void FormShow();
    void FormClose();
    void FormResize();
    void LimpiarGraficos();
    void dbComboAnalisisClick();
    void tabAnalisisAfterScroll();

    void grillaCellClick(int columna);
    void Button6Click();
    void Button8Click();

    void CargarComboFertilizantes();
    void GraficarCostoN();
    void CBFertilizantesClick();
    void CBFertilizantesChange();
    // The inputs' handlers, run when the input is left (also by closing the
    // window with the focus in it) and on Enter in it. Each returns whether
    // the entry was taken: stored, unchanged, or given way to the stored value
    // on a store that can only be read. A refused entry (no number, a
    // reference below 40 kg/ha) has been told in a message and the input
    // shows the stored value again; a cost or a price left empty is asked for
    // again without a word (an empty price empties the stored one). Either
    // way the focus is back in the input, its text selected, and the entry
    // refused was not stored.
    bool ECostoFertExit();
    bool ECostoFertKeyPress(); // Enter
    bool EPrecioExit();
    bool EPrecioKeyPress(); // Enter
    bool EdtMargenExit(); // leaving ENDispRef
    bool ENDispRefKeyPress(); // Enter

    // What a mouse click on a grid cell does: the row becomes current, the
    // cell-click handler runs, then the grid inverts a clicked switch.
    void ClicEnCelda(int fila, int columna);

    void btnCopiarGraficoClick();
    void Rendimiento1Click();
    void Econmico1Click();
    void Button1Click();

    // --- axes, titles and the reference-N calculator (UGraficoAjustes.cpp) ---
    QPushButton *btnCamibarTitulo = nullptr; // "Cambiar títulos"
    QPushButton *btnAjustesEjes = nullptr; // "Ajustar ejes"
    QPushButton *Button2 = nullptr; // "Calcular", beside ENDispRef
    void btnCamibarTituloClick();
    void btnAjustesEjesClick();
    void Button2Click();
    // The analysis's stored titles, the built-in ones for the empty ones.
    void SetearTitulos();
    // The analysis's bottom and left axes; one never set keeps the design scale.
    void SetearEjesPrincipales();
    // The analysis's right axes; one never set (three zeros) scales itself.
    void SetearEjesYSecundarios();
    void AplicarTitulos(const charts::TitulosAnalisis &titulos);
    void AplicarEjesPrincipales(const charts::EjesAnalisis &ejes);
    void AplicarEjesSecundarios(const charts::EjesAnalisis &ejes);

    // Y'(X), kg of grain per kg of N.
    double ValorFuncionDerivada(double modificador, double valorB, double valorC, double valorX) const;

    // --- scenario buttons and the calculator (UGraficoEscenarios.cpp) ---
    QPushButton *Button3 = nullptr; // "Agregar Escenario"
    QPushButton *Button4 = nullptr; // "Modificar Escenario"
    QPushButton *Button5 = nullptr; // "Borrar Escenario"
    QPushButton *btnCalculadora = nullptr; // "Calculadora"
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void btnCalculadoraClick();
    // The analysis the window shows (0 when none is stored).
    int AnalisisMostrado() const;

    // --- the enlarged charts (UGraficoAmpliar.cpp) ---
    void GraficoClick();
    void Grafico2Click();
    // Copies axes, titles and legend placement of graficoOrigen onto
    // graficoDestino and shows formuDestino modally; returns when it closes.
    void MostrarAmpliado(QDialog *formuDestino, charts::Chart *graficoDestino, charts::Chart *graficoOrigen);

    // --- the sensitivity view (UGraficoSensibilidad.cpp) ---
    QLineEdit *edtMax1 = nullptr, *edtMed1 = nullptr, *edtMin1 = nullptr; // grain: %, price, %
    QLineEdit *edtMax2 = nullptr, *edtMed2 = nullptr, *edtMin2 = nullptr; // fertiliser: %, cost, %
    QSlider *rxSMax1 = nullptr, *rxSMin1 = nullptr, *rxSMax2 = nullptr, *rxSMin2 = nullptr;
    QCheckBox *chkarea = nullptr; // "Graficar"
    // True from the window's making until rxSMin1 first changes.
    bool PrimerCambioMin1 = true;
    void chkareaClick();
    void Grafico2AfterDraw(QPainter &painter);
    void rxSMax1Change();
    void rxSMin1Change();
    void rxSMax2Change();
    void rxSMin2Change();
    void ECostoFertChange();
    void EPrecioChange();
    // The show handler's steps: the stored percentages into edits and sliders.
    void MostrarSensibilidad();
    void GuardarPorcentaje(store::Tabla &tabla, QLineEdit *edit, const QString &columna);
    // Drawn on any economic chart's painter (Grafico2, graficoAnalisis), in
    // that chart's pixels; the areas take their colours from Grafico2.
    void GraficarAreaCosto(charts::Chart *chart, QPainter &painter, double costo1, double costo2);
    void GraficarAreaEscenario(
        qint64 escenarioId, int codigo, charts::Chart *chart, QPainter &painter, double precio1, double precio2);
    void GraficarAreasEscenarios(charts::Chart *chart, QPainter &painter, double precio1, double precio2);
    // The band and all areas from the current texts, while "Graficar" is checked.
    void GraficarSensibilidad(charts::Chart *chart, QPainter &painter);
    // After a new cost or price: "Graficar" off and on again, so the view
    // shows the new range and stays checked.
    void ReiniciarAreas();

    // --- the hover notes (UGraficoHints.cpp) ---
    QPlainTextEdit *labHint = nullptr;
    void ManejadorEntraSerie(charts::LineSeries *serie);
    void ManejadorSaleSerie(charts::LineSeries *serie);
    void ManejadorEntraSerieEconomico(charts::LineSeries *serie);
    void ManejadorSaleSerieEconomico(charts::LineSeries *serie);
    void GraficoMouseMove(QPoint posicion);
    void Grafico2MouseMove(QPoint posicion);
    // Fills and places rectHint for the mouse at (x, y) of grafico: descripcion
    // 1 the yield chart, 2 the economic one; formulario 1 this window, 2 an
    // enlarged one; cadena the entered series' text.
    void moverGraficoRendimiento(QWidget *formu, QPlainTextEdit *rectHint, charts::Chart *grafico, int x, int y,
        int descripcion, int formulario, const QString &cadena);
    static quint8 ObtenerLargoLinea(QPlainTextEdit *control);

    store::Database &baseDatos() const { return m_db; }
    store::Estado &estado() const { return m_estado; }

protected:
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void done(int resultado) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    struct Bloque {
        int indice = -1;
        bool curvas[3] = { false, false, false }; // P20, P80, Prom.
    };

    void construir();
    void construirAjustes();
    void ordenarBarra(); // the top bar's buttons in their order, once all are made
    void construirSensibilidad();
    // The right panel: as wide as its boxes need to show their numbers whole
    // (159 at least), and the middle area as high as the panel needs then.
    int anchoPanelDerecho() const;
    void ajustarPanelDerecho();
    void construirHints();
    void conectarHintsAmpliados();
    void moverSlider(QLineEdit *edit, int porcentaje, const QString &columna);
    // Whether the event, aimed at a slider, is one that would move it on a
    // store that can only be read: it is refused and must go no further.
    bool sliderSinCambios(QSlider *slider, QEvent *evento);
    bool m_colocandoSliders = false; // the show handler places the sliders
    QHash<QPair<qint64, int>, charts::CoeficientesArea> m_coeficientesArea; // by scenario and curve code
    bool m_coeficientesLeidos = false;
    void coeficientesDeLaGrilla(); // into m_coeficientesArea
    void GraficarEscenario(int indiceColor);
    QList<charts::FilaCurva> curvasDe(const store::Consulta &escenario);
    void MostrarOcultarCurva(int columna, double fosforo, double azufre, double enfermedad);
    void CambiarColorSeries(charts::Chart *chart, const QColor &color);
    void prepararGrilla();
    void llenarGrilla();
    void mostrarFilaGrilla(int fila);
    void marcarFilaActual(int fila, int anterior);
    void irAFila(int fila);
    // Writes columns of the grid's current row and keeps them in the grid.
    // derivados: what the window derives from the curves (coefficients, chart
    // position, function texts), kept in the grid only on a store that can
    // only be read.
    void escribirEscenario(const QVariantMap &valores, bool derivados = false);
    void invertirBandera(int columna);
    QList<charts::Chart *> cuatroGraficos() const;
    bool posicionarAnalisis();
    bool analisisPosicionado() const;
    QString textoAnalisis(const QString &columna) const;
    void mostrarFertilizanteYCosto();
    std::optional<charts::Fertilizante> fertilizantePorNombre(const QString &nombre) const;
    std::optional<charts::Fertilizante> fertilizanteElegido() const;
    void seleccionarFertilizante(const QString &nombre, Qt::CaseSensitivity mayusculas);
    // Stores a value of the analysis the user changed: true when it is stored
    // or unchanged, false when refused (the caller shows the stored values again).
    bool guardarAnalisis(const QString &columna, const QVariant &valor, const QString &frase = {});
    void mostrarPrecio();
    // The typed price into Estado: written (or nothing to write), refused by a
    // store that can only be read (the edit shows the stored price), or no number.
    enum class Precio { Escrito, Rechazado, NoEsNumero };
    Precio escribirPrecio();
    // A typed price that is no number: said, and the stored price shown again.
    bool rechazarPrecioIlegible();
    void copiarAlPortapapeles(charts::Chart *chart);
    // The chart's legend, each entry numbered as its scenario is in the
    // report's list (the scenarios that show a curve, in grid order).
    QList<charts::EntradaLeyenda> leyendaNumerada(charts::Chart *chart) const;
    void construirSalidas();
    void construirEscenarios();
    void conectarAmpliados();

    store::Database &m_db;
    store::Estado &m_estado;
    QHash<qint64, Bloque> m_bloques; // by ESCENARIOID, rebuilt by FormShow
    QHash<QString, QList<charts::FilaCurva>> m_curvas; // curve lookups by scenario identity
    QColor m_colorDialogo = Qt::white; // the colour dialog starts on white, then keeps the last choice
    std::optional<charts::Fertilizante> m_fertilizanteAnalisis; // %N of the margins
    QPointer<charts::LineSeries> m_costoN[2]; // in Grafico2 and graficoAnalisis
    int m_filaMarcada = -1;
    int m_salidasCosto = 0; // runs of ECostoFertExit, to tell whether leaving the edit ran it
    int m_salidasPrecio = 0; // the same for EPrecioExit
    bool m_enFormShow = false;
    charts::SelectorAnalisis m_selectorAnalisis; // the entries of dbComboAnalisis
    ui::SalidaDeCampos m_campos { this }; // the cost, the price and the reference nitrogen
};

// The chart window that is open, if any.
extern TFGrafico *FGrafico;
