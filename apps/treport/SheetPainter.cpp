/*
 * Paints declarations onto a paged device from the sheet layouts, which give each box's frame in
 * millimetres. PaintDeclarations sets up the page, derives the scale and walks the declarations
 * and their sheets. For each sheet paintSheet finds the goods item behind each box, draws frame
 * and caption, and fills in the values, with box 47 going to paintPayments. Drawing goes through
 * one TSheetCanvas, which turns millimetres into device dots.
 */
#include "apps/treport/SheetPainter.h"

#include "apps/treport/DeclarationSheets.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double kCaptionPt = 5;
constexpr double kValuePt = 7;
constexpr double kLeastValuePt = 4;
constexpr double kPaddingMm = 0.6;

// Box 47's columns: their heads, fields and shares of the width.
struct TPaymentColumn {
    const char16_t* Head;
    const char16_t* Field;
    // Relative weight, not a percentage; paintPayments divides it by the sum of the shares.
    double Share;
};
const TPaymentColumn kPaymentColumns[] = {{u"Вид", u"FV47A_", 1},
                                          {u"Основа начисления", u"FV47B_", 3},
                                          {u"Ставка", u"FV47C_", 1.6},
                                          {u"Сумма", u"FV47D_", 3},
                                          {u"СП", u"FV47E_", 1}};

// Takes rectangles in millimetres and font sizes in points. It holds the painter by reference, so
// the painter must outlive it.
class TSheetCanvas {
  public:
    TSheetCanvas(QPainter& painter, double dotsPerMm) : p_(painter), k_(dotsPerMm) {}

    // At 600 dots per inch the scale is 600 / 25.4, about 23.6, so a 10 mm width becomes about 236
    // dots.
    QRectF dots(const QRectF& mm) const { return {mm.x() * k_, mm.y() * k_, mm.width() * k_, mm.height() * k_}; }

    QFont font(double points, bool bold = false) const {
        QFont f(u"DejaVu Sans"_s);
        f.setPointSizeF(points);
        f.setBold(bold);
        return f;
    }

    // The text in the rectangle, wrapped, in the largest size up to the given one that fits.
    void fitted(const QRectF& mm, const QString& text, double points) {
        if (text.isEmpty() || mm.height() <= 0)
            return;
        const QRectF r = dots(mm);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        QFont f = font(points);
        // From 7 points the sizes tried are 7, 6.5 and so on down to 4.5; a text that fits at none
        // of them is drawn in the last one tried. Measuring against the painter's device keeps the
        // height in the same dots as the rectangle.
        for (; points > kLeastValuePt; points -= 0.5) {
            f = font(points);
            if (QFontMetricsF(f, p_.device()).boundingRect(r, flags, text).height() <= r.height())
                break;
        }
        p_.setFont(f);
        p_.drawText(r, flags, text);
    }

    // One line, never wrapped: text wider than the rectangle is cut short with an ellipsis. The
    // font is set first because the measuring uses the painter's current font.
    void line(const QString& text, const QRectF& mm, double points, Qt::Alignment align = Qt::AlignLeft) {
        p_.setFont(font(points));
        const QRectF r = dots(mm);
        p_.drawText(r, int(align | Qt::AlignVCenter), QFontMetricsF(p_.font(), p_.device()).elidedText(text, Qt::ElideRight, r.width()));
    }

    void frame(const QRectF& mm) { p_.drawRect(dots(mm)); }
    void rule(QPointF a, QPointF b) { p_.drawLine(a * k_, b * k_); }
    // Font height comes in dots and is divided back to millimetres, so callers can add it to
    // layout measures.
    double captionHeightMm() const {
        return QFontMetricsF(font(kCaptionPt), p_.device()).height() / k_ + kPaddingMm;
    }

  private:
    QPainter& p_;
    double k_;
};

// The item's own value wins; an empty or missing one falls back to the header field of the same
// name, and a field found in neither gives an empty text.
QString valueOf(const QString& field, const TDeclarationRecord& declaration, const TGoodsItem* item) {
    if (item) {
        if (const QString v = item->Fields.value(field); !v.isEmpty())
            return v;
        // Box 32 shows the item's number.
        if (field == u"FV32")
            return QString::number(item->Number);
    }
    return declaration.Header.value(field);
}

// Empty values leave no double space and empty lines no gap: of three lines whose second is blank,
// two are printed, one under the other.
QString boxText(const TSheetBox& box, const TDeclarationRecord& declaration, const TGoodsItem* item) {
    QStringList lines;
    for (const QStringList& fields : box.Lines) {
        QStringList values;
        for (const QString& f : fields)
            if (const QString v = valueOf(f, declaration, item); !v.isEmpty())
                values << v;
        if (!values.isEmpty())
            lines << values.join(u' ');
    }
    return lines.join(u'\n');
}

