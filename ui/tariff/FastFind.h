// The classifier search window "Поиск" over NEW.DBF (reference table 21): a code is found by typing it
// (the grid keeps to the longest code prefix that exists), goods names by words through the full-text
// index NEW.IA beside the table, which the first word search builds when it is missing. A hit marks its
// whole group of rows (same INDEX1), and the filter then shows only the marked rows. The chosen row gives
// the code, the additional code and the name. In the code-only mode just the code search and the choice
// are offered, and closing the window chooses.
#pragma once

#include "refdata/tariff/FtsIndex.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TApolloGrid;
class TSouz;
class TWin95Gauge;
namespace vcl {
class TableDataset;
}

// Reference table 21, the goods classifier.
inline constexpr int NsiClassifier = 21;

class TfrmFastFind : public QDialog {
    Q_OBJECT
  public:
    // 0 idle, 1 building the index, 2 searching, 3 stop asked during a search.
    enum { fsIdle = 0, fsBuilding = 1, fsSearching = 2, fsStopping = 3 };

    explicit TfrmFastFind(QWidget* parent = nullptr);
    ~TfrmFastFind() override;

    // Set by the caller before the window shows.
    QString InitialText;
    bool CodeMode = false;
    // The longest code prefix found so far by the code search.
    QString LastCodePrefix;
    // The choice (trimmed), and the row's name for a caller that shows it.
    QString ChosenCode;
    QString ChosenAddCode;
    QString ChosenName;

    // What a caller of the code-only mode sets up: CodeMode, the word-search controls disabled and
    // hidden, the choice button in the close button's place.
    void SetCodeOnlyMode();
    int State() const { return state_; }
    // The stored path of the full-text index: the classifier's name with ".IA", in its folder.
    static QString IndexPath();

    // The buttons' and boxes' own steps.
    void FindClick();
    void GoToClick();
    void RebuildClick();
    void FilterClick();
    void CloseClick();
    // Positions on the longest existing prefix of the search box's code.
    void CodeSearch();
    // The word search of the text: answers the number of matches.
    int Search(const QString& text);
    // Builds the index anew over NAME: 0, or -1 after its message.
    int BuildIndex();
    // Whole words or any occurrence (0), as rbtnKind's item index.
    int KindIndex() const;
    void SetKindIndex(int index);
    // Whether a record belongs to the last search's result.
    bool IsHit(uint32_t rec) const;

    TSouz* Table() const { return table_; }

    QComboBox* SearchCB = nullptr;
    QPushButton* btnFind = nullptr;
    QPushButton* btnGoTo = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* btnRebuild = nullptr;
    QGroupBox* rbtnKind = nullptr;
    QRadioButton* rbtnKindAny = nullptr;
    QRadioButton* rbtnKindWords = nullptr;
    QCheckBox* chkCode = nullptr;
    QCheckBox* chkFilter = nullptr;
    TApolloGrid* grdFinder = nullptr;
    QLabel* pnlCode = nullptr;
    QLabel* pnlFound = nullptr;
    TWin95Gauge* gauCreate = nullptr;
    TFts FtsFinder;
    // The two lines of the short-text question.
    QStringList StrHolder;

  protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    void done(int result) override;

  private:
    void buildControls();
    bool openTable();
    // The opened table in the grid: the window's view of it, its columns and no hits yet.
    void showTable();
    // The code columns as wide as their codes, the name taking the rest of the grid.
    void sizeColumns();
    void applyOpenView(vcl::TableDataset& table);
    void releaseTable();
    void setBusyButtons(bool enabled);
    void setFilterView(bool on);
    void clearFilterKeepingRecord();
    void codeToggled(bool on);
    void searchTextChanged(const QString& text);
    void showCurrent();
    void refreshGrid();
    bool wordMatches(const QString& name, const QString& key) const;
    void markGroup(uint32_t rec);
    bool readyForChoice() const;
    void takeCurrentRow();

    int state_ = fsIdle;
    TSouz* table_ = nullptr;
    bool tookOverAfterOpen_ = false;
    std::function<void(vcl::TableDataset&)> savedAfterOpen_;
    std::vector<bool> hits_;
    bool codeSearching_ = false;
    bool choosing_ = false;
};
