/*
 * Loads, saves, clears and searches one passport member by finding its class at run time, and
 * builds the signatory and contract blocks on top of that. TPassportInternal sends its members
 * through the four free functions; a block among them reaches the final branch, whose virtual call
 * walks the block's Members() and sends each part through the same functions again. So the
 * contract's terms are reached by two rounds of the same choice. Column names come down from the
 * passport's constructor as lists read by position.
 */
#include "model/passport/PassportParts.h"

#include "model/boxes/Uslov.h"
#include "model/declaration/Bank.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/AmountValue.h"
#include "model/documents/Valute.h"
#include "model/tree/GraphTable.h"
#include "model/tree/MemoValue.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"

using namespace Qt::Literals::StringLiterals;

// --- the operations of one member ----------------------------------------------------------------------

void LoadPassportMember(TGraphParent* member, int16_t workArea, int16_t descWorkArea, int mode) {
    // The first matching class wins, so a class derived from another one tested here has to be
    // tested before it. Blocks and plain values match no test and use their own virtual
    // LoadFromArchive.
    if (auto* bank = dynamic_cast<TBank*>(member))
        bank->ReadFields(workArea, descWorkArea, mode);
    else if (auto* line = dynamic_cast<TInfoLine*>(member))
        line->ReadFields(workArea, descWorkArea, mode);
    else if (auto* lines = dynamic_cast<TStrLines*>(member))
        lines->LoadValues(workArea, descWorkArea, mode);
    else if (auto* terms = dynamic_cast<TUslov*>(member))
        terms->LoadValues(workArea, descWorkArea, mode);
    else if (auto* pair = dynamic_cast<TSpravValue*>(member))
        pair->LoadValues(workArea, descWorkArea, mode);
    else if (auto* table = dynamic_cast<TGraphTable*>(member)) {
        // A table adds the rows of its range to those it holds.
        table->ClearRows();
        // Without the clearing, a table of 3 rows read twice would hold 6.
        table->LoadFromArchive(workArea, descWorkArea, mode);
    } else
        member->LoadFromArchive(workArea, descWorkArea, mode);
}

// Tables have no branch here; TPassportInternal::SaveHeader leaves Permits out before it calls
// this.
void SavePassportMember(TGraphParent* member, int16_t workArea) {
    if (auto* bank = dynamic_cast<TBank*>(member))
        bank->WriteFields(workArea);
    else if (auto* line = dynamic_cast<TInfoLine*>(member))
        line->WriteFields(workArea);
    else if (auto* lines = dynamic_cast<TStrLines*>(member))
        lines->SaveValues(workArea);
    else if (auto* terms = dynamic_cast<TUslov*>(member))
        terms->SaveValues(workArea);
    else if (auto* pair = dynamic_cast<TSpravValue*>(member))
        pair->SaveValues(workArea);
    else
        member->SaveToArchive(workArea);
}

void ClearPassportMember(TGraphParent* member) {
    if (auto* bank = dynamic_cast<TBank*>(member))
        bank->ClearFields();
    else if (auto* line = dynamic_cast<TInfoLine*>(member))
        line->ClearFields();
    else if (auto* lines = dynamic_cast<TStrLines*>(member))
        lines->ClearValues();
    else if (auto* terms = dynamic_cast<TUslov*>(member))
        terms->ClearValues();
    else if (auto* pair = dynamic_cast<TSpravValue*>(member))
        pair->ClearValues();
    else if (auto* table = dynamic_cast<TGraphTable*>(member))
        table->ClearRows();
    else
        member->Clear();
}

// Each test returns its result directly, null included, so a member without the key ends its own
// search and the caller goes on to the next member. Organisation blocks need a test here, though
// loading and saving have none for them.
TGraphMain* FindPassportMember(TGraphParent* member, const QString& key, int kind) {
    if (auto* bank = dynamic_cast<TBank*>(member))
        return bank->FindItem(key, kind);
    if (auto* line = dynamic_cast<TInfoLine*>(member))
        return line->FindItem(key, kind);
    if (auto* lines = dynamic_cast<TStrLines*>(member))
        return lines->FindLine(key, kind);
    if (auto* firm = dynamic_cast<TFirmLabel*>(member))
        return firm->FindItem(key, kind);
    return member->FindValue(key, kind);
}

