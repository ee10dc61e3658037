// Document lines: one entry of a box that lists documents (a box-44 document, a contract, an identity
// document, the box 40 line): kind code, number, name, series, two dates, key and full text, each a plain
// value bound to a field derived from the few names the owning block gives. TMarkedLine adds the
// document kind chosen from the document-kind book "DOCUM.DBF" and a country.
#pragma once

#include "model/tree/GraphParent.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

class TCountry;
class TGraphMain;
class TSpravValue;
class TValue;

// The i-th of the field names a block is given, trimmed; a name not given and a dash are no name.
QString DocLineFieldName(const QStringList& fieldNames, int i);

class TInfoLine : public TGraphParent {
  public:
    // Field names F0 .. F4: number, date from, date to, key, full text (a name not given is empty). The
    // kind code goes into F0 + "_44"; name and series into F0 + "N" and F0 + "S" only when F0 has 1 to 9
    // characters, so that the derived names stay distinct within the 11 characters of a DBF name.
    TInfoLine(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    // Each item from the item at the same place of another line; nothing from any other node.
    void Assign(TGraphParent* source) override;

    // The items in their order: KodG44, Number, Name, SerNumber, DateFrom, DateTo, Key, FullStr.
    virtual void ReadFields(int16_t workArea, int16_t descWorkArea, int mode);
    virtual void WriteFields(int16_t workArea);
    // Empties the items; the value tree's Clear of the node stays as it is.
    virtual void ClearFields();
    // The first item, in order, whose value-tree search matches; nullptr when none.
    virtual TGraphMain* FindItem(const QString& key, int kind);

    std::array<TValue*, 8> Items() const {
        return {KodG44, Number, Name, SerNumber, DateFrom, DateTo, Key, FullStr};
    }

    TValue* KodG44 = nullptr;
    TValue* Number = nullptr;
    TValue* Name = nullptr;
    TValue* SerNumber = nullptr;
    TValue* DateFrom = nullptr;
    TValue* DateTo = nullptr;
    TValue* Key = nullptr;
    TValue* FullStr = nullptr;

  protected:
    // Without ownNumber the line makes no Number: the derived class points it at a value it owns itself.
    TInfoLine(const QString& name, TGraphParent* parent, const QStringList& fieldNames, bool ownNumber);
    // Whether Number is one of the line's own children (read, written, cleared and searched by it).
    bool OwnsNumber() const { return ownNumber_; }

  private:
    // The items the line reads, writes, clears and searches: all but a Number it does not own.
    std::vector<TValue*> ownItems() const;

    bool ownNumber_ = true;
};

class TMarkedLine : public TInfoLine {
  public:
    // Field names F0 .. F7: the five of the line, then the kind code F5 and kind name F6, and the base
    // F7 of the country's fields (F7 + "CTRY"; none when F7 is empty). Without F6 the kind name is stored
    // in F0 and the line's Number is that name value: one value serving both.
    TMarkedLine(const QString& name, TGraphParent* parent, const QStringList& fieldNames);

    // Kind and country from another marked line, then the line's items from any line.
    void Assign(TGraphParent* source) override;

    // Kind, country, then the line's items; the same order for every operation.
    void ReadFields(int16_t workArea, int16_t descWorkArea, int mode) override;
    void WriteFields(int16_t workArea) override;
    // The kind without notifications.
    void ClearFields() override;
    TGraphMain* FindItem(const QString& key, int kind) override;

    // Whether Number is the kind's name value.
    bool SharesNumber() const { return !OwnsNumber(); }

    TSpravValue* CodeVid = nullptr;
    TCountry* GrCountry = nullptr;
};
