// The extended properties of a table (its engine table type, the code-page translation) as a list of
// names and values; OK stores them back as the delimited text the scheme keeps.
#pragma once

#include <QDialog>

class QPushButton;
class QTableWidget;
class TDataSetArea;

class TfrmEditExtendedProps : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmEditExtendedProps(TDataSetArea* table, QWidget* parent = nullptr);

    QTableWidget* vleMain;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void accept() override;

  private:
    TDataSetArea* table_;
};
