#include "archive/ArchRowColors.h"

#include "core/base/ArchStatus.h"

namespace {

// Flags of the broker's books: confirmed in the operations book, entered in the paper book.
constexpr int kOperationsBookFlag = 4;
constexpr int kPaperBookFlag = 5;

}  // namespace

TArchRowColors ArchRowColors(const TArchRowState& row) {
    // Each step overrides the one before: the later states are the ones the user must see.
    TArchRowColors c;
    if (row.Selected)
        c = {TArchColor::ActiveCaption, TArchColor::ButtonHighlight, TArchColor::WindowText, true};
    if (row.Mode == 1 && row.Deleted)
        c = {TArchColor::Yellow, TArchColor::Black, TArchColor::White, c.FocusFrame};
    if (row.Mode == 1 && row.Marked)
        c = {c.Brush == TArchColor::Yellow ? TArchColor::Red : TArchColor::ActiveCaption, TArchColor::White,
             TArchColor::White, c.FocusFrame};
    if ((row.Mode == 2 || row.FormTag == 2) && row.HasStatus &&
        ArchStatusHasFlag(row.Status, kOperationsBookFlag) && !ArchStatusHasFlag(row.Status, kPaperBookFlag))
        c = {TArchColor::White, TArchColor::Red, TArchColor::Black, c.FocusFrame};
    if (row.Mode == 0 || row.Mode == 2) {
        if (row.Linked)
            c = {TArchColor::Green, TArchColor::Black, TArchColor::White, c.FocusFrame};
        else if (row.Marked)
            c = {TArchColor::ActiveCaption, TArchColor::White, TArchColor::White, c.FocusFrame};
    }
    return c;
}
