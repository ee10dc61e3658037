/*
 * Answers dialogs from a queue of prepared steps. The builder methods append to the queue; drive()
 * records a dialog and hands it to perform(), which takes the front step, fills in the controls
 * and then presses a button or fires the dialog's auto-close. A dialog still visible afterwards
 * takes the next step from the event loop. A step that cannot be carried out ends in fail(), which
 * keeps the reason for takeFailure() and closes the dialog.
 */
#include "platform/vcl/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTimer>

namespace vcl {

namespace {

ScriptedDialogs::FailureReporter& reporter() {
    // A static inside the function exists from the first call on, so a reporter can be set even
    // while other static objects are being built.
    static ScriptedDialogs::FailureReporter r;
    return r;
}

DialogStep pressing(const QString& button) {
    DialogStep s;
    s.button = button;
    return s;
}

QString describe(const DialogRecord& r) {
    return QStringLiteral("%1 \"%2\": %3").arg(r.sort, r.title, r.text);
}

// The dialog's own buttons, without those of any dialog nested in it.
QAbstractButton* findButton(QDialog& dialog, const QString& caption) {
    const QString wanted = plainCaption(caption);
    for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) {
        // Check boxes are buttons to the toolkit too; they are passed over so that a caption
        // shared with one still finds the button to press.
        if (qobject_cast<QCheckBox*>(b) || !b->isVisibleTo(&dialog))
            continue;
        if (plainCaption(b->text()).compare(wanted, Qt::CaseInsensitive) == 0)
            return b;
    }
    return nullptr;
}

}  // namespace

ScriptedDialogs::ScriptedDialogs() : previous_(setDialogDriver(this)) {}

ScriptedDialogs::~ScriptedDialogs() {
    // Restores the earlier driver only while this one is still installed; otherwise a driver set
    // later would be thrown out.
    if (dialogDriver() == this)
        setDialogDriver(previous_);
}

ScriptedDialogs::FailureReporter ScriptedDialogs::setFailureReporter(FailureReporter r) {
    // The moved-from function is in no defined state, so it is assigned again at once, before
    // anything can call it.
    FailureReporter before = std::move(reporter());
    reporter() = std::move(r);
    return before;
}

