/*
 * Shows a dataset in a grid whose columns are grouped in bands, and lets the user edit it in place
 * when the dataset is no table. Setters of bands and columns end in changed(), which rebuilds
 * shown_, the flat list of visible columns in screen order, and passes it to the view. Grid column
 * n stands for shown_[n - 1] and grid row n for record n, with column 0 and row 0 as fixed cells.
 * The data source's signals choose between the inherited table view and rows_, a text copy of each
 * record. Edits go from the editor through enter() into the dataset, and the rows are then read
 * again.
 */
#include "framework/gridviews/dxDBGrid.h"

#include "platform/vcl/CustomDataset.h"
#include "platform/vcl/ExceptionDialog.h"
#include "platform/widgets/GridLook.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace {

// Runs a dataset operation as a user's action: its error is shown, not raised into the event loop.
template <class F>
bool guarded(F&& f) {
    // Catches what derives from std::exception; anything else passes through. The false result
    // lets a caller such as SelectCell refuse the move that failed.
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        vcl::showExceptionDialog(&e);
        return false;
    }
}

bool editing(const vcl::CustomDataset& d) {
    return d.state() == vcl::DatasetState::Edit || d.state() == vcl::DatasetState::Insert;
}

// Walks the dataset from its first record and puts it back where it stood, its sources told nothing.
void walk(vcl::CustomDataset& d, const std::function<bool()>& visit) {
    // The place is kept as a sequence number, so visit must neither add nor delete records. A
    // dataset being edited must not be walked, since the first move would post it; lookUp, Choices
    // and reloadRows test editing() beforehand.
    const int keep = d.sequenceNo();
    d.disableControls();
    try {
        for (d.first(); !d.eof(); d.next())
            if (!visit())
                break;
        // Going back comes before the controls are enabled again, so that listeners find the
        // dataset on its old record. The same call ends a walk that visit stopped early.
        d.setSequenceNo(keep);
    } catch (...) {
        d.enableControls();
        throw;
    }
    d.enableControls();
}

// The value of take on the first record whose match reads as value; null for none.
QVariant lookUp(vcl::CustomDataset* d, const QString& match, const QString& value, const QString& take) {
    QVariant found;
    // A look-up dataset in the middle of an edit gives null and is not walked, because moving
    // would post the user's unfinished record. Its cells read as empty until a later reload.
    if (!d || !d->active() || editing(*d))
        return found;
    walk(*d, [&] {
        // Keys are compared as text, so a numeric 7 matches "7". With duplicates the first record
        // in the dataset's order wins, as returning false ends the walk.
        if (d->fieldValue(match).toString() != value)
            return true;
        found = d->fieldValue(take);
        return false;
    });
    return found;
}

}  // namespace

// ------------------------------------------------------------------------------------------- band

void TdxGridBand::SetCaption(const QString& caption) {
    caption_ = caption;
    grid_.changed();
}

// Hiding a band takes its columns out of shown_ but leaves their own Visible() as it was, so they
// come back unchanged with the band.
void TdxGridBand::SetVisible(bool visible) {
    visible_ = visible;
    grid_.changed();
}

int TdxGridBand::Index() const {
    return grid_.indexOf(this);
}

void TdxGridBand::SetIndex(int index) {
    grid_.moveBand(this, index);
}

// ----------------------------------------------------------------------------------------- column

TdxDBGridColumn::TdxDBGridColumn(TdxDBGrid& grid, const QString& fieldName)
    : grid_(grid), fieldName_(fieldName), caption_(fieldName) {}

void TdxDBGridColumn::SetCaption(const QString& caption) {
    caption_ = caption;
    grid_.changed();
}

void TdxDBGridColumn::SetWidth(int width) {
    // At least 1, so a zero or negative width cannot make a visible column vanish; hiding is
    // SetVisible's work.
    width_ = std::max(width, 1);
    grid_.changed();
}

void TdxDBGridColumn::SetVisible(bool visible) {
    visible_ = visible;
    grid_.changed();
}

int TdxDBGridColumn::BandIndex() const {
    // A column has no band once the last one is deleted; -1 then stands for none.
    return band_ ? band_->Index() : -1;
}

void TdxDBGridColumn::SetBandIndex(int index) {
    TdxGridBand* band = grid_.Bands(index);
    if (!band)
        throw std::out_of_range("no band " + std::to_string(index));
    // Only the band changes, not the place in the grid's column list. The position within the new
    // band therefore follows from where the column already stands among all columns.
    band_ = band;
    grid_.changed();
}

int TdxDBGridColumn::Index() const {
    return grid_.indexOf(this);
}

