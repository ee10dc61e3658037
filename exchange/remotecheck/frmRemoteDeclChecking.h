// "Удалённая проверка ГТД": the window in which a declaration is checked by the check server. It reads the
// connection settings, loads the declaration's archive into the run, runs the dialogue with the server
// while the seconds count and the user may cancel, shows the server's texts and the log, saves the
// result into the copy's folder and reports. It cannot be closed before the run and the report are over;
// after a success it closes itself two seconds later.
#pragma once

#include "ui/kit/HelpBtnForm.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TEnvironment;

class TfrmRemoteDeclChecking : public THelpBtnForm {
    Q_OBJECT
  public:
    // The environment is the caller's, filled with the declaration's data; the program's folder holds
    // remote.ini.
    explicit TfrmRemoteDeclChecking(TEnvironment& env, QWidget* parent = nullptr);
    ~TfrmRemoteDeclChecking() override;

    // Sets the run up and shows the window modally. A missing DECL.ZIP or a port that is no number is
    // raised before anything is sent.
    int Execute();
    bool Finished() const { return finished_; }

    // The timers' handlers: the start runs the check and writes the report.
    void StartTimerTimer();
    void SecondsTimerTimer();
    void CloseTimerTimer();

    QPlainTextEdit* memAgent = nullptr;
    QPlainTextEdit* memAccount = nullptr;
    QPlainTextEdit* memWarnings = nullptr;
    QPlainTextEdit* memNotes = nullptr;
    QPlainTextEdit* memLog = nullptr;
    QLabel* lblSeconds = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnSettings = nullptr;
    QTimer* tmStart = nullptr;
    QTimer* tmSeconds = nullptr;
    QTimer* tmClose = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    void prepare();
    void log(const QString& line);
    bool report();
    bool saveFile(const QString& folder, const QString& name, const QByteArray& bytes);
    void offerCertificate();

    TEnvironment& env_;
    bool finished_ = false;
    int seconds_ = 0;
};
