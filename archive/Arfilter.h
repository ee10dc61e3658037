// "Фильтр документов": the archive browser's two non-modal dialogs over the shown kind's tables. In search
// mode (Tag 0) it finds one document by words anywhere in its records, or by the value of an indexed
// field, and moves the browser there; in filter mode (Tag 1) it narrows the browser's main table to the
// documents whose records hold every word typed, counting the goods sheets when asked, and only among the
// previous filter's documents when asked. Words are looked up in the full-text index beside each table
// (".ia"), built when missing or out of step from the words of each record, and every candidate is
// verified on its whole record.
#pragma once

#include "refdata/tariff/FtsIndex.h"
#include "ui/kit/HelpBtnForm.h"

#include <QHash>

#include <array>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TSouz;
class TWin95Gauge;

class TfrmAFilter : public THelpBtnForm {
    Q_OBJECT
  public:
    explicit TfrmAFilter(QWidget* owner = nullptr);
    ~TfrmAFilter() override;

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }
    bool SearchMode() const { return tag_ == 0; }

    // Attaches the browser's tables (slot order), prepares the search and shows the dialog.
    void ShowForTables(const std::array<TSouz*, 7>& tables, const QString& keyField, bool hasGoods);
    // Attaches another main table (none: detached), dropping the record filter of the old one.
    void SetTable(TSouz* table);
    TSouz* Table() const { return main_; }
    bool Busy() const { return busy_ != 0; }
    bool FilterActive() const { return filterActive_; }
    QString StatusText() const { return status_; }

    bool BuildSearchIndex(TSouz& table, TFts& fts);
    void RunTextSearch(const QString& text);
    void RunSearch(bool fromStart);
    void btnUpdateFilterClick();
    void btnFResetClick();
    void chAgainClick();
    void cbFieldNameChange();
    // The index file of a table: its full path with the extension ".ia".
    static QString IndexPath(TSouz& table);

    QComboBox* edFilterValue = nullptr;
    QComboBox* cbFieldName = nullptr;
    QLineEdit* meValue = nullptr;
    QCheckBox* chAgain = nullptr;
    QCheckBox* AddCheck = nullptr;
    QPushButton *btnUpdateFilter = nullptr, *btnFReset = nullptr, *btnHelpMe = nullptr, *btnClose = nullptr;
    // Shown beside the gauge while an index is built or a text run walks: the walk stops at its next record.
    QPushButton* btnStop = nullptr;
    TWin95Gauge* gauCreate = nullptr;
    QLabel *lblValue = nullptr, *lblField = nullptr;
    TFts ftsFilter, ftsTov;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

  private:
    void prepare();
    bool rebuildIndexes();
    bool openSearchIndex(TSouz& table, TFts& fts);
    // The main records a text run verifies, in record order (the main index open for searching).
    std::vector<uint32_t> candidates(const QString& firstWord, bool overlay,
                                     const QHash<QString, unsigned>& goodsMasks);
    // A walk over records: the stop button shown, then, at each record, window messages let through and
    // the user's stop asked.
    void beginWalk();
    bool stopAsked();
    void endWalk();
    void setCaptions();
    void dropRecordFilter();
    void focusValue();
    void rememberText();
    void closeDialog();
    QString storageSection() const;
    QString fieldTag() const;

    int tag_ = 0;
    TSouz* main_ = nullptr;
    TSouz* goods_ = nullptr;
    QString keyField_;
    bool hasGoods_ = false;
    int savedOrder_ = 0;
    QString savedQuery_, savedTop_, savedBottom_;
    int recordFilter_ = -1;
    uint32_t lastFound_ = 0;
    int busy_ = 0;
    bool filterActive_ = false;
    bool stopAsked_ = false;
    int goodsCount_ = 0;
    QString status_;
};
