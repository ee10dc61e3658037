/*
 * Models an import scheme as a tree: tables own fields, fields own ranges, and a range of kind
 * rkGroup owns further ranges. Each item knows the collection that holds it, and through the
 * collection's owner it finds its parent and the schema at the root. Counting, hit testing and
 * validation walk down this tree; naming and ownership checks walk up. Ranges also remember their
 * place relative to the size of their sheet, so they can follow when the schema's recorded sheet
 * sizes change. Ranges without a field wait in a holder kept apart from the real tables.
 */
#include "importscheme/ImportSchema.h"

#include "platform/rtl/Format.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Both ends belong to the block: 3 to 3 gives 1, and 2 to 4 gives 3.
int blockSide(int from, int to) {
    return to - from + 1;
}

// The first of the ranges that holds the cell on the sheet, groups searched child by child.
TRange* findInRanges(const TRangeList& ranges, const QString& sheet, int col, int row) {
    for (int i = 0; i < ranges.Count(); ++i)
        if (TRange* hit = FindRangeAt(ranges.Items(i), sheet, col, row))
            return hit;
    return nullptr;
}

void collectRangesAt(const TRangeList& ranges, const QString& sheet, int col, int row,
                     std::vector<TRange*>& list) {
    for (int i = 0; i < ranges.Count(); ++i) {
        TRange* r = ranges.Items(i);
        // A group is never listed itself, only those of its members that hold the cell.
        if (r->Kind() == rkGroup)
            collectRangesAt(r->Areas(), sheet, col, row, list);
        else if (r->ContainsCell(col, row) && r->SourceDataSetName().compare(sheet, Qt::CaseInsensitive) == 0)
            list.push_back(r);
    }
}

void collectRangesAt(const TDataSetAreaList& tables, const QString& sheet, int col, int row,
                     std::vector<TRange*>& list) {
    for (int t = 0; t < tables.Count(); ++t)
        for (int f = 0; f < tables.Items(t)->Areas().Count(); ++f)
            collectRangesAt(tables.Items(t)->Areas().Items(f)->Areas(), sheet, col, row, list);
}

template <class List>
int sumValueCount(const List& list) {
    int n = 0;
    for (int i = 0; i < list.Count(); ++i)
        n += list.Items(i)->ValueCount();
    return n;
}

template <class List>
int sumCycleLength(const List& list) {
    int n = 0;
    for (int i = 0; i < list.Count(); ++i)
        n += list.Items(i)->CycleLength();
    return n;
}

template <class List>
bool anyContains(const List& list, int col, int row) {
    for (int i = 0; i < list.Count(); ++i)
        if (list.Items(i)->ContainsCell(col, row))
            return true;
    return false;
}

template <class List>
bool anyIntersects(const List& list, const TCellRect& rect) {
    for (int i = 0; i < list.Count(); ++i)
        if (list.Items(i)->Intersects(rect))
            return true;
    return false;
}

// True when `area` is `range` or lies below it: a range moved there would own itself.
bool isWithin(const TCustomArea* area, const TRange* range) {
    // The walk starts at the area itself, so moving a group into itself is caught as well as
    // moving it into a descendant.
    for (const TCustomArea* a = area; a; a = a->ParentArea())
        if (a == range)
            return true;
    return false;
}

}  // namespace

bool TCellRect::intersects(const TCellRect& other) const {
    // The common part runs from the larger near edge to the smaller far edge: columns 1 to 3 and 3
    // to 5 share 3 to 3, one column, while 1 to 2 and 4 to 5 give 4 to 2, which is no block.
    const TCellRect common{std::max(Left, other.Left), std::max(Top, other.Top), std::min(Right, other.Right),
                           std::min(Bottom, other.Bottom)};
    return !common.isEmpty();
}

// Multiplies in 64 bits, so the product cannot overflow, and rounds halves away from zero: 5 * 1 /
// 2 has quotient 2 and remainder 1, which gives 3, and -5 gives -3. The denominator must not be
// zero.
int MulDiv(int number, int numerator, int denominator) {
    const int64_t n = int64_t(number) * numerator;
    int64_t q = n / denominator;
    const int64_t r = n % denominator;
    if (2 * std::llabs(r) >= std::llabs(int64_t(denominator)))
        q += ((n < 0) == (denominator < 0)) ? 1 : -1;
    return int(q);
}

