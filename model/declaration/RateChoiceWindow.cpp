/*
 * Holds the single factory shared by the goods items; callers of Create must handle a null result,
 * since nothing replaces a missing window.
 */
#include "model/declaration/RateChoiceWindow.h"

namespace {

TRateChoiceWindow::TFactory& rateChoiceFactory() {
    static TRateChoiceWindow::TFactory f;
    return f;
}

}  // namespace

TRateChoiceWindow::~TRateChoiceWindow() = default;

void TRateChoiceWindow::SetFactory(TFactory f) {
    rateChoiceFactory() = std::move(f);
}

std::unique_ptr<TRateChoiceWindow> TRateChoiceWindow::Create(QObject* owner) {
    return rateChoiceFactory() ? rateChoiceFactory()(owner) : nullptr;
}
