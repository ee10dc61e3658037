// The back-side command of the document window: the back-side editor opened for the current goods item
// or sheet, with the text an overflowing box prepared for it.
#include "ui/docwindow/DocShowForm.h"

#include "core/base/ArchList.h"
#include "core/base/DocKinds.h"
#include "core/data/LTable.h"
#include "model/boxes/BackTable.h"
#include "model/documents/ArchivModule.h"
#include "platform/rtl/Questions.h"
#include "ui/backside/FrmBackGtd.h"

using namespace Qt::StringLiterals;

int BackSideSheetNumber(uint8_t docKind, int goods, int goodsPageState) {
    if (DocKindHasGoods(docKind) == 0 || goodsPageState == -1)
        return 0;
    const int perSheet = GoodsPerSheet(docKind);
    const int onMain = MainSheetGoodsCount(docKind);
    if (perSheet <= 0 || goods <= onMain)
        return goods > 0 ? 1 : 0;
    return 2 + (goods - onMain - 1) / perSheet;
}

uint8_t TDocShowForm::EditBackSide(uint8_t kind, int helpContext, QList<int>* goodsList) {
    TArcDocument* document = CurrentDocument();
    TArchivModule* module = DocArchivModule();
    TLTable* backTable = module ? module->Table(3) : nullptr;
    if (!document || !backTable || ArchiveSlotName(FDocKind + 2).trimmed().isEmpty()) {
        TArchSlot slot;
        ArchiveSlots().GetSlot(FDocKind, slot);
        rtl::ask(rtl::DlgKind::Warning, QString(),
                 u"Заполнение данных оборота для документа "_s + slot.Title + u" не поддерживается"_s,
                 rtl::mbOK);
        return 0;
    }
    const int current = document->CurrentItemIndex();
    const int goods =
        kind == 12 ? BackSideSheetNumber(uint8_t(FDocKind), current, GoodsPageState()) : current;
    QWidget* control = CurrentControl();
    CommitEditor(false);
    // The prepared text serves this opening only, whatever the editor does with it.
    const std::optional<QString> preset = std::move(FBackSideText);
    FBackSideText.reset();
    uint8_t result = 0;
    try {
        result = OpenBackSideEditor(document, *backTable, goods, preset ? &*preset : nullptr, helpContext,
                                    FHelpFile, goodsList, kind);
    } catch (...) {
        RestoreFocus(control);
        throw;
    }
    RestoreFocus(control);
    return result;
}

bool TDocShowForm::EditBackSide(int side, int helpContext) {
    return EditBackSide(uint8_t(side), helpContext, nullptr) != 0;
}