// --- TSchemaItem ---------------------------------------------------------------------------------

rtl::StringList TSchemaItem::makeExtendedProps() {
    rtl::StringList list;
    list.setDelimiter(u';');
    return list;
}

// Alternates with the collection's Schema() up the tree until a collection without an owner
// supplies its own pointer. An item outside any collection has no schema.
TImportSchema* TSchemaItem::Schema() const {
    return collection_ ? collection_->Schema() : nullptr;
}

int TSchemaItem::Index() const {
    return collection_ ? collection_->IndexOf(this) : -1;
}

void TSchemaItem::SetIndex(int index) {
    if (collection_)
        collection_->Move(Index(), index);
}

QString TSchemaItem::GetDisplayName() const {
    return caption_;
}

// Copies the content only. The item stays in its own collection at its own index, which lets
// AssignItems() fill freshly added items.
void TSchemaItem::Assign(const TSchemaItem& source) {
    caption_ = source.caption_;
    extendedProps_ = source.extendedProps_;
    readOnly_ = source.readOnly_;
}

// --- TSchemaItemsCollection ----------------------------------------------------------------------

int TSchemaItemsCollection::IndexOf(const TSchemaItem* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item)
            return int(i);
    return -1;
}

TImportSchema* TSchemaItemsCollection::Schema() const {
    return owner_ ? owner_->Schema() : schema_;
}

TSchemaItem* TSchemaItemsCollection::AddItem() {
    // CreateItem() supplies the item, so each kind of collection fills itself with its own type
    // while the ownership logic stays here.
    items_.push_back(CreateItem());
    return items_.back().get();
}

void TSchemaItemsCollection::Delete(int index) {
    // The index is not checked and must lie within the list; the item is destroyed along with
    // everything it owns.
    items_.erase(items_.begin() + index);
}

void TSchemaItemsCollection::Move(int from, int to) {
    // Also catches the -1 that IndexOf() gives for an unknown item.
    if (from < 0 || from >= Count())
        return;
    // The target is a position in the list after removal, hence the limit Count() - 1: moving
    // index 0 to 2 in A, B, C gives B, C, A.
    to = std::clamp(to, 0, Count() - 1);
    std::unique_ptr<TSchemaItem> owned = std::move(items_[size_t(from)]);
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, std::move(owned));
}

// Transfers ownership without copying, so pointers to the item and to its children stay valid. The
// item must already be in a collection. It lands at the end, and adopting an item from this same
// collection simply moves it there.
void TSchemaItemsCollection::Adopt(TSchemaItem* item) {
    TSchemaItemsCollection* from = item->collection_;
    const int index = from->IndexOf(item);
    std::unique_ptr<TSchemaItem> owned = std::move(from->items_[size_t(index)]);
    from->items_.erase(from->items_.begin() + index);
    // Parent and schema are found through this pointer, so it has to change together with the
    // ownership.
    owned->collection_ = this;
    items_.push_back(std::move(owned));
}

void TSchemaItemsCollection::AssignItems(const TSchemaItemsCollection& source) {
    // Without this test Clear() would destroy the very items about to be copied.
    if (&source == this)
        return;
    Clear();
    for (int i = 0; i < source.Count(); ++i)
        AddItem()->Assign(*source.ItemAt(i));
}

// --- TRange --------------------------------------------------------------------------------------

TRange::TRange(TSchemaItemsCollection* collection) : TCustomArea(collection), areas_(nullptr, this) {}

void TRange::SetKind(TRangeKind kind) {
    kind_ = kind;
    // Only a plain range has cells of its own, so other kinds drop their bounds and sheet.
    if (kind != rkRange) {
        bounds_ = TCellRect{};
        sourceDataSetName_.clear();
    }
}

void TRange::SetBounds(int left, int top, int right, int bottom) {
    const TCellRect b{left, top, right, bottom};
    // Setting equal bounds keeps the anchor record already taken, with the sheet size it was taken
    // at.
    if (b == bounds_)
        return;
    bounds_ = b;
    RecordAnchors();
}

void TRange::SetSourceDataSetName(const QString& sheet) {
    sourceDataSetName_ = sheet;
    // The anchors still hold the size of the earlier sheet, so the range is placed anew by the
    // size of the sheet just named.
    ApplyAnchors();
}

