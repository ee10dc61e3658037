// The complex-search form: a panel of field conditions, one edit per column, over the table of a grid's
// data source, with a search for the first and the next matching record and a filter switch. It is
// embedded in a panel of the viewer and shown and hidden with it.
#pragma once

#include "framework/dbmanager/USearchKit.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QFormLayout;
class QLineEdit;
class QPushButton;

namespace vcl {
class DataSource;
}

class TDBSearchForm : public QWidget {
    Q_OBJECT
  public:
    struct Column {
        QString FieldName;
        QLineEdit* Edit;
    };

    explicit TDBSearchForm(QWidget* parent = nullptr);
    ~TDBSearchForm() override;

    // The record operator works for the form's searcher; the tablo operator gives its value texts.
    void SetUP(std::unique_ptr<TDBOperator> op, std::unique_ptr<TTabloDBOperator> tablo);
    void SetDataSource(vcl::DataSource* source) { Source = source; }

    // Shows the form; without columns it first makes one for each visible field of the table.
    void ActivatePopup();
    void DeactivatePopup() { hide(); }
    void AddColumn(const QString& fieldName, const QString& caption);
    // std::out_of_range when there is no column at the index.
    void DeleteColumn(int index);
    int ColumnCount() const { return int(columns_.size()); }
    const Column& Columns(int index) const { return columns_.at(size_t(index)); }

    void FindBtnClick();
    void NextBtnClick();
    void FilterChClick();

    TDSSearcher Searcher;
    vcl::DataSource* Source = nullptr;
    std::function<void()> Event;
    QPushButton* FindBtn;
    QPushButton* NextBtn;
    QCheckBox* FilterCh;

  private:
    // The searcher on the source's table with the conditions typed; false without a table.
    bool prepare();
    void search(bool (TDBOperator::*find)());

    std::unique_ptr<TDBOperator> op_;
    std::vector<Column> columns_;
    QFormLayout* fields_;
};
