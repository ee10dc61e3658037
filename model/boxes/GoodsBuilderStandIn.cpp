/*
 * Gathers the panels of one builder run and hands the whole object to a hook shared by all
 * instances.
 */
#include "model/boxes/GoodsBuilderStandIn.h"

#include "platform/rtl/Questions.h"

namespace {

TfrmPK888::TShowHook& showHook() {
    // Built on first use, so static initialization order does not matter.
    static TfrmPK888::TShowHook hook;
    return hook;
}

}  // namespace

TfrmPK888::TfrmPK888() : Caption(QStringLiteral("Формирование описания товара")) {}

void TfrmPK888::AddFieldPanel(const QString& contents, const QString& sample, const QString& choice) {
    panels_.push_back({contents, sample, choice});
}

int TfrmPK888::ShowModal() {
    return showHook() ? showHook()(*this) : rtl::mrCancel;
}

void TfrmPK888::SetShowHook(TShowHook hook) {
    showHook() = std::move(hook);
}
