// The smaller blocks of a deal passport: a signatory (post, name, date) and the contract (number and date,
// sum with its currency, credited sum, last payment, payment currency, terms of payment, currency clause
// and the special conditions of the 117-I form). Each loads, saves, clears, searches and assigns its
// members in one order, which the walks of the value tree take too.
#pragma once

#include "model/tree/GraphParent.h"

#include <QStringList>

#include <vector>

class TBooleanValue;
class TInfoLine;
class TLineSumma;
class TUslov;
class TValue;
class TValute;

// What the blocks of a passport share: their operations and the walks of the tree over the block's own
// member list, member by member.
class TPassportBlock : public TGraphParent {
  public:
    using TGraphParent::TGraphParent;

    void Assign(TGraphParent* source) override;
    void LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) override;
    void SaveToArchive(int16_t workArea) override;
    void Clear() override;
    TGraphMain* FindValue(const QString& key, int kind) override;

    void LoadValues(int16_t workArea, int16_t descWorkArea, int mode);
    virtual void SaveValues(int16_t workArea);
    void ClearValues();

  protected:
    // The members in their order.
    virtual std::vector<TGraphParent*> Members() const = 0;
};

class TMenData : public TPassportBlock {
  public:
    // Field names of the post, the name and the date.
    TMenData(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    TValue* Post;
    TValue* FIO;
    TValue* Date;

  protected:
    std::vector<TGraphParent*> Members() const override;
};

class TContractData : public TPassportBlock {
  public:
    // Field names: number, date, sum, currency code, currency name, last payment, payment currency name
    // and code, form of settlement, currency clause, payment term, credited sum.
    TContractData(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    TInfoLine* Data;
    TLineSumma* Summa;
    TValue* SummaZach;
    TValue* LastPay;
    TValute* PayValuta;
    TUslov* Uslov;
    TValue* VO;
    TBooleanValue* HaveVO;
    TBooleanValue* P117_3_9;
    TBooleanValue* P117_3_10;

  protected:
    std::vector<TGraphParent*> Members() const override;
};

// The tree operations of one member of a passport by what it is: its own load, save, clear and search where
// it has them, the node's otherwise.
void LoadPassportMember(TGraphParent* member, int16_t workArea, int16_t descWorkArea, int mode);
void SavePassportMember(TGraphParent* member, int16_t workArea);
void ClearPassportMember(TGraphParent* member);
TGraphMain* FindPassportMember(TGraphParent* member, const QString& key, int kind);