void TRange::SetAnchors(TAnchors anchors) {
    if (anchors == anchors_)
        return;
    anchors_ = anchors;
    RecordAnchors();
}

QString TRange::GetDisplayName() const {
    if (!Caption().isEmpty())
        return Caption();
    static const char* const kinds[] = {"область %d", "переменная %d", "группа %d"};
    // Indexed by the kind, so the order of the texts must match the values of TRangeKind.
    return rtl::format(QString::fromUtf8(kinds[kind_]), {Index() + 1});
}

QString TRange::FullName() const {
    const TCustomArea* parent = ParentArea();
    // Only groups add to the name, not fields or tables: a range "B" in a group "A" of some field
    // is "A.B".
    if (const auto* group = dynamic_cast<const TRange*>(parent))
        return group->FullName() + u'.' + GetDisplayName();
    return GetDisplayName();
}

QString TRange::Describe() const {
    switch (kind_) {
        case rkRange:
            return rtl::format(QStringLiteral("Область \"%s\" (%d:%d X %d:%d  №:%d)"),
                               {GetDisplayName(), Left(), Top(), Right(), Bottom(), Index() + 1});
        case rkVariable:
            return rtl::format(QStringLiteral("Переменная \"%s\" (V:%s S:%d №:%d)"),
                               {GetDisplayName(), startValue_, step_, Index() + 1});
        case rkGroup:
            return rtl::format(QStringLiteral("Группа \"%s\" (R:%d №:%d)"),
                               {GetDisplayName(), areas_.Count(), Index() + 1});
    }
    return GetDisplayName();
}

void TRange::Validate(QStringList& lines) const {
    if (kind_ == rkRange && bounds_.isEmpty())
        lines << rtl::format(QStringLiteral("- Облать \"%s\" пуста"), {FullName()});
}

void TRange::Assign(const TSchemaItem& source) {
    TSchemaItem::Assign(source);
    const auto* r = dynamic_cast<const TRange*>(&source);
    if (!r)
        return;
    // The members are copied directly and not through the setters, because SetBounds() and
    // SetAnchors() would measure the sheet again and replace the recorded reference values.
    kind_ = r->kind_;
    repeatCount_ = r->repeatCount_;
    rules_ = r->rules_;
    bounds_ = r->bounds_;
    readOrder_ = r->readOrder_;
    sourceDataSetName_ = r->sourceDataSetName_;
    hrz_ = r->hrz_;
    vrt_ = r->vrt_;
    anchors_ = r->anchors_;
    step_ = r->step_;
    startValue_ = r->startValue_;
    groupType_ = r->groupType_;
    x_ = r->x_;
    y_ = r->y_;
    w0_ = r->w0_;
    h0_ = r->h0_;
    // Copies the children in depth: AssignItems() calls Assign() on each, which comes back here
    // for nested groups.
    areas_.AssignItems(r->areas_);
}

void TRange::MoveTo(TCustomArea* target) {
    if (auto* field = dynamic_cast<TFieldArea*>(target)) {
        field->Areas().Adopt(this);
    } else if (auto* group = dynamic_cast<TRange*>(target)) {
        // A group moved below itself would end up owned by its own descendant, cut off from the
        // scheme. Such a move is ignored, as is a target that is neither a field nor a range.
        if (!isWithin(group, this))
            group->Areas().Adopt(this);
    }
}

TFieldArea* TRange::OwnerFieldArea() const {
    // Passes through any number of nested groups; the result is null when no field lies above.
    for (TCustomArea* a = ParentArea(); a; a = a->ParentArea())
        if (auto* field = dynamic_cast<TFieldArea*>(a))
            return field;
    return nullptr;
}

int TRange::CellCount() const {
    if (bounds_.isEmpty())
        return 0;
    return blockSide(bounds_.Left, bounds_.Right) * blockSide(bounds_.Top, bounds_.Bottom);
}

int TRange::ValueCount() const {
    int base = 0;
    switch (kind_) {
        case rkRange:
            base = CellCount();
            break;
        case rkVariable:
            base = 1;
            break;
        case rkGroup:
            for (int i = 0; i < areas_.Count(); ++i) {
                const int n = areas_.Items(i)->ValueCount();
                // With gtToRow the members lie side by side and the longest decides; otherwise
                // they follow one another and add up. Members of 3 and 5 values repeated twice
                // give 10 in the first case and 16 in the second.
                base = groupType_ == gtToRow ? std::max(base, n) : base + n;
            }
            break;
    }
    return base * repeatCount_;
}

