// The grids and the blank following each other: a grid column focused selects the mapped field of the
// blank and brings the mouse onto it, a link of the blank focuses the mapped column, the field's hint goes
// to the status bar, and a service field shows its value in the hint window beside it.
#include "framework/viewer/UDocView.h"

#include "framework/designer/Fdesign.h"
#include "framework/document/Udoc.h"
#include "framework/document/Udocfld.h"
#include "framework/gridviews/dxDBGrid.h"
#include "framework/multidoc/PPUMulDoc.h"
#include "framework/render/page/Uprv.h"
#include "framework/viewer/fshowhint.h"

#include "platform/vcl/ModalDialog.h"

#include <QCursor>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>

#include <exception>

namespace {

// A point of the page view's document, in document units, as a point of the screen.
QPoint screenPoint(qor::TPPUPreview& view, int left, int top) {
    // FldToPrv turns document units into the view's pixels, and the scroll offsets are taken off
    // because the viewport shows only a part of the page: a field at pixel 500 with the bar at 120
    // is drawn at 380.
    return view.viewport()->mapToGlobal(QPoint(view.FldToPrv(left) - view.horizontalScrollBar()->value(),
                                               view.FldToPrv(top) - view.verticalScrollBar()->value()));
}

// A memo's lines as the memo control shows them, else the value as text.
QString MemoText(const TVarValue& value) {
    // The type is tested before the memo is asked for; any other value, or a memo value without
    // its object, goes out as plain text.
    const TVMemo* memo = value.VarType() == typMemo ? value.RASMemo() : nullptr;
    if (!memo)
        return value.RAsString();
    QStringList lines;
    for (int i = 0; i < memo->count(); ++i)
        lines << memo->at(i);
    return lines.join(u'\n');
}

}  // namespace

// The grid-to-blank direction: the focused column's field name is mapped to a blank field, which
// is selected and has its hint shown. A column without a field on the current page changes
// nothing.
void TDocViewForm::SyncGridWBlank(TdxDBGrid* grid) {
    if (Quiet || !LQ || !grid || !DesignForm_)
        return;
    // Only the deepest open level drives the blank: the detail grid when there is a detail query,
    // else the master grid.
    if ((grid == MasterGrid && LQ->DetailQuery) || (grid == DetailGrid && !LQ->DetailQuery))
        return;
    const TdxDBGridColumn* column = grid->FocusedColumn();
    if (!column || !LQ->IsSyncro())
        return;
    const QString name = LQ->FldNameByFieldName(column->FieldName());
    qor::TDoc* page = DesignForm_->Doc().GetPage();
    const qor::TDocFld* field = page ? page->GetDocFld(name) : nullptr;
    if (!field)
        return;
    // While this guard lives, a nested call returns at the first test, so the two directions
    // cannot chase each other. Each return path restores the former value.
    const FlagScope quiet(Quiet);
    qor::TPPUPreview& view = *DesignForm_->Preview;
    if (view.Selection) {
        view.Selection->clear();
        view.Selection->add(name);
    }
    view.Select();
    const QPoint mouse = DesignForm_->mapFromGlobal(QCursor::pos());
    // The mouse is moved only if it is already over the designer, so that moving through the grid
    // does not pull it from elsewhere.
    if (mouse.x() >= 0 && mouse.y() >= 0 && mouse.x() <= DesignForm_->width() &&
        mouse.y() <= DesignForm_->height()) {
        const int left = field->GetInteger(QStringLiteral("Left"), 0);
        const int top = field->GetInteger(QStringLiteral("Top"), 0);
        const int height = field->GetInteger(QStringLiteral("Height"), 0);
        // The target is the field's lower left corner, shifted 3 pixels right and 3 up: a corner
        // at (400, 300) gives (403, 297).
        QCursor::setPos(screenPoint(view, left, top + height) + QPoint(3, -3));
    }
    PPUPreviewHintFld(&view, field->GetString(QStringLiteral("hint"), QString()));
    // Focus goes back to the grid last, so that the keyboard stays there.
    grid->View()->setFocus();
}

