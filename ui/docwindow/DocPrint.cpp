// Printing the window's document: the working tables written first, the user tables copied to the print
// folder, the print bridge asked to print, and the sheets it printed marked printed in the working tables,
// the archive and the document in memory.
#include "ui/docwindow/DocPrint.h"
#include "ui/kit/Unwired.h"

#include "core/base/ArchList.h"
#include "core/base/DocKinds.h"
#include "core/data/ArchBases.h"
#include "core/data/DocStatus.h"
#include "core/settings/Settings.h"
#include "core/ui/LTimer.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/ArchivModule.h"
#include "model/tree/Value.h"
#include "platform/vcl/Application.h"
#include "ui/docwindow/DocShowForm.h"
#include "ui/shell/MainFormTalvir.h"

#include <QApplication>

using namespace Qt::Literals::StringLiterals;

namespace {

// The goods items printed on a sheet: the main sheet's, or those of additional sheet n.
std::pair<int, int> sheetItems(uint8_t kind, int sheet, int itemCount) {
    const int main = MainSheetGoodsCount(kind);
    if (sheet == 1)
        return {1, std::min(main, itemCount)};
    const int perSheet = GoodsPerSheet(kind);
    const int first = main + (sheet - 2) * perSheet + 1;
    return {first, std::min(first + perSheet - 1, itemCount)};
}

}  // namespace

TPrintBridge& PrintBridge() {
    static TPrintBridge bridge;
    return bridge;
}

void MarkSheetPrinted(TArcDocument* document, int sheet) {
    if (!document)
        return;
    const int current = document->CurrentItemIndex();
    struct Restore {
        TArcDocument* doc;
        int item;
        ~Restore() {
            if (item > 0)
                doc->SetCurrentItem(item);
        }
    } restore{document, current};
    if (sheet == 1)
        document->SetStatus(document->GetStatus() | asPrinted);
    if (GoodsPerSheet(document->Kind()) == 0 && sheet != 1)
        return;
    const auto [first, last] = sheetItems(document->Kind(), sheet, document->ItemCount());
    for (int n = first; n <= last; ++n) {
        document->SetCurrentItem(n);
        if (TArcAddition* item = document->CurrentItem())
            item->SetStatus(item->GetStatus() | asPrinted);
    }
}

void MarkPrinted(TArcDocument* document) {
    MarkSheetPrinted(document, 1);
}

int TDocShowForm::PrintDocument(int mode) {
    if (FPrinting || FAutoSaving)
        return 0;
    FPrinting = true;
    FAutoSaveTimer->stop();
    struct Restore {
        TDocShowForm* form;
        ~Restore() {
            vcl::processMessages();
            if (TDocShowForm::AutoSaveOn())
                form->FAutoSaveTimer->start();
            form->FPrinting = false;
        }
    } restore{this};
    // An unwritten working copy would print an older document.
    if (!SaveToWorkTables())
        return 0;
    if (TMainFormTalvir* main = ProgramMainWindow(); main && !main->CopyUserTablesToPrinter(false))
        return 0;
    TArchSlot slot;
    ArchiveSlots().GetSlot(FDocKind, slot);
    const TPrintBridge& bridge = PrintBridge();
    if (!bridge.PrintDocument) {
        ReportUnwired(u"PrintBridge().PrintDocument"_s, true);
        return 0;
    }
    const int result = bridge.PrintDocument(slot.ExtCode, 0, mode, FFillMode);
    TArcDocument* doc = CurrentDocument();
    if (!doc || !bridge.PrintData)
        return result;
    const int number = doc->KeyValue()->GetAsInteger();
    const QString key = ArchKey(number);
    // The marks go through the archive bases, opened once for all sheets and closed when done.
    struct CloseBases {
        ~CloseBases() { CloseArchBases(); }
    } closeBases;
    for (const char byte : bridge.PrintData()) {
        const int sheet = uint8_t(byte);
        if (sheet < 1)
            continue;
        const auto [first, last] = sheetItems(doc->Kind(), sheet, doc->ItemCount());
        for (int nameKind : {anWorking, anArchive}) {
            // A document never saved has no archive records yet.
            if (nameKind == anArchive && number <= 0)
                continue;
            if (sheet == 1)
                SetDocStatusFlag(FDocKind, nameKind, key, 0, 0);
            for (int n = first; n <= last; ++n)
                SetDocStatusFlag(FDocKind, nameKind, key, n, 0);
        }
        MarkSheetPrinted(doc, sheet);
    }
    return result;
}