int TRange::CycleLength() const {
    switch (kind_) {
        case rkRange:
            return CellCount();
        case rkVariable:
            return repeatCount_;
        case rkGroup:
            // Dividing by the repeat count gives back the length of a single pass; a count of zero
            // is caught before the division.
            return repeatCount_ == 0 ? 0 : ValueCount() / repeatCount_;
    }
    return 0;
}

bool TRange::ContainsCell(int col, int row) const {
    switch (kind_) {
        case rkRange:
            return bounds_.contains(col, row);
        case rkGroup:
            // A group has no bounds of its own and answers through its members. The sheet is not
            // compared here, so callers that care about it must do so themselves.
            return anyContains(areas_, col, row);
        case rkVariable:
            break;
    }
    return false;
}

bool TRange::Intersects(const TCellRect& rect) const {
    switch (kind_) {
        case rkRange:
            return bounds_.intersects(rect);
        case rkGroup:
            return anyIntersects(areas_, rect);
        case rkVariable:
            break;
    }
    return false;
}

// Gives the 1-based record where the range's values start in its field. A range within groups gets
// the start of its outermost group: if the siblings before that group yield 4 and 6 values, the
// answer is 11. Without a field above, the result is 0.
int TRange::FirstRecordOf() const {
    const TRange* top = this;
    while (auto* group = dynamic_cast<const TRange*>(top->ParentArea()))
        top = group;
    const auto* field = dynamic_cast<const TFieldArea*>(top->ParentArea());
    if (!field)
        return 0;
    int record = 1;
    for (int i = 0; i < top->Index(); ++i)
        record += field->Areas().Items(i)->ValueCount();
    return record;
}

// The corner where reading starts depends on both directions: right to left and top to bottom
// begins at the top right.
TCell TRange::FirstCell() const {
    return {hrz_ == rdhRightToLeft ? bounds_.Right : bounds_.Left,
            vrt_ == rdvBottomToTop ? bounds_.Bottom : bounds_.Top};
}

TCell TRange::LastCell() const {
    return {hrz_ == rdhRightToLeft ? bounds_.Left : bounds_.Right,
            vrt_ == rdvBottomToTop ? bounds_.Top : bounds_.Bottom};
}

// Steps along the current line and, at its last cell, returns to the start of the next. Nothing
// stops it at the end of the range: after LastCell() it gives a cell outside the bounds, so the
// caller must count or compare.
TCell TRange::NextCell(TCell cell) const {
    const int dc = hrz_ == rdhLeftToRight ? 1 : -1;
    const int dr = vrt_ == rdvTopToBottom ? 1 : -1;
    const TCell first = FirstCell();
    const TCell last = LastCell();
    if (readOrder_ == rdbRows) {
        if (cell.Col != last.Col)
            return {cell.Col + dc, cell.Row};
        return {first.Col, cell.Row + dr};
    }
    if (cell.Row != last.Row)
        return {cell.Col, cell.Row + dr};
    return {cell.Col + dc, first.Row};
}

TCell TRange::CellAt(int k) const {
    // The walk of NextCell, counted out: within a line of the reading order, then line by line.
    const int dc = hrz_ == rdhLeftToRight ? 1 : -1;
    const int dr = vrt_ == rdvTopToBottom ? 1 : -1;
    const TCell first = FirstCell();
    const int line = readOrder_ == rdbRows ? blockSide(bounds_.Left, bounds_.Right)
                                           : blockSide(bounds_.Top, bounds_.Bottom);
    // Guards the division below when the bounds have no extent.
    if (line <= 0)
        return first;
    // For columns 2 to 4 and rows 3 to 5, read by rows from the top left, a line has 3 cells; k =
    // 4 gives along 1 and across 1, which is column 3, row 4. The index starts at 0 and is not
    // limited to the range.
    const int along = k % line;
    const int across = k / line;
    if (readOrder_ == rdbRows)
        return {first.Col + dc * along, first.Row + dr * across};
    return {first.Col + dc * across, first.Row + dr * along};
}

