#include "model/documents/DocumentModelStandIn.h"

#include "platform/rtl/Exceptions.h"

namespace {

TDocumentModelMaker& maker() {
    static TDocumentModelMaker m;
    return m;
}

}  // namespace

TArcDocument* CreateDocumentModel(int kind) {
    TArcDocument* document = kind != 105 && maker() ? maker()(kind) : nullptr;
    if (!document)
        throw rtl::Exception(QStringLiteral("Неизвестный тип документа: %1").arg(kind));
    return document;
}

void SetDocumentModelMaker(TDocumentModelMaker m) {
    maker() = std::move(m);
}
