/*
 * Shows a table as a grid without holding its rows: rowBuffer_ keeps record numbers from topRec_
 * on, and cell texts are read while drawing. SetScope finds the view's first and last records and
 * its row count; scrolling shifts the buffer in syncRowBuffer, and FillRowBuffer completes it.
 * Grid row r stands for rowBuffer_[r - TopRow()], so topRec_, prevTopRow_ and the buffer must
 * change together. Reading a row moves the table's current record, which paintEvent puts back on
 * the selected one. Edits run from ShowEditor through setTextRule to the column's SetValue.
 */
#include "platform/widgets/ApolloGrid.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Questions.h"
#include "platform/rtl/TextCompare.h"
#include "platform/vcl/Dataset.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/widgets/GridLook.h"
#include "platform/win/TextCodec.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxExpr.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/expr/Literal.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The grid's table area selected for the length of a walk; the area before comes back after it.
class AreaWalk {
  public:
    // Only the selected area is put back. The record a walk ends on stays the table's current one,
    // so code that needs the earlier record has to return to it itself, as countSlice does.
    explicit AreaWalk(int area) : previous_(sx_Select(area)) {}
    ~AreaWalk() { sx_Select(previous_); }
    AreaWalk(const AreaWalk&) = delete;
    AreaWalk& operator=(const AreaWalk&) = delete;

  private:
    int previous_;
};

// Soft seek on for a bound seek: the first key not less than the bound, or the end.
class SoftSeek {
  public:
    // The setting is read in the initializer, before the body turns soft seek on; the destructor
    // gives back that value, not simply "off".
    SoftSeek() : previous_(xbase::environment().softSeek) { sx_SetSoftSeek(true); }
    ~SoftSeek() { sx_SetSoftSeek(previous_); }
    SoftSeek(const SoftSeek&) = delete;
    SoftSeek& operator=(const SoftSeek&) = delete;

  private:
    bool previous_;
};

// Code page 1251 has one byte per character, so a length counted in QString characters also fits
// the engine's SUBSTR in FindText.
std::string engineBytes(const QString& text) {
    return win::fromQString(text, win::CodePage::Cp1251);
}

// Asks about whichever area is selected, so call it with an AreaWalk on the grid's area in force.
// Either bound alone counts as a scope.
bool engineScope() {
    return !sx_GetScope(xbase::kScopeTop).empty() || !sx_GetScope(xbase::kScopeBottom).empty();
}

QString dateFormatWith(QChar filler) {
    // Replaces the letters of the short date format and keeps its separators: "dd.MM.yyyy" becomes
    // "##.##.####" with '#', and two dots among spaces with a space.
    const rtl::FormatSettings& fs = rtl::formatSettings();
    QString text = fs.shortDateFormat;
    for (QChar& c : text)
        if (c != fs.dateSeparator && c != u'.' && c != u'/' && c != u'-')
            c = filler;
    return text;
}

}  // namespace

// --- columns ----------------------------------------------------------------------------------------

vcl::TableDataset* TColumnInf::table() const {
    return grid_ ? grid_->Table() : nullptr;
}

void TColumnInf::ResolveKind() {
    vcl::TableDataset* t = table();
    // Kind 0 means not yet worked out; 1 is a field, 2 an expression and 3 an expression that
    // failed. The work is done once per column, and nothing is settled while the table is closed,
    // so a later call can try again.
    if (!t || !t->active() || Kind != 0)
        return;
    // TagNo -1 asks for the index tag named like the column; any other value is kept as it was
    // set.
    if (TagNo == -1)
        TagNo = t->tagOrder(ColumnName);
    Kind = t->findField(Expression) ? 1 : 2;
}

vcl::Field* TColumnInf::GetField() {
    vcl::TableDataset* t = table();
    if (!t || !t->active())
        return nullptr;
    ResolveKind();
    if (Kind != 1)
        return nullptr;
    // The field's position is looked up once and kept; SetTable and AddColumn put it back to -1 so
    // that an index from another table or expression is not used.
    if (FieldIndex < 0)
        FieldIndex = t->indexOf(t->findField(Expression));
    return t->field(FieldIndex);
}

TGridDataType TColumnInf::GetDataType() {
    const vcl::Field* f = GetField();
    // An expression column has no field behind it, so it counts as text whatever it evaluates to.
    if (!f)
        return TGridDataType::String;
    if (f->dataType() == 'D')
        return TGridDataType::Date;
    return f->isNumeric() ? TGridDataType::Float : TGridDataType::String;
}

int TColumnInf::GetDisplayWidth() {
    // 0 means no width was set; the field's size is then stored as the width. An expression column
    // stays at 0, so callers must allow for that, as AutoSizeColumns does with its minimum of 1.
    if (DisplayWidth == 0)
        if (const vcl::Field* f = GetField())
            DisplayWidth = uint16_t(f->size());
    return DisplayWidth;
}

int TColumnInf::GetDecimals() {
    if (Decimals == 0)
        if (const vcl::Field* f = GetField())
            Decimals = uint16_t(f->decimals());
    return Decimals;
}

QString TColumnInf::GetValueText() {
    vcl::TableDataset* t = table();
    if (!t || !t->active())
        return QString();
    ResolveKind();
    if (Kind == 3)
        return QString();
    if (Kind == 2) {
        try {
            return t->evalString(Expression);
        } catch (const std::exception& e) {
            // Marks the expression as failed, so that later draws show a blank instead of raising
            // the same error for each cell. AddColumn or SetTable sets Kind back to 0 and gives it
            // another try.
            Kind = 3;
            if (grid_)
                grid_->ReportColumnError(QString::fromUtf8(e.what()));
            return QString();
        }
    }
    const vcl::Field* f = GetField();
    if (!f)
        return QString();
    if (f->dataType() == 'D') {
        // Every date through the date routines: a day number of any size is a date, none is blank.
        const int64_t day = f->asDate();
        return day < 1 ? TApolloGrid::BlankDateText() : rtl::dateToStr(rtl::DateTime(day));
    }
    return f->asString();
}

bool TColumnInf::ValueIsEmpty() {
    const vcl::Field* f = GetField();
    if (f) {
        if (f->isNull())
            return true;
        // A number of 0 counts as empty, so FindText's record-by-record search for "0" passes over
        // numeric fields that hold zero.
        if (f->isNumeric())
            return f->asFloat() == 0;
        if (f->dataType() == 'D')
            return f->asDate() == 0;
    }
    return GetValueText().trimmed().isEmpty();
}

void TColumnInf::SetValue(const QString& text) {
    vcl::TableDataset* t = table();
    vcl::Field* f = GetField();
    if (!t || !f)
        return;
    // The change is one edit and post around a single field. Whatever is thrown on the way cancels
    // the edit and goes on to the caller; setTextRule shows database errors to the user.
    t->edit();
    try {
        if (f->dataType() == 'D') {
            rtl::DateTime day = 0;
            // The mask shows open places as "_" and the blank date as spaces: a text of nothing but
            // those and the separators is the blank date.
            const QString plain = QString(text).remove(u'_').trimmed();
            // Spaces are dropped on both sides of the comparison: with the format dd.MM.yyyy an
            // untouched "__.__.____" becomes "..", which is also what the blank date leaves, and
            // the field is cleared.
            const QString bare = QString(plain).remove(u' ');
            if (bare.isEmpty() || bare == QString(TApolloGrid::BlankDateText()).remove(u' '))
                f->clear();
            else if (rtl::tryStrToDate(plain, day))
                f->setAsDate(int64_t(day));
            else {
                // A date that does not convert leaves the field as it was.
                t->cancel();
                return;
            }
        } else if (f->isNumeric()) {
            const QString number = QString(text).remove(u'_').trimmed();
            // An emptied numeric cell stores 0, which ValueIsEmpty in turn reads as empty.
            number.isEmpty() ? f->setAsFloat(0) : f->setAsString(number);
        } else {
            f->setAsString(text);
        }
        t->post();
    } catch (...) {
        t->cancel();
        throw;
    }
}

