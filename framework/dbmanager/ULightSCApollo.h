// The quick search over the table a grid shows: one field, the typed text, "first" and "next" walks and
// the filter toggle, done with the engine's own moves inside a walk frame.
#pragma once

#include "platform/vcl/Dataset.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QLineEdit;

namespace vcl {
class DataSource;
}

class TLightSearchApollo {
  public:
    TLightSearchApollo() = default;
    ~TLightSearchApollo();
    TLightSearchApollo(const TLightSearchApollo&) = delete;
    TLightSearchApollo& operator=(const TLightSearchApollo&) = delete;

    // The first, next and filter buttons run their handlers when triggered.
    void SetFieldButton(QAction* button) { FieldButton = button; }
    void SetSearchEdit(QLineEdit* edit) { SearchEdit = edit; }
    void SetFirstButton(QAction* button);
    void SetNextButton(QAction* button);
    void SetFilterButton(QAction* button);
    // The grid's data source: the searches work on its dataset.
    void SetDataSource(vcl::DataSource* source) { Source = source; }
    void SetSearchField(const QString& field) { SearchField = field; }

    void FirstButtonClick();
    void NextButtonClick();
    void FilterButtonClick();

    // While on, the table shows only the records whose search field begins with the typed text.
    bool GetActiveFilter() const { return active_; }
    void SetActiveFilter(bool on);
    void ResetFilter() { SetActiveFilter(false); }

    QAction* FieldButton = nullptr;
    QLineEdit* SearchEdit = nullptr;
    QAction* FirstButton = nullptr;
    QAction* NextButton = nullptr;
    QAction* FilterButton = nullptr;
    vcl::DataSource* Source = nullptr;
    QString SearchField;
    std::function<void()> Event;

  private:
    void connectButton(QMetaObject::Connection& connection, QAction* button,
                       void (TLightSearchApollo::*handler)());

    QMetaObject::Connection firstClick_, nextClick_, filterClick_;
    // The dataset when it has the search field, else none.
    vcl::TableDataset* searchedDataSet() const;
    vcl::TableDataset* dataSet() const;
    QString typed() const;
    // From the current record on: the first record whose field matches; none found, back to the start.
    void walk(bool fromNext);

    bool active_ = false;
    QPointer<vcl::TableDataset> filteredSet_;  // the table the filter was put on
    bool ownFiltered_ = false;
    vcl::TableDataset::FilterRecordHandler ownFilter_;
};
