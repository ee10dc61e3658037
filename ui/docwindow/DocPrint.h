// The print of an editor window's document and the printed marks of its sheets.
#pragma once

#include <QByteArray>

#include <functional>

class TArcDocument;

// The print bridge as the windows use it until it is built: printing a document by its kind's external
// code (the result, 0 when nothing was printed) and the sheets the last print printed, one byte a sheet
// (1 the main sheet, n additional sheet n). Unset: nothing is printed.
struct TPrintBridge {
    std::function<int(int extCode, int record, int mode, int fillMode)> PrintDocument;
    std::function<QByteArray()> PrintData;
};
TPrintBridge& PrintBridge();

// The printed mark in memory: the document and its main sheet's goods items, or the goods items of
// additional sheet n; the current goods item stays.
void MarkPrinted(TArcDocument* document);
void MarkSheetPrinted(TArcDocument* document, int sheet);
