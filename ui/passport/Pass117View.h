// The editor window of the deal passport of instruction 117-I ("Паспорт сделки по инструкции № 117-И"):
// one page laid out as the printed form, from the resident and the foreign counterparty to the permits,
// the reference numbers and the closing of the passport. It always shows sheet 9; the resident's address
// can be composed from its parts.
#pragma once

#include "ui/passport/PassportWindow.h"

class TfrmPass117 : public TPassportWindow {
    Q_OBJECT
  public:
    explicit TfrmPass117(QWidget* parent = nullptr);

    // The permits grid gets the grids' shared handlers.
    void Loaded() override;
    // Sheet 9, without a question.
    void ChooseFillMode(QObject* argument) override;

  private:
    void buildLayout();
    void installHandlers();
    // The direction of the passport made before 18 June 2004.
    void chooseOldDirection();
    // The resident's address composed from its parts; the address box open to typing.
    void fullAddressFromParts();
};
