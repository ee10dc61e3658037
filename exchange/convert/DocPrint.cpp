/*
 * Prints an entry's documents through the print dispatcher and turns its answer into printed flags
 * in the archive. PrintDoc hands over one record or a list, then reads the result byte by byte and
 * lets markPrinted flag a range of copies. The meaning of a byte depends on whether the entry
 * holds one document or several.
 */
#include "exchange/convert/DocPrint.h"

#include "core/base/ArchList.h"
#include "core/base/DocKinds.h"
#include "core/data/ArchBases.h"
#include "core/data/DocStatus.h"
#include "core/text/IntList.h"
#include "exchange/print/PrintWiring.h"
#include "exchange/print/RControl.h"
#include "model/linkeddocs/Docs.h"
#include "ui/kit/Unwired.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kPrintedFlag = 0;

// The archive key of an identity: its own key, six digits.
QString sixDigitKey(const TIdent& ident) {
    // Key "42" becomes "000042"; a longer key is not cut.
    return ident.ArchNumber.trimmed().rightJustified(6, u'0');
}

void markPrinted(int slot, const TIdent& ident, int firstCopy, int lastCopy) {
    // A document that is not in the archive has nothing there to mark.
    if (ident.ArchNumber.trimmed().isEmpty())
        return;
    // Both ends are included, and a last copy below the first marks nothing.
    for (int copy = firstCopy; copy <= lastCopy; ++copy)
        SetDocStatusFlag(slot, anArchive, sixDigitKey(ident), copy, kPrintedFlag);
}

}  // namespace

bool PrintDoc(TDoc& doc) {
    if (doc.IsEmpty())
        return false;
    TPrnDllControl* dispatcher = PrintDispatcher();
    if (!dispatcher) {
        ReportUnwired(u"PrintDispatcher()"_s, true);
        return false;
    }
    // Closes the archive bases on every way out from here, an exception included.
    struct CloseBases {
        ~CloseBases() { CloseArchBases(); }
    } closeBases;
    const TIdent& first = *doc.GetIdent(0);
    bool printed = false;
    if (doc.Count() > 1) {
        TIntList records;
        for (int i = 0; i < doc.Count(); ++i)
            records.Add(doc.GetIdent(i)->RecordNo);
        printed = dispatcher->PrintDocument(doc.ExtCode, -3, first.FSLKT, &records, 0);
    } else {
        printed = dispatcher->PrintDocument(doc.ExtCode, first.RecordNo, first.FSLKT, nullptr, 0);
    }
    QByteArray result;
    dispatcher->GetPrintData(result);
    const auto kind = uint8_t(doc.DocType);
    const int mainGoods = MainSheetGoodsCount(kind);
    const int perSheet = GoodsPerSheet(kind);
    for (const char byte : std::as_const(result)) {
        // The cast keeps bytes above 127 from turning negative.
        const int code = uint8_t(byte);
        if (doc.Count() > 1) {
            // Codes outside the list are ignored, which keeps GetIdent within range.
            if (code >= 1 && code <= doc.Count())
                markPrinted(doc.DocType, *doc.GetIdent(code - 1), 0, 0);
        } else if (code == 1) {
            markPrinted(doc.DocType, first, 0, mainGoods);
        } else if (perSheet > 0 && code >= 2) {
            // With 1 goods item on the main sheet and 3 per additional sheet, code 2 marks copies
            // 2 to 4 and code 3 marks 5 to 7.
            const int from = perSheet * (code - 2) + mainGoods + 1;
            markPrinted(doc.DocType, first, from, from + perSheet - 1);
        }
    }
    return printed;
}
