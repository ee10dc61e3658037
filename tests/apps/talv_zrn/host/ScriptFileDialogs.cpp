/*
 * Puts a scripted user in front of the program's dialogs and keeps a written record of what was
 * shown. The script is read once, when the driver is built, into a queue of steps. Each dialog
 * that reaches the driver is first recorded, then takes one step from the queue, which is either
 * carried out here or handed to the scripted user, who then answers the dialog. Nothing is
 * installed unless the environment names a script.
 */
#include "ScriptFileDialogs.h"

#include "platform/vcl/ScriptedDialogs.h"
#include "ui/shell/ShellHooks.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>

#include <deque>
#include <memory>

namespace {

// The backslash is doubled first; done last, it would double the backslashes that the CR and LF
// replacements have just put in.
QString escaped(QString s) {
    return s.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'\r', QStringLiteral("\\r"))
        .replace(u'\n', QStringLiteral("\\n"));
}

class RecordingDialogs : public vcl::DialogDriver {
  public:
    RecordingDialogs(const QString& script, const QString& record) : record_(record) {
        QFile f(script);
        if (f.open(QIODevice::ReadOnly)) {
            for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
                // Blank lines are not steps, so a script may end in a newline without an extra
                // step for a dialog.
                if (!line.trimmed().isEmpty())
                    steps_.push_back(line);
            }
        }
        // Installed after the scripted user, so that each dialog is written down before it is answered.
        previous_ = vcl::setDialogDriver(this);
        vcl::ScriptedDialogs::setFailureReporter(
            [this](const QString& why) { write("FAIL\t" + escaped(why)); });
    }

    void drive(QDialog& dialog, const vcl::DialogRecord& r) override {
        write(QStringList{escaped(r.sort), escaped(r.title), escaped(r.text), escaped(r.buttons.join(u'|'))}
                  .join(u'\t'));
        // Each dialog takes the next line; the scripted user gets it only now, so that "escape" can
        // stand between its steps.
        if (!steps_.empty()) {
            const QString line = steps_.front();
            steps_.pop_front();
            const QString verb = line.section(u' ', 0, 0);
            // Everything after the first space belongs to the argument, so a caption or text may
            // itself contain spaces.
            const QString rest = line.section(u' ', 1);
            if (verb == QLatin1String("escape")) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(&dialog, &key);
                // Escape is finished here; going on to the scripted user would make it answer a
                // dialog for which it was given no step.
                return;
            }
            if (verb == QLatin1String("press")) {
                scripted_.press(rest);
            } else if (verb == QLatin1String("type")) {
                const QStringList parts = rest.split(u'\t');
                // "type 15<TAB>Да" enters 15 and presses "Да"; "type 15" alone presses OK.
                scripted_.type(parts[0], parts.size() > 1 ? parts[1] : QStringLiteral("OK"));
            } else if (verb == QLatin1String("auto")) {
                scripted_.letAutoClose();
            }
        }
        scripted_.drive(dialog, r);
    }
    QString takeFailure() override { return scripted_.takeFailure(); }

  private:
    void write(const QString& line) {
        // Opened and closed for each line, so what was shown so far is in the file even if the
        // process is ended by a signal.
        QFile f(record_);
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write((line + u'\n').toUtf8());
    }

    std::deque<QString> steps_;
    vcl::ScriptedDialogs scripted_;
    vcl::DialogDriver* previous_ = nullptr;
    QString record_;
};

}  // namespace

void InstallScriptFileDialogs() {
    // Start-up tests of a bare program folder, which has no tables to check, leave the first showing's
    // data check out.
    if (qEnvironmentVariableIsSet("TALV_TEST_NO_DATA_CHECK"))
        ShellHooks().StartupDataCheck = [] { return true; };
    const QString script = qEnvironmentVariable("TALV_TEST_DIALOGS");
    if (script.isEmpty())
        return;
    // Static, because the driver has to outlive this call and serve dialogs until the program
    // ends.
    static std::unique_ptr<RecordingDialogs> hook =
        std::make_unique<RecordingDialogs>(script, script + ".asked");
}