TColumnsInf::~TColumnsInf() {
    items_.clear();
}

TColumnInf* TColumnsInf::AddColumn(const QString& name, const QString& caption, const QString& expression) {
    // A name already present, compared without regard to case, updates that column in place:
    // pointers to it stay valid, and its tag, width and colours are kept. Only the name,
    // expression, caption and what was resolved from them are set anew.
    int index = IndexOf(name);
    const bool isNew = index < 0;
    if (isNew) {
        items_.push_back(std::make_unique<TColumnInf>(grid_));
        index = Count() - 1;
    }
    TColumnInf* column = items_[size_t(index)].get();
    column->ColumnName = name;
    column->Expression = expression.isEmpty() ? name : expression;
    column->Caption = caption.isEmpty() ? name : caption;
    column->Kind = 0;
    column->FieldIndex = -1;
    column->ResolveKind();
    // One more than the columns, because grid column 0 holds the mark indicators; list index i is
    // grid column i + 1.
    grid_->SetColCount(Count() + 1);
    // While only the indicator column existed, the current column could not be a data column; it
    // moves to the first one now.
    if (grid_->Col() < grid_->FixedCols())
        grid_->SetCol(grid_->FixedCols());
    if (QComboBox* box = grid_->ColumnComboBox()) {
        // The caption is appended only when the box holds exactly one entry for each earlier
        // column. Entry i must stand for column i, since FindText takes the box's index as the
        // column's.
        if (isNew && index == box->count())
            box->addItem(column->Caption);
        else if (index < box->count())
            box->setItemText(index, column->Caption);
    }
    return column;
}

void TColumnsInf::Move(int from, int to) {
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
        return;
    // The target is the position after the removal: with A, B, C, D, moving 0 to 2 gives B, C, A,
    // D. The combo box below is changed in the same way, so its entries stay in step.
    auto item = std::move(items_[size_t(from)]);
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, std::move(item));
    if (QComboBox* box = grid_->ColumnComboBox(); box && from < box->count() && to < box->count()) {
        const QString text = box->itemText(from);
        box->removeItem(from);
        box->insertItem(to, text);
    }
}

void TColumnsInf::Delete(int index) {
    if (index < 0 || index >= Count())
        return;
    if (QComboBox* box = grid_->ColumnComboBox(); box && index < box->count())
        box->removeItem(index);
    items_.erase(items_.begin() + index);
    grid_->SetColCount(std::max(grid_->ColCount() - 1, 1));
}

void TColumnsInf::Clear() {
    while (Count() > 0)
        Delete(Count() - 1);
}

int TColumnsInf::IndexOf(const QString& name) const {
    for (int i = 0; i < Count(); ++i)
        if (rtl::sameText(items_[size_t(i)]->ColumnName, name))
            return i;
    return -1;
}

TColumnInf* TColumnsInf::ColumnInfAt(int index) const {
    // An index out of range gives nullptr. columnAt(0), the indicator column, asks for -1 and so
    // gets nullptr as well, which callers use as their test for a data column.
    return index >= 0 && index < Count() ? items_[size_t(index)].get() : nullptr;
}

// --- the grid ---------------------------------------------------------------------------------------

TApolloGrid::TApolloGrid(QWidget* parent) : TDrawGrid(parent) {
    // One indicator column and one title row. A row below the title stays even when there is
    // nothing to show, so RowCount() - 1 is the number of data rows only while topRec_ is not 0.
    SetColCount(1);
    SetRowCount(2);
    SetFixedCols(1);
    SetFixedRows(1);
    SetColWidth(0, 14);
    rowBuffer_.assign(1, 0);
}

TApolloGrid::~TApolloGrid() {
    // Clearing the columns calls back into the grid through SetColCount. Without a table,
    // tableActive() is false and whatever that sets off does not read records.
    table_ = nullptr;
    columns_.Clear();
}

QString TApolloGrid::BlankDateText() {
    return dateFormatWith(u' ');
}

QString TApolloGrid::DateMask() {
    return dateFormatWith(u'#');
}

std::string TApolloGrid::PrefixUpperBound(const std::string& prefix) {
    std::string bound = prefix;
    // A last byte of 255 has no greater byte: it goes, and the byte before it grows instead.
    while (!bound.empty() && uint8_t(bound.back()) == 0xFF)
        bound.pop_back();
    // The smallest byte string above every string with the prefix: "AB" gives "AC", and "A"
    // followed by byte 255 gives "B". A prefix of nothing but 255s gives an empty result, which
    // SetScope takes as no upper bound.
    if (!bound.empty())
        bound.back() = char(uint8_t(bound.back()) + 1);
    return bound;
}

void TApolloGrid::SetTable(vcl::TableDataset* table) {
    table_ = table;
    tableGuard_ = table;
    // What the columns worked out belongs to the table before, so it is dropped here and resolved
    // again on first use. The view stays empty until SetScope or RefreshView reads the new table.
    for (int i = 0; i < columns_.Count(); ++i) {
        columns_.ColumnInfAt(i)->Kind = 0;
        columns_.ColumnInfAt(i)->FieldIndex = -1;
    }
    emptyView();
}

void TApolloGrid::ReportColumnError(const QString& message) {
    // The error comes up in GetValueText, often in the middle of a paint, where a message box
    // would start handling events inside the drawing. The timer puts it off to the event loop and
    // drops it if the grid is gone by then.
    QTimer::singleShot(0, this, [message] { rtl::ask(rtl::DlgKind::Error, QString(), message, rtl::mbOK); });
}

bool TApolloGrid::tableActive() const {
    return table_ && tableGuard_ && table_->active();
}

int TApolloGrid::area() const {
    return table_->workArea();
}

TColumnInf* TApolloGrid::columnAt(int col) const {
    return columns_.ColumnInfAt(col - 1);
}

void TApolloGrid::emptyView() {
    // Stopped first, so a count still running cannot give rows back to the emptied view. topRec_
    // at 0 is the sign of an empty view that the other methods test.
    stopCount();
    countedRows_ = 0;
    firstRec_ = lastRec_ = topRec_ = 0;
    rowBuffer_.clear();
    SetRowCount(2);
    prevTopRow_ = 1;
}

// --- the view ---------------------------------------------------------------------------------------