void TDocViewForm::PPUPreviewLinkDoc(QObject* sender, const QString&, const rtl::StringList& params) {
    const QString name = params.value(QStringLiteral("FldName"));
    qor::TDoc* page = DesignForm_->Doc().GetPage();
    const qor::TDocFld* field = page ? page->GetDocFld(name) : nullptr;
    if (!field)
        return;
    // The hint comes before the remaining tests, so a field without a caption or a mapped column
    // still shows it.
    PPUPreviewHintFld(sender, field->GetString(QStringLiteral("hint"), QString()));
    if (!field->GetFldPrp(QStringLiteral("Caption")) || !LQ || !LQ->IsSyncro() || !LQ->MasterQuery)
        return;
    const QString fieldName = LQ->FieldNameByFldName(name);
    // The query and the grid are chosen by the same rule as in SyncGridWBlank and must stay a
    // pair.
    TLinkedQuery* query = LQ->DetailQuery ? LQ->DetailQuery : LQ->MasterQuery;
    TdxDBGrid* grid = LQ->DetailQuery ? DetailGrid : MasterGrid;
    if (!query->FindField(fieldName))
        return;
    // Focusing the column under this guard keeps SyncGridWBlank from moving the selection and the
    // mouse in answer.
    const FlagScope quiet(Quiet);
    try {
        grid->SetFocusedField(fieldName);
    } catch (const std::exception&) {
    }
}

void TDocViewForm::PPUPreviewHintFld(QObject*, const QString& hint) {
    if (!LQ)
        return;
    if (!hint.isEmpty())
        return SetStatusText(2, hint);
    // An empty hint falls back to that of the current tab's query, or clears the panel when there
    // is no tab query.
    TLinkedQuery* q = TabQuery();
    SetStatusText(2, q ? q->GetHint() : QString());
}

void TDocViewForm::PPUPreviewServiceFld(QObject* sender, qor::TDoc*, qor::TDocFld* field, int) {
    const qor::TFldPrp* value = field ? field->GetFldPrp(QStringLiteral("Caption")) : nullptr;
    if (!value)
        return;
    const QString hint = field->GetString(QStringLiteral("hint"), QString());
    PPUPreviewHintFld(sender, hint);
    HintForm->HintLbl->setText(hint);
    HintForm->Memo1->setPlainText(MemoText(*value));
    qor::TPPUPreview& view = *DesignForm_->Preview;
    const int left = field->GetInteger(QStringLiteral("Left"), 0);
    const int top = field->GetInteger(QStringLiteral("Top"), 0);
    const QPoint p = screenPoint(view, left, top);
    const int width = view.FldToPrv(field->GetInteger(QStringLiteral("Width"), 0));
    const int height = view.FldToPrv(field->GetInteger(QStringLiteral("Height"), 0));

    // The size depends on the texts just set, so it is adjusted before being measured for
    // placement.
    HintForm->adjustSize();
    const QSize size = HintForm->frameGeometry().size();
    const QScreen* screen = view.screen() ? view.screen() : QGuiApplication::primaryScreen();
    const QRect desk = screen->geometry();
    int x = p.x();
    // QRect::right() is the last pixel inside, hence the + 1: on a desk of 0 to 1919, a window 300
    // wide at 1800 moves to 1620.
    if (x < desk.left())
        x = desk.left();
    else if (x + size.width() > desk.right() + 1)
        x = desk.right() + 1 - size.width();
    int y = p.y() + height;
    // The window opens under the field and flips above it when it would pass the bottom edge.
    if (y < desk.top())
        y = desk.top();
    else if (y + size.height() > desk.bottom() + 1)
        y = p.y() - size.height();
    HintForm->move(x, y);
    HintForm->FieldRect = QRect(p, QSize(width, height));
    vcl::DialogRecord record;
    record.sort = HintForm->objectName();
    record.title = hint;
    vcl::execDialog(*HintForm, record);
}
