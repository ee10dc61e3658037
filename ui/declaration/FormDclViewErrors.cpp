// The check-result panel of the declaration window: the check's summary text or its list of errors, each
// leading to its box or putting the correct value into it. The check reader opens the two tables and
// drives the panel; the panel deletes only the errors table (and its index) the reader opened, by the
// path it had when shown, and writes only through the document's correction.
#include "ui/declaration/FormDclView.h"

#include "core/data/Souz.h"
#include "core/ui/LimitMemo.h"
#include "core/ui/WarningWindow.h"
#include "model/declaration/DclMainInternal.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/StrHolder.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/win/PathResolver.h"
#include "platform/xbase/Sx.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QPainter>
#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks both that the table is open and that it has the column, because either may fail: the
// errors table comes from the check reader, and its columns are looked up by name.
bool errorsFieldExists(const TSouz* table, const QString& name) {
    return table->active() && table->findField(name) != nullptr;
}

// The file of a stored path as it exists here; empty when there is none.
QString existingErrorsFile(const QString& stored) {
    if (stored.isEmpty())
        return {};
    // The stored path goes through the resolver first, so the existence test and any later
    // deletion work on the path as this platform sees it rather than on the text kept with the
    // table.
    const QString real = QString::fromStdString(win::resolvePath(stored.toStdString()));
    return QFileInfo::exists(real) ? real : QString();
}

// The errors grid: each row painted by the rules of ErrorCellPaint from its record's KB and ERR_LEVEL.
class TErrorsGrid : public TApolloGrid {
  public:
    using TApolloGrid::TApolloGrid;

  protected:
    // Reads the cell's values by moving the table's own record pointer to the row's buffered
    // record and back again. The painting rules come from ErrorCellPaint; this method gathers
    // their inputs and carries out the result.
    void DrawDataCell(int col, int row, const QRect& rect, TGridDrawState state, QPainter& painter) override {
        // Index into the buffer of visible records, counted from the top row: with TopRow 4, grid
        // row 6 gives k = 2. A row above the top or past the buffer is left to the base class
        // below.
        const int k = row - TopRow();
        // Grid column 0 holds no data column, so grid column 1 is ColumnInfAt(0).
        TColumnInf* column = col >= 1 ? Columns().ColumnInfAt(col - 1) : nullptr;
        vcl::TableDataset* table = Table();
        if (!table || !table->active() || !column || k < 0 || k >= int(RowBuffer().size())) {
            TApolloGrid::DrawDataCell(col, row, rect, state, painter);
            return;
        }
        bool corrected = false;
        int level = 0;
        QString text;
        {
            // The sx_ calls work on the selected area, so the table's area is selected before its
            // record number is saved, and the previously selected area is remembered for the end.
            const int previous = sx_Select(table->workArea());
            const uint32_t back = sx_RecNo();
            sx_Go(RowBuffer()[size_t(k)]);
            if (table->findField(u"KB"_s))
                corrected = sx_GetLogical("KB");
            if (table->findField(u"ERR_LEVEL"_s))
                level = sx_GetInteger("ERR_LEVEL");
            text = column->GetValueText();
            // Order matters: the record is put back while the table's area is still selected.
            // Selecting the previous area first would move the record pointer of a different
            // table.
            sx_Go(back);
            sx_Select(previous);
        }
        // The tag of the table serves as the level from which rows are highlighted;
        // ShowCheckErrors sets tags on the fields, not on the table.
        const TErrorCellPaint p = ErrorCellPaint(state.Focused, state.Selected, corrected, vcl::tag(table), level,
                                                 column->ColumnName.compare(u"ERR_LEVEL"_s, Qt::CaseInsensitive) == 0);
        painter.save();
        painter.fillRect(rect, p.Brush);
        QFont f = font();
        f.setStrikeOut(p.StrikeOut);
        f.setBold(p.Bold);
        painter.setFont(f);
        painter.setPen(p.Font);
        painter.drawText(rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
        // The paint rules ask for a frame on selected rows and on the level column too, but it is
        // drawn only in the focused cell. The right and bottom edges are pulled in by one so the
        // line stays inside the cell.
        if (p.FocusRect && state.Focused) {
            painter.setPen(QPen(p.Pen, 1, Qt::DotLine));
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
        }
        painter.restore();
    }
};

}  // namespace