void TApolloGrid::SetScope(const QString& prefix) {
    // A count still running belongs to the view before; its next slice must not change the new
    // one.
    stopCount();
    scopeKey_ = prefix;
    if (!tableActive()) {
        emptyView();
        return;
    }
    const uint32_t oldTop = topRec_;
    int count = 0;
    int topPosition = 0;
    bool empty = false;
    bool countLater = false;
    {
        AreaWalk walk(area());
        // A prefix narrows the view only when an index order is active and the engine has no scope
        // of its own. Otherwise the branch below takes all the records of the current order.
        const bool prefixScope = sx_IndexOrd() > 0 && !prefix.isEmpty() && !engineScope();
        bool walkCount = prefixScope;
        if (prefixScope) {
            const std::string key = engineBytes(prefix);
            SoftSeek soft;
            sx_Seek(key);
            // Soft seek stops at the first key not below the prefix, which may already lie past
            // it: with keys AA and AC a seek for AB lands on AC. The test of the key itself tells
            // that the view is empty.
            if (sx_Eof() || !table_->evalString(table_->indexKey()).startsWith(prefix)) {
                empty = true;
            } else {
                firstRec_ = sx_RecNo();
                const std::string bound = PrefixUpperBound(key);
                if (bound.empty()) {
                    sx_GoBottom();
                } else {
                    // For the prefix AB this seeks AC, the first key past the range, and one step
                    // back is the last record inside it. When nothing lies past the range, the
                    // table's last record is the end.
                    sx_Seek(bound);
                    if (sx_Eof())
                        sx_GoBottom();
                    else
                        sx_Skip(-1);
                }
                lastRec_ = sx_RecNo();
            }
        } else {
            sx_GoTop();
            if (sx_Eof()) {
                empty = true;
            } else {
                firstRec_ = sx_RecNo();
                sx_GoBottom();
                lastRec_ = sx_RecNo();
                // Rows without a prefix: with every record visible (no filter, no engine scope, deleted
                // records shown) the record count is exact; otherwise the engine counts the records that
                // skipping visits, hidden deleted ones left out, through the filter and the scope. A count
                // that is still too high (records deleted meanwhile) is corrected while scrolling.
                const bool hideDeleted = sx_SysProp(xbase::kPropDeleted) != 0;
                // A grid not laid out yet counts a screen as this many rows.
                constexpr int kLeastScreen = 64;
                const int screen = std::max(VisibleRowCount(), kLeastScreen);
                if (sx_DBFilter().empty() && !engineScope() && !hideDeleted) {
                    count = int(sx_RecCount());
                } else if (const std::optional<uint32_t> quick = sx_CountWithoutWalk()) {
                    count = int(*quick);
                } else if (!countAfterPaint_) {
                    count = int(sx_Count());
                } else {
                    // The walk for a screen and one more is about the first paint's own.
                    count = int(sx_CountUpTo(uint32_t(screen + 1)));
                    // The count was asked to stop at one more than a screen: with 64 rows, 64 or
                    // fewer is exact and 65 means there are more. The row count then comes from
                    // sx_ScopeCount for now, never below what was counted, and countSlice settles
                    // it later.
                    countLater = count > screen;
                    if (countLater)
                        count = std::max(int(sx_ScopeCount()), count);
                }
                walkCount = false;
                topPosition = 0;
            }
        }
        // A prefix view is counted record by record, both ends included. The same walk notes the
        // row of the record that was on top, so that setting the scope again can keep the view in
        // place.
        if (!empty && walkCount) {
            sx_Go(firstRec_);
            while (!sx_Eof()) {
                ++count;
                if (sx_RecNo() == oldTop)
                    topPosition = count;
                if (sx_RecNo() == lastRec_)
                    break;
                sx_Skip(1);
            }
        }
    }
    if (empty) {
        emptyView();
        return;
    }
    // One row more for the titles. countedRows_ is -1 while the number is only provisional.
    SetRowCount(count + 1);
    countedRows_ = countLater ? -1 : count;
    rowBuffer_.clear();
    if (topPosition > 0) {
        // showFromRow sets the top record and row together, and the forced fill then reads the
        // rows anew even if the top record is the same as before.
        showFromRow(topPosition, oldTop);
        FillRowBuffer(true);
    } else {
        topRec_ = 0;
    }
    if (countLater) {
        countPending_ = true;
        // The timer carries the number of the run it belongs to. stopCount raises countRun_, so a
        // slice queued for an earlier view finds another number and does nothing.
        QTimer::singleShot(0, this, [this, run = countRun_] {
            if (run == countRun_)
                countSlice();
        });
    }
    // The old top record is not in the view or was not looked for, so the view opens at its first
    // record with the first row selected.
    if (topRec_ == 0) {
        ScrollToRecord(firstRec_);
        SetRow(1);
    }
    Redraw();
}

void TApolloGrid::stopCount() {
    ++countRun_;
    countPending_ = false;
    countedTo_ = 0;
    counted_ = 0;
}

void TApolloGrid::countSlice() {
    // Counts in slices of about 20 ms and returns to the event loop between them, so the window
    // stays usable during a long count. countedTo_ remembers the last record counted, and counted_
    // the sum so far.
    constexpr qint64 kSliceMs = 20;
    if (!countPending_ || !tableActive()) {
        stopCount();
        return;
    }
    bool done = false;
    {
        AreaWalk walk(area());
        // The window's current record stays where it is between the slices.
        const bool wasEof = sx_Eof();
        const uint32_t was = sx_RecNo();
        QElapsedTimer slice;
        slice.start();
        // 0 marks the first slice. A later one goes back to the last record counted and steps past
        // it, so no record is counted twice.
        if (countedTo_ == 0) {
            sx_GoTop();
        } else {
            sx_Go(countedTo_);
            sx_Skip(1);
        }
        while (!sx_Eof() && slice.elapsed() < kSliceMs) {
            ++counted_;
            countedTo_ = sx_RecNo();
            sx_Skip(1);
        }
        done = sx_Eof();
        // Past the end there is no record to return to; going to one more than the record count
        // puts the table back in that state.
        sx_Go(wasEof ? sx_RecCount() + 1 : was);
    }
    if (!done) {
        QTimer::singleShot(0, this, [this, run = countRun_] {
            if (run == countRun_)
                countSlice();
        });
        return;
    }
    const int count = counted_;
    // stopCount sets counted_ to 0, so the result is copied out before it.
    stopCount();
    if (count == 0) {
        emptyView();
        Redraw();
    } else {
        if (count + 1 != RowCount())
            setCountedRows(count);
        countedRows_ = count;
    }
    if (OnCounted)
        OnCounted(count);
}

void TApolloGrid::setCountedRows(int count) {
    // The rows past the count go; the top row stays unless the last screen now begins above it.
    const uint32_t top = topRec_;
    const int topRow = TopRow();
    const bool wasSyncing = syncing_;
    // SetRowCount may move the top row. With syncing_ set, syncRowBuffer does not take that for
    // scrolling and leaves topRec_ alone; the earlier value comes back because the call may be
    // nested in another sync.
    syncing_ = true;
    SetRowCount(count + 1);
    syncing_ = wasSyncing;
    if (top != 0)
        showFromRow(std::min(topRow, count), top);
    if (Row() > count)
        SetRow(count);
    FillRowBuffer(true);
    updateStatus();
    Redraw();
}

void TApolloGrid::ScrollToRecord(uint32_t rec) {
    if (!tableActive() || firstRec_ == 0)
        return;
    topRec_ = rec;
    // The record's row is found by walking from the first record of the view, as a record number
    // says nothing about its place in the order. The cost therefore grows with the distance, and
    // the walk ends at lastRec_.
    int position = 0;
    {
        AreaWalk walk(area());
        sx_Go(firstRec_);
        for (int n = 1; !sx_Eof(); ++n) {
            if (sx_RecNo() == rec) {
                position = n;
                break;
            }
            if (sx_RecNo() == lastRec_)
                break;
            sx_Skip(1);
        }
    }
    if (position == 0) {
        // Not in the view: its first record is shown instead.
        topRec_ = firstRec_;
        position = 1;
    }
    showFromRow(position, topRec_);
    FillRowBuffer(false);
}

void TApolloGrid::showFromRow(int row, uint32_t rec) {
    // Near the end the top row stops where the last row is still whole: its record lies that far back.
    const int top = std::min(row, MaxTopRow());
    // With 100 rows and a highest top row of 91, asking for row 95 steps back 4 records and shows
    // from row 91. The step back also stops at the view's first record.
    if (top < row) {
        AreaWalk walk(area());
        sx_Go(rec);
        for (int n = row; n > top && sx_RecNo() != firstRec_; --n) {
            sx_Skip(-1);
            if (sx_Bof())
                break;
        }
        rec = sx_RecNo();
    }
    topRec_ = rec;
    // Set before SetTopRow, which reports back through TopLeftChanged: syncRowBuffer then sees no
    // movement and does not shift the records a second time.
    prevTopRow_ = top;
    SetTopRow(top);
}

