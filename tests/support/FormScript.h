// A scripted user for tests of the program's own forms: one step per dialog that runs through the dialogs
// host. A step types into edits found by their names, sets the check box, and presses a button by its
// caption, lets the dialog's own time run out, lets a window that ends by itself run, or works the form
// through a test's function. A dialog that a step leaves open takes the next step; a dialog with no step
// left is closed and fails the test, and so does a script whose steps were not all used by the time it
// goes: a test whose dialog never came has not tested what it meant to.
#pragma once

#include "platform/vcl/ModalDialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace form_script {

struct Step {
    std::vector<std::pair<QString, QString>> edits;  // edit name, text (replaces what it holds)
    std::optional<bool> check;
    QString button;
    bool autoClose = false;
    std::function<void(QDialog&)> act;  // instead of a button
    bool runsItself = false;            // the window does its work and closes itself
};

class FormScript : public vcl::DialogDriver {
  public:
    FormScript() : previous_(vcl::setDialogDriver(this)) {}
    ~FormScript() override {
        if (vcl::dialogDriver() == this)
            vcl::setDialogDriver(previous_);
        if (!steps_.empty())
            ADD_FAILURE() << steps_.size() << " scripted step(s) not used: a dialog the test expected never came";
    }
    FormScript(const FormScript&) = delete;
    FormScript& operator=(const FormScript&) = delete;

    FormScript& step(Step s) {
        steps_.push_back(std::move(s));
        return *this;
    }
    FormScript& press(const QString& button) { return step({{}, {}, button, false, {}}); }
    FormScript& fill(std::vector<std::pair<QString, QString>> edits,
                     const QString& button = QStringLiteral("OK")) {
        return step({std::move(edits), {}, button, false, {}});
    }
    // The name and password dialog: both fields, then OK.
    FormScript& login(const QString& name, const QString& password) {
        return fill({{QStringLiteral("edName"), name}, {QStringLiteral("edPassword"), password}});
    }
    FormScript& letAutoClose() { return step({{}, {}, {}, true, {}}); }
    FormScript& act(std::function<void(QDialog&)> work) { return step({{}, {}, {}, false, std::move(work)}); }
    // A window that works on its own and closes itself when done (the restructuring of the start-up); one
    // still open after half a minute fails the test and is closed.
    FormScript& letRun() { return step({{}, {}, {}, false, {}, true}); }

    const std::vector<vcl::DialogRecord>& asked() const { return asked_; }
    size_t pending() const { return steps_.size(); }
    QStringList texts() const {
        QStringList out;
        for (const vcl::DialogRecord& r : asked_)
            out << r.text;
        return out;
    }

    void drive(QDialog& dialog, const vcl::DialogRecord& record) override {
        asked_.push_back(record);
        perform(dialog, record);
    }
    QString takeFailure() override { return std::exchange(failure_, QString()); }

  private:
    void fail(QDialog& dialog, const QString& why) {
        failure_ = why;
        ADD_FAILURE() << why.toStdString();
        dialog.done(0);
    }

    void perform(QDialog& dialog, const vcl::DialogRecord& record) {
        const QString what =
            record.sort + QStringLiteral(" \"") + record.title + QStringLiteral("\": ") + record.text;
        if (steps_.empty())
            return fail(dialog, QStringLiteral("No step for ") + what);
        const Step s = steps_.front();
        steps_.pop_front();
        for (const auto& [name, text] : s.edits) {
            auto* edit = dialog.findChild<QLineEdit*>(name);
            if (!edit)
                return fail(dialog, QStringLiteral("No edit ") + name + QStringLiteral(" in ") + what);
            edit->setText(text);
        }
        if (s.check) {
            auto* box = dialog.findChild<QCheckBox*>();
            if (!box)
                return fail(dialog, QStringLiteral("No check box in ") + what);
            box->setChecked(*s.check);
        }
        QPointer<QDialog> guard(&dialog);
        if (s.runsItself) {
            QTimer::singleShot(30000, guard, [this, guard, what] {
                if (guard && guard->isVisible())
                    fail(*guard, QStringLiteral("Did not end by itself: ") + what);
            });
            return;
        }
        if (s.act) {
            s.act(dialog);
        } else if (s.autoClose) {
            if (!QMetaObject::invokeMethod(&dialog, "autoClose", Qt::DirectConnection))
                return fail(dialog, QStringLiteral("No auto-close in ") + what);
        } else {
            QAbstractButton* b = nullptr;
            for (QAbstractButton* candidate : dialog.findChildren<QAbstractButton*>()) {
                if (!qobject_cast<QCheckBox*>(candidate) && candidate->isVisibleTo(&dialog) &&
                    vcl::plainCaption(candidate->text()) == s.button)
                    b = candidate;
            }
            if (!b)
                return fail(dialog, QStringLiteral("No button ") + s.button + QStringLiteral(" in ") + what);
            b->click();
        }
        if (guard && guard->isVisible()) {
            QTimer::singleShot(0, guard, [this, guard, record] {
                if (guard && guard->isVisible())
                    perform(*guard, record);
            });
        }
    }

    vcl::DialogDriver* previous_ = nullptr;
    std::deque<Step> steps_;
    std::vector<vcl::DialogRecord> asked_;
    QString failure_;
};

}  // namespace form_script
