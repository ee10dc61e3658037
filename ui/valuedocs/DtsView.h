// The editor windows of the customs value declarations, form 1 (kind 21, "ДТС-1") and form 2 (kind 28,
// "ДТС-2"): the general boxes on two pages and the current goods item on two more. They keep the seller
// and buyer in step with the direction (the ФКН staying with the domestic party), number the document from
// the signing date, link each goods item to an item of a cargo declaration and take its data over, and
// carry the customs values into box 45 of the cargo declaration window open at the time. Form 1 also
// recalculates a goods item's customs value whenever one of its amounts changes.
#pragma once

#include "ui/valuedocs/ValueDocView.h"

#include <vector>

class TDts1Addition;
class TDtsMainInternal;
class TFirmLabel;
class TValute;

class TDtsView : public TValueDocView {
    Q_OBJECT
  public:
    TDtsView(int kind, QWidget* parent = nullptr);

    void RefreshView() override;
    void MyExtLabelClick(QObject* sender) override;
    void BindDocument(TArcDocSetOrOne* document) override;
    void FillModeChanged() override;
    // A new document starts as an import.
    void ChooseFillMode(QObject* argument) override;
    int GoodsPageState() override;
    bool InsertGoodsItem(int position, bool silent) override;

    TDtsMainInternal* Dts() const { return dts_; }
    bool IsForm1() const { return kind_ == 21; }
    // The check box flag: the box last clicked is one of the yes/no boxes (form 1) or method boxes (form 2).
    bool MarkBoxFlag() const { return markBox_; }

    // The form's operations.
    void DeleteGoods(int number);
    void PickDeclarationGoods();
    void RefreshCurrencies();
    void RefreshCurrency(const QString& box);
    // The direction change of the radio buttons (tag 1 export, 2 import).
    void DirectionClick(QObject* sender);
    // The customs values into box 45 of the open cargo declaration window.
    void SendToDeclaration();
    // The signing date changed: the registration number, the rates date (and form 2's currencies).
    void SigningDateChanged(const QString& date);
    // A key typed while a yes/no or method box is edited: "X" goes in and the focus moves on.
    bool MarkBoxKey(QChar key);

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildLayout();
    void installHandlers();
    void goodsComboChange();
    void setSheetValuesEnabled(TDts1Addition* item, bool on);
    void copySheetValues(TDts1Addition* to, const TDts1Addition* from);
    // The currency item of an amount line's button ("FS13A"): the currency of its amount line, of the
    // contract, or the box + "KV" value; nullptr when none.
    TValute* currencyOfBox(const QString& box) const;
    void chooseCurrency(QObject* button);
    void declarantChoice();
    void fillDeclarantFromBook();
    void recalcSection(int section, QObject* sender);
    void colourBox23(QObject* sender, const QString& text);
    void documentCode(QObject* button);
    void linkNumberDialog();
    void fknChanged(bool sellerSide);
    // The numbers in the linked declaration of the goods items other than except.
    std::vector<int> otherGoodsNumbers(const TDts1Addition* except) const;

    int kind_;
    TDtsMainInternal* dts_ = nullptr;
    bool markBox_ = false;
    bool redisplaying_ = false;
};

class TfrmDTS1View : public TDtsView {
    Q_OBJECT
  public:
    explicit TfrmDTS1View(QWidget* parent = nullptr) : TDtsView(21, parent) {}
};

class TfrmDTS2View : public TDtsView {
    Q_OBJECT
  public:
    explicit TfrmDTS2View(QWidget* parent = nullptr) : TDtsView(28, parent) {}
};

// The messages of the transfer and the link, for tests to answer.
extern const QString kDtsNoDeclarationWindow;
extern const QString kDtsGoodsTaken;
