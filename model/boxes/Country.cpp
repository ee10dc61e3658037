/*
 * Keeps a country's code and name in step. A change of either part reaches ChildChanged, where
 * Lookup fills the other part and the attributes before a listening parent is told and the form
 * refreshed. InLookup stays raised through all of this, and while Assign or a restored name writes
 * texts, so none of these writes starts another lookup. Lookup moves the country table for its
 * search and then returns it to the record where it stood.
 */
#include "model/boxes/Country.h"

#include "core/data/Souz.h"
#include "core/settings/Settings.h"
#include "core/text/PathText.h"
#include "core/text/TextEdit.h"
#include "model/boxes/RefBoxFamily.h"
#include "model/tree/Binding.h"
#include "model/tree/DocumentRoot.h"
#include "platform/vcl/Field.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int nsiCountries = 0;

// Sets a flag for a scope and gives the old state back when it ends, also when an error passes.
class FlagScope {
  public:
    explicit FlagScope(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = previous_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    bool& flag_;
    bool previous_;
};

QChar firstCharOf(TSouz& table, const QString& fieldName) {
    const vcl::Field* f = table.findField(fieldName);
    const QString text = f ? f->asString() : QString();
    return text.isEmpty() ? QChar(u' ') : text.front();
}

// The key padded with blanks to the width of the field, so that the seek finds the whole key and not a
// longer one that starts with it. A text longer than the field stays as it is and finds nothing.
QString fullKey(TSouz& table, const QString& fieldName, const QString& text) {
    const vcl::Field* f = table.findField(fieldName);
    const int width = f ? f->size() : 0;
    // In a field 3 wide, "64" is sought as "64 "; without the field the width is 0 and the text
    // passes unchanged.
    return text.size() >= width ? text : PadRight(text, width, u' ');
}

}  // namespace

TCountry::TCountry(const QString& name, TGraphParent* parent, const QStringList& fieldNames,
                   bool keepTypedUnknown)
    : TGraphParent(name, parent), KeepTypedUnknown(keepTypedUnknown) {
    const QString codeField = fieldNames.value(0);
    QString nameField;
    // A second entry counts even when it is empty, which leaves the name without a field; the
    // derived name is used only when the list stops at the code.
    if (fieldNames.size() >= 2)
        nameField = fieldNames[1];
    else if (!codeField.isEmpty())
        nameField = DerivedFieldName(codeField, u"N"_s);
    code_ = new TSpravPart(u"Code"_s, this, {codeField});
    name_ = new TSpravPart(u"Name"_s, this, {nameField});
}

void TCountry::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TCountry*>(source);
    if (!other || other == this)
        return;
    // Raised before the first SetText, because a lookup by the new name would fill the code and
    // the attributes from the table instead of leaving them to be copied.
    FlagScope copying(InLookup);
    name_->SetText(other->name_->GetText());
    code_->SetText(other->code_->GetText());
    CountryAttributes = other->CountryAttributes;
}

void TCountry::ChildChanged(TGraphParent* changed) {
    if (InLookup)
        return;
    FlagScope looking(InLookup);
    if (changed == code_)
        Lookup(lkByCode);
    else if (changed == name_)
        Lookup(lkByName);
    // The parent receives the changed part, not this box, and only when it is a listener.
    if (TGraphParent* parent = Parent(); dynamic_cast<TCountryChangeListener*>(parent))
        parent->ChildChanged(changed);
    if (const TDocumentRoot* doc = GetDocument(); doc && doc->IsIdle())
        BindControls(GetForm());
}

void TCountry::LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) {
    code_->LoadFromArchive(workArea, descWorkArea, mode);
    // Read between the two loads, so it is the name as the code's load left it, including one that
    // a lookup by that code may have filled in.
    const QString shown = name_->GetText();
    name_->LoadFromArchive(workArea, descWorkArea, mode);
    if (name_->GetText().isEmpty() && !shown.isEmpty()) {
        // Without the flag, putting the name back would look it up and could replace the code just
        // loaded.
        FlagScope restoring(InLookup);
        name_->SetText(shown);
    }
}

