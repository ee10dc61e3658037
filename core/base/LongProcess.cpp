/*
 * Keeps the state of the long-operation gauge and decides which window the work talks to.
 * LongProcess gives the installed window or, without one, a silent one that only stores the
 * values, so callers need no null test.
 */
#include "core/base/LongProcess.h"

namespace {

TLongProcess& silentWindow() {
    static TLongProcess window;
    return window;
}

TLongProcess* installed = nullptr;

}  // namespace

TLongProcess::~TLongProcess() = default;

void TLongProcess::Start(const QString& caption, const QString& text, int mode) {
    StartStepped(caption, text, mode);
}

void TLongProcess::StartStepped(const QString& caption, const QString& text, int /*mode*/) {
    caption_ = caption;
    text_ = text;
    minValue_ = 0;
    maxValue_ = 100;
    progress_ = 0;
    cancelled_ = false;
    visible_ = true;
}

void TLongProcess::SetHint(const QString& text) {
    text_ = text;
}

void TLongProcess::SetMinValue(int value) {
    minValue_ = value;
}

void TLongProcess::SetMaxValue(int value) {
    maxValue_ = value;
}

void TLongProcess::SetProgress(int value) {
    // The lower bound is minValue_. At the default maximum of 100 a further StepLongProcess asks
    // for 101, which is dropped, so the gauge stays at 100.
    if (value == progress_ || value < minValue_ || value > maxValue_)
        return;
    progress_ = value;
}

void TLongProcess::Finish() {
    SetVisible(false);
}

void TLongProcess::SetVisible(bool on) {
    visible_ = on;
}

TLongProcess& LongProcess() {
    return installed ? *installed : silentWindow();
}

TLongProcess* SetLongProcess(TLongProcess* window) {
    // The earlier window is handed back so that a caller can put it in place again later.
    TLongProcess* previous = installed;
    installed = window;
    return previous;
}

void StepLongProcess() {
    TLongProcess& w = LongProcess();
    if (w.IsVisible())
        w.SetProgress(w.GetProgress() + 1);
}