void TApolloGrid::FillRowBuffer(bool force, int count) {
    if (topRec_ == 0 || !tableActive())
        return;
    // The rows in sight, those that would fit into the unused height, and two to spare: 10 visible
    // rows with 45 pixels left at a row height of 20 ask for 10 + 2 + 2 = 14.
    const int wanted = count > 0 ? count
                                 : VisibleRowCount() + std::max(height() - VisibleRowsHeight(), 0) /
                                                           std::max(DefaultRowHeight(), 1) +
                                       2;
    // A buffer that still begins at the top record can be continued at its end; any other is read
    // again from topRec_, as it is with force.
    const bool startsAtTop = !rowBuffer_.empty() && rowBuffer_.front() == topRec_;
    if (startsAtTop && int(rowBuffer_.size()) >= wanted && !force)
        return;
    const int cap = std::max(RowCount() - 1, 0);
    {
        AreaWalk walk(area());
        if (startsAtTop && !force) {
            // The buffer already reaches the view's last record, so a short buffer is complete
            // here.
            if (rowBuffer_.back() == lastRec_)
                return;
            sx_Go(rowBuffer_.back());
            sx_Skip(1);
        } else {
            rowBuffer_.clear();
            sx_Go(topRec_);
        }
        // Never more records than data rows, so the buffer stays within the grid even when the
        // table has gained records since the count.
        while (int(rowBuffer_.size()) < std::min(wanted, cap) && !sx_Eof()) {
            const uint32_t rec = sx_RecNo();
            rowBuffer_.push_back(rec);
            if (rec == lastRec_)
                break;
            sx_Skip(1);
        }
    }
    update();
}

void TApolloGrid::TopLeftChanged() {
    syncRowBuffer();
    TDrawGrid::TopLeftChanged();
}

void TApolloGrid::syncRowBuffer() {
    // The open editor follows its cell first, even when the record buffer needs no change and the
    // method returns below.
    placeEditor();
    if (syncing_ || TopRow() == prevTopRow_ || TopRow() == 0 || topRec_ == 0 || !tableActive())
        return;
    // SetRowCount and SetTopRow below call TopLeftChanged again; the flag makes those inner calls
    // return early.
    syncing_ = true;
    // How far the top row moved, positive upwards: from row 10 to row 13 d is -3, and the top
    // record has to move three records on.
    const int d = prevTopRow_ - TopRow();
    const int visible = std::max(VisibleRowCount(), 1);
    {
        AreaWalk walk(area());
        sx_Go(topRec_);
        if (TopRow() == 1) {
            // Back at the top: the view's first record, however far away.
            sx_Go(firstRec_);
        } else if (d < 0 && TopRow() + visible >= RowCount() - 1 && -d > 2 * visible) {
            // A long jump into the last screen: walked back from the view's end, not on from the top.
            if (scopeKey_.isEmpty())
                sx_GoBottom();
            else
                sx_Go(lastRec_);
            // The steps from the last data row up to the new top: with RowCount() 101 and a top
            // row of 91 these are 9, from row 100 to row 91.
            const int back = RowCount() - 1 - TopRow();
            int passed = 0;
            while (passed < back && sx_RecNo() != firstRec_) {
                sx_Skip(-1);
                if (sx_Bof())
                    break;
                ++passed;
            }
        } else if (d < 0 && -d < int(rowBuffer_.size())) {
            // The new top row is already buffered, so its record is known: the rows scrolled out
            // are dropped from the front and nothing is skipped in the table.
            rowBuffer_.erase(rowBuffer_.begin(), rowBuffer_.begin() + (-d));
            sx_Go(rowBuffer_.front());
        } else if (d < 0) {
            int passed = 0;
            while (passed < -d && sx_RecNo() != lastRec_) {
                sx_Skip(1);
                if (sx_Eof()) {
                    sx_GoBottom();
                    break;
                }
                ++passed;
            }
            if (passed < -d) {
                // Fewer records than rows: the count was too high; the rows end at the last record met.
                const int met = prevTopRow_ + passed;
                const uint32_t last = sx_RecNo();
                SetRowCount(met + 1);
                countedRows_ = -1;
                showFromRow(met, last);
                sx_Go(topRec_);
            }
        } else {
            // Scrolling up keeps the rows that stay in sight, with two to spare: 10 visible rows
            // moved by 3 keep 9, and the 3 read from the table go before them.
            std::vector<uint32_t> kept(rowBuffer_.begin(), rowBuffer_.begin() + std::min<size_t>(rowBuffer_.size(), size_t(std::max(visible + 2 - d, 0))));
            int passed = 0;
            std::vector<uint32_t> before;
            while (passed < d && sx_RecNo() != firstRec_) {
                sx_Skip(-1);
                if (sx_Bof())
                    break;
                ++passed;
                before.push_back(sx_RecNo());
            }
            // The records were met going upwards, nearest first; the buffer needs them from the
            // top down.
            std::reverse(before.begin(), before.end());
            rowBuffer_ = before;
            rowBuffer_.insert(rowBuffer_.end(), kept.begin(), kept.end());
            // The view's first record came up before the rows ran out, so the top row is really
            // row 1. prevTopRow_ is set first so that SetTopRow does not count as another move.
            if (passed < d) {
                prevTopRow_ = 1;
                SetTopRow(1);
            }
        }
        // Each branch leaves the table on the record of the new top row, and this line relies on
        // it.
        topRec_ = sx_RecNo();
    }
    // After a long jump the buffer still begins elsewhere; emptied, it is read whole by
    // FillRowBuffer below.
    if (rowBuffer_.empty() || rowBuffer_.front() != topRec_)
        rowBuffer_.clear();
    prevTopRow_ = TopRow();
    syncing_ = false;
    FillRowBuffer(false);
    update();
}

void TApolloGrid::GotoRecord(uint32_t rec) {
    if (rec == 0)
        return;
    // The first pass looks among the buffered rows, which leaves the view unmoved when the record
    // is there. Otherwise the view scrolls to it and the second pass looks again; a record outside
    // the view is not found then either and is not selected.
    for (int pass = 0; pass < 2; ++pass) {
        const auto it = std::find(rowBuffer_.begin(), rowBuffer_.end(), rec);
        if (it != rowBuffer_.end()) {
            SetRow(TopRow() + int(it - rowBuffer_.begin()));
            return;
        }
        if (pass == 0) {
            ScrollToRecord(rec);
            FillRowBuffer(true);
        }
    }
}

uint32_t TApolloGrid::GetCurrentRecNo() {
    if (TopRow() == 0 || topRec_ == 0)
        return 0;
    // When the selected row is scrolled out of the buffer its record cannot be read from there, so
    // the last one known is returned.
    const int k = Row() - TopRow();
    if (k >= 0 && k < int(rowBuffer_.size()))
        curRecCache_ = rowBuffer_[size_t(k)];
    return curRecCache_;
}

void TApolloGrid::InsertRow() {
    if (!tableActive())
        return;
    // The row is inserted for the table's current record, directly below the selected row and
    // without regard to the index order. Its proper place shows only after the view is read again.
    const uint32_t rec = table_->recNo();
    if (topRec_ == 0) {
        firstRec_ = lastRec_ = rec;
        SetRowCount(2);
        countedRows_ = -1;
        ScrollToRecord(rec);
        Redraw();
        return;
    }
    // No room for one more row: the view first moves down by one and the buffer loses its front
    // row with it. prevTopRow_ is set before SetTopRow so that syncRowBuffer does not make the
    // same move again.
    if (height() < VisibleRowsHeight() + DefaultRowHeight() + RowHeight(0)) {
        prevTopRow_ = TopRow() + 1;
        SetTopRow(TopRow() + 1);
        if (!rowBuffer_.empty())
            rowBuffer_.erase(rowBuffer_.begin());
        topRec_ = rowBuffer_.empty() ? rec : rowBuffer_.front();
    }
    SetRowCount(RowCount() + 1);
    countedRows_ = -1;
    // The place after the selected row: with row 5 selected and row 3 on top it is index 3, which
    // is grid row 6.
    const int at = std::clamp(Row() - TopRow() + 1, 0, int(rowBuffer_.size()));
    rowBuffer_.insert(rowBuffer_.begin() + at, rec);
    SetRow(TopRow() + at);
    if (int(rowBuffer_.size()) > VisibleRowCount() + 2)
        rowBuffer_.resize(size_t(VisibleRowCount() + 2));
    Redraw();
}

