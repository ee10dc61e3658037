// The dialogs host: the questions of the layers below (rtl::Questioner) shown as real dialogs. A message
// box with the class library's buttons, captions and modal results, an optional check box and a time
// after which it closes itself; an input box (free text, a password, or a picture mask); a choice list and
// a check list. Every dialog runs through execDialog, so tests answer them with ScriptedDialogs.
#pragma once

#include "platform/rtl/Questions.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QList>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;

namespace vcl {

class PictureEdit;

// The caption the class library gives a standard button, its name ("Yes", "OK", the button's objectName
// in the message box), and the window title of a dialog kind.
QString buttonCaption(rtl::DlgButton button);
QString buttonName(rtl::DlgButton button);
QString kindTitle(rtl::DlgKind kind);

class MessageDialog : public QDialog {
    Q_OBJECT
  public:
    MessageDialog(const rtl::Question& q, QWidget* parent = nullptr);

    // Runs the dialog; the check box's state goes into the answer.
    rtl::Answer run();
    QAbstractButton* button(int result) const;
    QCheckBox* checkBox() const { return check_; }

    // The standard buttons in layout order.
    const QList<QAbstractButton*>& buttons() const { return buttons_; }

    // Makes the dialog close itself once it has been shown for that many milliseconds, with result. A
    // question's own time closes it with its default result, or Cancel when none is given.
    void setAutoClose(int milliseconds, int result);
    int autoCloseMilliseconds() const { return autoCloseMs_; }

    // Closes the dialog as its timer would when the time is up; false when it has no such time.
    Q_INVOKABLE bool autoClose();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;
    void showEvent(QShowEvent* e) override;

  private:
    void tick();
    void showCountdown();
    int msLeft() const;

    rtl::Question question_;
    QString title_;
    QList<QAbstractButton*> buttons_;
    QCheckBox* check_ = nullptr;
    QTimer* timer_ = nullptr;
    int autoCloseMs_ = 0;
    int autoCloseResult_ = rtl::mrCancel;
    QDeadlineTimer deadline_;
    int escapeResult_ = rtl::mrNone;
};

class InputDialog : public QDialog {
    Q_OBJECT
  public:
    InputDialog(const rtl::InputRequest& r, QWidget* parent = nullptr);
    std::optional<QString> run();
    QString text() const;

  private:
    rtl::InputRequest request_;
    QLineEdit* edit_ = nullptr;
    PictureEdit* picture_ = nullptr;  // the edit, when the request has a mask
};

class ChoiceDialog : public QDialog {
    Q_OBJECT
  public:
    ChoiceDialog(const rtl::ChoiceRequest& r, QWidget* parent = nullptr);
    std::optional<rtl::Choice> run();
    QListWidget* list() const { return list_; }

  private:
    rtl::ChoiceRequest request_;
    QListWidget* list_ = nullptr;
};

class DialogsHost : public rtl::Questioner {
  public:
    // Installs itself as the program's questioner for its lifetime.
    DialogsHost();
    ~DialogsHost() override;
    DialogsHost(const DialogsHost&) = delete;
    DialogsHost& operator=(const DialogsHost&) = delete;

    rtl::Answer ask(const rtl::Question& q) override;
    std::optional<QString> input(const rtl::InputRequest& r) override;
    std::optional<rtl::Choice> choose(const rtl::ChoiceRequest& r) override;

  private:
    rtl::Questioner* previous_ = nullptr;
};

}  // namespace vcl