// Gives the window the grid as its base type, so the painting class can stay private to this unit.
// The parent passed in is the grid's Qt parent.
TApolloGrid* TFormDclView::makeErrorsGrid(QWidget* parent) {
    return new TErrorsGrid(parent);
}

// Later blocks override earlier ones, so their order is the priority: correction, focus and
// selection, level, level column. With levelFrom 2 and level 3, an unfocused, unselected row ends
// red on white; once corrected it ends dark green and struck out.
TErrorCellPaint ErrorCellPaint(bool focused, bool selected, bool corrected, int levelFrom, int level,
                               bool levelColumn) {
    TErrorCellPaint p;
    p.Brush = QColor(Qt::white);
    p.Font = QColor(Qt::black);
    p.Pen = QColor(Qt::black);
    if (!focused && corrected) {
        p.Font = QColor(Qt::darkGreen);
        p.StrikeOut = true;
    }
    p.Pen = QColor(Qt::white);
    // A row selected without focus keeps its white background unless it is corrected; a focused
    // one turns light gray either way.
    if (focused || selected) {
        if (focused)
            p.Brush = QColor(Qt::lightGray);
        if (corrected) {
            p.Brush = QColor(Qt::lightGray);
            p.StrikeOut = true;
        }
        p.Font = QColor(Qt::black);
        p.Pen = QColor(Qt::black);
        p.FocusRect = true;
    }
    // A levelFrom of zero or less switches the highlighting off. On a focused cell the text stays
    // black unless the row is corrected, since red would be set only without focus.
    if (levelFrom > 0 && level >= levelFrom) {
        if (!focused)
            p.Font = QColor(Qt::red);
        if (corrected) {
            p.Font = QColor(Qt::darkGreen);
            p.StrikeOut = true;
        }
        p.Pen = QColor(Qt::white);
    }
    // Replaces colours and weight whatever the row's state, but leaves StrikeOut alone, so a
    // corrected row is still struck out in this column.
    if (levelColumn) {
        p.Brush = QColor(0xF0, 0xF0, 0xF0);
        p.Font = QColor(Qt::black);
        p.Bold = true;
        p.Pen = QColor(Qt::black);
        p.FocusRect = true;
    }
    return p;
}

// A row needs a box name that does not begin with G07, and then a usable VERNO. An empty VERNO
// counts only if NAME says the box is not required or not filled in; the correction is then an
// empty value.
bool ErrorRowCorrectable(const QString& field, const QString& name, const QString& verno) {
    if (field.trimmed().isEmpty() || field.trimmed().left(3) == u"G07")
        return false;
    // Text that opens with '<' has nothing in front of the mark, so CorrectionText would return an
    // empty string and the box would be cleared by mistake. Text opening with '*' is refused
    // likewise.
    if (verno.startsWith(u'*') || verno.startsWith(u'<'))
        return false;
    if (!verno.isEmpty())
        return true;
    const QString upper = name.toUpper();
    return upper.contains(u"НЕ ТРЕБ"_s) || upper.contains(u"НЕ ЗАПОЛНЯЕТ"_s);
}

// Keeps what stands before the first '<' or the "*СМ" reference: "12<15" gives "12", and "40*см.
// гр. 1" gives "40". The search uses an upper-cased copy while the cut is made in the original, so
// letter case survives.
QString CorrectionText(const QString& verno) {
    QString value = verno;
    if (const qsizetype lt = value.indexOf(u'<'); lt >= 0)
        value.truncate(lt);
    if (const qsizetype see = value.toUpper().indexOf(u"*СМ"_s); see >= 0)
        value.truncate(see);
    return value;
}

