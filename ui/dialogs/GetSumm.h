// How much of a payment order is written off against a document, and which party of the declaration is
// the responsible payer: the payment-link window asks through EditPaymentSum with a request it owns.
#pragma once

#include "ui/kit/GetForm.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;
namespace vcl {
class PictureEdit;
}

// In: the proposed sum, the payer code, the range of the sum, the payer codes offered in their order
// (one character each: "2" sender, "8" recipient, "9" contract holder, "4" declarant) and the payment
// order's text; out: the sum entered and the payer chosen.
struct TWriteOffRequest {
    double Summa = 0;
    QChar PayerCode = u'2';
    double UpperLimit = 0;
    double LowerLimit = 0;
    QString AllowedCodes;
    QString OrderText;
};

class TfrmGetSumm : public TGetForm {
    Q_OBJECT
  public:
    explicit TfrmGetSumm(QWidget* parent = nullptr);

    // The payer captions by code: "2=Гр.2 - отправитель" and so on.
    QStringList StrHolder;
    double UpperLimit = 0;
    double LowerLimit = 0;
    // Whether the entry holds a number within the limits.
    bool SumValid() const;

    QLabel* Label1 = nullptr;
    vcl::PictureEdit* ediSumm = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cbPlatType = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    // The sum the field shows when the dialog opens (the form's own set-up of its picture fields on
    // showing empties them).
    double InitialSum = 0;

    void done(int result) override;

  protected:
    void showEvent(QShowEvent* e) override;
};

// Fills the dialog from the request, shows it and, on OK, puts the sum and the payer back; the modal
// result (1 for OK). Cancel leaves the request as it was.
int EditPaymentSum(TWriteOffRequest& request);
// What EditPaymentSum shows, for callers that run the dialog themselves; and what it takes back on OK.
void PrepareWriteOff(TfrmGetSumm& dialog, const TWriteOffRequest& request);
void TakeWriteOff(const TfrmGetSumm& dialog, TWriteOffRequest& request);
