/*
 * Paints one grid cell from the state in a TSheetCell and keeps nothing between calls. A fixed
 * cell is drawn as a raised heading and is then done; a data cell is built up in layers, from
 * background and text through grid lines and range outlines to the markers, and a later layer
 * covers an earlier one, so their order matters. CellMarkers works out the markers without a
 * painter, and drawTriangle and drawBox put them on the screen.
 */
#include "importscheme/ui/SheetCellPainter.h"

#include "importscheme/ui/SchemaEditing.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QPolygon>

#include <algorithm>
#include <functional>

namespace {

const QColor kSkyBlue(166, 202, 240);
const QColor kSilver(192, 192, 192);
const QColor kGray(128, 128, 128);
const QColor kOutline(95, 95, 95);
const QColor kBlue(0, 0, 255);
const QColor kNavy(0, 0, 128);
const QColor kInfoBack(255, 255, 225);

// Every cell block below the list, groups opened.
void eachBlock(const TRangeList& list, const std::function<void(const TRange&)>& visit) {
    // Ranges that are neither a group nor a cell block are passed over, as they have no place on
    // the sheet to mark.
    for (int i = 0; i < list.Count(); ++i) {
        const TRange* r = list.Items(i);
        if (r->Kind() == rkGroup)
            eachBlock(r->Areas(), visit);
        else if (r->Kind() == rkRange)
            visit(*r);
    }
}

// The sheet must match as well as the cell, or a block at the same position on another sheet would
// be marked here. Sheet names are compared without regard to case.
bool startsHere(const TRange& block, const TSheetCell& cell) {
    return block.SourceDataSetName().compare(cell.Sheet, Qt::CaseInsensitive) == 0 &&
           block.FirstCell() == TCell{cell.Col, cell.Row};
}

// Climbs the parents starting with the item itself, so an item counts as below itself. A null
// holder, or an item that is no area, gives false.
bool below(const TSchemaItem* item, const TSchemaItem* holder) {
    for (auto* a = dynamic_cast<const TCustomArea*>(item); a; a = a->ParentArea())
        if (a == holder)
            return true;
    return false;
}

QFont smallFont(int size) {
    QFont font(QStringLiteral("Small Fonts"));
    font.setPixelSize(std::max(size + 2, 6));
    return font;
}

// Draws just the sides of the cell that lie on the edge of the bounds, so the cells of a block
// together form its frame. With columns 2 to 4 and rows 3 to 5, cell (2, 3) gets its left and top
// side and cell (3, 4) gets none.
void drawEdges(QPainter& painter, const QRect& rect, const TCellRect& bounds, int col, int row,
               const QColor& color) {
    painter.setPen(color);
    if (col == bounds.Left)
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
    if (col == bounds.Right)
        painter.drawLine(rect.topRight(), rect.bottomRight());
    if (row == bounds.Top)
        painter.drawLine(rect.topLeft(), rect.topRight());
    if (row == bounds.Bottom)
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

void drawTriangle(QPainter& painter, const QRect& rect, const TCellMarker& m) {
    const int side = std::min(rect.height(), rect.width());
    // the square lies where reading starts: the cell's left or right side for a row, its left side for
    // a column, where the triangle points down or up
    const bool atRight = m.alongRow && m.direction < 0;
    const QRect box(atRight ? rect.right() - side + 1 : rect.left(), rect.top(), side, side);
    // A quarter of the side is left free all round: in a cell 64 wide and 20 high the square is
    // 20, the margin 5 and the triangle fills the 10 pixels between.
    const QRect t = box.adjusted(side / 4, side / 4, -side / 4, -side / 4);
    QPolygon p;
    if (m.alongRow && m.direction > 0)
        p << t.topLeft() << t.bottomLeft() << QPoint(t.right(), t.center().y());
    else if (m.alongRow)
        p << t.topRight() << t.bottomRight() << QPoint(t.left(), t.center().y());
    else if (m.direction > 0)
        p << t.topLeft() << t.topRight() << QPoint(t.center().x(), t.bottom());
    else
        p << t.bottomLeft() << t.bottomRight() << QPoint(t.center().x(), t.top());
    painter.setPen(kNavy);
    painter.setBrush(kBlue);
    painter.drawPolygon(p);
    painter.setBrush(Qt::NoBrush);
}

void drawBox(QPainter& painter, const QRect& rect, const TCellMarker& m) {
    const QFont font = smallFont(5);
    const QFontMetrics metrics(font);
    const int height = std::min(rect.height() - 2, metrics.height() + 2);
    // A name box takes half the cell, but at least its own height, and a longer name is cut with
    // an ellipsis. A number box grows with its text, with 2 pixels on each side.
    const int width = m.kind == TCellMarker::NameBox ? std::max(rect.width() / 2, height)
                                                     : metrics.horizontalAdvance(m.text) + 4;
    const QRect box(rect.right() - width, rect.top() + 1, width, height);
    painter.fillRect(box, kInfoBack);
    painter.setPen(kGray);
    // drawRect with a thin pen reaches one pixel further right and down than the rectangle, hence
    // the smaller one.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setFont(font);
    painter.drawText(box.adjusted(2, 0, -2, 0), Qt::AlignCenter,
                     metrics.elidedText(m.text, Qt::ElideRight, box.width() - 4));
}

}  // namespace

QColor CellBackground(int covering, bool selected) {
    // The grey darkens as ranges overlap: 240 for one, 224 for two, 208 for three or more.
    // Selected cells have a blue for each of none, one and several.
    if (covering >= 2) {
        const int gray = covering == 2 ? 224 : 208;
        return selected ? QColor(150, 170, 208) : QColor(gray, gray, gray);
    }
    if (covering == 1)
        return selected ? kSkyBlue : QColor(240, 240, 240);
    return selected ? QColor(0, 85, 153) : QApplication::palette().color(QPalette::Base);
}

QColor CellTextColor(int covering, bool selected) {
    if (selected)
        return QApplication::palette().color(QPalette::HighlightedText);
    return covering == 0 ? kGray : QApplication::palette().color(QPalette::Text);
}

std::vector<TCellMarker> CellMarkers(const TSheetCell& cell) {
    std::vector<TCellMarker> markers;
    if (cell.Fixed || !cell.Current)
        return markers;
    // The cast relies on IsCellBlock accepting nothing but a TRange.
    if (IsCellBlock(cell.Current)) {
        const auto& block = static_cast<const TRange&>(*cell.Current);
        if (startsHere(block, cell)) {
            TCellMarker m;
            m.alongRow = block.ReadOrder() == rdbRows;
            // Just the direction along the reading order counts: a block read by rows from right
            // to left gives alongRow with -1, and its vertical direction is ignored.
            m.direction = m.alongRow ? (block.HrzReadDirection() == rdhLeftToRight ? 1 : -1)
                                     : (block.VrtReadDirection() == rdvTopToBottom ? 1 : -1);
            markers.push_back(m);
        }
        return markers;
    }
    const TRangeList* members = nullptr;
    if (auto* field = dynamic_cast<const TFieldArea*>(cell.Current))
        members = &field->Areas();
    else if (IsGroup(cell.Current))
        members = &static_cast<const TRange*>(cell.Current)->Areas();
    if (members) {
        // A member's number is its place in the list, from 1. Blocks inside a member group carry
        // the group's number in brackets: with a block A followed by a group of B and C, the first
        // cells show 1, (2) and (2).
        for (int i = 0; i < members->Count(); ++i) {
            const TRange* child = members->Items(i);
            eachBlock(*members, [&](const TRange& block) {
                if (!below(&block, child) || !startsHere(block, cell))
                    return;
                const QString number = QString::number(i + 1);
                markers.push_back({TCellMarker::NumberBox, &block == child ? number : "(" + number + ")"});
            });
        }
        return markers;
    }
    if (auto* table = dynamic_cast<const TDataSetArea*>(cell.Current)) {
        const TImportSchema* schema = table->Schema();
        for (int f = 0; f < table->Areas().Count(); ++f) {
            const TFieldArea* field = table->Areas().Items(f);
            // The field that holds the scheme's unassigned ranges shows a question mark instead of
            // a name.
            const QString name = schema && field == schema->UnassignedRanges()
                                     ? QStringLiteral("?")
                                     : field->GetDisplayName().toUpper();
            eachBlock(field->Areas(), [&](const TRange& block) {
                if (startsHere(block, cell))
                    markers.push_back({TCellMarker::NameBox, name});
            });
        }
    }
    return markers;
}

void PaintSheetCell(QPainter& painter, const QRect& rect, const TSheetCell& cell) {
    const QPalette palette = QApplication::palette();
    if (cell.Fixed) {
        painter.fillRect(rect, palette.color(QPalette::Button));
        // Light on the top and left and dark on the bottom and right make the heading look raised.
        painter.setPen(palette.color(QPalette::Light));
        painter.drawLine(rect.topLeft(), rect.topRight());
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
        painter.setPen(palette.color(QPalette::Dark));
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        painter.drawLine(rect.topRight(), rect.bottomRight());
        painter.setPen(palette.color(QPalette::ButtonText));
        painter.drawText(rect.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, cell.Text);
        return;
    }
    const int n = int(cell.Covering.size());
    painter.fillRect(rect, CellBackground(n, cell.Selected));
    painter.setPen(CellTextColor(n, cell.Selected));
    painter.drawText(rect.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, cell.Text);
    // Just the right and bottom lines are drawn, as the neighbours above and to the left supply
    // the others. They come before the outlines, which would otherwise be painted over.
    painter.setPen(kSilver);
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());

    for (const TRange* r : cell.Covering)
        drawEdges(painter, rect, r->Bounds(), cell.Col, cell.Row, kOutline);
    // True when a covering range is the current item or lies below it, so a selected field, group
    // or table also lights up its blocks.
    const bool currentCovers = std::any_of(cell.Covering.begin(), cell.Covering.end(),
                                           [&](const TRange* r) { return below(r, cell.Current); });
    // Drawn after the grey outlines, so that the blue one wins where edges coincide.
    if (currentCovers && IsCellBlock(cell.Current)) {
        drawEdges(painter, rect, static_cast<const TRange*>(cell.Current)->Bounds(), cell.Col, cell.Row,
                  kBlue);
    } else if (currentCovers) {
        for (const TRange* r : cell.Covering)
            drawEdges(painter, rect, r->Bounds(), cell.Col, cell.Row, kNavy);
    }
    for (const TCellMarker& m : CellMarkers(cell)) {
        if (m.kind == TCellMarker::Triangle)
            drawTriangle(painter, rect, m);
        else
            drawBox(painter, rect, m);
    }
}
