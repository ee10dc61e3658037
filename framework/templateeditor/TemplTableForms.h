// The template editor's dialogs over a table of rows: the page's property list (with its choice of the
// card's fields) and its sub-folder list. A row being entered is posted when the dialog closes; a row
// that does not post (a row without a name) keeps the dialog open and the error is shown.
#pragma once

#include "framework/gridviews/dxDBGrid.h"
#include "framework/templateeditor/DatasetNavigator.h"
#include "framework/templateeditor/TemplEditForms.h"

#include "platform/vcl/DataSource.h"
#include "platform/vcl/MemTable.h"

#include <functional>
#include <memory>

class QPushButton;

namespace qor {

class TTemplTableForm : public TTemplEditDialog {
    Q_OBJECT
  public:
    // The table's rows need a value of the named field while the dialog runs (none when empty).
    TTemplTableForm(const char* name, const QString& caption, const QString& requiredField);
    void done(int result) override;
    bool Run();

  protected:
    // The grid and the navigator over the table, into the body.
    void AddGrid(TMemTable& table, std::initializer_list<TNavigateBtn> buttons);
    // A grid column of the table's field, after the others.
    TdxDBGridColumn* AddColumn(const QString& fieldName, const QString& caption,
                               TdxColumnKind kind = TdxColumnKind::Text);
    QPushButton* AddButton(const char* name, const QString& caption);
    // "Вверх" and "Вниз" for the table's current row.
    void AddMoveButtons();
    // Ticks the names of the table's rows (field "PrpName") in the choice; on OK drops the rows whose name
    // is no longer ticked and appends a row for each newly ticked name, filled by fill and posted.
    void ChooseNames(TSelCardFldForm& choice, const std::function<void(const QString& name)>& fill);

  public:
    TdxDBGrid* Grid = nullptr;
    TDBNavigator* Navigator = nullptr;
    QPushButton* MoveUpBtn = nullptr;
    QPushButton* MoveDownBtn = nullptr;

  private:
    TMemTable* table_ = nullptr;
    vcl::DataSource source_;
    QString required_;
    bool running_ = false;
};

class TTemplPropsInfoEditForm : public TTemplTableForm {
    Q_OBJECT
  public:
    TTemplPropsInfoEditForm();
    // "Добавить поля из карточки".
    void AddFromTempBtnClick();

    TMemTable PropsTbl;
    TMemTable TypesTbl;
    QPushButton* AddFromTempBtn;
    std::unique_ptr<TSelCardFldForm> SelCardFld;
};

class TTemplSubsInfoEditForm : public TTemplTableForm {
    Q_OBJECT
  public:
    TTemplSubsInfoEditForm();
    void SetTemplNames(const QStringList& names);
    void SetEmColFlds(const QStringList& names);

    TMemTable SubsTbl;
    TMemTable ViewTypesTbl;
};

}  // namespace qor
