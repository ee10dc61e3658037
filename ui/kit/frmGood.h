// The goods entry dialog "Информация о товаре": one goods line of the customs value split with its
// number, commodity and additional code, invoice value, weights, places, country, two units with their
// quantities and power, beside its customs value (shown only). The caller may grey out the amount
// fields it keeps to itself; OK hands back what the user entered.
#pragma once

#include "ui/kit/GetForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;

struct TGoodUnit {
    QString Code;
    QString Name;
    double Quantity = 0;
};

struct TGoodInfo {
    int FillRulesCode = 0;
    int Number = 0;
    QString Code;     // commodity code
    QString CodeAdd;  // additional code
    double InvoiceValue = 0;
    double GrossWeight = 0;
    double NetWeight = 0;
    double Places = 0;
    QString Country;
    TGoodUnit Unit1;
    TGoodUnit Unit2;
    double Power = 0;
    bool PowerInKw = false;
    double CustomsValue = 0;
    bool Import = true;
};

// The fields a caller may close to input.
enum TGoodLocks : unsigned {
    glInvoice = 0x01,
    glWeight = 0x02,
    glPlaces = 0x04,
    glQuantity = 0x08,
    glPower = 0x10,
};

class TfrmGood : public TGetForm {
    Q_OBJECT
  public:
    explicit TfrmGood(QWidget* parent = nullptr);

    // Shows the line; on OK the entered values go back into it and the answer is true.
    bool Execute(TGoodInfo& info, unsigned locks = 0);

    QLineEdit* edNumber = nullptr;
    QLineEdit* edCode = nullptr;
    QLineEdit* edCodeAdd = nullptr;
    QLineEdit* edInvoice = nullptr;
    QLineEdit* edGross = nullptr;
    QLineEdit* edNet = nullptr;
    QLineEdit* edPlaces = nullptr;
    QLineEdit* edCountry = nullptr;
    QLineEdit* edUnit1Code = nullptr;
    QLineEdit* edUnit1Name = nullptr;
    QLineEdit* edUnit1Qty = nullptr;
    QLineEdit* edUnit2Code = nullptr;
    QLineEdit* edUnit2Name = nullptr;
    QLineEdit* edUnit2Qty = nullptr;
    QLineEdit* edPower = nullptr;
    QCheckBox* cbKw = nullptr;
    QLabel* lblCustomsValue = nullptr;

  protected:
    void done(int result) override;

  private:
    void showInfo(const TGoodInfo& info, unsigned locks);
    bool takeInfo(TGoodInfo& info);

    TGoodInfo* target_ = nullptr;
};