void TRange::RecordAnchors() {
    if (kind_ == rkGroup) {
        for (int i = 0; i < areas_.Count(); ++i)
            areas_.Items(i)->RecordAnchors();
        return;
    }
    // While ApplyAnchors() sets new bounds the record must stay as it was. Later adjustments then
    // start from the original reference values, and rounding does not build up.
    if (adjusting_)
        return;
    if (anchors_ == kDefaultAnchors) {
        // A zero size marks that there is nothing to follow, and ApplyAnchors() returns early on
        // it.
        w0_ = 0;
        h0_ = 0;
        return;
    }
    const int width = blockSide(bounds_.Left, bounds_.Right);
    const int height = blockSide(bounds_.Top, bounds_.Bottom);
    // What the reference value means depends on the anchors: the width when both edges are held,
    // the left edge when only the right one is, the centre column otherwise. ApplyAnchors() reads
    // it by the same rule, so the two must change together.
    if (anchors_ & anchor(akRight))
        x_ = (anchors_ & anchor(akLeft)) ? width : bounds_.Left;
    else
        x_ = bounds_.Left + width / 2;
    if (anchors_ & anchor(akBottom))
        y_ = (anchors_ & anchor(akTop)) ? height : bounds_.Top;
    else
        y_ = bounds_.Top + height / 2;
    // Without a schema the reference values are renewed but the recorded sheet size stays as it
    // was.
    if (const TImportSchema* schema = Schema()) {
        const TCell size = schema->SheetSize(sourceDataSetName_);
        w0_ = size.Col;
        h0_ = size.Row;
    }
}

void TRange::ApplyAnchors() {
    if (kind_ == rkGroup) {
        for (int i = 0; i < areas_.Count(); ++i)
            areas_.Items(i)->ApplyAnchors();
        return;
    }
    // Nothing was recorded, or the sheet had no known size then; this also keeps a zero
    // denominator from MulDiv().
    if (w0_ == 0 || h0_ == 0)
        return;
    const TImportSchema* schema = Schema();
    const TCell size = schema ? schema->SheetSize(sourceDataSetName_) : TCell{};
    int left = bounds_.Left;
    int top = bounds_.Top;
    int width = blockSide(bounds_.Left, bounds_.Right);
    int height = blockSide(bounds_.Top, bounds_.Bottom);
    // One axis at a time: both edges anchored stretch, the far edge alone moves, neither keeps the centre.
    auto follow = [](bool nearEdge, bool farEdge, int size, int recorded, int ref, int& start, int& extent) {
        // Take a sheet growing from 100 to 200 columns and a range at 40 to 49. Both edges held:
        // the width 10 becomes 110. Far edge alone: the start 40 becomes 140. Neither: the centre
        // 45 scales to 90, less half the width gives a start of 85. The near edge alone changes
        // nothing.
        if (farEdge && nearEdge)
            extent = size - recorded + ref;
        else if (farEdge)
            start = size - recorded + ref;
        else if (!nearEdge)
            start = MulDiv(ref, size, recorded) - extent / 2;
    };
    follow(anchors_ & anchor(akLeft), anchors_ & anchor(akRight), size.Col, w0_, x_, left, width);
    follow(anchors_ & anchor(akTop), anchors_ & anchor(akBottom), size.Row, h0_, y_, top, height);
    // Lowers the flag in its destructor, so recording resumes even if SetBounds() leaves by an
    // exception.
    struct Adjusting {
        bool& flag;
        explicit Adjusting(bool& f) : flag(f) { flag = true; }
        ~Adjusting() { flag = false; }
    } guard(adjusting_);
    SetBounds(left, top, left + width - 1, top + height - 1);
}

// --- TFieldArea ----------------------------------------------------------------------------------

QString TFieldArea::GetDisplayName() const {
    if (!Caption().isEmpty())
        return Caption();
    if (!fieldName_.isEmpty())
        return fieldName_;
    return rtl::format(QStringLiteral("поле %d)"), {Index() + 1});
}

QString TFieldArea::Describe() const {
    // The index after "I:" counts from 0, while the default display name counts from 1, so an
    // unnamed third field shows both 3 and 2.
    return rtl::format(
        QStringLiteral("Поле \"%s\" (%s I:%d T:%s S:%d P:%d)"),
        {GetDisplayName(), fieldName_, Index(), vcl::fieldTypeName(fieldType_), fieldSize_, fieldPrecision_});
}