void TCountry::SaveToArchive(int16_t workArea) {
    code_->SaveToArchive(workArea);
    name_->SaveToArchive(workArea);
}

TGraphMain* TCountry::FindValue(const QString& key, int kind) {
    if (TGraphMain* found = code_->FindValue(key, kind))
        return found;
    return name_->FindValue(key, kind);
}

void TCountry::ClearValues() {
    code_->Clear();
    name_->Clear();
}

bool TCountry::IsCode980() const {
    return code_->GetText() == u"980"_s;
}

void TCountry::SetState(uint8_t state) {
    code_->SetState(state);
    name_->SetState(state);
}

QString TCountry::unknownCountryName() {
    const TSettings* settings = Settings();
    // Setting 2 gives "Неизвестные"; another value, or no settings at all, gives "Неизвестна".
    const bool plural = settings && settings->SetSpecial->Fill16as->GetAsInteger() == 2;
    const QString text = u"Неизвестн"_s + (plural ? u"ые"_s : u"а"_s);
    return DocumentsUpperCase() ? text.toUpper() : text;
}

bool TCountry::Lookup(int kind) {
    TSouz* table = ReferenceTableAsItStands(nsiCountries);
    if (!table)
        return false;
    const uint32_t record = table->recNo();
    auto putBack = [&] {
        // A number outside 1 to recordCount, as at the end of the table or in an empty one, is no
        // record to go to, so the table then stays where the search left it.
        if (record >= 1 && record <= table->recordCount())
            table->go(record);
    };

    bool found = false;
    try {
        if (kind == lkByCode) {
            const QString code = code_->GetText();
            if (IsBlank(code)) {
                putBack();
                return false;
            }
            // With KeepTypedUnknown set, code "000" takes the standard name only over one
            // beginning with "НЕИЗВ" in either case: "Неизвестна" is rewritten, while beside
            // "Разные" the code is sought in the table like other codes.
            const bool typedUnknown = name_->GetText().left(5).compare(u"НЕИЗВ"_s, Qt::CaseInsensitive) == 0;
            if (code == u"000"_s && (!KeepTypedUnknown || typedUnknown)) {
                name_->SetTextDirect(unknownCountryName());
                CountryAttributes.Prefer = CountryAttributes.Develop = u' ';
                CountryAttributes.PoshIm = CountryAttributes.PoshEx = u' ';
                putBack();
                return true;
            }
            table->setIndexName(u"KOD"_s);
            found = table->seek(fullKey(*table, u"KOD"_s, code));
            if (found)
                name_->SetTextDirect(table->FieldAsTrimString(u"NAME"_s));
        } else {
            const QString name = name_->GetText();
            if (IsBlank(name)) {
                putBack();
                return false;
            }
            table->setIndexName(u"NAME"_s);
            // Capitals are tried first; the name as typed is the second chance, for an entry in
            // mixed case.
            found = table->seek(fullKey(*table, u"NAME"_s, name.toUpper()));
            if (!found)
                found = table->seek(fullKey(*table, u"NAME"_s, name));
            if (found)
                code_->SetTextDirect(table->FieldAsTrimString(u"KOD"_s));
        }
        // The fields must be read before putBack, while the table still stands on the record
        // found.
        if (found) {
            CountryAttributes.Prefer = firstCharOf(*table, u"PREFER"_s);
            CountryAttributes.Develop = firstCharOf(*table, u"DEVELOP"_s);
            CountryAttributes.PoshIm = firstCharOf(*table, u"POSH_IM"_s);
            CountryAttributes.PoshEx = firstCharOf(*table, u"POSH_EX"_s);
            CountryAttributes.Bezop = table->FieldAsBool(u"BEZOP"_s);
            CountryAttributes.Rubkntr = table->FieldAsBool(u"RUBKNTR"_s);
            CountryAttributes.Ec = firstCharOf(*table, u"EC"_s);
        }
    } catch (...) {
        putBack();
        throw;
    }
    putBack();
    return found;
}
