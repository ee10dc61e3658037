// The viewer's panel layouts: the master beside or above the detail area, and inside the detail area the
// grid panel and the document panel, either the document alone or the two side by side. A pane that is
// "anchored" grows with the area; the splitters' stretch factors stand for the anchors.
#include "framework/viewer/UDocView.h"

#include "framework/dbmanager/UQorDBCenter.h"
#include "framework/designer/Fdesign.h"

#include <QAction>
#include <QSplitter>
#include <QSplitterHandle>

#include <algorithm>

int TDocViewForm::Extent(QSplitter* splitter) {
    const int whole = splitter->orientation() == Qt::Horizontal ? splitter->width() : splitter->height();
    return std::max(whole - (splitter->count() > 1 ? splitter->handleWidth() : 0), 0);
}

void TDocViewForm::SizeFirst(QSplitter* splitter, int n) {
    const int total = Extent(splitter);
    splitter->setSizes({n, std::max(total - n, 0)});
}

namespace {

// The splitter's handle as a control of its own: a hidden one takes no room and cannot be dragged (the
// splitter itself shows a handle whenever the pane after it shows).
void showHandle(QSplitter* splitter, bool visible) {
    static const int width = QSplitter().handleWidth();
    splitter->setHandleWidth(visible ? width : 0);
    splitter->handle(1)->setEnabled(visible);
}

void anchorFirst(QSplitter* splitter, bool anchored) {
    splitter->setStretchFactor(0, anchored ? 1 : 0);
    splitter->setStretchFactor(1, anchored ? 0 : 1);
}

}  // namespace

void TDocViewForm::DocAll(QObject* sender) {
    if (sender != ShowDetailGrid) {
        ShowDetailGrid->setVisible(false);
        if (LQ && LQ->DetailQuery && DesignForm_ && !DesignForm_->isHidden()) {
            ShowDetailGrid->setChecked(false);
            ShowDetailGrid->setVisible(true);
        }
    }
    showHandle(GridDocSplit, false);
    const bool designer = DesignForm_ && !DesignForm_->isHidden();
    const bool top = GridDocSplit->orientation() == Qt::Vertical;
    // Without the document the grid takes the area, leaving a strip at the bottom of a top grid.
    SizeFirst(GridDocSplit, designer ? 0 : Extent(GridDocSplit) - (top ? 30 : 0));
    anchorFirst(GridDocSplit, !designer);
}

void TDocViewForm::DocSeparate(QObject* sender) {
    if (sender != ShowDetailGrid)
        ShowDetailGrid->setVisible(false);
    showHandle(GridDocSplit, true);
    SizeFirst(GridDocSplit, GridDocSplit->orientation() == Qt::Vertical ? 119 : 200);
    anchorFirst(GridDocSplit, false);
}

void TDocViewForm::ShowDetailGridClick() {
    if (ShowDetailGrid->isChecked())
        DocSeparate(ShowDetailGrid);
    else
        DocAll(ShowDetailGrid);
}

void TDocViewForm::SetViewerPanelOrient(TViewerPanelOrient orient) {
    if (orient == orient_)
        return;
    orient_ = orient;
    if (orient == vpoVert) {
        MasterDetSplit->setOrientation(Qt::Horizontal);
        SizeFirst(MasterDetSplit, 200);
        GridDocSplit->setOrientation(Qt::Vertical);
        PanelOrientBtn->setText(QStringLiteral("Главная таблица - горизонтально"));
    } else {
        MasterDetSplit->setOrientation(Qt::Vertical);
        SizeFirst(MasterDetSplit, 119);
        GridDocSplit->setOrientation(Qt::Horizontal);
        PanelOrientBtn->setText(QStringLiteral("Главная таблица - вертикально"));
    }
    anchorFirst(MasterDetSplit, false);
    if (Center_)
        Center_->SetViewerPanelOrient(int(orient));
    if (!Quiet)
        SelectQuery(TabQuery());
}

void TDocViewForm::PanelOrientBtnClick() {
    SetViewerPanelOrient(orient_ == vpoVert ? vpoHorz : vpoVert);
}
