// The editor window of the customs value correction form (kind 14, "КТС"): the general boxes, the goods
// with the box 47 payments, boxes 50 to 54. Its fill mode is the correction's kind and direction (1 and
// 2 export, 3 and 4 import; 1 and 3 the first kind of correction). Goods items are linked to the goods of
// the corrected declaration by their number there; box 12 holds the declared total and the corrected one,
// which can be typed and split over the goods; box 47 is calculated for the corrected or the previous
// values by the model's switch.
#pragma once

#include "ui/valuedocs/ValueDocView.h"

#include <functional>

class TKtsAdditionList;
class TKtsMainInternal;

class TfrmKTSView : public TValueDocView {
    Q_OBJECT
  public:
    explicit TfrmKTSView(QWidget* parent = nullptr);

    void RefreshView() override;
    void BindDocument(TArcDocSetOrOne* document) override;
    // The kind and direction from the correction kinds' book; a new document stays at 0 (not opened)
    // unless one is chosen.
    void ChooseFillMode(QObject* argument) override;
    bool InsertGoodsItem(int position, bool silent) override;

    TKtsMainInternal* Kts() const { return kts_; }
    TKtsAdditionList* Goods(int n) const;

    // The form's operations.
    void DeleteGoods(int number);
    void PickDeclarationGoods();
    // Links the correction to a cargo declaration chosen in the archive.
    void LinkToDeclaration();
    // The regime of box 1 and the procedure of box 37 from the regime book.
    void ChooseRegime(QObject* sender);
    // Box 12: the declared total from the previous values; a typed new total split over the goods.
    void TotalFromGoods();
    void StartNewTotal();
    void NewTotalChanged();
    bool NewTotalMark() const { return newTotalMark_; }
    // Box 47 of the current item or of all by the tag (see the menu); the split of the value.
    void CalcBox47(int tag);
    void CostSplit(QObject* sender);
    // Box 16 after a box 34 choice: the one country of all goods items, else "РАЗНЫЕ" (a box 16 of
    // "РАЗНЫЕ" or "ОЭЗ" stays); and box 16's country written into box 34 of every goods item.
    void UpdateOriginSummary();
    void SetGoodsOriginCountry(const QString& code);
    // Box 47 of the current item marked to be calculated again, its pending mark cleared.
    void GR47HaveChanged();
    // The largest number of rate variants among the payment kinds of the mask (bit n kind n) and,
    // through kind, the kind with it (the first of equal ones; kind 2 when all are empty).
    int MaxRateVariants(unsigned kindMask, int* kind) const;
    // The rate choice after a code change, when there is something to choose.
    void ReviewRates();
    // "47 - варианты ставок": the rates read again or their saved choices, then the rate choice.
    void RateVariants();
    // The payment grid's columns: column 14 at place 8, column 2 at place 13, the first widths set.
    void LayoutPaymentGrid();
    // The grid popup's copy entry is offered on a filled row with a payment order number; the copy puts
    // that number into every row of every goods item's box 47, or into the rows the user marks.
    void PaymentGridPopup();
    void CopyPaymentOrders();

    // The messages of the window, for tests to answer.
    static const QString kGoodsTaken;
    static const QString kGoodsTwice;
    static const QString kGoodsNumberRequired;
    static const QString kCloseDeclaration;
    static const QString kLoadRates;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void buildLayout();
    void installHandlers();
    void installPaymentHandlers();
    void commodityCodeButton();
    void goodsComboChange();
    void refillGoodsCombo();
    void correctionType(QObject* button);
    void goodsNumberChange(const TDclEvent& event);
    void referenceNumberForDate(const QString& date);
    void ratesDateFromNumber();
    void backSide(QObject* sender);
    void totalsInStep(const TDclEvent& event);
    void preference(QObject* button);
    void powerUnit();
    // The marks of the payments to recalculate after the corrected or the previous value changed.
    void markCorrectedChange();
    void markPreviousChange();
    void netWeight(const TDclEvent& event);
    void licenceKind(QObject* sender);
    int largestGoodsNumber() const;
    bool linked() const;

    TKtsMainInternal* kts_ = nullptr;
    bool newTotalMark_ = false;
    std::function<void()> savedEditorExit_;
};
