/*
 * Holds the rows of one box's back sheet in memory and carries them to and from the archive table.
 * A row is a list of NAME=VALUE lines; in the memo FIELD_DATA the first "=" of each line is stored
 * as ";", and loading turns it back. On construction a table enters the sorted list of its goods
 * item or document, which lookups and the sheet numbering use. Before a load or save it derives
 * its key from the owner's number, the box and the letter. Grid columns are described by
 * "|"-separated texts and letter strings, matched by column position.
 */
#include "model/boxes/BackTable.h"

#include "core/data/EngineText.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/ArcDocument.h"
#include "model/documents/BackMemValue.h"
#include "model/tree/ArchiveField.h"
#include "model/tree/AreaSelection.h"
#include "model/tree/DocumentRoot.h"
#include "model/tree/MemoValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/TextCompare.h"
#include "platform/xbase/Sx.h"

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// The FIELD_NAME text that marks a record as a table row; records with other names hold memo lines
// that are not converted.
const QString kRowName = u"---"_s;
const QString kSkipPrintField = u"SKIP_PRT"_s;

// --- name lists and pairs ---------------------------------------------------------------------------

bool inNameList(const QString& name, const QString& commaList) {
    // Entries are trimmed, the searched name is not. An empty list still splits into one empty
    // entry and so matches an empty name, which is why some callers test the list for emptiness
    // first.
    const QStringList names = commaList.split(u',');
    return std::any_of(names.begin(), names.end(),
                       [&name](const QString& n) { return rtl::sameText(n.trimmed(), name); });
}

QString nameOfLine(const QString& line) {
    const qsizetype at = line.indexOf(u'=');
    // A line that begins with "=" has no name, and nameless lines are skipped by the lookups.
    return at > 0 ? line.left(at) : QString();
}

QString valueOfLine(const QString& line) {
    const qsizetype at = line.indexOf(u'=');
    // Only the first "=" separates: "G444=A=B" has the value "A=B".
    return at >= 0 ? line.mid(at + 1) : QString();
}

// The value of a name in a NAME=VALUE list; empty when absent.
QString valueIn(const QStringList& pairs, const QString& name) {
    for (const QString& line : pairs)
        if (const QString n = nameOfLine(line); !n.isEmpty() && rtl::sameText(n, name))
            return valueOfLine(line);
    return {};
}

QString trimRight(const QString& text) {
    qsizetype n = text.size();
    // Everything up to and including the blank is cut, so control characters and line breaks at
    // the end go as well; leading blanks stay.
    while (n > 0 && text[n - 1] <= u' ')
        --n;
    return text.left(n);
}

// Field n + 1 of a "|"-separated descriptor; empty when missing.
QString descriptorField(const QString& descriptor, int column) {
    const QStringList fields = descriptor.split(u'|');
    return column >= 0 && column < fields.size() ? fields[column] : QString();
}

QChar descriptorLetter(const QString& letters, int column) {
    // A null character stands for a missing letter; the callers treat it as a missing column
    // description.
    return column >= 0 && column < letters.size() ? letters[column].toUpper() : QChar();
}

QString fieldText(const char* name) {
    // The column is looked up first, so a table without it reads as empty text.
    return sx_FieldNum(name) > 0 ? FromEngineText(sx_GetTrimString(name)) : QString();
}

QString memoText(const char* name) {
    if (sx_FieldNum(name) <= 0)
        return {};
    TFieldDescription unused;
    return ReadArchiveField(int16_t(sx_WorkArea({})), 0, QString::fromLatin1(name), unused, 0, QString());
}

// The pairs of the current record's memo, stored lines read back by the load rule.
QStringList storedPairs() {
    // Reads the work area selected at the moment, so the caller has to select the right one first.
    QStringList lines = SplitTextLines(memoText("FIELD_DATA"));
    for (QString& line : lines)
        line = BackLineFromStored(line);
    return lines;
}

}  // namespace

