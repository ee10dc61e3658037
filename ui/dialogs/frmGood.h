// The goods entry dialog "Информация о товаре" of the customs value calculation: one goods row with its
// commodity and additional code, invoice value, weights, places, country of origin, the two units of
// measure with their quantities, and the power with its unit; the customs value is shown only. The code
// is looked up in the commodity reference (which gives the additional unit), the country and the units
// are named from theirs, and the commodity classifier can be asked for a code.
#pragma once

#include "ui/kit/GetForm.h"

#include <QString>

#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;
class TArrowButton;
class TTovar;
namespace vcl {
class PictureEdit;
}

struct TGoodRecord {
    int Number = 0;
    QString Code;
    QString CodeAdd;
    double InvoiceValue = 0;
    double GrossWeight = 0;
    double NetWeight = 0;
    int Places = 0;
    QString CountryCode;
    QString CountryName;
    QString ExtraUnitCode;
    QString ExtraUnitName;
    double ExtraQuantity = 0;
    QString PhysUnitCode;
    QString PhysUnitName;
    double PhysQuantity = 0;
    double Power = 0;
    uint8_t PowerUnit = 0;  // 0 horsepower, 1 kilowatt
    double CustomsValue = 0;
    uint8_t ClassifierFlag = 0;
};

// The commodity-code choice of the main window (the outside classifier, or the built-in search): started
// with the flag, the owner window, the code and the additional code; taken runs with the chosen pair once
// a code was chosen, at once or when the classifier answers. The program installs the main window's.
using TCommodityCodeTaken = std::function<void(const QString& code, const QString& codeAdd)>;
using TCommodityCodeChooser = std::function<void(bool classifierFlag, QWidget* owner, const QString& code,
                                                 const QString& codeAdd, TCommodityCodeTaken taken)>;
void SetCommodityCodeChooser(TCommodityCodeChooser chooser);
// Whether one is installed (the program's wiring check reads it).
bool CommodityCodeChooserInstalled();

class TfrmGood : public TGetForm {
    Q_OBJECT
  public:
    explicit TfrmGood(QWidget* parent = nullptr);
    // Stops hearing of focus changes before the window's controls go.
    ~TfrmGood() override;

    // Shows the record modally; on OK the fields go back into it (with the amounts disabled only the
    // codes, the country and the units) and the answer is true.
    bool Execute(TGoodRecord& record);
    // Closes the invoice value, weights, places, quantities and power to input.
    void DisableAmounts();
    bool AmountsDisabled() const { return amountsDisabled_; }

    // What the handlers do, callable as the user would work them.
    void StoreRecord();
    void ChooseCode();
    void TakeCode(const QString& code, const QString& codeAdd);
    // What leaving a field inside the dialog does (the window losing its activation does nothing).
    void FieldLeft(QWidget* field);
    void ChooseFromBook(TArrowButton* button);
    void ChoosePowerUnit();
    void ApplyExtraUnitRule();

    TGoodRecord Record;

    QLabel* lblNumTov;
    vcl::PictureEdit* edKodTov;
    vcl::PictureEdit* edKodTovAdd;
    TArrowButton* abtnTOV;
    vcl::PictureEdit* edFactCost;
    vcl::PictureEdit* edRVesBrutto;
    vcl::PictureEdit* edRVesNetto;
    vcl::PictureEdit* edRMest;
    vcl::PictureEdit* edKodCountry;
    QLabel* lblCountry;
    TArrowButton* abtnCountry;
    vcl::PictureEdit* edCodDopEd;
    QLabel* lblDopEd;
    TArrowButton* abtnDopEd;
    vcl::PictureEdit* edDopEd;
    vcl::PictureEdit* edCodFizEd;
    QLabel* lblFizEd;
    TArrowButton* abtnFizEd;
    vcl::PictureEdit* edFizEd;
    vcl::PictureEdit* edPower;
    QLabel* lblLsKWT;
    TArrowButton* abtnLsKWT;
    QLabel* lblTamCost;
    QPushButton* bnOK;
    QPushButton* bnCancel;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void prepareShowing();
    // Leaving a field for another of the dialog runs its rule, and the additional-units rule follows.
    void focusMoved(QWidget* from, QWidget* to);
    void showRecord();
    void showPowerUnit();
    void pressArrowOf(QWidget* field);
    // The commodity reference's record of the code and additional code; false when not found.
    bool findCommodity(const QString& code, const QString& codeAdd);

    bool amountsDisabled_ = false;
};

// The goods line of the split in the dialog (a common line's amounts closed); true on OK, with the
// codes, country and units taken back, and for an ordinary line the amounts too.
bool EditTovarInDialog(TTovar& line, QWidget* parent = nullptr);
