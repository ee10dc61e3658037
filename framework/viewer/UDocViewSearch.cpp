// The viewer's search panel under the grids (the manager's quick search and complex search) and the sort
// order choice of the master.
#include "framework/viewer/UDocView.h"

#include "framework/dbmanager/UQorDBManager.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

#include <algorithm>
#include <cmath>

// The hidden flags of TSPanel and LSPanel carry the search mode. isHidden() tells a panel's own
// state even while the enclosing SearchPanel is hidden, which isVisible() would not, so reopening
// returns to the mode last used.
void TDocViewForm::STabloBtnClick() {
    const bool complex = !TSPanel->isHidden();
    if (STabloBtn->isChecked()) {
        SearchPanel->show();
        TabloSplit->show();
        if (complex && Manager_)
            Manager_->ShowDBSearchForm();
        return;
    }
    if (Manager_) {
        if (complex) {
            Manager_->ClearDBSearchForm();
            Manager_->HideDBSearchForm();
        } else if (!LSPanel->isHidden()) {
            // The master is queried again without the quick filter.
            Manager_->ClearLightSearch();
            if (LQ)
                LQ->RefreshFilter();
        }
    }
    SearchPanel->hide();
    TabloSplit->hide();
}

void TDocViewForm::CngSearchTypeBtnClick() {
    if (Manager_) {
        Manager_->ClearLightSearch();
        Manager_->ShowDBSearchForm();
    }
    LSPanel->hide();
    TSPanel->show();
    SearchPanel->setFixedHeight(55);
}

void TDocViewForm::SchTblCngSType() {
    if (Manager_) {
        Manager_->ClearDBSearchForm();
        Manager_->HideDBSearchForm();
    }
    LSPanel->show();
    TSPanel->hide();
    SearchPanel->setFixedHeight(24);
}

void TDocViewForm::LightSearchFilterBtnClick() {
    SetViewCount();
}

void TDocViewForm::ClearTablo() {
    if (Manager_)
        Manager_->ClearDBSearchForm();
}

// A width of 440 gives the field button 200 and the edit 440 - 320 = 120. At 220 the button gets
// 100 and nothing would remain for the edit, so the floor of 80 applies.
void TDocViewForm::LSPanelResize() {
    const int width = LSPanel->width();
    const int field = int(std::lround(width / 2.2));
    if (QWidget* button = LSPanel->widgetForAction(btnField))
        button->setFixedWidth(field);
    ESearch->setFixedWidth(std::max(width - (field + 120), 80));
}

void TDocViewForm::LoadSortOrders() {
    TLinkedQuery* master = LQ ? LQ->MasterQuery : nullptr;
    if (!master || master->GetSortOrdersCount() == 0)
        return HideSortOrders();
    SortControl->show();
    SortLbl->show();
    // Clearing and filling the combo changes its current index; Quiet makes SortComboChange ignore
    // that, so loading the list does not set a sort order on the master.
    const FlagScope quiet(Quiet);
    SortCombo->clear();
    for (int i = 0; i < master->GetSortOrdersCount(); ++i)
        SortCombo->addItem(master->GetSortOrders(i));
    SortCombo->setCurrentIndex(0);
}

void TDocViewForm::HideSortOrders() {
    {
        // The inner block ends the quiet state as soon as the combo is empty.
        const FlagScope quiet(Quiet);
        SortCombo->clear();
    }
    SortControl->hide();
    SortLbl->hide();
}

// Combo rows are added in sort order position, so the row index is passed on unchanged; the -1 of
// an empty combo is ignored by SetSortOrder.
void TDocViewForm::SortComboChange() {
    if (Quiet || !LQ || !LQ->MasterQuery)
        return;
    LQ->MasterQuery->SetSortOrder(SortCombo->currentIndex());
}
