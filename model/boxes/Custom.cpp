/*
 * Builds the customs-office box and the boxes that combine an office with other values. A changed
 * code arrives in TCustom::ChildChanged, which either clears the whole office or has Lookup fill
 * name and address from the user table. Lookup borrows that table: it notes the order and record
 * of one already open, searches by code, and restores both before closing.
 */
#include "model/boxes/Custom.h"

#include "core/data/NsiTables.h"
#include "core/data/Souz.h"
#include "core/settings/Settings.h"
#include "core/text/PathText.h"
#include "model/documents/ArcDocument.h"
#include "platform/rtl/DateTime.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int nsiUserCustoms = 19;

}  // namespace

// --- TCustom -----------------------------------------------------------------------------------------

TCustom::TCustom(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TRefBox(name, parent) {
    name_ = addValue(u"Name"_s, fieldNames.value(0));
    code_ = addValue(u"Code"_s, fieldNames.value(1));
    adress_ = addValue(u"Adress"_s, fieldNames.value(2));
}

int CustomCodeWidth() {
    // Without settings the default version, of 2003, is in force.
    const TSettings* settings = Settings();
    const double version = settings ? settings->SetGlobal->VerDizOv->GetAsFloat() : 0;
    // Without settings the version is 0, which lies before the limit and gives 8; the day
    // 23.06.2010 itself already gives 3.
    return version >= rtl::encodeDate(2010, 6, 23) ? 3 : 8;
}

void TCustom::LoadValues(int16_t workArea, int16_t descWorkArea, int mode) {
    name_->LoadFromArchive(workArea, descWorkArea, mode);
    code_->LoadFromArchive(workArea, descWorkArea, mode);
    // Set after the code has been loaded, so that this width is the one that remains.
    if (descWorkArea != 0)
        code_->SetFieldWidth(CustomCodeWidth());
    adress_->LoadFromArchive(workArea, descWorkArea, mode);
}

void TCustom::ChildChanged(TGraphParent* changed) {
    if (changed != code_)
        return;
    const auto* doc = dynamic_cast<const TArcDocument*>(GetDocument());
    // An empty code clears the office only as an edit in an idle document; in other cases it goes
    // on to Lookup, which finds nothing for it and leaves name and address alone.
    if (code_->IsEmpty() && code_->GetState() == fsEditable && doc && doc->IsIdle()) {
        ClearValues();
        BindControls(GetForm());
        return;
    }
    Lookup(true);
}

bool TCustom::Lookup(bool enabled) {
    if (!enabled)
        return false;
    // Must be asked before the table is fetched, since fetching may open it; only a table already
    // open has an order and record worth restoring.
    const bool wasOpen = NsiBases[nsiUserCustoms] && NsiBases[nsiUserCustoms]->active();
    TSouz* table = ReferenceTableAsItStands(nsiUserCustoms);
    if (!table)
        return false;
    const uint32_t record = wasOpen ? table->recNo() : 0;
    const QString tag = wasOpen ? table->indexName() : QString();

    // A table that was open gets its order and record back; closed in every case, however the search
    // ends.
    auto putBack = [&] {
        if (wasOpen) {
            table->setIndexName(tag);
            if (record >= 1 && record <= table->recordCount())
                table->go(record);
        }
        table->close();
    };
    bool found = false;
    try {
        if (!code_->IsEmpty()) {
            table->setIndexName(u"CODE"_s);
            // The key is not padded to the field's width, so a longer code that starts with the
            // typed text can match; the code is therefore written back below as the table has it.
            found = table->seek(code_->GetText());
            if (found) {
                // Name and address may announce their change, because ChildChanged ignores them;
                // the code is set directly, as its notification would start this lookup again.
                name_->SetText(table->FieldAsTrimString(u"NAME"_s));
                adress_->SetText(table->FieldAsTrimString(u"ADR"_s));
                code_->SetTextDirect(TrimRightSpaces(table->FieldAsString(u"CODE"_s)));
            }
        }
    } catch (...) {
        putBack();
        throw;
    }
    putBack();
    return found;
}

// --- boxes holding an office -------------------------------------------------------------------------

TInterCustom::TInterCustom(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TRefBox(name, parent) {
    Code1 = addValue(u"Code1"_s, fieldNames.value(0));
    Code2 = addValue(u"Code2"_s, fieldNames.value(1));
    Code3 = addValue(u"Code3"_s, fieldNames.value(2));
    GarLetterN = addValue(u"GarLetterN"_s, DerivedFieldName(fieldNames.value(3), u"1A"_s));
    GarLetterD = addValue(u"GarLetterD"_s, DerivedFieldName(fieldNames.value(3), u"2A"_s));
}

TCustCountry::TCustCountry(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TRefBox(name, parent) {
    DKDNumber = addValue(u"DKDNumber"_s, fieldNames.value(0));
    DocNumber = addValue(u"DocNumber"_s, fieldNames.value(1));
    DocDate = addValue(u"DocDate"_s, fieldNames.value(2));
    // TCustom expects name, code, address, while this list has the code at 3 and the name at 4,
    // hence the swapped order; the empty third name leaves the address without a field.
    Custom = new TCustom(u"Custom"_s, this, {fieldNames.value(4), fieldNames.value(3), QString()});
    addMember(Custom);
    DKDNo = addValue(u"DKDNo"_s, fieldNames.value(5));
    SmObor = addValue(u"SmObor"_s, fieldNames.value(6));
}

TCargoOp::TCargoOp(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TRefBox(name, parent) {
    Place = addValue(u"Place"_s, fieldNames.value(0));
    Custom = new TCustom(u"Custom"_s, this, {fieldNames.value(2), fieldNames.value(1), QString()});
    addMember(Custom);
}
