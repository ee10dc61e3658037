// The options of the print form "TD2" (the cargo declaration's additional sheets) in the work folder's
// text files, edited entry by entry before a print.
#pragma once

#include <QString>

// Replaces the first "key=" line of the block after the first line holding the marker (up to the next
// line beginning with "["): the file stays byte for byte as it was when the marker or the key is missing;
// else every line is written back with CR LF, in CP1251, through a whole-file replacement. Raises
// rtl::Exception when the file cannot be read or written.
void SetIniValue(const QString& fileName, const QString& marker, const QString& value, const QString& key);

// The additional sheet of a goods item: items 2 to 4 lie on sheet 1, 5 to 7 on sheet 2, ...; 0 for the
// main sheet.
int SheetOfGoodsItem(int goodsItem);
