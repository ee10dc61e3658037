/*
 * Runs clear, load, save, copy and search over a part's ordered member list, picking for each
 * member the call its type offers. The tree-level Clear, LoadFromArchive and SaveToArchive only
 * pass on to the virtual ClearValues, LoadValues and SaveValues, so a subclass overrides one
 * method and both entries follow it. Those walk members_ from first to last through the visitor
 * functions, which come back to the same virtual methods when a member is itself a part. Copying
 * pairs two lists by position and so relies on both having been built alike.
 */
#include "model/transit/DKDPart.h"

#include "model/boxes/RefBoxFamily.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/Valute.h"
#include "model/tree/MemoValue.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"

#include <typeinfo>

namespace {

// Joins several lambdas into one callable, so that std::visit picks the lambda by the pointer type
// held. A type added to TDKDMember that fits no lambda stops the build instead of being skipped at
// run time.
template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};

}  // namespace

// The return type is spelled out because std::visit needs the same result type from every
// alternative; each pointer is converted to the common base here.
TGraphParent* MemberNode(const TDKDMember& member) {
    return std::visit([](auto* node) -> TGraphParent* { return node; }, member);
}

void ClearMember(const TDKDMember& member) {
    std::visit(Overloaded{[](TValue* v) { v->Clear(); }, [](TRefBox* b) { b->ClearValues(); },
                          [](TValute* c) { c->Clear(); }, [](TInfoLine* l) { l->ClearFields(); },
                          [](TSpravValue* s) { s->ClearValues(); }, [](TStrLines* l) { l->ClearValues(); },
                          [](TFirmLabel* f) { f->Clear(); }, [](TDKDPart* p) { p->ClearValues(); }},
               member);
}

// A nested part is entered through its virtual LoadValues, so what a subclass adds after its load
// also runs when the part is only a member of another.
void LoadMember(const TDKDMember& member, int16_t workArea, int16_t descWorkArea, int mode) {
    std::visit(Overloaded{[&](TValue* v) { v->LoadFromArchive(workArea, descWorkArea, mode); },
                          [&](TRefBox* b) { b->LoadValues(workArea, descWorkArea, mode); },
                          [&](TValute* c) { c->LoadFromArchive(workArea, descWorkArea, mode); },
                          [&](TInfoLine* l) { l->ReadFields(workArea, descWorkArea, mode); },
                          [&](TSpravValue* s) { s->LoadValues(workArea, descWorkArea, mode); },
                          [&](TStrLines* l) { l->LoadValues(workArea, descWorkArea, mode); },
                          [&](TFirmLabel* f) { f->LoadFromArchive(workArea, descWorkArea, mode); },
                          [&](TDKDPart* p) { p->LoadValues(workArea, descWorkArea, mode); }},
               member);
}

void SaveMember(const TDKDMember& member, int16_t workArea) {
    std::visit(
        Overloaded{
            [&](TValue* v) { v->SaveToArchive(workArea); }, [&](TRefBox* b) { b->SaveValues(workArea); },
            [&](TValute* c) { c->SaveToArchive(workArea); }, [&](TInfoLine* l) { l->WriteFields(workArea); },
            [&](TSpravValue* s) { s->SaveValues(workArea); }, [&](TStrLines* l) { l->SaveValues(workArea); },
            [&](TFirmLabel* f) { f->SaveToArchive(workArea); },
            [&](TDKDPart* p) { p->SaveValues(workArea); }},
        member);
}

// The three types whose search has another name get their own lambda; the generic one takes the
// rest, so a new member type with a FindValue needs no change here.
TGraphMain* FindInMember(const TDKDMember& member, const QString& key, int kind) {
    return std::visit(Overloaded{[&](TInfoLine* l) { return l->FindItem(key, kind); },
                                 [&](TStrLines* l) { return l->FindLine(key, kind); },
                                 [&](TFirmLabel* f) { return f->FindItem(key, kind); },
                                 [&](auto* node) { return node->FindValue(key, kind); }},
                      member);
}

void TDKDPart::Assign(TGraphParent* source) {
    // The class must match exactly, not just derive from this one: the cast below and the pairing
    // by position both rest on it. The null test has to come before typeid looks at the object.
    if (!source || source == this || typeid(*source) != typeid(*this))
        return;
    AssignMembers(static_cast<const TDKDPart&>(*source));
}

void TDKDPart::AssignMembers(const TDKDPart& source) {
    for (size_t i = 0; i < members_.size() && i < source.members_.size(); ++i)
        MemberNode(members_[i])->Assign(MemberNode(source.members_[i]));
}

TGraphMain* TDKDPart::FindValue(const QString& key, int kind) {
    // A nested part is searched to its end before the next member is asked.
    for (const TDKDMember& m : members_)
        if (TGraphMain* found = FindInMember(m, key, kind))
            return found;
    return nullptr;
}

void TDKDPart::LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) {
    LoadValues(workArea, descWorkArea, mode);
}

void TDKDPart::SaveToArchive(int16_t workArea) {
    SaveValues(workArea);
}

void TDKDPart::Clear() {
    ClearValues();
}

void TDKDPart::ClearValues() {
    for (const TDKDMember& m : members_)
        ClearMember(m);
}

void TDKDPart::LoadValues(int16_t workArea, int16_t descWorkArea, int mode) {
    for (const TDKDMember& m : members_)
        LoadMember(m, workArea, descWorkArea, mode);
}

void TDKDPart::SaveValues(int16_t workArea) {
    for (const TDKDMember& m : members_)
        SaveMember(m, workArea);
}