ScriptedDialogs& ScriptedDialogs::step(DialogStep s) {
    steps_.push_back(std::move(s));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::press(const QString& button) {
    return step(pressing(button));
}

ScriptedDialogs& ScriptedDialogs::pressChecked(const QString& button, bool checked) {
    DialogStep s = pressing(button);
    s.check = checked;
    return step(std::move(s));
}

ScriptedDialogs& ScriptedDialogs::type(const QString& text, const QString& button) {
    DialogStep s = pressing(button);
    s.text = text;
    return step(std::move(s));
}

ScriptedDialogs& ScriptedDialogs::pick(int index, const QString& button) {
    DialogStep s = pressing(button);
    s.index = index;
    return step(std::move(s));
}

ScriptedDialogs& ScriptedDialogs::mark(const QList<bool>& marks, const QString& button) {
    DialogStep s = pressing(button);
    s.marks = marks;
    return step(std::move(s));
}

ScriptedDialogs& ScriptedDialogs::letAutoClose() {
    DialogStep s;
    s.autoClose = true;
    return step(std::move(s));
}

QString ScriptedDialogs::takeFailure() {
    // Gives each failure once: failure_ holds the latest and is emptied here, while failures_
    // keeps them all.
    QString f = failure_;
    failure_.clear();
    return f;
}

void ScriptedDialogs::fail(QDialog& dialog, const QString& why) {
    failure_ = why;
    failures_ << why;
    if (reporter())
        reporter()(why);
    dialog.done(0);
}

void ScriptedDialogs::drive(QDialog& dialog, const DialogRecord& record) {
    // Recorded here and not in perform(), so a dialog that uses up several steps still counts as
    // one in asked().
    asked_.push_back(record);
    perform(dialog, record);
}

void ScriptedDialogs::perform(QDialog& dialog, const DialogRecord& record) {
    if (steps_.empty())
        return fail(dialog, QStringLiteral("No scripted answer for ") + describe(record));
    const DialogStep s = steps_.front();
    // The step leaves the queue before it is tried, so one that fails is not offered to the next
    // dialog.
    steps_.pop_front();

    if (s.check) {
        auto* box = dialog.findChild<QCheckBox*>();
        if (!box)
            return fail(dialog, QStringLiteral("No check box in ") + describe(record));
        box->setChecked(*s.check);
    }
    if (s.text) {
        if (auto* colors = qobject_cast<QColorDialog*>(&dialog)) {
            const QColor chosen = QColor::fromString(*s.text);
            if (!chosen.isValid())
                return fail(dialog, QStringLiteral("No colour \"%1\" for ").arg(*s.text) + describe(record));
            colors->setCurrentColor(chosen);
        } else if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            files->setDirectory(*s.text);
            files->selectFile(*s.text);
        } else if (auto* edit = dialog.findChild<QLineEdit*>()) {
            // Key by key, so that a masked edit takes the text as typing would.
            edit->setFocus();
            edit->selectAll();
            for (QChar c : *s.text) {
                // The key code is 0: the edit takes the character from the event's text.
                QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QCoreApplication::sendEvent(edit, &key);
            }
        } else {
            return fail(dialog, QStringLiteral("No edit in ") + describe(record));
        }
    }
    if (s.index || s.marks) {
        auto* list = dialog.findChild<QListWidget*>();
        if (!list)
            return fail(dialog, QStringLiteral("No list in ") + describe(record));
        if (s.index)
            list->setCurrentRow(*s.index);
        if (s.marks) {
            // The shorter of the two lists sets the end: with three items and two marks the third
            // item keeps its state.
            for (int i = 0; i < list->count() && i < s.marks->size(); ++i)
                list->item(i)->setCheckState((*s.marks)[i] ? Qt::Checked : Qt::Unchecked);
        }
    }

    // Pressing the button may destroy the dialog; the guarded pointer then turns null and the
    // check at the end does not touch it.
    QPointer<QDialog> guard(&dialog);
    // The file and colour dialogs' buttons are the toolkit's own; "OK" stands for accepting what was typed.
    const bool ownButtons = qobject_cast<QFileDialog*>(&dialog) || qobject_cast<QColorDialog*>(&dialog);
    if (s.autoClose) {
        bool closed = false;
        // Called by name through the meta-object, so the dialog needs an invokable autoClose()
        // that returns bool. A missing method and a false result both count as a failure.
        if (!QMetaObject::invokeMethod(&dialog, "autoClose", Qt::DirectConnection,
                                       Q_RETURN_ARG(bool, closed)) ||
            !closed)
            return fail(dialog, QStringLiteral("No auto-close time in ") + describe(record));
    } else if (ownButtons) {
        QDialog& d = dialog;  // accept() is public on QDialog only
        if (s.button.isEmpty() || s.button == QStringLiteral("OK"))
            d.accept();
        else
            d.reject();
    } else {
        QAbstractButton* b = findButton(dialog, s.button);
        if (!b)
            return fail(dialog, QStringLiteral("No button \"%1\" in ").arg(s.button) + describe(record));
        b->click();
    }
    // A button that leaves the dialog open (help, or a refused entry) waits for the next step.
    if (guard && guard->isVisible()) {
        // Waiting for the event loop lets the click's own handling finish first. The dialog is the
        // timer's context, so nothing runs once it is destroyed, and it is checked again because
        // it may have closed meanwhile.
        QTimer::singleShot(0, guard, [this, guard, record] {
            if (guard && guard->isVisible())
                perform(*guard, record);
        });
    }
}

}  // namespace vcl
