// The common core of masked entry: a row of positions, each either fixed (a literal the mask puts there)
// or open to one character that the mask's character at that place accepts. Keys are applied to the row
// the way a masked edit applies them: a character goes to the next open position at or after the cursor,
// literals are stepped over, typing a literal jumps past it, deleting blanks open positions (in insert
// mode the rest of the group of open positions closes up). The class library's edit masks and the
// picture fields are two dialects on top of it; widgets only forward keys here.
#pragma once

#include <QChar>
#include <QString>

#include <vector>

namespace vcl {

// Separators the masks show in place of their placeholders: the program locale's by default.
struct Separators {
    QChar decimal = u'.';
    QChar thousand = u' ';
    QChar date = u'.';
    QChar time = u':';
    // As the run time's format settings hold them now.
    static Separators program();
};

class MaskEngine {
  public:
    virtual ~MaskEngine() = default;

    int length() const { return static_cast<int>(slots_.size()); }
    bool isOpen(int pos) const { return pos >= 0 && pos < length() && slots_[size_t(pos)].open; }
    // The character stored at pos: an entered one, a literal, or a blank for an open position not filled.
    QChar at(int pos) const { return chars_[pos]; }
    // Every position's character, literals included, blanks where nothing was entered.
    const QString& row() const { return chars_; }
    // What an editor shows: open positions not filled show the blank character.
    QString displayText() const;
    QChar blankChar() const { return blank_; }

    int cursor() const { return cursor_; }
    void setCursor(int pos);
    // Selection as [start, end); empty by default.
    void select(int start, int end);
    int selectionStart() const { return selStart_; }
    int selectionEnd() const { return selEnd_; }

    bool overtype() const { return overtype_; }
    void setOvertype(bool on) { overtype_ = on; }

    // One typed character; false when the mask refuses it (nothing changes then).
    bool type(QChar c);
    // Types each character of text in turn; refused ones are skipped. Gives the number accepted.
    int typeText(const QString& text);
    void backspace();
    void deleteForward();
    // Blanks every open position.
    void clear();

    int nextOpen(int from) const;        // first open position >= from, length() when none
    int previousOpen(int before) const;  // last open position < before, -1 when none

  protected:
    struct Slot {
        bool open = false;
        QChar code;     // the mask character that rules the position
        QChar literal;  // what a fixed position holds
        bool required = false;
    };

    // Builds the row; derived classes call it once their slots are known.
    void setSlots(std::vector<Slot> row, QChar blank);
    const Slot& slot(int pos) const { return slots_[size_t(pos)]; }
    void put(int pos, QChar c) { chars_[pos] = c; }

    // Whether c may stand at the open position pos, with c turned into the form it is stored in (case).
    virtual bool accept(int pos, QChar& c) const = 0;
    // Whether a typed c stands for the fixed position pos (a separator typed to jump past it).
    virtual bool matchesLiteral(int pos, QChar c) const { return chars_[pos] == c; }
    // Called after every change of the characters, for fixed positions whose look depends on them.
    virtual void afterChange() {}
    // Whether a character typed in insert mode into the full group of pos takes the place of the one
    // there rather than being refused.
    virtual bool replacesInFullGroup(int /*pos*/) const { return false; }

  private:
    int groupEnd(int pos) const;  // end of the run of open positions that pos belongs to
    void removeAt(int pos);       // the character at an open position goes
    void clearSelection();

    std::vector<Slot> slots_;
    QString chars_;
    QChar blank_ = u' ';
    int cursor_ = 0;
    int selStart_ = 0;
    int selEnd_ = 0;
    bool overtype_ = true;
};

}  // namespace vcl
