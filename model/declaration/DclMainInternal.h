// The main cargo declaration (kind 0, and the temporary, statistical and release kinds built on it): the
// customs regime of box 1, the total customs value of box 12 with its currency, the principal of box 50,
// the movement tests, the fill-rules code derived from the regime, and the deal class of the operations
// book.
#pragma once

#include "model/declaration/DclTypeDocument.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TBackTable;
class TCarrier;
class TGr47Table;
class TMemValue;
class TRegisterSource;
class TRejim;

// The regime code as a number: 9000 for "KO" written in any mix of Latin and Cyrillic K and O, 0 for any
// other text that is no number.
int ParseRegimeCode(const QString& text);

// The position of the text in the payment code list; -1 when it is absent, the list is empty or the text
// is "32".
int IndexOfCode(const QStringList& codes, const QString& text);

class TDclMainInternal : public TDclTypeDocument {
  public:
    explicit TDclMainInternal(uint8_t kind = 0, const QString& className = QStringLiteral("TDclMainInternal"));

    // A kind 0 declaration read from a broker's archive: the header record at the record number of the
    // first table (its archive number, boxes 1, 7, 2 and 8, the payment lines, the place, box 54's
    // document number and date, the delays, fines, box 46 total, dollar rate and status) and the goods
    // records of its archive number in the second, in the order of that table; a dollar rate of 0 takes
    // the rate of box 54's date. The selected work area, the goods table's scope, the cursor and the
    // progress window are as before afterwards, also when the read fails (the error goes on).
    static std::unique_ptr<TDclMainInternal> CreateFromBrokerRecord(const TWorkAreaSet& areas, int16_t descArea,
                                                                    uint32_t recNo);

    void ClearDocument();
    void LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) override;
    void SaveHeader(const TWorkAreaSet& areas) override;
    TGraphMain* FindHeaderValue(const QString& key, int keyKind) override;
    int LoadDocument(TArchivModule* module, int16_t descArea, bool prepareCopy) override;
    // Built from a customs value declaration, a register document (the source implements the
    // interfaces of ConversionSources.h; any other source raises EInvalidConversion) or conditional
    // release applications; kind 0 then drops the archive numbers.
    void ConvertFromKind21(const TConvertRequest& request) override;
    void ConvertFromKind63(const TConvertRequest& request) override;
    void ConvertFromKind56(const TConvertRequest& request) override;
    void ConvertFromKind49(const TConvertRequest& request) override;
    void ConvertFromKind182(const TConvertRequest& request) override;
    void AfterConvert(const TConvertRequest& request) override;
    // The declaration from the chosen conditional release applications; until their model gives it,
    // raises EInvalidConversion.
    virtual void BuildFromApplications(const TConvertRequest& request);

    // Whether the archived copy of the document differs from it, so that a save stamps the operation
    // date and time anew: no when the archive does not open; yes when the archive number has no record;
    // else no when box 53's numbers agree, and otherwise the goods items' blank numbers and first box 44
    // documents decide.
    bool CheckArchiveCopy();
    bool DiffersFromArchive() override { return CheckArchiveCopy(); }

    bool IsImport() override;
    bool IsExport() override;
    bool IsTransit() override { return IsTransitRegime(); }
    bool IsTransitRegime() const;
    bool IsCExport() const;
    bool IsReOrImport() const;
    // The deal's class by box 24 and the direction.
    int DealClass();
    // Box 12 as a number; in the currency of the box when one is given.
    double CustomsValueTotal() const override;
    double CustomsValueTotalIn(const TValute* box) const override;
    // Kind 0: only with an editable invoice price, a currency in box 22 and a rate in box 23 (with a
    // warning otherwise, unless silent).
    bool CanCalcCustomsValue(bool silent = false);
    bool IsDeferredWay(const QString& way) const override;
    QString RegimePaymentFeature() const override;

    // The fill-rules code of the record in the work area (0: of the document); when it is not 0 and the
    // derivation is not forced, as it stands; else derived from the regime, asking before a change.
    int DetermineFillRules(int16_t area, bool force) override;
    void ChildChanged(TGraphParent* changed) override;
    // The summary goods item takes the sums of the attached goods when one of their amounts changed.
    void UpdateSummaryItem(TGraphParent* changed) override;
    // The code the regime of box 1, its feature, the procedure parts and box 24 give; 12 by default.
    static int FillRulesFor(const QString& type, const QString& code, const QString& feature,
                            const QString& p2, const QString& p3, int n24);

    // Whether a goods item has the letter first in a preference position 1 to 3 (none given: all three).
    bool HasPreferenceLetter(QChar letter, const QList<int>& positions) const;
    // Every goods item's preference letters of the positions (none given: all three) that equal the
    // letter take the new one; an item where one changed is to be recounted with its payments marked.
    // The current goods item is as before afterwards.
    void ReplacePreferenceLetter(QChar letter, const QList<int>& positions, QChar newLetter);

    // Nothing for the current item; a goods item past the end is made, and an item without a number
    // takes its place, without the box dependencies hearing of either.
    void SetCurrentItem(int index) override;
    // The declaration's own refresh, then box 12's currency and every goods item's currencies of boxes
    // 42, 45 and 46 and of its payment lines of kinds 2 to 12 (marked for recounting).
    void RefreshReferences() override;

    // Box B worked out again from box 47 of the goods items (goods item 1 alone for a summary goods
    // item): one row per payment code and sub-code in its currency, the customs fee capped at 35000, the
    // fee rows merged or moved by the payment type, payment 32 split between the national currency and
    // dollars, unused rows deleted, deferred rows showing the code letters. Only the national currency
    // box is used. Nothing for kind 7, without box B or while it runs; the document state is back
    // afterwards, also on error.
    void CalcBoxB(TValute* usd, TValute* eur, TValute* national);

    // The check report's field names of the kind with the value names they stand for, as "Extern=Inner"
    // lines of ERR_COR.DBF; read on first use and kept (empty, and not read again, when the table does
    // not open).
    const QStringList& CheckNameList();
    // The value name of a report field: the entry of the longest beginning of the name, else of the
    // longest beginning of prefix + "." + name; empty when none.
    QString MapCheckField(const QString& name, const QString& prefix);
    QString ErrorFieldName(const QString& field, const QString& box) override {
        return MapCheckField(field, box);
    }
    // A check report's correction of a field (the report's name, its group prefix, a back-sheet row
    // number, the right text): the node corrected, with the teal highlight; nullptr when the user would
    // not clear the field. TCorrectDocumErr when nothing could be corrected.
    TGraphParent* ApplyCorrection(int item, const QString& field, const QString& box, int row,
                                  const QString& text) override;

    bool CodesChanged = false;

    TRejim* tzGR01;
    TValue* tzGR12;
    TValute* tzGR12VAL;
    TCarrier* tzGR50;
    TMemValue* tzGR50MHC;

  private:
    QString checkName(const QString& name);
    TGraphParent* correctBox47(TGr47Table* table, const QString& field, int row, const QString& text);
    TGraphParent* correctValue(TValue* value, const QString& text, bool& refused);
    TGraphParent* correctBackTable(TBackTable* table, const QString& field, int row, const QString& text,
                                   bool& refused);

    std::optional<QStringList> checkNames_;
    QString regimeType() const;
    void copyOperationStamp(const TConvertRequest& request);
    void convertFromTransitSheet(const TConvertRequest& request, const TRegisterSource& source);
    void convertFromAnnex(const TConvertRequest& request);
    void markStatisticalFeature();
};