void TdxDBGridColumn::SetIndex(int index) {
    grid_.moveColumn(this, index);
}

// Counts the columns of the same band that stand earlier in the grid's list, hidden ones included.
// With a and c in one band and b in another, in the order a, b, c, column c answers 1 although its
// Index() is 2.
int TdxDBGridColumn::ColIndex() const {
    int position = 0;
    for (int i = 0; i < grid_.ColumnCount(); ++i) {
        const TdxDBGridColumn* c = grid_.Columns(i);
        if (c == this)
            return position;
        if (c->band_ == band_)
            ++position;
    }
    return -1;
}

void TdxDBGridColumn::SetColIndex(int index) {
    // The column takes the place of the band's column now at that position (the end past the last).
    std::vector<TdxDBGridColumn*> band;
    // The column itself is left out, so index counts places among its band-mates as they stand
    // once it is lifted out.
    for (int i = 0; i < grid_.ColumnCount(); ++i) {
        if (grid_.Columns(i)->band_ == band_ && grid_.Columns(i) != this)
            band.push_back(grid_.Columns(i));
    }
    // Alone in its band, the column is at position 0 whatever is asked for.
    if (band.empty())
        return;
    if (index < 0)
        index = 0;
    if (index >= int(band.size())) {
        // Past the end means directly behind the last band-mate. If the column stood before it,
        // lifting the column out shifts that mate one place down, so the mate's old index is
        // already the place behind it.
        const int after = band.back()->Index();
        grid_.moveColumn(this, Index() < after ? after : after + 1);
        return;
    }
    // In the order a, x, b, c with x in another band, a.SetColIndex(1) finds c at 3. As a stands
    // before it, the target is 2: without a the list is x, b, c, and inserting at 2 gives x, b, a,
    // c.
    const int before = band[size_t(index)]->Index();
    grid_.moveColumn(this, Index() < before ? before - 1 : before);
}

// Null while the dataset is closed, when it is no table or when it lacks the field, so callers
// must test the result.
vcl::Field* TdxDBGridColumn::Field() const {
    vcl::TableDataset* d = grid_.DataSet();
    return d && d->active() ? d->findField(fieldName_) : nullptr;
}

void TdxDBGridColumn::SetKind(TdxColumnKind kind) {
    kind_ = kind;
    grid_.changed();
}

void TdxDBGridColumn::SetLookup(vcl::CustomDataset* dataset, const QString& keyField,
                                const QString& resultField) {
    // The dataset is not owned; the QPointer turns null if it is destroyed, and the cells then
    // read as empty. No signal of it is connected here, so a changed name appears only when the
    // grid's rows are read again.
    lookup_ = dataset;
    lookupKey_ = keyField;
    lookupResult_ = resultField;
    kind_ = TdxColumnKind::LookUp;
    grid_.changed();
}

QStringList TdxDBGridColumn::Choices() const {
    if (kind_ == TdxColumnKind::PickList)
        return pickList_;
    QStringList names;
    // Names come in dataset order with duplicates kept. While that dataset is being edited the
    // list is empty, since walking it would post the edit.
    if (kind_ == TdxColumnKind::LookUp && lookup_ && lookup_->active() && !editing(*lookup_))
        walk(*lookup_, [&] {
            names << lookup_->fieldValue(lookupResult_).toString();
            return true;
        });
    return names;
}

// Reads the record the dataset stands on now, so the caller has to position it first, as
// reloadRows does with walk. A closed dataset, its end or an unknown field gives an empty text.
QString TdxDBGridColumn::shownText() const {
    vcl::CustomDataset* d = grid_.CustomDataSet();
    if (!d || !d->active() || d->eof() || !d->hasField(fieldName_))
        return {};
    const QVariant value = d->fieldValue(fieldName_);
    switch (kind_) {
        case TdxColumnKind::CheckBox:
            // A null value shows as "0", the same as false.
            return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case TdxColumnKind::LookUp:
            return lookUp(lookup_, lookupKey_, value.toString(), lookupResult_).toString();
        default:
            return value.toString();
    }
}

// The reverse of shownText: for a look-up showing "Oak" for key 7, the text "Oak" gives 7 back. A
// name that is not found gives null, which blanks the field; if two records share the name, the
// first one's key is taken.
QVariant TdxDBGridColumn::enteredValue(const QString& text) const {
    switch (kind_) {
        case TdxColumnKind::CheckBox:
            return text == QStringLiteral("1");
        case TdxColumnKind::LookUp:
            return lookUp(lookup_, lookupResult_, text, lookupKey_);
        default:
            // An emptied cell blanks the field, whatever its type.
            return text.isEmpty() ? QVariant() : QVariant(text);
    }
}