QString BackFieldName(const TGraphParent* node, const QString& name) {
    if (name.isEmpty() || !node)
        return name;
    // The node may be the document itself; only otherwise is its document asked for.
    const TDocumentRoot* doc = dynamic_cast<const TDocumentRoot*>(node);
    if (!doc)
        doc = node->GetDocument();
    if (!doc || doc->GetDocKind() != 14)
        return name;
    // The first letter is replaced whatever it is, so G441 becomes K441 in a document of kind 14.
    return u'K' + name.mid(1);
}

QString BackFieldPrefix(int kind, const QString& name) {
    // The same renaming, decided by the back-side kind where no node is at hand.
    return kind == 11 && !name.isEmpty() ? u'K' + name.mid(1) : name;
}

QString ExtractLineValue(const QString& block, const QString& name) {
    if (name.trimmed().isEmpty())
        return {};
    const QString needle = name + u';';
    qsizetype from = 0;
    while (true) {
        const qsizetype at = block.indexOf(needle, from);
        if (at < 0)
            return {};
        // The name counts only at the start of a line. In "G444;A G441;9" followed by the line
        // "G441;2", a search for G441 passes over the text inside the first value and returns 2.
        if (at == 0 || block[at - 1] == u'\r' || block[at - 1] == u'\n') {
            const qsizetype start = at + needle.size();
            // The last line may lack a break; its value then runs to the end of the block.
            const qsizetype end = block.indexOf(u'\r', start);
            return end < 0 ? block.mid(start) : block.mid(start, end - start);
        }
        from = block.indexOf(u'\r', at);
        if (from < 0)
            return {};
    }
}

QString SetLineValue(const QString& block, const QString& name, const QString& value) {
    // The name is trimmed and set in capitals here, while ExtractLineValue searches for it exactly
    // as given.
    const QString key = name.trimmed().toUpper();
    if (key.isEmpty())
        return block;
    QStringList lines = block.split(u"\r\n"_s);
    // The closing break leaves an empty last piece. Kept, it would become a blank line in front of
    // an appended one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString prefix = key + u';';
    bool found = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(prefix))
            continue;
        // An empty value is not stored: its line is removed, and a name that was absent stays
        // absent.
        if (value.isEmpty())
            lines.removeAt(i);
        else
            lines[i] = prefix + value;
        found = true;
        // Only the first line of the name is changed.
        break;
    }
    if (!found && !value.isEmpty())
        lines << prefix + value;
    QString text;
    // The last line gets its break too, so setting G444 to A in "G441;1" gives two lines, each
    // closed by a break.
    for (const QString& line : lines)
        text += line + u"\r\n"_s;
    return text;
}

QString BackLineToStored(const QString& line) {
    const qsizetype at = line.indexOf(u'=');
    // A line without a name has no separator to convert and is stored as it stands.
    if (at <= 0)
        return line;
    QString stored = line;
    // Only the first "=" changes: "G444=A=B" is stored as "G444;A=B", and the loader restores
    // exactly that one.
    stored[at] = u';';
    return stored;
}

QString BackLineFromStored(const QString& line) {
    const qsizetype semicolon = line.indexOf(u';');
    const qsizetype equals = line.indexOf(u'=');
    // Whichever separator comes first is the real one. "G444=A;B" is already a pair, and its
    // semicolon belongs to the value.
    if (semicolon < 0 || (equals >= 0 && equals < semicolon))
        return line;
    QString pair = line;
    pair[semicolon] = u'=';
    return pair;
}

// --- the back-sheet lists ---------------------------------------------------------------------------

TBackSheetOwner::~TBackSheetOwner() {
    // Tables may outlive the list. Clearing their pointer keeps their destructors from calling
    // leave on an owner that is gone.
    for (const Entry& e : backSheets_)
        e.table->listOwner_ = nullptr;
}

