// The designer's message boxes: the class library's box that can unfold a text of details under
// "Подробно", its variant with free button captions, and three one-line boxes. Kinds, captions, button
// names and modal results are the dialogs host's; every box runs through execDialog.
#pragma once

#include "platform/rtl/Questions.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <exception>

class QPlainTextEdit;
class QPushButton;

class TMessageExForm : public QDialog {
    Q_OBJECT
  public:
    // The standard buttons of the set, in their fixed order, and "More" after them when there are details.
    TMessageExForm(const QString& message, const QString& details, rtl::DlgKind kind, rtl::DlgButtons buttons,
                   QWidget* parent = nullptr);
    // One button per caption, named "Button_" and its number, with the result at the same place.
    TMessageExForm(const QString& caption, const QString& message, rtl::DlgKind kind,
                   const QList<int>& results, const QStringList& captions, QWidget* parent = nullptr);

    QPlainTextEdit* Memo() const { return memo_; }
    QPushButton* MoreButton() const { return more_; }
    const QList<QPushButton*>& Buttons() const { return buttons_; }
    // Shows the details and makes the window taller by the memo's height, or hides them again.
    void ToggleDetails();

    void SetHelpContext(int context) { helpContext_ = context; }

    static constexpr int kMemoHeight = 100;

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    struct ButtonSpec {
        QString name;
        QString caption;
        int result;
    };
    void build(const QString& message, const QString& details, rtl::DlgKind kind,
               const QList<ButtonSpec>& buttons, int defaultIndex, int cancelIndex);

    QPlainTextEdit* memo_ = nullptr;
    QPushButton* more_ = nullptr;
    QList<QPushButton*> buttons_;
    int cancelResult_ = rtl::mrNone;
    int helpContext_ = 0;
};

// The box, placed at (left, top) when both are 0 or more, else centred; its modal result, 0 when it
// cannot be built or shown.
int MessageDlgEx(const QString& message, const QString& details, rtl::DlgKind kind, rtl::DlgButtons buttons,
                 int helpContext = 0, int left = -1, int top = -1);
int MessageDlgFree(const QString& caption, const QString& message, rtl::DlgKind kind, int helpContext,
                   const QList<int>& results, const QStringList& captions);

void ShowInformation(const QString& message);
// An error a command of the designer ran into, in the error box.
void ShowError(const std::exception& e);
// True for OK.
bool Confirm(const QString& message);
// True for Yes.
bool AskYesNo(const QString& message);