// ------------------------------------------------------------------------------------------- view

TdxGridView::TdxGridView(TdxDBGrid& owner) : TApolloGrid(&owner), owner_(owner) {
    setObjectName(QStringLiteral("View"));
    SetOptions(Options() | goColSizing);
}

void TdxGridView::ColumnSized() {
    TApolloGrid::ColumnSized();
    // The inherited handling runs first, then the widths are copied back into the columns;
    // otherwise the next layoutColumns would restore the old ones.
    owner_.columnSizedInView();
}

TdxGridView::~TdxGridView() {
    // The editor, a child, goes with the view and writes nothing.
    records_ = nullptr;
}

bool TdxGridView::SelectCell(int col, int row) {
    if (!TApolloGrid::SelectCell(col, row))
        return false;
    // The open editor is closed before the dataset moves, because enter() writes to the current
    // record. Done the other way round, the text would land in the row being entered.
    if (showsRecords()) {
        if (editor_)
            closeEditor(true);
        vcl::CustomDataset& d = *records_;
        // The comparison with sequenceNo() matters when reloadRows sets the grid row to the
        // dataset's own place: no move is made then, so an edit in progress is not posted.
        if (d.active() && row >= 1 && row <= int(rows_.size()) && row != d.sequenceNo() &&
            !guarded([&] { d.setSequenceNo(row); }))
            return false;  // the record left behind did not post: the grid stays on it
    }
    // Col() still holds the old column here, so listeners of focusedColumnChanged should use the
    // column passed to them and not ask FocusedColumn().
    if (col != Col())
        owner_.cellSelected(col);
    return true;
}

// ---------------------------------------------------------------------- records through the face

void TdxGridView::showRecords(vcl::CustomDataset* dataset) {
    // The editor goes first and without its text, which belongs to the dataset being left. Null
    // empties rows_ and leaves drawing and input to the inherited table grid.
    if (editor_)
        closeEditor(false);
    records_ = dataset;
    rows_.clear();
    reloadRows();
}

void TdxGridView::reloadRows() {
    // Walking the dataset or setting the grid row can raise events that lead back here; loading_
    // makes such a nested call return at once.
    if (!showsRecords() || loading_)
        return;
    loading_ = true;
    vcl::CustomDataset& d = *records_;
    const auto& shown = owner_.shown_;
    const auto readRow = [&] {
        QStringList texts;
        for (const TdxDBGridColumn* c : shown)
            texts << c->shownText();
        return texts;
    };
    try {
        if (!d.active()) {
            rows_.clear();
        } else if (editing(d)) {
            // During an edit only the current row is read, because visiting the others would post
            // it. The remaining rows keep their earlier texts, and rows added by the resize stay
            // blank until the next full read.
            rows_.resize(size_t(std::max(d.sequenceCount(), 0)));
            if (const int place = d.sequenceNo(); place >= 1 && place <= int(rows_.size()))
                rows_[size_t(place - 1)] = readRow();
        } else {
            rows_.clear();
            walk(d, [&] {
                rows_.push_back(readRow());
                return true;
            });
        }
    } catch (const std::exception& e) {
        // The flag has to be cleared on this path too; left set, it would make every later reload
        // return at the top.
        loading_ = false;
        vcl::showExceptionDialog(&e);
        return;
    }
    // One fixed title row plus at least one data row, even with no records: 0 records give 2 grid
    // rows, 5 give 6. Code using Row() must therefore still check it against rows_.size().
    SetRowCount(std::max(int(rows_.size()), 1) + 1);
    if (d.active() && d.sequenceNo() >= 1)
        SetRow(d.sequenceNo());
    loading_ = false;
    update();
}

TdxDBGridColumn* TdxGridView::columnAt(int col) const {
    // Grid column 0 is the indicator, so column 1 is shown_[0]. Null for the indicator and beyond
    // the last shown column.
    const int k = col - 1;
    return k >= 0 && k < int(owner_.shown_.size()) ? owner_.shown_[size_t(k)] : nullptr;
}

