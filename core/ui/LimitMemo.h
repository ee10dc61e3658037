// The edit box the document window lays over a value memo while it is edited. It keeps the text within a
// number of lines and a line width, breaking a long line at a blank or a punctuation mark the way a
// typist would, and hands the cursor keys that would leave the text to the window, which moves to the
// neighbouring box instead.
#pragma once

#include <QEvent>
#include <QPlainTextEdit>
#include <QStringList>

#include <functional>

// What a limited memo sends its window when a key leaves its text: the key (Up, Down or Return).
class TMemoLeaveEvent : public QEvent {
  public:
    static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 1000);
    explicit TMemoLeaveEvent(int key) : QEvent(kType), key_(key) {}
    int Key() const { return key_; }

  private:
    int key_;
};

class TLimitMemo : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit TLimitMemo(QWidget* parent = nullptr);

    int MaxLines() const { return maxLines_; }
    // 0 or less: no limit. Setting it checks the text again.
    void SetMaxLines(int lines);
    int MaxLineSize() const { return maxLineSize_; }
    void SetMaxLineSize(int size) { maxLineSize_ = size; }
    // Return makes a new line; without it Return leaves the text.
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool on) { wantReturns_ = on; }

    // Line and column (from 0) of the end of the selection.
    int LineNo() const;
    int CharNo() const;
    // The lines as the memo holds them: a text ending in a line break has no empty line after it.
    QStringList Lines() const;

    // Cuts the text to MaxLines lines; when that drops any text, trailing empty lines go as well, the
    // caret goes to the end and the memo counts as modified.
    void ApplyLimits();

    // Asked when the text holds more than MaxLines lines: true lets the memo cut it.
    std::function<bool(TLimitMemo*)> OnLimitExceed;
    // Every change of the text, after the limits were applied.
    std::function<void(TLimitMemo*)> OnChange;

    // The break of one line at MaxLineSize: the part that stays, the part that goes on the next line and
    // whether a blank between them was dropped. A line that fits is returned whole.
    struct Break {
        QString head;
        QString rest;
        bool blankDropped = false;
    };
    static Break BreakLine(const QString& line, int maxLineSize);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

  private:
    void change();
    void applyLimitsToText();
    void leave(int key);
    int lineLength(int line) const;

    int maxLines_ = 0;
    int maxLineSize_ = 0;
    bool wantReturns_ = true;
    bool inChange_ = false;
};
