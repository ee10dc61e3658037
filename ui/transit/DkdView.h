// The editor window of the transit declaration with delivery control (kind 7, "ДКД"): the general boxes,
// the parties, the current goods item, boxes 50 to 55 and the delivery-control record on four pages. Its
// sheet is the declaration's kind ("ЭК", "ИМ", "ТР" or "ПР"), chosen for a new declaration and behind the
// box 1 button; the kind decides which of boxes 2 and 8 is the domestic party, and turning an export
// into an import or back exchanges the two. Field states follow the version of the delivery-control
// program; the goods items are appended, inserted and deleted here.
#pragma once

#include "ui/valuedocs/ValueDocView.h"

class TCountry;
class TCustom;
class TDkdAdditionList;
class TDkdMainInternal;
class TFirmLabel;

class TfrmDkdView : public TValueDocView {
    Q_OBJECT
  public:
    explicit TfrmDkdView(QWidget* parent = nullptr);

    // The after-bind pass: the contract currency, boxes 2 and 8 by direction, the field states by the
    // delivery-control program and the waybill registration number by goods item.
    void RefreshView() override;
    void BindDocument(TArcDocSetOrOne* document) override;
    // The kind choice "Выберите вид ТД:"; a cancel leaves the sheet as it was (0 for a new document).
    void ChooseFillMode(QObject* argument) override;
    // Asks first, whatever the flag; true when an item was inserted before the position.
    bool InsertGoodsItem(int position, bool silent) override;

    TDkdMainInternal* Dkd() const { return dkd_; }
    TDkdAdditionList* Goods(int n) const;
    // The goods item change of the combo: the chosen item, or a new one for "Новый".
    void GoodsChanged();
    // Deletes item n after the question.
    void DeleteGoods(int number);
    // Boxes 2 and 8 exchange their data, each keeping its INN; raises "Ошибка при обмене граф !".
    void ExchangeParties();

    // The kind lines of the choice, in their order.
    static const QStringList kKindLines;

  protected:
    void Loaded() override;

  private:
    void buildLayout();
    void installHandlers();
    void installGoodsHandlers();
    void installPartyHandlers();
    void installBoxHandlers();

    TValue* headerField(const QString& field) const;
    // The header's value of the field, else the current goods item's; nullptr when none.
    TValue* field(const QString& field) const;
    void rebind(TGraphParent* node);
    bool isImport() const;
    bool isExport() const;
    bool isTransitRegime() const;

    void refreshParties();
    void refreshVersionStates();
    // FV442REGNU on the current item: the description's state on item 1, disabled on the others.
    void applyRegistrationNumberState();

    void chooseBox2();
    void chooseBox8();
    void guardedCountry(TCountry* country, int titleLine, const QString& caption);
    void box18Into21();
    void containerFlag();
    void currency22();
    void warehouseA();
    void customsA();
    void customsOf(TCustom* office, TGraphParent* box);
    void commodityCodeChanged(const TDclEvent& event);
    void grossWeightChanged(const TDclEvent& event);
    void invoiceValueChanged(const TDclEvent& event);
    void appendGoods();
    void offerContainers(TDkdAdditionList* previous, TDkdAdditionList* added);

    TDkdMainInternal* dkd_ = nullptr;
    // The state the field description gave the waybill registration number, and the state last put on
    // it here (-1 none), so that a pass after a goods change does not take the window's own for it.
    int regNumberState_ = fsEditable;
    int regNumberWritten_ = -1;
};
