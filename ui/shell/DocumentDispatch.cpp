#include "ui/shell/DocumentDispatch.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "ui/shell/ShellHooks.h"

#include <iterator>

namespace {

struct KindRow {
    int kind;
    int docType;
};

// Kinds 14 and 30 (short declarations, bills of lading) have hidden menu items but no document.
constexpr KindRow kKinds[] = {
    {1, 0},    {2, 7},    {3, 14},   {4, 21},   {5, 28},   {6, 35},   {7, 42},   {8, 49},
    {10, 56},  {12, 63},  {13, 70},  {15, 84},  {16, 91},  {17, 98},  {19, 112}, {20, 126},
    {21, 133}, {22, 147}, {23, 154}, {24, 168}, {26, 175}, {27, 182}, {28, 189}, {31, 210},
};

constexpr int kDealPassportKind = 15;
// The request number of a document created from the main window's menu.
constexpr int kMenuRequest = 999;

void errorBox(const QString& text) {
    rtl::ask(rtl::DlgKind::Error, QString(), text, rtl::mbOK);
}

}  // namespace

int DocTypeOfKind(int kind) {
    for (const KindRow& row : kKinds)
        if (row.kind == kind)
            return row.docType;
    return -1;
}

void DispatchDocumentCommand(int tag, const QString& senderName, bool mayCreate, const TShellHooks& hooks) {
    // Truncating division, as the tags were always split: -1 is kind 0 and so no document.
    const int kind = tag / 100;
    const int action = tag - kind * 100;
    const int docType = DocTypeOfKind(kind);
    if (docType < 0)
        throw rtl::Exception(QStringLiteral("Невозможно создание документа с выбранным типом"));
    const int variant = kind == kDealPassportKind && senderName.contains(QLatin1String("117")) ? 1 : 0;

    switch (action) {
        case 0: {
            TNewDocumentRequest request;
            request.DocType = docType;
            request.Variant = variant;
            if (kind == kDealPassportKind && variant == 1)
                request.ExtraFields << QStringLiteral("FSLKT=9");
            if (hooks.CreateNewDocument)
                hooks.CreateNewDocument(request, kMenuRequest);
            break;
        }
        case 1:
            // The chosen document keeps its own variant.
            if (hooks.OpenDocumentFromArchive)
                hooks.OpenDocumentFromArchive(docType, omFromArchive, -1);
            break;
        case 2:
            if (!mayCreate)
                errorBox(QStringLiteral("У Вас нет права на создание документа!"));
            else if (hooks.OpenDocumentFromArchive)
                hooks.OpenDocumentFromArchive(docType, omOnBasis, variant);
            break;
        default:
            errorBox(QStringLiteral("Выбор документа: Непонятное действие для документа Id:") +
                     QString::number(action));
    }
}
