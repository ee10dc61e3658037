// The editor window of the payment order (kind 98): the payer, the order's number, date, payment method,
// bank identifier, receipt date, checksum mark, sum and currency on one page. An order that was changed
// but is not complete is not let go silently: the user may go on filling it or give it up.
#pragma once

#include "ui/valuedocs/ValueDocView.h"

class TPlatMainInternal;

class TfrmPlatView : public TValueDocView {
    Q_OBJECT
  public:
    explicit TfrmPlatView(QWidget* parent = nullptr);

    // Keeps the model and leaves the bound order unmodified: binding is no change of the user's.
    void BindDocument(TArcDocSetOrOne* document) override;
    // Sheet 1, written into the order's FSLKT.
    void ChooseFillMode(QObject* argument) override;

    TPlatMainInternal* Plat() const { return plat_; }
    // Whether the window may close: false when the user chose to go on with a modified, incomplete
    // order while the program runs.
    bool FormCloseQuery();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void installHandlers();
    void choosePaymentMethod();

    TPlatMainInternal* plat_ = nullptr;
};
