/*
 * Paints the designer's small pictures in code and puts them on buttons. Helper functions draw
 * shared motifs, and draw looks up the recipe for an index, which often combines a motif with a
 * badge such as a plus or a cross. makeImages runs draw for each index over a mask-coloured
 * ground, and ilMain keeps the finished list for the rest of the run. SetButtonGlyph takes a
 * picture out of such a list, while MoreButtonPicture paints its arrow separately.
 */
#include "importscheme/ui/Resources.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <map>

namespace {

// The ground of each picture. It must be the same colour as the mask given to replaceMasked, and a
// recipe that painted with it would punch holes in its picture.
const QColor kMask(255, 0, 255);

// A white page with grid lines at 5, 9 and 13 both ways. The ink colours only the grid; the border
// is black. With a one-pixel pen, drawRect covers one pixel more than its width, so the border
// runs from 1 to 14.
void sheet(QPainter& p, const QColor& ink) {
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(1, 1, 13, 13);
    p.setPen(ink);
    for (int x = 5; x < 14; x += 4)
        p.drawLine(x, 2, x, 13);
    for (int y = 5; y < 14; y += 4)
        p.drawLine(2, y, 13, y);
}

void table(QPainter& p) {
    p.setPen(QColor(0, 0, 128));
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 13, 11);
    // The header band fills x 2 to 13 and y 3 to 5, just inside the border; the column line starts
    // below it at y 6.
    p.fillRect(2, 3, 12, 3, QColor(0, 0, 160));
    p.drawLine(2, 9, 13, 9);
    p.drawLine(7, 6, 7, 12);
}

void field(QPainter& p, const QColor& fill) {
    p.setPen(QColor(0, 0, 128));
    p.setBrush(fill);
    p.drawRect(2, 5, 11, 5);
}

void folder(QPainter& p) {
    p.setPen(QColor(128, 96, 0));
    p.setBrush(QColor(255, 216, 80));
    p.drawPolygon(
        QPolygon({QPoint(1, 4), QPoint(5, 4), QPoint(6, 5), QPoint(14, 5), QPoint(14, 13), QPoint(1, 13)}));
}

// A badge for the lower right corner, centred on (12, 12). It is drawn after the base motif so
// that it lies on top.
void plus(QPainter& p) {
    p.setPen(QPen(QColor(0, 128, 0), 2));
    p.drawLine(12, 9, 12, 15);
    p.drawLine(9, 12, 15, 12);
}

void cross(QPainter& p, const QColor& ink, const QRect& r) {
    p.setPen(QPen(ink, 2));
    // QRect corners are inclusive: a rectangle at (3, 3) of size 10 gives diagonals between 3 and
    // 12.
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

void block(QPainter& p, const QColor& ink) {
    sheet(p, Qt::gray);
    p.setPen(QPen(ink, 2));
    // Without a brush only the frame is drawn, so the sheet's grid stays visible inside the block.
    // Otherwise the white brush left by sheet would cover it.
    p.setBrush(Qt::NoBrush);
    p.drawRect(5, 5, 5, 5);
}

void variable(QPainter& p) {
    p.setPen(QColor(0, 0, 128));
    QFont f = p.font();
    // A size in pixels keeps the text within the 16-pixel picture whatever the screen's
    // resolution.
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("x="));
}

void group(QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(QColor(255, 255, 192));
    p.drawRect(1, 1, 8, 6);
    p.drawRect(6, 8, 8, 6);
    p.setPen(QColor(0, 0, 128));
    // An elbow from the bottom of the upper box down to y 11, then right to the edge of the lower
    // box.
    p.drawLine(4, 7, 4, 11);
    p.drawLine(4, 11, 6, 11);
}

void selection(QPainter& p, bool row) {
    sheet(p, Qt::gray);
    // Partly transparent, so the grid shows through the highlight. With no pen the band is exactly
    // 3 pixels thick, 6 to 8, and fits between the grid lines at 5 and 9.
    p.setBrush(QColor(0, 0, 128, 160));
    p.setPen(Qt::NoPen);
    if (row)
        p.drawRect(2, 6, 12, 3);
    else
        p.drawRect(6, 2, 3, 12);
}

