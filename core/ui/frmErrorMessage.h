// The program's own message box. Its buttons come from a bit mask over twenty button kinds with the
// program's own results (many above 9000), or from an array of kinds mixed with buttons whose captions
// the caller gives (they answer -1, -2 ...). The title line sits above a scrollable box of lines, which
// shows rich text when the lines begin with the rich-text header. Title and lines usually come from
// numbered string resources or from a form's string holder; the wrappers below build the common cases.
// Every modal run goes through the dialogs host (vcl::execDialog), so tests answer it as a user would.
#pragma once

#include "platform/rtl/Format.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QStringList>

#include <cstdint>
#include <initializer_list>

class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;

// Kinds: the window title and the icon. Any other value gives an empty title and the program's icon.
inline constexpr int mtWarning = 0;
inline constexpr int mtError = 1;
inline constexpr int mtInformation = 2;
inline constexpr int mtConfirmation = 3;

// Button kinds by their bit number; a mask holds bit N for kind N.
inline constexpr int bkDefer = 1, bkDisable = 2, bkSetup = 3, bkExecute = 4, bkRetry = 5, bkYes = 6, bkNo = 7,
                     bkYesToAll = 8, bkNoToAll = 9, bkClear = 10, bkAdd = 11, bkAll = 12, bkOk = 13,
                     bkCancel = 14, bkClose = 15, bkCopy = 16, bkContinue = 17, bkDefault = 18,
                     bkCustom = 19,  // arrays only: the next of the caller's captions
    bkHelp = 20;
inline constexpr uint32_t ButtonMask(int kind) {
    return uint32_t(1) << kind;
}
inline constexpr uint32_t mbmOkCancel = ButtonMask(bkOk) | ButtonMask(bkCancel);
inline constexpr uint32_t mbmYesNo = ButtonMask(bkYes) | ButtonMask(bkNo);

// The program's own results; the others are the class library's modal results (1 OK, 2 Cancel, 4 Retry,
// 6 Yes, 7 No, 8 All).
inline constexpr int mrmClose = 9000, mrmDefer = 9001, mrmDisable = 9002, mrmSetup = 9003, mrmExecute = 9004,
                     mrmAdd = 9005, mrmClear = 9006, mrmYesToAll = 9009, mrmNoToAll = 9010,
                     mrmContinue = 9011, mrmDefault = 9012, mrmCopy = 9013;

// Caption and result of a button kind of the fixed set (kinds 1 to 18 and 20); the help button has
// no result (0).
QString ButtonKindCaption(int kind);
int ButtonKindResult(int kind);
// The window title of a kind.
QString MessageKindTitle(int kind);

class TfrmErrorMessage : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmErrorMessage(QWidget* parent = nullptr);

    // Fills the dialog, makes the buttons of Mask (the help button too when HelpCtx is not 0), shows it
    // and gives the pressed button's result. Modeless: the dialog must have been made with new; it is
    // shown, frees itself when closed, and the call answers 1 at once.
    int Execute(const QString& title, int kind, const QStringList& lines, uint32_t mask, int helpCtx = 0,
                bool modeless = false);
    // The same with the buttons as an array of kinds; bkCustom takes the next of captions.
    int ExecuteCustom(const QString& title, int kind, const QStringList& lines, const QList<int>& buttons,
                      int defaultIndex = 0, int helpCtx = 0, bool modeless = false,
                      const QStringList& captions = QStringList());

    // The lines' background; the button face by default.
    void SetLinesColor(const QColor& color) { linesColor_ = color; }
    // An editable control that takes the focus in place of the first button.
    void SetEditControl(QWidget* control) { editControl_ = control; }

    QFrame* Bevel1 = nullptr;
    QLabel* lblMessage = nullptr;
    QTextEdit* edLines = nullptr;
    QLabel* imgIcon = nullptr;

    const QList<QPushButton*>& Buttons() const { return buttons_; }
    int Kind() const { return kind_; }
    int HelpContext() const { return helpContext_; }
    // The result a modeless dialog was closed with (0 while open).
    int ModelessResult() const { return result(); }

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    void fill(const QString& title, int kind, const QStringList& lines);
    QPushButton* addButton(const QString& caption, int result, bool help = false);
    void addKindButton(int kind);
    int run(int focusRow, bool modeless);
    void layoutControls();

    int kind_ = -1;
    int helpContext_ = 0;
    QColor linesColor_;
    QWidget* editControl_ = nullptr;
    QList<QPushButton*> buttons_;
};

// A string list of a form's string holder, or null for the program's string resources. An id without a
// string gives an empty text.
using TStringHolder = QStringList;
QString MessageString(const TStringHolder* strings, int id);
// A new list with the texts FirstId..LastId in order; empty when LastId < FirstId.
QStringList CollectMessageLines(const TStringHolder* strings, int firstId, int lastId);
// A text split at its line breaks (CR LF, CR or LF), as a string list takes text.
QStringList SplitMessageText(const QString& text);

int ShowResMessage(const TStringHolder* strings, int titleId, int firstId, int lastId, int helpCtx = 0);
int MessageDlgRes(const TStringHolder* strings, int titleId, int firstId, int lastId, int kind, uint32_t mask,
                  int helpCtx = 0);
int MessageDlgLines(const TStringHolder* strings, const QString& title, int firstId, int lastId, int kind,
                    uint32_t mask, int helpCtx = 0);
int MessageDlgText(const QString& title, const QString& text, int kind, uint32_t mask, int helpCtx = 0);
int ShowMessageForm(const QString& title, int kind, const QStringList& lines, uint32_t mask, int helpCtx = 0);
// Answers 1 at once; the dialog frees itself when closed.
int ShowMessageFormModeless(const QString& title, int kind, const QStringList& lines, uint32_t mask,
                            int helpCtx = 0);
int ShowMessageFormFmt(const QString& title, int kind, const QStringList& lines, const QList<int>& buttons,
                       int defaultIndex, int helpCtx, const QStringList& captions);
int MessageDlgResFmt(const TStringHolder* strings, int titleId, int firstId, int lastId, int kind,
                     const QList<int>& buttons, int defaultIndex, int helpCtx, const QStringList& captions);
int MessageDlgResArgs(const TStringHolder* strings, int titleId, int firstId, int lastId, int kind,
                      std::initializer_list<rtl::FormatArg> args, const QList<int>& buttons, int defaultIndex,
                      int helpCtx, const QStringList& captions);
int MessageDlgTextFmt(const QString& title, int kind, const QString& text, const QList<int>& buttons,
                      int defaultIndex, int helpCtx, const QStringList& captionTexts);
// The lines made editable (window background, word wrap as asked); OK copies them back and answers true.
bool EditLinesDialog(const QString& title, QStringList& lines, bool wordWrap, int helpCtx = 0);