// Numbers are read as floating point and truncated, and a closed table or an absent column reads
// as 0, so callers need no check of their own.
int TFormDclView::errorInt(const QString& field) const {
    return errorsFieldExists(szErrors, field) ? int(szErrors->FieldAsFloat(field)) : 0;
}

QString TFormDclView::errorText(const QString& field) const {
    return errorsFieldExists(szErrors, field) ? szErrors->FieldAsString(field) : QString();
}

// panelMode_ makes repeated calls harmless: showing a shown panel or hiding a hidden one does
// nothing. Code that needs the grid rebuilt while the panel is open clears panelMode_ first, as
// btnErr_MsgClick and btErrCloseClick do.
void TFormDclView::ShowCheckErrors(bool show) {
    if (!show) {
        if (panelMode_)
            hideErrorsPanel();
        return;
    }
    if (panelMode_)
        return;
    if (FindWarningForm()) {
        CloseWarning();
        if (isVisible())
            activateWindow();
    }
    pnlErrors->show();
    spltErrors->show();
    if (szErrors->active()) {
        // Kept for hideErrorsPanel, which deletes the file by this path after the table has been
        // closed.
        errorsTablePath_ = szErrors->filePath();
        // Every field is hidden first, so only those named in strErrorsFields become visible again
        // in the loop below.
        for (int i = 0; i < szErrors->fieldCount(); ++i)
            szErrors->field(i)->setVisible(false);
        grdErrors->Columns().Clear();
        int position = 0;
        for (const QString& line : strErrorsFields->Strings()) {
            // A line reads name|title|width|mask|tag. For "NAME|Ошибка|40||" the title is set and
            // the width is 40, while the empty mask and tag leave the defaults. Short lines are
            // padded to five parts so the indexes below stay valid.
            QStringList tokens = line.split(u'|');
            while (tokens.size() < 5)
                tokens.append(QString());
            vcl::Field* field = szErrors->findField(tokens[0].trimmed());
            if (!field)
                continue;
            const QString title = tokens[1];
            if (!title.trimmed().isEmpty())
                field->setDisplayLabel(title);
            bool ok = false;
            const int width = tokens[2].trimmed().toInt(&ok);
            if (ok && width > 0)
                field->setDisplayWidth(width);
            const int tag = tokens[4].trimmed().toInt(&ok);
            if (ok && tag > 0)
                field->setTag(tag);
            field->setVisible(true);
            // The position advances only for fields that were found, so a name missing from the
            // table leaves no gap in the column order.
            szErrors->moveField(field, position++);
            TColumnInf* column = grdErrors->Columns().AddColumn(field->fieldName(), field->displayLabel());
            column->DisplayWidth = uint16_t(field->displayWidth());
            if (!tokens[3].trimmed().isEmpty())
                column->EditMask = tokens[3];
        }
        meRezultTxt->hide();
        grdErrors->SetTable(szErrors);
        grdErrors->show();
        btnErr_Msg->show();
        btnErr_Msg->setChecked(false);
        // Disabling is counted, and both ShowCheckResult and hideErrorsPanel may have added to the
        // count, so it is released until the table notifies its controls again.
        while (szErrors->controlsDisabled())
            szErrors->enableControls();
        szErrors->refresh();
        grdErrors->RefreshView();
        grdErrors->update();
        btnVerno->hide();
        btnGoTo->hide();
        cbSynchronize->hide();
        grdErrors->setFocus();
    }
    // Set even when the errors table is closed: the panel can then show just the summary text, and
    // hiding it still works.
    panelMode_ = true;
}

