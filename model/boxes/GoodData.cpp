/*
 * Holds a goods code with its additional code and accompanying values, and a set of ranges loaded
 * and saved with them. A changed code is reported to the parent; the code is also tested against
 * the vehicle prefixes and, joined with the additional code, against the ranges of a reference
 * table. Questions about rates are not answered from the box's own values but passed to the
 * nearest TRateListOwner above it.
 */
#include "model/boxes/GoodData.h"

#include "core/data/NsiTables.h"
#include "core/text/TextTokens.h"
#include "model/tree/Value.h"
#include "platform/xbase/SxIndex.h"

namespace {

constexpr int kCertifTable = 9;

const QString kVehiclePrefixes =
    QStringLiteral("8701|8702|8703|8704|8705|8706|8709|8711|8716|8426|8427|8429|8430|8433");
// Of the trailers' group 871690 only parts of trailers count as vehicles.
const QString kTrailerParts = QStringLiteral("8716901|8716903");

bool matchesList(const QString& code, const QString& list) {
    return MatchesPrefixList(code, list, u'|', u';', QChar());
}

}  // namespace

TGoodData::TGoodData(const QString& boxName, TGraphParent* parent, const QStringList& fieldNames)
    : TGraphParent(boxName, parent) {
    code_ = new TValue(QStringLiteral("Code"), this, {fieldNames.value(0)});
    commonGood_ = new TBooleanValue(QStringLiteral("CommonGood"), this, {fieldNames.value(5)},
                                    QStringLiteral(" "), QStringLiteral("1"));
    codeAdd_ = new TValue(QStringLiteral("CodeAdd"), this, {fieldNames.value(1)});
    attribute_ = new TValue(QStringLiteral("Attribute"), this, {fieldNames.value(2)});
    intell_ = new TValue(QStringLiteral("Intell"), this, {fieldNames.value(4)});
    data_ = new TValue(QStringLiteral("Data"), this, {fieldNames.value(3)});
    // Loading, saving, searching and clearing walk this list in this order, so FindValue returns
    // the first match and the code is loaded before the rest. The ranges stand outside it and need
    // their own calls.
    values_ = {code_, commonGood_, codeAdd_, attribute_, intell_, data_};
    ranges_ = std::make_unique<TRanges>(this);
}

TGoodData::~TGoodData() = default;

void TGoodData::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TGoodData*>(source);
    if (!other)
        return;
    code_->Assign(other->code_);
    commonGood_->Assign(other->commonGood_);
    codeAdd_->Assign(other->codeAdd_);
    attribute_->Assign(other->attribute_);
    intell_->Assign(other->intell_);
    ranges_->AssignFrom(*other->ranges_);
    data_->Assign(other->data_);
}

void TGoodData::ChildChanged(TGraphParent* changed) {
    // Changes of the other values stop here; the parent hears only of the code.
    if (changed == code_ && Parent())
        Parent()->ChildChanged(changed);
}

void TGoodData::LoadValues(int16_t workArea, int16_t descWorkArea, int mode) {
    for (TValue* v : values_)
        v->LoadFromArchive(workArea, descWorkArea, mode);
    ranges_->LoadFromRecord(workArea);
}

void TGoodData::SaveValues(int16_t workArea) {
    for (TValue* v : values_)
        v->SaveToArchive(workArea);
    ranges_->SaveToRecord(workArea);
}

TGraphMain* TGoodData::FindValue(const QString& key, int kind) {
    for (TValue* v : values_)
        if (TGraphMain* found = v->FindValue(key, kind))
            return found;
    return nullptr;
}

void TGoodData::ClearValues() {
    for (TValue* v : values_)
        v->Clear();
}

bool TGoodData::IsVehicleCode() const {
    const QString code = code_->GetText();
    // This group must be split off first, because the general list holds 8716 and would accept all
    // of it: "8716901000" counts as a vehicle by the parts list, "8716905000" does not, and
    // "8716310000" is accepted by the general list.
    if (code.left(6) == QStringLiteral("871690"))
        return matchesList(code, kTrailerParts);
    return matchesList(code, kVehiclePrefixes);
}

// The key is code and additional code together, and so are the range bounds; a soft seek stops on the
// first range that ends at or after the key, which holds it when it also starts at or before it.
bool TGoodData::InCertifRange() const {
    TSouz* table = OpenNsiTable(kCertifTable, false);
    if (!table || !table->active())
        return false;
    const QString key = code_->GetText() + codeAdd_->GetText();
    // Needed before the seek: a key inside a range seldom equals a bound, and an exact seek would
    // miss it.
    sx_SetSoftSeek(true);
    table->seek(key);
    // At the end of the table no range ends at or after the key.
    if (table->eof())
        return false;
    // Both parts are trimmed before joining, so that the field's padding does not come between
    // code and addition and upset the comparison.
    const QString low =
        table->FieldAsTrimString(QStringLiteral("OT")) + table->FieldAsTrimString(QStringLiteral("OT_ADD"));
    const QString high =
        table->FieldAsTrimString(QStringLiteral("DO")) + table->FieldAsTrimString(QStringLiteral("DO_ADD"));
    // Both bounds belong to the range, and all are compared as text. If the seek stops on the
    // range "0201" to "0210", key "0207" lies inside, while "0200" fails because the range starts
    // after it.
    return low <= key && high >= key;
}

const TRateListOwner* TGoodData::goodsItem() const {
    // The climb starts at the parent, so this box never finds itself and passes a question back to
    // itself.
    for (const TGraphParent* node = Parent(); node; node = node->Parent())
        if (const auto* owner = dynamic_cast<const TRateListOwner*>(node))
            return owner;
    return nullptr;
}

// This and the questions below fall back to a neutral answer when no owner is above: -1 here,
// which cannot be mistaken for kind 0, then false, empty text, a blank letter or no rows.
int TGoodData::RateDocumentKind() const {
    const TRateListOwner* item = goodsItem();
    return item ? item->RateDocumentKind() : -1;
}

bool TGoodData::RateDocumentIsExport() const {
    const TRateListOwner* item = goodsItem();
    return item && item->RateDocumentIsExport();
}

QString TGoodData::RateBox16Country() const {
    const TRateListOwner* item = goodsItem();
    return item ? item->RateBox16Country() : QString();
}

QChar TGoodData::RateBox17Prefer() const {
    const TRateListOwner* item = goodsItem();
    return item ? item->RateBox17Prefer() : QChar(u' ');
}

QString TGoodData::RateBox34Country() const {
    const TRateListOwner* item = goodsItem();
    return item ? item->RateBox34Country() : QString();
}

std::vector<TBox47RateRow> TGoodData::RateBox47Rows(int kind) const {
    const TRateListOwner* item = goodsItem();
    return item ? item->RateBox47Rows(kind) : std::vector<TBox47RateRow>();
}

QChar TGoodData::RateBox36Letter(int kind) const {
    const TRateListOwner* item = goodsItem();
    return item ? item->RateBox36Letter(kind) : QChar(u' ');
}

QString TGoodData::RateProcedureCode() const {
    const TRateListOwner* item = goodsItem();
    return item ? item->RateProcedureCode() : QString();
}
