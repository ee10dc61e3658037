// The editor window of the control document "ДК" (kind 91): the customs service's check of the payments
// of a declaration. General data, the box 47 payments of each goods item (the goods combo steps through
// them and appends new ones), the sums to pay, penalties, deferrals and their guarantees, excise marks and
// the officials' marks; the menu "Платежки" opens the payment orders linked to the document.
#pragma once

#include "ui/valuedocs/ValueDocView.h"

class TDkMainInternal;

class TfrmDKView : public TValueDocView {
    Q_OBJECT
  public:
    explicit TfrmDKView(QWidget* parent = nullptr);

    void BindDocument(TArcDocSetOrOne* document) override;
    // FSLKT 1 and sheet 1.
    void ChooseFillMode(QObject* argument) override;

    TDkMainInternal* Dk() const { return dk_; }

  private:
    void buildLayout();
    void installHandlers();
    void goodsComboChange();
    void chooseGuaranteeKind(QObject* button);
    void pickFillingDate(QObject* button);
    void paymentLinks();

    TDkMainInternal* dk_ = nullptr;
};