// Closes the table before deleting its file and its index. A failed deletion is thrown to the
// caller, but the panel is put away first, so panelMode_ never stays set after an error.
void TFormDclView::hideErrorsPanel() {
    const auto finish = [this] {
        pnlErrors->hide();
        grdErrors->hide();
        meRezultTxt->hide();
        spltErrors->hide();
        btnErr_Msg->hide();
        szErr_Msg->close();
        focusAfterPanel();
        panelMode_ = false;
    };
    try {
        if (grdErrors->isVisibleTo(pnlErrors))
            szErrors->disableControls();
        if (szErrors->active()) {
            const QString stored = errorsTablePath_.isEmpty() ? szErrors->filePath() : errorsTablePath_;
            // The grid lets go of the table before it closes, so no repaint reads records from a
            // closed table.
            grdErrors->SetTable(nullptr);
            szErrors->close();
            errorsTablePath_.clear();
            const QString table = existingErrorsFile(stored);
            if (!table.isEmpty() && !QFile::remove(table))
                throw rtl::Exception(u"Не удалось удалить файл "_s + table);
            // The index shares the table's path up to the last dot: "ERR1.DBF" leads to
            // "ERR1.CDX". A missing index is no error, because existingErrorsFile returns an empty
            // path for it.
            const QString index = existingErrorsFile(stored.left(stored.lastIndexOf(u'.')) + u".CDX"_s);
            if (!index.isEmpty() && !QFile::remove(index))
                throw rtl::Exception(u"Не удалось удалить файл "_s + index);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

// Prefers an editor that is still open over the control beneath it, so the user returns to the
// text being typed.
void TFormDclView::focusAfterPanel() {
    if (editorVisible())
        FEditor->setFocus();
    else if (memoEditorVisible())
        FMemoEditor->setFocus();
    else if (QWidget* control = CurrentControl())
        RestoreFocus(control);
}

// Opens the panel in the usual way, then swaps the grid for the text. The errors table stays open
// with its controls disabled; ShowCheckErrors enables them when the list returns.
void TFormDclView::ShowCheckResult(const QString& text) {
    ShowCheckErrors(true);
    szErrors->disableControls();
    grdErrors->hide();
    cbSynchronize->hide();
    btnVerno->hide();
    btnGoTo->hide();
    meRezultTxt->setPlainText(text);
    meRezultTxt->show();
    meRezultTxt->setFocus();
    if (btnErr_Msg->isVisibleTo(pnlErrors))
        btnErr_Msg->setChecked(true);
}

void TFormDclView::srcErrorsDataChange() {
    if (!szErrors->active())
        return;
    // A VERNO of spaces is passed as empty, otherwise ErrorRowCorrectable would take the blanks
    // for a correct value and skip its test of NAME.
    const bool correctable =
        ErrorRowCorrectable(errorText(u"FIELD"_s), errorText(u"NAME"_s), errorText(u"VERNO"_s).trimmed().isEmpty()
                                                                               ? QString()
                                                                               : errorText(u"VERNO"_s));
    btnVerno->setEnabled(correctable);
    if (mnuVerno)
        mnuVerno->setEnabled(correctable);
    Synchronize();
}

// Follows the current error row to its box without leaving the grid. FAutoSaving blocks re-entry
// while the move runs, and goodsBusy tests the same flag, so goods cannot be inserted or deleted
// meanwhile.
void TFormDclView::Synchronize() {
    if (FAutoSaving)
        return;
    FAutoSaving = true;
    // Runs on each exit after this point, including the early return when synchronizing is off, so
    // the grid regains focus and the flag is released.
    struct Release {
        TFormDclView* form;
        ~Release() {
            form->grdErrors->setFocus();
            form->FAutoSaving = false;
        }
    } release{this};
    if (!pnlErrors->isVisible() || !cbSynchronize->isChecked() || !declaration_ || !szErrors->active())
        return;
    const QString inner = declaration_->MapCheckField(errorText(u"FIELD"_s).trimmed(), errorText(u"GRAFA"_s).trimmed());
    if (!inner.trimmed().isEmpty())
        declaration_->GoToField(false, inner, errorInt(u"TOVAR"_s), errorInt(u"NOBOROT"_s));
}

// Unlike Synchronize, passes true to GoToField and does not return the focus to the grid. An error
// whose field and column map to no box does nothing.
void TFormDclView::btnGoToClick() {
    if (!declaration_ || !szErrors->active())
        return;
    const QString inner = declaration_->MapCheckField(errorText(u"FIELD"_s).trimmed(), errorText(u"GRAFA"_s).trimmed());
    if (inner.trimmed().isEmpty())
        return;
    declaration_->GoToField(true, inner, errorInt(u"TOVAR"_s), errorInt(u"NOBOROT"_s));
    // A value label takes no focus itself: its editor is laid over it.
    if (auto* box = findChild<QWidget*>(u"dbe"_s + inner.trimmed()); box && box->isEnabled() && box->focusPolicy() == Qt::NoFocus)
        FocusBox(box);
}

void TFormDclView::btnVernoClick() {
    // Puts focus back in the grid however the method ends, so the user can go on through the list
    // from the keyboard.
    struct Focus {
        TApolloGrid* grid;
        ~Focus() { grid->setFocus(); }
    } focus{grdErrors};
    if (!declaration_ || !declaration_->CanCorrect() || !szErrors->active())
        return;
    const QString verno = errorText(u"VERNO"_s);
    if (verno.startsWith(u'*') || verno.startsWith(u'<'))
        return;
    const QString value = CorrectionText(verno);
    // The correction may move the errors table, so the record number is remembered and restored
    // before KB is written; otherwise another row could be marked as corrected.
    const uint32_t rec = szErrors->recNo();
    if (!declaration_->CorrectField(errorInt(u"TOVAR"_s), errorText(u"FIELD"_s).trimmed(),
                                    errorText(u"GRAFA"_s).trimmed(), errorInt(u"NOBOROT"_s), value))
        return;
    if (szErrors->recNo() != rec)
        szErrors->go(rec);
    // Any result but 1 means the record could not be opened for editing. The box keeps its
    // corrected value and the row merely stays unmarked.
    if (szErrors->EditWithRetry() != 1)
        return;
    if (vcl::Field* corrected = szErrors->findField(u"KB"_s))
        corrected->setAsBoolean(true);
    szErrors->post();
}

void TFormDclView::btnErr_MsgClick(bool down) {
    if (!down) {
        // Clearing the flag gets past the early return in ShowCheckErrors, which then rebuilds the
        // columns and shows the list in place of the message.
        panelMode_ = false;
        ShowCheckErrors(true);
        return;
    }
    bool shown = false;
    if (szErr_Msg->active() && grdErrors->isVisibleTo(pnlErrors)) {
        // Finds the message by the current row's MSG_ID. With no such record or an empty text the
        // grid stays, and the button is released below so it does not look pressed.
        if (szErr_Msg->seek(errorText(u"MSG_ID"_s))) {
            meRezultTxt->clear();
            const QString memo = szErr_Msg->FieldAsString(u"TEXT"_s);
            if (!memo.isEmpty()) {
                ShowCheckResult(memo);
                shown = true;
            }
        }
    }
    if (!shown)
        btnErr_Msg->setChecked(false);
}

// Closes in two steps: while a text covers an open errors table, the first press returns to the
// list; with the list showing, the press hides the panel and deletes the table's files.
void TFormDclView::btErrCloseClick() {
    if (szErrors->active() && !grdErrors->isVisibleTo(pnlErrors)) {
        panelMode_ = false;
        ShowCheckErrors(true);
        while (szErrors->controlsDisabled())
            szErrors->enableControls();
        return;
    }
    try {
        ShowCheckErrors(false);
    } catch (const std::exception&) {
        // The panel is hidden already; a file left behind is the next check's to overwrite.
    }
}
