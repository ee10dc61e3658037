/*
 * Builds the value nodes of one document line from a short list of field names, then loads, saves,
 * clears and searches them in one fixed order. The base line runs those four operations through
 * ownItems, which leaves out a Number that belongs to the derived class. The marked line handles
 * its kind and country first and then hands over to the base. When no kind-name field is given,
 * its Number is the kind's own name value, so that value is processed once, with the kind.
 */
#include "model/declaration/InfoLine.h"

#include "model/boxes/Country.h"
#include "model/boxes/RefBoxFamily.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"

using namespace Qt::Literals::StringLiterals;

// QStringList::value returns an empty string for an index past the end, so a block may give fewer
// names than the line can use. Trimming comes first, so " - " counts as a dash too.
QString DocLineFieldName(const QStringList& fieldNames, int i) {
    const QString name = fieldNames.value(i).trimmed();
    return name == u"-"_s ? QString() : name;
}

namespace {

// A blank base derives no field: its line stands for no document.
QString derivedName(const QString& base, const QString& suffix) {
    return base.isEmpty() ? QString() : DerivedFieldName(base, suffix);
}

// Name and series exist only while F0 leaves room for their letter inside the 11 characters.
QString shortBaseDerived(const QString& base, const QString& suffix) {
    return base.size() >= 1 && base.size() <= 9 ? DerivedFieldName(base, suffix) : QString();
}

// A DBF field name holds at most 11 characters; a longer name loses its tail, an empty one stays
// empty.
QString cut(const QString& name) {
    return name.left(11);
}

}  // namespace

// --- TInfoLine ---------------------------------------------------------------------------------------

TInfoLine::TInfoLine(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TInfoLine(name, parent, fieldNames, true) {}

TInfoLine::TInfoLine(const QString& name, TGraphParent* parent, const QStringList& fieldNames, bool ownNumber)
    : TGraphParent(name, parent), ownNumber_(ownNumber) {
    const QString f0 = DocLineFieldName(fieldNames, 0);
    KodG44 = new TValue(u"KodG44"_s, this, {derivedName(f0, u"_44"_s)});
    // Without ownNumber, Number stays null until the derived constructor points it at a value, so
    // the items must not be used before then.
    if (ownNumber)
        Number = new TValue(u"Number"_s, this, {cut(f0)});
    Name = new TValue(u"Name"_s, this, {shortBaseDerived(f0, u"N"_s)});
    SerNumber = new TValue(u"SerNumber"_s, this, {shortBaseDerived(f0, u"S"_s)});
    DateFrom = new TValue(u"DateFrom"_s, this, {cut(DocLineFieldName(fieldNames, 1))});
    DateTo = new TValue(u"DateTo"_s, this, {cut(DocLineFieldName(fieldNames, 2))});
    Key = new TValue(u"Key"_s, this, {cut(DocLineFieldName(fieldNames, 3))});
    FullStr = new TValue(u"FullStr"_s, this, {cut(DocLineFieldName(fieldNames, 4))});
}

void TInfoLine::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TInfoLine*>(source);
    if (!other || other == this)
        return;
    const std::array<TValue*, 8> mine = Items();
    const std::array<TValue*, 8> theirs = other->Items();
    // Works on all eight items, not on ownItems, so a shared Number is copied as well: the number
    // of a plain line lands in the kind's name value of a marked line.
    for (size_t i = 0; i < mine.size(); ++i)
        mine[i]->Assign(theirs[i]);
}

std::vector<TValue*> TInfoLine::ownItems() const {
    std::vector<TValue*> items;
    for (TValue* item : Items())
        if (item != Number || ownNumber_)
            items.push_back(item);
    return items;
}

void TInfoLine::ReadFields(int16_t workArea, int16_t descWorkArea, int mode) {
    for (TValue* item : ownItems())
        item->LoadFromArchive(workArea, descWorkArea, mode);
}

