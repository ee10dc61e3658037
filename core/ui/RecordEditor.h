// The one-record editor: the current record of an open table as a grid of field name and value, edited in
// place through input masks made from the field types, and written back as one edit of the remembered
// record. A window of its own, not modal: the button that opened it stays disabled until it closes. While
// it is active (and while it fills, compares and saves) dates read and show as "DD.MM.YYYY".
#pragma once

#include "platform/rtl/FormatSettings.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QLabel;
class QTableWidget;
class QToolButton;

namespace vcl {
class Field;
class TableDataset;
}  // namespace vcl

// Where the window goes when it first shows; state 0 normal, 1 minimised, 2 maximised.
struct TWindowPlacement {
    int top = 0;
    int left = -1;  // -1 (with state 0): nothing to apply
    int width = 0;
    int height = 0;
    int state = 0;
};

// The input mask of a field by its type letter, width and decimals: "C" up to 15 wide, "D", "I" and "N"
// (the point at place width - decimals), "L"; empty for others.
QString RecordEditorMask(char type, int width, int decimals);

class TfrmEditBase : public QWidget {
    Q_OBJECT
  public:
    TfrmEditBase(QWidget* owner, vcl::TableDataset& table, QAbstractButton* callingButton,
                 std::optional<TWindowPlacement> placement);
    ~TfrmEditBase() override;

    void FillGrid(const QString& title);
    // The pending row's text checked by its field's type; false (old text back) when refused.
    bool ValidateRow();
    // Whether any cell differs from its field on the remembered record.
    bool IsChanged();
    // Writes the cells into the remembered record as one edit; raises rtl::Exception
    // "Запись недоступна для редактирования" or "Некорректное значение! - " + the refused text.
    void SaveRecord();

    QTableWidget* Grid = nullptr;
    QToolButton* btnSave = nullptr;
    QLabel* lblName = nullptr;

    vcl::Field* RowField(int row) const;
    int PendingRow() const { return pendingRow_; }
    uint32_t RecordNumber() const { return recordNo_; }

  protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    friend class RecordCellDelegate;
    void editStarted(int row, const QString& text);
    void editFinished(int row, const QString& text, bool byEnter);
    void editCancelled(int row);
    void fitColumns();
    bool validatePendingBeforeLeaving();
    void saveClicked();

    vcl::TableDataset& table_;
    uint32_t recordNo_ = 0;
    int pendingRow_ = -1;  // the grid's rows count from 0 here; -1 none
    int editRow_ = -1;
    QPointer<QAbstractButton> callingButton_;
    std::optional<TWindowPlacement> placement_;
    QString oldText_;
    std::optional<rtl::FormatSettings> savedFormat_;  // the program's formats while the window is active
};

// Opens the editor on the table's current record, owned by owner, and disables callingButton until it
// closes; the window is shown without waiting and the table is refreshed.
TfrmEditBase* ShowRecordEditor(QAbstractButton* callingButton, QWidget* owner, vcl::TableDataset& table,
                               const QString& title,
                               std::optional<TWindowPlacement> placement = std::nullopt);