void TdxGridView::DrawCell(int col, int row, const QRect& rect, TGridDrawState state, QPainter& painter) {
    if (!showsRecords()) {
        TApolloGrid::DrawCell(col, row, rect, state, painter);
        return;
    }
    const TdxDBGridColumn* column = columnAt(col);
    if (row == 0 || col == 0) {
        painter.fillRect(rect, palette().color(QPalette::Button));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::ButtonText));
        if (row == 0 && column)
            DrawWrappedCellText(painter, rect, column->Caption(), Qt::AlignHCenter);
        else if (col == 0 && row == Row() && row <= int(rows_.size()))
            painter.drawText(rect, Qt::AlignCenter,
                             editing(*records_) ? QStringLiteral("*") : QStringLiteral("►"));
        return;
    }
    const int k = row - 1;
    // Covers the blank data row of an empty dataset, which has no entry in rows_.
    if (!column || k >= int(rows_.size())) {
        painter.fillRect(rect, palette().color(QPalette::Base));
        return;
    }
    // value() yields an empty text for a missing index, so a row that the resize in reloadRows
    // added unread is drawn blank.
    const QString text = rows_[size_t(k)].value(col - 1);
    QColor background = palette().color(state.Selected ? QPalette::Highlight : QPalette::Base);
    QColor textColour = palette().color(state.Selected ? QPalette::HighlightedText : QPalette::Text);
    CustomCellColors(col, row, state, background, textColour);
    painter.fillRect(rect, background);
    if (column->Kind() == TdxColumnKind::CheckBox) {
        QStyleOptionButton box;
        // The box is 13 pixels square, the centre pixel with six on either side: a centre at (50,
        // 10) puts its corner at (44, 4).
        box.rect = QRect(rect.center() - QPoint(6, 6), QSize(13, 13));
        box.state =
            QStyle::State_Enabled | (text == QStringLiteral("1") ? QStyle::State_On : QStyle::State_Off);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, this);
        return;
    }
    painter.setPen(textColour);
    DrawWrappedCellText(painter, rect, text, Qt::AlignLeft);
}

void TdxGridView::CustomCellColors(int col, int row, TGridDrawState state, QColor& background, QColor& text) {
    // The callback gets the row counted from 0 without the fixed rows. The colours are passed by
    // reference with the defaults already in them, so a callback that changes nothing leaves the
    // usual look.
    if (owner_.OnCustomDrawCell)
        owner_.OnCustomDrawCell(columnAt(col), row - FixedRows(), row == Row(), state.Selected && col == Col(),
                                background, text);
}

// Besides the permission, this guarantees a column under the cursor and a valid rows_[Row() - 1].
// openEditor, toggleCheck and the mouse and key handlers rely on that without testing again.
bool TdxGridView::canEdit() const {
    return showsRecords() && records_->active() && HasOption(goEditing) && !HasOption(goRowSelect) &&
           columnAt(Col()) && Row() >= 1 && Row() <= int(rows_.size());
}

bool TdxGridView::openEditor(const QString& typed) {
    if (!canEdit())
        return false;
    if (editor_)
        closeEditor(true);
    TdxDBGridColumn* column = columnAt(Col());
    // A check box has no editor; the false result tells KeyDown and KeyPress that the key was not
    // used.
    if (column->Kind() == TdxColumnKind::CheckBox)
        return false;
    const QString text = rows_[size_t(Row() - 1)].value(Col() - 1);
    QWidget* editor = nullptr;
    if (column->Kind() == TdxColumnKind::Text) {
        auto* line = new QLineEdit(this);
        line->setText(typed.isEmpty() ? text : typed);
        editor = line;
    } else {
        auto* box = new QComboBox(this);
        // A pick list proposes texts and takes any other; a look-up takes only names of its dataset.
        box->setEditable(column->Kind() == TdxColumnKind::PickList);
        box->addItems(column->Choices());
        // A text that is not in the list gives -1, so nothing is selected. For a pick list the
        // line below puts the text into the edit field all the same.
        box->setCurrentIndex(box->findText(text));
        if (box->isEditable())
            box->setEditText(typed.isEmpty() ? text : typed);
        connect(box, &QComboBox::activated, this, [this] { closeEditor(true); });
        editor = box;
    }
    editor->setObjectName(QStringLiteral("InplaceEditor"));
    editor->installEventFilter(this);
    // In an editable box the keyboard focus lies in the inner line edit, so Return, Escape and
    // loss of focus are seen only if that is watched as well.
    if (auto* box = qobject_cast<QComboBox*>(editor); box && box->lineEdit())
        box->lineEdit()->installEventFilter(this);
    editor->setGeometry(CellRect(Col(), Row()));
    editor->show();
    editor->setFocus();
    editor_ = editor;
    // The column is remembered because closeEditor enters the text there, whatever Col() says by
    // then.
    editorCol_ = Col();
    return true;
}