void TApolloGrid::RefreshView() {
    if (!tableActive())
        return;
    // Both records are read before SetScope, which empties the buffer and may change the top
    // record.
    const uint32_t top = topRec_;
    const uint32_t current = GetCurrentRecNo();
    SetScope(scopeKey_);
    // A record no longer in the view gives way to its neighbour.
    const auto visibleNeighbour = [this](uint32_t rec) -> uint32_t {
        if (rec == 0)
            return 0;
        AreaWalk walk(area());
        // Going to a record by number works even when the filter hides it, but skipping visits
        // visible ones only. One step on and one back therefore ends on the record itself if it is
        // visible, or on the visible one before it.
        sx_Go(rec);
        sx_Skip(1);
        if (sx_Eof())
            return 0;
        sx_Skip(-1);
        return sx_Eof() ? 0 : sx_RecNo();
    };
    if (const uint32_t t = visibleNeighbour(top))
        ScrollToRecord(t);
    if (const uint32_t c = visibleNeighbour(current))
        GotoRecord(c);
    Redraw();
}

// --- order, search ----------------------------------------------------------------------------------

bool TApolloGrid::IsSortableColumn(TColumnInf* column) {
    // A prefix belongs to the key of the present order and would mean nothing in another, so a
    // prefix view cannot change its order; nor can one with an engine scope.
    if (!column || !scopeKey_.isEmpty() || !tableActive())
        return false;
    // Has to come before the test below: an unresolved TagNo of -1 would pass as a tag.
    column->ResolveKind();
    AreaWalk walk(area());
    return !engineScope() && column->TagNo != 0;
}

void TApolloGrid::switchOrder(int col) {
    TColumnInf* column = columnAt(col);
    if (!IsSortableColumn(column) || column->TagNo == table_->activeOrder())
        return;
    // Read before the order changes, while the buffer still matches the rows. The new view is then
    // scrolled so that the same record is selected again.
    const uint32_t current = GetCurrentRecNo();
    table_->setActiveOrder(column->TagNo);
    SetScope(QString());
    ScrollToRecord(current);
    FillRowBuffer(true);
    GotoRecord(current);
}

// Searches in one of three ways. With useIndex, a column whose tag is the active order is found by
// a seek and any other by a condition given to the engine; both match the beginning of the value.
// Without it, records are read one by one and the text may stand anywhere in a value, in one
// column or in all.
bool TApolloGrid::FindText(const QString& text, bool useIndex, const QString& columnName, bool allColumns) {
    if (!tableActive() || firstRec_ == 0)
        return false;
    const QString wanted = rtl::ansiUpperCase(text);
    TColumnInf* column = nullptr;
    if (!columnName.isEmpty()) {
        // A name that matches no column falls back to the first column. Without a name the combo
        // box decides, and then the grid's current column.
        column = columns_.ColumnInfAt(std::max(columns_.IndexOf(columnName), 0));
    } else if (columnComboBox_ && columnComboBox_->currentIndex() >= 0) {
        column = columns_.ColumnInfAt(columnComboBox_->currentIndex());
    }
    if (!column)
        column = columnAt(Col());
    if (!column)
        return false;
    column->ResolveKind();
    uint32_t found = 0;
    if (useIndex) {
        if (column->TagNo != 0 && column->TagNo == table_->activeOrder()) {
            AreaWalk walk(area());
            SoftSeek soft;
            sx_Seek(engineBytes(wanted));
            // Soft seek may stop at a larger key, so the key found is compared with the text; an
            // empty text accepts whatever record comes first.
            if (!sx_Eof() &&
                (wanted.isEmpty() || rtl::ansiUpperCase(table_->evalString(table_->indexKey())).startsWith(wanted)))
                found = sx_RecNo();
        } else {
            // The text is a literal of its own, so no text can change what the condition does.
            const std::string condition = "UPPER(SUBSTR(" + engineBytes(column->Expression) + ",1," +
                                          std::to_string(wanted.size()) + "))=" +
                                          xbase::xbaseLiteral(engineBytes(wanted));
            // For the text AB in the column NAME the condition compares UPPER(SUBSTR(NAME,1,2))
            // with the literal AB, which makes it a search by beginning like the seek above.
            AreaWalk walk(area());
            sx_Go(firstRec_);
            // Locate goes on after the current record: the view's first record is tried by itself.
            found = sx_EvalLogical(condition) ? firstRec_ : sx_Locate(condition, false, true);
            // Inside a prefix view only: locate knows nothing of the prefix.
            if (found && !scopeKey_.isEmpty()) {
                // Locate started at the first record of the prefix range, so its first hit lying
                // outside the range means there was none inside.
                sx_Go(found);
                if (!table_->evalString(table_->indexKey()).startsWith(scopeKey_))
                    found = 0;
            }
        }
    } else {
        AreaWalk walk(area());
        const uint32_t start = GetCurrentRecNo();
        sx_Go(start ? start : firstRec_);
        // Steps on before it compares, so repeating a search goes from one hit to the next. It
        // ends at the view's last record and does not start over from the top.
        while (!sx_Eof() && sx_RecNo() != lastRec_) {
            sx_Skip(1);
            if (sx_Eof())
                break;
            const auto matches = [&](TColumnInf* c) {
                // Empty values are left out first, so an empty search text does not stop at a
                // blank cell.
                return !c->ValueIsEmpty() && rtl::ansiUpperCase(c->GetValueText()).contains(wanted);
            };
            bool match = false;
            if (allColumns) {
                for (int i = 0; i < columns_.Count() && !match; ++i)
                    match = matches(columns_.ColumnInfAt(i));
            } else {
                match = matches(column);
            }
            if (match) {
                found = sx_RecNo();
                break;
            }
        }
    }
    if (!found)
        return false;
    if (findEdit_)
        findEdit_->setText(text);
    GotoRecord(found);
    return true;
}

bool TApolloGrid::SelectCell(int /*col*/, int /*row*/) {
    searchText_.clear();
    if (findEdit_)
        findEdit_->clear();
    return true;
}

// --- marks ------------------------------------------------------------------------------------------

void TApolloGrid::growMarks() {
    if (!enableMark_ || !tableActive())
        return;
    const size_t count = table_->recordCount();
    // marks_ has one flag per record, record n at index n - 1. It only grows, with new records
    // unmarked, and is brought up to date before use because the table may have gained records.
    if (marks_.size() < count)
        marks_.resize(count, false);
}

void TApolloGrid::SetEnableMark(bool on) {
    enableMark_ = on;
    growMarks();
}

bool TApolloGrid::IsMarked(uint32_t rec) {
    if (!enableMark_ || rec == 0)
        return false;
    growMarks();
    return rec <= marks_.size() && marks_[rec - 1];
}

void TApolloGrid::SetMark(uint32_t rec, bool mark) {
    if (!enableMark_ || !tableActive() || rec == 0)
        return;
    growMarks();
    if (rec > marks_.size())
        return;
    // The handler runs before the flag changes, so IsMarked still gives it the old state while the
    // argument carries the new one.
    if (OnMarkRec)
        OnMarkRec(this, rec, mark);
    marks_[rec - 1] = mark;
    if (std::find(rowBuffer_.begin(), rowBuffer_.end(), rec) != rowBuffer_.end())
        update();
}

bool TApolloGrid::HasMarks() {
    return enableMark_ && std::find(marks_.begin(), marks_.end(), true) != marks_.end();
}

void TApolloGrid::markWholeTable(const std::function<bool(bool)>& mark) {
    if (!enableMark_ || !tableActive())
        return;
    LockUpdate(true);
    // The whole table in its order, filter and engine scope; the prefix view does not limit it.
    std::vector<uint32_t> records;
    {
        AreaWalk walk(area());
        for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
            records.push_back(sx_RecNo());
    }
    // The record numbers are gathered first: SetMark calls OnMarkRec, and a handler that moves the
    // table would otherwise upset the walk.
    for (uint32_t rec : records)
        SetMark(rec, mark(IsMarked(rec)));
    LockUpdate(false);
}

void TApolloGrid::MarkAll() {
    markWholeTable([](bool) { return true; });
}

void TApolloGrid::UnmarkAll() {
    markWholeTable([](bool) { return false; });
}

