// The editor window of the customs inspection act (kind 189): two pages of boxes ("Основные данные" with
// the parties, the place and time, the subject and the weights; "Результаты досмотра" with what was seen,
// the seals, samples and the offence reference), the documents and seals tables in draw grids, the
// pickers of the procedure, the parties, the country and the warehouse, the two radio groups and the
// warehouse switch, and the number check before closing.
#pragma once

#include "ui/valuedocs/ValueDocView.h"

class QAbstractButton;
class TAktDosm;
class TDrawGrid;

class TfrmAktDosm : public TValueDocView {
    Q_OBJECT
  public:
    explicit TfrmAktDosm(QWidget* parent = nullptr);

    // Nothing to redraw beyond what the binding shows.
    void RefreshView() override {}
    void BindDocument(TArcDocSetOrOne* document) override;
    // A modified act without a number asks whether to fill it in: No closes as usual (5), Yes keeps the
    // window open on the number box (7); otherwise 6.
    int ConfirmClose(int& action, TValue*& focusValue) override;
    // A new act has one fill mode.
    void ChooseFillMode(QObject* argument) override;
    // The grids also take their cell editor through ShowCellEditor.
    void SetupGridColumns(TDrawGrid* grid, TGraphTable* table) override;

    TAktDosm* Akt() const { return akt_; }

    // The cell editor over a cell that is not one of the grid's fixed columns (the column mapped through
    // "ColIndexes"): the table's own editor, else the window's picture field with the column's type,
    // width and mask; key is the character that opened it, or none.
    void ShowCellEditor(TDrawGrid* grid, int column, QChar key, int row);

    // The handlers of the form's controls.
    void FormShow();
    // abtnGR02 the sender, abtnGR01 the receiver: the domestic party from the domestic organisations, the
    // foreign one from the foreign organisations of the domestic party's INN; the party's name and its
    // town and address go into the act's name and address boxes, chosen or not.
    void PartyClick(QObject* sender);
    void CountryClick(QObject* sender);
    void WarehouseClick(QObject* sender);
    // Flips SKL_TYPE as the act holds it and shows or hides the warehouse's boxes.
    void WarehouseSwitchClick();
    void SubjectClick(QObject* sender);
    // The weighing method of the checked button; the places box for method 2, the description for 4.
    void MethodClick(QObject* sender);
    void RegimeClick();
    void PreviousRegimeClick();
    void ExtraRegimeClick(QObject* sender);

    // The lines of "StrHolder": the close question.
    static const QStringList kStrHolder;

  protected:
    void Loaded() override;
    void showEvent(QShowEvent* event) override;

  private:
    void buildLayout();
    void installHandlers();
    // The shared grid handlers, the window's cell editor hook over them.
    void attachGrid(TDrawGrid* grid);
    // The direction label shows the act's direction.
    void showDirection();
    // The places and description boxes by the weighing method the act holds.
    void showMethodBoxes();
    QWidget* control(const QString& name) const;

    TAktDosm* akt_ = nullptr;
};

// The window joins the window factory under its class name.
void InstallInspectionForms();