void TdxGridView::closeEditor(bool accept) {
    // closing_ stays set until enter() has finished, so an event raised by the dataset or an error
    // dialog cannot begin a second close.
    if (!editor_ || closing_)
        return;
    closing_ = true;
    QString text;
    if (auto* line = qobject_cast<QLineEdit*>(editor_.data()))
        text = line->text();
    else if (auto* box = qobject_cast<QComboBox*>(editor_.data()))
        text = box->currentText();
    QWidget* editor = editor_;
    // Cleared before the widget is hidden: hiding can send a focus-out, and eventFilter must then
    // find no editor to close.
    editor_ = nullptr;
    // Focus that left for another control stays there.
    const bool focused = editor->isAncestorOf(QApplication::focusWidget()) || editor->hasFocus();
    editor->hide();
    // Deletion is deferred because this can run inside the editor's own event or its activated
    // signal.
    editor->deleteLater();
    if (focused)
        setFocus();
    if (accept && showsRecords())
        enter(editorCol_, text);
    closing_ = false;
}

// Writes to the record the dataset stands on and does not post; the record is posted when the
// dataset moves on. An edit or insert already under way is continued.
bool TdxGridView::enter(int col, const QString& text) {
    TdxDBGridColumn* column = columnAt(col);
    if (!column || !showsRecords())
        return false;
    vcl::CustomDataset& d = *records_;
    const bool ok = guarded([&] {
        // Converted before edit() is called, so an error in the look-up leaves the dataset in
        // browse state.
        const QVariant value = column->enteredValue(text);
        if (d.state() == vcl::DatasetState::Browse)
            d.edit();
        d.setFieldValue(column->FieldName(), value);
    });
    // A value set tells no data source: the row is read again here.
    reloadRows();
    return ok;
}

void TdxGridView::toggleCheck() {
    // Goes through the shown text: "1" is entered as "0" and anything else as "1", and
    // enteredValue makes the Boolean from it.
    if (canEdit() && columnAt(Col())->Kind() == TdxColumnKind::CheckBox)
        enter(Col(), rows_[size_t(Row() - 1)].value(Col() - 1) == QStringLiteral("1") ? QStringLiteral("0")
                                                                                      : QStringLiteral("1"));
}

void TdxGridView::KeyDown(int& key, Qt::KeyboardModifiers shift) {
    if (!showsRecords()) {
        TApolloGrid::KeyDown(key, shift);
        return;
    }
    // Over records TApolloGrid's own key handling is passed by and only the basic grid's movement
    // is used. Setting key to 0 marks it as consumed.
    TDrawGrid::KeyDown(key, shift);
    if (key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (openEditor())
            key = 0;
    } else if (key == Qt::Key_Space && canEdit() && columnAt(Col())->Kind() == TdxColumnKind::CheckBox) {
        toggleCheck();
        key = 0;
    }
}

void TdxGridView::KeyPress(QChar& key) {
    if (!showsRecords()) {
        TApolloGrid::KeyPress(key);
        return;
    }
    TDrawGrid::KeyPress(key);
    // Control characters such as Tab or Backspace lie below the space and open nothing. A
    // printable character becomes the editor's starting text in place of the cell's, and is
    // consumed so that it is not handled twice.
    if (!key.isNull() && key.unicode() >= u' ' && openEditor(QString(key)))
        key = QChar();
}

void TdxGridView::mousePressEvent(QMouseEvent* event) {
    if (!showsRecords()) {
        TApolloGrid::mousePressEvent(event);
        return;
    }
    int col = 0;
    int row = 0;
    // Only a click on the cell that already has the focus edits or toggles; the first click on
    // another cell just moves there.
    if (event->button() == Qt::LeftButton && MouseToCell(event->position().toPoint(), col, row) &&
        col == Col() && row == Row() && canEdit()) {
        if (columnAt(col)->Kind() == TdxColumnKind::CheckBox)
            toggleCheck();
        else
            openEditor();
        return;
    }
    TDrawGrid::mousePressEvent(event);
}

void TdxGridView::mouseReleaseEvent(QMouseEvent* event) {
    // Release goes to the same base class as the press did, so TApolloGrid never sees half of a
    // click.
    if (showsRecords())
        TDrawGrid::mouseReleaseEvent(event);
    else
        TApolloGrid::mouseReleaseEvent(event);
}

bool TdxGridView::eventFilter(QObject* watched, QEvent* event) {
    const bool ours =
        editor_ && (watched == editor_ || editor_->isAncestorOf(qobject_cast<QWidget*>(watched)));
    if (ours && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            // Return enters the text and Escape drops it. The event is consumed, as the editor is
            // already hidden and due for deletion.
            closeEditor(key != Qt::Key_Escape);
            return true;
        }
    }
    // Leaving the cell's editor for another control enters its text; its own list popping up does not.
    if (ours && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // Focus moving between the combo box and its own line edit stays inside the editor and
        // closes nothing. No focused widget at all, as when the window is deactivated, counts as
        // leaving, and the text is entered.
        QWidget* to = QApplication::focusWidget();
        if (!to || !editor_->isAncestorOf(to))
            closeEditor(true);
    }
    return TApolloGrid::eventFilter(watched, event);
}