void TInfoLine::WriteFields(int16_t workArea) {
    for (TValue* item : ownItems())
        item->SaveToArchive(workArea);
}

void TInfoLine::ClearFields() {
    for (TValue* item : ownItems())
        item->Clear();
}

TGraphMain* TInfoLine::FindItem(const QString& key, int kind) {
    for (TValue* item : ownItems())
        if (TGraphMain* found = item->FindValue(key, kind))
            return found;
    return nullptr;
}

// --- TMarkedLine -------------------------------------------------------------------------------------

TMarkedLine::TMarkedLine(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TInfoLine(name, parent, fieldNames, !DocLineFieldName(fieldNames, 6).isEmpty()) {
    // The base initialiser has already tested this same name to decide whether to make a Number.
    // Both tests must agree, or Number would be missing or would hide a value the line made
    // itself.
    const QString kindName = DocLineFieldName(fieldNames, 6);
    // With F0 "DOCNO" and F6 "-", the kind name is stored in DOCNO and Number becomes that value;
    // with F6 "DOCKIND" the two are separate fields.
    const QString nameField = kindName.isEmpty() ? cut(DocLineFieldName(fieldNames, 0)) : cut(kindName);
    CodeVid =
        new TSpravValue(u"CodeVid"_s, this, {cut(DocLineFieldName(fieldNames, 5)), nameField}, true, true);
    if (!Number)
        Number = CodeVid->NameValue();
    CodeVid->TableFile = u"DOCUM.DBF"_s;
    CodeVid->FolderKind = u' ';
    CodeVid->CommentField = u"COMMENT"_s;
    CodeVid->AddField(u"ABBREV"_s, u"Аббревиатура"_s, 12);
    CodeVid->AddValue(u"KOD"_s, CodeVid->Code());
    // The pairing uses Number, so it must follow the lines that fill it in. With a separate
    // kind-name field NAME goes with the number and ABBREV with the kind name.
    CodeVid->AddValue(u"NAME"_s, Number);
    if (!kindName.isEmpty())
        CodeVid->AddValue(u"ABBREV"_s, CodeVid->NameValue());

    const QString country = DocLineFieldName(fieldNames, 7);
    GrCountry = new TCountry(
        u"GrCountry"_s, this,
        country.isEmpty() ? QStringList() : QStringList{DerivedFieldName(country, u"CTRY"_s)}, false);
}

void TMarkedLine::Assign(TGraphParent* source) {
    if (auto* other = dynamic_cast<TMarkedLine*>(source); other && other != this) {
        // The kind goes before the base items: where Number is shared, the source line's Number is
        // assigned last and decides what the value holds.
        CodeVid->Assign(other->CodeVid);
        GrCountry->Assign(other->GrCountry);
    }
    TInfoLine::Assign(source);
}

void TMarkedLine::ReadFields(int16_t workArea, int16_t descWorkArea, int mode) {
    CodeVid->LoadValues(workArea, descWorkArea, mode);
    GrCountry->LoadFromArchive(workArea, descWorkArea, mode);
    // A shared Number has been loaded with the kind by now; ownItems skips it here, so it is not
    // loaded a second time.
    TInfoLine::ReadFields(workArea, descWorkArea, mode);
}

void TMarkedLine::WriteFields(int16_t workArea) {
    CodeVid->SaveValues(workArea);
    GrCountry->SaveToArchive(workArea);
    TInfoLine::WriteFields(workArea);
}

void TMarkedLine::ClearFields() {
    CodeVid->ClearValues();
    GrCountry->ClearValues();
    TInfoLine::ClearFields();
}

TGraphMain* TMarkedLine::FindItem(const QString& key, int kind) {
    if (TGraphMain* found = CodeVid->FindValue(key, kind))
        return found;
    if (TGraphMain* found = GrCountry->FindValue(key, kind))
        return found;
    return TInfoLine::FindItem(key, kind);
}
