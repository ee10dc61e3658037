// The banded grid's exports: its visible columns in the order they stand on screen, under a row of their
// captions, and the records of its dataset, every one of them (all) or the marked rows, whatever the
// screen shows; the dataset is back on its record afterwards. Each file is written whole or not at all.
#pragma once

#include <QString>

class TdxDBGrid;

// Lines of Windows-1251 text: left + the values joined by the separator + right.
void SaveToText(TdxDBGrid& grid, const QString& fileName, bool all, const QString& separator,
                const QString& left, const QString& right);
// An HTML page with one table, the captions as its header cells.
void SaveToHTML(TdxDBGrid& grid, const QString& fileName, bool all);
// An Excel 97 workbook of one sheet; numeric fields as numbers.
void SaveToXLS(TdxDBGrid& grid, const QString& fileName, bool all);
// An XML document: the columns with their fields and captions, then a row element per record.
void SaveToXML(TdxDBGrid& grid, const QString& fileName, bool all);