// ----------------------------------------------------------------------------------------- header

class TdxDBGrid::Header : public QWidget {
  public:
    explicit Header(TdxDBGrid& grid) : QWidget(&grid), grid_(grid) {
        setObjectName(QStringLiteral("BandHeader"));
        setFixedHeight(QFontMetrics(font()).height() + 6);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        const auto& shown = grid_.shown_;
        const TdxGridView& view = *grid_.view_;
        size_t i = 0;
        while (i < shown.size()) {
            const TdxGridBand* band = shown[i]->Band();
            size_t end = i;
            // For bands P, P, Q the first run ends at 1 and spans grid columns 1 to 2, and the
            // next starts at index 2. layoutColumns groups shown_ by band, so a band makes a
            // single run.
            while (end + 1 < shown.size() && shown[end + 1]->Band() == band)
                ++end;
            const int left = view.CellRect(int(i) + 1, 0).left();
            const int right = view.CellRect(int(end) + 1, 0).right();
            const QRect cell(left, 0, right - left + 1, height() - 1);
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(cell);
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(cell, Qt::AlignCenter, band ? band->Caption() : QString());
            i = end + 1;
        }
    }

  private:
    TdxDBGrid& grid_;
};

// ------------------------------------------------------------------------------------------- grid

TdxDBGrid::TdxDBGrid(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    header_ = new Header(*this);
    view_ = new TdxGridView(*this);
    layout->addWidget(header_);
    layout->addWidget(view_, 1);
    header_->setVisible(false);
    bands_.push_back(std::make_unique<TdxGridBand>(*this));
}

TdxDBGrid::~TdxDBGrid() {
    // The view is a child widget and is destroyed only after this object's members, columns
    // included. Detaching it here closes the editor unsaved and leaves it no rows to draw from
    // them.
    view_->showRecords(nullptr);
    view_->SetTable(nullptr);
}

vcl::TableDataset* TdxDBGrid::DataSet() const {
    return source_ ? source_->dataset() : nullptr;
}

vcl::CustomDataset* TdxDBGrid::CustomDataSet() const {
    return source_ ? source_->customDataset() : nullptr;
}

void TdxDBGrid::SetDataSource(vcl::DataSource* source) {
    // Dropping the old connections first also keeps a source that is set twice from being
    // connected twice.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &vcl::DataSource::stateChanged, this, &TdxDBGrid::datasetStateChanged);
        connect(source_, &vcl::DataSource::dataChanged, this, &TdxDBGrid::datasetChanged);
    }
    datasetStateChanged();
}

void TdxDBGrid::datasetStateChanged() {
    vcl::CustomDataset* d = CustomDataSet();
    const bool active = d && d->active();
    // Editing states come and go while the dataset stays open: only opening and closing change the table
    // view; the rows read through the face show the edited row's state.
    if (active == bool(shownDataset_) && shownDataset_ == d) {
        view_->reloadRows();
        return;
    }
    shownDataset_ = active ? d : nullptr;
    vcl::TableDataset* table = active ? DataSet() : nullptr;
    view_->SetTable(table);
    // At most one of the two displays is fed: a table goes to the inherited view, another dataset
    // to the record rows, and a closed one to neither.
    view_->showRecords(active && !table ? d : nullptr);
    // Existing columns, from a saved view for instance, are kept when a dataset opens; those it
    // has no field for show empty record cells.
    if (active && columns_.empty())
        CreateDefaultColumns();
    changed();
    if (table)
        view_->SetScope(QString());
}

void TdxDBGrid::datasetChanged() {
    // The table view follows the table itself as it paints.
    view_->reloadRows();
}

TdxGridBand* TdxDBGrid::Bands(int index) const {
    return index >= 0 && index < BandCount() ? bands_[size_t(index)].get() : nullptr;
}

TdxGridBand* TdxDBGrid::AddBand() {
    bands_.push_back(std::make_unique<TdxGridBand>(*this));
    changed();
    return bands_.back().get();
}

