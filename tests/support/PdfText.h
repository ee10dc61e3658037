// Where a text stands on a page of a PDF file that a test printed, read back with Qt PDF.
#pragma once

#include <QPdfDocument>
#include <QPdfSelection>
#include <QRectF>
#include <QString>

namespace testsupport {

// The first place of the text on the page, in millimetres from the page's top left corner; an empty
// rectangle when the page does not hold it.
inline QRectF PdfTextPlace(QPdfDocument& pdf, int page, const QString& text) {
    const QString all = pdf.getAllText(page).text();
    const qsizetype at = all.indexOf(text);
    if (at < 0 || text.isEmpty())
        return {};
    const QRectF points = pdf.getSelectionAtIndex(page, int(at), int(text.size())).boundingRectangle();
    const double mm = 25.4 / 72;
    return {points.x() * mm, points.y() * mm, points.width() * mm, points.height() * mm};
}

}  // namespace testsupport
