/*
 * Turns an archive record or an open document into a TIdent, and tracks which identities and lists
 * are alive. Each AssignFrom method wraps its source in a small reader that fetches a field by
 * name, and assign does the common filling through it. Identities enter and leave the program-wide
 * register through their TLiveIdent member, lists through their constructors and destructor.
 * FreeIdents walks the registered lists and drops their shared holds, which destroys the
 * identities nobody else holds.
 */
#include "model/linkeddocs/Idents.h"

#include "core/base/DocKinds.h"
#include "core/data/LTable.h"
#include "core/data/Souz.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/Value.h"

#include <QSet>

#include <functional>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The program-wide list of identities alive, made with the first and freed with the last, and the
// identity lists alive, which FreeIdents empties.
std::unique_ptr<QSet<const TLiveIdent*>>& liveIdents() {
    static std::unique_ptr<QSet<const TLiveIdent*>> list;
    return list;
}

QSet<TIdentList*>& liveLists() {
    static QSet<TIdentList*> lists;
    return lists;
}

void enter(const TLiveIdent* ident) {
    if (!liveIdents())
        liveIdents() = std::make_unique<QSet<const TLiveIdent*>>();
    liveIdents()->insert(ident);
}

constexpr int kDeclarationKind = 0;
constexpr int kPassportKind = 84;

// A field's trimmed text, none when the table lacks the field.
using FieldReader = std::function<std::optional<QString>(const QString& name)>;

QString text(const FieldReader& read, const QString& name, int width = -1) {
    const QString value = read(name).value_or(QString()).trimmed();
    return width < 0 ? value : value.left(width);
}

// A declaration's passport reference of the old form "1/12345678/..." has its second part widened from
// 8 to 10 characters by two blanks before the eleventh character.
QString widenedPassportReference(const QString& link) {
    // The size test must come first, as link[10] needs eleven characters. "1/12345678/001" becomes
    // "1/12345678  /001"; a second part already ten wide has no slash at that place and passes
    // unchanged.
    if (link.size() > 10 && (link[0] == u'1' || link[0] == u'2' || link[0] == u'3') && link[1] == u'/' &&
        link[10] == u'/')
        return link.left(10) + u"  "_s + link.mid(10);
    return link;
}

// Starts from an empty identity, so nothing of an earlier record survives, but keeps the
// identity's own DocType: the docType argument only picks the field names and the form of Link.
void assign(TIdent& ident, uint32_t recNo, const FieldReader& read, int docType) {
    ident = TIdent(ident.DocType);
    ident.Ticked = false;
    ident.RecordNo = int(recNo);
    ident.FSLKT = text(read, u"FSLKT"_s).toInt();
    ident.FDATEOP = text(read, u"FDATEOP"_s);
    ident.FTIMEOP = text(read, u"FTIMEOP"_s);
    ident.DeclNumber = text(read, u"FKOD_ARC"_s, 6);
    // The field's presence decides, not its content: a table with a blank FND gives a blank
    // number, and GTD is not tried.
    ident.FND = (read(u"FND"_s) ? text(read, u"FND"_s) : text(read, u"GTD"_s)).left(23);
    ident.G011 = text(read, u"G011"_s, 3);
    ident.ArchNumber = text(read, DocKeyFieldName(uint8_t(docType)), 20);
    ident.Number = text(read, DocNumberFieldName(uint8_t(docType)));
    if (docType == kDeclarationKind) {
        ident.Link = widenedPassportReference(text(read, u"FV28A"_s)).left(27);
    } else if (docType == kPassportKind) {
        const QString slkt = text(read, u"FSLKT"_s);
        // The parts are joined when the source has P0_1, even a blank one; otherwise the whole
        // number comes from P0, whose 25 characters with a one-digit FSLKT and the slash make 27.
        if (read(u"P0_1"_s))
            ident.Link =
                QStringList{slkt, text(read, u"P0_1"_s), text(read, u"P0_2"_s), text(read, u"P0_3"_s)}
                    .join(u'/')
                    .left(27);
        else
            ident.Link = (slkt + u"/"_s + text(read, u"P0"_s, 25)).left(27);
    }
}

}  // namespace

int IdentListCount() {
    return liveIdents() ? int(liveIdents()->size()) : 0;
}

bool IdentListExists() {
    return liveIdents() != nullptr;
}

