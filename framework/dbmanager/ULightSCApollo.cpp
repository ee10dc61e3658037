/*
 * Searches the table behind a data source either by walking its records or by a filter put on it.
 * While the filter is off, the first and next buttons step through the records until one matches
 * the typed text; while it is on, only matches are left, so they just move the table.
 * SetActiveFilter takes over the table's own filter handler and state and gives them back when it
 * is turned off.
 */
#include "framework/dbmanager/ULightSCApollo.h"

#include "framework/dbmanager/UComplexSearchApollo.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/DataSource.h"
#include "platform/vcl/Field.h"

#include <QAction>
#include <QLineEdit>

TLightSearchApollo::~TLightSearchApollo() {
    // The connected lambdas capture this, and the class is no QObject whose end would cut the
    // connections.
    QObject::disconnect(firstClick_);
    QObject::disconnect(nextClick_);
    QObject::disconnect(filterClick_);
}

void TLightSearchApollo::connectButton(QMetaObject::Connection& connection, QAction* button,
                                       void (TLightSearchApollo::*handler)()) {
    // The old button is let go first, so that a replaced one no longer starts a search; a null
    // button leaves just an empty connection.
    QObject::disconnect(connection);
    connection = button
                     ? QObject::connect(button, &QAction::triggered, [this, handler] { (this->*handler)(); })
                     : QMetaObject::Connection();
}

void TLightSearchApollo::SetFirstButton(QAction* button) {
    FirstButton = button;
    connectButton(firstClick_, button, &TLightSearchApollo::FirstButtonClick);
}

void TLightSearchApollo::SetNextButton(QAction* button) {
    NextButton = button;
    connectButton(nextClick_, button, &TLightSearchApollo::NextButtonClick);
}

void TLightSearchApollo::SetFilterButton(QAction* button) {
    FilterButton = button;
    connectButton(filterClick_, button, &TLightSearchApollo::FilterButtonClick);
}

vcl::TableDataset* TLightSearchApollo::dataSet() const {
    return Source ? Source->dataset() : nullptr;
}

vcl::TableDataset* TLightSearchApollo::searchedDataSet() const {
    vcl::TableDataset* ds = dataSet();
    return ds && ds->findField(SearchField) ? ds : nullptr;
}

QString TLightSearchApollo::typed() const {
    return SearchEdit ? SearchEdit->text() : QString();
}

// Callers must have checked searchedDataSet, as its result is used here without a test.
void TLightSearchApollo::walk(bool fromNext) {
    vcl::TableDataset& ds = *searchedDataSet();
    const vcl::BusyCursor busy;
    TApolloWalk frame(ds);
    const vcl::Field& field = ds.fieldByName(SearchField);
    fromNext ? ds.next() : ds.first();
    for (;;) {
        if (ds.eof()) {
            frame.TryGoStart();
            break;
        }
        if (TDSSearcher::IsEq(ApolloFieldText(field), typed()))
            break;
        ds.next();
    }
    frame.Finish();
}

void TLightSearchApollo::FirstButtonClick() {
    vcl::TableDataset* ds = searchedDataSet();
    if (!ds)
        return;
    if (active_) {
        ds->first();
        return;
    }
    walk(false);
}

void TLightSearchApollo::NextButtonClick() {
    vcl::TableDataset* ds = searchedDataSet();
    if (!ds)
        return;
    if (active_) {
        ds->next();
        return;
    }
    walk(true);
}

void TLightSearchApollo::FilterButtonClick() {
    vcl::TableDataset* ds = dataSet();
    if (!ds || !FilterButton)
        return;
    if (!ds->findField(SearchField)) {
        // Triggering has already toggled the button, so it is set back; setChecked does not emit
        // triggered and so does not run this handler again.
        FilterButton->setChecked(false);
        return;
    }
    const vcl::BusyCursor busy;
    TApolloWalk frame(*ds);
    const bool down = FilterButton->isChecked();
    SetActiveFilter(down);
    FilterButton->setText(down ? QStringLiteral("Снять режим фильтрации")
                               : QStringLiteral("Установить режим фильтрации"));
    frame.GoStart();
    frame.Finish();
}

void TLightSearchApollo::SetActiveFilter(bool on) {
    // A second switch-on would store this class's own handler as the table's, and the real one
    // could not be given back.
    if (on == active_)
        return;
    if (on) {
        vcl::TableDataset* ds = searchedDataSet();
        if (!ds)
            return;
        filteredSet_ = ds;
        ownFiltered_ = ds->filtered();
        ownFilter_ = ds->onFilterRecord();
        const QString field = SearchField;
        // The field name is copied, so a later SetSearchField does not affect a filter in place,
        // while the typed text is read anew when a record is tested.
        ds->setOnFilterRecord([this, field, own = ownFilter_](vcl::TableDataset& d, bool& accept) {
            if (own)
                own(d, accept);
            accept = accept && TDSSearcher::IsEq(ApolloFieldText(d.fieldByName(field)), typed());
        });
        ds->setFiltered(true);
    } else {
        // The table that got the filter is restored, even if the source now shows another; the
        // pointer is null if that table is gone.
        if (filteredSet_) {
            filteredSet_->setOnFilterRecord(ownFilter_);
            filteredSet_->setFiltered(ownFiltered_);
        }
        filteredSet_ = nullptr;
    }
    // Set before Event runs, so that the listener sees the new state.
    active_ = on;
    if (Event)
        Event();
}