void TApolloGrid::InvertMarks() {
    markWholeTable([](bool marked) { return !marked; });
}

void TApolloGrid::LockUpdate(bool lock) {
    // Locks nest: drawing resumes when each lock has been released. The count stops at 0, so one
    // release too many does not cancel a later lock.
    updateLock_ = std::max(updateLock_ + (lock ? 1 : -1), 0);
    if (updateLock_ == 0)
        Redraw();
}

void TApolloGrid::Redraw() {
    update();
}

// --- drawing ----------------------------------------------------------------------------------------

void TApolloGrid::paintEvent(QPaintEvent* event) {
    if (updateLock_ > 0)
        return;
    TDrawGrid::paintEvent(event);
    // Code that reads the table after a paint sees the selected record.
    if (tableActive())
        if (const uint32_t rec = GetCurrentRecNo(); rec != 0 && table_->recNo() != rec)
            table_->go(rec);
}

void TApolloGrid::resizeEvent(QResizeEvent* event) {
    // A grid that grew reads the rows above its top row into view; the table stays where it stood.
    const uint32_t rec = tableActive() ? table_->recNo() : 0;
    TDrawGrid::resizeEvent(event);
    if (rec != 0 && tableActive() && table_->recNo() != rec)
        table_->go(rec);
}

void TApolloGrid::DrawCell(int col, int row, const QRect& rect, TGridDrawState state, QPainter& painter) {
    if ((col == 0 && row == 0) || !tableActive() || col - 1 >= columns_.Count()) {
        TDrawGrid::DrawCell(col, row, rect, state, painter);
        return;
    }
    if (row == 0) {
        DrawTitleCell(col, rect, painter);
        return;
    }
    if (col == 0) {
        DrawIndicatorCell(row, rect, painter);
        return;
    }
    // A move to another cell is noticed when the next data cell is drawn, so OnChangeCurRec runs
    // inside a paint, and also when only the column changed. The new position is stored first, so
    // the other cells of the same paint do not report it again; closing the editor then stores an
    // open edit.
    if (Col() != lastCol_ || Row() != lastRow_) {
        lastCol_ = Col();
        lastRow_ = Row();
        if (OnChangeCurRec)
            OnChangeCurRec(this, GetCurrentRecNo());
        ShowEditor(false);
    }
    if (topRec_ == 0) {
        TDrawGrid::DrawCell(col, row, rect, state, painter);
        return;
    }
    DrawDataCell(col, row, rect, state, painter);
}

namespace {

void drawTableFrame(QPainter& p, const QRect& cell, const QColor& colour, bool pressed) {
    if (!pressed) {
        p.fillRect(cell, colour);
        return;
    }
    // A pressed cell has a darker middle and edges 2 pixels wide, black at the top and left, white
    // at the bottom and right. QRect::bottom() is the last pixel row inside, so the lower edge
    // begins at bottom() - 1.
    p.fillRect(cell.adjusted(2, 2, -2, -2), DarkenColor(colour, 25));
    p.fillRect(QRect(cell.left(), cell.top(), cell.width(), 2), Qt::black);
    p.fillRect(QRect(cell.left(), cell.top(), 2, cell.height()), Qt::black);
    p.fillRect(QRect(cell.left(), cell.bottom() - 1, cell.width(), 2), Qt::white);
    p.fillRect(QRect(cell.right() - 1, cell.top(), 2, cell.height()), Qt::white);
}

}  // namespace

void TApolloGrid::DrawTitleCell(int col, const QRect& rect, QPainter& painter) {
    TColumnInf* column = columnAt(col);
    column->ResolveKind();
    // The title of the active order looks pressed; the bold, underlined caption below marks a
    // column that a click could sort by.
    const bool pressed = column->TagNo != 0 && column->TagNo == table_->activeOrder();
    const QColor colour = column->TitleColor.isValid() ? column->TitleColor : palette().color(QPalette::Button);
    drawTableFrame(painter, rect, colour, pressed);
    QFont font = this->font();
    if (IsSortableColumn(column)) {
        font.setBold(true);
        font.setUnderline(true);
    }
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::ButtonText));
    DrawWrappedCellText(painter, rect, column->Caption, Qt::AlignHCenter);
}

void TApolloGrid::DrawIndicatorCell(int row, const QRect& rect, QPainter& painter) {
    const int k = row - TopRow();
    const bool marked = k >= 0 && k < int(rowBuffer_.size()) && IsMarked(rowBuffer_[size_t(k)]);
    drawTableFrame(painter, rect, palette().color(QPalette::Button), marked);
}

void TApolloGrid::DrawDataCell(int col, int row, const QRect& rect, TGridDrawState state, QPainter& painter) {
    const int k = row - TopRow();
    if (k < 0 || k >= int(rowBuffer_.size())) {
        // A buffer shorter than the visible rows is completed during the paint. A row that still
        // has no record, past the end of the view, is filled with the background and left empty.
        if (int(rowBuffer_.size()) < VisibleRowCount())
            FillRowBuffer(false);
        if (k < 0 || k >= int(rowBuffer_.size())) {
            painter.fillRect(rowBuffer_.empty() ? rect.adjusted(-1, -1, 1, 1) : rect, palette().color(QPalette::Base));
            return;
        }
    }
    const uint32_t rec = rowBuffer_[size_t(k)];
    TColumnInf* column = columnAt(col);
    QString text;
    bool deleted = false;
    {
        AreaWalk walk(area());
        // GetValueText reads the table's current record, so the row's own record must be current
        // before the text is taken.
        sx_Go(rec);
        deleted = sx_Deleted();
        text = column->GetValueText();
    }
    QColor background = palette().color(QPalette::Base);
    QColor textColour = palette().color(QPalette::Text);
    QFont font = this->font();
    if (OnCanEditField && !OnCanEditField(this, GetCurrentRecNo(), column, efCheck))
        textColour = Qt::gray;
    // Drawing the edited cell or its neighbour to the right or below puts the editor in place
    // again, so it follows changes of column width and row height.
    if (editing_ && (row == editRow_ || row == editRow_ + 1) && (col == editCol_ || col == editCol_ + 1))
        placeEditor();
    // Selected comes before marked, and marked before deleted. OnCellColors and then
    // CustomCellColors run after this choice and may replace both colours, even those of a
    // selected cell.
    if (state.Selected) {
        background = palette().color(QPalette::Highlight);
        textColour = palette().color(QPalette::HighlightedText);
    } else if (IsMarked(rec)) {
        // The text of a marked record in white: the default black is unreadable on the green.
        background = QColor(0, 128, 0);
        textColour = Qt::white;
    } else if (deleted) {
        background = DarkenColor(palette().color(QPalette::Base), 15);
        textColour = Qt::red;
        font.setBold(true);
    }
    if (OnCellColors)
        OnCellColors(this, rec, deleted, state.Selected, background, textColour);
    CustomCellColors(col, row, state, background, textColour);
    painter.fillRect(rect, background);
    // The status line is renewed when the current cell is drawn, so it follows the selection
    // without a call at every move.
    if (state.Selected && row == Row() && col == Col())
        updateStatus();
    painter.setFont(font);
    painter.setPen(textColour);
    DrawWrappedCellText(painter, rect, text, column->Alignment);
}

void TApolloGrid::updateStatus() {
    if (!statusBar_)
        return;
    // The panels are the labels placed directly on the status bar; with too few of them for
    // StatusBarPos nothing is written.
    const QList<QLabel*> panels = statusBar_->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    const uint32_t rec = GetCurrentRecNo();
    if (StatusBarPos < panels.size()) {
        bool deleted = false;
        {
            AreaWalk walk(area());
            sx_Go(rec);
            deleted = rec != 0 && sx_Deleted();
        }
        panels[StatusBarPos]->setText(u"Запись %1 из %2"_s.arg(rec).arg(table_->recordCount()) +
                                      (deleted ? u" Удалена!"_s : QString()));
        panels[0]->setText(u"Доступно %1 (текущая %2)"_s.arg(RowCount() - 1).arg(Row()));
    }
}

