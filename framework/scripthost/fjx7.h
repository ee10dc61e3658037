// The script debugger's window: the debugger panel above the scripts' log (the lines of Lord.Log) and a
// status line. The user cannot close it; the script host frees it. Its place on the screen is kept in
// "jx7debug.ini" ([Form] Left, Top, Width, Height) in the Windows folder.
#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class TDebugForm;
class TParser;

class TJx7Form : public QWidget {
    Q_OBJECT
  public:
    explicit TJx7Form(QWidget* parent = nullptr);

    void initialize(TParser* parser);
    TDebugForm* Debugger() const { return debugger_; }

    QWidget* DebugPanel = nullptr;
    QLabel* LStatus = nullptr;
    QProgressBar* Gauge = nullptr;
    QPlainTextEdit* MLog = nullptr;

  protected:
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void savePlace();
    TDebugForm* debugger_ = nullptr;
    bool placed_ = false;  // the stored place applied: from then on changes are stored
};
