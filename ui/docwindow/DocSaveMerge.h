// Copying a saved document's rows from its working tables into the archive in place: the back side
// (only the rows of the merged back-side kinds, none beyond the goods count) and the seventh table.
#pragma once

class TLTable;

// The working back table's rows into the archive back table under the number (the working table's
// own when 0); the working rows take the number too. False when a record could not be locked: the
// rows written stay, the rest of the old rows stay. An archive table without the index of its
// documents' rows raises rtl::Exception, before anything is written.
bool MergeBackSideRows(TLTable* working, TLTable* archive, int kind, int number, int goodsCount);
// Every row of the working seventh table into the archive's under the number, the rows left over of the
// document deleted. False when a record could not be locked; no index to scope it by raises as above.
bool CopySeventhTableRows(TLTable* working, TLTable* archive, int kind, int number);
