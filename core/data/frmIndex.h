// The re-index dialog "Индексация баз": the tables of the table catalogue in a list, of which the user
// re-indexes the chosen ones (or, not interactive, all of them at once by itself), with a gauge over
// the tags of the table being indexed.
#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class TWin95Gauge;
class QPushButton;
class QRadioButton;
class QTimer;
class TSouz;

class TfrmIndex : public QDialog {
  public:
    explicit TfrmIndex(QWidget* parent = nullptr);
    ~TfrmIndex() override;

    QLabel* Panel1 = nullptr;
    QListWidget* lbBases = nullptr;
    QWidget* pnlSelect = nullptr;
    QRadioButton* rbtnAll = nullptr;
    QRadioButton* rbtnUserOnly = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* btnHelp = nullptr;
    QWidget* IndexPanel = nullptr;
    TWin95Gauge* IndexGauge = nullptr;
    TSouz* szBases = nullptr;
    TSouz* szIndexes = nullptr;
    TSouz* szToIndex = nullptr;
    QTimer* MyTimer = nullptr;

    bool Interactive = true;
    bool Busy() const { return busy_; }

    // "&Индексировать": every selected table re-indexed in list order.
    void BitBtn1Click();

  protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

  private:
    void selectAll(bool on);
    void setWorking(bool on);
    void BitBtn2Click();

    bool busy_ = false;
};

// Shows the dialog over the tables of the archive (PLACE "A"), or with commonSet those of the work and
// common folders; without allBases only the user-only tables are listed. The catalogues' own indexes
// are built again first unless the program runs from a read-only medium.
void RunIndexDialog(bool allBases, bool commonSet, bool interactive);