bool TBackSheetOwner::enter(const QString& key, TBackTable* table) {
    // The list stays sorted by key, because the search needs it and because AddonSheetNumber
    // counts in this order.
    const auto at =
        std::lower_bound(backSheets_.begin(), backSheets_.end(), key,
                         [](const Entry& e, const QString& k) { return rtl::ansiCompareText(e.key, k) < 0; });
    // One key holds one table: the first stays listed and the later one is refused, which its
    // constructor takes as not being listed.
    if (at != backSheets_.end() && rtl::sameText(at->key, key))
        return false;
    backSheets_.insert(at, {key, table});
    return true;
}

void TBackSheetOwner::leave(const TBackTable* table) {
    // The entry is found by the table's address, so it goes even if the table's key reads
    // differently by now. A table not in the list changes nothing.
    backSheets_.erase(std::remove_if(backSheets_.begin(), backSheets_.end(),
                                     [table](const Entry& e) { return e.table == table; }),
                      backSheets_.end());
}

QList<TBackTable*> TBackSheetOwner::BackSheets() const {
    QList<TBackTable*> tables;
    for (const Entry& e : backSheets_)
        tables << e.table;
    return tables;
}

TBackTable* TBackSheetOwner::FindBackSheet(const QString& key) const {
    for (const Entry& e : backSheets_)
        if (rtl::sameText(e.key, key))
            return e.table;
    return nullptr;
}

QList<TBackTable*> BackSheetTables(const TGraphParent* owner) {
    // A null node or one that keeps no list gives an empty result.
    const auto* holder = dynamic_cast<const TBackSheetOwner*>(owner);
    return holder ? holder->BackSheets() : QList<TBackTable*>();
}

TBackTable* FindBackSheetTable(const TGraphParent* owner, const QString& key) {
    const auto* holder = dynamic_cast<const TBackSheetOwner*>(owner);
    return holder ? holder->FindBackSheet(key) : nullptr;
}

// --- TBackDataItem ----------------------------------------------------------------------------------

TBackDataItem::TBackDataItem(const QString& name, TBackTable* table) : TRowObject(name, table) {}

TBackDataItem::~TBackDataItem() = default;

TBackTable* TBackDataItem::BackTable() const {
    return dynamic_cast<TBackTable*>(Parent());
}

int TBackDataItem::indexOfName(const QString& name) const {
    for (int i = 0; i < pairs_.size(); ++i)
        if (const QString n = nameOfLine(pairs_[i]); !n.isEmpty() && rtl::sameText(n, name))
            return i;
    return -1;
}

QString TBackDataItem::GetField(const QString& name) const {
    const int at = indexOfName(name);
    // Trailing blanks are cut here; FieldValue returns the same value uncut.
    return at < 0 ? QString() : trimRight(valueOfLine(pairs_[at]));
}

QString TBackDataItem::FieldValue(const QString& name) const {
    return valueIn(pairs_, name);
}

void TBackDataItem::SetField(const QString& name, const QString& value) {
    const int at = indexOfName(name);
    // A row holds no pair for an emptied field, so absent and empty mean the same throughout the
    // row methods.
    if (value.isEmpty()) {
        if (at >= 0)
            pairs_.removeAt(at);
    } else if (at < 0) {
        pairs_ << name + u'=' + value;
    } else {
        pairs_[at] = name + u'=' + value;
    }
    // Called even when the text is the same as before.
    RowChanged();
}

QString TBackDataItem::FieldName(int i) const {
    return i >= 0 && i < pairs_.size() ? nameOfLine(pairs_[i]) : QString();
}

QString TBackDataItem::GetTextStr() const {
    return JoinTextLines(pairs_);
}

void TBackDataItem::ClearFields() {
    // Unlike SetField this does not call RowChanged.
    pairs_.clear();
}

void TBackDataItem::Assign(TGraphParent* source) {
    const auto* other = dynamic_cast<const TBackDataItem*>(source);
    // A null source, a node of another type or the row itself leaves the row unchanged.
    if (!other || other == this)
        return;
    pairs_ = other->pairs_;
    SkipPrint = other->SkipPrint;
}

