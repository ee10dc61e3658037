/*
 * Places one shared combo edit over a table cell and carries its text back into the row. Open
 * records the cell before showing the editor; Enter and Exit run from the focus handlers installed
 * there and work on that recorded cell. A column of -1 means no cell, which turns the button and
 * Exit into no-ops.
 */
#include "model/tree/TableButtonEditor.h"

#include "model/tree/DocShowFormLink.h"
#include "model/tree/GraphTable.h"
#include "model/tree/RowObject.h"
#include "platform/vcl/ComboEdit.h"
#include "platform/widgets/DrawGrid.h"

#include <QFontMetrics>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

TTableButtonEditor::~TTableButtonEditor() {
    // The window that owns the editor may have destroyed it already, which leaves the QPointer
    // null.
    if (!editor_)
        return;
    // Losing the focus as it goes must not reach the table.
    editor_->OnEnter = nullptr;
    editor_->OnExit = nullptr;
    editor_->OnButton = nullptr;
    delete editor_.data();
}

vcl::ComboEdit* TTableButtonEditor::Editor() const {
    return editor_.data();
}

vcl::ComboEdit* TTableButtonEditor::EditorOn(int column) const {
    return column == column_ ? editor_.data() : nullptr;
}

void TTableButtonEditor::PutChosen(const QString& code) {
    if (!editor_ || code.isEmpty())
        return;
    editor_->SetText(code);
    // Exit copies the text into the cell only when the editor counts as modified.
    editor_->MarkModified();
}

vcl::ComboEdit* TTableButtonEditor::Open(int column, int row, const QString& mask, const QString& text) {
    if (!editor_) {
        auto* window = dynamic_cast<QWidget*>(DocShowFormOf(table_->GetForm()));
        if (!window)
            return nullptr;
        editor_ = new vcl::ComboEdit(window);
        editor_->setFont(window->font());
        editor_->setFrameStyle(QFrame::Panel | QFrame::Raised);
        editor_->OnButton = [this] {
            if (column_ >= 0)
                table_->CellButtonClick(column_);
        };
        editor_->OnEnter = [this] { Enter(); };
        editor_->OnExit = [this] { Exit(); };
    }
    column_ = column;
    row_ = row;
    editor_->Open(mask, text);
    return editor_.data();
}

void TTableButtonEditor::Enter() {
    if (!editor_)
        return;
    const int needed = editor_->fontMetrics().horizontalAdvance(u'_' + editor_->Text() + u'_') +
                       vcl::ComboEdit::ButtonWidth;
    if (needed <= editor_->width())
        return;
    int left = 0;
    int room = needed;
    if (const auto* grid = qobject_cast<const TDrawGrid*>(editor_->parentWidget())) {
        for (int c = 0; c < grid->FixedCols(); ++c)
            left += grid->ColWidth(c);
        room = grid->width() - left;
    }
    // The right edge stays put while there is room on the left: x 300, width 80 and 200 needed
    // give x 180.
    const int right = editor_->x() + editor_->width();
    const int width = std::min(needed, std::max(room, editor_->width()));
    editor_->setGeometry(std::max(left, right - width), editor_->y(), width, editor_->height());
}

void TTableButtonEditor::Exit() {
    if (!editor_ || exiting_ || column_ < 0)
        return;
    // Storing the text or hiding the editor can move the focus and call Exit again; the flag stops
    // that second pass.
    exiting_ = true;
    if (TRowObject* line = table_->Row(row_)) {
        if (editor_->IsModified())
            line->SetCellText(column_, editor_->Text().trimmed());
        if (AfterExit)
            AfterExit(column_, row_);
    }
    editor_->hide();
    column_ = -1;
    row_ = 0;
    exiting_ = false;
    table_->RefreshGrid();
}
