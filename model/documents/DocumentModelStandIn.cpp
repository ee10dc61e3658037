/*
 * Creates document models through makers registered by kind, with a general maker for kinds that
 * have none of their own; a null result raises an exception.
 */
#include "model/documents/DocumentModelStandIn.h"

#include "platform/rtl/Exceptions.h"

#include <map>

namespace {

// A function-local static is ready at its first call, even from another unit's static
// initialization.
TDocumentModelMaker& maker() {
    static TDocumentModelMaker m;
    return m;
}

std::map<int, std::function<TArcDocument*()>>& kindMakers() {
    static std::map<int, std::function<TArcDocument*()>> makers;
    return makers;
}

}  // namespace

TArcDocument* CreateDocumentModel(int kind) {
    // Refused before the lookup, so a maker registered for 105 is not asked.
    if (kind == 105)
        throw rtl::Exception(QStringLiteral("Документ не поддерживается"));
    TArcDocument* document = nullptr;
    if (const auto it = kindMakers().find(kind); it != kindMakers().end())
        document = it->second();
    else if (maker())
        document = maker()(kind);
    if (!document)
        throw rtl::Exception(QStringLiteral("Невозможно создание документа с выбранным типом"));
    return document;
}

void SetDocumentModelMaker(TDocumentModelMaker m) {
    maker() = std::move(m);
}

void SetDocumentKindMaker(int kind, std::function<TArcDocument*()> m) {
    // An empty maker erases the entry, which hands the kind back to the general maker.
    if (m)
        kindMakers()[kind] = std::move(m);
    else
        kindMakers().erase(kind);
}