void TBackDataItem::CopyFields(const TBackDataItem* source, const QString& keptNames) {
    if (!source)
        return;
    // With no names to keep this is a full copy including SkipPrint; otherwise the row keeps its
    // own SkipPrint.
    if (keptNames.isEmpty()) {
        Assign(const_cast<TBackDataItem*>(source));
        return;
    }
    QStringList pairs;
    // The row's own kept fields come first, then the source's others. With G4401 kept, a row of
    // G4401=2 and G441=A copying from G4401=1 and G441=B ends as G4401=2 and G441=B. A kept name
    // the row lacks is not taken from the source either.
    for (const QString& line : pairs_)
        if (inNameList(nameOfLine(line), keptNames))
            pairs << line;
    for (const QString& line : source->pairs_)
        if (!inNameList(nameOfLine(line), keptNames))
            pairs << line;
    pairs_ = pairs;
}

bool TBackDataItem::SameFields(const TBackDataItem* other, const QString& excludedNames) const {
    if (!other)
        return false;
    const auto covers = [&excludedNames](const TBackDataItem& a, const TBackDataItem& b) {
        for (const QString& line : a.pairs_) {
            const QString name = nameOfLine(line);
            if (!excludedNames.isEmpty() && inNameList(name, excludedNames))
                continue;
            // A name missing on the other side reads as empty, so an absent field equals a blank
            // one.
            if (valueOfLine(line).trimmed() != valueIn(b.pairs_, name).trimmed())
                return false;
        }
        return true;
    };
    // One direction would miss fields that only the other row has, so both are checked.
    return covers(*this, *other) && covers(*other, *this);
}

bool TBackDataItem::HasOnlyFields(const QString& names) const {
    return std::all_of(pairs_.begin(), pairs_.end(), [&names](const QString& line) {
        const QString name = nameOfLine(line);
        // Nameless lines carry no field and do not count. With an empty name list one named line
        // is enough for false, which is what IsEmptyRow relies on.
        return name.isEmpty() || (!names.isEmpty() && inNameList(name, names));
    });
}

bool TBackDataItem::IsEmptyRow() const {
    return HasOnlyFields(QString());
}

// Columns count from 0. A column that ColumnFields does not describe throws, so a grid cell cannot
// silently read or write a nameless field.
QString TBackDataItem::columnName(int column) const {
    const TBackTable* table = BackTable();
    const QString name = table ? descriptorField(table->ColumnFields, column) : QString();
    if (name.isEmpty())
        throw EAbstractError();
    return name;
}

QString TBackDataItem::GetCellText(int column) const {
    return GetField(columnName(column));
}

void TBackDataItem::SetCellText(int column, const QString& text) {
    SetField(columnName(column), text);
}

void TBackDataItem::BindControls(QObject* form) {
    if (!form)
        return;
    for (const QString& line : std::as_const(pairs_)) {
        const QString name = nameOfLine(line);
        if (name.isEmpty())
            continue;
        // A value of its own for the binding: under no parent it tells nobody of its text.
        TValue value(name, nullptr, {name});
        value.SetText(valueOfLine(line));
        value.BindControls(form);
    }
}

void TBackDataItem::LoadRow(int16_t workArea, int16_t descWorkArea, int mode) {
    // The base class loads first; the pairs are then replaced as a whole, and with work area 0 the
    // row ends up empty.
    TRowObject::LoadRow(workArea, descWorkArea, mode);
    pairs_.clear();
    if (workArea == 0)
        return;
    // storedPairs and the sx_ calls work on the selected area, so the selection has to come before
    // them.
    TAreaSelection selection(workArea);
    pairs_ = storedPairs();
    // Without the column the flag keeps the value it had.
    if (sx_FieldNum("SKIP_PRT") > 0)
        SkipPrint = sx_GetLogical("SKIP_PRT");
}

