/*
 * Fills an identity from a table's current record and searches lists of identities. Both
 * AssignFromRecord overloads wrap their table in a FieldReader, which tells a missing field from
 * an empty one, and the shared assign then builds number, key and link alike for either table
 * class. Without a current record the identity becomes a blank one of its type.
 */
#include "exchange/docs/Idents.h"

#include "core/base/DocKinds.h"
#include "core/data/LTable.h"
#include "core/data/Souz.h"

#include <functional>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kDeclarationKind = 0;
constexpr int kPassportKind = 84;

// A field's trimmed text, none when the table lacks the field.
using FieldReader = std::function<std::optional<QString>(const QString& name)>;

QString text(const FieldReader& read, const QString& name, int width = -1) {
    const QString value = read(name).value_or(QString());
    return width < 0 ? value : value.left(width);
}

// A declaration's passport reference of the old form "1/12345678/..." has its second part widened from
// 8 to 10 characters by two blanks before the eleventh character.
QString widenedPassportReference(const QString& link) {
    // Positions count from 0: in "1/12345678/5" the slash at 10 ends an 8-character part, and the
    // result is "1/12345678  /5". A widened reference has a blank at 10, so a second pass changes
    // nothing.
    if (link.size() > 10 && (link[0] == u'1' || link[0] == u'2' || link[0] == u'3') && link[1] == u'/' &&
        link[10] == u'/')
        return link.left(10) + u"  "_s + link.mid(10);
    return link;
}

void assign(TIdent& ident, uint32_t recNo, const FieldReader& read, int docType) {
    // Starting from a fresh identity clears what an earlier record left. The identity keeps its
    // own type; docType only chooses which fields are read.
    ident = TIdent(ident.DocType);
    ident.Ticked = false;
    ident.RecordNo = int(recNo);
    ident.FSLKT = text(read, u"FSLKT"_s).toInt();
    ident.FDATEOP = text(read, u"FDATEOP"_s);
    ident.FTIMEOP = text(read, u"FTIMEOP"_s);
    ident.DeclNumber = text(read, u"FKOD_ARC"_s, 6);
    // GTD is read only when the table lacks FND; an FND that is present but blank gives an empty
    // number.
    ident.FND = (read(u"FND"_s) ? text(read, u"FND"_s) : text(read, u"GTD"_s)).left(23);
    ident.G011 = text(read, u"G011"_s, 3);
    ident.ArchNumber = text(read, DocKeyFieldName(uint8_t(docType)), 20);
    ident.Number = text(read, DocNumberFieldName(uint8_t(docType)));
    if (docType == kDeclarationKind) {
        ident.Link = widenedPassportReference(text(read, u"FV28A"_s)).left(27);
    } else if (docType == kPassportKind) {
        const QString slkt = text(read, u"FSLKT"_s);
        // Tables with the number in three parts give, for instance, "1/12345678/0/5". Otherwise
        // the single P0 is used: a one-character FSLKT, the slash and 25 characters make exactly
        // the 27 allowed.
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

void TIdent::AssignFromRecord(TSouz& table, int docType) {
    if (!table.active() || table.isEmpty()) {
        *this = TIdent(DocType);
        return;
    }
    assign(
        *this, table.recNo(),
        [&table](const QString& name) -> std::optional<QString> {
            // An empty name counts as a missing field, and the table is not asked for it.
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

TIdent* TIdentList::GetIdent(int index) const {
    return Item(index).get();
}

void TIdentList::Add(TIdentPtr ident) {
    if (ident)
        items_.append(std::move(ident));
}

// Gives the position of the first identity with this record number, so later duplicates are not
// found; -1 means none.
int TIdentList::IndexOfKey(int recordNo) const {
    for (int i = 0; i < items_.size(); ++i)
        if (items_[i]->RecordNo == recordNo)
            return i;
    return -1;
}
