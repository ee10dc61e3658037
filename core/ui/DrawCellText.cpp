/*
 * Paints the text of one cell by one of two routes. The bare formats dtLeft and dtRight are drawn
 * straight onto the canvas under a clip, while every other combination of flags is laid out in a
 * shared off-screen picture that is then copied over the cell. Both routes take the font and the
 * background from the canvas, so a caller sets its font and brush first.
 */
#include "core/ui/DrawCellText.h"

#include "platform/vcl/Field.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace {

// One picture for the whole program, grown when a larger cell comes.
QImage& cellPicture(const QSize& cell) {
    static QImage picture;
    // Each side grows on its own: a 100x20 picture asked for a 60x40 cell becomes 100x40, so it
    // settles at the largest width and height seen.
    if (picture.width() < cell.width() || picture.height() < cell.height())
        picture = QImage(picture.size().expandedTo(cell), QImage::Format_ARGB32_Premultiplied);
    return picture;
}

int layoutFlags(unsigned format) {
    int flags = Qt::AlignTop;
    // dtRight wins when dtCenter is set as well.
    flags |= (format & dtRight) ? Qt::AlignRight : (format & dtCenter) ? Qt::AlignHCenter : Qt::AlignLeft;
    if (format & dtWordBreak)
        flags |= Qt::TextWordWrap;
    if (format & dtExpandTabs)
        flags |= Qt::TextExpandTabs;
    if (!(format & dtNoPrefix))
        flags |= Qt::TextShowMnemonic;
    return flags;
}

// Fills the cell and draws the text with its top-left corner at x, y, clipped to the cell.
void drawAt(QPainter& canvas, const QRect& rect, int x, int y, const QString& text) {
    canvas.save();
    canvas.setClipRect(rect);
    canvas.fillRect(rect, canvas.brush());
    canvas.drawText(QRect(x, y, rect.right() - x + 1, rect.bottom() - y + 1), Qt::AlignLeft | Qt::AlignTop,
                    text);
    canvas.restore();
}

}  // namespace

void DrawCellText(QPainter& canvas, const QRect& rect, int indent, int topOffset, const QString& text,
                  unsigned format) {
    if (rect.isEmpty())
        return;
    if (format == dtLeft) {
        drawAt(canvas, rect, rect.left() + indent, rect.top() + topOffset, text);
        return;
    }
    if (format == dtRight) {
        const int width = QFontMetrics(canvas.font()).horizontalAdvance(text);
        // A text 40 wide in a cell 100 wide starts at 57 and ends at 97. A text wider than the
        // cell starts left of it and loses its beginning to the clip.
        drawAt(canvas, rect, rect.left() + rect.width() - width - 3, rect.top() + topOffset, text);
        return;
    }
    QImage& picture = cellPicture(rect.size());
    {
        QPainter p(&picture);
        // The picture still holds the previous cell, so the fill replaces its pixels outright;
        // blending a translucent brush would let the old text show through.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(QRect(QPoint(0, 0), rect.size()), canvas.brush().color());
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setFont(canvas.font());
        p.setPen(Qt::black);
        p.drawText(QRect(indent, topOffset, rect.width() - 1 - indent, rect.height() - 1 - topOffset),
                   layoutFlags(format), text);
    }
    canvas.drawImage(rect.topLeft(), picture, QRect(QPoint(0, 0), rect.size()));
}

void DrawFieldCell(QPainter& canvas, const QRect& rect, const vcl::Field* field) {
    const QString text = field ? field->displayText() : QString();
    DrawCellText(canvas, rect, 2, 2, text, field && field->isNumeric() ? dtRight : dtLeft);
}
