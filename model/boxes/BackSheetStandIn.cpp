#include "model/boxes/BackSheetStandIn.h"

namespace {

TVehicleDescriptionComposer& composer() {
    static TVehicleDescriptionComposer hook;
    return hook;
}

TBoxMenuItemFinder& finder() {
    static TBoxMenuItemFinder hook;
    return hook;
}

}  // namespace

void SetVehicleDescriptionComposer(TVehicleDescriptionComposer hook) {
    composer() = std::move(hook);
}

std::optional<QString> ComposeVehicleDescription(TBackTable& table, const QString& itemNumber,
                                                 const QString& commodityCode, bool fullCopy, int mode) {
    if (!composer())
        return std::nullopt;
    return composer()(table, itemNumber, commodityCode, fullCopy, mode);
}

void SetBoxMenuItemFinder(TBoxMenuItemFinder hook) {
    finder() = std::move(hook);
}

QAction* BoxMenuItem(QObject* window, int tag) {
    return window && finder() ? finder()(window, tag) : nullptr;
}