void TBackDataItem::SaveToArchive(int16_t workArea) {
    const TBackTable* table = BackTable();
    if (workArea == 0 || !table)
        return;
    TAreaSelection selection(workArea);
    const int owner = table->OwnerNumber();
    // The key fields are written here only for a TArcDocument.
    if (const auto* document = dynamic_cast<const TArcDocument*>(GetDocument()))
        WriteBackRowKeys(workArea, table->BoxNo, table->BoxLetter, *document, owner);
    WriteArchiveField(workArea, u"FIELD_NAME"_s, RecordName, false);
    WriteArchiveField(workArea, u"SKIP_PRT"_s, SkipPrint ? u"T"_s : u"F"_s, false);
    WriteArchiveField(workArea, u"ADDON_NO"_s, QString::number(table->AddonSheetNumber()), false);
    WriteArchiveField(workArea, u"ADDON_TIT"_s, table->AddonTitle, false);
    WriteArchiveField(workArea, u"FIELD_LAST"_s, u"T"_s, false);

    // The row number below goes into this copy, so saving does not alter the row in memory.
    QStringList lines = pairs_;
    // In a document of kind 14 a goods item with a number above 0 stamps it as K32 on each of its
    // rows, replacing a K32 the row already has and adding it otherwise.
    if (table->DocumentKind() == 14)
        if (const auto* item = dynamic_cast<const TArcAddition*>(GetAddition()))
            if (const TValue* number = item->NumberValue(); number && number->GetAsInteger() > 0) {
                const QString pair = u"K32="_s + QString::number(number->GetAsInteger());
                const auto at = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
                    return rtl::sameText(nameOfLine(line), u"K32"_s);
                });
                if (at == lines.end())
                    lines << pair;
                else
                    *at = pair;
            }
    // Comes after the K32 step so that the added pair is converted to the stored form as well.
    for (QString& line : lines)
        line = BackLineToStored(line);
    WriteArchiveField(workArea, u"FIELD_DATA"_s, JoinTextLines(lines), false);
}

// --- TBackTable -------------------------------------------------------------------------------------

TBackTable::TBackTable(const QString& name, const QString& addonTitle, int archiveIndex, TGraphParent* parent,
                       const QStringList& storedFieldNames, const QString& boxNo, const QString& letter)
    : TGraphTable(name, archiveIndex, parent, storedFieldNames),
      BoxNo(boxNo.left(2)),
      BoxLetter(letter.left(1)),
      AddonTitle(addonTitle) {
    IndexTag = u"OBTYPE"_s;
    // A table under a goods item is listed there; only a table without one goes into the
    // document's list.
    TGraphParent* owner = GetAddition();
    if (!owner)
        owner = dynamic_cast<TGraphParent*>(GetDocument());
    // If the key is already taken the table works on unlisted: FindBackSheet does not return it
    // and it gets no sheet number.
    if (auto* holder = dynamic_cast<TBackSheetOwner*>(owner); holder && holder->enter(ListKey(), this))
        listOwner_ = holder;
}

TBackTable::~TBackTable() {
    // The pointer is null for a table that was refused or whose owner went first.
    if (listOwner_)
        listOwner_->leave(this);
}

TRowObject* TBackTable::CreateRow() {
    return new TBackDataItem(u"BackDataItem"_s, this);
}

TBackDataItem* TBackTable::DataItem(int n) {
    return dynamic_cast<TBackDataItem*>(Row(n));
}

TBackDataItem* TBackTable::AddRowFrom(const TBackDataItem* row, const QString& keptNames) {
    auto* added = static_cast<TBackDataItem*>(CreateRow());
    // The new row has nothing of its own to keep, so the fields in keptNames are simply left out
    // of it. A null source gives a blank row. The fields are filled in before the row joins the
    // table.
    added->CopyFields(row, keptNames);
    PutRow(RowCount() + 1, added);
    return added;
}

