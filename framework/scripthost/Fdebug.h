// The debugger panel: the running script's text with the current character marked, the message of the
// stop, the data sources with their variables (which the user may change) and functions, and the debug
// switches. The host waits at a stop until "Пуск" (go on) or "Стоп" (stop the script).
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QToolButton;
class TParser;

class TDebugForm : public QWidget {
    Q_OBJECT
  public:
    explicit TDebugForm(QWidget* parent = nullptr);

    // None hides the panel; a parser refreshes it and shows it.
    void setParser(TParser* parser);
    void UpdateParser();
    void SetUp(const QString& msg);
    void SelectDS(int index);
    void SelectVar(int index);
    void SelectFunc(int index);
    void Idle();
    void Run();

    TParser* Parser = nullptr;
    bool Waiting = false;
    bool Stop = false;

    QLabel* Msg = nullptr;
    QToolButton* SpeedButton4 = nullptr;  // "OEM"
    QLabel* LRes = nullptr;
    QTabWidget* Pages = nullptr;
    QLabel* NamePanel = nullptr;
    QPlainTextEdit* Txt = nullptr;
    QListWidget* cbDS = nullptr;
    QListWidget* VarList = nullptr;
    QLineEdit* EValue = nullptr;
    QPushButton* btnSet = nullptr;
    QListWidget* cbFunc = nullptr;
    QPlainTextEdit* ENB = nullptr;
    QPlainTextEdit* RB = nullptr;
    QPlainTextEdit* EXB = nullptr;
    QWidget* PMemo = nullptr;
    QTextEdit* MsgMemo = nullptr;
    QPushButton* btnRun = nullptr;
    QPushButton* btnStop = nullptr;
    QPushButton* btnDebug = nullptr;
    QPushButton* btnTrace = nullptr;
    QPushButton* btnGoDown = nullptr;
    QPushButton* btnStopOnError = nullptr;
    QToolButton* SpeedButton1 = nullptr;  // "Обновить"

  protected:
    bool event(QEvent* e) override;

  private:
    void ClearDS();
    void selectCurrentChar();
    void setVariable();
    void switchCodePage();
    void writeFlags();
    int selection_ = -1;  // the current character's position in Txt
};
