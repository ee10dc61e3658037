// The designer's pictures: the image list of its tree, toolbar and buttons, drawn here when first asked
// for, and the arrows of the message box's "Подробно" button. The designer's windows name a picture by its
// index in the list.
#pragma once

#include "platform/vcl/ImageList.h"

#include <QPixmap>

class QAbstractButton;

namespace pic {
enum : int {
    OpenSchema = 0,
    SaveSchema = 1,
    Delete = 5,
    ExpertMode = 9,
    Help = 10,  // also a tree node without an item
    SelectRow = 11,
    SelectCol = 12,
    EditRange = 14,
    Field = 15,
    Table = 16,
    FittingBlock = 17,
    NewSchema = 18,
    Preview = 19,
    Unassigned = 20,
    KeyField = 21,
    Origin = 22,
    Abort = 24,
    OpenOrigin = 25,
    AddTable = 26,
    AddField = 27,
    AddRange = 28,
    OtherBlock = 29,
    Variable = 30,
    AddVariable = 31,
    Group = 32,
    Ungroup = 33,
    Count = 34
};
}

// 16 × 16 pictures, fuchsia masked out.
vcl::ImageList& ilMain();
// "MOREBTN_DN" (up = false) and "MOREBTN_UP".
QPixmap MoreButtonPicture(bool up);
// The button's glyph: the list's picture on a ground of the list's size, the masked pixels transparent.
void SetButtonGlyph(QAbstractButton* button, const vcl::ImageList& list, int index);
