/*
 * Keeps the replaceable factory of the rate window and falls back to a plain window that cancels
 * at once when the factory is empty or returns nothing.
 */
#include "model/declaration/RangesFormStandIn.h"

#include "platform/rtl/Questions.h"

namespace {

TfrmRanges::TFactory& factory() {
    static TfrmRanges::TFactory f;
    return f;
}

}  // namespace

TfrmRanges::~TfrmRanges() = default;

int TfrmRanges::ShowModal() {
    return rtl::mrCancel;
}

void TfrmRanges::SetFactory(TFactory f) {
    factory() = std::move(f);
}

std::unique_ptr<TfrmRanges> TfrmRanges::Create(QObject* owner) {
    if (factory())
        if (std::unique_ptr<TfrmRanges> form = factory()(owner))
            return form;
    return std::make_unique<TfrmRanges>();
}
