// The base maintenance run over the table catalogue "DBNAMES.DBF": for every table and every requested
// copy of it, the file is copied from another folder, its structure checked against the catalogue's
// description and rebuilt when it differs (the records carried into the new layout, converted where the
// layout changed), and its tags built again from "INDEXES.DBF". The window shows the step, the table and
// two gauges while it works and keeps the user out of other windows.
#pragma once

#include "core/data/StructureCheck.h"

#include <QDialog>
#include <QString>

#include <array>

class QLabel;
class TWin95Gauge;
inline namespace tables {
class TFieldDescription;
}
class TSouz;

class TfrmCheckStructure : public QDialog {
  public:
    explicit TfrmCheckStructure(QWidget* parent = nullptr);
    ~TfrmCheckStructure() override;

    QLabel* memMessage = nullptr;
    QWidget* pnlCurrent = nullptr;
    QLabel* lblFile = nullptr;
    QLabel* lblFileDesc = nullptr;
    QLabel* lblAll = nullptr;
    TWin95Gauge* GauCurrent = nullptr;
    TWin95Gauge* GauAll = nullptr;
    TSouz* szBase = nullptr;
    TSouz* szIndex = nullptr;
    TSouz* szTemp = nullptr;

    QString CopySource;  // the folder of the copy step

    // The whole run over the catalogue records the flags take. False when the copy source is blank, the
    // index catalogue cannot be opened or the user gave up on an error; an error a step raises (a table
    // of a wrong structure, an index that cannot be built) passes on after everything is put back.
    bool Run(unsigned flags);

    void SetShowMessages(bool on);
    void SetCurrentFile(const QString& text);
    void SetCurrentFileDesc(const QString& text);
    void SetTotalCaption(const QString& text);
    int GetTotalMax() const;
    void SetTotalMax(int value);
    int GetCurrentMax() const;
    void SetCurrentMax(int value);
    void SetCurrentProgress(int value);
    void SetTotalProgress(int value);
    bool Busy() const { return busy_; }

    bool OpenCatalogs();
    bool CopyEntry(unsigned flags);
    bool CheckEntry(unsigned flags);
    bool ReindexEntry(unsigned flags);
    bool CopyTable(int role);
    bool CheckTable(int role);
    bool ReindexTableRole(int role);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

  private:
    bool stepRuns(int role);
    bool rebuildTable(tables::TFieldDescription& description, int role, bool differs);
    bool placeNewTable(TSouz& fresh, const QString& fullName);
    bool deleteTempFiles(const QString& tempName);
    void refreshSettingsFile();
    void registerPrintSettings(const QString& target);
    bool copyWithGauge(const QString& source, const QString& target);
    void closeReferenceTables();
    void reopenReferenceTables();

    unsigned flags_ = 0;
    bool busy_ = false;
    bool showMessages_ = false;
    std::array<int, 33> nsiRecords_{};  // record of each reference table closed by the run; -1 not open
};

// The run as the main window and the settings window start it: the flags, the copy folder (for 0x80) and
// an explanatory text shown above the gauges (none: no text). Errors of the run reach the caller.
bool RunCheckStructure(unsigned flags, const QString& copySource = {}, const QString& message = {});
// The flags of the check at start-up: archive, program and user tables with backups, checked and
// re-indexed; from a read-only medium only the archive, the backups and the user copies.
unsigned StartupCheckFlags();
