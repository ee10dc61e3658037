// Boxes of the declaration that hold a few values of their own and no table rows. Each keeps its values
// (and any box it embeds) in a fixed order and loads, saves, clears, copies and searches them in that
// order; the values are its children in the tree as well and go with it. Also the question put before a
// record of a reference book is overwritten.
#pragma once

#include "model/tree/GraphParent.h"
#include "model/tree/SpravValue.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class TSouz;

class TRefBox : public TGraphParent {
  public:
    TRefBox(const QString& name, TGraphParent* parent);

    // Members in their order: a value loads and saves itself, an embedded box its own values.
    virtual void LoadValues(int16_t workArea, int16_t descWorkArea, int mode);
    virtual void SaveValues(int16_t workArea);
    virtual void ClearValues();
    // Each member from the member at the same place of a box of the same class.
    void Assign(TGraphParent* source) override;
    // The first member that answers.
    TGraphMain* FindValue(const QString& key, int kind) override;

    int MemberCount() const { return int(members_.size()); }
    TGraphParent* Member(int index) const { return members_.at(size_t(index)).node; }

  protected:
    // A value stored in the field (none when it is empty), appended to the members.
    TSpravPart* addValue(const QString& valueName, const QString& fieldName);
    // An embedded box, made by the caller under this one, appended to the members.
    void addMember(TGraphParent* member) { append(member, dynamic_cast<TRefBox*>(member)); }

  private:
    // A member, and the same member as a box (nullptr for a value): the type asked once, not at every
    // load, save and clear.
    struct TMember {
        TGraphParent* node;
        TRefBox* box;
    };
    void append(TGraphParent* node, TRefBox* box);

    std::vector<TMember> members_;
};

// The reference table of the number as it stands when it is open (so that its record and tag can be
// remembered), else opened; nullptr when it cannot be opened.
TSouz* ReferenceTableAsItStands(int index);

// A field name derived from a given one: the two joined and cut to the 11 characters of a DBF name.
QString DerivedFieldName(const QString& fieldName, const QString& suffix);

// Asks whether an existing record of a reference book may be overwritten; true for Yes.
bool AskOverwriteReference();
