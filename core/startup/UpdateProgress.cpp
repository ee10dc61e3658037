/*
 * Keeps the numbers and captions of an update run and chooses which progress object the run gets.
 * Start resets the gauges, the setters hold them in range, and key presses that carry progress
 * reach the same current gauge through event. NewUpdateProgress asks the installed factory first.
 */
#include "core/startup/UpdateProgress.h"

#include "core/startup/CheckStructureProgress.h"
#include "core/ui/ProgressKey.h"

#include <QApplication>

#include <QKeyEvent>

#include <algorithm>

namespace {

TUpdateProgressFactory& installedFactory() {
    static TUpdateProgressFactory factory;
    return factory;
}

}  // namespace

TUpdateProgress::TUpdateProgress() = default;
TUpdateProgress::~TUpdateProgress() = default;

void TUpdateProgress::Start(const QString& caption, const QString& fileCaption, const QString& totalCaption,
                            int totalMax) {
    caption_ = caption;
    fileCaption_ = fileCaption;
    totalCaption_ = totalCaption;
    // A negative maximum becomes 0, since the clamp in SetTotalProgress needs an upper bound not
    // below its lower one.
    totalMax_ = std::max(0, totalMax);
    total_ = 0;
    currentProgress_ = 0;
    // Called last, so an override that reacts to being shown finds the captions and zeroed gauges
    // in place.
    SetVisible(true);
}

void TUpdateProgress::SetTotalProgress(int value) {
    total_ = std::clamp(value, 0, totalMax_);
}

void TUpdateProgress::SetCurrent(const QString& description) {
    current_ = description;
    SetCurrentProgress(0);
}

void TUpdateProgress::SetCurrentProgress(int value) {
    currentProgress_ = std::clamp(value, 0, CurrentMax);
}

void TUpdateProgress::SetVisible(bool on) {
    visible_ = on;
}

bool TUpdateProgress::event(QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (IsProgressKeyCode(key)) {
            SetCurrentProgress(ProgressOfKeyCode(key));
            return true;
        }
    }
    return QObject::event(e);
}

void SetUpdateProgressFactory(TUpdateProgressFactory factory) {
    installedFactory() = std::move(factory);
}

bool UpdateProgressFactoryInstalled() {
    return bool(installedFactory());
}

std::unique_ptr<TUpdateProgress> NewUpdateProgress() {
    // An installed factory wins even where no window system runs.
    if (installedFactory())
        return installedFactory()();
    // The program shows the structure-check window; a run without a window system keeps the numbers.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        return std::make_unique<TCheckStructureProgress>();
    return std::make_unique<TUpdateProgress>();
}
