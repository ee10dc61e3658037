// The editor window of the railway waybill СМГС ("СМГС - Накладная малой скорости", kind 175): the front
// side's boxes on three pages and the back side on a fourth, whose six sections share one set of
// controls chosen by the section buttons 54 to 59. The direction (import or export) decides which of
// boxes 1 and 5 is the resident party, whose INN alone is shown; turning it moves the resident party
// from one box to the other. The pickers of the stations and roads open by the buttons' tags, the totals
// in words of boxes 14 and 15 are made on request.
#pragma once

#include "ui/declaration/BoxPages.h"
#include "ui/docwindow/DocShowForm.h"

#include <QHash>
#include <QRect>
#include <QString>

class TSMGSInternal;
class QButtonGroup;

// The places of boxes 14 and 15 on their panel of that width: the divider at half the width, box 15 and
// its label as far from the divider as box 14 and its label from the left edge, both boxes as wide as the
// divider less twice box 14's left offset (when that is positive), each button at the right end of its
// half but never left of its label's end + 2. Rectangles in the panel's coordinates.
struct TPanel14Places {
    QRect Label14, Box14, Button14, Label15, Box15, Button15;
};
TPanel14Places Panel14Layout(int clientWidth, const TPanel14Places& current);

class TSMGSForm : public TDocShowForm {
    Q_OBJECT
  public:
    explicit TSMGSForm(QWidget* parent = nullptr);

    // The INN of the resident party shown and editable, the other's hidden.
    void RefreshView() override;
    void BindDocument(TArcDocSetOrOne* document) override;
    // The direction of a new waybill, asked; the answer sets the mode (1 import, 2 export). Without an
    // answer nothing changes.
    void ChooseFillMode(QObject* argument) override;
    // Before the waybill is bound again for another mode: while it is idle and its direction is no longer
    // the one last seen, boxes 1 and 5 exchange their organisations (each keeping its INN); the direction
    // is remembered.
    void FillModeChanged() override;

    // The slots of the window's handlers by name; RunHandler runs one (a name without a slot is reported).
    QHash<QString, TDclHandler> Handlers;
    void RunHandler(const QString& name, const TDclEvent& event);
    // Every handler name a control or menu item of the window runs.
    QStringList HandlerNames() const;

    TSMGSInternal* Waybill() const { return smgs_; }
    bool ImportShown() const { return importShown_; }

    // The event handlers.
    void dbeIMPORTClick(QObject* sender);
    void abtnG1Click(QObject* sender);
    void abtnG1_2AClick(QObject* sender);
    void dbeG5_3HaveChanged();
    void abtnG25_1Click(QObject* sender);
    void abtnG14Click();
    void abtnG15Click();
    void dbeG21Click(QObject* sender);
    void sbtn54Click(QObject* sender);
    void Panel14Resize();

    static const QString kDirectionQuestion;
    static const QString kExchangeFailed;

  protected:
    // Then the shared grid events on every grid; the debug menu hidden.
    void Loaded() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildLayout();
    void installHandlers();
    // The picker of the reference value by a button's tag; nullptr for another tag.
    class TSpravValue* pickerOfTag(int tag) const;
    bool idle() const;

    TSMGSInternal* smgs_ = nullptr;
    bool importShown_ = false;
    QButtonGroup* sections_ = nullptr;
    QStringList handlerNames_;
};