void TBackTable::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TBackTable*>(source);
    if (!other || other == this)
        return;
    // Starting from no rows makes row i the one just added, which the loop depends on.
    ClearRows();
    for (int i = 1; i <= other->RowCount(); ++i) {
        AddBlankRow();
        Row(i)->Assign(other->Row(i));
    }
}

int TBackTable::OwnerNumber() const {
    // A table nested in a row takes its number from the first value of that row. Otherwise the
    // goods item's number applies, and 0 stands for the document as a whole.
    if (const auto* row = dynamic_cast<const TRowObject*>(Parent()))
        if (row->ChildCount() > 0)
            if (const auto* value = dynamic_cast<const TValue*>(row->Child(0)))
                return value->GetAsInteger();
    const auto* item = dynamic_cast<const TArcAddition*>(GetAddition());
    return item ? item->Number() : 0;
}

void TBackTable::setScope() {
    IndexTag = u"OBTYPE"_s;
    // Owner 5, box 44 and letter "*" give "00544*". Box and letter are padded or cut to fixed
    // width, so short texts cannot shift the key, and equal limits admit only this table's rows.
    KeyFrom = u"%1"_s.arg(OwnerNumber(), 3, 10, QChar(u'0')) + BoxNo.leftJustified(2, u' ', true) +
              BoxLetter.leftJustified(1, u' ', true);
    KeyTo = KeyFrom;
}

void TBackTable::LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) {
    // Worked out anew on every load and save, because the owner's number may have changed in
    // between.
    setScope();
    TGraphTable::LoadFromArchive(workArea, descWorkArea, mode);
}

void TBackTable::SaveToArchive(int16_t workArea) {
    setScope();
    TGraphTable::SaveToArchive(workArea);
}

void TBackTable::PrepareRowRecord() {
    // Writes into the area selected at the moment, so the new record must be current there.
    const auto area = int16_t(sx_WorkArea({}));
    WriteArchiveField(area, u"PR_GR"_s, BoxNo, false);
    WriteArchiveField(area, u"D_GR"_s, BoxLetter, false);
    WriteArchiveField(area, u"N_TOV"_s, QString::number(OwnerNumber()), false);
}

bool TBackTable::AcceptRecord(int16_t workArea) {
    // Without a filter every record is accepted.
    if (workArea == 0 || RecordFilter.isEmpty())
        return true;
    TAreaSelection selection(workArea);
    // Other records than table rows are memo lines of their own: their lines are taken as they stand.
    QStringList pairs;
    if (fieldText("FIELD_NAME").trimmed() == kRowName)
        pairs = storedPairs();
    else
        pairs = SplitTextLines(memoText("FIELD_DATA"));
    const QStringList conditions = RecordFilter.split(u'|');
    // All conditions must hold, compared exactly and untrimmed. An absent field reads as empty and
    // meets a condition such as "G440=". Conditions without a name are ignored.
    for (const QString& condition : conditions) {
        const QString name = nameOfLine(condition);
        if (name.isEmpty())
            continue;
        if (valueIn(pairs, name) != valueOfLine(condition))
            return false;
    }
    return true;
}

void TBackTable::LoadFromTable(int16_t workArea) {
    ClearRows();
    if (workArea == 0)
        return;
    TAreaSelection selection(workArea);
    const int count = sx_FieldCount();
    // Each record of the table becomes a row and each of its columns a pair, unlike the archive
    // load, where a record's fields come from one memo.
    for (sx_GoTop(); !sx_Eof(); sx_Skip(1)) {
        auto* row = static_cast<TBackDataItem*>(CreateRow());
        QStringList pairs;
        for (int i = 1; i <= count; ++i) {
            const std::string field = sx_FieldName(i);
            const QString name = FromEngineText(field).trimmed();
            // This column sets the row's flag and is kept out of the pairs.
            if (rtl::sameText(name, kSkipPrintField)) {
                row->SkipPrint = sx_GetLogical(field);
                continue;
            }
            TFieldDescription unused;
            // Empty columns give pairs with an empty value here, which SetField would not store;
            // comparisons treat both alike.
            pairs << name + u'=' +
                         ReadArchiveField(int16_t(workArea), 0, name, unused, 0, QString()).trimmed();
        }
        row->SetPairs(pairs);
        PutRow(RowCount() + 1, row);
        // The loop's skip and end test work on the selected area, so it is selected again after
        // the row is put in.
        sx_Select(workArea);
    }
}

