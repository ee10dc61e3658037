// What every benchmark program that opens windows sets up before it measures. The offscreen platform is
// chosen before the application exists, so that no display is needed; a platform the caller has set
// (QT_QPA_PLATFORM in the environment) is kept, so that
//   xvfb-run -a env QT_QPA_PLATFORM=xcb build/bench/bench_dcl_window_bench
// measures the same windows on an X display, where painting costs what it costs a user.
// A modal dialog that the benchmark does not answer itself (through a questioner or vcl::ScriptedDialogs
// of its own) would wait for a hand that never comes: the run ends at once with the dialog's text.
#pragma once

#include "platform/vcl/ModalDialog.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace benchdisplay {

// Before the application object.
inline void choosePlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Ends the run at once with the reason, where a benchmark cannot go on measuring what it names.
[[noreturn]] inline void endRun(const QString& why) {
    std::fprintf(stderr, "benchmark stopped: %s\n", why.toLocal8Bit().constData());
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(2);
}

[[noreturn]] inline void endOnUnanswered(const QString& what) {
    endRun(QStringLiteral("a dialog nobody answers: ") + what);
}

// The dialog driver under every other for as long as it lives: each dialog that reaches it ends the
// run, and so does one that a benchmark's scripted user has no step for.
class UnansweredDialogs : public vcl::DialogDriver {
  public:
    UnansweredDialogs() : previous_(vcl::setDialogDriver(this)) {
        vcl::ScriptedDialogs::setFailureReporter(endOnUnanswered);
    }
    ~UnansweredDialogs() override { vcl::setDialogDriver(previous_); }
    UnansweredDialogs(const UnansweredDialogs&) = delete;
    UnansweredDialogs& operator=(const UnansweredDialogs&) = delete;

    void drive(QDialog&, const vcl::DialogRecord& r) override {
        endOnUnanswered(r.sort + QStringLiteral(" \"") + r.title + QStringLiteral("\": ") + r.text +
                        QStringLiteral(" [") + r.buttons.join(u'|') + u']');
    }
    QString takeFailure() override { return {}; }

  private:
    vcl::DialogDriver* previous_;
};

}  // namespace benchdisplay
