// The check of the program's work tables against their descriptions in the table catalogue, with the
// rebuild of every table whose fields differ. Fields are compared by position and carried over by name.
// The work runs on a worker thread that alone uses the engine while it runs; the window shows its log
// and progress from what the worker sends it through queued signals and blocks for nothing else.
#pragma once

#include <QDialog>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLabel;
class QPlainTextEdit;
class TWin95Gauge;
class QThread;

// The 33 work tables, in the order they are checked (file names without ".DBF").
const QStringList& RestructWorkTables();

// One description line's field: name (columns 1-10), type (12), width (14-16), decimals (18-19).
struct TDescribedField {
    QString Name;
    QString Type;
    int Width = 0;
    int Decimals = 0;
};
// Raises ECheckStrError when the width or the decimals are no number.
TDescribedField DescribedField(const QString& line);

// The worker's side: every engine call of the check and rebuild. Its signals go to the window.
class TRestructWork : public QObject {
    Q_OBJECT
  public:
    QString ArchiveFolder;
    QString CommonFolder;
    QString WorkFolder;     // ends with "\"
    QString CatalogFolder;  // the folder of DBNAMES.DBF; the program's DBF folder by default

    bool Restructured = false;
    bool CatalogTableRebuilt = false;

    // The catalogue itself could not be opened (and the user was told): no table can be checked.
    static constexpr int kNoCatalog = -3;
    // 0 same structure, 1 differs, -1 an error was reported, -2 not in the catalogue, kNoCatalog.
    int CheckWorkTable(const QString& name);
    // 0 rebuilt, -1 an error was reported, -2 not in the catalogue, kNoCatalog.
    int RestructureWorkTable(const QString& name);
    int CompareStructure(const QString& name, const QString& folder, const QStringList& lines);
    int RebuildTable(const QString& name, const QString& folder, const QStringList& lines);

  public slots:
    // The whole run; any error that escapes it is reported with the request to repeat the check.
    void CheckAndRebuild();

  signals:
    void LogCleared();
    void LogLine(const QString& text);
    void TableShown(const QString& name, const QString& description, bool show);
    void WorkShown(const QString& caption, int maximum, bool show);
    void ProgressSet(int position);
    void SmallHeight();
    // Connected so that the worker waits until the user has answered.
    void MessageShown(const QString& text);
    void Finished();

  private:
    int findInCatalog(const QString& name, bool rebuild);
    int run(const QString& name, const QString& folder, const QStringList& lines, bool rebuild);
    void checkAndRebuild();
};

// The window "Проверка структуры рабочих таблиц...": starts the worker when shown and closes itself
// once the worker has ended.
class TfrmRestruct : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmRestruct(QWidget* parent = nullptr);
    ~TfrmRestruct() override;

    QString ArchiveFolder;
    QString CommonFolder;
    QString WorkFolder;
    QString CatalogFolder;

    bool Restructured() const { return restructured_; }
    bool CatalogTableRebuilt() const { return catalogRebuilt_; }
    QStringList LogLines() const;

    void ShowTable(const QString& name, const QString& description, bool show);
    void ShowWork(const QString& caption, int maximum, bool show);
    void SetProgress(int position);
    void AddLogLine(const QString& text);
    void ShowMessage(const QString& text);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void start();
    void threadDone();

    QLabel* lTable_ = nullptr;
    QLabel* lDescr_ = nullptr;
    QLabel* lWork_ = nullptr;
    TWin95Gauge* progress_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    QThread* thread_ = nullptr;
    TRestructWork* work_ = nullptr;
    bool started_ = false;
    bool running_ = false;
    bool restructured_ = false;
    bool catalogRebuilt_ = false;
};