void FreeIdents() {
    // Emptying a list may free identities, never lists, so the set stays as it is while it is walked.
    for (TIdentList* list : std::as_const(liveLists()))
        list->ClearIdents();
}

TLiveIdent::TLiveIdent() {
    enter(this);
}

// The register holds addresses, so a copied identity needs its own entry, while assignment changes
// no address and leaves the register alone.
TLiveIdent::TLiveIdent(const TLiveIdent&) {
    enter(this);
}

TLiveIdent::~TLiveIdent() {
    auto& list = liveIdents();
    if (!list)
        return;
    list->remove(this);
    if (list->isEmpty())
        list.reset();
}

void TIdent::AssignFromRecord(TSouz& table, int docType) {
    if (!table.active() || table.isEmpty()) {
        *this = TIdent(DocType);
        return;
    }
    // A missing field is reported as none and a blank one as empty text; assign relies on the
    // difference when it chooses between FND and GTD.
    assign(
        *this, table.recNo(),
        [&table](const QString& name) -> std::optional<QString> {
            if (name.isEmpty() || !table.findField(name))
                return std::nullopt;
            return table.FieldAsTrimString(name);
        },
        docType);
}

void TIdent::AssignFromRecord(TLTable& table, int docType) {
    if (!table.GetActive() || table.Eof()) {
        *this = TIdent(DocType);
        return;
    }
    assign(
        *this, table.RecNo(),
        [&table](const QString& name) -> std::optional<QString> {
            if (name.isEmpty() || table.FieldNum(name) == 0)
                return std::nullopt;
            return table.GetTrimText(name);
        },
        docType);
}

void TIdent::AssignFromDocument(TArcDocSetOrOne& source) {
    auto* set = dynamic_cast<TArcDocSet*>(&source);
    TArcDocument* document = set ? set->CurrentDocument() : dynamic_cast<TArcDocument*>(&source);
    *this = TIdent(DocType);
    if (!document)
        return;
    const int docType = document->Kind();
    const int headerRecord = document->HeaderRecNo();
    RecordNo = headerRecord > 0 ? headerRecord : -1;
    assign(
        *this, uint32_t(RecordNo),
        [document](const QString& name) -> std::optional<QString> {
            if (name.isEmpty())
                return std::nullopt;
            auto* value = dynamic_cast<TValue*>(document->FindValue(name, 5));
            if (!value)
                return std::nullopt;
            return value->GetText().trimmed();
        },
        docType);
    // assign carries the record number as unsigned, so the -1 of an unsaved document is put back
    // explicitly.
    RecordNo = headerRecord > 0 ? headerRecord : -1;
    // Must precede the link below, which starts with FSLKT.
    if (auto* slkt = document->TypeValue())
        FSLKT = slkt->GetAsInteger();
    if (docType == kPassportKind) {
        // The open passport's number parts, each at its full width.
        const auto part = [document](const QString& name, int width) {
            auto* value = dynamic_cast<TValue*>(document->FindValue(name, 5));
            return (value ? value->GetText() : QString()).leftJustified(width);
        };
        // With FSLKT 1 and the parts "12345678", "001" and "5" this gives "1/12345678  /001/5"
        // padded to 1+1+10+1+3+1+10 = 27 characters.
        Link = (QString::number(FSLKT) + u"/"_s + part(u"P0_1"_s, 10) + u"/"_s + part(u"P0_2"_s, 3) +
                u"/"_s + part(u"P0_3"_s, 10))
                   .left(27);
    }
}

TIdentList::TIdentList() {
    liveLists().insert(this);
}

TIdentList::TIdentList(const TIdentList& other) : items_(other.items_) {
    liveLists().insert(this);
}

TIdentList::~TIdentList() {
    liveLists().remove(this);
}

void TIdentList::Insert(int index, TIdentPtr ident) {
    if (ident)
        items_.insert(qBound(0, index, int(items_.size())), std::move(ident));
}

TIdent* TIdentList::GetIdent(int index) const {
    return Item(index).get();
}

// Null is refused here and in Insert, which is why IndexOfKey can dereference the items unchecked.
void TIdentList::Add(TIdentPtr ident) {
    if (ident)
        items_.append(std::move(ident));
}

// The first match wins; unsaved documents all carry -1, so the key tells only saved ones apart.
int TIdentList::IndexOfKey(int recordNo) const {
    for (int i = 0; i < items_.size(); ++i)
        if (items_[i]->RecordNo == recordNo)
            return i;
    return -1;
}
