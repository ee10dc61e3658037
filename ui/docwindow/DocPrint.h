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

// Sets status flag n of the document's record (item 0) or of one goods item's record in the kind's
// working tables (table set 2) or archive tables (0), found in the order "NOM_P" by the archive number
// (six digits) and the item number (three); whether it was written.
bool SetDocStatusFlag(int kind, int tableSet, int docNumber, int flag, int item);
// The printed mark in memory: the document and its main sheet's goods items, or the goods items of
// additional sheet n; the current goods item stays.
void MarkPrinted(TArcDocument* document);
void MarkSheetPrinted(TArcDocument* document, int sheet);