void draw(int index, QPainter& p) {
    // The table of recipes is built on the first call and reused. The indexes have gaps; one
    // without a recipe draws nothing and leaves the picture as it was.
    static const std::map<int, std::function<void(QPainter&)>> drawings = {
        {pic::OpenSchema, [](QPainter& p) { folder(p); }},
        {pic::SaveSchema,
         [](QPainter& p) {
             p.setPen(Qt::black);
             p.setBrush(QColor(0, 0, 160));
             p.drawRect(1, 1, 13, 13);
             p.fillRect(4, 2, 8, 5, Qt::white);
             p.fillRect(5, 10, 6, 4, Qt::lightGray);
         }},
        {pic::Delete, [](QPainter& p) { cross(p, QColor(200, 0, 0), QRect(3, 3, 10, 10)); }},
        {pic::ExpertMode,
         [](QPainter& p) {
             p.setPen(QColor(128, 64, 0));
             p.setBrush(QColor(255, 200, 0));
             QPolygon star;
             // Ten corners, 36 degrees apart, alternate between radius 7 and radius 3 around (8,
             // 8), which makes a five-pointed star. Starting at -90 degrees puts the first tip at
             // the top, (8, 1); the next corner, at -54 degrees, is cut to (9, 5).
             for (int i = 0; i < 10; ++i) {
                 const double r = i % 2 ? 3 : 7;
                 const double a = -M_PI / 2 + i * M_PI / 5;
                 star << QPoint(int(8 + r * std::cos(a)), int(8 + r * std::sin(a)));
             }
             p.drawPolygon(star);
         }},
        {pic::Help,
         [](QPainter& p) {
             p.setPen(QColor(0, 0, 128));
             p.setBrush(QColor(255, 255, 192));
             p.drawEllipse(1, 1, 13, 13);
             QFont f = p.font();
             f.setPixelSize(11);
             f.setBold(true);
             p.setFont(f);
             p.drawText(QRect(1, 1, 14, 14), Qt::AlignCenter, QStringLiteral("?"));
         }},
        {pic::SelectRow, [](QPainter& p) { selection(p, true); }},
        {pic::SelectCol, [](QPainter& p) { selection(p, false); }},
        {pic::EditRange,
         [](QPainter& p) {
             block(p, QColor(0, 0, 200));
             p.setPen(QPen(QColor(128, 64, 0), 2));
             p.drawLine(9, 14, 15, 8);
         }},
        {pic::Field, [](QPainter& p) { field(p, Qt::white); }},
        {pic::Table, [](QPainter& p) { table(p); }},
        {pic::FittingBlock, [](QPainter& p) { block(p, QColor(0, 160, 0)); }},
        {pic::NewSchema,
         [](QPainter& p) {
             p.setPen(Qt::black);
             p.setBrush(Qt::white);
             p.drawPolygon(
                 QPolygon({QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(3, 14)}));
         }},
        {pic::Preview,
         [](QPainter& p) {
             p.setPen(QPen(Qt::black, 2));
             p.setBrush(QColor(192, 224, 255));
             p.drawEllipse(2, 2, 8, 8);
             p.drawLine(9, 9, 14, 14);
         }},
        {pic::Unassigned,
         [](QPainter& p) {
             p.setPen(Qt::darkGray);
             p.setBrush(QColor(224, 224, 224));
             p.drawRect(1, 4, 13, 9);
             p.drawLine(1, 7, 14, 7);
         }},
        {pic::KeyField,
         [](QPainter& p) {
             // The tinted field comes first; the ring and shaft of the key are then drawn over its
             // upper edge.
             field(p, QColor(255, 255, 192));
             p.setPen(QPen(QColor(160, 120, 0), 2));
             p.drawEllipse(2, 1, 4, 4);
             p.drawLine(6, 3, 12, 3);
         }},
        {pic::Origin,
         [](QPainter& p) {
             p.setPen(Qt::black);
             p.setBrush(QColor(0, 128, 64));
             p.drawRect(1, 1, 13, 13);
             cross(p, Qt::white, QRect(4, 4, 7, 7));
         }},
        {pic::Abort,
         [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(192, 0, 0));
             p.drawRect(4, 4, 8, 8);
         }},
        {pic::OpenOrigin,
         [](QPainter& p) {
             sheet(p, QColor(0, 128, 64));
             // Draws the folder at three quarters of its size, moved towards the lower right over
             // the sheet: its corner (1, 4) lands at (4.75, 7). The restore ends the scaling for
             // whatever is painted next.
             p.save();
             p.translate(4, 4);
             p.scale(0.75, 0.75);
             folder(p);
             p.restore();
         }},
        {pic::AddTable,
         [](QPainter& p) {
             table(p);
             plus(p);
         }},
        {pic::AddField,
         [](QPainter& p) {
             field(p, Qt::white);
             plus(p);
         }},
        {pic::AddRange,
         [](QPainter& p) {
             block(p, QColor(0, 0, 200));
             plus(p);
         }},
        {pic::OtherBlock, [](QPainter& p) { block(p, QColor(200, 0, 0)); }},
        {pic::Variable, [](QPainter& p) { variable(p); }},
        {pic::AddVariable,
         [](QPainter& p) {
             variable(p);
             plus(p);
         }},
        {pic::Group, [](QPainter& p) { group(p); }},
        {pic::Ungroup,
         [](QPainter& p) {
             group(p);
             // The cross sits in the top right corner, x 10 to 14, which the two boxes leave free.
             cross(p, QColor(200, 0, 0), QRect(10, 1, 5, 5));
         }},
    };
    const auto it = drawings.find(index);
    if (it != drawings.end())
        it->second(p);
}

vcl::ImageList makeImages() {
    vcl::ImageList list(16, 16);
    for (int i = 0; i < pic::Count; ++i) {
        // One entry is added for each index, gaps included, so that a position in the list equals
        // its pic constant. A gap stays wholly mask-coloured and therefore transparent.
        list.addEmpty();
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(kMask);
        QPainter p(&image);
        draw(i, p);
        // The painter must finish before the image is handed on, while nothing is still painting
        // into it.
        p.end();
        list.replaceMasked(i, image, vcl::clFuchsia);
    }
    return list;
}

}  // namespace

vcl::ImageList& ilMain() {
    // Built on the first call and shared by reference afterwards. Some recipes draw text, and Qt
    // needs the application object for fonts, so the first call has to come after that object is
    // created.
    static vcl::ImageList list = makeImages();
    return list;
}

QPixmap MoreButtonPicture(bool up) {
    QPixmap p(9, 9);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // Both triangles are 9 pixels wide at the base; the tip is at y 2 for up and at y 6 for down.
    painter.drawPolygon(up ? QPolygon({QPoint(0, 6), QPoint(8, 6), QPoint(4, 2)})
                           : QPolygon({QPoint(0, 2), QPoint(8, 2), QPoint(4, 6)}));
    return p;
}

void SetButtonGlyph(QAbstractButton* button, const vcl::ImageList& list, int index) {
    // An index that yields no image leaves the button's present icon and icon size untouched.
    const QImage image = list.image(index);
    if (image.isNull())
        return;
    button->setIcon(QIcon(QPixmap::fromImage(image)));
    button->setIconSize(QSize(list.width(), list.height()));
}