void TdxDBGrid::DeleteBand(TdxGridBand* band) {
    const int index = indexOf(band);
    if (index < 0)
        return;
    // Holds the band until the function returns, so the pointer stays valid while its columns are
    // reassigned and layoutChanged is emitted.
    auto owned = std::move(bands_[size_t(index)]);
    bands_.erase(bands_.begin() + index);
    // With no band left the columns get null, and layoutColumns, which goes band by band, does not
    // show them.
    TdxGridBand* heir = bands_.empty() ? nullptr : bands_.front().get();
    for (const auto& c : columns_) {
        if (c->band_ == band)
            c->band_ = heir;
    }
    changed();
}

void TdxDBGrid::SetShowBands(bool show) {
    showBands_ = show;
    changed();
}

TdxDBGridColumn* TdxDBGrid::Columns(int index) const {
    return index >= 0 && index < ColumnCount() ? columns_[size_t(index)].get() : nullptr;
}

TdxDBGridColumn* TdxDBGrid::ColumnByFieldName(const QString& fieldName) const {
    for (const auto& c : columns_) {
        if (c->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c.get();
    }
    return nullptr;
}

TdxDBGridColumn* TdxDBGrid::CreateColumn(const QString& fieldName) {
    // A column without a band would never be shown, so one is made if all were deleted.
    if (bands_.empty())
        bands_.push_back(std::make_unique<TdxGridBand>(*this));
    auto column = std::make_unique<TdxDBGridColumn>(*this, fieldName);
    column->band_ = bands_.front().get();
    columns_.push_back(std::move(column));
    changed();
    return columns_.back().get();
}

void TdxDBGrid::DestroyColumns() {
    columns_.clear();
    changed();
}

void TdxDBGrid::CreateDefaultColumns() {
    vcl::CustomDataset* face = CustomDataSet();
    if (!face || !face->active())
        return;
    // Each column made or changed below would otherwise cause a layout of its own. Columns are
    // appended, so a caller wanting a fresh set calls DestroyColumns first.
    BeginUpdate();
    const QFontMetrics metrics(view_->font());
    vcl::TableDataset* d = DataSet();
    if (!d) {
        // No field objects: the names are the captions.
        for (const QString& name : face->fieldNames()) {
            TdxDBGridColumn* c = CreateColumn(name);
            c->SetWidth(metrics.averageCharWidth() * std::clamp(int(name.size()), 4, 40) + 8);
        }
        EndUpdate();
        return;
    }
    for (int i = 0; i < d->fieldCount(); ++i) {
        const vcl::Field* f = d->field(i);
        TdxDBGridColumn* c = CreateColumn(f->fieldName());
        c->SetCaption(f->displayLabel());
        // The wider of field and label counts, held between 4 and 40 characters. Display width 10
        // with the label "Name" and 7-pixel characters gives 10 * 7 + 8 = 78 pixels.
        const int chars = std::clamp(std::max(f->displayWidth(), int(f->displayLabel().size())), 4, 40);
        c->SetWidth(metrics.averageCharWidth() * chars + 8);
    }
    EndUpdate();
}

int TdxDBGrid::indexOf(const TdxGridBand* band) const {
    for (size_t i = 0; i < bands_.size(); ++i) {
        if (bands_[i].get() == band)
            return int(i);
    }
    return -1;
}

int TdxDBGrid::indexOf(const TdxDBGridColumn* column) const {
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].get() == column)
            return int(i);
    }
    return -1;
}

void TdxDBGrid::moveColumn(TdxDBGridColumn* column, int index) {
    const int from = indexOf(column);
    if (from < 0)
        return;
    // The index is the place after the column has been taken out. The list is then one shorter, so
    // the highest value, ColumnCount() - 1, inserts at its end.
    const int to = std::clamp(index, 0, ColumnCount() - 1);
    auto owned = std::move(columns_[size_t(from)]);
    columns_.erase(columns_.begin() + from);
    columns_.insert(columns_.begin() + to, std::move(owned));
    changed();
}

void TdxDBGrid::moveBand(TdxGridBand* band, int index) {
    const int from = indexOf(band);
    if (from < 0)
        return;
    const int to = std::clamp(index, 0, BandCount() - 1);
    auto owned = std::move(bands_[size_t(from)]);
    bands_.erase(bands_.begin() + from);
    bands_.insert(bands_.begin() + to, std::move(owned));
    changed();
}

void TdxDBGrid::BeginUpdate() {
    ++updating_;
}

void TdxDBGrid::EndUpdate() {
    // Pairs may be nested: only the outermost one lays out, and only if something changed in
    // between. An EndUpdate without its BeginUpdate does nothing.
    if (updating_ > 0 && --updating_ == 0 && pending_)
        changed();
}

