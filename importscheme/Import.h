// The import run: every target table of a scheme written from the open workbook, in table order. A
// table ends with exactly the records its schemed dataset gives: its visible records overwritten from
// the first, missing ones appended, surplus ones deleted; records deleted before stay deleted and
// uncounted. Character fields take the text cut to their width; numeric, date and logical fields take
// the value the text stands for, and a value that does not fit is an error. The user may stop the run in
// its progress window: the table being written keeps what was posted, nothing more is deleted or written.
#pragma once

#include <QString>

class TImportSchema;
class TRawData;

// False when the user stopped the run. Errors are raised; the tables written before stay written.
bool ImportData(TRawData& reader, TImportSchema& schema, const QString& folder, bool create);
