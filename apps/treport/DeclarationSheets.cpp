#include "apps/treport/DeclarationSheets.h"

#include "ui/declaration/BoxRows.h"
#include "ui/declaration/DeclarationLayout.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The form's printing area on the A4 sheet: a binding margin on the left, narrow ones elsewhere.
constexpr double kLeftMm = 18;
constexpr double kRightMm = 7;
constexpr double kTopMm = 8;
constexpr double kBottomMm = 8;
constexpr int kGridColumns = 24;

// The box numbers an additional sheet repeats from the main sheet's heading.
const QStringList kAdditionalHeading = {u"1"_s, u"2"_s, u"3"_s, u"7"_s};

struct TPlace {
    int row = 0, column = 0, rows = 1, columns = 1;
};

TPlace placeOf(const TBoxRow& row) {
    const QStringList parts = QString::fromUtf16(row.Place).split(u',');
    TPlace p;
    if (parts.size() == 4)
        p = {parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt()};
    return p;
}

// The rows a page's places take.
int pageRows(const TBoxPageRows& page) {
    int rows = 0;
    for (size_t i = 0; i < page.Count; ++i)
        if (page.Rows[i].Place) {
            const TPlace p = placeOf(page.Rows[i]);
            rows = std::max(rows, p.row + p.rows);
        }
    return rows;
}

// "45.Таможенная стоимость" or "8 Получатель": the number is the first word when it begins with a digit
// or is a single letter (the boxes A, B, C and Д).
void splitCaption(const QString& caption, QString& number, QString& title) {
    const QString text = caption.trimmed();
    static const QRegularExpression head(uR"(^(\S+?)[.\s]\s*(.*)$)"_s);
    const auto m = head.match(text);
    const QString first = m.hasMatch() ? m.captured(1) : text;
    if (!first.isEmpty() && (first.front().isDigit() || first.size() == 1)) {
        number = first;
        title = m.hasMatch() ? m.captured(2) : QString();
    } else {
        number.clear();
        title = text;
    }
}

// A box's fields line by line, its grid, and the caption of its first plain label (the title of a box
// whose row names none).
void readControls(const TBoxRow& row, TSheetBox& box, QString& labelCaption) {
    QStringList line;
    for (const QString& text : QString::fromUtf16(row.Controls).split(u'|')) {
        const TBoxToken t = ParseBoxToken(text);
        if (t.Kind == u"line") {
            if (!line.isEmpty())
                box.Lines << line;
            line.clear();
        } else if (t.Kind == u"grid") {
            box.Grid = t.Name.mid(3);
        } else if (t.Kind == u"lab" && labelCaption.isEmpty()) {
            labelCaption = t.Caption;
        } else if ((t.Kind == u"label" || t.Kind == u"memo" || t.Kind == u"combo") && t.Name.startsWith(u"dbe")) {
            line << t.Name.mid(3).toUpper();
        }
    }
    if (!line.isEmpty())
        box.Lines << line;
}

// The boxes of a window's page placed in a band of the sheet, rows of the given height.
void placePage(const TBoxPageRows& page, double top, double rowMm, int itemSlot, TSheetLayout& sheet,
               const QStringList& only = {}) {
    const double columnMm = (kSheetWidthMm - kLeftMm - kRightMm) / kGridColumns;
    for (size_t i = 0; i < page.Count; ++i) {
        const TBoxRow& row = page.Rows[i];
        if (!row.Place)
            continue;
        TSheetBox box;
        QString label;
        readControls(row, box, label);
        splitCaption(*row.Box ? QString::fromUtf16(row.Box) : label, box.Number, box.Title);
        if (!only.isEmpty() && !only.contains(box.Number))
            continue;
        const TPlace p = placeOf(row);
        box.Frame = QRectF(kLeftMm + p.column * columnMm, top + p.row * rowMm, p.columns * columnMm, p.rows * rowMm);
        box.ItemSlot = itemSlot;
        sheet.Boxes << box;
    }
}

}  // namespace

const TSheetLayout& MainSheetLayout() {
    static const TSheetLayout sheet = [] {
        const TDclLayout& layout = DeclarationLayout();
        int rows = 0;
        for (size_t i = 0; i < layout.PageCount; ++i)
            rows += pageRows(layout.Pages[i]);
        const double rowMm = (kSheetHeightMm - kTopMm - kBottomMm) / rows;
        TSheetLayout s;
        s.ItemSlots = 1;
        double top = kTopMm;
        for (size_t i = 0; i < layout.PageCount; ++i) {
            // The second page is the goods item's.
            placePage(layout.Pages[i], top, rowMm, i == 1 ? 1 : 0, s);
            top += pageRows(layout.Pages[i]) * rowMm;
        }
        return s;
    }();
    return sheet;
}

const TSheetLayout& AdditionalSheetLayout() {
    static const TSheetLayout sheet = [] {
        const TDclLayout& layout = DeclarationLayout();
        const TBoxPageRows& heading = layout.Pages[0];
        const TBoxPageRows& goods = layout.Pages[1];
        // The heading boxes keep their rows; the bands of the goods items follow under the lowest of them.
        TSheetLayout probe;
        placePage(heading, 0, 1, 0, probe, kAdditionalHeading);
        double headingRows = 0;
        for (const TSheetBox& b : probe.Boxes)
            headingRows = std::max(headingRows, b.Frame.bottom());
        const double rows = headingRows + kItemsPerAdditionalSheet * pageRows(goods);
        const double rowMm = (kSheetHeightMm - kTopMm - kBottomMm) / rows;
        TSheetLayout s;
        s.ItemSlots = kItemsPerAdditionalSheet;
        placePage(heading, kTopMm, rowMm, 0, s, kAdditionalHeading);
        for (int slot = 1; slot <= kItemsPerAdditionalSheet; ++slot)
            placePage(goods, kTopMm + (headingRows + (slot - 1) * pageRows(goods)) * rowMm, rowMm, slot, s);
        return s;
    }();
    return sheet;
}

int SheetCount(int goodsItems) {
    return 1 + (std::max(goodsItems, 1) - 1 + kItemsPerAdditionalSheet - 1) / kItemsPerAdditionalSheet;
}
