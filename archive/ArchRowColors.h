// The colours of a row of the archive browser's grid, by the browser's mode and the row's state: deleted
// and marked records in the archive service, documents confirmed in the operations book but not yet in
// the paper book, and the documents already chosen or linked in the choice modes. Colours are named by
// role, so that the rule is told apart from any widget.
#pragma once

#include <QString>

#include <cstdint>

enum class TArchColor : uint8_t {
    Window,
    WindowText,
    White,
    Black,
    Red,
    Yellow,
    Green,
    ActiveCaption,
    ButtonHighlight
};

struct TArchRowState {
    int Mode = 0;     // the browser's: 0 choose, 1 archive service, 2 book of operations
    int FormTag = 0;  // 2 while the registered list is shown
    bool Selected = false;
    bool Deleted = false;
    bool Marked = false;
    bool Linked = false;
    bool HasStatus = false;  // the table has FSTATUS
    QString Status;          // its text on the row
};

struct TArchRowColors {
    TArchColor Brush = TArchColor::Window;
    TArchColor Font = TArchColor::WindowText;
    TArchColor Pen = TArchColor::White;
    bool FocusFrame = false;
};

TArchRowColors ArchRowColors(const TArchRowState& row);
