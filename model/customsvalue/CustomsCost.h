// The split of a declaration's delivery costs over its goods: the document is read into a flat list of
// goods lines, the five document-level costs (each in its own currency) are shared out by gross weight or
// invoice value, every line's customs value and statistical value are worked out and totalled, the common
// country of origin is settled, and the results go back into the document's boxes and goods items.
#pragma once

#include "platform/rtl/DateTime.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

class TAdditionList;
class TDclMainInternal;
class TDclTypeDocument;
class TDtsMainInternal;
class TKtsMainInternal;

// The cost kinds in their order: transport to the border, loading and unloading, insurance, transport
// after the border (deducted), other costs.
enum TCostKind : int { ckTransportToBorder, ckLoading, ckInsurance, ckAfterBorder, ckOther, CostKindCount };

// The box code of a cost kind as shown: "17A", "17B", "17V", "20", "99".
QString CostKindCode(int kind);

struct TCostLine {
    // The amount in the calculation (national) currency.
    double Share = 0;
    // The amount in the line's own currency.
    double Amount = 0;
    QString Currency;
    double Rate = 0;
    // Document level only: whether the delivery terms let the cost be entered.
    bool Allowed = true;
};

struct TSplitUnit {
    QString Code;
    QString Name;
    double Quantity = 0;
};

struct TSplitCountry {
    QString Code;
    QString Name;
};

struct TSplitCurrency {
    QString Code;
    double Rate = 0;
};

// One goods line.
class TTovar {
  public:
    int FillRulesCode = 0;
    // The goods item the line was read from; 0 for a line added later.
    int SourceNumber = 0;
    bool IsCommon = false;
    int Number = 0;
    QString Code;
    QString CodeAdd;
    double InvoiceValue = 0;
    double GrossWeight = 0;
    double CustomsValue = 0;
    double OtherComponents = 0;
    double StatValue = 0;
    double NetWeight = 0;
    int Places = 0;
    TSplitCountry Country;
    TSplitUnit ExtraUnit;
    TSplitUnit PhysUnit;
    double Power = 0;
    bool PowerInKw = false;
    std::array<TCostLine, CostKindCount> Costs{};
    bool IsImport = false;

    // The line into a goods item of a cargo declaration: code, boxes 42, 46 (not for fill-rules codes 11
    // and 39), 35, 38, 34, 31's places and units, the five cost boxes, box 45 (the previous value on a
    // correction form in previous-value mode), the tariff ranges read again and box 47 marked for
    // recounting.
    void WriteToGoodsItem(TAdditionList& item, bool previousValue = false) const;
};

class TCustomsCost {
  public:
    TCustomsCost() = default;
    TCustomsCost(const TCustomsCost&) = delete;
    TCustomsCost& operator=(const TCustomsCost&) = delete;

    int Count() const { return int(lines_.size()); }
    // 0-based.
    TTovar& Item(int i) const { return *lines_.at(size_t(i)); }
    bool HasGoodsNumber(int n) const;

    // Reads a cargo declaration: number, terms, contract currency (box 22, else goods item 1's box 45,
    // else the national currency), box 16's country ("XXX" for "РАЗНЫЕ"), box 6, the document costs and
    // one line per goods item. The current goods item is as before afterwards.
    void LoadFromDeclaration(TDclTypeDocument& doc);
    // The same with the calculation currency set to the national one.
    void LoadDeclaration(TDclTypeDocument& doc);
    // A correction form: the same, in the form's previous-value mode.
    void LoadKts(TKtsMainInternal& doc);

    // Reads a value declaration: its number, terms, contract currency, the four shipment-wide costs (a
    // zero one taking the sum of the goods lines'), and on form 1 one line per goods sheet.
    void LoadFromDts(TDtsMainInternal& doc);
    // The form 1 sheets, each with its totals worked out again; the line's other components are what
    // the split does not model of its customs value.
    void LoadDtsSheets(TDtsMainInternal& doc);
    // Writes the model back into a value declaration: the terms, the contract currency, the costs, the
    // sheets the lines carry (form 1 with their amounts), sheets no line carries removed (a single one
    // cleared), added lines as new sheets at the end.
    void WriteToDts(TDtsMainInternal& doc);
    // Line i into the current form 1 sheet, its totals and customs value worked out again.
    void WriteDtsSheet(TDtsMainInternal& doc, int i);

    // The split; nothing for an empty list. Without a US dollar rate at the document date the
    // statistical values are 0 and UsdRateMissing is set.
    void Calculate();

    // Writes the model back, the document held in the loading state; items no line carries are removed
    // (a single remaining one cleared and reused for the first added line), added lines become new items.
    void WriteToDeclaration(TDclTypeDocument& doc);
    // The same, then box 12 takes the total; an idle document is marked modified.
    void WriteDeclaration(TDclMainInternal& doc);
    // The same for a correction form: the total goes into box 12's declared total in previous-value
    // mode, else into the corrected one.
    void WriteKts(TKtsMainInternal& doc);

    // A new line at the end: the model's fill-rules code, direction and (unless "XXX") country.
    TTovar& AddGoods();
    // False with the message when the common first line is asked for.
    bool DeleteGoods(int i);
    void Renumber();

    // A correction form's previous values are read and written (box 45's Last) in place of the corrected.
    bool PreviousMode = false;
    double EurRate = -1;
    double UsdRate = -1;
    bool UsdRateMissing = false;
    bool IsImport = false;
    uint8_t DocKind = 0;
    int FillRulesCode = 0;
    QString DocNumber;
    QString TermsCode;
    QString TermsLetters;
    TSplitCurrency ContractCurrency;
    TSplitCurrency CalcCurrency;
    std::array<TCostLine, CostKindCount> Costs{};
    double TotalCustomsValue = 0;
    double TotalGross = 0;
    double TotalNet = 0;
    double TotalInvoice = 0;
    double TotalStat = 0;
    TSplitCountry Country;
    int TotalPlaces = 0;
    rtl::DateTime DocDate = 0;
    // The goods item current when the model was loaded.
    int LoadedCurrentItem = 0;

  private:
    void settleCountries();
    void shareLine(TTovar& line, std::array<double, CostKindCount>& remainders) const;
    void takeRemainders(TTovar& line, const std::array<double, CostKindCount>& remainders) const;
    void valueLine(TTovar& line);

    std::vector<std::unique_ptr<TTovar>> lines_;
};

// What the split dialog does for the model; the window implements it.
class TCostSplitView {
  public:
    virtual ~TCostSplitView() = default;
    // Shows the dialog modally over the loaded model with the caption (blank: its own); true on OK.
    virtual bool ShowSplitDialog(TCustomsCost& model, const QString& caption) = 0;
    // After a write-back: the goods choice refilled and the goods item shown again.
    virtual void GoodsRewritten(int currentItem) = 0;
};

// The split of a loaded model: calculated silently, or through the view's dialog; whether it is to be
// written back.
bool SplitThroughView(TCustomsCost& model, TCostSplitView* view, const QString& caption, bool silent);

// The split of a cargo declaration: silently (calculated and written at once) or through the view's
// dialog (written when it closes with OK). Whether results were written.
bool RunCustomsValueSplit(TDclMainInternal& doc, TCostSplitView* view, const QString& caption, bool silent);
// The same for a correction form.
bool RunKtsCostSplit(TKtsMainInternal& doc, TCostSplitView* view, const QString& caption, bool silent);
