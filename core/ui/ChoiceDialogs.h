// The list windows of the program: pick an item (optionally several) from a list, with the standard
// buttons or with buttons the caller makes ("result|caption"); put a list in the order the user wants,
// with the description of the goods item behind each line; mark items of a check list. Each routine makes
// its window, runs it through the dialogs host and frees it.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include <climits>
#include <optional>

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

// The choice list window. Controls by their form names.
class TfrmGetCombo : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmGetCombo(QWidget* parent = nullptr);

    QListWidget* ComboBox1 = nullptr;
    QWidget* pnlButtons = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnAll = nullptr;
    QWidget* pnlMove = nullptr;
    QToolButton* sbtnMoveUp = nullptr;
    QToolButton* sbtnMoveDown = nullptr;
    QPlainTextEdit* memGood = nullptr;

    // Items, the current one (the first when start is negative), and the rows the list shows.
    void SetItems(const QStringList& items, int start);
    // Reordering: the current item one place up (-1) or down (1) when that place exists.
    void MoveCurrent(int step);
    void SetReorderByKey(bool on) { reorderByKey_ = on; }
    // A button of the bottom panel that closes the window with result.
    QPushButton* AddResultButton(const QString& caption, int result);
    // The buttons of the bottom panel that show, left to right, 5 pixels apart.
    void PlaceButtons();
    // Gives each item wider than the list's client width less 10 its full text as hint.
    void UpdateLongItemHints();
    // The result of the button that closed the window; Cancel for the close box.
    int run();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    bool reorderByKey_ = false;
    int closedWith_ = 2;
};

// A close of the choice window by the caller's button that was given without "|" at index 0: "-0" would
// read as OK on the first item, so it answers this instead.
inline constexpr int AskChoiceFirstEntry = INT_MIN;

// Shows the items with the start index current and answers the current index on OK; on any other close
// the negated result of the closing button (Cancel and the close box: -2), a negative result as it is.
// buttons: one button per entry "result|caption" (a caption alone answers minus its index) in place of
// OK, Cancel and All; results 2 and 7 answer Escape, 1 and 6 Enter, and 1 is OK. selection: several
// items may be chosen; they start as given (the current item when empty) and on OK become the indexes of
// the chosen items; without buttons the All button chooses all.
int AskChoice(const QString& caption, const QStringList& items, int startIndex,
              const QStringList* buttons = nullptr, QList<int>* selection = nullptr);

// What the ordered choice shows of the document set's goods items: the text of a value of the goods item
// at a place (counted from 0 as the list's lines are), or nothing when that item or value is not there.
class TGoodsDescriptions {
  public:
    virtual ~TGoodsDescriptions() = default;
    virtual std::optional<QString> ValueText(int item, const QString& valueName) const = 0;
};

// The description lines of goods item `item`: the value descField on one line (empty lines out, double
// blanks collapsed); without that value its "C", "D" and "E" values that are not blank; no lines give
// "Нет описания товара".
QStringList GoodsDescriptionLines(const TGoodsDescriptions* goods, int item, const QString& descField);

// The items reordered by the user (buttons, or Ctrl+Up and Ctrl+Down); clicking a line shows the
// description of the goods item at its place. On OK items take the new order and the answer is true.
bool AskOrderedChoice(const QString& caption, QStringList& items, int startIndex, const QString& descField,
                      const TGoodsDescriptions* goods);

// The check list window.
class TfrmCkListDlg : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmCkListDlg(QWidget* parent = nullptr);
    QListWidget* clbList = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnAll = nullptr;
};

// marks: "1" for a marked item, a blank otherwise, one character per item (items beyond it unmarked).
// Answers 1 on OK (marks rewritten from the list), 8 on All (every item marked), 2 otherwise (marks
// unchanged). With fewer than 2 items there is no All button.
int AskCheckList(const QString& caption, const QStringList& items, QString& marks);
