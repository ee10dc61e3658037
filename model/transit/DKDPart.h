// The parts of transit and register documents (registration, consignor's customs, delivery control,
// cargo, customs processing, the common block itself) are fixed groups of values and boxes. Each keeps
// its members in the order it made them and clears, loads, saves, copies and searches them in that order,
// every box through its own operations: where two members share a field, that order decides which wins.
#pragma once

#include "model/tree/GraphParent.h"

#include <cstdint>
#include <variant>
#include <vector>

class TDKDPart;
class TFirmLabel;
class TInfoLine;
class TRefBox;
class TSpravValue;
class TStrLines;
class TValue;
class TValute;

using TDKDMember =
    std::variant<TValue*, TRefBox*, TValute*, TInfoLine*, TSpravValue*, TStrLines*, TFirmLabel*, TDKDPart*>;

class TDKDPart : public TGraphParent {
  public:
    using TGraphParent::TGraphParent;

    // Member by member from a part of the same class; nothing from any other node.
    void Assign(TGraphParent* source) override;
    // The first member, in order, that answers; nullptr when none.
    TGraphMain* FindValue(const QString& key, int kind) override;
    // A walk of the whole tree reaches the members in the part's own order too.
    void LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) override;
    void SaveToArchive(int16_t workArea) override;
    void Clear() override;

    virtual void ClearValues();
    virtual void LoadValues(int16_t workArea, int16_t descWorkArea, int mode);
    virtual void SaveValues(int16_t workArea);

  protected:
    // The member, made by the caller under this part, joins the end of the order.
    template <typename T>
    T* add(T* member) {
        members_.emplace_back(member);
        return member;
    }
    // Member by member from the other part's list, up to the shorter one.
    void AssignMembers(const TDKDPart& source);

  private:
    std::vector<TDKDMember> members_;
};

// The member as a node of the tree.
TGraphParent* MemberNode(const TDKDMember& member);
void ClearMember(const TDKDMember& member);
void LoadMember(const TDKDMember& member, int16_t workArea, int16_t descWorkArea, int mode);
void SaveMember(const TDKDMember& member, int16_t workArea);
TGraphMain* FindInMember(const TDKDMember& member, const QString& key, int kind);