void TFieldArea::Validate(QStringList& lines) const {
    if (fieldName_.isEmpty())
        lines << rtl::format(QStringLiteral("- Не указано имя поля \"%s\""), {GetDisplayName()});
    for (int i = 0; i < areas_.Count(); ++i)
        areas_.Items(i)->Validate(lines);
}

void TFieldArea::Assign(const TSchemaItem& source) {
    TSchemaItem::Assign(source);
    const auto* f = dynamic_cast<const TFieldArea*>(&source);
    if (!f)
        return;
    fieldName_ = f->fieldName_;
    fieldPrecision_ = f->fieldPrecision_;
    fieldSize_ = f->fieldSize_;
    fieldType_ = f->fieldType_;
    keyField_ = f->keyField_;
    autoFill_ = f->autoFill_;
    areas_.AssignItems(f->areas_);
}

void TFieldArea::MoveTo(TCustomArea* target) {
    // Only a table can take a field; for another target the field stays where it is.
    if (auto* table = dynamic_cast<TDataSetArea*>(target))
        table->Areas().Adopt(this);
}

int TFieldArea::ValueCount() const {
    // Ranges of a field supply its records one after another, so their counts add up, as
    // FirstRecordOf() also assumes.
    return sumValueCount(areas_);
}

int TFieldArea::CycleLength() const {
    return sumCycleLength(areas_);
}

bool TFieldArea::ContainsCell(int col, int row) const {
    return anyContains(areas_, col, row);
}

bool TFieldArea::Intersects(const TCellRect& rect) const {
    return anyIntersects(areas_, rect);
}

// --- TDataSetArea --------------------------------------------------------------------------------

QString TDataSetArea::GetDisplayName() const {
    if (!Caption().isEmpty())
        return Caption();
    if (!dataSetName_.isEmpty())
        return dataSetName_;
    return rtl::format(QStringLiteral("таблица %d"), {Index() + 1});
}

QString TDataSetArea::Describe() const {
    return rtl::format(QStringLiteral("Таблица \"%s\" (%s)"), {GetDisplayName(), dataSetName_});
}

void TDataSetArea::Validate(QStringList& lines) const {
    if (dataSetName_.isEmpty())
        lines << rtl::format(QStringLiteral("- Не указано имя таблицы \"%s\""), {GetDisplayName()});
    // Goes on even when the table has no name, so one pass gathers the messages of the whole
    // subtree.
    for (int i = 0; i < areas_.Count(); ++i)
        areas_.Items(i)->Validate(lines);
}

void TDataSetArea::Assign(const TSchemaItem& source) {
    TSchemaItem::Assign(source);
    if (const auto* t = dynamic_cast<const TDataSetArea*>(&source)) {
        dataSetName_ = t->dataSetName_;
        areas_.AssignItems(t->areas_);
    }
}

int TDataSetArea::ValueCount() const {
    return sumValueCount(areas_);
}

int TDataSetArea::CycleLength() const {
    return sumCycleLength(areas_);
}

bool TDataSetArea::ContainsCell(int col, int row) const {
    return anyContains(areas_, col, row);
}

bool TDataSetArea::Intersects(const TCellRect& rect) const {
    return anyIntersects(areas_, rect);
}

// --- TImportSchema -------------------------------------------------------------------------------

TImportSchema::TImportSchema() : areas_(this, nullptr), unassigned_(this, nullptr) {
    dataBounds_.setDelimiter(u';');
    ResetUnassigned();
}

// Builds the one table whose first field serves as holder for loose ranges. UnassignedRanges()
// relies on that position, so the holder has to remain the first field. Whatever was held before
// is destroyed.
void TImportSchema::ResetUnassigned() {
    unassigned_.Clear();
    TDataSetArea* table = unassigned_.Add();
    table->SetCaption(QStringLiteral("Неприсоединенные поля"));
    table->SetExtendedProps(QString());
    table->Areas().Add()->SetCaption(QStringLiteral("Неприсоединенные области"));
}

TDataSetArea* TImportSchema::UnassignedTable() const {
    return unassigned_.isEmpty() ? nullptr : unassigned_.Items(0);
}

TFieldArea* TImportSchema::UnassignedRanges() const {
    TDataSetArea* table = UnassignedTable();
    return table && !table->Areas().isEmpty() ? table->Areas().Items(0) : nullptr;
}

