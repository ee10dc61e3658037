/*
 * Drives one progress bar item for scripts and keeps the form disabled from InitProgress until
 * CloseProgress. Calls come by name through LordFunc; StepProgress gathers small steps in step_
 * and moves position_ and the bar in larger jumps. Form and item are guarded pointers, so either
 * may be absent or already destroyed.
 */
#include "framework/scripthost/UProgress.h"

#include "framework/values/CompareNames.h"
#include "framework/values/Uvarstck.h"

#include <QAction>
#include <QCoreApplication>
#include <QToolBar>

#include <algorithm>

TProgress::TProgress(QWidget* form, QProgressBar* item) : form_(form), item_(item) {}

// A widget on a tool bar shows and hides through the bar's action for it.
void TProgress::setItemVisible(bool visible) {
    if (!item_)
        return;
    if (auto* bar = qobject_cast<QToolBar*>(item_->parentWidget()))
        for (QAction* a : bar->actions())
            if (bar->widgetForAction(a) == item_) {
                a->setVisible(visible);
                return;
            }
    item_->setVisible(visible);
}

void TProgress::InitProgress(const QString& caption, int minimum, int maximum) {
    if (form_)
        form_->setEnabled(false);
    position_ = 0;
    if (item_) {
        item_->setFormat(caption);
        item_->setTextVisible(true);
        item_->setRange(minimum, maximum);
        // std::clamp needs its low bound not above the high one, hence the inner max for a maximum
        // below the minimum. With a range of 5 to 20 the bar shows 5 while position_ stays 0.
        item_->setValue(std::clamp(position_, minimum, std::max(minimum, maximum)));
        setItemVisible(true);
    }
    QCoreApplication::processEvents();
    step_ = 0;
}

void TProgress::StepProgress() {
    ++step_;
    // Counting before the division keeps the divisor at 1 or more. After InitProgress with a
    // maximum of 100, ten calls return early; the eleventh gives 100 / 11 = 9 and moves the
    // position by 11. Without an item the maximum is 0, so no call returns early.
    const int maximum = item_ ? item_->maximum() : 0;
    if (maximum / step_ >= 10)
        return;
    position_ += step_;
    step_ = 1;
    if (item_)
        item_->setValue(std::clamp(position_, item_->minimum(), item_->maximum()));
    QCoreApplication::processEvents();
}

void TProgress::CloseProgress() {
    setItemVisible(false);
    if (form_)
        form_->setEnabled(true);
}

void TProgress::LordFunc(TQorEngine&, const QString&, const QString& funcName, TVarStack& stack,
                         std::unique_ptr<TVarValue>&, bool& handled) {
    handled = true;
    if (CompareNames(funcName, QStringLiteral("InitProgress")))
        InitProgress(stack.cmdParam(0)->RAsString(), stack.cmdParam(1)->RAsInteger(),
                     stack.cmdParam(2)->RAsInteger());
    else if (CompareNames(funcName, QStringLiteral("StepProgress")))
        StepProgress();
    else if (CompareNames(funcName, QStringLiteral("CloseProgress")))
        CloseProgress();
    else
        handled = false;
}
