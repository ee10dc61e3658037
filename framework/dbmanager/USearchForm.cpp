/*
 * Builds the search panel and turns what is typed into conditions for Searcher. Each button first
 * calls prepare, which reads the current table and the edits anew, and then lets the record
 * operator search or filter. SetUP and SetDataSource must come first, since without an operator or
 * a table the buttons do nothing. Event tells the host that a search or filter has finished.
 */
#include "framework/dbmanager/USearchForm.h"

#include "platform/vcl/DataSource.h"
#include "platform/vcl/Field.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TDBSearchForm::TDBSearchForm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DBSearchForm"));
    fields_ = new QFormLayout;
    FindBtn = new QPushButton(QStringLiteral("Найти"), this);
    FindBtn->setObjectName(QStringLiteral("FindBtn"));
    NextBtn = new QPushButton(QStringLiteral("Далее"), this);
    NextBtn->setObjectName(QStringLiteral("NextBtn"));
    FilterCh = new QCheckBox(QStringLiteral("Фильтр"), this);
    FilterCh->setObjectName(QStringLiteral("FilterCh"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FindBtn);
    buttons->addWidget(NextBtn);
    buttons->addWidget(FilterCh);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();
    // clicked is sent for the user's click and not for setChecked(), so code can set the filter
    // box without starting a filter.
    connect(FindBtn, &QPushButton::clicked, this, [this] { FindBtnClick(); });
    connect(NextBtn, &QPushButton::clicked, this, [this] { NextBtnClick(); });
    connect(FilterCh, &QCheckBox::clicked, this, [this] { FilterChClick(); });
}

// Members are destroyed in reverse order, so op_ goes before the Searcher it works for.
TDBSearchForm::~TDBSearchForm() = default;

void TDBSearchForm::SetUP(std::unique_ptr<TDBOperator> op, std::unique_ptr<TTabloDBOperator> tablo) {
    op_ = std::move(op);
    Searcher.Tablo = std::move(tablo);
}

void TDBSearchForm::ActivatePopup() {
    vcl::TableDataset* ds = Source ? Source->dataset() : nullptr;
    // Columns that exist already are kept with their typed text when the form is shown again.
    if (columns_.empty() && ds)
        for (int i = 0; i < ds->fieldCount(); ++i)
            if (const vcl::Field* f = ds->field(i); f && f->visible())
                AddColumn(f->fieldName(), f->displayLabel());
    show();
}

void TDBSearchForm::AddColumn(const QString& fieldName, const QString& caption) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(fieldName);
    fields_->addRow(caption, edit);
    columns_.push_back({fieldName, edit});
}

void TDBSearchForm::DeleteColumn(int index) {
    if (index < 0 || index >= ColumnCount())
        throw std::out_of_range("no search column at the index");
    // removeRow also deletes the row's label and edit, so it has to come while the column still
    // holds the pointer; the entry is erased afterwards.
    fields_->removeRow(columns_[size_t(index)].Edit);
    columns_.erase(columns_.begin() + index);
}

bool TDBSearchForm::prepare() {
    Searcher.DataSet = Source ? Source->dataset() : nullptr;
    if (!Searcher.DataSet || !op_)
        return false;
    Searcher.Conditions.clear();
    // An empty edit sets no condition, so with nothing typed every record matches.
    for (const Column& c : columns_)
        if (!c.Edit->text().isEmpty())
            Searcher.Conditions.push_back({c.FieldName, c.Edit->text()});
    Searcher.ResetSteps();
    return true;
}

// Both buttons share this path and differ only in the operator method passed in. BeginSearch is
// always paired with EndSearch, which gets false when the search throws; Event is then not called.
// A search that finds nothing still calls Event.
void TDBSearchForm::search(bool (TDBOperator::*find)()) {
    if (!prepare())
        return;
    op_->BeginSearch();
    bool found = false;
    try {
        found = ((*op_).*find)();
    } catch (...) {
        op_->EndSearch(false);
        throw;
    }
    op_->EndSearch(found);
    if (Event)
        Event();
}

void TDBSearchForm::FindBtnClick() {
    search(&TDBOperator::FindFirst);
}

void TDBSearchForm::NextBtnClick() {
    search(&TDBOperator::FindNext);
}

void TDBSearchForm::FilterChClick() {
    if (!prepare())
        return;
    // The switch is set before Filter() so that the operator finds the new state in the searcher.
    Searcher.FilterDown = FilterCh->isChecked();
    op_->Filter();
    if (Event)
        Event();
}
