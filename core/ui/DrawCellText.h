// The text of a grid cell: drawn left or right in the cell with its background filled, or laid out
// centred (with word breaking and the like) in an off-screen picture that is then copied onto the cell,
// so the layout never paints outside it.
#pragma once

#include <QRect>
#include <QString>

class QPainter;
namespace vcl {
class Field;
}

// Formats of DrawCellText, as the platform's text-drawing flags.
enum : unsigned {
    dtLeft = 0x0,
    dtCenter = 0x1,
    dtRight = 0x2,
    dtWordBreak = 0x10,
    dtExpandTabs = 0x40,
    dtNoPrefix = 0x800,
};

// dtLeft: at (left + indent, top + topOffset); dtRight: ending 3 pixels before the right edge; any other
// format: the format's layout inside (indent, topOffset, width - 1, height - 1) of the cell, in black.
void DrawCellText(QPainter& canvas, const QRect& rect, int indent, int topOffset, const QString& text,
                  unsigned format);
// The field's display text (none for no field), indent and top offset 2: numbers right, the rest left.
void DrawFieldCell(QPainter& canvas, const QRect& rect, const vcl::Field* field);
