#pragma once

#include "charts/core/Fertilizantes.h"
#include "charts/core/NDispReferencia.h"
#include "ui/SalidaDeCampos.h"

#include <QDialog>
#include <QLineEdit>

class QComboBox;
class QPushButton;

namespace store {
class Database;
} // namespace store

// A numeric field of the calculator: empty reads as 0, a value set by the
// program is written with at most two decimals (zero as an empty field), and
// the user may type anything: what was typed is judged when the field is left
// (juzgarEntrada), not key by key.
class EditNumerico : public QLineEdit {
    Q_OBJECT
public:
    explicit EditNumerico(QWidget *padre = nullptr);

    // The number the text holds; empty or no number (a lone separator while
    // typing) reads as 0.
    double value() const;
    // Empty when the text is no number the field takes (a sign, the other
    // decimal separator): the fields computed from it keep their values.
    std::optional<double> valor() const;
    void setValue(double valor);
    void clearValue() { setValue(0); }
    // The text of a value: at most two decimals, none when whole, no leading
    // zero before the separator, empty for 0.
    static QString Texto(double valor);
    // Leaving the field: true when it holds a number that is not negative, or
    // nothing. Otherwise what was typed is refused with a word: the field
    // goes back to what it held before (the fields computed from it follow)
    // and keeps the focus, its text selected.
    bool juzgarEntrada();

protected:
    void focusInEvent(QFocusEvent *evento) override;
    // What the user typed is written again as the program writes values,
    // without running the field's change rule: its value is the same.
    void focusOutEvent(QFocusEvent *evento) override;

private:
    QString m_anterior; // the text before the user typed over it
};

// "Calculo de N": the reference available nitrogen from the soil nitrate of
// three 20 cm layers with their bulk densities, plus the nitrogen of up to two
// fertilisers. Every field recomputes the ones that depend on it as it
// changes; the computed fields stay open to typing over.
class TFNDispReferencia : public QDialog {
    Q_OBJECT
public:
    explicit TFNDispReferencia(store::Database &db, QWidget *parent = nullptr);

    static inline const QString kNuevoFertilizante = QStringLiteral("Nuevo Fertilizante");

    // The fertilisers of the dialog's query, in name order.
    const QList<charts::Fertilizante> &qryFertilizantes() const { return m_fertilizantes; }

    // --- change rules ---
    void Nitratos0020Change();
    void Nitratos2040Change();
    void Nitratos4060Change();
    void N0020Change(); // any mineral-N field or density
    void NEnSueloChange(); // NEnSuelo or NEnFert
    void KgAgregados1Change();
    void KgAgregados2Change();
    void CBFertilizante1Change(QComboBox *lista); // either list

    void CargarFertilizantes();
    void CalcularNFertilizante();
    // Selects the entry with exactly this name without running the list's
    // change rule; none when it is not listed.
    void seleccionar(QComboBox *lista, const QString &nombre);

    // Loads the inputs stored for an analysis, each through its change rule.
    void Cargar(const charts::CalculoNDisp &calculo);
    // The inputs as the dialog holds them; fertilisers by their identifier in
    // the catalogue (0 for none or an unknown name), densities as computed.
    charts::CalculoNDisp Calculo() const;

    EditNumerico *Nitratos0020 = nullptr, *Nitratos2040 = nullptr, *Nitratos4060 = nullptr;
    EditNumerico *N0020 = nullptr, *N2040 = nullptr, *N4060 = nullptr;
    EditNumerico *Densidad0020 = nullptr, *Densidad2040 = nullptr, *Densidad4060 = nullptr;
    EditNumerico *NEnSuelo = nullptr;
    QComboBox *CBFertilizante1 = nullptr, *CBFertilizante2 = nullptr;
    EditNumerico *KgAgregados1 = nullptr, *KgAgregados2 = nullptr;
    EditNumerico *NEnFert = nullptr;
    EditNumerico *NDisp = nullptr;
    QPushButton *btnAceptar = nullptr, *btnCancelar = nullptr;

    // "Aceptar": closes the dialog with its OK result once every field holds
    // a number; a field that does not keeps the dialog open and the focus.
    void btnAceptarClick();

private:
    void construir();
    void FormCreate();
    void siguienteNitrato(EditNumerico *origen, EditNumerico *inferior, EditNumerico *nitrogeno);
    void nuevoFertilizante(QComboBox *lista);

    store::Database &m_db;
    QList<charts::Fertilizante> m_fertilizantes;
    QList<EditNumerico *> m_editables; // the fields the user may type into
    // The same fields; closing, like "Cancelar", throws the figures away unjudged.
    ui::SalidaDeCampos m_campos { this };
    // Each list's fertiliser before "Nuevo Fertilizante" was picked in it: the
    // catalogue opens on it.
    QString m_anterior[2];
    bool m_programa = false; // a list changed by the program, not by the user
};
