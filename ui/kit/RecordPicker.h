// The picker window of the small reference books: the records of one table as rows of chosen columns,
// opened on the record whose key column holds a given value. "Выбрать" (or Enter or a double click in
// the list) takes the current record; "Отмена" or Esc leaves without one.
#pragma once

#include "ui/kit/GetForm.h"

#include <QList>
#include <QPair>
#include <QStringList>

class QPushButton;
class QTableWidget;
class TSouz;

class TRecordPicker : public TGetForm {
    Q_OBJECT
  public:
    // columns: field name and column title; the first column is the key the picker is opened on.
    TRecordPicker(const QString& caption, const QList<QPair<QString, QString>>& columns, QWidget* parent = nullptr);

    // Reads every record of the open table into the list.
    void Fill(TSouz& table);
    // Makes the row whose key column, trimmed, equals the trimmed key current (the first row when none).
    void Locate(const QString& key);
    // Runs the window through the dialogs host; the chosen row's trimmed texts by column, or an empty list.
    QStringList Run();

    QTableWidget* grdList = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QList<QPair<QString, QString>> columns_;
};
