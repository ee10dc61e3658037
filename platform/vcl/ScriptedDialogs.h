// The scripted user of widget tests: it answers the real dialogs that run through execDialog, one
// prepared step per dialog, by working their controls (ticking the check box, typing into the edit,
// picking list items, pressing the button with the given caption) or by letting a dialog's own time run
// out at once. Every dialog is recorded. A dialog with no step left, or a step that does not fit it,
// closes the dialog, is reported to the failure reporter, and makes execDialog raise
// rtl::UnansweredQuestion, so that a test never hangs on a window no one will close.
#pragma once

#include "platform/vcl/ModalDialog.h"

#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace vcl {

struct DialogStep {
    QString button;                    // caption of the button to press, accelerator marks ignored
    std::optional<bool> check;         // set the dialog's check box first
    std::optional<QString> text;       // type into the edit (folder, colour dialogs: "#102030")
    std::optional<int> index;          // make this list item current
    std::optional<QList<bool>> marks;  // set the check list's marks
    bool autoClose = false;            // fire the dialog's auto-close at once instead of a button
};

class ScriptedDialogs : public DialogDriver {
  public:
    // Installs itself as the dialog driver for its lifetime.
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    ScriptedDialogs& step(DialogStep s);
    ScriptedDialogs& press(const QString& button);
    ScriptedDialogs& pressChecked(const QString& button, bool checked);
    ScriptedDialogs& type(const QString& text, const QString& button = QStringLiteral("OK"));
    ScriptedDialogs& pick(int index, const QString& button = QStringLiteral("OK"));
    ScriptedDialogs& mark(const QList<bool>& marks, const QString& button = QStringLiteral("OK"));
    ScriptedDialogs& letAutoClose();

    const std::vector<DialogRecord>& asked() const { return asked_; }
    size_t pending() const { return steps_.size(); }
    const QStringList& failures() const { return failures_; }

    // Called with the text of every failure as it happens; test programs point it at their framework
    // (a GoogleTest program: ADD_FAILURE). Process-wide; returns the reporter before.
    using FailureReporter = std::function<void(const QString&)>;
    static FailureReporter setFailureReporter(FailureReporter r);

    void drive(QDialog& dialog, const DialogRecord& record) override;
    QString takeFailure() override;

  private:
    void perform(QDialog& dialog, const DialogRecord& record);
    void fail(QDialog& dialog, const QString& why);

    DialogDriver* previous_ = nullptr;
    std::deque<DialogStep> steps_;
    std::vector<DialogRecord> asked_;
    QStringList failures_;
    QString failure_;
};

}  // namespace vcl
