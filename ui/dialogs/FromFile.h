// The window that brings an assortment back from its reserve copies: the copies listed newest first
// with their date, time, declaration and goods numbers and line count, the chosen copy shown line by
// line, copies deleted on request, and the lines handed to the assortment window to replace its own
// (load) or to be added to them (append).
#pragma once

#include "refdata/assortment/AssortmentLines.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

class TfrmFromFile : public QDialog {
    Q_OBJECT
  public:
    TfrmFromFile(QWidget* owner, const QString& baseFolder, int goodsNumber, int declarationNumber);
    ~TfrmFromFile() override;

    // The preview grid's columns: "FIELD=Caption" entries; the fields' own names without them.
    void SetColumns(const QStringList& columns);
    // The preview table, owned by the window.
    TMemTable* GetData() const { return preview_.get(); }
    bool LoadFlag() const { return load_; }
    bool AppendFlag() const { return append_; }

    // The list from the reserve folder, newest first; the details emptied and the buttons disabled.
    void FillWindow();
    // Shows the copy of the list row in the details and the preview.
    void ShowFile(int row);
    // Asks, then deletes the selected copies and fills the window again.
    void DeleteSelected();

    QPushButton* btnLoad = nullptr;
    QPushButton* btnAppend = nullptr;
    QPushButton* btnCancel = nullptr;
    QListWidget* lbxFiles = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* lblNGTD = nullptr;
    QLabel* lblNTOV = nullptr;
    QLabel* lblNUMREC = nullptr;
    QTableWidget* strGrid = nullptr;

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fillGrid();

    QStringList files_;
    QString baseFolder_;
    QString folder_;
    std::unique_ptr<TMemTable> preview_;
    int declarationNumber_;
    int goodsNumber_;
    bool load_ = false;
    bool append_ = false;
    QStringList columns_;
};
