// The window "Состояние счетов организации": the charges and payments statements of one organisation of
// an account-state answer, each as the centre wrote it, in the report font. The two print buttons are
// there with no action of their own.
#pragma once

#include "exchange/comm/KeyedGetForm.h"

class QPlainTextEdit;
class QPushButton;
class TSouz;

class TfrmScheta : public TKeyedGetForm {
    Q_OBJECT
  public:
    explicit TfrmScheta(QWidget* parent = nullptr);

    // The statements of the answer's current record ("Нет информации" for an empty one), shown modally;
    // the dialog's result.
    int ShowAccounts(TSouz& answer);

    QPlainTextEdit* mLC_N = nullptr;
    QPlainTextEdit* mLC_P = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnPrintP = nullptr;
    QPushButton* btnPrintN = nullptr;

    // Esc and F10 close (a print under way is aborted instead); F4 and F5 press the print buttons.
    bool HandleKey(int key) override;

  protected:
    void done(int result) override;
};
