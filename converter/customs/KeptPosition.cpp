/*
 * Walks a table under a temporary key scope and then restores what the walk disturbed. The
 * constructor saves the state, limitTo narrows the area, and the destructor undoes both.
 * forEachGoodsLine combines them, taking the key from the head before it turns to the goods area.
 */
#include "converter/customs/KeptPosition.h"

#include "converter/runtime/ErrorObject.h"
#include "converter/runtime/SelectedArea.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"

namespace converter {

// The area is selected first, since the sx_ calls after it read the selected area; the members
// must stay declared in this order.
KeptPosition::KeptPosition(int area)
    : previous_(xbase::workAreas().select(area)),
      record_(sx_RecNo()),
      found_(sx_Found()),
      top_(sx_GetScope(xbase::kScopeTop)),
      bottom_(sx_GetScope(xbase::kScopeBottom)) {}

// The old scope returns before the record, and the found state after the move, which could change
// it. The previous area comes last because the other calls need this one selected.
KeptPosition::~KeptPosition() {
    sx_SetScope(top_, bottom_);
    sx_Go(record_);
    xbase::workAreas().current().setFound(found_);
    xbase::workAreas().select(previous_);
}

void KeptPosition::limitTo(std::string_view key) {
    sx_SetScope(key, key);
    sx_GoTop();
}

void forEachGoodsLine(const std::function<void()>& step) {
    const int head = xbase::workAreas().areaOf("SRC1"), goods = xbase::workAreas().areaOf("SRC2");
    // Area 0 means the table is not open, so the walk stops here with an error before any
    // selection changes.
    if (head == 0 || goods == 0)
        throw xbase::FunctionError(xbase::ExprErrorKind::UnknownAlias, "нет открытой таблицы SRC1 или SRC2");
    std::string key;
    {
        SelectedArea selected(head);
        key = sx_KeyData().substr(0, 6);
    }
    KeptPosition kept(goods);
    for (kept.limitTo(key); !sx_Eof(); sx_Skip(1))
        step();
}

}  // namespace converter
