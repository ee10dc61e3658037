/*
 * Narrows the contract book by a period and a taxpayer number, and diverts inserting and editing
 * from the grid to a separate card. The quarter dialog and SetFilterInn both end in ApplyFilter,
 * which builds one condition from PeriodStart, PeriodEnd and FilterInn and puts it in a filter
 * slot the register keeps. Code that sets those fields directly has to call ApplyFilter for the
 * change to show.
 */
#include "ui/books/SpravDOG.h"

#include "core/data/Souz.h"
#include "core/ui/ValueDialogs.h"
#include "platform/widgets/ApolloGrid.h"
#include "ui/books/Adddog.h"
#include "ui/books/ContractRules.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;

TfrmSpravDOG::TfrmSpravDOG(QWidget* owner) : TfrmSprav(owner) {
    acQuarter = new QAction(u"Квартал"_s, this);
    acQuarter->setObjectName(u"acQuarter"_s);
    acQuarter->setToolTip(u"Фильтрация по кварталам"_s);
    tbChoice->addAction(acQuarter);
    mnChoice_Exit->addAction(acQuarter);
    connect(acQuarter, &QAction::triggered, this, [this] { acQuarterExecute(); });
    // Contracts are added and edited in their card, never in a grid cell.
    OnInsert = [](TfrmSprav* self) {
        if (self->grdBase->Editing())
            return;
        try {
            TfrmAddDogovor card(self);
            if (card.AddContract(*self->szBase))
                self->grdBase->InsertRow();
        } catch (const std::exception&) {
            // The grid stays as it was.
        }
    };
    // Returning false keeps the grid from editing the cell itself; modes ordered below efEditKey
    // are let through, so this depends on the enum's order.
    grdBase->OnCanEditField = [this](TApolloGrid* grid, uint32_t rec, TColumnInf*, TEditField mode) {
        if (mode < efEditKey)
            return true;
        try {
            // The card is given the table, not a record number, so the table first moves to the
            // grid's row.
            if (rec != 0)
                szBase->go(rec);
            TfrmAddDogovor card(this);
            card.EditContract(*szBase);
        } catch (const std::exception&) {
        }
        grid->update();
        return false;
    };
}

void TfrmSpravDOG::SetFilterInn(const QString& inn) {
    FilterInn = inn.trimmed();
    ApplyFilter();
}

void TfrmSpravDOG::ApplyFilter() {
    setWindowTitle(ContractRegisterCaption(PeriodStart, PeriodEnd));
    const QString condition = ContractFilterText(PeriodStart, PeriodEnd, FilterInn);
    // One slot of the book's filters holds the register's own; it reaches a table not open yet when
    // the book opens.
    if (periodSlot_ < 0)
        periodSlot_ = AddFilterSlot(condition, !condition.isEmpty());
    // Written on later calls too, since the slot is added once; an empty condition leaves it in
    // place but inactive.
    Filters[periodSlot_].Condition = condition;
    Filters[periodSlot_].Active = !condition.isEmpty();
    if (!szBase->active())
        return;
    // Filtering can move the table, so the record number is taken first and the grid returns to
    // it.
    const uint32_t rec = szBase->recNo();
    ApplyFilters();
    grdBase->RefreshView();
    grdBase->GotoRecord(rec);
}

void TfrmSpravDOG::acQuarterExecute() {
    try {
        TfrmSetTime dialog(this);
        // The dialog works on copies, so a cancel leaves the period in force untouched.
        rtl::DateTime start = PeriodStart;
        rtl::DateTime end = PeriodEnd;
        if (!dialog.Execute(start, end))
            return;
        PeriodStart = start;
        PeriodEnd = end;
        cbFilter->setChecked(false);
        SwitchFilterSlotOff();
        ApplyFilter();
    } catch (const std::exception&) {
        // The period stays as it was.
    }
}