// --- sizes ------------------------------------------------------------------------------------------

void TApolloGrid::AutoSizeColumns() {
    const QFontMetrics metrics(font());
    SetDefaultRowHeight(metrics.height() + 4);
    for (int i = 0; i < columns_.Count(); ++i) {
        TColumnInf* column = columns_.ColumnInfAt(i);
        // Room for as many W as the column has characters, but at most half the grid: 30
        // characters at 10 pixels ask for 300 and get 250 in a grid 500 wide. FitColumnWidth may
        // still widen it for the caption.
        FitColumnWidth(i + 1, std::min(metrics.horizontalAdvance(u'W') * std::max(column->GetDisplayWidth(), 1),
                                       width() / 2));
    }
    ColumnSized();
}

void TApolloGrid::ColumnSized() {
    const QFontMetrics metrics(font());
    int title = 0;
    for (int i = 0; i < columns_.Count(); ++i)
        title = std::max(title, WrappedTextHeight(metrics, columns_.ColumnInfAt(i)->Caption, ColWidth(i + 1) - 6));
    // The title's height comes first because it decides how much room the rows have, and the
    // buffer must be filled before the heights of its rows can be measured.
    SetRowHeight(0, title + 4);
    FillRowBuffer(false);
    for (int r = TopRow(); r < TopRow() + int(rowBuffer_.size()); ++r)
        AutoRowHeight(r);
    placeEditor();
}

void TApolloGrid::FitColumnWidth(int col, int width) {
    const TColumnInf* column = columnAt(col);
    const int caption = column ? WidestCaptionWord(QFontMetrics(font()), column->Caption) : 0;
    // Never narrower than the longest word of the caption with its margins, so a title wraps
    // between words and not inside one.
    SetColWidth(col, std::max(width, caption + 12));
}

void TApolloGrid::AutoRowHeight(int row) {
    const int k = row - TopRow();
    if (k < 0 || k >= int(rowBuffer_.size()) || !tableActive())
        return;
    const QFontMetrics metrics(font());
    // The height of a single line is the least, so a record with only blank values still gets a
    // full row. The tallest wrapped value of the record decides the rest.
    int height = WrappedTextHeight(metrics, u"W"_s, ColWidth(0) - 6);
    AreaWalk walk(area());
    sx_Go(rowBuffer_[size_t(k)]);
    for (int i = 0; i < columns_.Count(); ++i)
        height = std::max(height, WrappedTextHeight(metrics, columns_.ColumnInfAt(i)->GetValueText().trimmed(),
                                                    ColWidth(i + 1) - 6));
    SetRowHeight(row, height + 4);
}

void TApolloGrid::ColumnMoved(int from, int to) {
    // Grid columns count from the indicator at 0, so both positions are one less in the column
    // list.
    columns_.Move(from - 1, to - 1);
    TDrawGrid::ColumnMoved(from, to);
    Redraw();
}

// --- editing ----------------------------------------------------------------------------------------

bool TApolloGrid::askCanEdit(TEditField state) {
    // Without a handler editing is allowed. The state tells the handler the occasion: a mere
    // check, the edit key, typing or a click.
    return !OnCanEditField || OnCanEditField(this, GetCurrentRecNo(), columnAt(Col()), state);
}

bool TApolloGrid::CanEdit(bool needRows) {
    if (!HasOption(goEditing) || HasOption(goRowSelect) || !tableActive() || (needRows && topRec_ == 0))
        return false;
    TColumnInf* column = columnAt(Col());
    if (!column)
        return false;
    // The kind is 0 until resolved and would fail the test below. Only a column that shows a field
    // can be edited; an expression has nowhere to store a value.
    column->ResolveKind();
    return column->Kind == 1 && askCanEdit(efCheck);
}

QString TApolloGrid::editMask(TColumnInf* column) {
    if (!column->EditMask.isEmpty())
        return column->EditMask;
    switch (column->GetDataType()) {
        case TGridDataType::Date:
            return DateMask();
        case TGridDataType::Float: {
            const int width = column->GetDisplayWidth();
            const int decimals = column->GetDecimals();
            QString mask(width, u'#');
            // A width of 8 with 2 decimals puts the separator at position 5 and gives "#####.##".
            // A width too small for the separator leaves the mask without one.
            if (decimals > 0 && width - decimals - 1 >= 0)
                mask[width - decimals - 1] = rtl::formatSettings().decimalSeparator;
            return mask;
        }
        default:
            return QString();
    }
}

QString TApolloGrid::editText(int col, int row) {
    TColumnInf* column = columnAt(col);
    const int k = row - TopRow();
    if (!column || k < 0 || k >= int(rowBuffer_.size()))
        return QString();
    QString text;
    {
        AreaWalk walk(area());
        sx_Go(rowBuffer_[size_t(k)]);
        text = column->GetValueText();
    }
    const QChar point = rtl::formatSettings().decimalSeparator;
    if (column->GetDataType() == TGridDataType::Float && column->EditMask.contains(point)) {
        // The text's decimal separator (or its end) under the mask's.
        const qsizetype maskPoint = column->EditMask.indexOf(point);
        // With the mask "#####.##" the text "12.50" has its separator at 2 and the mask at 5, so
        // three spaces go before it. A text without a separator is aligned by its end: "12" gets
        // three as well.
        const qsizetype textPoint = text.contains(point) ? text.indexOf(point) : text.size();
        if (maskPoint > textPoint)
            text.prepend(QString(maskPoint - textPoint, u' '));
    }
    if (OnGetEditText)
        OnGetEditText(this, col, row, text);
    return text;
}

void TApolloGrid::CreateEditor() {
    TColumnInf* column = columnAt(Col());
    const QString text = editText(Col(), Row());
    const QString mask = editMask(column);
    if (editor_)
        delete editor_;
    // The editor is a child of the grid's parent where there is one, so placeEditor must add the
    // grid's own position to the cell's.
    QWidget* owner = parentWidget() ? parentWidget() : this;
    QWidget* control = nullptr;
    // Rows of variable height get an editor of several lines; a mask needs the single-line one.
    if (HasOption(goRowSizing) && mask.isEmpty()) {
        auto* memo = CreateCellMemo(owner, text);
        connect(memo, &QPlainTextEdit::textChanged, this, &TApolloGrid::editorTextChanged);
        control = memo;
    } else {
        auto* edit = new vcl::MaskEdit(owner);
        edit->setFrame(false);
        edit->setEditMask(mask);
        edit->setValue(text);
        // Connected after the value is set, so filling the editor is not reported through
        // OnSetEditText as a change by the user.
        connect(edit, &QLineEdit::textChanged, this, &TApolloGrid::editorTextChanged);
        control = edit;
    }
    QFont font = this->font();
    font.setBold(false);
    control->setFont(font);
    QPalette colours = control->palette();
    colours.setColor(QPalette::Base, EditColor);
    control->setPalette(colours);
    control->installEventFilter(this);
    editor_ = control;
    // The edited cell is kept apart from Col() and Row(): by the time the edit is stored the
    // selection may already have moved on.
    editCol_ = Col();
    editRow_ = Row();
    placeEditor();
    control->raise();
    control->show();
    control->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        line->deselect();
        line->setCursorPosition(0);
    }
    // Every edit starts as accepted; Escape clears the flag, and setTextRule then stores nothing.
    editAccepted_ = true;
}

void TApolloGrid::placeEditor() {
    if (!editor_)
        return;
    const QRect cell = CellRect(editCol_, editRow_);
    // A cell scrolled out of sight hides the editor but does not end the edit; it shows again when
    // the cell returns.
    if (cell.isEmpty()) {
        editor_->hide();
        return;
    }
    const QPoint offset = editor_->parentWidget() == this ? QPoint(0, 0) : pos();
    editor_->setGeometry(cell.translated(offset));
    if (editing_)
        editor_->show();
}

