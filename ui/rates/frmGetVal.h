// The currency book "Выбор валюты": the user currency table USERVAL.DBF (shared reference table 1) with
// the rates in force on the book's date, shown to choose a currency for a box (mode 0), to edit the list
// and the rates (mode 1) or to wait for a rate update (mode 2). The book loads the rates of its date
// from the rate archive VALUTA.DBF and, on the user's word, writes the edited rates back under that
// date; it starts the rate download and shows when rates were last published and loaded, imports rate
// telegrams and reports the rates.
#pragma once

#include "platform/rtl/DateTime.h"
#include "platform/vcl/Dataset.h"
#include "ui/kit/HelpBtnForm.h"

#include <QStringList>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TApolloGrid;
class TRateDownload;
class TSouz;

class TfrmGetVal : public THelpBtnForm {
    Q_OBJECT
  public:
    static constexpr int gvChoose = 0;
    static constexpr int gvEdit = 1;
    static constexpr int gvWait = 2;
    static constexpr int gvNone = 3;

    explicit TfrmGetVal(QWidget* parent = nullptr);
    ~TfrmGetVal() override;

    // Shows the book in the mode on the code (may be empty); KOD of the current record when the window
    // was closed with OK, else an empty text. Called once per window.
    QString Execute(int mode, const QString& code);
    void SetMode(int mode);
    int Mode() const { return mode_; }
    int PreviousMode() const { return prevMode_; }
    bool Modified() const { return modified_; }

    // The rates in force on the date into every record of the book.
    void LoadRatesIntoBook(rtl::DateTime date);
    // Every record of the current view as the rate of its code on the date.
    void SaveRatesToArchive(rtl::DateTime date);
    // A rate of the view differs from the one loaded (only once the book was modified).
    bool RatesChanged();
    // The date field's date (0 when it does not read).
    rtl::DateTime BookDate() const;

    // The list filter: every record with AllValutes, else those in the short list.
    void ApplyListFilter();

    // The commands.
    void SetListClick();
    void DeleteDayClick();
    void ImportClick();
    void RenewClick();
    void ImportFromFileClick();
    void CancelClick();
    void AbortClick();
    void RefreshStatusPanel();

    // The rate telegram import: the file dialog, the files in key order, the report.
    rtl::DateTime ChooseRateFiles();
    rtl::DateTime ImportRateFiles(const QStringList& fileNames);
    void ShowRatesReport(rtl::DateTime date);
    // The telegram rules.
    QStringList StrParseValute;
    QStringList StrHolder;
    // The folder of rate files (written as [Dirs] ValutePath when the window goes).
    QString RateFilesFolder;

    TApolloGrid* grdValuta = nullptr;
    QComboBox* cbPrintType = nullptr;
    QLineEdit* ediData = nullptr;
    QLineEdit* FindRecord = nullptr;
    QRadioButton* Select1 = nullptr;
    QRadioButton* Select2 = nullptr;
    QCheckBox* chkAllValutes = nullptr;
    QPushButton* btnSetList = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnReport = nullptr;
    QFrame* pnlGrid = nullptr;
    QFrame* pnlRenew = nullptr;
    QProgressBar* valRenew = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* btnAbort = nullptr;
    QLabel* lblProc = nullptr;
    QLabel* lblDatePublic = nullptr;
    QLabel* lblDateLoad = nullptr;
    QLabel* lblDateRun = nullptr;
    QLabel* lblStatusRun = nullptr;
    QLabel* Label1 = nullptr;
    QMenu* pmGrid = nullptr;
    QAction* N3 = nullptr;
    QMenu* PopupMenuImport = nullptr;
    QAction* ItemImportFromFile = nullptr;
    QAction* mnuDivider = nullptr;
    QAction* mnuRenew = nullptr;

    TRateDownload& Download() { return *download_; }
    TSouz* BookTable() const { return book_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  public:
    void done(int result) override;

  private:
    void buildControls();
    void showModal();
    void activate();
    void closeQuestion();
    void dateChanged();
    void searchChanged(const QString& text);
    void selectSearchKey(int key);
    void syncGrid();
    void placePrintBox();
    void showPrintColumn(bool show);
    void setStatus(QLabel* label, const QString& text, const QColor& colour);

    int mode_ = gvNone;
    int prevMode_ = gvEdit;
    bool autoStart_ = false;
    bool modified_ = false;
    bool closing_ = false;
    int modalResult_ = 0;
    rtl::DateTime enteredDate_ = 0;
    QString lastFound_;
    int searchKey_ = 1;  // 0 by code, 1 by name
    int savedOrder_ = -1;
    bool orderSaved_ = false;
    TSouz* book_ = nullptr;
    vcl::DatasetEvent previousAfterPost_;
    std::unique_ptr<TRateDownload> download_;
};

// Makes the book, shows it in the mode on the code and frees it; the chosen code or an empty text.
QString ShowCurrencyBook(int mode, const QString& code);

// The book's rates made those in force on the date (the window is not shown); the loader behind
// LoadRatesForDate, which InstallCurrencyBookRatesLoader installs.
bool LoadCurrencyBookRates(rtl::DateTime date);
void InstallCurrencyBookRatesLoader();

// Rewrites the book's codes 890 and 891 to the one the ruble setting selects, record by record; an open
// book keeps its current record, a closed one is closed again.
void RecodeBookCurrencyCodes();
