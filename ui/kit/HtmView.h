// The one report window of the program. Reports are HTML files in the Windows page written to a
// temporary folder; the window keeps a history of those shown while it is open, goes back to older ones,
// closes them one by one (deleting their files), finds, copies, selects all, sizes the text and prints.
// A link names an archive of report pages and a page in it: the page is unpacked into the work folder
// when it is not there yet and shown as one more report. Every report file it showed is deleted when the
// window goes.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenuBar;
class QPrinter;
class QTextBrowser;
class QToolBar;
class QToolButton;
class QUrl;
class TSearchDislog;

// One history entry: the report's name (the file-name part of its label) and the file shown.
struct THtmFile {
    QString Name;
    QString Path;
};

class TfrmHtmView : public QDialog {
    Q_OBJECT
  public:
    // The history holds at most this many reports.
    static constexpr int MaxPages = 100;
    static constexpr int HelpTopic = 131;

    TfrmHtmView(const QString& reportsFolder, const QString& workFolder, QWidget* parent = nullptr);
    ~TfrmHtmView() override;

    // Shows a report file under a report name; false when the history is full.
    bool AddReport(const QString& name, const QString& file);
    // A link's target, as the page gives it: "archive\page".
    void FollowLink(const QString& target);

    const QString& ReportsFolder() const { return reportsFolder_; }
    const QString& WorkFolder() const { return workFolder_; }
    const std::vector<THtmFile>& History() const { return history_; }
    int CurrentIndex() const;
    void SelectHistory(int index);

    void Previous();
    void CloseReport();
    void Find();
    void Copy();
    void SelectAll();
    // The print dialog over Printer(); prints its page range on OK.
    void Print();
    QPrinter& Printer() { return *printer_; }
    void ShowHelp();
    // The text size item: 0 to 4 for 50 to 150 percent.
    void SetSizeIndex(int index);

    QLabel* pnlStatus = nullptr;
    QTextBrowser* Viewer = nullptr;
    QToolBar* ToolBar = nullptr;
    QToolButton* btnExit = nullptr;
    QToolButton* btnPrint = nullptr;
    QToolButton* btnClose = nullptr;
    QToolButton* btnPrev = nullptr;
    QToolButton* btnFind = nullptr;
    QToolButton* btnSelectAll = nullptr;
    QToolButton* btnCopy = nullptr;
    QToolButton* btnHelp = nullptr;
    QComboBox* cbHistory = nullptr;
    QComboBox* cbSize = nullptr;
    QMenuBar* MainMenu = nullptr;
    TSearchDislog* FindDialog = nullptr;

  protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    QToolButton* addButton(const QString& name, const QString& hint, QAction* action);
    void historyChosen(int index);
    void applySize(int index);
    void loadCurrent(bool keepScroll);
    void setPageActions(bool enabled);
    void updatePrev();
    void findNext();
    void linkClicked(const QUrl& url);
    void restorePlacement();
    void savePlacement();

    QString reportsFolder_;
    QString workFolder_;
    std::vector<THtmFile> history_;  // in the order of cbHistory, newest first
    bool toolbarDisabled_ = false;
    std::unique_ptr<QPrinter> printer_;
    QAction* actPrint_ = nullptr;
    QAction* actFind_ = nullptr;
    QAction* actSelectAll_ = nullptr;
    QAction* actCopy_ = nullptr;
};

// The report window, while one is open.
TfrmHtmView* HtmView();

// Shows the HTML file under the report label (its file-name part names the report; its folder becomes
// the reports folder when the window is made, the file's folder its work folder); modal shows the
// window modally.
void ShowHtmlReport(const QString& label, const QString& file, bool modal);