void TApolloGrid::ShowEditor(bool show) {
    if (show) {
        if (editing_)
            return;
        // Set before the editor is made: it stops a second call from opening another one, and
        // placeEditor shows the control only while it is set. Each way out without an editor
        // clears it again.
        editing_ = true;
        try {
            if (CanEdit(true))
                CreateEditor();
            else
                editing_ = false;
        } catch (...) {
            editing_ = false;
        }
        return;
    }
    if (editing_) {
        // Cleared before the text is stored, because storing may show a message and setFocus moves
        // the focus; a call that comes back here then does not store the same edit twice. The
        // control is only hidden, and CreateEditor deletes it when the next one opens.
        editing_ = false;
        const QString text = editor_ ? EditorText(editor_) : QString();
        setTextRule(text);
        setFocus();
    }
    if (editor_)
        editor_->hide();
}

void TApolloGrid::editorTextChanged() {
    if (!editing_ || !editor_)
        return;
    TColumnInf* column = columnAt(editCol_);
    if (auto* line = qobject_cast<QLineEdit*>(editor_.data());
        line && column && column->GetDataType() == TGridDataType::String && column->GetDisplayWidth() > 0 &&
        line->text().size() > column->GetDisplayWidth()) {
        // Text longer than a text field is cut: 12 characters pasted into a width of 10 keep the
        // first 10. setText raises textChanged again, and that inner call finds nothing left to
        // cut. The caret is put back because setText moves it.
        const int caret = std::min(line->cursorPosition(), column->GetDisplayWidth());
        line->setText(line->text().left(column->GetDisplayWidth()));
        line->setCursorPosition(caret);
    }
    if (OnSetEditText)
        OnSetEditText(this, editCol_, editRow_, EditorText(editor_));
}

void TApolloGrid::setTextRule(const QString& text) {
    TColumnInf* column = columnAt(editCol_);
    const int k = editRow_ - TopRow();
    if (editAccepted_ && column && k >= 0 && k < int(rowBuffer_.size())) {
        const uint32_t rec = rowBuffer_[size_t(k)];
        // SetValue writes into the table's current record, so the edited row's record must be
        // current first. OnChangeField runs before the value is stored and can still read the old
        // one.
        table_->go(rec);
        if (OnChangeField)
            OnChangeField(this, rec, column, text);
        try {
            column->SetValue(text);
        } catch (const vcl::DatabaseError& e) {
            // A refused value is shown as a message and does not leave this method; SetValue has
            // already cancelled the edit, so the record keeps its old value.
            rtl::ask(rtl::DlgKind::Error, QString(), e.message(), rtl::mbOK);
        }
        update();
    }
    if (OnSetEditText)
        OnSetEditText(this, editCol_, editRow_, text);
}

bool TApolloGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched != editor_ || !editor_ || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return TDrawGrid::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyPress) {
        switch (key->key()) {
            case Qt::Key_Escape:
                // Cleared before the editor closes, since closing is what stores the text.
                editAccepted_ = false;
                ShowEditor(false);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                ShowEditor(false);
                return true;
            case Qt::Key_Up:
            case Qt::Key_Down:
                // Up and Down go to the editor first, and the caret is noted to see what they do.
                // In a memo they move between lines.
                caretAtKey_ = EditorCaret(editor_);
                return false;
            default:
                return false;
        }
    }
    // The caret did not move, so the editor had no line to go to, as in a single-line edit: the
    // edit is stored and the grid moves to the next or previous row.
    if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && EditorCaret(editor_) == caretAtKey_) {
        ShowEditor(false);
        StepRowFromEditor(key->key() == Qt::Key_Down);
        return true;
    }
    return false;
}

// --- keys and mouse ---------------------------------------------------------------------------------

void TApolloGrid::KeyDown(int& key, Qt::KeyboardModifiers shift) {
    TDrawGrid::KeyDown(key, shift);
    // A key set to 0 has been dealt with by the base grid and must not act a second time.
    if (key == 0)
        return;
    if (ApplyGridMarkKey(*this, enableMark_, key, shift))
        return;
    const bool editable = HasOption(goEditing) && !HasOption(goRowSelect);
    if (editable && (key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        const bool allowed = askCanEdit(efEditKey);
        // The key is used up even when editing is refused, so it does not go on to mean something
        // else.
        key = 0;
        if (allowed)
            ShowEditor(true);
    }
}

void TApolloGrid::KeyPress(QChar& key) {
    TDrawGrid::KeyPress(key);
    if (key.isNull())
        return;
    if (!HasOption(goEditing)) {
        // Incremental search: a character that finds nothing is dropped.
        QString copy = searchText_;
        // Backspace takes off the last character and the shorter text is searched for again; other
        // control characters are left to the caller.
        if (key == u'\b')
            copy.chop(1);
        else if (key.unicode() >= u' ')
            copy += key;
        else
            return;
        // SelectCell clears searchText_, so the text is built in a copy and stored only after the
        // search has moved the selection.
        if (FindText(copy, true, QString(), false))
            searchText_ = copy;
        key = QChar();
        return;
    }
    if (HasOption(goRowSelect) || !IsEditorOpeningChar(key) || editing_)
        return;
    // A character refused here is swallowed. CanEdit asks in general, and the second question
    // names typing as the occasion.
    if (!CanEdit(true) || !askCanEdit(efTyping)) {
        key = QChar();
        return;
    }
    ShowEditor(true);
    // ShowEditor may have failed to open, which leaves editing_ false; an editor left over from an
    // earlier edit must not take the character.
    if (auto* line = qobject_cast<vcl::MaskEdit*>(editor_.data()); line && editing_) {
        // The typed character replaces the text; in a date it replaces the first character only.
        TColumnInf* column = columnAt(editCol_);
        if (column && column->GetDataType() == TGridDataType::Date) {
            QString text = line->text();
            // Typing 3 over 01.02.2024 gives 31.02.2024, so the rest of the date need not be typed
            // again. The caret then stands after the first character.
            if (!text.isEmpty())
                text[0] = key;
            line->setValue(text);
        } else {
            line->setValue(QString(key));
        }
        line->setCursorPosition(1);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor_.data()); memo && editing_) {
        memo->setPlainText(QString(key));
        memo->moveCursor(QTextCursor::End);
    }
    key = QChar();
}

void TApolloGrid::mousePressEvent(QMouseEvent* event) {
    mouseDownAt_ = event->position().toPoint();
    int col = 0;
    int row = 0;
    // Only a click on the cell that is already current opens the editor; the first click on
    // another cell goes to the base grid, which selects it.
    if (event->button() == Qt::LeftButton && MouseToCell(mouseDownAt_, col, row) && col == Col() && row == Row() &&
        HasOption(goEditing) && !HasOption(goRowSelect) && !editing_ && CanEdit(true) && askCanEdit(efClick)) {
        ShowEditor(true);
        return;
    }
    TDrawGrid::mousePressEvent(event);
}

void TApolloGrid::mouseReleaseEvent(QMouseEvent* event) {
    TDrawGrid::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    // Released at another point, it was a drag, such as moving or sizing a column, and must not
    // count as a click.
    if (event->button() != Qt::LeftButton || at != mouseDownAt_)
        return;
    int col = 0;
    int row = 0;
    if (!MouseToCell(at, col, row))
        return;
    // A click on the corner inverts the marks of the whole table, one on an indicator changes that
    // row's mark, and one on a title sorts by that column if it can be sorted.
    if (col == 0 && row == 0) {
        InvertMarks();
    } else if (col == 0 && row >= 1) {
        const int k = row - TopRow();
        if (k >= 0 && k < int(rowBuffer_.size()))
            SetMark(rowBuffer_[size_t(k)], !IsMarked(rowBuffer_[size_t(k)]));
    } else if (row == 0 && columnAt(col)) {
        switchOrder(col);
    }
}

void TApolloGrid::focusInEvent(QFocusEvent* event) {
    // Looks like no change, but it makes the marks grow to the table's present record count.
    SetEnableMark(enableMark_);
    TDrawGrid::focusInEvent(event);
}