// --- TPassportBlock --------------------------------------------------------------------------------------

void TPassportBlock::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TPassportBlock*>(source);
    // The exact class is compared because the copy runs by index: TMenData lists 3 members and
    // TContractData 10, so mixing them would run past the shorter list or pair unrelated nodes. A
    // null source fails the cast and changes nothing.
    if (!other || other == this || typeid(*other) != typeid(*this))
        return;
    const auto mine = Members();
    const auto theirs = other->Members();
    for (size_t i = 0; i < mine.size(); ++i)
        mine[i]->Assign(theirs[i]);
}

void TPassportBlock::LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) {
    LoadValues(workArea, descWorkArea, mode);
}

// SaveValues is virtual, unlike LoadValues and ClearValues, so a derived block that overrides it
// changes what a save through the tree writes as well.
void TPassportBlock::SaveToArchive(int16_t workArea) {
    SaveValues(workArea);
}

void TPassportBlock::Clear() {
    ClearValues();
}

// The search follows the order of Members(), and a member that is itself a block is searched to
// its end before the next one is tried.
TGraphMain* TPassportBlock::FindValue(const QString& key, int kind) {
    for (TGraphParent* member : Members())
        if (TGraphMain* found = FindPassportMember(member, key, kind))
            return found;
    return nullptr;
}

void TPassportBlock::LoadValues(int16_t workArea, int16_t descWorkArea, int mode) {
    for (TGraphParent* member : Members())
        LoadPassportMember(member, workArea, descWorkArea, mode);
}

void TPassportBlock::SaveValues(int16_t workArea) {
    for (TGraphParent* member : Members())
        SavePassportMember(member, workArea);
}

void TPassportBlock::ClearValues() {
    for (TGraphParent* member : Members())
        ClearPassportMember(member);
}

// --- TMenData --------------------------------------------------------------------------------------------

TMenData::TMenData(const QString& name, TGraphParent* parent, const QStringList& f) : TPassportBlock(name, parent) {
    // value() gives an empty name where the list is too short, instead of failing on the index.
    Post = new TValue(u"Post"_s, this, {f.value(0)});
    FIO = new TValue(u"FIO"_s, this, {f.value(1)});
    Date = new TValue(u"Date"_s, this, {f.value(2)});
}

std::vector<TGraphParent*> TMenData::Members() const {
    return {Post, FIO, Date};
}

// --- TContractData ---------------------------------------------------------------------------------------

TContractData::TContractData(const QString& name, TGraphParent* parent, const QStringList& f)
    : TPassportBlock(name, parent) {
    Data = new TInfoLine(u"Data"_s, this, {f.value(0), f.value(1)});
    // With the passport's list, positions 2, 3 and 4 put P13, P14 and P15 here as sum, currency
    // code and currency name.
    Summa = new TLineSumma(u"Summa"_s, this, {QString(), f.value(2), f.value(3), QString(), f.value(4)}, 0, 0);
    // The credited sum's column is the last name in the list, position 11, although the member is
    // walked third.
    SummaZach = new TValue(u"SummaZach"_s, this, {f.value(11)});
    LastPay = new TValue(u"LastPay"_s, this, {f.value(5)});
    PayValuta = new TValute(u"PayValuta"_s, this, {f.value(6), f.value(7), QString(), QString(), QString()}, 0);
    Uslov = new TUslov(u"Uslov"_s, this, {QString(), QString(), QString(), f.value(10), f.value(8)});
    VO = new TValue(u"VO"_s, this, {f.value(9)});
    // These three columns are fixed here and not taken from the list, so two contract blocks over
    // one record would share them.
    HaveVO = new TBooleanValue(u"HaveVO"_s, this, {u"P_VO_1"_s}, u" "_s, u"X"_s);
    P117_3_9 = new TBooleanValue(u"P117_3_9"_s, this, {u"P117_3_9"_s}, u" "_s, u"X"_s);
    P117_3_10 = new TBooleanValue(u"P117_3_10"_s, this, {u"P117_3_10"_s}, u" "_s, u"X"_s);
}

std::vector<TGraphParent*> TContractData::Members() const {
    return {Data, Summa, SummaZach, LastPay, PayValuta, Uslov, VO, HaveVO, P117_3_9, P117_3_10};
}
