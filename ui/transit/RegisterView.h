// The editor windows of the customs post's registers: the arrival register PRIL6 (kind 63), the TIR
// carnets at the customs of departure (kind 56) and the arrivals under TIR carnets (kind 49) share one
// design, told once here with their differences as data; the export register PRIL8 (kind 70) takes its
// goods items, its customs-code redraw and its deletion from it. A new register starts with its direction
// (or, for PRIL8, with the sheet the export format gives); field states follow the version of the
// delivery-control program.
#pragma once

#include "ui/transit/TransitParties.h"
#include "ui/valuedocs/ValueDocView.h"

// A date box of the register layouts with its calendar button.
#define REG_DATE_BOX(field) u"dbe" field u"|abtn" field u">abtnDateClick"

class TCustom;
class TPrilAddition;
class TPrilInternal;

// What tells the registers' windows apart.
struct TRegisterDesign {
    // The direction choice's buttons; the sheet by the model's kind code of the direction chosen, or by
    // the choice itself (2, 1, 3, 4); a cancel that ends at once or goes on to the redraw and the sheet.
    enum class Sheet { OfDirection, OfChoice };
    enum class Currency { Book, OfButton };              // ChooseCurrency or ChooseCurrencyOfButton
    enum class Unit { UnitDialog, Picker };              // SelectUnitOfMeasure or PickUnitOfMeasure
    enum class Guarantee { Book, CodeList };             // PickGuaranteeKind or the string list's codes
    enum class Parties { BySheet, ByTag, ByDirection };  // the book of a party button
    enum class Customs { ByTag, ByName };                // which office a customs button fills
    QString ClassName;
    QString Caption;
    const TBoxPageRows* Pages = nullptr;
    size_t PageCount = 0;
    const TBoxMenuRow* Menu = nullptr;
    size_t MenuCount = 0;
    // Sub-menus the form holds without commands, not shown.
    QStringList HiddenMenus;
    QStringList DirectionButtons;
    Sheet SheetRule = Sheet::OfDirection;
    bool CancelEndsDirection = true;
    Currency CurrencyPicker = Currency::Book;
    Unit UnitPicker = Unit::UnitDialog;
    Guarantee GuaranteePicker = Guarantee::Book;
    Parties PartyRule = Parties::BySheet;
    Customs CustomsRule = Customs::ByTag;
    TCarrierFill CarrierFill = TCarrierFill::Register;
    // The delivery-control record's and the case fields' states by the program's version; the previous
    // documents' and second and third receivers' states at 3.90 (TIR6).
    bool VersionStates = false;
    bool PreviousDocumentStates = false;
    // Buttons the form holds without an event: they do nothing.
    QStringList InertButtons;
};

class TRegisterView : public TValueDocView {
    Q_OBJECT
  public:
    TRegisterView(const TRegisterDesign& design, QWidget* parent = nullptr);

    void RefreshView() override;
    void BindDocument(TArcDocSetOrOne* document) override;
    // The direction choice; the sheet follows it.
    void ChooseFillMode(QObject* argument) override;

    TPrilInternal* Register() const { return reg_; }
    TPrilAddition* Goods(int n) const;
    const TRegisterDesign& Design() const { return design_; }

    // The goods combo's change: the chosen item, or a new one for "Новый".
    void GoodsChanged();
    // The number asked, then the deletion after the question.
    void DeleteGoodsByNumber();

    // The guarantee measure codes of the TIR windows' list.
    static const QStringList kGuaranteeCodes;

  protected:
    // After a new item was appended and loaded (PRIL8 sets its containers' state).
    virtual void GoodsAppended(TPrilAddition* item);
    // The version of the delivery-control program's states, as the design asks for them.
    void applyVersionStates();
    // The header's value of the field, else the current goods item's.
    TValue* field(const QString& name) const;
    void rebind(TGraphParent* node);
    // The customs office of a code control ("dbe" + field) or of a button ("abtn" + field): the block
    // whose item the value is; nullptr when the value is none of a block.
    TCustom* customsOf(QObject* control, int from) const;
    // The office picker for a block; whether an office was chosen into it.
    bool pickCustoms(TCustom* office);
    void installCommonHandlers();

    TPrilInternal* reg_ = nullptr;

  private:
    void installDesignHandlers();
    void chooseParty(int tag, QObject* sender);
    void customsButton(QObject* sender);
    void setFieldState(const QString& name, uint8_t state);

    TRegisterDesign design_;
};

class TfrmPril6 : public TRegisterView {
    Q_OBJECT
  public:
    explicit TfrmPril6(QWidget* parent = nullptr);
};

class TfrmTIRView : public TRegisterView {
    Q_OBJECT
  public:
    explicit TfrmTIRView(QWidget* parent = nullptr);
};

class TfrmTIR6 : public TRegisterView {
    Q_OBJECT
  public:
    explicit TfrmTIR6(QWidget* parent = nullptr);
};

// The export register: no direction to choose (it is always an export), the sheet by the export format
// of the settings; the parties of fixed books, the customs offices and the transport at the border offered
// to every goods item, and a new item's container numbers by the delivery-control program's version.
class TfrmPril8 : public TRegisterView {
    Q_OBJECT
  public:
    explicit TfrmPril8(QWidget* parent = nullptr);

    // No question: 4 when the export format's version carries a date, else 1.
    void ChooseFillMode(QObject* argument) override;

  protected:
    void GoodsAppended(TPrilAddition* item) override;

  private:
    void installHandlers();
    void customsButton(QObject* sender);
};

// The designs of the windows, with their pages.
TRegisterDesign Pril6Design();
TRegisterDesign TirViewDesign();
TRegisterDesign Tir6Design();
TRegisterDesign Pril8Design();
