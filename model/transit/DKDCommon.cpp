/*
 * Builds the common block of a transit or register document by giving each child node the table
 * fields that the binding tables name for the block's kind and, in some rows, for the document's
 * kind. The constructor fetches the field lists and passes each child its own; finding, loading,
 * saving and copying then run through the base class over the members registered with add(). The
 * declaration's block keeps three more nodes in a separate list, so its overrides run the common
 * step first and then walk that list.
 */
#include "model/transit/DKDCommon.h"

#include "model/boxes/Custom.h"
#include "model/declaration/FirmLabel.h"
#include "model/transit/DKDFields.h"
#include "model/transit/DKDParts.h"
#include "model/transit/DocBook.h"
#include "model/tree/DocumentRoot.h"
#include "model/tree/MemoValue.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr uint8_t kConsignorRole = 1;

// Called from the initialiser list, so an unsupported kind throws before any child node is made.
int checkedKind(int kind) {
    if (!IsDKDKind(kind))
        throw rtl::Exception(u"Неизвестный вид транзитного документа: %1"_s.arg(kind));
    return kind;
}

TSpravValue* railwayStation(const QString& name, TGraphParent* parent, const QStringList& fields,
                            const QString& caption) {
    auto* station = new TSpravValue(name, parent, fields, true, false);
    station->TableFile = u"RAILWAY.DBF"_s;
    station->WindowTitle = caption;
    return station;
}

}  // namespace

// --- TDKDCommon --------------------------------------------------------------------------------------

TDKDCommon::TDKDCommon(const QString& name, int kind, TGraphParent* parent)
    : TDKDPart(name, parent), kind_(checkedKind(kind)) {
    const TDocumentRoot* document = GetDocument();
    // Without a document the kind counts as 0, which matches no replacement, so rows chosen by
    // document kind give their default fields.
    const int documentKind = document ? document->GetDocKind() : 0;
    // The numbers passed to own.value() are row positions in the common table: 0 is MPSData, 1 and
    // 2 the stations, 3 to 6 the single values. Reordering that table means changing them here
    // too; a position past its end gives an empty list, not an error.
    const QList<QStringList> own = BindingFields(CommonBindings(), kind, documentKind);
    auto value = [&](const QString& node, int row) { return add(new TValue(node, this, own.value(row))); };

    MPSData = add(new TStrLines(u"MPSData"_s, this, own.value(0)));
    DocBook = add(new TDocBook(u"DocBook"_s, this, SingleFields(DocBookBindings(), kind)));
    Sender = add(new TFirmLabel(u"Sender"_s, this, SingleFields(SenderBindings(), kind), kConsignorRole));
    CustSender =
        add(new TCustSender(u"CustSender"_s, this, BindingFields(CustSenderBindings(), kind, documentKind)));
    Okdt = add(new TOkdt(u"Okdt"_s, this, BindingFields(OkdtBindings(), kind, documentKind)));
    Cargo = add(new TCargo(u"Cargo"_s, this, BindingFields(CargoBindings(), kind, documentKind)));
    CustomData =
        add(new TCustomData(u"CustomData"_s, this, BindingFields(CustomDataBindings(), kind, documentKind)));
    StationOff = add(railwayStation(u"StationOff"_s, this, own.value(1), u"Ж/д станция отправления"_s));
    RailWaySt = add(railwayStation(u"RailWaySt"_s, this, own.value(2), u"Ж/д станция назначения"_s));
    tzG442REGNU = value(u"tzG442REGNU"_s, 3);
    Driver_VIN = value(u"Driver_VIN"_s, 4);
    DESIGN_PPP = value(u"DESIGN_PPP"_s, 5);
    SPECIF_GDS = value(u"SPECIF_GDS"_s, 6);

    if (kind == 56)
        DocBook->DocPost->Code()->OnChange = [this](TValue*) { DocPostChanged(); };
}

void TDKDCommon::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TDKDCommon*>(source);
    if (!other || other == this)
        return;
    AssignMembers(*other);
}

TGraphMain* TDKDCommon::FindValue(const QString& key, int kind) {
    // The registration part names the document: its values answer before any other of the block.
    if (TGraphMain* found = DocBook->FindValue(key, kind))
        return found;
    return TDKDPart::FindValue(key, kind);
}

void TDKDCommon::DocPostChanged() {
    const TDocumentRoot* document = GetDocument();
    // A change that arrives while the document is not idle is ignored, so the departure office
    // already held is kept.
    if (!document || !document->IsIdle())
        return;
    // The first five characters of the post's code are kept and filled with zeros to eight:
    // 10216110 gives 10216000.
    const QString post = DocBook->DocPost->Code()->GetText().left(5);
    TCustom* office = CustSender->CustSend;
    office->Code()->SetText(post.leftJustified(8, u'0'));
    if (QObject* form = GetForm())
        office->BindControls(form);
}

// --- TDKDData ----------------------------------------------------------------------------------------

TDKDData::TDKDData(const QString& name, int kind, TGraphParent* parent) : TDKDCommon(name, kind, parent) {
    // None of the three rows depends on the document's kind, so the block's own kind serves for
    // both arguments.
    const QList<QStringList> fields = BindingFields(DKDDataBindings(), kind, kind);
    // These three are made without add(), so own() has to supply them to each override below.
    FileNames = new TStrLines(u"FileNames"_s, this, fields.value(0));
    DataNames = new TStrLines(u"DataNames"_s, this, fields.value(1));
    NGTD = new TValue(u"NGTD"_s, this, fields.value(2));
}

// Assign pairs two of these lists by index, so the order must be the same for every block.
std::vector<TDKDMember> TDKDData::own() const {
    return {FileNames, DataNames, NGTD};
}

void TDKDData::Assign(TGraphParent* source) {
    TDKDCommon::Assign(source);
    // The common part is already copied here, so a source that is only a common block still passes
    // on its values and just the three extra lines stay as they were.
    auto* other = dynamic_cast<TDKDData*>(source);
    if (!other || other == this)
        return;
    const std::vector<TDKDMember> theirs = other->own();
    const std::vector<TDKDMember> mine = own();
    for (size_t i = 0; i < mine.size(); ++i)
        MemberNode(mine[i])->Assign(MemberNode(theirs[i]));
}

// The common block answers first, so its node wins when a key fits both; null when neither has it.
TGraphMain* TDKDData::FindValue(const QString& key, int kind) {
    if (TGraphMain* found = TDKDCommon::FindValue(key, kind))
        return found;
    for (const TDKDMember& m : own())
        if (TGraphMain* found = FindInMember(m, key, kind))
            return found;
    return nullptr;
}

void TDKDData::LoadValues(int16_t workArea, int16_t descWorkArea, int mode) {
    TDKDCommon::LoadValues(workArea, descWorkArea, mode);
    for (const TDKDMember& m : own())
        LoadMember(m, workArea, descWorkArea, mode);
}

// DATA_DOSTP is one such shared field: DateConfirm in the Okdt member and the third field of
// DataNames are both bound to it.
void TDKDData::SaveValues(int16_t workArea) {
    TDKDCommon::SaveValues(workArea);
    // Written after the common block: where a line shares a field with it, the line's text stays.
    for (const TDKDMember& m : own())
        SaveMember(m, workArea);
}
