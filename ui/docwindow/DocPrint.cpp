// Printing the window's document: the working tables written first, the user tables copied to the print
// folder, the print bridge asked to print, and the sheets it printed marked printed in the working tables,
// the archive and the document in memory.
#include "ui/docwindow/DocPrint.h"
#include "ui/kit/Unwired.h"

#include "core/base/ArchList.h"
#include "core/base/DocKinds.h"
#include "core/base/ProgramPaths.h"
#include "core/data/LTable.h"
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

bool SetDocStatusFlag(int kind, int tableSet, int docNumber, int flag, int item) {
    TArchSlot slot;
    if (!ArchiveSlots().GetSlot(kind + (item > 0 ? 1 : 0), slot))
        return false;
    const QString name = tableSet == 0 ? slot.ArchiveTable : slot.WorkTable;
    if (name.isEmpty())
        return false;
    TLTable table;
    table.OpenMode = 0;
    table.SetNormalName((tableSet == 0 ? ArchiveFolderPath : WorkDir) + name);
    QString message;
    if (table.TryOpen(message) != 1)
        return false;
    const int order = table.TagArea(u"NOM_P"_s);
    if (order <= 0)
        return false;
    table.SetOrder(order);
    QString key = ArchKey(docNumber);
    if (item > 0)
        key += QStringLiteral("%1").arg(item, 3, 10, QChar(u'0'));
    if (!table.Seek(key) || !table.LockRecord(table.RecNo()))
        return false;
    const uint8_t status = StrToArchStatus(table.GetTrimText(u"FSTATUS"_s)) | uint8_t(1u << flag);
    table.PutFieldText(u"FSTATUS"_s, ArchStatusToStr(status));
    table.Commit();
    return true;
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
    for (const char byte : bridge.PrintData()) {
        const int sheet = uint8_t(byte);
        if (sheet < 1)
            continue;
        const auto [first, last] = sheetItems(doc->Kind(), sheet, doc->ItemCount());
        for (int tableSet : {2, 0}) {
            if (tableSet == 0 && number <= 0)
                continue;
            if (sheet == 1)
                SetDocStatusFlag(FDocKind, tableSet, number, 0, 0);
            for (int n = first; n <= last; ++n)
                SetDocStatusFlag(FDocKind, tableSet, number, 0, n);
        }
        MarkSheetPrinted(doc, sheet);
    }
    return result;
}
