#include "core/base/LongProcess.h"

namespace {

TLongProcess& silentWindow() {
    static TLongProcess window;
    return window;
}

TLongProcess* installed = nullptr;

}  // namespace

TLongProcess::~TLongProcess() = default;

void TLongProcess::StartStepped(const QString& caption, const QString& text, int /*mode*/) {
    caption_ = caption;
    text_ = text;
    progress_ = 0;
    visible_ = true;
}

void TLongProcess::SetMaxValue(int value) {
    maxValue_ = value;
}

void TLongProcess::SetProgress(int value) {
    if (value == progress_ || value < 0 || value > maxValue_)
        return;
    progress_ = value;
}

void TLongProcess::SetVisible(bool on) {
    visible_ = on;
}

TLongProcess& LongProcess() {
    return installed ? *installed : silentWindow();
}

TLongProcess* SetLongProcess(TLongProcess* window) {
    TLongProcess* previous = installed;
    installed = window;
    return previous;
}

void StepLongProcess() {
    TLongProcess& w = LongProcess();
    if (w.IsVisible())
        w.SetProgress(w.GetProgress() + 1);
}
