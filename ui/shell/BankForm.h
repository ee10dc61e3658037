// The bank chooser over the user's bank book "userbank.dbf" in the shared folder: a bank found as its
// name or its bank code (КУБ) is typed, its details shown, and, in maintenance mode, records added,
// deleted and recalled, the book packed or cleared with the engine's progress on the gauge, banks
// imported from another bank table (those whose code the book lacks) and the whole book replaced by the
// supplied "BANK_T.DBF". The replacement is filled aside and swapped in at the end, so a failed or
// cancelled update leaves the book as it was.
#pragma once

#include <QColor>
#include <QPalette>

#include "ui/kit/HelpBtnForm.h"

#include <QString>

#include <memory>

class QAction;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QToolBar;
class TApolloGrid;
class TSouz;
class TWin95Gauge;

// The caller's bank: name (up to 41 characters), bank code (up to 10) and address (up to 70).
struct TBankRecord {
    QString Name;
    QString Code;
    QString Address;
};

// The bank list's row colours: a deleted bank in the button-shadow colour (red on yellow when
// selected), a selected one black on aqua; others keep the grid's.
void BankGridCellColors(bool deleted, bool selected, const QPalette& palette, QColor& background, QColor& text);

class TBankForm : public THelpBtnForm {
    Q_OBJECT
  public:
    enum Mode { Pick = 0, Maintain = 1 };

    explicit TBankForm(QWidget* parent = nullptr);
    ~TBankForm() override;

    // Opens the book shared, prepares the window for the mode and the record, shows it modally and
    // answers the modal result; with OK and a record, the current bank is copied into it.
    int Execute(TBankRecord* bank, int mode);
    // What Execute does before and after the modal run, for callers that show the window themselves.
    void Prepare(TBankRecord* bank, int mode);
    void CopyCurrentInto(TBankRecord& bank) const;

    // Selects the order of the search and goes to the first record; the search field starts empty.
    void SetSearchByName(bool byName);
    bool SearchByName() const { return byName_; }
    QString LastFound() const { return lastFound_; }

    void AddRecord();
    void DeleteRecord();
    void RecallRecord();
    // Confirmed (clearing twice), then packed or cleared with the table opened exclusively.
    void PackTable();
    void ClearTable();
    // Adds the banks of the table whose codes the book lacks; answers how many were added, -1 when
    // refused or not done.
    int ImportFrom(const QString& storedPath);
    // Asks the file in a file dialog, then imports it.
    void ChooseAndImport();
    // Asks, then replaces the book by the supplied table.
    void UpdateFromSupplied();
    // Stops a running import or update after the current record.
    void StopLongWork() { busy_ = false; }
    bool Busy() const { return busy_; }

    TSouz* Table() const { return table_.get(); }

    QRadioButton* rbByName = nullptr;
    QRadioButton* rbByCode = nullptr;
    QLineEdit* ediName = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QLineEdit* dbeName = nullptr;
    QLineEdit* dbeOkpo = nullptr;
    QLineEdit* dbeAddress = nullptr;
    TApolloGrid* grdBanks = nullptr;
    QStatusBar* stbBanks = nullptr;
    TWin95Gauge* gauge = nullptr;
    QToolBar* tlbBanks = nullptr;
    QAction* actNew = nullptr;
    QAction* actDelete = nullptr;
    QAction* actRecall = nullptr;
    QAction* actPack = nullptr;
    QAction* actImport = nullptr;
    QAction* actClear = nullptr;
    QAction* actUpdate = nullptr;
    QAction* mnuEdit = nullptr;

  protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
    void reject() override;

  private:
    void buildControls();
    void activateSearch();
    void searchTextChanged(const QString& text);
    void showCurrent();
    void writeDetail(const QString& field, const QLineEdit* edit);
    bool packOrZap(bool zap);
    bool reopenShared(const QString& order);
    void refreshGrid();

    int mode_ = Pick;
    bool byName_ = true;
    bool busy_ = false;
    bool searching_ = false;
    QString lastFound_;
    QString positionText_;
    std::unique_ptr<TSouz> table_;
};
