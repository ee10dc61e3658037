// The country box: a code and a name that complete each other from the country table OKSMT.DBF when
// either changes, and the country's attributes (preferences, development, duty columns, safety, ruble
// control, union membership) read from the record found, which the document models consult. Code "000"
// names an unidentified country by the grammar the settings choose.
#pragma once

#include "model/tree/GraphParent.h"
#include "model/tree/SpravValue.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <cstdint>

// The attributes of the country last found: the first character of PREFER, DEVELOP, POSH_IM, POSH_EX and
// EC, and the logicals BEZOP and RUBKNTR.
struct TCountryAttributes {
    QChar Prefer = u' ';
    QChar Develop = u' ';
    QChar PoshIm = u' ';
    QChar PoshEx = u' ';
    bool Bezop = false;
    bool Rubkntr = false;
    QChar Ec = u' ';
    bool operator==(const TCountryAttributes&) const = default;
};

// A parent that hears the changes of the country box it holds (the transport boxes).
class TCountryChangeListener {
  public:
    virtual ~TCountryChangeListener() = default;
};

class TCountry : public TGraphParent {
  public:
    static constexpr int lkByCode = 0;
    static constexpr int lkByName = 1;

    // The code is stored in the first field name; the name in the second when one is given, else in the
    // first + "N" (not at all when the first is empty).
    TCountry(const QString& name, TGraphParent* parent, const QStringList& fieldNames, bool keepTypedUnknown);

    // Name, then code, told as changes but looked up by nobody; the attributes come along.
    void Assign(TGraphParent* source) override;
    // A changed code or name completes the box from the table (never while a lookup or copy runs).
    void ChildChanged(TGraphParent* changed) override;
    // Code, then name; an empty name loaded over a shown one gives the shown one back.
    void LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) override;
    void SaveToArchive(int16_t workArea) override;
    TGraphMain* FindValue(const QString& key, int kind) override;

    // Code and name; the attributes stay.
    void ClearValues();
    bool IsCode980() const;
    void SetState(uint8_t state);
    // Fills the name (by code) or the code (by name) and the attributes from the country table, without
    // notification. Whether a record was found.
    bool Lookup(int kind);

    TSpravPart* Code() const { return code_; }
    TSpravPart* NameValue() const { return name_; }

    bool InLookup = false;
    bool KeepTypedUnknown;
    TCountryAttributes CountryAttributes;

  private:
    // The name of an unidentified country by the settings.
    static QString unknownCountryName();

    TSpravPart* code_;
    TSpravPart* name_;
};
