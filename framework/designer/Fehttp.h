// The document download: a document named by an "@" resource reference and missing here is fetched from
// the document server (qorRootPPD), packed as a ZIP archive that is unpacked into the resource folder;
// its description (an RTF text) is fetched first and shown while the rest comes, and every picture the
// document names is fetched after it. The window shows the transfer and offers a cancel button; it
// appears only once a download has taken more than two seconds. Transfers run on the window thread,
// keeping the window alive by letting pending events run while data comes.
//
// Names from the server (the document's pictures, the archive's entries) become local files, so only
// "@" references are fetched, every target must lie inside the resource folders, and an archive is
// unpacked only when every entry would stay inside its folder.
#pragma once

#include <QDialog>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;
class TLoaderPage;

// The document server's address, ending with "/"; the designer sets it from its setting RootPPD.
extern QString qorRootPPD;

class TEHTTPForm : public QDialog {
    Q_OBJECT
  public:
    explicit TEHTTPForm(QWidget* Owner = nullptr);
    ~TEHTTPForm() override;

    // True when the document is there afterwards. A name without "@" and no request is only looked
    // for. With a request the answer is stored under the resolved name as it comes. Reload fetches
    // again what is there. A call while one runs answers False at once.
    bool LoadPPDFromInet(const QString& Name, const QString& Request, bool Reload);
    // One resource, into its share From to To of the progress bar; then, for a document, the pictures
    // it names. True when the resource is there afterwards.
    bool GetHTTPResource(const QString& Name, int From, int To, const QString& Request, bool Reload);
    // Shows the window when it is hidden and the request began more than 2000 ms ago.
    void CheckVisible();
    // Stops the transfer under way; every later fetch of this operation answers False.
    void Cancel();

    // The transfer's progress: bytes received and the length announced (0 for none), and the end.
    void HttpData(int64_t Received, int64_t Length);
    void HttpDocEnd(int64_t Size);

    // Milliseconds since any fixed moment.
    std::function<int64_t()> Clock;

    QLabel* LMain;
    QTextEdit* RE;
    QProgressBar* ProgressBar;
    QProgressBar* Gauge;
    QLabel* StatusPanel;
    QPushButton* btnCancel;

  protected:
    // Closing the window stops the download as the button does.
    void reject() override;

  private:
    // The file came whole; else the status says why and no part of it is left.
    bool Fetch(const QString& url, const QString& target);
    void StatusError(const QString& text);
    void ShowDescription(const QString& file);
    void SetDescriptionBack(Qt::GlobalColor color);

    std::unique_ptr<TLoaderPage> http_;
    bool cancelled_ = false;
    bool running_ = false;
    QString currentName_;
    int progressFrom_ = 0, progressMiddle_ = 0;
    int64_t startTime_ = 0;
    // The resources of this operation, so documents naming each other are fetched once.
    QSet<QString> visited_;
};

// The window the designer made.
extern TEHTTPForm* EHTTPForm;