int TBackTable::AddonSheetNumber() const {
    // A table without rows takes no sheet and has the number 0.
    if (RowCount() == 0)
        return 0;
    const auto* document = dynamic_cast<const TGraphParent*>(GetDocument());
    if (!document)
        return 0;
    int count = 0;
    // Counts the tables with rows of one list; true when this table was among them.
    const auto countIn = [this, &count](const TGraphParent* owner) {
        // Empty tables are passed over without using up a number. The count is shared by all
        // lists: with two filled tables in the document and one in the first item, the last has
        // number 3.
        for (const TBackTable* table : BackSheetTables(owner)) {
            if (table->RowCount() > 0)
                ++count;
            if (table == this)
                return true;
        }
        return false;
    };
    // The document's own tables are numbered before those of its goods items, and the items follow
    // in their order.
    if (countIn(document))
        return count;
    if (const auto* arc = dynamic_cast<const TArcDocument*>(document)) {
        for (int i = 1; i <= arc->ItemCount(); ++i)
            if (countIn(arc->Item(i)))
                return count;
    } else {
        for (int i = 0; i < document->ChildCount(); ++i)
            if (dynamic_cast<const TAdditionNode*>(document->Child(i)) && countIn(document->Child(i)))
                return count;
    }
    // Reached by a table that is in none of the lists.
    return 0;
}

// --- grid descriptors -------------------------------------------------------------------------------

QString TBackTable::GetColumnTitle(int column) const {
    // The column count is tested and not the text, so an empty title inside the range is returned
    // while a missing one throws.
    if (ColumnTitles.isEmpty() || column < 0 || column >= ColumnTitles.split(u'|').size())
        throw EAbstractError();
    return descriptorField(ColumnTitles, column);
}

int TBackTable::GetColumnMaxLength(int column) const {
    // A missing or unreadable length becomes 0 and is refused below, so callers get a positive
    // number or an exception.
    const int length = rtl::strToIntDef(descriptorField(ColumnLengths, column).trimmed(), 0);
    if (length <= 0)
        throw EAbstractError();
    return length;
}

int TBackTable::GetColumnDataType(int column) const {
    const QChar letter = descriptorLetter(ColumnTypes, column);
    // A missing letter throws; a letter that is present but not listed below gives 0.
    if (letter.isNull())
        throw EAbstractError();
    switch (letter.unicode()) {
        case u'D':
            return 14;
        case u'F':
            return 11;
        case u'I':
            return 4;
        case u'L':
            return 2;
        default:
            return 0;
    }
}

QString TBackTable::GetColumnMask(int column) const {
    // An empty mask between two bars is valid and means no mask; only a column past the end
    // throws.
    if (ColumnMasks.isEmpty() || column < 0 || column >= ColumnMasks.split(u'|').size())
        throw EAbstractError();
    return descriptorField(ColumnMasks, column);
}

Qt::Alignment TBackTable::GetColumnAlignment(int column) const {
    switch (descriptorLetter(ColumnAlignments, column).unicode()) {
        case u'L':
            return Qt::AlignLeft;
        case u'R':
            return Qt::AlignRight;
        case u'C':
            return Qt::AlignHCenter;
        default:
            // Covers both an unknown letter and a column without one; there is no default
            // alignment.
            throw EAbstractError();
    }
}

void TBackTable::CellButtonClick(int /*column*/) {
    // The base class has no action for a cell button, so a table whose grid shows one must
    // override this method.
    throw rtl::Exception(u"Метод TBackTable.RunClass() должен быть перекрыт!"_s);
}