// Every change of bands or columns has to end here. Between BeginUpdate and EndUpdate it is only
// noted, and shown_ keeps its previous contents until then.
void TdxDBGrid::changed() {
    if (updating_ > 0) {
        pending_ = true;
        return;
    }
    pending_ = false;
    layoutColumns();
    emit layoutChanged();
}

void TdxDBGrid::layoutColumns() {
    // Taken before shown_ is rebuilt, since the focus is known only as a position in it. The
    // pointer may be a column that DestroyColumns has just deleted, so it may be compared but not
    // read.
    TdxDBGridColumn* focused = FocusedColumn();
    shown_.clear();
    // Bands decide first, column order second: with bands P, Q and columns a in P, b in Q, c in P,
    // the screen order is a, c, b.
    for (const auto& band : bands_) {
        if (!band->Visible())
            continue;
        for (const auto& c : columns_) {
            if (c->band_ == band.get() && c->Visible())
                shown_.push_back(c.get());
        }
    }
    TColumnsInf& inf = view_->Columns();
    inf.Clear();
    for (size_t i = 0; i < shown_.size(); ++i) {
        inf.AddColumn(shown_[i]->FieldName(), shown_[i]->Caption());
        view_->SetColWidth(int(i) + 1, shown_[i]->Width());
    }
    header_->setVisible(showBands_);
    header_->update();
    view_->reloadRows();
    view_->update();
    // The focus follows the column to its new position. If it is no longer shown, the call does
    // nothing and the grid keeps its column number.
    if (focused)
        SetFocusedColumn(focused);
}

void TdxDBGrid::columnSizedInView() {
    for (size_t i = 0; i < shown_.size(); ++i)
        shown_[i]->width_ = view_->ColWidth(int(i) + 1);
    header_->update();
}

void TdxDBGrid::cellSelected(int col) {
    const int k = col - 1;
    emit focusedColumnChanged(k >= 0 && k < int(shown_.size()) ? shown_[size_t(k)] : nullptr);
}

TdxDBGridColumn* TdxDBGrid::FocusedColumn() const {
    const int k = view_->Col() - 1;
    return k >= 0 && k < int(shown_.size()) ? shown_[size_t(k)] : nullptr;
}

void TdxDBGrid::SetFocusedColumn(TdxDBGridColumn* column) {
    const auto it = std::find(shown_.begin(), shown_.end(), column);
    // A hidden or null column is ignored. The signal below is sent only for an actual move, so
    // focusing the same column again is silent.
    if (it == shown_.end())
        return;
    const int col = int(it - shown_.begin()) + 1;
    if (col != view_->Col()) {
        view_->SetCol(col);
        emit focusedColumnChanged(column);
    }
}

bool TdxDBGrid::SetFocusedField(const QString& fieldName) {
    TdxDBGridColumn* column = ColumnByFieldName(fieldName);
    if (!column || std::find(shown_.begin(), shown_.end(), column) == shown_.end())
        return false;
    SetFocusedColumn(column);
    return true;
}

QList<vcl::Bookmark> TdxDBGrid::SelectedBookmarks() const {
    QList<vcl::Bookmark> marks;
    vcl::TableDataset* d = DataSet();
    if (!d || !d->active() || !view_->EnableMark())
        return marks;
    // Record numbers start at 1. The marks come in that order, which can differ from the order on
    // screen when an index is active.
    for (uint32_t rec = 1; rec <= d->recordCount(); ++rec) {
        if (view_->IsMarked(rec))
            marks.append(vcl::Bookmark{rec});
    }
    return marks;
}

void TdxDBGrid::RefreshData() {
    if (DataSet() && DataSet()->active())
        view_->RefreshView();
    else
        view_->reloadRows();
}

int TdxDBGrid::RecordRowCount() const {
    return view_->showsRecords() ? int(view_->rows_.size()) : 0;
}

QString TdxDBGrid::CellText(int row, int col) const {
    if (!view_->showsRecords() || row < 0 || row >= int(view_->rows_.size()))
        return {};
    return view_->rows_[size_t(row)].value(col);
}

void TdxDBGrid::SetCellText(int row, int col, const QString& text) {
    if (!view_->showsRecords() || row < 0 || row >= int(view_->rows_.size()) || col < 0 ||
        col >= int(shown_.size()))
        return;
    view_->FocusCell(col + 1, row + 1);
    // The move can be refused, for instance when the record being left does not post. Without this
    // test the text would be written into the record still current.
    if (view_->Row() == row + 1 && view_->Col() == col + 1)
        view_->enter(col + 1, text);
}

bool TdxDBGrid::ShowEditor() {
    return view_->openEditor();
}

QWidget* TdxDBGrid::InplaceEditor() const {
    return view_->editor_;
}
