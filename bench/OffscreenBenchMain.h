// The main of the benchmark programs that open windows. The offscreen platform is chosen before the
// application exists, so that no display is needed; a platform the caller has set (QT_QPA_PLATFORM in
// the environment) is kept, so that
//   xvfb-run -a env QT_QPA_PLATFORM=xcb build/bench/bench_dcl_window_bench
// measures the same windows on an X display, where painting costs what it costs a user.
// A modal dialog that the benchmark does not answer itself (through a questioner or vcl::ScriptedDialogs
// of its own) would wait for a hand that never comes: the run ends at once with the dialog's text.
#pragma once

#include "platform/vcl/ModalDialog.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>

#include <cstdio>
#include <cstdlib>

namespace benchmain {

[[noreturn]] inline void endOnUnanswered(const QString& what) {
    std::fprintf(stderr, "benchmark stopped: a dialog nobody answers: %s\n", what.toLocal8Bit().constData());
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(2);
}

// The dialog driver under every other: each dialog that reaches it ends the run.
class UnansweredDialogs : public vcl::DialogDriver {
  public:
    void drive(QDialog&, const vcl::DialogRecord& r) override {
        endOnUnanswered(r.sort + QStringLiteral(" \"") + r.title + QStringLiteral("\": ") + r.text +
                        QStringLiteral(" [") + r.buttons.join(u'|') + u']');
    }
    QString takeFailure() override { return {}; }
};

}  // namespace benchmain

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmain::UnansweredDialogs unanswered;
    vcl::setDialogDriver(&unanswered);
    // A benchmark's scripted user that meets a dialog it has no step for ends the run the same way.
    vcl::ScriptedDialogs::setFailureReporter(benchmain::endOnUnanswered);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vcl::setDialogDriver(nullptr);
    return 0;
}