void TImportSchema::MoveToUnassigned(TRange* range) {
    // Without a holder the range stays with its present owner.
    if (TFieldArea* holder = UnassignedRanges())
        range->MoveTo(holder);
}

void TImportSchema::MoveAllToUnassigned(std::vector<TRange*>& ranges) {
    // The list holds pointers and not indexes, since each move shifts the positions of the ranges
    // left behind.
    for (TRange* r : ranges)
        MoveToUnassigned(r);
    ranges.clear();
}

// Sizes are stored as text: "Sheet1=12:340" gives 12 columns and 340 rows. A part that is no
// number counts as 0, and without a colon only the columns are set.
TCell TImportSchema::SheetSize(const QString& sheet) const {
    const int i = dataBounds_.indexOfName(sheet);
    if (i < 0)
        return {};
    const QString value = dataBounds_.valueFromIndex(i);
    const qsizetype colon = value.indexOf(u':');
    auto number = [](const QString& text) {
        bool ok = false;
        const int n = text.toInt(&ok, 10);
        return ok ? n : 0;
    };
    if (colon < 0)
        return {number(value), 0};
    return {number(value.left(colon)), number(value.mid(colon + 1))};
}

// Replaces all the sizes but moves no range. AdjustRanges() has to follow for the ranges to take
// their new places.
void TImportSchema::UpdateDataBounds(const std::vector<TSheetSize>& sheets) {
    dataBounds_.clear();
    for (const TSheetSize& s : sheets)
        dataBounds_.add(rtl::format(QStringLiteral("%s=%d:%d"), {s.Name, s.Cols, s.Rows}));
}

void TImportSchema::AdjustRanges() {
    for (int t = 0; t < areas_.Count(); ++t) {
        const TFieldAreaList& fields = areas_.Items(t)->Areas();
        for (int f = 0; f < fields.Count(); ++f)
            for (int r = 0; r < fields.Items(f)->Areas().Count(); ++r)
                fields.Items(f)->Areas().Items(r)->ApplyAnchors();
    }
}

void TImportSchema::RangesAt(const QString& sheet, int col, int row, std::vector<TRange*>& list) const {
    // The list is emptied first, so a caller can reuse it; ranges of the real tables come before
    // the unassigned ones.
    list.clear();
    collectRangesAt(areas_, sheet, col, row, list);
    collectRangesAt(unassigned_, sheet, col, row, list);
}

void TImportSchema::ValidateAll(QStringList& lines) const {
    if (const TFieldArea* ranges = UnassignedRanges(); ranges && !ranges->Areas().isEmpty())
        lines << QStringLiteral("- Схема содержит неприсоединенные области.");
    // The first field is the holder of loose ranges, so only a second one means a loose field.
    if (const TDataSetArea* table = UnassignedTable(); table && table->Areas().Count() > 1)
        lines << QStringLiteral("- Схема содержит неприсоединенные поля.");
    for (int i = 0; i < areas_.Count(); ++i)
        areas_.Items(i)->Validate(lines);
}

// Accepts a table, a field or a range, and searches depth first in list order. The result is the
// plain range itself, not the group around it, and where ranges overlap the first one wins.
// RangesAt() gives all of them.
TRange* FindRangeAt(TCustomArea* item, const QString& sheet, int col, int row) {
    if (auto* range = dynamic_cast<TRange*>(item)) {
        if (range->Kind() == rkGroup)
            return findInRanges(range->Areas(), sheet, col, row);
        if (range->ContainsCell(col, row) &&
            range->SourceDataSetName().compare(sheet, Qt::CaseInsensitive) == 0)
            return range;
        return nullptr;
    }
    if (auto* field = dynamic_cast<TFieldArea*>(item))
        return findInRanges(field->Areas(), sheet, col, row);
    if (auto* table = dynamic_cast<TDataSetArea*>(item)) {
        for (int i = 0; i < table->Areas().Count(); ++i)
            if (TRange* hit = FindRangeAt(table->Areas().Items(i), sheet, col, row))
                return hit;
    }
    return nullptr;
}

TFieldArea* FieldAreaByName(const TDataSetArea* table, const QString& name) {
    // The comparison respects case, and the first of several equal names is returned. The table
    // must not be null.
    for (int i = 0; i < table->Areas().Count(); ++i)
        if (table->Areas().Items(i)->FieldName() == name)
            return table->Areas().Items(i);
    return nullptr;
}