// Box 47: the heads, a row a payment, and the box's own lines (its totals) under them.
void paintPayments(TSheetCanvas& c, const QRectF& area, const TSheetBox& box, const TDeclarationRecord& declaration,
                   const TGoodsItem* item) {
    const double rowMm = c.captionHeightMm() + 0.4;
    double total = 0;
    for (const TPaymentColumn& col : kPaymentColumns)
        total += col.Share;
    // The payment columns take 72% of the width; the rest, less a 1 mm gap, holds the box's own
    // lines.
    const double width = area.width() * 0.72;
    const QList<TFieldTexts> rows = item ? item->Payments : QList<TFieldTexts>();
    double x = area.left();
    for (const TPaymentColumn& col : kPaymentColumns) {
        // The shares add up to 9.6, so in an area 100 mm wide the columns span 72 mm, a share of 1
        // is 7.5 mm and 1.6 is 12 mm.
        const double w = width * col.Share / total;
        c.line(QString::fromUtf16(col.Head), {x, area.top(), w, rowMm}, kCaptionPt, Qt::AlignHCenter);
        // Row 0 is the heads' line, so payment r is drawn r + 1 rows down.
        for (qsizetype r = 0; r < rows.size(); ++r)
            c.line(rows[r].value(QString::fromUtf16(col.Field)), {x + 0.5, area.top() + (r + 1) * rowMm, w - 1, rowMm},
                   kValuePt - 1, Qt::AlignRight);
        x += w;
        c.rule({x, area.top()}, {x, area.top() + (rows.size() + 1) * rowMm});
    }
    c.rule({area.left(), area.top() + rowMm}, {area.left() + width, area.top() + rowMm});
    const QRectF totals(area.left() + width + 1, area.top(), area.width() - width - 1, area.height());
    c.fitted(totals, boxText(box, declaration, item), kValuePt);
}

// firstItem is the number, counted from 1, of the goods item in the sheet's first slot.
void paintSheet(TSheetCanvas& c, const TSheetLayout& layout, const TDeclarationRecord& declaration, int firstItem) {
    for (const TSheetBox& box : layout.Boxes) {
        const TGoodsItem* item = nullptr;
        if (box.ItemSlot > 0) {
            // Both numbers count from 1 and the list from 0, hence the 2. On the second additional
            // sheet firstItem is 5, so slot 1 gives index 4, the fifth item. An index past the end
            // leaves the item null.
            const int index = firstItem + box.ItemSlot - 2;
            if (index >= 0 && index < declaration.Goods.size())
                item = &declaration.Goods[index];
        }
        c.frame(box.Frame);
        const QRectF inner = box.Frame.adjusted(kPaddingMm, kPaddingMm * 0.5, -kPaddingMm, -kPaddingMm * 0.5);
        const double head = c.captionHeightMm();
        c.line(QStringList{box.Number, box.Title}.join(u' ').trimmed(), {inner.left(), inner.top(), inner.width(), head},
               kCaptionPt);
        // A goods band without its item stays a blank form.
        if (box.ItemSlot > 0 && !item)
            continue;
        // Values begin under the caption line, whose height was measured on this device.
        const QRectF values = inner.adjusted(0, head, 0, 0);
        if (box.Grid == u"FV47")
            paintPayments(c, values, box, declaration, item);
        else
            c.fitted(values, boxText(box, declaration, item), kValuePt);
    }
}

}  // namespace

void PaintDeclarations(QPagedPaintDevice& device, const QList<TDeclarationRecord>& declarations, int onlySheet) {
    // The margins are zero because the layouts' frames already include them. The page is set
    // before the painter begins, so that the first page has it too.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter(&device);
    QPen pen(Qt::black);
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    pen.setWidthF(0.2 * dotsPerMm);
    painter.setPen(pen);
    TSheetCanvas canvas(painter, dotsPerMm);
    // The painter starts on a ready page, so newPage is called only before the later ones. The
    // flag spans all declarations, so each further declaration also starts on a new page.
    bool first = true;
    for (const TDeclarationRecord& declaration : declarations) {
        const int sheets = SheetCount(int(declaration.Goods.size()));
        for (int sheet = 0; sheet < sheets; ++sheet) {
            // Sheet 0 is the main one, and an onlySheet of 0 lets every sheet through.
            if (onlySheet > 0 && sheet != onlySheet)
                continue;
            if (!first)
                device.newPage();
            first = false;
            // The main sheet takes item 1, additional sheet 1 starts at item 2 and sheet 2 at item
            // 5.
            if (sheet == 0)
                paintSheet(canvas, MainSheetLayout(), declaration, 1);
            else
                paintSheet(canvas, AdditionalSheetLayout(), declaration, 2 + (sheet - 1) * kItemsPerAdditionalSheet);
        }
    }
}
