// The back-side command of the document window: the back-side editor opened for the current goods item
// or sheet, with the text an overflowing box prepared for it; and the goods order command.
#include "ui/docwindow/DocShowForm.h"

#include "core/base/ArchList.h"
#include "core/base/DocKinds.h"
#include "core/data/LTable.h"
#include "core/text/IntList.h"
#include "core/ui/ChoiceDialogs.h"
#include "model/boxes/BackRows.h"
#include "model/declaration/DclTypeDocument.h"
#include "model/documents/ArcAddition.h"
#include "model/tree/Value.h"
#include "model/boxes/BackTable.h"
#include "model/documents/ArchivModule.h"
#include "platform/rtl/Questions.h"
#include "ui/backside/FrmBackGtd.h"

using namespace Qt::StringLiterals;

namespace {

// What the order dialog shows of a goods item: the line at a place is the goods item numbered by it.
class TOrderedGoods : public TGoodsDescriptions {
  public:
    // Keeps a reference, so the document must outlive this object; ChangeGoodsOrder makes both for
    // one call.
    explicit TOrderedGoods(const TArcDocument& document) : document_(document) {}
    // Places count from 0 and goods items from 1, so place 0 reads item 1. A missing item, or a
    // field that is not a TValue, gives nullopt, while a field found with empty text gives an
    // empty string.
    std::optional<QString> ValueText(int place, const QString& valueName) const override {
        TArcAddition* item = document_.Item(place + 1);
        const auto* value = item ? dynamic_cast<const TValue*>(item->FindValue(valueName, 5)) : nullptr;
        return value ? std::optional<QString>(value->GetText()) : std::nullopt;
    }

  private:
    const TArcDocument& document_;
};

}  // namespace

// Turns a goods item number into the number of the sheet that holds it: sheet 1 takes the first
// onMain items, later sheets take perSheet each. With onMain 1 and perSheet 3, items 2 to 4 fall
// on sheet 2 and item 5 on sheet 3.
int BackSideSheetNumber(uint8_t docKind, int goods, int goodsPageState) {
    if (DocKindHasGoods(docKind) == 0 || goodsPageState == -1)
        return 0;
    const int perSheet = GoodsPerSheet(docKind);
    const int onMain = MainSheetGoodsCount(docKind);
    // Also keeps a zero perSheet away from the division below; an item number of 0 or less gives
    // sheet 0.
    if (perSheet <= 0 || goods <= onMain)
        return goods > 0 ? 1 : 0;
    // Item 4 with onMain 1 and perSheet 3 gives 2 + 2 / 3 = 2, and item 5 gives 2 + 3 / 3 = 3; the
    // extra 1 taken off keeps the last item of a sheet from spilling onto the next.
    return 2 + (goods - onMain - 1) / perSheet;
}

// Returns the editor's own result, or 0 after a warning when there is no document, no back table
// or no name for the slot two past the document's kind.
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
    // Kind 12 addresses the back side by sheet, so the current item is converted; other kinds pass
    // the item number as it is.
    const int goods =
        kind == 12 ? BackSideSheetNumber(uint8_t(FDocKind), current, GoodsPageState()) : current;
    // Taken before the commit and the editor, so that focus returns to the control the user
    // started from.
    QWidget* control = CurrentControl();
    CommitEditor(false);
    // The prepared text serves this opening only, whatever the editor does with it.
    const std::optional<QString> preset = std::move(FBackSideText);
    // Moving out of an optional leaves it engaged, so without this reset the next opening would
    // still find a prepared text.
    FBackSideText.reset();
    uint8_t result = 0;
    try {
        result = OpenBackSideEditor(document, *backTable, goods, preset ? &*preset : nullptr, helpContext,
                                    FHelpFile, goodsList, kind);
    } catch (...) {
        RestoreFocus(control);
        throw;
    }
    // What the editor changed in the document shows again in the window's controls.
    BindRedisplayQueue(document, this);
    RestoreFocus(control);
    return result;
}

// Only the low eight bits of side reach the other overload, and its nonzero result becomes true.
bool TDocShowForm::EditBackSide(int side, int helpContext) {
    return EditBackSide(uint8_t(side), helpContext, nullptr) != 0;
}

// Lets the user rearrange numbered text lines, then works out from the moved lines which item goes
// where. The items are reordered first, and the map this yields renumbers their back-side rows.
void TDocShowForm::ChangeGoodsOrder() {
    TArcDocument* document = CurrentDocument();
    if (!document || document->ItemCount() == 0)
        return;
    const uint8_t kind = uint8_t(FDocKind);
    const QString codeField = GoodsCodeFieldName(kind);
    QStringList lines;
    for (int i = 1; i <= document->ItemCount(); ++i) {
        TArcAddition* item = document->Item(i);
        const auto* code = item && !codeField.isEmpty() ? dynamic_cast<const TValue*>(item->FindValue(codeField, 5))
                                                        : nullptr;
        const QString text = code ? code->GetText().trimmed() : QString();
        // The item number makes each line unique even when two items share a code; the search for
        // the old places below depends on that.
        lines << u"Товар № "_s + QString::number(i) + (text.isEmpty() ? u" (код не введен)"_s : u" (код "_s + text + u')');
    }
    const QStringList before = lines;
    const TOrderedGoods goods(*document);
    // The current item counts from 1 and the dialog's line from 0; max covers a document with no
    // current item.
    if (!AskOrderedChoice(u"Изменить порядок товаров"_s, lines, std::max(0, document->CurrentItemIndex() - 1),
                          GoodsDescFieldName(kind), &goods))
        return;
    QWidget* control = CurrentControl();
    CommitEditor(false);
    const TDocStateScope reordering(*document, dsCreating, document->GetState());
    try {
        // Each line names the goods item it stood for by its place before.
        QList<int> order;
        // If item 3 was moved to the top of three, the lines read 3, 1, 2 and order becomes 3, 1,
        // 2: old numbers listed in their new sequence.
        for (const QString& line : lines)
            order << int(before.indexOf(line)) + 1;
        QList<int> map;
        // When this returns false, the document is not marked modified and neither the back rows
        // nor the view are touched.
        if (document->ReorderItems(order, map)) {
            document->SetModified(true);
            TArchivModule* module = DocArchivModule();
            TLTable* backTable = module ? module->Table(3) : nullptr;
            // Back-side rows must follow their goods to the new numbers, which matters only for a
            // kind with a back side and a back table that has a name.
            if (DocKindHasBackSide(kind) && backTable && !backTable->GetNormalName().trimmed().isEmpty()) {
                TIntList renumber;
                for (const int n : map)
                    renumber.Add(n);
                RenumberBackRows(*backTable, renumber);
            }
            document->BindCurrentItem(this);
            RefreshView();
        }
    } catch (...) {
        RestoreFocus(control);
        throw;
    }
    RestoreFocus(control);
}
