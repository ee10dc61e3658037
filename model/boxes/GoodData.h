// Box 33 of a goods item: the commodity code with its additional code, marks, intellectual-property
// sign, data and common-goods flag, and the tariff ranges that hang on the code. A changed code goes up
// to the goods item, which re-reads the rates; the other values change nothing beyond the box. What the
// ranges ask of their goods item the box passes on to the nearest node above it that answers the rate-list
// owner; with none above it the box answers that it lies in no document.
#pragma once

#include "model/tree/GraphParent.h"
#include "refdata/tariff/Ranges.h"

#include <QStringList>

#include <memory>
#include <vector>

class TValue;

class TGoodData : public TGraphParent, public TRateListOwner {
  public:
    // Field names: [0] code, [1] additional code, [2] marks, [3] data, [4] intellectual property,
    // [5] common goods.
    TGoodData(const QString& boxName, TGraphParent* parent, const QStringList& fieldNames);
    ~TGoodData() override;

    // The values, then the ranges copied from the other box's, then the data.
    void Assign(TGraphParent* source) override;
    void ChildChanged(TGraphParent* changed) override;

    // The six values in order, then the rate choices of the same record.
    void LoadValues(int16_t workArea, int16_t descWorkArea, int mode);
    void SaveValues(int16_t workArea);
    TGraphMain* FindValue(const QString& key, int kind) override;
    void ClearValues();

    // Codes of vehicles and self-propelled machines, whose description is composed from their data.
    bool IsVehicleCode() const;
    // Whether code and additional code lie in a range of the codes subject to certification.
    bool InCertifRange() const;

    TValue* Code() const { return code_; }
    TValue* CommonGood() const { return commonGood_; }
    TValue* CodeAdd() const { return codeAdd_; }
    TValue* Attribute() const { return attribute_; }
    TValue* Intell() const { return intell_; }
    TValue* Data() const { return data_; }
    TRanges& Ranges() const { return *ranges_; }

    int RateDocumentKind() const override;
    bool RateDocumentIsExport() const override;
    QString RateBox16Country() const override;
    QChar RateBox17Prefer() const override;
    QString RateBox34Country() const override;
    std::vector<TBox47RateRow> RateBox47Rows(int kind) const override;
    QChar RateBox36Letter(int kind) const override;
    QString RateProcedureCode() const override;

  private:
    // The goods item the box lies in, as the rate-list owner; none outside one.
    const TRateListOwner* goodsItem() const;

    TValue* code_ = nullptr;
    TValue* commonGood_ = nullptr;
    TValue* codeAdd_ = nullptr;
    TValue* attribute_ = nullptr;
    TValue* intell_ = nullptr;
    TValue* data_ = nullptr;
    std::vector<TValue*> values_;
    std::unique_ptr<TRanges> ranges_;
};
